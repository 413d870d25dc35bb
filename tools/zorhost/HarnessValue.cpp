/*
 * Translates between the harness's JSON and host variants. Reading starts in ValueFromJson, which
 * picks a variant type from the JSON kind and leaves an explicit "vt" to Typed; Typed comes back
 * to it for an object, so nested arrays are read by recursion. Writing mirrors this with
 * ValueToJson and ArrayToJson calling each other. The arrays made while reading are shared between
 * the variants and the caller's list, so the caller sees what is later stored in them. Input that
 * does not fit raises EScriptError, while a bad index into an array raises std::out_of_range.
 */
#include "HarnessValue.h"

#include "HarnessText.h"
#include "host/DecimalDigits.h"
#include "host/Guid.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <type_traits>

namespace zorhost {

namespace {

using host::Variant;
using host::VarType;
using json = nlohmann::ordered_json;

struct TypeName {
    VarType Type;
    const char* Name;
};

// Used for output only: Typed compares the same names on its own, and ValueToJson has its own case
// for each type with a value. A new type therefore needs an entry in all three places.
constexpr TypeName TypeNames[] = {
    {VarType::Empty, "EMPTY"},     {VarType::I1, "I1"},
    {VarType::I2, "I2"},           {VarType::I4, "I4"},
    {VarType::UI1, "UI1"},         {VarType::UI2, "UI2"},
    {VarType::UI4, "UI4"},         {VarType::R4, "R4"},
    {VarType::R8, "R8"},           {VarType::Currency, "CY"},
    {VarType::Date, "DATE"},       {VarType::BStr, "BSTR"},
    {VarType::Bool, "BOOL"},       {VarType::Dispatch, "DISPATCH"},
    {VarType::I8, "I8"},           {VarType::UI8, "UI8"},
    {VarType::Decimal, "DECIMAL"}, {VarType::Null, "NULL"},
    {VarType::Error, "ERROR"},     {VarType::Unknown, "UNKNOWN"},
};

json NameOf(VarType type) {
    for (const auto& t : TypeNames)
        if (t.Type == type)
            return t.Name;
    // A number here cannot be read back, since ValueFromJson takes "vt" only as a string.
    return uint16_t(type);
}

// An integer of the JSON value within [low, high].
int64_t Integer(const json& value, int64_t low, int64_t high) {
    // The test goes by how the JSON stores the number, so 5.0 is refused although it has no
    // fraction.
    if (!value.is_number_integer())
        throw EScriptError("not an integer: " + value.dump());
    int64_t v = value.is_number_unsigned() ? int64_t(value.get<uint64_t>()) : value.get<int64_t>();
    if (v < low || v > high)
        throw EScriptError("out of range: " + value.dump());
    return v;
}

// Integers pass too, so a "DATE" of 5 is read as 5.0.
double Number(const json& value) {
    if (!value.is_number())
        throw EScriptError("not a number: " + value.dump());
    return value.get<double>();
}

// Currency from a decimal text ("-12.3456") or a number, to four decimals.
host::Currency CurrencyOf(const json& value) {
    // A number is rounded to the nearest ten-thousandth: 12.34567 becomes 123457 units. A text
    // with a fifth decimal raises instead.
    if (value.is_number())
        return {int64_t(std::llround(value.get<double>() * 10000))};
    if (!value.is_string())
        throw EScriptError("not a currency: " + value.dump());
    const std::string text = value.get<std::string>();
    std::size_t i = 0;
    bool negative = i < text.size() && text[i] == '-';
    if (negative)
        ++i;
    int64_t units = 0;
    // -1 means that no point has been seen yet; from the point on it counts the decimals read. A
    // second point therefore falls through to the error.
    int decimals = -1;
    bool digits = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c == '.' && decimals < 0) {
            decimals = 0;
        } else if (c >= '0' && c <= '9' && decimals < 4 &&
                   units < std::numeric_limits<int64_t>::max() / 100) {
            units = units * 10 + (c - '0');
            digits = true;
            if (decimals >= 0)
                ++decimals;
        } else {
            throw EScriptError("not a currency: " + text);
        }
    }
    if (!digits)
        throw EScriptError("not a currency: " + text);
    // Pads the units to four decimals: "1.5" arrives as 15 with one decimal and leaves as 15000,
    // and "2" is multiplied by ten four times.
    for (int d = decimals < 0 ? 0 : decimals; d < 4; ++d)
        units *= 10;
    return {negative ? -units : units};
}

// A decimal from its text ("-12.345"): up to 28 decimals, a magnitude below 2^96.
host::Decimal DecimalOf(const json& value) {
    if (!value.is_string())
        throw EScriptError("not a decimal text: " + value.dump());
    const std::string text = value.get<std::string>();
    // The digits are gathered as one integer and the point only sets the scale: "-12.345" gives
    // the magnitude 12345, scale 3 and sign 0x80. Trailing zeros count, so "1.50" is 150 with
    // scale 2.
    host::Decimal out;
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        out.Sign = 0x80;
        ++i;
    }
    uint32_t words[3] = {0, 0, 0}; // the magnitude, most significant first
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        // Scale counts the digits after the point, so a 29th decimal raises rather than being
        // rounded off.
        if (c < '0' || c > '9' || (point && out.Scale == 28))
            throw EScriptError("not a decimal: " + text);
        uint64_t carry = uint64_t(c - '0');
        // Multiplies the 96-bit magnitude by ten and adds the digit, from the lowest word up. With
        // 429496730 in the lowest word and a digit 0, the product 4294967300 leaves 4 there and
        // carries 1 into the next word.
        for (int w = 2; w >= 0; --w) {
            const uint64_t part = uint64_t(words[w]) * 10 + carry;
            words[w] = uint32_t(part);
            carry = part >> 32;
        }
        // A carry out of the top word means the magnitude has reached 2^96;
        // 79228162514264337593543950336 is the first that raises.
        if (carry)
            throw EScriptError("a decimal beyond 96 bits: " + text);
        digits = true;
        if (point)
            ++out.Scale;
    }
    if (!digits)
        throw EScriptError("not a decimal: " + text);
    out.Hi32 = words[0];
    out.Lo64 = uint64_t(words[1]) << 32 | words[2];
    return out;
}

// Every decimal of the scale kept, so that the value reads back as it was.
std::string DecimalJson(const host::Decimal& value) {
    std::string digits = host::MagnitudeDigits(value);
    // Zeros are put in front until one digit stands before the point: the digits "5" with scale 3
    // become "0005", then "0.005".
    if (digits.size() <= value.Scale)
        digits.insert(0, value.Scale + 1 - digits.size(), '0');
    if (value.Scale > 0)
        digits.insert(digits.size() - value.Scale, ".");
    return (value.Sign == 0x80 ? "-" : "") + digits;
}

// A 64-bit integer from a JSON integer or its decimal text.
template <class T> T Wide(const json& value) {
    // The range is tested before get, which would convert silently: a signed target takes negative
    // integers and those up to INT64_MAX, an unsigned one only integers stored as unsigned. A
    // number that fails falls through to the error below.
    if (value.is_number_integer()) {
        if (std::is_signed_v<T> ? !value.is_number_unsigned() || value.get<uint64_t>() <= uint64_t(INT64_MAX)
                                : value.is_number_unsigned())
            return value.get<T>();
    } else if (value.is_string()) {
        const std::string text = value.get<std::string>();
        T out{};
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
        // The whole text must be used up, so "12x" and " 12" raise, as does a number too large for
        // the type.
        if (error == std::errc() && end == text.data() + text.size() && !text.empty())
            return out;
    }
    throw EScriptError("not a 64-bit integer: " + value.dump());
}

std::string CurrencyText(host::Currency value) {
    // Negating in unsigned arithmetic keeps the lowest int64_t value defined, as its magnitude
    // does not fit the signed type.
    uint64_t magnitude = value.Value < 0 ? uint64_t(0) - uint64_t(value.Value) : uint64_t(value.Value);
    char text[32];
    // The sign is written separately because the whole part may be zero: -5 units give "-0.0005".
    std::snprintf(text, sizeof text, "%s%llu.%04llu", value.Value < 0 ? "-" : "",
                  static_cast<unsigned long long>(magnitude / 10000),
                  static_cast<unsigned long long>(magnitude % 10000));
    return text;
}

// A "value" missing from the JSON arrives here as null. EMPTY, NULL and UNKNOWN ignore it, ERROR
// and DISPATCH give it a meaning of their own, and the other types raise on it.
Variant Typed(const std::string& type, const json& value,
              std::vector<std::shared_ptr<HarnessArray>>& arrays) {
    if (type == "EMPTY")
        return {};
    if (type == "I1")
        return Variant::I1(int8_t(Integer(value, INT8_MIN, INT8_MAX)));
    if (type == "I2")
        return Variant::I2(int16_t(Integer(value, INT16_MIN, INT16_MAX)));
    if (type == "I4")
        return Variant::I4(int32_t(Integer(value, INT32_MIN, INT32_MAX)));
    if (type == "UI1")
        return Variant::UI1(uint8_t(Integer(value, 0, UINT8_MAX)));
    if (type == "UI2")
        return Variant::UI2(uint16_t(Integer(value, 0, UINT16_MAX)));
    if (type == "UI4")
        return Variant::UI4(uint32_t(Integer(value, 0, UINT32_MAX)));
    if (type == "I8")
        return Variant::I8(Wide<int64_t>(value));
    if (type == "UI8")
        return Variant::UI8(Wide<uint64_t>(value));
    if (type == "DECIMAL")
        return Variant::Dec(DecimalOf(value));
    if (type == "NULL")
        return Variant::Null();
    // The range spans signed and unsigned 32 bits, so a code may be written either way: 2147614724
    // and -2147352572 give the same Error.
    if (type == "ERROR")
        return Variant::Error(value.is_null() ? host::HR_DISP_E_PARAMNOTFOUND
                                              : int32_t(Integer(value, INT32_MIN, UINT32_MAX)));
    if (type == "UNKNOWN")
        return Variant::Without(uint16_t(VarType::Unknown));
    if (type == "R4")
        return Variant::R4(float(Number(value)));
    if (type == "R8")
        return Variant::R8(Number(value));
    if (type == "CY")
        return Variant::Cy(CurrencyOf(value));
    if (type == "DATE")
        return Variant::FromDate({Number(value)});
    if (type == "BSTR") {
        if (!value.is_string())
            throw EScriptError("not a text: " + value.dump());
        return Variant::Text(Utf8ToUtf16(value.get<std::string>()));
    }
    if (type == "BOOL") {
        // Nothing is coerced: 0 and 1 raise here.
        if (!value.is_boolean())
            throw EScriptError("not a Boolean: " + value.dump());
        return Variant::Boolean(value.get<bool>());
    }
    if (type == "DISPATCH") {
        if (value.is_null())
            return Variant::Object(nullptr);
        // Wrapped as {"array": ...} so that the list check, the elements and the entry in arrays
        // are handled in one place.
        return ValueFromJson(json{{"array", value}}, arrays);
    }
    throw EScriptError("unknown type " + type);
}

} // namespace

host::Variant HarnessArray::Count() {
    return host::Variant::I4(int32_t(elements_.size()));
}

host::Variant HarnessArray::Get(int32_t index) {
    return At(index);
}

// Replaces the whole element, so one that held a number becomes a text.
void HarnessArray::Set(int32_t index, const std::u16string& text) {
    At(index) = host::Variant::Text(text);
}

// The bounds check shared by Get and Set; indexes start at 0, and an empty array has no valid one.
host::Variant& HarnessArray::At(int32_t index) {
    if (index < 0 || std::size_t(index) >= elements_.size())
        throw std::out_of_range("index " + std::to_string(index) + " outside the host array");
    return elements_[std::size_t(index)];
}

// Arrays are added once their elements have been read, so inner ones come before the array that
// holds them: {"array": [{"array": [1]}, 2]} adds the array of 1 first. If a later value raises,
// those already added stay in the list.
host::Variant ValueFromJson(const json& value, std::vector<std::shared_ptr<HarnessArray>>& arrays) {
    switch (value.type()) {
    case json::value_t::null:
        return {};
    case json::value_t::boolean:
        return Variant::Boolean(value.get<bool>());
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
        // An integer without "vt" is never widened: 3000000000 raises and has to be given as UI4,
        // I8 or another type that holds it.
        return Variant::I4(int32_t(Integer(value, INT32_MIN, INT32_MAX)));
    case json::value_t::number_float:
        return Variant::R8(value.get<double>());
    case json::value_t::string:
        return Variant::Text(Utf8ToUtf16(value.get<std::string>()));
    case json::value_t::object:
        // "array" is looked for first, so an object that has both keys is read as an array and its
        // "vt" is ignored.
        if (value.contains("array")) {
            const json& elements = value["array"];
            if (!elements.is_array())
                throw EScriptError("an array holds a list of values: " + value.dump());
            std::vector<Variant> values;
            for (const auto& e : elements)
                values.push_back(ValueFromJson(e, arrays));
            arrays.push_back(std::make_shared<HarnessArray>(std::move(values)));
            return Variant::Object(arrays.back());
        }
        if (value.contains("vt") && value["vt"].is_string())
            return Typed(value["vt"].get<std::string>(), value.value("value", json()), arrays);
        throw EScriptError("not a value: " + value.dump());
    default:
        throw EScriptError("not a value: " + value.dump());
    }
}

json ValueToJson(const host::Variant& value) {
    // The ordered JSON type keeps insertion order, so "vt" stays ahead of the value.
    json out{{"vt", NameOf(value.Type())}};
    switch (value.Type()) {
    case VarType::Empty:
        break;
    case VarType::I1:
        out["value"] = *value.Get<int8_t>();
        break;
    case VarType::I2:
        out["value"] = *value.Get<int16_t>();
        break;
    case VarType::I4:
        out["value"] = *value.Get<int32_t>();
        break;
    case VarType::UI1:
        out["value"] = *value.Get<uint8_t>();
        break;
    case VarType::UI2:
        out["value"] = *value.Get<uint16_t>();
        break;
    case VarType::UI4:
        out["value"] = *value.Get<uint32_t>();
        break;
    case VarType::I8:
        // Many JSON readers hold numbers as doubles, exact only up to 2^53; as a text,
        // 9007199254740993 survives. Wide reads this form back.
        out["value"] = std::to_string(*value.Get<int64_t>());
        break;
    case VarType::UI8:
        out["value"] = std::to_string(*value.Get<uint64_t>());
        break;
    case VarType::Decimal:
        out["value"] = DecimalJson(*value.Get<host::Decimal>());
        break;
    case VarType::Error:
        out["value"] = value.Get<host::NoForm>()->Code;
        break;
    case VarType::R4:
        // The float is widened to a double, so 0.1 in an R4 appears as 0.10000000149011612.
        out["value"] = *value.Get<float>();
        break;
    case VarType::R8:
        out["value"] = *value.Get<double>();
        break;
    case VarType::Currency:
        out["value"] = CurrencyText(*value.Get<host::Currency>());
        break;
    case VarType::Date:
        out["value"] = value.Get<host::Date>()->Value;
        break;
    case VarType::BStr:
        out["value"] = Utf16ToUtf8(*value.Get<std::u16string>());
        break;
    case VarType::Bool:
        out["value"] = *value.Get<bool>();
        break;
    case VarType::Dispatch: {
        // A null object gets "value": null, which Typed reads back as a null object. An object of
        // another class gets neither "value" nor "array", as its elements are not asked for.
        const auto& object = *value.Get<std::shared_ptr<host::HostArray>>();
        if (!object)
            out["value"] = nullptr;
        else if (auto* own = dynamic_cast<const HarnessArray*>(object.get()))
            out["array"] = ArrayToJson(*own);
        break;
    }
    // Null, Unknown and types without a name end here with "vt" alone.
    default:
        break;
    }
    return out;
}

// The recursion through ValueToJson ends because an array cannot contain itself: its elements
// exist before it does, and Set stores only texts.
json ArrayToJson(const HarnessArray& array) {
    json out = json::array();
    for (const auto& e : array.Elements()) {
        if (const std::u16string* text = e.Get<std::u16string>())
            out.push_back(Utf16ToUtf8(*text));
        else
            out.push_back(ValueToJson(e));
    }
    return out;
}

} // namespace zorhost
