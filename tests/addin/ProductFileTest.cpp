#include "common/ProductFile.h"

#include "tracelog/ComponentVersion.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

namespace {
template <class Function> Function Entry(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(::GetProcAddress(module, name)));
}

struct ProductLibrary {
    HMODULE module = ::LoadLibraryA(testsupport::ProductFile().c_str());
    ~ProductLibrary() {
        if (module)
            ::FreeLibrary(module);
    }
};
} // namespace

TEST(ProductFile, TheLibraryLoadsAndExportsTheComServerEntries) {
    ProductLibrary library;
    ASSERT_NE(library.module, nullptr) << testsupport::ProductFile() << " error " << ::GetLastError();
    for (const char* name :
         {"DllGetClassObject", "DllCanUnloadNow", "DllRegisterServer", "DllUnregisterServer"})
        EXPECT_NE(::GetProcAddress(library.module, name), nullptr) << name;
}

// The server itself is tested in host_tests; registration is left to the end-to-end run, which
// owns the prefix's registry entries of the product.
TEST(ProductFile, TheEntriesServeNoUnknownClassAndHoldNothingAtLoad) {
    ProductLibrary library;
    ASSERT_NE(library.module, nullptr);
    using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    using NoArguments = HRESULT(STDAPICALLTYPE*)();
    auto getClassObject = Entry<GetClassObject>(library.module, "DllGetClassObject");
    auto canUnloadNow = Entry<NoArguments>(library.module, "DllCanUnloadNow");
    ASSERT_TRUE(getClassObject && canUnloadNow);
    void* object = reinterpret_cast<void*>(1);
    CLSID clsid{};
    IID iid{};
    EXPECT_EQ(getClassObject(clsid, iid, &object), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(canUnloadNow(), S_OK);
}

TEST(ProductFile, ItIsAThirtyTwoBitDll) {
    HANDLE file = ::CreateFileA(testsupport::ProductFile().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    char header[4096] = {};
    DWORD read = 0;
    ::ReadFile(file, header, sizeof header, &read, nullptr);
    ::CloseHandle(file);
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(header);
    ASSERT_EQ(dos->e_magic, IMAGE_DOS_SIGNATURE);
    ASSERT_LT(DWORD(dos->e_lfanew) + sizeof(IMAGE_NT_HEADERS32), read);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS32*>(header + dos->e_lfanew);
    EXPECT_EQ(nt->Signature, DWORD(IMAGE_NT_SIGNATURE));
    EXPECT_EQ(nt->FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
    EXPECT_NE(nt->FileHeader.Characteristics & IMAGE_FILE_DLL, 0);
}
#endif

TEST(ProductFile, ItsVersionIsTheProjectsVersion) {
    EXPECT_EQ(tracelog::GetFileVersionText(testsupport::ProductFile()), testsupport::ProjectVersion())
        << testsupport::ProductFile();
}
