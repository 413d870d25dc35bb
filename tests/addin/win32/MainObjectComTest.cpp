// "AddIn.zor100" from the product library through real COM: its interface table, the answers of
// IDispatch and ISpecifyPropertyPages, and its names from the library's string table.
#include "addin/ClassIds.h"
#include "host/win32/ComFixture.h"
#include "zorhost/win32/HarnessConnection.h"

namespace {

using namespace hosttest;
using zor1c::ToIid;

class MainObjectCom : public ComTest {
protected:
    void SetUp() override {
        ComTest::SetUp();
        ASSERT_TRUE(product.Loaded()) << ZOR_PRODUCT_FILE;
        IClassFactory* factory = nullptr;
        ASSERT_EQ(product.GetClassObject(addin::MainObjectClassId, IID_IClassFactory,
                                         reinterpret_cast<void**>(&factory)),
                  S_OK);
        ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&object)), S_OK);
        factory->Release();
    }
    void TearDown() override {
        if (object)
            object->Release();
        EXPECT_EQ(product.CanUnloadNow(), S_OK);
        ComTest::TearDown();
    }
    template <class Interface> Interface* Ask(const host::Guid& iid) {
        void* out = nullptr;
        EXPECT_EQ(object->QueryInterface(ToIid(iid), &out), S_OK) << host::GuidToString(iid);
        return static_cast<Interface*>(out);
    }

    ServerLibrary product{ZOR_PRODUCT_FILE};
    IUnknown* object = nullptr;
};

TEST_F(MainObjectCom, AnswersItsInterfaceTable) {
    for (const host::Guid& iid : {host::AddInMarkerId, host::LanguageExtenderId, host::SpecifyPropertyPagesId,
                                  host::InitDoneId, host::DispatchId}) {
        IUnknown* itf = Ask<IUnknown>(iid);
        ASSERT_NE(itf, nullptr);
        itf->Release();
    }
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(object->QueryInterface(ToIid(host::AsyncEventId), &none), E_NOINTERFACE);
}

// The host's usual value of a missing argument in the out value: the default is empty all the same.
TEST_F(MainObjectCom, ParameterDefaultsAreEmptyOverWhatTheHostPassed) {
    auto* extender = Ask<zor1c::ILanguageExtender>(host::LanguageExtenderId);
    ASSERT_NE(extender, nullptr);
    for (long method : {4L, 14L, 99L}) {
        HostVariant value;
        value.v.vt = VT_ERROR;
        value.v.scode = DISP_E_PARAMNOTFOUND;
        EXPECT_EQ(extender->GetParamDefValue(method, 0, &value.v), S_OK) << method;
        EXPECT_EQ(value.v.vt, VT_EMPTY) << method;
    }
    extender->Release();
}

TEST_F(MainObjectCom, DispatchIsNotImplementedAndWritesNothing) {
    IDispatch* dispatch = Ask<IDispatch>(host::DispatchId);
    ASSERT_NE(dispatch, nullptr);
    UINT count = 7;
    EXPECT_EQ(dispatch->GetTypeInfoCount(&count), E_NOTIMPL);
    EXPECT_EQ(count, 7u);
    dispatch->Release();
}

TEST_F(MainObjectCom, ThePropertyPageListIsOneClassIdFromTheTaskAllocator) {
    auto* pages = Ask<ISpecifyPropertyPages>(host::SpecifyPropertyPagesId);
    ASSERT_NE(pages, nullptr);
    CAUUID list{};
    ASSERT_EQ(pages->GetPages(&list), S_OK);
    ASSERT_EQ(list.cElems, 1u);
    EXPECT_TRUE(IsEqualGUID(list.pElems[0], ToIid(addin::PropertyPageClassId)));
    CoTaskMemFree(list.pElems);
    pages->Release();
}

TEST_F(MainObjectCom, NamesComeFromTheLibrarysStringTable) {
    auto* extender = Ask<zor1c::ILanguageExtender>(host::LanguageExtenderId);
    ASSERT_NE(extender, nullptr);
    BSTR name = nullptr;
    ASSERT_EQ(extender->RegisterExtensionAs(&name), S_OK);
    EXPECT_EQ(TextOf(name), L"zor100");
    SysFreeString(name);
    long number = 0;
    BSTR wanted = SysAllocString(L"ПечатьЧека");
    EXPECT_EQ(extender->FindMethod(wanted, &number), S_OK);
    SysFreeString(wanted);
    EXPECT_EQ(number, 4);
    name = nullptr;
    ASSERT_EQ(extender->GetMethodName(15, 1, &name), S_OK);
    EXPECT_EQ(TextOf(name), L"ПолучитьВремяККМ");
    SysFreeString(name);
    name = nullptr;
    ASSERT_EQ(extender->GetPropName(8, 0, &name), S_OK);
    EXPECT_EQ(TextOf(name), L"KkmNetNum");
    SysFreeString(name);

    // FeedPaper needs no start-up: its own failure, read back as a text.
    HostParams params(1);
    HostVariant result;
    ASSERT_EQ(extender->CallAsFunc(9, &result.v, &params), S_OK);
    EXPECT_EQ(result.v.vt, VT_I4);
    HostVariant text;
    HostParams none(0);
    ASSERT_EQ(extender->CallAsFunc(11, &text.v, &none), S_OK);
    ASSERT_EQ(text.v.vt, VT_BSTR);
    EXPECT_EQ(TextOf(text.v.bstrVal), L"Не поддерживается в данной версии ККМ");
    extender->Release();
}

TEST_F(MainObjectCom, StartsOnTheHostsConnectionAndAnswersTheVersionAsAText) {
    auto* init = Ask<zor1c::IInitDone>(host::InitDoneId);
    ASSERT_NE(init, nullptr);
    auto* connection = new zorhost::HarnessConnection(0);
    connection->AddRef();
    IDispatch* dispatch = connection;
    ASSERT_EQ(init->Init(dispatch), S_OK);
    EXPECT_EQ(connection->Asked().front(), host::ErrorLogId);
    HostParams info(1);
    ASSERT_EQ(init->GetInfo(&info), S_OK);
    VARIANT version = info.Get(0);
    ASSERT_EQ(version.vt, VT_BSTR);
    EXPECT_EQ(TextOf(version.bstrVal), L"1000");
    VariantClear(&version);

    auto* extender = Ask<zor1c::ILanguageExtender>(host::LanguageExtenderId);
    ASSERT_NE(extender, nullptr);
    HostVariant port;
    ASSERT_EQ(extender->GetPropVal(1, &port.v), S_OK);
    EXPECT_EQ(port.v.vt, VT_I4);
    BOOL flag = 42;
    EXPECT_EQ(extender->IsPropWritable(11, &flag), S_FALSE);
    EXPECT_EQ(flag, 42);
    extender->Release();

    EXPECT_EQ(init->Done(), S_OK);
    init->Release();
    connection->Release();
}

} // namespace
