// The second object through real COM: made by the product's class factory with its interface
// table, and called through the COM adapter with the host's array as an automation object.
#include "ComFixture.h"
#include "addin2/ClassId.h"
#include "addin2/SecondObjectFixture.h"
#include "host/win32/AddInAdapter.h"
#include "host/win32/HostArrayDispatch.h"

namespace addin2test {
namespace {

using hosttest::HostParams;
using hosttest::HostVariant;
using hosttest::ServerLibrary;
using hosttest::TextOf;

// Checks the second object through its binary interface, in two ways. One test loads the product
// library, takes the object from the class factory and follows its references until the library
// may unload. The others build the object in process, run Init on it and hand it to an
// AddInAdapter, so calls travel as VARIANTs and HostParams while the fixture's simulated register
// answers. A failure inside a method comes back as S_OK with a false result and a code that
// ComLastError reads; an argument of the wrong type comes back as S_FALSE.
void* const Sentinel = reinterpret_cast<void*>(0x1234);

class SecondObjectCom : public hosttest::ComTest {};

TEST_F(SecondObjectCom, TheProductMakesItWithItsInterfaceTable) {
    ServerLibrary product(ZOR_PRODUCT_SERVER);
    ASSERT_TRUE(product.Loaded());
    IClassFactory* factory = nullptr;
    ASSERT_EQ(product.GetClassObject(addin2::SecondObjectClassId, IID_IClassFactory,
                                     reinterpret_cast<void**>(&factory)),
              S_OK);
    IUnknown* object = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&object)), S_OK);
    // Released as soon as the object exists, so that the CanUnloadNow answers at the end depend on
    // the object's references and not on the factory's.
    factory->Release();

    for (const host::Guid& iid : {host::LanguageExtenderId, host::InitDoneId, host::DispatchId}) {
        IUnknown* answer = nullptr;
        EXPECT_EQ(object->QueryInterface(zor1c::ToIid(iid), reinterpret_cast<void**>(&answer)), S_OK)
            << host::GuidToString(iid);
        if (answer)
            answer->Release();
    }
    for (const host::Guid& iid : {host::AddInMarkerId, host::SpecifyPropertyPagesId}) {
        // COM requires a refused QueryInterface to set the out pointer to null. Starting from a
        // non-null value that is never dereferenced tells a cleared pointer from an untouched one.
        void* answer = Sentinel;
        EXPECT_EQ(object->QueryInterface(zor1c::ToIid(iid), &answer), E_NOINTERFACE)
            << host::GuidToString(iid);
        EXPECT_EQ(answer, nullptr);
    }

    IDispatch* dispatch = nullptr;
    ASSERT_EQ(object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
    // An arbitrary start value: the call answers E_NOTIMPL and must leave the caller's count as it
    // was.
    UINT count = 7;
    EXPECT_EQ(dispatch->GetTypeInfoCount(&count), E_NOTIMPL);
    EXPECT_EQ(count, 7u);
    dispatch->Release();

    zor1c::ILanguageExtender* extender = nullptr;
    ASSERT_EQ(
        object->QueryInterface(zor1c::ToIid(host::LanguageExtenderId), reinterpret_cast<void**>(&extender)),
        S_OK);
    BSTR name = nullptr;
    EXPECT_EQ(extender->RegisterExtensionAs(&name), S_OK);
    EXPECT_EQ(TextOf(name), L"VEZUR1O1V");
    SysFreeString(name);
    long methods = 0, number = 0;
    EXPECT_EQ(extender->GetNMethods(&methods), S_OK);
    EXPECT_EQ(methods, 14);
    BSTR open = SysAllocString(L"\u041F\u043E\u0434\u043A\u043B\u044E\u0447\u0438\u0442\u044C"); // Подключить
    EXPECT_EQ(extender->FindMethod(open, &number), S_OK);
    // SecondObjectAdapter::Open calls this method by the same number, so a change in the method
    // order has to be carried over there.
    EXPECT_EQ(number, 2);
    SysFreeString(open);
    HostParams none(1);
    EXPECT_EQ(extender->CallAsProc(0, &none), S_FALSE);
    // The host's usual value of a missing argument in the out value: the default is empty.
    HostVariant missing;
    missing.v.vt = VT_ERROR;
    missing.v.scode = DISP_E_PARAMNOTFOUND;
    EXPECT_EQ(extender->GetParamDefValue(8, 2, &missing.v), S_OK);
    EXPECT_EQ(missing.v.vt, VT_EMPTY);
    extender->Release();

    // Every interface pointer asked for above has been released by now, so the next Release drops
    // the last reference. A leaked one would keep CanUnloadNow at S_FALSE.
    EXPECT_EQ(product.CanUnloadNow(), S_FALSE) << "the object keeps the library";
    object->Release();
    EXPECT_EQ(product.CanUnloadNow(), S_OK);
}

// In process, so the simulated register of the fixture answers.
class SecondObjectAdapter : public SecondObjectTest {
public:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        auto object = std::make_unique<addin2::Tchpmrilko0282>();
        // Init has to run while the test still owns the object: the next statement moves it into
        // the adapter.
        ASSERT_EQ(object->Init(&connection), host::HR_S_OK);
        adapter = new zor1c::AddInAdapter(std::move(object),
                                          {host::LanguageExtenderId, host::InitDoneId, host::DispatchId});
        // The fixture's own reference, given back in TearDown before CoUninitialize, while COM is
        // still up.
        adapter->AddRef();
    }
    void TearDown() override {
        adapter->Release();
        CoUninitialize();
    }
    // Open through the binary interface with the array as an automation object.
    HRESULT Open(std::shared_ptr<TestHostArray> array, HostVariant& result, std::wstring& deviceId) {
        // Parameter 0 carries the array in, parameter 1 brings the device's id out.
        HostParams params(2);
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_DISPATCH;
        v.pdispVal = zor1c::NewHostArrayDispatch(std::move(array));
        params.Put(0, v);
        HRESULT hr = adapter->CallAsFunc(2, &result.v, &params);
        VARIANT id = params.Get(1);
        // The placeholder keeps an id of another type apart from an empty string, which the
        // failing-set test expects as a real answer.
        deviceId = id.vt == VT_BSTR ? TextOf(id.bstrVal) : L"<no text>";
        VariantClear(&id);
        return hr;
    }
    // The code is the function's result and its description comes back in parameter 0. A result
    // that is not VT_I4 becomes -1, so a wrong type cannot pass for code 0.
    std::pair<long, std::wstring> ComLastError() {
        HostParams params(1);
        HostVariant result;
        EXPECT_EQ(adapter->CallAsFunc(1, &result.v, &params), S_OK);
        VARIANT text = params.Get(0);
        std::pair<long, std::wstring> out{result.v.vt == VT_I4 ? result.v.lVal : -1,
                                          text.vt == VT_BSTR ? TextOf(text.bstrVal) : L"<no text>"};
        VariantClear(&text);
        return out;
    }
    zor1c::AddInAdapter* adapter = nullptr;
};

TEST_F(SecondObjectAdapter, OpenThroughTheHostsArrayObject) {
    auto array = PortOneArray();
    HostVariant result;
    std::wstring id;
    ASSERT_EQ(Open(array, result, id), S_OK);
    EXPECT_EQ(result.v.vt, VT_BOOL);
    EXPECT_EQ(result.v.boolVal, VARIANT_TRUE);
    EXPECT_EQ(id.size(), 38u);
    // Open was given a copy of the shared pointer, so these are the elements of the very array the
    // component worked on.
    EXPECT_EQ(array->elements[7], T("НЕ УКАЗАН"));
    EXPECT_EQ(array->elements[8], T("57"));
    EXPECT_EQ(
        ComLastError(),
        std::make_pair(0L, std::wstring(L"(0) \u041D\u0435\u0442 \u043E\u0448\u0438\u0431\u043E\u043A")));
}

TEST_F(SecondObjectAdapter, AFailingSetOfTheArrayIsAnUnexpectedFailure) {
    auto array = PortOneArray();
    // Storing element 8 fails when the port is already open. The call itself still answers S_OK,
    // with a false result, an empty id and code 313, and the port stays open.
    array->failSet = 8;
    HostVariant result;
    std::wstring id;
    ASSERT_EQ(Open(array, result, id), S_OK);
    EXPECT_EQ(result.v.boolVal, VARIANT_FALSE);
    EXPECT_EQ(id, L"");
    EXPECT_EQ(ComLastError().first, 313);
    EXPECT_TRUE(PortOpen());
}

TEST_F(SecondObjectAdapter, ADecimalPortInTheHostsArray) {
    auto array = PortOneArray();
    // The port in element 0 comes as a decimal, which has to pass through the dispatch object and
    // still be accepted as a port number.
    array->elements[0] = host::Variant::Dec({0, 100, 2, 0});
    HostVariant result;
    std::wstring id;
    ASSERT_EQ(Open(array, result, id), S_OK);
    EXPECT_EQ(result.v.boolVal, VARIANT_TRUE);
    EXPECT_EQ(id.size(), 38u);
    EXPECT_EQ(ComLastError().first, 0);
}

TEST_F(SecondObjectAdapter, NullInPlaceOfTheArrayAnswersOne) {
    HostParams params(2);
    VARIANT null;
    VariantInit(&null);
    null.vt = VT_NULL;
    params.Put(0, null);
    HostVariant result;
    // A null is refused as a bad call, not reported as a failed open: S_FALSE, with neither the
    // result nor the id parameter written.
    EXPECT_EQ(adapter->CallAsFunc(2, &result.v, &params), S_FALSE);
    EXPECT_EQ(result.v.vt, VT_EMPTY);
    HostVariant id;
    id.v = params.Get(1);
    EXPECT_EQ(id.v.vt, VT_EMPTY) << "no DeviceID written";
}

TEST_F(SecondObjectAdapter, ANumberInPlaceOfTheArrayAnswersOne) {
    HostParams params(2);
    params.Put(0, hosttest::I4(5));
    HostVariant result;
    EXPECT_EQ(adapter->CallAsFunc(2, &result.v, &params), S_FALSE);
    EXPECT_EQ(result.v.vt, VT_EMPTY);
}

} // namespace
} // namespace addin2test
