#include "host/Variant.h"

#include "host/DecimalDigits.h"
#include "host/HostArray.h"
#include "host/VariantError.h"
#include "platform/Convert.h"
#include "platform/FormatSettings.h"
#include "platform/Text.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

namespace host {

VarType Variant::Type() const {
    constexpr VarType types[] = {
        VarType::Empty, VarType::I1,       VarType::I2, VarType::I4,       VarType::UI1,     VarType::UI2,
        VarType::UI4,   VarType::R4,       VarType::R8, VarType::Currency, VarType::Date,    VarType::BStr,
        VarType::Bool,  VarType::Dispatch, VarType::I8, VarType::UI8,      VarType::Decimal, VarType::Empty};
    if (const auto* none = std::get_if<NoForm>(&value_))
        return VarType(none->Type);
    return types[value_.index()];
}

namespace {

constexpr uint16_t TypeMask = 0x0FFF;

// The types that hold a value of their own, which a value without a form never claims.
bool HasForm(uint16_t type) {
    switch (VarType(type)) {
    case VarType::Empty:
    case VarType::Date:
    case VarType::BStr:
    case VarType::Dispatch:
        return true;
    default:
        return IsNumberType(VarType(type));
    }
}

} // namespace

bool IsNumberType(VarType type) {
    switch (type) {
    case VarType::I1:
    case VarType::I2:
    case VarType::I4:
    case VarType::I8:
    case VarType::UI1:
    case VarType::UI2:
    case VarType::UI4:
    case VarType::UI8:
    case VarType::R4:
    case VarType::R8:
    case VarType::Currency:
    case VarType::Decimal:
    case VarType::Bool:
        return true;
    default:
        return false;
    }
}

Variant Variant::Without(uint16_t type) {
    return Variant(Storage(NoForm{HasForm(type) ? uint16_t(type | uint16_t(VarType::ByRef)) : type, 0}));
}

namespace {

constexpr Conversion Done{HR_S_OK};
constexpr Conversion Mismatch{HR_DISP_E_TYPEMISMATCH};
constexpr Conversion BadType{HR_DISP_E_BADVARTYPE};
constexpr Conversion Overflow{HR_DISP_E_OVERFLOW};
constexpr Conversion InvalidArgument{HR_E_INVALIDARG};

// A type that a variant may hold: a plain type of the automation set, an array of one that is not
// empty or null, a reference to one.
bool VariantMayHold(uint16_t type) {
    const uint16_t flags = type & ~TypeMask, base = type & TypeMask;
    if ((flags & ~uint16_t(uint16_t(VarType::Array) | uint16_t(VarType::ByRef))) != 0)
        return false;
    if (flags != 0 && base <= uint16_t(VarType::Null))
        return false;
    return (base <= uint16_t(VarType::Decimal) && base != 15) ||
           (base >= uint16_t(VarType::I1) && base <= 23) || base == uint16_t(VarType::Record);
}

// Why a value without a form converts to nothing.
Conversion NoFormFailure(const Variant& v) {
    return VariantMayHold(uint16_t(v.Type())) ? Mismatch : BadType;
}

// The system's dates have a text from the year 100 to the year 9999; its conversions refuse any
// other date (and its day count cannot be held as an integer either).
constexpr double BeforeFirstDate = -657435.0, AfterLastDate = 2958466.0;

bool DateHasText(double value) {
    return value > BeforeFirstDate && value < AfterLastDate; // false for NaN too
}

// A number of the variant: exact integers apart from fractional ones, so currency stays exact.
struct Number {
    bool IsInteger = false;
    int64_t Integer = 0;
    double Real = 0;
    bool IsCurrency = false;
    int64_t Scaled = 0; // currency: value x 10000
    bool IsDecimal = false;
    Decimal Exact;
};

Conversion DecimalNumber(const Decimal& d, Number& n) {
    if (!IsValidDecimal(d))
        return InvalidArgument;
    n.IsDecimal = true;
    n.Exact = d;
    return Done;
}

Conversion TextToDouble(const std::u16string& text, double& out) {
    if (!platform::TryStrToFloat(platform::Utf16ToCp1251(text), out) || !std::isfinite(out))
        return Mismatch;
    return Done;
}

Conversion ToNumber(const Variant& v, Number& n) {
    switch (v.Type()) {
    case VarType::Empty:
        n.IsInteger = true;
        return Done;
    case VarType::I1:
        n = {true, *v.Get<int8_t>()};
        return Done;
    case VarType::I2:
        n = {true, *v.Get<int16_t>()};
        return Done;
    case VarType::I4:
        n = {true, *v.Get<int32_t>()};
        return Done;
    case VarType::UI1:
        n = {true, *v.Get<uint8_t>()};
        return Done;
    case VarType::UI2:
        n = {true, *v.Get<uint16_t>()};
        return Done;
    case VarType::UI4:
        n = {true, *v.Get<uint32_t>()};
        return Done;
    case VarType::I8:
        n = {true, *v.Get<int64_t>()};
        return Done;
    case VarType::UI8:
        // Beyond the signed range it is a decimal of scale 0, which holds every 64-bit value.
        if (*v.Get<uint64_t>() <= uint64_t(std::numeric_limits<int64_t>::max())) {
            n = {true, int64_t(*v.Get<uint64_t>())};
            return Done;
        }
        return DecimalNumber(Decimal{0, *v.Get<uint64_t>(), 0, 0}, n);
    case VarType::Decimal:
        return DecimalNumber(*v.Get<Decimal>(), n);
    case VarType::Bool:
        n = {true, *v.Get<bool>() ? -1 : 0};
        return Done;
    case VarType::R4:
        n.Real = *v.Get<float>();
        return Done;
    case VarType::R8:
        n.Real = *v.Get<double>();
        return Done;
    case VarType::Date:
        n.Real = v.Get<Date>()->Value;
        return Done;
    case VarType::Currency:
        n.IsCurrency = true;
        n.Scaled = v.Get<Currency>()->Value;
        return Done;
    case VarType::BStr:
        return TextToDouble(*v.Get<std::u16string>(), n.Real);
    case VarType::Dispatch:
        return Mismatch;
    default:
        return NoFormFailure(v);
    }
}

// q rounded from scaled / 10000 to the nearest, ties to even.
int64_t RoundScaled(int64_t scaled) {
    int64_t q = scaled / 10000;
    int64_t r = scaled % 10000;
    if (r < 0) {
        r += 10000;
        --q;
    }
    if (r > 5000 || (r == 5000 && (q & 1) != 0))
        ++q;
    return q;
}

// 2^63: the doubles from it on (or below its negative) are no 64-bit integers.
constexpr double Int64Range = 9223372036854775808.0;

// Ties to even: the rounding mode the system's conversions use.
bool RoundToInt64(double value, double limit, int64_t& out) {
    if (!std::isfinite(value))
        return false;
    double r = std::nearbyint(value);
    if (r < -limit || r >= limit)
        return false;
    out = int64_t(r);
    return true;
}

std::u16string Ascii(const std::string& text) {
    return platform::Cp1251ToUtf16(text);
}

// Up to `digits` significant digits; exponent form "1E+20" beyond them, as the system writes.
std::string RealText(double value, int digits) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*G", digits, value);
    std::string text = buffer;
    for (char& c : text)
        if (c == '.')
            c = platform::Formats().DecimalSeparator;
    return text;
}

std::string CurrencyText(int64_t scaled) {
    bool negative = scaled < 0;
    uint64_t magnitude = negative ? 0 - uint64_t(scaled) : uint64_t(scaled);
    std::string text = std::to_string(magnitude / 10000);
    std::string fraction = std::to_string(magnitude % 10000 + 10000).substr(1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (!fraction.empty())
        text += platform::Formats().DecimalSeparator + fraction;
    return negative ? "-" + text : text;
}

std::string DateText(double value) {
    double days = std::floor(value);
    double seconds = std::round((value - days) * 86400.0);
    std::string text;
    if (days != 0)
        text = platform::DateToStr(days);
    if (seconds != 0 || days == 0) {
        int s = int(seconds);
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%d%c%02d%c%02d", s / 3600, platform::Formats().TimeSeparator,
                      s / 60 % 60, platform::Formats().TimeSeparator, s % 60);
        if (!text.empty())
            text += ' ';
        text += buffer;
    }
    return text;
}

bool EqualsIgnoringCase(const std::u16string& text, const char* word) {
    std::size_t i = 0;
    for (; word[i]; ++i)
        if (i >= text.size() || text[i] > 0x7F || std::tolower(int(text[i])) != std::tolower(word[i]))
            return false;
    return i == text.size();
}

} // namespace

Conversion ToInt32(const Variant& value, int32_t& out) {
    Number n;
    if (auto c = ToNumber(value, n); !c.Ok())
        return c;
    int64_t result;
    if (n.IsInteger)
        result = n.Integer;
    else if (n.IsDecimal) {
        if (!ToScaledInteger(n.Exact, 0, result))
            return Overflow;
    } else if (n.IsCurrency)
        result = RoundScaled(n.Scaled);
    else if (!RoundToInt64(n.Real, Int64Range, result))
        return Overflow;
    if (result < std::numeric_limits<int32_t>::min() || result > std::numeric_limits<int32_t>::max())
        return Overflow;
    out = int32_t(result);
    return Done;
}

Conversion ToDouble(const Variant& value, double& out) {
    Number n;
    if (auto c = ToNumber(value, n); !c.Ok())
        return c;
    if (n.IsInteger)
        out = double(n.Integer);
    else if (n.IsDecimal)
        out = DecimalToDouble(n.Exact);
    else
        out = n.IsCurrency ? double(n.Scaled) / 10000.0 : n.Real;
    return Done;
}

Conversion ToCurrency(const Variant& value, Currency& out) {
    constexpr int64_t Units = 10000;
    Number n;
    if (auto c = ToNumber(value, n); !c.Ok())
        return c;
    int64_t scaled;
    if (n.IsCurrency) {
        scaled = n.Scaled;
    } else if (n.IsInteger) {
        if (n.Integer > std::numeric_limits<int64_t>::max() / Units ||
            n.Integer < std::numeric_limits<int64_t>::min() / Units)
            return Overflow;
        scaled = n.Integer * Units;
    } else if (n.IsDecimal) {
        if (!ToScaledInteger(n.Exact, 4, scaled))
            return Overflow;
    } else if (!RoundToInt64(n.Real * double(Units), Int64Range, scaled)) {
        return Overflow;
    }
    out.Value = scaled;
    return Done;
}

Conversion ToBool(const Variant& value, bool& out) {
    if (const auto* text = value.Get<std::u16string>()) {
        if (EqualsIgnoringCase(*text, "true")) {
            out = true;
            return Done;
        }
        if (EqualsIgnoringCase(*text, "false")) {
            out = false;
            return Done;
        }
    }
    Number n;
    if (auto c = ToNumber(value, n); !c.Ok())
        return c;
    if (n.IsInteger)
        out = n.Integer != 0;
    else if (n.IsDecimal)
        out = !IsZero(n.Exact);
    else
        out = n.IsCurrency ? n.Scaled != 0 : n.Real != 0;
    return Done;
}

Conversion ToText(const Variant& value, std::u16string& out) {
    switch (value.Type()) {
    case VarType::Empty:
        out.clear();
        return Done;
    case VarType::BStr:
        out = *value.Get<std::u16string>();
        return Done;
    case VarType::R4:
        out = Ascii(RealText(*value.Get<float>(), 7));
        return Done;
    case VarType::R8:
        out = Ascii(RealText(*value.Get<double>(), 15));
        return Done;
    case VarType::Currency:
        out = Ascii(CurrencyText(value.Get<Currency>()->Value));
        return Done;
    case VarType::Date:
        if (!DateHasText(value.Get<Date>()->Value))
            return InvalidArgument;
        out = Ascii(DateText(value.Get<Date>()->Value));
        return Done;
    case VarType::Dispatch:
        return Mismatch;
    default: {
        Number n;
        if (auto c = ToNumber(value, n); !c.Ok())
            return c;
        out = Ascii(n.IsDecimal ? DecimalText(n.Exact, platform::Formats().DecimalSeparator)
                                : std::to_string(n.Integer));
        return Done;
    }
    }
}

Conversion ToObject(const Variant& value, std::shared_ptr<HostArray>& out) {
    if (value.IsEmpty()) {
        out.reset();
        return Done;
    }
    if (const auto* object = value.Get<std::shared_ptr<HostArray>>()) {
        out = *object;
        return Done;
    }
    return Mismatch;
}

namespace {

template <class T, class F> T Convert(const Variant& value, VarType to, F convert) {
    T out{};
    if (auto c = convert(value, out); !c.Ok())
        throw EVariantError(value.Type(), to, c.Code);
    return out;
}

} // namespace

int32_t AsInt32(const Variant& value) {
    return Convert<int32_t>(value, VarType::I4, [](const Variant& v, int32_t& o) { return ToInt32(v, o); });
}
double AsDouble(const Variant& value) {
    return Convert<double>(value, VarType::R8, [](const Variant& v, double& o) { return ToDouble(v, o); });
}
bool AsBool(const Variant& value) {
    return Convert<bool>(value, VarType::Bool, [](const Variant& v, bool& o) { return ToBool(v, o); });
}
std::u16string AsText(const Variant& value) {
    return Convert<std::u16string>(value, VarType::BStr,
                                   [](const Variant& v, std::u16string& o) { return ToText(v, o); });
}
std::shared_ptr<HostArray> AsObject(const Variant& value) {
    return Convert<std::shared_ptr<HostArray>>(
        value, VarType::Dispatch,
        [](const Variant& v, std::shared_ptr<HostArray>& o) { return ToObject(v, o); });
}

const char* VarTypeName(VarType type) {
    if ((uint16_t(type) & uint16_t(VarType::Array)) != 0)
        return "Array";
    switch (type) {
    case VarType::Empty:
        return "Empty";
    case VarType::Null:
        return "Null";
    case VarType::I1:
        return "Int8";
    case VarType::I2:
        return "Int16";
    case VarType::I4:
        return "Integer";
    case VarType::UI1:
        return "Byte";
    case VarType::UI2:
        return "UInt16";
    case VarType::UI4:
        return "UInt32";
    case VarType::I8:
        return "Int64";
    case VarType::UI8:
        return "UInt64";
    case VarType::R4:
        return "Single";
    case VarType::R8:
        return "Double";
    case VarType::Currency:
        return "Currency";
    case VarType::Decimal:
        return "Decimal";
    case VarType::Date:
        return "Date";
    case VarType::BStr:
        return "String";
    case VarType::Dispatch:
        return "Object";
    case VarType::Error:
        return "Error";
    case VarType::Bool:
        return "Boolean";
    case VarType::Unknown:
        return "Unknown";
    case VarType::Record:
        return "Record";
    default:
        return "Invalid";
    }
}

EVariantError::EVariantError(VarType from, VarType to, HResult code)
    : platform::Exception(
          std::string(code == HR_DISP_E_OVERFLOW ? "Overflow while converting" : "Could not convert") +
          " variant of type (" + VarTypeName(from) + ") into type (" + VarTypeName(to) + ")"),
      code_(code) {}

} // namespace host
