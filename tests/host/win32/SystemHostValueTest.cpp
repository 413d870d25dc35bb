// The table of every host value type as the system's variants, by value and by reference: what the
// COM adapter reads from them, and the system's own conversions beside ours.
#include "ComFixture.h"
#include "HarnessValue.h"
#include "host/HostValueCheck.h"
#include "host/win32/ComVariant.h"
#include "host/win32/HostArrayDispatch.h"
#include "zorhost/win32/HarnessUnknown.h"

#include <cstring>

namespace {

using namespace hosttest;
using host::Variant;
using host::VarType;

// The row's value as the host sends it. Owns what it made; a record is never handed to the system
// to free, as it has no record information.
class SystemValue {
public:
    SystemValue(const HostValueRow& row, IDispatch* object) {
        VariantInit(&v_);
        const Variant& value = row.Value;
        switch (row.Type) {
        case VT_INT:
            v_.intVal = *value.Get<int32_t>();
            break;
        case VT_UINT:
            v_.uintVal = *value.Get<uint32_t>();
            break;
        case VT_DISPATCH:
        case VT_UNKNOWN:
            if (value.Type() == VarType::Dispatch)
                v_.pdispVal = *value.Get<std::shared_ptr<host::HostArray>>() ? object : nullptr;
            else
                v_.punkVal = zorhost::NewHarnessUnknown();
            if (v_.punkVal && value.Type() == VarType::Dispatch)
                v_.punkVal->AddRef();
            break;
        case VT_ARRAY | VT_I4:
            v_.parray = SafeArrayCreateVector(VT_I4, 0, 1);
            break;
        case VT_ARRAY | VT_VARIANT:
            v_.parray = SafeArrayCreateVector(VT_VARIANT, 0, 1);
            break;
        case VT_RECORD:
        case 15:
        case 25:
        case VT_VECTOR | VT_I4:
        case VT_VARIANT:
            break;
        default:
            zor1c::FromHost(value, v_);
        }
        v_.vt = row.Type;
    }
    ~SystemValue() {
        if (v_.vt != VT_RECORD)
            VariantClear(&v_);
    }
    SystemValue(const SystemValue&) = delete;
    SystemValue& operator=(const SystemValue&) = delete;

    const VARIANT& ByValue() const { return v_; }
    // The same value through a reference to its place in the variant.
    VARIANT ByReference() {
        VARIANT ref;
        VariantInit(&ref);
        ref.vt = VARTYPE(v_.vt | VT_BYREF);
        if (v_.vt == VT_VARIANT)
            ref.pvarVal = &v_;
        else
            ref.byref = v_.vt == VT_DECIMAL ? static_cast<void*>(&v_.decVal) : static_cast<void*>(&v_.lVal);
        return ref;
    }

private:
    VARIANT v_;
};

const LCID English = MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT);

// The system's conversion of one reading against the row's.
void HoldAgainstSystem(const HostValueRow& row, const VARIANT& from, WineReading reading, VARTYPE to,
                       const Outcome& want, const std::string& what) {
    if (row.WineDiffers & reading)
        return;
    VARIANT out;
    VariantInit(&out);
    HRESULT hr = VariantChangeTypeEx(&out, const_cast<VARIANT*>(&from), English, 0, to);
    // An object converts through its own default member, so the failure is the object's.
    if (row.Type == VT_DISPATCH)
        EXPECT_TRUE(FAILED(hr)) << what;
    else
        EXPECT_EQ(host::HResult(hr), want.Code) << what;
    if (SUCCEEDED(hr) && want.Code == host::HR_S_OK) {
        Variant got = zor1c::ToHost(out);
        if (to == VT_R8)
            EXPECT_DOUBLE_EQ(*got.Get<double>(), *want.Value.Get<double>()) << what;
        else
            EXPECT_EQ(got, want.Value) << what;
    }
    VariantClear(&out);
}

void HoldAgainstSystem(const HostValueRow& row, const VARIANT& from, const std::string& what) {
    HoldAgainstSystem(row, from, WineInteger, VT_I4, row.Integer, what + " to integer");
    HoldAgainstSystem(row, from, WineAmount, VT_R8, row.Amount, what + " to amount");
    HoldAgainstSystem(row, from, WineMoney, VT_CY, row.Money, what + " to currency");
    HoldAgainstSystem(row, from, WineText, VT_BSTR, row.Text, what + " to text");
    HoldAgainstSystem(row, from, WineFlag, VT_BOOL, row.Flag, what + " to flag");
}

// A reference to empty or null has no value to refer to: the system knows no such type. The
// test's record has no record information, which Wine refuses by reference as an invalid argument.
HostValueRow ReferenceRow(const HostValueRow& row) {
    if (row.Type <= VT_NULL)
        return Formless(row.Name, VARTYPE(row.Type | VT_BYREF), host::HR_DISP_E_BADVARTYPE, Variant());
    HostValueRow reference = row;
    if (row.Type == VT_RECORD)
        reference.WineDiffers = WineInteger | WineAmount | WineMoney | WineText | WineFlag;
    return reference;
}

class SystemHostValues : public ComTest {
protected:
    std::shared_ptr<zorhost::HarnessArray> array_ =
        std::make_shared<zorhost::HarnessArray>(std::vector<Variant>{});
    FormatsOfTheTable formats_;
};

TEST_F(SystemHostValues, EveryTypeByValueAndByReference) {
    IDispatch* object = zor1c::NewHostArrayDispatch(array_);
    for (const auto& row : HostValueRows(array_)) {
        SystemValue value(row, object);
        const std::string name = row.Name;
        const Variant read = zor1c::ToHost(value.ByValue());
        if (row.Value.Type() == VarType::Dispatch)
            EXPECT_EQ(read.Type(), VarType::Dispatch) << name;
        else
            EXPECT_EQ(read, row.Value) << name;
        CheckConversions(row, read, name, false);
        HoldAgainstSystem(row, value.ByValue(), name);

        VARIANT reference = value.ByReference();
        const HostValueRow byReference = ReferenceRow(row);
        CheckConversions(byReference, zor1c::ToHost(reference), name + " by reference", false);
        HoldAgainstSystem(byReference, reference, name + " by reference");
    }
    EXPECT_EQ(object->Release(), 0u) << "no reference left behind";
}

// A variant by reference is read through once; what it cannot hold has no form.
TEST_F(SystemHostValues, VariantsByReference) {
    VARIANT inner = Decimal(1, 300, 2, DECIMAL_NEG);
    VARIANT through;
    VariantInit(&through);
    through.vt = VT_BYREF | VT_VARIANT;
    through.pvarVal = &inner;
    EXPECT_EQ(zor1c::ToHost(through), Variant::Dec({1, 300, 2, DECIMAL_NEG}));

    VARIANT twice;
    VariantInit(&twice);
    twice.vt = VT_BYREF | VT_VARIANT;
    twice.pvarVal = &through;
    EXPECT_EQ(zor1c::ToHost(twice).Type(), VarType(VT_BYREF | VT_VARIANT)) << "no reference to a reference";
    through.pvarVal = &through;
    EXPECT_EQ(zor1c::ToHost(through).Type(), VarType(VT_BYREF | VT_VARIANT)) << "a loop ends";

    for (VARTYPE type : {VT_I4, VT_DECIMAL, VT_BSTR, VT_VARIANT, VT_DISPATCH}) {
        VARIANT nothing;
        VariantInit(&nothing);
        nothing.vt = VARTYPE(VT_BYREF | type);
        nothing.byref = nullptr;
        int32_t integer = 0;
        EXPECT_EQ(host::ToInt32(zor1c::ToHost(nothing), integer).Code, host::HR_DISP_E_TYPEMISMATCH) << type;
        std::u16string text;
        EXPECT_EQ(host::ToText(zor1c::ToHost(nothing), text).Code, host::HR_DISP_E_TYPEMISMATCH) << type;
    }
}

// What the host receives of a value read from it: null and error values as they were, a decimal and
// the 64-bit integers exactly; what was not kept as nothing.
TEST_F(SystemHostValues, ValuesGoBackAsTheyCame) {
    for (const auto& row : HostValueRows(array_)) {
        // Objects travel as themselves, and an int or uint is read as the 32-bit integer it is.
        if (row.Value.Type() == VarType::Dispatch || row.Type == VT_INT || row.Type == VT_UINT)
            continue;
        const auto* none = row.Value.Get<host::NoForm>();
        const bool kept = !none || row.Type == VT_NULL || row.Type == VT_ERROR;
        VARIANT out;
        zor1c::FromHost(row.Value, out);
        EXPECT_EQ(out.vt, kept ? row.Type : VARTYPE(VT_EMPTY)) << row.Name;
        if (kept) {
            EXPECT_EQ(zor1c::ToHost(out), row.Value) << row.Name;
        }
        VariantClear(&out);
    }
}

} // namespace
