#pragma once
// The host's values: an automation variant without the system's types. The type codes are the
// system's, so the COM adapter maps them one to one. Conversions follow the automation rules the
// host itself applies (numbers round to nearest with ties to even, Boolean true is -1, a text must
// hold a number), under the process-wide number formats.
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
    I2 = 2,
    I4 = 3,
    R4 = 4,
    R8 = 5,
    Currency = 6,
    Date = 7,
    BStr = 8,
    Dispatch = 9,
    Bool = 11,
    I1 = 16,
    UI1 = 17,
    UI2 = 18,
    UI4 = 19,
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

class Variant {
public:
    Variant() = default;
    static Variant I1(int8_t v) { return Variant(Storage(v)); }
    static Variant I2(int16_t v) { return Variant(Storage(v)); }
    static Variant I4(int32_t v) { return Variant(Storage(v)); }
    static Variant UI1(uint8_t v) { return Variant(Storage(v)); }
    static Variant UI2(uint16_t v) { return Variant(Storage(v)); }
    static Variant UI4(uint32_t v) { return Variant(Storage(v)); }
    static Variant R4(float v) { return Variant(Storage(v)); }
    static Variant R8(double v) { return Variant(Storage(v)); }
    static Variant Cy(Currency v) { return Variant(Storage(v)); }
    static Variant FromDate(Date v) { return Variant(Storage(v)); }
    static Variant Text(std::u16string v) { return Variant(Storage(std::move(v))); }
    static Variant Boolean(bool v) { return Variant(Storage(v)); }
    // An automation object; a null pointer is an object reference that refers to nothing.
    static Variant Object(std::shared_ptr<HostArray> v) { return Variant(Storage(std::move(v))); }

    VarType Type() const;
    bool IsEmpty() const { return Type() == VarType::Empty; }

    // The stored value when the variant holds exactly that type, else nullptr.
    template <class T> const T* Get() const { return std::get_if<T>(&value_); }

    friend bool operator==(const Variant&, const Variant&) = default;

private:
    using Storage = std::variant<std::monostate, int8_t, int16_t, int32_t, uint8_t, uint16_t, uint32_t, float,
                                 double, Currency, Date, std::u16string, bool, std::shared_ptr<HostArray>>;
    explicit Variant(Storage v) : value_(std::move(v)) {}
    Storage value_;
};

// The automation conversions. Each gives the converted value, or the system's failure code
// (HR_DISP_E_TYPEMISMATCH for a value that has no such form, HR_DISP_E_OVERFLOW for one outside the
// range, HR_E_INVALIDARG for a date outside the years 100 to 9999 as text).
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

} // namespace host
