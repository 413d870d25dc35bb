// The COM adapter through the host's binary interface: objects of the test server made by its
// factory, called as the host calls them, the host freeing every BSTR, VARIANT and array it gets.
#include "host/win32/AddInAdapter.h"

#include "ComFixture.h"
#include "HarnessValue.h"
#include "host/win32/HostArrayDispatch.h"
#include "testaddin/TestAddIn.h"
#include "testaddin/TestClasses.h"
#include "zorhost/win32/HarnessConnection.h"
#include "zorhost/win32/HarnessUnknown.h"

#include <cmath>

namespace {

using namespace hosttest;

template <class I> I* Ask(IUnknown* object, const host::Guid& iid) {
    void* out = reinterpret_cast<void*>(0x1234);
    HRESULT result = object->QueryInterface(zor1c::ToIid(iid), &out);
    if (FAILED(result)) {
        EXPECT_EQ(out, nullptr);
        return nullptr;
    }
    return static_cast<I*>(out);
}

// The value bytes of the type (the rest of the union is not part of the value).
bool SameValue(const VARIANT& a, const VARIANT& b) {
    // The types must agree first, because the switch reads both unions by the type of a alone.
    if (a.vt != b.vt)
        return false;
    switch (a.vt) {
    case VT_EMPTY:
    case VT_NULL:
        return true;
    case VT_ERROR:
        return a.scode == b.scode;
    // Compared field by field, not as numbers: 123.45 held as 12345 with scale 2 differs from
    // 123450 with scale 3.
    case VT_DECIMAL:
        return a.decVal.Hi32 == b.decVal.Hi32 && a.decVal.Lo64 == b.decVal.Lo64 &&
               a.decVal.scale == b.decVal.scale && a.decVal.sign == b.decVal.sign;
    // Signed and unsigned types of one width share a comparison, since equal bits mean equal
    // values once the types agree.
    case VT_I1:
    case VT_UI1:
        return a.bVal == b.bVal;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
        return a.uiVal == b.uiVal;
    // A float is compared by its bits, so no rounding is forgiven and 0.0 differs from -0.0.
    case VT_I4:
    case VT_UI4:
    case VT_R4:
        return a.ulVal == b.ulVal;
    case VT_R8:
    // Doubles, currency and dates are likewise compared as 64 raw bits.
    case VT_CY:
    case VT_DATE:
    case VT_I8:
    case VT_UI8:
        return a.llVal == b.llVal;
    // Texts compare by content, because each side owns a separate BSTR; objects below compare by
    // pointer.
    case VT_BSTR:
        return TextOf(a.bstrVal) == TextOf(b.bstrVal);
    case VT_DISPATCH:
        return a.pdispVal == b.pdispVal;
    // A type not listed counts as different even from itself, so a new type in the tests needs a
    // case here.
    default:
        return false;
    }
}

// A host array as strict as a host's: "Count" only as a property get, results by reference,
// arguments checked in Invoke's order (last first).
class StrictHostArray : public IDispatch {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)) {
            *out = this;
            // The caller gets a reference of its own, which the tests later count back to one.
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // Counting only: Release never deletes, because the object lives on a test's stack and the
    // test reads its fields after the adapter has let go.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // Only the first name is looked up, case included; the ids it hands out are the ones that
    // Invoke switches on.
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) override {
        const std::wstring name = names[0];
        *ids = name == L"Count" ? 1 : name == L"Get" ? 2 : name == L"Set" ? 3 : DISPID_UNKNOWN;
        return *ids == DISPID_UNKNOWN ? DISP_E_UNKNOWNNAME : S_OK;
    }
    // Arguments arrive in reverse, so for Set(4, "set") args[0] is the text and args[1] the index
    // 4. The types must match exactly; nothing is converted.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO*, UINT*) override {
        VARIANT* args = params->rgvarg;
        switch (id) {
        case 1:
            // A caller that asks for Count as a plain method call is refused, which makes the
            // property get flag a requirement.
            if (!(flags & DISPATCH_PROPERTYGET) || params->cArgs != 0)
                return DISP_E_MEMBERNOTFOUND;
            // The result points at the field instead of holding the number, so the caller must
            // read through the reference while the array is alive.
            result->vt = VT_BYREF | VT_I4;
            result->plVal = &count;
            return S_OK;
        case 2:
            if (params->cArgs != 1 || args[0].vt != VT_I4)
                return DISP_E_TYPEMISMATCH;
            // The array keeps ownership of this text. A caller that passed the pointer on as its
            // own would let the host free the array's element.
            result->vt = VT_BYREF | VT_BSTR;
            result->pbstrVal = &element;
            return S_OK;
        case 3:
            if (params->cArgs != 2 || args[0].vt != VT_BSTR || args[1].vt != VT_I4)
                return DISP_E_TYPEMISMATCH;
            // Recorded so that the test can see which index and text arrived, and that they were
            // not exchanged.
            setIndex = args[1].lVal;
            setText = TextOf(args[0].bstrVal);
            return S_OK;
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    }
    // The one reference stands for the test itself; a call that balances its references brings the
    // count back to 1.
    ULONG references = 1;
    LONG count = 8;
    BSTR element = SysAllocString(L"element");
    // Not an index a test passes, so a Set that never arrived can be told from one that did.
    LONG setIndex = -1;
    std::wstring setText;
};

class AddInAdapter : public ComTest {
protected:
    // Each test starts with one object of the full class and its extender interface, each held by
    // its own reference.
    void SetUp() override {
        ComTest::SetUp();
        ASSERT_TRUE(server_.Loaded());
        object_ = Make(TestClassId);
        ASSERT_NE(object_, nullptr);
        extender_ = Ask<zor1c::ILanguageExtender>(object_, host::LanguageExtenderId);
        ASSERT_NE(extender_, nullptr);
    }
    void TearDown() override {
        // TearDown also runs when an assertion stopped SetUp halfway, so either pointer may still
        // be null.
        if (extender_)
            extender_->Release();
        if (object_)
            object_->Release();
        // Asked only after the fixture's own references are gone; an object that a test forgot to
        // release makes that test fail here.
        EXPECT_EQ(server_.CanUnloadNow(), S_OK) << "every object released";
        ComTest::TearDown();
    }
    // Goes through the class factory as a host does and returns one reference for the caller to
    // release. The checks are EXPECT, since ASSERT cannot be used in a function that returns a
    // value; hence the separate null test for the factory.
    IUnknown* Make(const host::Guid& classId) {
        IClassFactory* factory = nullptr;
        EXPECT_EQ(server_.GetClassObject(classId, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
                  S_OK);
        if (!factory)
            return nullptr;
        IUnknown* object = nullptr;
        EXPECT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&object)), S_OK);
        // The object does not need its factory any more, and a factory kept here would be a leaked
        // reference to the server.
        factory->Release();
        return object;
    }
    // CallAsProc of the named method with the given arguments.
    HRESULT CallProc(const wchar_t* method, std::vector<VARIANT> args) {
        BSTR name = SysAllocString(method);
        // A name that is not found leaves -1 here; the check below reports it, yet the call still
        // goes out with that number.
        long number = -1;
        HRESULT found = extender_->FindMethod(name, &number);
        // An input BSTR stays the caller's, so it is freed as soon as the lookup returns.
        SysFreeString(name);
        EXPECT_EQ(found, S_OK) << "method";
        HostParams params(ULONG(args.size()));
        for (std::size_t i = 0; i < args.size(); ++i)
            params.Put(LONG(i), args[i]);
        return extender_->CallAsProc(number, &params);
    }
    // CallAsFunc of the named method with the given arguments; the result in result.
    HRESULT Call(const wchar_t* method, std::vector<VARIANT> args, VARIANT& result) {
        BSTR name = SysAllocString(method);
        long number = -1;
        HRESULT found = extender_->FindMethod(name, &number);
        SysFreeString(name);
        EXPECT_EQ(found, S_OK) << "method";
        HostParams params(ULONG(args.size()));
        for (std::size_t i = 0; i < args.size(); ++i)
            params.Put(LONG(i), args[i]);
        return extender_->CallAsFunc(number, &result, &params);
    }

    // Members are destroyed after TearDown, so the server outlives the two interface pointers that
    // TearDown releases.
    ServerLibrary server_{ZOR_TEST_SERVER};
    IUnknown* object_ = nullptr;
    zor1c::ILanguageExtender* extender_ = nullptr;
};

TEST_F(AddInAdapter, EachClassAnswersItsInterfaceTable) {
    for (const host::Guid& iid : {host::AddInMarkerId, host::LanguageExtenderId, host::SpecifyPropertyPagesId,
                                  host::InitDoneId, host::DispatchId}) {
        IUnknown* answer = Ask<IUnknown>(object_, iid);
        ASSERT_NE(answer, nullptr) << host::GuidToString(iid);
        // COM tells objects apart by their IUnknown pointer, so asking through any of the
        // interfaces must lead back to the same address.
        IUnknown* identity = Ask<IUnknown>(answer, {0, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}});
        EXPECT_EQ(identity, object_) << "one identity";
        identity->Release();
        answer->Release();
    }
    IUnknown* plain = Make(PlainClassId);
    ASSERT_NE(plain, nullptr);
    // The plain class's row lists neither id, so the adapter has to refuse them although the same
    // adapter shows them for the full class.
    EXPECT_EQ(Ask<IUnknown>(plain, host::AddInMarkerId), nullptr);
    EXPECT_EQ(Ask<IUnknown>(plain, host::SpecifyPropertyPagesId), nullptr);
    // Error information is answered although no row of the class table lists it, and it is
    // reported per interface: S_OK for one the class shows, S_FALSE for one it lacks.
    auto* errors = Ask<ISupportErrorInfo>(
        plain, {0xDF0B3D60, 0x548F, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}});
    ASSERT_NE(errors, nullptr);
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(zor1c::ToIid(host::LanguageExtenderId)), S_OK);
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(zor1c::ToIid(host::AddInMarkerId)), S_FALSE);
    errors->Release();
    plain->Release();
}

TEST_F(AddInAdapter, DispatchAnswersNotImplementedAndWritesNothing) {
    auto* dispatch = Ask<IDispatch>(object_, host::DispatchId);
    ASSERT_NE(dispatch, nullptr);
    // Each out value in this test is preset to something recognisable (77, 0x1234, 55, 9), so any
    // write, even of zero or null, would show.
    UINT count = 77;
    EXPECT_EQ(dispatch->GetTypeInfoCount(&count), E_NOTIMPL);
    EXPECT_EQ(count, 77u);
    ITypeInfo* info = reinterpret_cast<ITypeInfo*>(0x1234);
    EXPECT_EQ(dispatch->GetTypeInfo(0, 0, &info), E_NOTIMPL);
    EXPECT_EQ(info, reinterpret_cast<ITypeInfo*>(0x1234));
    LPOLESTR names[] = {const_cast<LPOLESTR>(L"Echo")};
    DISPID id = 55;
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id), E_NOTIMPL);
    EXPECT_EQ(id, 55);
    HostVariant result;
    result.v = I4(9);
    DISPPARAMS none{};
    EXPECT_EQ(dispatch->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &none, &result.v, nullptr, nullptr),
              E_NOTIMPL);
    EXPECT_EQ(result.v.lVal, 9);
    dispatch->Release();
}

TEST_F(AddInAdapter, PagesAreAllocatedForTheHostToFree) {
    auto* specify = Ask<ISpecifyPropertyPages>(object_, host::SpecifyPropertyPagesId);
    ASSERT_NE(specify, nullptr);
    CAUUID pages{};
    ASSERT_EQ(specify->GetPages(&pages), S_OK);
    ASSERT_EQ(pages.cElems, 1u);
    EXPECT_EQ(zor1c::FromIid(pages.pElems[0]), hosttest::TestPageClassId);
    // GetPages follows the COM rule that the callee allocates the array with the task allocator
    // and the caller frees it.
    CoTaskMemFree(pages.pElems);
    EXPECT_EQ(specify->GetPages(nullptr), E_POINTER);
    specify->Release();

    // An object without pages of its own, though its class shows the interface.
    auto* adapter = new zor1c::AddInAdapter(MakeTestAddIn(), {host::SpecifyPropertyPagesId});
    // Made directly instead of by the server, to join an interface list that includes pages with
    // an object that does not implement them. The reference taken here is given back by the
    // Release below.
    adapter->AddRef();
    // The count of 7 with no array behind it must survive the refused call.
    CAUUID untouched{7, nullptr};
    EXPECT_EQ(adapter->GetPages(&untouched), E_NOTIMPL);
    EXPECT_EQ(untouched.cElems, 7u);
    adapter->Release();
}

TEST_F(AddInAdapter, NamesAndCountsTravelAndUnknownOnesLeaveTheOutParameters) {
    BSTR name = nullptr;
    ASSERT_EQ(extender_->RegisterExtensionAs(&name), S_OK);
    EXPECT_EQ(TextOf(name), L"ZorTest");
    SysFreeString(name);

    long count = 0;
    EXPECT_EQ(extender_->GetNProps(&count), S_OK);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(extender_->GetNMethods(&count), S_OK);
    EXPECT_EQ(count, 8);

    BSTR russian = SysAllocString(L"Значение");
    // No property has number 99, so the 0 found below can come only from the call, and 99
    // afterwards means nothing was written.
    long number = 99;
    EXPECT_EQ(extender_->FindProp(russian, &number), S_OK);
    EXPECT_EQ(number, 0);
    SysFreeString(russian);
    // In lower case this matches neither a property nor a method, so one text serves both lookups.
    BSTR unknown = SysAllocString(L"value");
    number = 99;
    EXPECT_EQ(extender_->FindProp(unknown, &number), S_FALSE) << "names compare case included";
    EXPECT_EQ(number, 99);
    EXPECT_EQ(extender_->FindMethod(unknown, &number), S_FALSE);
    EXPECT_EQ(number, 99);
    SysFreeString(unknown);

    struct NameCase {
        bool Method;
        long Number, Alias;
        HRESULT Result;
        const wchar_t* Expected;
    };
    // The rows probe the edges: 4 and 8 are one past the last property and method, -1 lies below
    // the first, and alias 7 gives the Russian name just as 1 does.
    const NameCase cases[] = {{false, 0, 0, S_OK, L"Value"},     {false, 0, 1, S_OK, L"Значение"},
                              {false, 3, 7, S_OK, L"Связь"},     {false, 4, 0, S_FALSE, L"host's"},
                              {true, 5, 0, S_OK, L"ArrayCount"}, {true, 1, 1, S_OK, L"Обмен"},
                              {true, 8, 0, S_FALSE, L"host's"},  {true, -1, 0, S_FALSE, L"host's"}};
    for (const auto& c : cases) {
        BSTR out = SysAllocString(L"host's");
        // The address is kept because a fresh copy with the same characters would pass the text
        // comparison alone.
        BSTR before = out;
        HRESULT result = c.Method ? extender_->GetMethodName(c.Number, c.Alias, &out)
                                  : extender_->GetPropName(c.Number, c.Alias, &out);
        EXPECT_EQ(result, c.Result) << c.Number;
        EXPECT_EQ(TextOf(out), c.Expected) << c.Number;
        if (c.Result == S_FALSE) {
            EXPECT_EQ(out, before) << "the host's own text stays";
        }
        SysFreeString(out);
    }
}

TEST_F(AddInAdapter, FlagsAndParameterFactsLeftAloneStayAsTheHostSetThem) {
    // 5 is neither TRUE nor FALSE, so it survives only if nobody writes the flag, not even to
    // normalise it.
    BOOL flag = 5;
    EXPECT_EQ(extender_->IsPropWritable(2, &flag), S_OK);
    EXPECT_EQ(flag, 5) << "the object wrote no flag";
    EXPECT_EQ(extender_->IsPropWritable(1, &flag), S_OK);
    EXPECT_EQ(flag, FALSE);
    EXPECT_EQ(extender_->IsPropReadable(1, &flag), S_OK);
    EXPECT_EQ(flag, TRUE);
    flag = 5;
    // There are four properties, 0 to 3, so 9 is unknown and answers S_FALSE.
    EXPECT_EQ(extender_->IsPropReadable(9, &flag), S_FALSE);
    EXPECT_EQ(flag, 5);
    // Method 1 is a procedure and method 0 a function, which covers both answers.
    EXPECT_EQ(extender_->HasRetVal(1, &flag), S_OK);
    EXPECT_EQ(flag, FALSE);
    EXPECT_EQ(extender_->HasRetVal(0, &flag), S_OK);
    EXPECT_EQ(flag, TRUE);
    long count = 0;
    EXPECT_EQ(extender_->GetNParams(7, &count), S_OK);
    EXPECT_EQ(count, 3);

    HostVariant value;
    EXPECT_EQ(extender_->GetParamDefValue(0, 0, &value.v), S_OK);
    ASSERT_EQ(value.v.vt, VT_BSTR);
    EXPECT_EQ(TextOf(value.v.bstrVal), L"default");
    HostVariant untouched;
    // The property and default tests below share this text; equal addresses show that it was
    // neither freed nor reallocated.
    untouched.v = Text(L"host's");
    BSTR before = untouched.v.bstrVal;
    EXPECT_EQ(extender_->GetParamDefValue(1, 0, &untouched.v), S_FALSE);
    EXPECT_EQ(untouched.v.bstrVal, before);
    // S_OK alone does not mean that there is a value: the adapter must not clear or overwrite the
    // host's variant when the object set nothing.
    EXPECT_EQ(extender_->GetPropVal(2, &untouched.v), S_OK) << "the silent property";
    EXPECT_EQ(untouched.v.bstrVal, before);
}

// Every value type through SetPropVal and GetPropVal, and through a method's parameter array.
TEST_F(AddInAdapter, EveryValueTypeTravelsUnchanged) {
    // The test holds one reference to this wrapper, and the final Release must bring it to zero.
    IDispatch* array =
        zor1c::NewHostArrayDispatch(std::make_shared<zorhost::HarnessArray>(std::vector<host::Variant>{}));
    struct Case {
        const char* Name;
        VARIANT Value;
        const wchar_t* TypeName;
    };
    // Sets the type before the payload, so each row needs to fill only the union member that
    // belongs to its type.
    auto make = [](VARTYPE type, auto set) {
        VARIANT v;
        VariantInit(&v);
        v.vt = type;
        set(v);
        return v;
    };
    // The values are chosen so that a conversion would show: 200, 60000 and 4000000000 exceed the
    // signed range of their width, -5000000000 needs 64 bits, and the text has a zero among its 7
    // characters. The object row borrows the pointer without adding a reference.
    std::vector<Case> cases = {
        {"empty", make(VT_EMPTY, [](VARIANT&) {}), L"Empty"},
        {"int8", make(VT_I1, [](VARIANT& v) { v.cVal = -8; }), L"Int8"},
        {"int16", make(VT_I2, [](VARIANT& v) { v.iVal = -1600; }), L"Int16"},
        {"int32", make(VT_I4, [](VARIANT& v) { v.lVal = -320000; }), L"Integer"},
        {"uint8", make(VT_UI1, [](VARIANT& v) { v.bVal = 200; }), L"Byte"},
        {"uint16", make(VT_UI2, [](VARIANT& v) { v.uiVal = 60000; }), L"UInt16"},
        {"uint32", make(VT_UI4, [](VARIANT& v) { v.ulVal = 4000000000u; }), L"UInt32"},
        {"float", make(VT_R4, [](VARIANT& v) { v.fltVal = 2.5f; }), L"Single"},
        {"double", make(VT_R8, [](VARIANT& v) { v.dblVal = -1234.5678; }), L"Double"},
        {"currency", make(VT_CY, [](VARIANT& v) { v.cyVal.int64 = 123456789; }), L"Currency"},
        {"date", make(VT_DATE, [](VARIANT& v) { v.date = 45000.25; }), L"Date"},
        {"text", make(VT_BSTR, [](VARIANT& v) { v.bstrVal = SysAllocStringLen(L"текст\0x", 7); }), L"String"},
        {"true", make(VT_BOOL, [](VARIANT& v) { v.boolVal = VARIANT_TRUE; }), L"Boolean"},
        {"false", make(VT_BOOL, [](VARIANT& v) { v.boolVal = VARIANT_FALSE; }), L"Boolean"},
        {"object", make(VT_DISPATCH, [&](VARIANT& v) { v.pdispVal = array; }), L"Object"},
        {"int64", make(VT_I8, [](VARIANT& v) { v.llVal = -5000000000; }), L"Int64"},
        {"uint64", make(VT_UI8, [](VARIANT& v) { v.ullVal = 18446744073709551615ull; }), L"UInt64"},
        {"decimal", Decimal(1, 12345, 2, DECIMAL_NEG), L"Decimal"},
        {"null", make(VT_NULL, [](VARIANT&) {}), L"Null"},
        {"missing argument", make(VT_ERROR, [](VARIANT& v) { v.scode = DISP_E_PARAMNOTFOUND; }), L"Error"},
    };
    for (auto& c : cases) {
        ASSERT_EQ(extender_->SetPropVal(0, &c.Value), S_OK) << c.Name;
        HostVariant got;
        ASSERT_EQ(extender_->GetPropVal(0, &got.v), S_OK) << c.Name;
        EXPECT_EQ(got.v.vt, c.Value.vt) << c.Name;
        EXPECT_TRUE(SameValue(got.v, c.Value)) << c.Name;
        // The adapter must recognise its own wrapper and hand back the same pointer, not wrap the
        // array a second time.
        if (c.Value.vt == VT_DISPATCH) {
            EXPECT_EQ(got.v.pdispVal, array) << "our own object comes back as itself";
        }
        // Both sides free their own BSTR, so a shared pointer would be freed twice.
        if (c.Value.vt == VT_BSTR) {
            EXPECT_EQ(TextOf(got.v.bstrVal), TextOf(c.Value.bstrVal));
            EXPECT_NE(got.v.bstrVal, c.Value.bstrVal) << "a text of its own for the host";
        }

        HostVariant echoed;
        VARIANT argument;
        VariantInit(&argument);
        // Call takes its arguments over, while the row's value is needed again, so a copy with its
        // own text or reference is passed.
        VariantCopy(&argument, &c.Value);
        ASSERT_EQ(Call(L"Echo", {argument}, echoed.v), S_OK) << c.Name;
        EXPECT_EQ(echoed.v.vt, c.Value.vt) << c.Name;
        EXPECT_TRUE(SameValue(echoed.v, c.Value)) << c.Name;
        HostVariant type;
        // VariantCopy clears its destination first. Without this reset it would free the value
        // already handed over by the previous call.
        VariantInit(&argument);
        VariantCopy(&argument, &c.Value);
        ASSERT_EQ(Call(L"TypeName", {argument}, type.v), S_OK);
        EXPECT_EQ(TextOf(type.v.bstrVal), c.TypeName) << c.Name;
    }
    // The object lets its copies go with the value it holds.
    HostVariant empty;
    extender_->SetPropVal(0, &empty.v);
    // The object row is skipped because its reference was only borrowed; clearing it would use up
    // the one that is counted below.
    for (auto& c : cases)
        if (c.Value.vt != VT_DISPATCH)
            VariantClear(&c.Value);
    EXPECT_EQ(array->Release(), 0u) << "no reference left behind";
}

// An out value the object sets to empty is empty for the host, whatever the host passed in; one
// the object leaves alone stays, also when it holds nothing the object could read.
TEST_F(AddInAdapter, AnOutValueSetToEmptyReplacesWhatTheHostPassed) {
    auto value = [](VARTYPE type) {
        VARIANT v;
        VariantInit(&v);
        v.vt = type;
        if (type == VT_ERROR)
            v.scode = DISP_E_PARAMNOTFOUND;
        if (type == VT_UNKNOWN)
            v.punkVal = zorhost::NewHarnessUnknown();
        return v;
    };
    // Two outcomes must be told apart for each preset: Echo with an empty argument stores empty
    // and the result becomes VT_EMPTY, while Silent stores nothing and the preset type stays.
    for (VARTYPE type : {VT_ERROR, VT_NULL, VT_UNKNOWN}) {
        HostVariant result;
        result.v = value(type);
        VARIANT argument;
        // VariantInit leaves the type VT_EMPTY, which is the value that Echo gives back.
        VariantInit(&argument);
        ASSERT_EQ(Call(L"Echo", {argument}, result.v), S_OK) << type;
        EXPECT_EQ(result.v.vt, VT_EMPTY) << type;

        HostVariant untouched;
        untouched.v = value(type);
        ASSERT_EQ(Call(L"Silent", {}, untouched.v), S_OK) << type;
        EXPECT_EQ(untouched.v.vt, type) << type;
    }
}

TEST_F(AddInAdapter, ProceduresWriteTheHostsArrayElementByElement) {
    BSTR name = SysAllocString(L"Обмен");
    long number = -1;
    ASSERT_EQ(extender_->FindMethod(name, &number), S_OK);
    SysFreeString(name);
    // The array goes from (1, "two") to ("two", 1), so both elements change type as well as value.
    HostParams params(2);
    params.Put(0, I4(1));
    params.Put(1, Text(L"two"));
    ASSERT_EQ(extender_->CallAsProc(number, &params), S_OK);
    HostVariant first, second;
    first.v = params.Get(0);
    second.v = params.Get(1);
    ASSERT_EQ(first.v.vt, VT_BSTR);
    EXPECT_EQ(TextOf(first.v.bstrVal), L"two");
    ASSERT_EQ(second.v.vt, VT_I4);
    EXPECT_EQ(second.v.lVal, 1);

    // Too short an array: reads are empty, the failed store is the object's answer.
    HostParams shorter(1);
    // Swap has to store at index 1, which a one-element array lacks, so the array's own error code
    // comes back instead of S_OK.
    shorter.Put(0, I4(3));
    EXPECT_EQ(extender_->CallAsProc(number, &shorter), DISP_E_BADINDEX);
    EXPECT_EQ(extender_->CallAsProc(number, nullptr), E_INVALIDARG);

    // Arrays of another shape are neither read nor written.
    SAFEARRAY* texts = SafeArrayCreateVector(VT_BSTR, 0, 2);
    EXPECT_EQ(extender_->CallAsProc(number, &texts), E_INVALIDARG);
    SafeArrayDestroy(texts);
    // The element type is right this time, but with two dimensions a single index does not name an
    // element.
    SAFEARRAYBOUND bounds[2] = {{2, 0}, {2, 0}};
    SAFEARRAY* square = SafeArrayCreate(VT_VARIANT, 2, bounds);
    EXPECT_EQ(extender_->CallAsProc(number, &square), E_INVALIDARG);
    SafeArrayDestroy(square);
}

TEST_F(AddInAdapter, AnExceptionAnswersSFalseAndAResultLeftAloneStays) {
    HostVariant result;
    result.v = Text(L"host's");
    BSTR before = result.v.bstrVal;
    // The exception must end inside the adapter, because C++ exceptions may not cross a COM call;
    // the host sees only S_FALSE and its result untouched.
    EXPECT_EQ(Call(L"Raise", {}, result.v), S_FALSE);
    EXPECT_EQ(result.v.bstrVal, before);
    EXPECT_EQ(Call(L"Silent", {}, result.v), S_OK);
    EXPECT_EQ(result.v.bstrVal, before);
    // An unknown method number answers S_FALSE even when no parameter array is passed.
    EXPECT_EQ(extender_->CallAsFunc(99, &result.v, nullptr), S_FALSE);
    EXPECT_EQ(result.v.bstrVal, before);
}

TEST_F(AddInAdapter, AHostArrayIsCalledLateBound) {
    // The test keeps its share of the array, so it can look at the elements directly after a write
    // made through the wrapper.
    auto texts = std::make_shared<zorhost::HarnessArray>(std::vector<host::Variant>{
        host::Variant::Text(u"a"), host::Variant::Text(u"b"), host::Variant::Text(u"c")});
    IDispatch* array = zor1c::NewHostArrayDispatch(texts);
    // Makes an argument with its own reference, because whoever frees the argument also releases
    // the object in it.
    auto object = [&] {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_DISPATCH;
        v.pdispVal = array;
        array->AddRef();
        return v;
    };
    HostVariant result;
    ASSERT_EQ(Call(L"ArrayCount", {object()}, result.v), S_OK);
    EXPECT_EQ(result.v.vt, VT_I4);
    EXPECT_EQ(result.v.lVal, 3);
    // Cleared between calls so that each check sees only what its own call wrote.
    VariantClear(&result.v);
    // Indexes count from zero, so 1 is the second text, "b".
    ASSERT_EQ(Call(L"ArrayGet", {object(), I4(1)}, result.v), S_OK);
    EXPECT_EQ(TextOf(result.v.bstrVal), L"b");
    VariantClear(&result.v);
    ASSERT_EQ(CallProc(L"УстановитьВМассив", {object(), I4(2), Text(L"zz")}), S_OK);
    // Read from the array itself, which proves that the write passed through the wrapper and did
    // not stop at a copy.
    EXPECT_EQ(texts->Elements()[2], host::Variant::Text(u"zz"));
    // Index 5 is outside the three elements: the array's failure becomes an exception in the
    // object and then S_FALSE for the host.
    EXPECT_EQ(Call(L"ArrayGet", {object(), I4(5)}, result.v), S_FALSE)
        << "a failed call raises in the object";
    EXPECT_EQ(Call(L"ArrayCount", {I4(5)}, result.v), S_FALSE) << "not an object";
    // Zero shows that each reference added by object() was given back, on the failing call too.
    EXPECT_EQ(array->Release(), 0u);
}

TEST_F(AddInAdapter, AStrictHostArrayGetsCountAsAPropertyAndResultsReadThrough) {
    StrictHostArray array;
    auto object = [&] {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_DISPATCH;
        v.pdispVal = &array;
        array.AddRef();
        return v;
    };
    HostVariant result;
    // Succeeds only if the adapter asks for Count with the property get flag and without
    // arguments.
    ASSERT_EQ(Call(L"ArrayCount", {object()}, result.v), S_OK);
    // The array answered with a reference to its field; the host must get the plain number,
    // without VT_BYREF.
    EXPECT_EQ(result.v.vt, VT_I4);
    EXPECT_EQ(result.v.lVal, 8);
    VariantClear(&result.v);
    ASSERT_EQ(Call(L"ArrayGet", {object(), I4(0)}, result.v), S_OK);
    ASSERT_EQ(result.v.vt, VT_BSTR);
    EXPECT_EQ(TextOf(result.v.bstrVal), L"element");
    EXPECT_NE(result.v.bstrVal, array.element) << "a copy for the host";
    // Index and text arrive the right way round only if the adapter reverses the arguments for
    // Invoke.
    ASSERT_EQ(CallProc(L"ArraySet", {object(), I4(4), Text(L"set")}), S_OK);
    EXPECT_EQ(array.setIndex, 4);
    EXPECT_EQ(array.setText, L"set");
    EXPECT_EQ(array.references, 1u);
    // The element belongs to the array, which has no destructor to free it, so the test does so
    // after its last use.
    SysFreeString(array.element);
}

TEST_F(AddInAdapter, InitAsksTheConnectionForTheHostInterfacesInOrderAndDoneLetsThemGo) {
    auto* init = Ask<zor1c::IInitDone>(object_, host::InitDoneId);
    ASSERT_NE(init, nullptr);
    // 0x1234 is the main window handle, and comes back below in decimal as 4660.
    auto* connection = new zorhost::HarnessConnection(0x1234);
    connection->AddRef();
    ASSERT_EQ(init->Init(static_cast<IDispatch*>(connection)), S_OK);
    // Comparing whole vectors checks the order and also that no other interface was asked for.
    const std::vector<host::Guid> asked{host::ErrorLogId, host::AsyncEventId, host::ExtWndsSupportId};
    EXPECT_EQ(connection->Asked(), asked);
    HostVariant value;
    ASSERT_EQ(extender_->GetPropVal(3, &value.v), S_OK);
    EXPECT_EQ(TextOf(value.v.bstrVal), L"ErrorLog,AsyncEvent,ExtWndsSupport:4660");
    EXPECT_EQ(init->Done(), S_OK);
    // AddRef serves as a probe: one reference of the test plus this one gives 2, and anything kept
    // by the object would make it more. The two releases below undo the probe and then the test's
    // own reference.
    EXPECT_EQ(connection->AddRef(), 2u) << "the object keeps no reference after Done";
    connection->Release();
    EXPECT_EQ(connection->Release(), 0u);

    // Init also accepts a null connection, and GetInfo still answers after it, writing the version
    // into element 0 of the host's array.
    EXPECT_EQ(init->Init(nullptr), S_OK);
    HostParams info(1);
    ASSERT_EQ(init->GetInfo(&info), S_OK);
    HostVariant version;
    version.v = info.Get(0);
    EXPECT_EQ(TextOf(version.v.bstrVal), L"2000");
    // This reference comes on top of the fixture's two and must go before TearDown asks whether
    // the server can unload.
    init->Release();
}

} // namespace
