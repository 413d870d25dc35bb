#include "ComFixture.h"

namespace hosttest {

namespace {

std::string WindowsPath(const char* unixPath) {
    std::string path = std::string("Z:") + unixPath;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

template <class F> F Export(HMODULE module, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

using GetClassObjectFn = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
using NoArgumentFn = HRESULT(STDAPICALLTYPE*)();

} // namespace

ServerLibrary::ServerLibrary(const char* unixPath) : module_(LoadLibraryA(WindowsPath(unixPath).c_str())) {}

ServerLibrary::~ServerLibrary() {
    if (module_)
        FreeLibrary(module_);
}

HRESULT ServerLibrary::GetClassObject(const host::Guid& classId, REFIID iid, void** object) const {
    IID id = zor1c::ToIid(classId);
    return Export<GetClassObjectFn>(module_, "DllGetClassObject")(id, iid, object);
}

HRESULT ServerLibrary::CanUnloadNow() const {
    return Export<NoArgumentFn>(module_, "DllCanUnloadNow")();
}

HRESULT ServerLibrary::Register() const {
    return Export<NoArgumentFn>(module_, "DllRegisterServer")();
}

HRESULT ServerLibrary::Unregister() const {
    return Export<NoArgumentFn>(module_, "DllUnregisterServer")();
}

std::string ServerLibrary::FileName() const {
    char path[MAX_PATH + 1];
    DWORD length = GetModuleFileNameA(module_, path, sizeof path);
    return std::string(path, length);
}

VARIANT I4(LONG value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

VARIANT Decimal(ULONG hi32, ULONGLONG lo64, BYTE scale, BYTE sign) {
    VARIANT v;
    VariantInit(&v);
    // The decimal lies over the whole variant, its reserved word under the type.
    v.decVal.wReserved = 0;
    v.decVal.scale = scale;
    v.decVal.sign = sign;
    v.decVal.Hi32 = hi32;
    v.decVal.Lo64 = lo64;
    v.vt = VT_DECIMAL;
    return v;
}

VARIANT Text(const wchar_t* text) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(text);
    return v;
}

std::wstring TextOf(BSTR text) {
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

} // namespace hosttest
