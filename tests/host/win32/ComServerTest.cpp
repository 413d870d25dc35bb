// The server's exports and class factories through real COM under Wine: the test server
// zortestaddin.dll and the product's dudo1zadaz.dll.
#include "ComFixture.h"
#include "host/HResult.h"
#include "platform/Registry.h"
#include "testaddin/TestClasses.h"

namespace {

using namespace hosttest;

constexpr host::Guid UnknownClassId{0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
void* const Sentinel = reinterpret_cast<void*>(0x1234);

class ComServer : public ComTest {
protected:
    void SetUp() override {
        ComTest::SetUp();
        ASSERT_TRUE(server_.Loaded()) << ZOR_TEST_SERVER;
    }
    // The factory of a class of the test server.
    IClassFactory2* Factory(const host::Guid& classId) {
        void* factory = Sentinel;
        EXPECT_EQ(server_.GetClassObject(classId, IID_IClassFactory2, &factory), S_OK);
        return static_cast<IClassFactory2*>(factory);
    }
    ServerLibrary server_{ZOR_TEST_SERVER};
};

TEST_F(ComServer, AnUnknownClassIsNotAvailableWithTheOutParameterCleared) {
    ServerLibrary product(ZOR_PRODUCT_SERVER);
    ASSERT_TRUE(product.Loaded());
    for (const ServerLibrary* library : {&server_, &product}) {
        void* object = Sentinel;
        EXPECT_EQ(library->GetClassObject(UnknownClassId, IID_IClassFactory, &object),
                  CLASS_E_CLASSNOTAVAILABLE);
        EXPECT_EQ(object, nullptr);
    }
}

TEST_F(ComServer, TheFactoryAnswersItsThreeInterfaces) {
    for (const IID* iid : {&IID_IUnknown, &IID_IClassFactory, &IID_IClassFactory2}) {
        IUnknown* factory = nullptr;
        ASSERT_EQ(server_.GetClassObject(TestClassId, *iid, reinterpret_cast<void**>(&factory)), S_OK);
        factory->Release();
    }
    void* object = Sentinel;
    EXPECT_EQ(server_.GetClassObject(TestClassId, IID_IDispatch, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
}

TEST_F(ComServer, RowsWithoutAFactoryAreNotAvailableOnCreation) {
    ServerLibrary product(ZOR_PRODUCT_SERVER);
    ASSERT_TRUE(product.Loaded());
    struct Row {
        const ServerLibrary* Library;
        host::Guid ClassId;
    };
    const Row rows[] = {{&product, host::SecondObjectClassId},
                        {&product, host::PropertyPageClassId},
                        {&server_, EmptyClassId}};
    for (const auto& row : rows) {
        IClassFactory* factory = nullptr;
        ASSERT_EQ(
            row.Library->GetClassObject(row.ClassId, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
            S_OK);
        void* object = Sentinel;
        EXPECT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, &object), CLASS_E_CLASSNOTAVAILABLE)
            << host::GuidToString(row.ClassId);
        EXPECT_EQ(object, nullptr);
        factory->Release();
    }
    EXPECT_EQ(product.CanUnloadNow(), S_OK);
}

TEST_F(ComServer, CreationMakesANewObjectEachTimeWithoutAggregation) {
    IClassFactory2* factory = Factory(TestClassId);
    ASSERT_NE(factory, nullptr);
    IUnknown *first = nullptr, *second = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&first)), S_OK);
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&second)), S_OK);
    EXPECT_NE(first, second);
    void* object = Sentinel;
    EXPECT_EQ(factory->CreateInstance(first, IID_IUnknown, &object), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(object, nullptr);
    object = Sentinel;
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IClassFactory, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    first->Release();
    second->Release();
    factory->Release();
}

TEST_F(ComServer, TheClassNeedsNoLicence) {
    IClassFactory2* factory = Factory(PlainClassId);
    ASSERT_NE(factory, nullptr);
    LICINFO info{};
    ASSERT_EQ(factory->GetLicInfo(&info), S_OK);
    EXPECT_EQ(info.cbLicInfo, LONG(sizeof info));
    EXPECT_FALSE(info.fRuntimeKeyAvail);
    EXPECT_TRUE(info.fLicVerified);
    BSTR key = reinterpret_cast<BSTR>(Sentinel);
    EXPECT_EQ(factory->RequestLicKey(0, &key), E_NOTIMPL);
    EXPECT_EQ(key, nullptr);
    BSTR anyKey = SysAllocString(L"any key");
    IUnknown* object = nullptr;
    EXPECT_EQ(
        factory->CreateInstanceLic(nullptr, nullptr, IID_IUnknown, anyKey, reinterpret_cast<void**>(&object)),
        S_OK);
    SysFreeString(anyKey);
    ASSERT_NE(object, nullptr);
    object->Release();
    factory->Release();
}

TEST_F(ComServer, ObjectsLocksAndFactoryReferencesKeepTheLibraryLoaded) {
    ASSERT_EQ(server_.CanUnloadNow(), S_OK);
    IClassFactory2* factory = Factory(TestClassId);
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(server_.CanUnloadNow(), S_FALSE) << "a factory reference";
    IUnknown* object = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&object)), S_OK);
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    factory->Release();
    EXPECT_EQ(server_.CanUnloadNow(), S_FALSE) << "an object and a lock";
    object->Release();
    EXPECT_EQ(server_.CanUnloadNow(), S_FALSE) << "a lock";
    factory = Factory(TestClassId);
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    factory->Release();
    EXPECT_EQ(server_.CanUnloadNow(), S_OK);
}

TEST_F(ComServer, ARawCreatorMakesTheObjectOfItsRow) {
    IClassFactory2* factory = Factory(NoProgIdClassId);
    ASSERT_NE(factory, nullptr);
    IDispatch* dispatch = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
    factory->Release();
    EXPECT_EQ(server_.CanUnloadNow(), S_FALSE) << "its object counts";
    LPOLESTR names[] = {const_cast<LPOLESTR>(L"Count")};
    DISPID id = 0;
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK);
    dispatch->Release();
    EXPECT_EQ(server_.CanUnloadNow(), S_OK);
}

TEST_F(ComServer, RegistrationMakesTheClassesCreatableByProgIdAndUnregistrationRemovesThem) {
    ASSERT_EQ(server_.Register(), S_OK);
    CLSID classId{};
    ASSERT_EQ(CLSIDFromProgID(L"AddIn.ZorTest", &classId), S_OK);
    EXPECT_EQ(zor1c::FromIid(classId), TestClassId);
    const std::string inproc = "CLSID\\" + host::GuidToString(TestClassId) + "\\InprocServer32";
    std::string path, model;
    ASSERT_TRUE(platform::ReadClassesKeyDefault(inproc, path));
    EXPECT_EQ(path, server_.FileName());
    EXPECT_FALSE(platform::ReadClassesKeyValue(inproc, "ThreadingModel", model));

    zor1c::ILanguageExtender* object = nullptr;
    ASSERT_EQ(CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, zor1c::ToIid(host::LanguageExtenderId),
                               reinterpret_cast<void**>(&object)),
              S_OK);
    BSTR name = nullptr;
    EXPECT_EQ(object->RegisterExtensionAs(&name), S_OK);
    EXPECT_EQ(TextOf(name), L"ZorTest");
    SysFreeString(name);
    object->Release();

    EXPECT_EQ(server_.Unregister(), S_OK);
    EXPECT_NE(CLSIDFromProgID(L"AddIn.ZorTest", &classId), S_OK);
    EXPECT_FALSE(platform::ClassesKeyExists("CLSID\\" + host::GuidToString(TestClassId)));
    EXPECT_EQ(server_.Unregister(), S_OK) << "a second time";
}

} // namespace
