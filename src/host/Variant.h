#pragma once
// The host's values: an automation variant without the system's types. The type codes are the
// system's, so the COM adapter maps them one to one. Conversions follow the automation rules the
// host itself applies (numbers round to nearest with ties to even, Boolean true is -1, a text must
// hold a number), under the process-wide number formats. A value of a type that has no number,
// text, flag or object in it (null, an error code, an interface that is no automation object, an
// array, a record) is kept as such, so that it fails every conversion instead of reading as empty.
#include "host/HResult.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace host {

class HostArray;

enum class VarType : uint16_t {
    Empty = 0,
    Null = 1,
    I2 = 2,
    I4 = 3,
    R4 = 4,
    R8 = 5,
    Currency = 6,
    Date = 7,
    BStr = 8,
    Dispatch = 9,
    Error = 10,
    Bool = 11,
    Unknown = 13,
    Decimal = 14,
    I1 = 16,
    UI1 = 17,
    UI2 = 18,
    UI4 = 19,
    I8 = 20,
    UI8 = 21,
    Record = 36,
    // Flags over an element type.
    Array = 0x2000,
    ByRef = 0x4000,
};

// A fixed-point amount with four implied decimals, as the host's currency type.
struct Currency {
    int64_t Value = 0;
    friend bool operator==(const Currency&, const Currency&) = default;
};

// Days since 1899-12-30, the time of day as the fraction.
struct Date {
    double Value = 0;
    friend bool operator==(const Date&, const Date&) = default;
};

// The host's decimal: a 96-bit magnitude over 10 to the power Scale, Sign 0x80 when negative. A
// scale above 28 or any other sign is no number: its conversions fail with HR_E_INVALIDARG.
struct Decimal {
    uint32_t Hi32 = 0;
    uint64_t Lo64 = 0;
    uint8_t Scale = 0;
    uint8_t Sign = 0;
    friend bool operator==(const Decimal&, const Decimal&) = default;
};

// A value without a form the conversions know. Type is the host's type code (kept for the
// messages, and so that null and error values can be handed back); Code an error value's code.
struct NoForm {
    uint16_t Type = uint16_t(VarType::Null);
    int32_t Code = 0;
    friend bool operator==(const NoForm&, const NoForm&) = default;
};

class Variant {
public:
    Variant() = default;
    static Variant I1(int8_t v) { return Variant(Storage(v)); }
    static Variant I2(int16_t v) { return Variant(Storage(v)); }
    static Variant I4(int32_t v) { return Variant(Storage(v)); }
    static Variant UI1(uint8_t v) { return Variant(Storage(v)); }
    static Variant UI2(uint16_t v) { return Variant(Storage(v)); }
    static Variant UI4(uint32_t v) { return Variant(Storage(v)); }
    static Variant I8(int64_t v) { return Variant(Storage(v)); }
    static Variant UI8(uint64_t v) { return Variant(Storage(v)); }
    static Variant R4(float v) { return Variant(Storage(v)); }
    static Variant R8(double v) { return Variant(Storage(v)); }
    static Variant Cy(Currency v) { return Variant(Storage(v)); }
    static Variant Dec(Decimal v) { return Variant(Storage(v)); }
    static Variant FromDate(Date v) { return Variant(Storage(v)); }
    static Variant Text(std::u16string v) { return Variant(Storage(std::move(v))); }
    static Variant Boolean(bool v) { return Variant(Storage(v)); }
    // An automation object; a null pointer is an object reference that refers to nothing.
    static Variant Object(std::shared_ptr<HostArray> v) { return Variant(Storage(std::move(v))); }
    static Variant Null() { return Without(uint16_t(VarType::Null)); }
    static Variant Error(int32_t code) { return Variant(Storage(NoForm{uint16_t(VarType::Error), code})); }
    // A value of the type without a form. A type that has one gets the by-reference flag: a
    // reference that refers to nothing.
    static Variant Without(uint16_t type);

    VarType Type() const;
    bool IsEmpty() const { return Type() == VarType::Empty; }

    // The stored value when the variant holds exactly that type, else nullptr.
    template <class T> const T* Get() const { return std::get_if<T>(&value_); }

    friend bool operator==(const Variant&, const Variant&) = default;

private:
    using Storage = std::variant<std::monostate, int8_t, int16_t, int32_t, uint8_t, uint16_t, uint32_t, float,
                                 double, Currency, Date, std::u16string, bool, std::shared_ptr<HostArray>,
                                 int64_t, uint64_t, Decimal, NoForm>;
    explicit Variant(Storage v) : value_(std::move(v)) {}
    Storage value_;
};

// The automation conversions. Each gives the converted value, or the system's failure code
// (HR_DISP_E_TYPEMISMATCH for a value that has no such form, HR_DISP_E_BADVARTYPE for a type no
// variant may hold, HR_DISP_E_OVERFLOW for one outside the range, HR_E_INVALIDARG for a date outside
// the years 100 to 9999 as text and for a decimal that is none).
struct Conversion {
    HResult Code = HR_S_OK;
    bool Ok() const { return Code == HR_S_OK; }
};

Conversion ToInt32(const Variant& value, int32_t& out);
Conversion ToDouble(const Variant& value, double& out);
Conversion ToCurrency(const Variant& value, Currency& out);
Conversion ToBool(const Variant& value, bool& out);
Conversion ToText(const Variant& value, std::u16string& out);
// Empty gives no object (a null pointer); any other type but an object fails.
Conversion ToObject(const Variant& value, std::shared_ptr<HostArray>& out);

// The same conversions raising EVariantError where they fail, for callers whose failure path is
// an exception.
int32_t AsInt32(const Variant& value);
double AsDouble(const Variant& value);
bool AsBool(const Variant& value);
std::u16string AsText(const Variant& value);
std::shared_ptr<HostArray> AsObject(const Variant& value);

// The name of a type as the messages give it ("Integer", "String", ...).
const char* VarTypeName(VarType type);

// An integer, floating-point, currency, decimal or Boolean type: the types of a number. A date and
// a text that holds digits are none.
bool IsNumberType(VarType type);

} // namespace host
