// The conversion table held against the system's own conversions.
#include "host/VariantCases.h"
#include "platform/FormatSettings.h"

#include <gtest/gtest.h>
// clang-format off
#include <windows.h>
#include <oleauto.h>
// clang-format on

namespace {

using host::Variant;
using host::VarType;
using hosttest::Target;

// The case's value as a system variant; the object case is a null object reference.
VARIANT ToSystem(const Variant& v) {
    VARIANT out;
    VariantInit(&out);
    out.vt = VARTYPE(v.Type());
    switch (v.Type()) {
    case VarType::Empty:
        break;
    case VarType::I1:
        out.cVal = *v.Get<int8_t>();
        break;
    case VarType::I2:
        out.iVal = *v.Get<int16_t>();
        break;
    case VarType::I4:
        out.lVal = *v.Get<int32_t>();
        break;
    case VarType::UI1:
        out.bVal = *v.Get<uint8_t>();
        break;
    case VarType::UI2:
        out.uiVal = *v.Get<uint16_t>();
        break;
    case VarType::UI4:
        out.ulVal = *v.Get<uint32_t>();
        break;
    case VarType::R4:
        out.fltVal = *v.Get<float>();
        break;
    case VarType::R8:
        out.dblVal = *v.Get<double>();
        break;
    case VarType::Currency:
        out.cyVal.int64 = v.Get<host::Currency>()->Value;
        break;
    case VarType::Date:
        out.date = v.Get<host::Date>()->Value;
        break;
    case VarType::BStr: {
        const auto& text = *v.Get<std::u16string>();
        out.bstrVal = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), UINT(text.size()));
        break;
    }
    case VarType::Bool:
        out.boolVal = *v.Get<bool>() ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    case VarType::Dispatch:
        out.pdispVal = nullptr;
        break;
    case VarType::I8:
        out.llVal = *v.Get<int64_t>();
        break;
    case VarType::UI8:
        out.ullVal = *v.Get<uint64_t>();
        break;
    default: // values without a form and decimals: the host value table holds them against the system
        out.vt = VT_EMPTY;
        break;
    }
    return out;
}

Variant FromSystem(const VARIANT& v) {
    switch (v.vt) {
    case VT_I4:
        return Variant::I4(v.lVal);
    case VT_R8:
        return Variant::R8(v.dblVal);
    case VT_BOOL:
        return Variant::Boolean(v.boolVal != VARIANT_FALSE);
    case VT_BSTR:
        return Variant::Text(
            std::u16string(reinterpret_cast<const char16_t*>(v.bstrVal), SysStringLen(v.bstrVal)));
    default:
        return {};
    }
}

VARTYPE SystemType(Target t) {
    switch (t) {
    case Target::Int32:
        return VT_I4;
    case Target::Double:
        return VT_R8;
    case Target::Bool:
        return VT_BOOL;
    case Target::Text:
        return VT_BSTR;
    }
    return VT_EMPTY;
}

// The system's conversions follow the user's locale; the table is written for a point as the
// decimal separator, so the test runs under the English one.
TEST(SystemVariantConversion, AgreesWithTheTable) {
    const LCID english = MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT);
    for (const auto& c : hosttest::VariantCases()) {
        if (c.WineDiffers)
            continue;
        VARIANT from = ToSystem(c.From);
        VARIANT to;
        VariantInit(&to);
        HRESULT hr = VariantChangeTypeEx(&to, &from, english, 0, SystemType(c.To));
        // An object converts through its own default member, so the system's failure code is the
        // object's; a null reference has none.
        if (c.From.Type() == VarType::Dispatch)
            EXPECT_TRUE(FAILED(hr)) << c.Name;
        else
            EXPECT_EQ(host::HResult(hr), c.Code) << c.Name;
        if (SUCCEEDED(hr) && c.Code == host::HR_S_OK) {
            Variant got = FromSystem(to);
            if (c.To == Target::Double)
                EXPECT_DOUBLE_EQ(*got.Get<double>(), *c.Expected.Get<double>()) << c.Name;
            else
                EXPECT_EQ(got, c.Expected) << c.Name;
        }
        VariantClear(&to);
        VariantClear(&from);
    }
}

} // namespace
