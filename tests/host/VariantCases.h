#pragma once
// The automation conversions as a table of cases, held against our conversions on every target
// and, on win32, against the system's own.
#include "host/Variant.h"

#include <string>
#include <vector>

namespace hosttest {

enum class Target { Int32, Double, Bool, Text };

struct VariantCase {
    const char* Name;
    host::Variant From;
    Target To;
    host::HResult Code;     // HR_S_OK or the failure
    host::Variant Expected; // I4, R8, Bool or BStr
    // Wine copies the bits of a 32-bit unsigned value above the signed range instead of failing
    // as Windows does; the system check passes over such a case.
    bool WineDiffers = false;
};

inline std::vector<VariantCase> VariantCases() {
    using host::Variant;
    constexpr auto ok = host::HR_S_OK;
    constexpr auto mismatch = host::HR_DISP_E_TYPEMISMATCH;
    constexpr auto overflow = host::HR_DISP_E_OVERFLOW;
    return {
        {"empty to int", Variant(), Target::Int32, ok, Variant::I4(0)},
        {"empty to double", Variant(), Target::Double, ok, Variant::R8(0)},
        {"empty to bool", Variant(), Target::Bool, ok, Variant::Boolean(false)},
        {"empty to text", Variant(), Target::Text, ok, Variant::Text(u"")},
        {"i1 to int", Variant::I1(-5), Target::Int32, ok, Variant::I4(-5)},
        {"i2 to int", Variant::I2(-300), Target::Int32, ok, Variant::I4(-300)},
        {"ui1 to int", Variant::UI1(200), Target::Int32, ok, Variant::I4(200)},
        {"ui2 to int", Variant::UI2(65535), Target::Int32, ok, Variant::I4(65535)},
        {"ui4 in range", Variant::UI4(2147483647u), Target::Int32, ok, Variant::I4(2147483647)},
        {"ui4 beyond int", Variant::UI4(2147483648u), Target::Int32, overflow, Variant(), true},
        {"2.5 rounds to even", Variant::R8(2.5), Target::Int32, ok, Variant::I4(2)},
        {"3.5 rounds to even", Variant::R8(3.5), Target::Int32, ok, Variant::I4(4)},
        {"-2.5 rounds to even", Variant::R8(-2.5), Target::Int32, ok, Variant::I4(-2)},
        {"2.6 rounds up", Variant::R8(2.6), Target::Int32, ok, Variant::I4(3)},
        {"single 1.5", Variant::R4(1.5f), Target::Int32, ok, Variant::I4(2)},
        {"double above int", Variant::R8(2147483648.0), Target::Int32, overflow, Variant()},
        {"double below int", Variant::R8(-2147483649.0), Target::Int32, overflow, Variant()},
        {"double below 2^63 to int", Variant::R8(9.229e18), Target::Int32, overflow, Variant()},
        {"lowest int", Variant::R8(-2147483648.0), Target::Int32, ok, Variant::I4(-2147483647 - 1)},
        {"currency 2.5 to even", Variant::Cy({25000}), Target::Int32, ok, Variant::I4(2)},
        {"currency 12.3449", Variant::Cy({123449}), Target::Int32, ok, Variant::I4(12)},
        {"currency -1.5", Variant::Cy({-15000}), Target::Int32, ok, Variant::I4(-2)},
        {"date to int", Variant::FromDate({45000.75}), Target::Int32, ok, Variant::I4(45001)},
        {"date after 9999 to text", Variant::FromDate({2958466.0}), Target::Text, host::HR_E_INVALIDARG,
         Variant()},
        {"date before 100 to text", Variant::FromDate({-657435.0}), Target::Text, host::HR_E_INVALIDARG,
         Variant()},
        {"far date to text", Variant::FromDate({-5.5e303}), Target::Text, host::HR_E_INVALIDARG, Variant()},
        {"true to int", Variant::Boolean(true), Target::Int32, ok, Variant::I4(-1)},
        {"false to int", Variant::Boolean(false), Target::Int32, ok, Variant::I4(0)},
        {"text 12", Variant::Text(u"12"), Target::Int32, ok, Variant::I4(12)},
        {"text with blanks", Variant::Text(u"  -7 "), Target::Int32, ok, Variant::I4(-7)},
        {"text 2.5 to even", Variant::Text(u"2.5"), Target::Int32, ok, Variant::I4(2)},
        {"text abc", Variant::Text(u"abc"), Target::Int32, mismatch, Variant()},
        {"text 12a", Variant::Text(u"12a"), Target::Int32, mismatch, Variant()},
        {"empty text", Variant::Text(u""), Target::Int32, mismatch, Variant()},
        {"text beyond int", Variant::Text(u"3000000000"), Target::Int32, overflow, Variant()},
        {"object to int", Variant::Object(nullptr), Target::Int32, mismatch, Variant()},
        {"int to double", Variant::I4(-42), Target::Double, ok, Variant::R8(-42)},
        {"currency to double", Variant::Cy({123449}), Target::Double, ok, Variant::R8(12.3449)},
        {"true to double", Variant::Boolean(true), Target::Double, ok, Variant::R8(-1)},
        {"text 3.33", Variant::Text(u"3.33"), Target::Double, ok, Variant::R8(3.33)},
        {"text 1e3", Variant::Text(u"1e3"), Target::Double, ok, Variant::R8(1000)},
        {"text abc to double", Variant::Text(u"abc"), Target::Double, mismatch, Variant()},
        {"object to double", Variant::Object(nullptr), Target::Double, mismatch, Variant()},
        {"int to bool", Variant::I4(2), Target::Bool, ok, Variant::Boolean(true)},
        {"zero to bool", Variant::R8(0), Target::Bool, ok, Variant::Boolean(false)},
        {"fraction to bool", Variant::R8(0.25), Target::Bool, ok, Variant::Boolean(true)},
        {"text True", Variant::Text(u"True"), Target::Bool, ok, Variant::Boolean(true)},
        {"text false", Variant::Text(u"false"), Target::Bool, ok, Variant::Boolean(false)},
        {"text 0 to bool", Variant::Text(u"0"), Target::Bool, ok, Variant::Boolean(false)},
        {"text 1 to bool", Variant::Text(u"1"), Target::Bool, ok, Variant::Boolean(true)},
        {"text abc to bool", Variant::Text(u"abc"), Target::Bool, mismatch, Variant()},
        {"int to text", Variant::I4(-123), Target::Text, ok, Variant::Text(u"-123")},
        {"ui4 to text", Variant::UI4(4000000000u), Target::Text, ok, Variant::Text(u"4000000000")},
        {"double to text", Variant::R8(2.5), Target::Text, ok, Variant::Text(u"2.5")},
        {"double 0.1 to text", Variant::R8(0.1), Target::Text, ok, Variant::Text(u"0.1")},
        {"double large to text", Variant::R8(1e20), Target::Text, ok, Variant::Text(u"1E+20")},
        {"single to text", Variant::R4(0.1f), Target::Text, ok, Variant::Text(u"0.1")},
        {"currency to text", Variant::Cy({125000}), Target::Text, ok, Variant::Text(u"12.5")},
        {"currency whole to text", Variant::Cy({-30000}), Target::Text, ok, Variant::Text(u"-3")},
        {"true to text", Variant::Boolean(true), Target::Text, ok, Variant::Text(u"-1")},
        {"false to text", Variant::Boolean(false), Target::Text, ok, Variant::Text(u"0")},
        {"text to text", Variant::Text(u"Касса"), Target::Text, ok, Variant::Text(u"Касса")},
        {"object to text", Variant::Object(nullptr), Target::Text, mismatch, Variant()},
    };
}

} // namespace hosttest
