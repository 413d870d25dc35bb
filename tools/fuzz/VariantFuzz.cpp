// Fuzz target: the host value conversions. The input is a type, the number formats and a value:
//   [type][formats: bit 0 decimal comma, bit 1 date separator "/", bit 2 time separator "."][value]
// the value's bytes as the type stores them (a text as UTF-16 code units; a decimal as its high 32
// and low 64 bits, scale and sign; a value without a form as its type code and error code). Every
// conversion of every type must give a result or a clean failure (type mismatch, a type no variant
// holds, overflow, a date without a text, a decimal that is none), and the raising forms must fail
// exactly where the others do, with the same code. A value without a form converts to nothing. A
// finite number's text must read back as a number. Anything else, and any sanitizer report, is a
// finding.
#include "host/HostArray.h"
#include "host/Variant.h"
#include "host/VariantError.h"
#include "platform/FormatSettings.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

using namespace host;

[[noreturn]] void Finding(const std::string& what) {
    std::fprintf(stderr, "==variant fuzz finding== %s\n", what.c_str());
    std::abort();
}

// An object with nothing in it: the conversions never call it.
class NoArray : public HostArray {
public:
    Variant Count() override { return Variant::I4(0); }
    Variant Get(int32_t) override { return {}; }
    void Set(int32_t, const std::u16string&) override {}
};

template <class T> T Take(const uint8_t* data, std::size_t size) {
    T value{};
    std::memcpy(&value, data, std::min(size, sizeof value));
    return value;
}

#pragma pack(push, 1)
struct DecimalBytes {
    uint32_t Hi32;
    uint64_t Lo64;
    uint8_t Scale, Sign;
};
struct NoFormBytes {
    uint16_t Type;
    int32_t Code;
};
#pragma pack(pop)

// The kinds added after the first seeds, under type codes that were texts before and no seed uses.
Variant MakeWide(uint8_t kind, const uint8_t* data, std::size_t size) {
    switch (kind % 4) {
    case 0:
        return Variant::I8(Take<int64_t>(data, size));
    case 1:
        return Variant::UI8(Take<uint64_t>(data, size));
    case 2: {
        const auto d = Take<DecimalBytes>(data, size);
        return Variant::Dec(Decimal{d.Hi32, d.Lo64, d.Scale, d.Sign});
    }
    default: {
        const auto n = Take<NoFormBytes>(data, size);
        return n.Type == uint16_t(VarType::Error) ? Variant::Error(n.Code) : Variant::Without(n.Type);
    }
    }
}

Variant Make(uint8_t type, const uint8_t* data, std::size_t size) {
    switch (type % 16) {
    case 0:
        return {};
    case 1:
        return Variant::I1(Take<int8_t>(data, size));
    case 2:
        return Variant::I2(Take<int16_t>(data, size));
    case 3:
        return Variant::I4(Take<int32_t>(data, size));
    case 4:
        return Variant::UI1(Take<uint8_t>(data, size));
    case 5:
        return Variant::UI2(Take<uint16_t>(data, size));
    case 6:
        return Variant::UI4(Take<uint32_t>(data, size));
    case 7:
        return Variant::R4(Take<float>(data, size));
    case 8:
        return Variant::R8(Take<double>(data, size));
    case 9:
        return Variant::Cy(Currency{Take<int64_t>(data, size)});
    case 10:
        return Variant::FromDate(Date{Take<double>(data, size)});
    case 11:
        return Variant::Boolean(size > 0 && data[0] != 0);
    case 12:
        return Variant::Object(size > 0 && data[0] & 1 ? std::make_shared<NoArray>() : nullptr);
    case 15:
        return MakeWide(type >> 4, data, size);
    default: {
        std::u16string text(size / 2, u'\0');
        std::memcpy(text.data(), data, text.size() * 2);
        return Variant::Text(std::move(text));
    }
    }
}

void SetFormats(uint8_t flags) {
    platform::FormatSettings& f = platform::Formats();
    f.DecimalSeparator = flags & 1 ? ',' : '.';
    f.DateSeparator = flags & 2 ? '/' : '.';
    f.TimeSeparator = flags & 4 ? '.' : ':';
    f.ShortDateFormat = flags & 2 ? "mm/dd/yyyy" : "dd.mm.yyyy";
}

// A date without a text and a decimal that is none fail as the system's do, with the
// invalid-argument code.
void CheckCode(const char* name, const Variant& v, Conversion c) {
    const bool invalid =
        c.Code == HR_E_INVALIDARG &&
        ((std::string(name) == "ToText" && v.Type() == VarType::Date) || v.Type() == VarType::Decimal);
    const bool known = c.Code == HR_S_OK || c.Code == HR_DISP_E_TYPEMISMATCH ||
                       c.Code == HR_DISP_E_BADVARTYPE || c.Code == HR_DISP_E_OVERFLOW || invalid;
    if (!known)
        Finding(std::string(name) + " failed with code " + std::to_string(c.Code));
    if (c.Ok() && v.Get<NoForm>())
        Finding(std::string(name) + " converted a value without a form");
}

// The raising form against the other: the same value, or EVariantError with the same code.
template <class T, class To, class As>
void Convert(const char* name, const Variant& v, To to, As as, bool (*same)(const T&, const T&)) {
    T value{};
    Conversion c = to(v, value);
    CheckCode(name, v, c);
    try {
        T raised = as(v);
        if (!c.Ok())
            Finding(std::string(name) + ": the raising form gave a value where the other failed");
        if (!same(raised, value))
            Finding(std::string(name) + ": the two forms gave different values");
    } catch (const EVariantError& error) {
        if (c.Ok() || error.Code() != c.Code)
            Finding(std::string(name) + ": the raising form failed with another code");
    }
}

template <class T> bool Equal(const T& a, const T& b) {
    return a == b;
}
bool SameDouble(const double& a, const double& b) {
    return a == b || (a != a && b != b);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    SetFormats(data[1]);
    const Variant v = Make(data[0], data + 2, size - 2);

    Convert<int32_t>("ToInt32", v, ToInt32, AsInt32, Equal<int32_t>);
    Convert<double>("ToDouble", v, ToDouble, AsDouble, SameDouble);
    Convert<bool>("ToBool", v, ToBool, AsBool, Equal<bool>);
    Convert<std::u16string>("ToText", v, ToText, AsText, Equal<std::u16string>);
    Convert<std::shared_ptr<HostArray>>("ToObject", v, ToObject, AsObject, Equal<std::shared_ptr<HostArray>>);
    Currency currency;
    CheckCode("ToCurrency", v, ToCurrency(v, currency));

    // A number written as text reads back as a number under the same formats; near the end of
    // the double range the 15 digits of the text round beyond it, as the system's do.
    constexpr double TextRange = 1e300;
    std::u16string text;
    double number = 0;
    const VarType t = v.Type();
    const bool numeric = t != VarType::Empty && t != VarType::BStr && t != VarType::Dispatch &&
                         t != VarType::Date && t != VarType::Bool && ToDouble(v, number).Ok() &&
                         std::abs(number) < TextRange;
    if (numeric && ToText(v, text).Ok()) {
        double back = 0;
        if (!ToDouble(Variant::Text(text), back).Ok())
            Finding("the text of a number does not read back as a number");
    }
    return 0;
}
