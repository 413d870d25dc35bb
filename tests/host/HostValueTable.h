#pragma once
// Every type of value a host can send, each with what the component reads from it and what each of
// the conversions the objects use makes of that: natively on the reading, on win32 also from the
// system's variant by value and by reference, and against the system's own conversions.
#include "host/Variant.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace hosttest {

// The conversions where Wine's own differs from a row, as flags.
enum WineReading : unsigned { WineInteger = 1, WineAmount = 2, WineMoney = 4, WineText = 8, WineFlag = 16 };

struct Outcome {
    host::HResult Code = host::HR_S_OK;
    host::Variant Value; // I4, R8, CY, BSTR or BOOL; for the object, empty for no object
};

inline Outcome Gives(host::Variant value) {
    return {host::HR_S_OK, std::move(value)};
}
inline Outcome Fails(host::HResult code) {
    return {code, {}};
}

struct HostValueRow {
    const char* Name;
    uint16_t Type;       // the type code the host sends
    host::Variant Value; // what the component reads
    Outcome Integer, Amount, Money, Text, Flag, Object;
    unsigned WineDiffers = 0;
};

// Each conversion of a value without a form fails with the same code.
inline HostValueRow Formless(const char* name, uint16_t type, host::HResult code, host::Variant value) {
    return {name,        type,        std::move(value),
            Fails(code), Fails(code), Fails(code),
            Fails(code), Fails(code), Fails(host::HR_DISP_E_TYPEMISMATCH)};
}

// The object rows read an object of the test's own; win32 builds the system's object for it.
inline std::vector<HostValueRow> HostValueRows(const std::shared_ptr<host::HostArray>& object) {
    using host::Decimal;
    using host::Variant;
    constexpr auto mismatch = host::HR_DISP_E_TYPEMISMATCH;
    constexpr auto overflow = host::HR_DISP_E_OVERFLOW;
    constexpr auto badType = host::HR_DISP_E_BADVARTYPE;
    constexpr auto invalid = host::HR_E_INVALIDARG;
    const auto number = Fails(mismatch);
    const Decimal maxDecimal{0xFFFFFFFFu, 0xFFFFFFFFFFFFFFFFull, 0, 0};
    return {
        {"empty", 0, Variant(), Gives(Variant::I4(0)), Gives(Variant::R8(0)), Gives(Variant::Cy({0})),
         Gives(Variant::Text(u"")), Gives(Variant::Boolean(false)), Gives(Variant())},
        Formless("null", 1, mismatch, Variant::Null()),
        {"int16", 2, Variant::I2(-300), Gives(Variant::I4(-300)), Gives(Variant::R8(-300)),
         Gives(Variant::Cy({-3000000})), Gives(Variant::Text(u"-300")), Gives(Variant::Boolean(true)),
         number},
        {"int32", 3, Variant::I4(2147483647), Gives(Variant::I4(2147483647)),
         Gives(Variant::R8(2147483647.0)), Gives(Variant::Cy({21474836470000})),
         Gives(Variant::Text(u"2147483647")), Gives(Variant::Boolean(true)), number},
        {"single", 4, Variant::R4(1.5f), Gives(Variant::I4(2)), Gives(Variant::R8(1.5)),
         Gives(Variant::Cy({15000})), Gives(Variant::Text(u"1.5")), Gives(Variant::Boolean(true)), number},
        {"double", 5, Variant::R8(2.5), Gives(Variant::I4(2)), Gives(Variant::R8(2.5)),
         Gives(Variant::Cy({25000})), Gives(Variant::Text(u"2.5")), Gives(Variant::Boolean(true)), number},
        {"double beyond 32 bits", 5, Variant::R8(3e9), Fails(overflow), Gives(Variant::R8(3e9)),
         Gives(Variant::Cy({30000000000000})), Gives(Variant::Text(u"3000000000")),
         Gives(Variant::Boolean(true)), number},
        {"currency", 6, Variant::Cy({123449}), Gives(Variant::I4(12)), Gives(Variant::R8(12.3449)),
         Gives(Variant::Cy({123449})), Gives(Variant::Text(u"12.3449")), Gives(Variant::Boolean(true)),
         number},
        // The system writes a time in its locale's form; ours follows the component's formats.
        {"date", 7, Variant::FromDate({0.75}), Gives(Variant::I4(1)), Gives(Variant::R8(0.75)),
         Gives(Variant::Cy({7500})), Gives(Variant::Text(u"18:00:00")), Gives(Variant::Boolean(true)), number,
         WineText},
        {"text", 8, Variant::Text(u"12.5"), Gives(Variant::I4(12)), Gives(Variant::R8(12.5)),
         Gives(Variant::Cy({125000})), Gives(Variant::Text(u"12.5")), Gives(Variant::Boolean(true)), number},
        {"text without a number", 8, Variant::Text(u"abc"), Fails(mismatch), Fails(mismatch), Fails(mismatch),
         Gives(Variant::Text(u"abc")), Fails(mismatch), number},
        {"no object", 9, Variant::Object(nullptr), number, number, number, number, number, Gives(Variant())},
        {"object", 9, Variant::Object(object), number, number, number, number, number,
         Gives(Variant::Object(object))},
        Formless("error", 10, mismatch, Variant::Error(host::HR_DISP_E_PARAMNOTFOUND)),
        {"true", 11, Variant::Boolean(true), Gives(Variant::I4(-1)), Gives(Variant::R8(-1)),
         Gives(Variant::Cy({-10000})), Gives(Variant::Text(u"-1")), Gives(Variant::Boolean(true)), number},
        Formless("variant by value", 12, mismatch, Variant::Without(12)),
        Formless("unknown", 13, mismatch, Variant::Without(13)),
        {"unknown that is an object", 13, Variant::Object(object), number, number, number, number, number,
         Gives(Variant::Object(object))},
        {"decimal", 14, Variant::Dec({0, 12345, 2, 0}), Gives(Variant::I4(123)), Gives(Variant::R8(123.45)),
         Gives(Variant::Cy({1234500})), Gives(Variant::Text(u"123.45")), Gives(Variant::Boolean(true)),
         number},
        {"negative decimal", 14, Variant::Dec({0, 25, 1, 0x80}), Gives(Variant::I4(-2)),
         Gives(Variant::R8(-2.5)), Gives(Variant::Cy({-25000})), Gives(Variant::Text(u"-2.5")),
         Gives(Variant::Boolean(true)), number},
        {"decimal 5.00", 14, Variant::Dec({0, 500, 2, 0}), Gives(Variant::I4(5)), Gives(Variant::R8(5)),
         Gives(Variant::Cy({50000})), Gives(Variant::Text(u"5")), Gives(Variant::Boolean(true)), number},
        // Wine goes through a double, whose 0.00025 lies just above the half.
        {"decimal half of the last currency place", 14, Variant::Dec({0, 25, 5, 0}), Gives(Variant::I4(0)),
         Gives(Variant::R8(0.00025)), Gives(Variant::Cy({2})), Gives(Variant::Text(u"0.00025")),
         Gives(Variant::Boolean(true)), number, WineMoney},
        {"decimal beyond 32 bits", 14, Variant::Dec({0, 2147483648u, 0, 0}), Fails(overflow),
         Gives(Variant::R8(2147483648.0)), Gives(Variant::Cy({21474836480000})),
         Gives(Variant::Text(u"2147483648")), Gives(Variant::Boolean(true)), number},
        {"largest decimal", 14, Variant::Dec(maxDecimal), Fails(overflow),
         Gives(Variant::R8(79228162514264337593543950335.0)), Fails(overflow),
         Gives(Variant::Text(u"79228162514264337593543950335")), Gives(Variant::Boolean(true)), number},
        {"smallest decimal", 14, Variant::Dec({0, 1, 28, 0}), Gives(Variant::I4(0)),
         Gives(Variant::R8(1e-28)), Gives(Variant::Cy({0})),
         Gives(Variant::Text(u"0.0000000000000000000000000001")), Gives(Variant::Boolean(true)), number},
        {"decimal zero below zero", 14, Variant::Dec({0, 0, 3, 0x80}), Gives(Variant::I4(0)),
         Gives(Variant::R8(0)), Gives(Variant::Cy({0})), Gives(Variant::Text(u"0")),
         Gives(Variant::Boolean(false)), number},
        // Wine writes the text of a decimal that is none.
        {"decimal of scale 29", 14, Variant::Dec({0, 1, 29, 0}), Fails(invalid), Fails(invalid),
         Fails(invalid), Fails(invalid), Fails(invalid), number, WineText},
        {"decimal of another sign", 14, Variant::Dec({0, 1, 0, 1}), Fails(invalid), Fails(invalid),
         Fails(invalid), Fails(invalid), Fails(invalid), number, WineText},
        {"int8", 16, Variant::I1(-5), Gives(Variant::I4(-5)), Gives(Variant::R8(-5)),
         Gives(Variant::Cy({-50000})), Gives(Variant::Text(u"-5")), Gives(Variant::Boolean(true)), number},
        {"byte", 17, Variant::UI1(200), Gives(Variant::I4(200)), Gives(Variant::R8(200)),
         Gives(Variant::Cy({2000000})), Gives(Variant::Text(u"200")), Gives(Variant::Boolean(true)), number},
        {"uint16", 18, Variant::UI2(0), Gives(Variant::I4(0)), Gives(Variant::R8(0)), Gives(Variant::Cy({0})),
         Gives(Variant::Text(u"0")), Gives(Variant::Boolean(false)), number},
        // Wine copies the bits of a 32-bit unsigned value above the signed range.
        {"uint32 beyond the signed range", 19, Variant::UI4(4000000000u), Fails(overflow),
         Gives(Variant::R8(4e9)), Gives(Variant::Cy({40000000000000})), Gives(Variant::Text(u"4000000000")),
         Gives(Variant::Boolean(true)), number, WineInteger},
        {"int64", 20, Variant::I8(-5000000000), Fails(overflow), Gives(Variant::R8(-5e9)),
         Gives(Variant::Cy({-50000000000000})), Gives(Variant::Text(u"-5000000000")),
         Gives(Variant::Boolean(true)), number},
        {"int64 small", 20, Variant::I8(3), Gives(Variant::I4(3)), Gives(Variant::R8(3)),
         Gives(Variant::Cy({30000})), Gives(Variant::Text(u"3")), Gives(Variant::Boolean(true)), number},
        // Wine refuses the largest whole amount that currency holds.
        {"int64 largest currency", 20, Variant::I8(922337203685477), Fails(overflow),
         Gives(Variant::R8(922337203685477.0)), Gives(Variant::Cy({9223372036854770000})),
         Gives(Variant::Text(u"922337203685477")), Gives(Variant::Boolean(true)), number, WineMoney},
        {"int64 beyond currency", 20, Variant::I8(922337203685478), Fails(overflow),
         Gives(Variant::R8(922337203685478.0)), Fails(overflow), Gives(Variant::Text(u"922337203685478")),
         Gives(Variant::Boolean(true)), number},
        {"uint64 largest", 21, Variant::UI8(18446744073709551615ull), Fails(overflow),
         Gives(Variant::R8(18446744073709551615.0)), Fails(overflow),
         Gives(Variant::Text(u"18446744073709551615")), Gives(Variant::Boolean(true)), number},
        {"int", 22, Variant::I4(-7), Gives(Variant::I4(-7)), Gives(Variant::R8(-7)),
         Gives(Variant::Cy({-70000})), Gives(Variant::Text(u"-7")), Gives(Variant::Boolean(true)), number},
        {"uint", 23, Variant::UI4(7), Gives(Variant::I4(7)), Gives(Variant::R8(7)),
         Gives(Variant::Cy({70000})), Gives(Variant::Text(u"7")), Gives(Variant::Boolean(true)), number},
        Formless("record", 36, mismatch, Variant::Without(36)),
        Formless("array of integers", 0x2003, mismatch, Variant::Without(0x2003)),
        Formless("array of variants", 0x200C, mismatch, Variant::Without(0x200C)),
        Formless("type 15", 15, badType, Variant::Without(15)),
        Formless("result code", 25, badType, Variant::Without(25)),
        Formless("vector", 0x1003, badType, Variant::Without(0x1003)),
    };
}

} // namespace hosttest
