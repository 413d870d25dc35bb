#include "host/DecimalDigits.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace host {

namespace {

constexpr uint8_t MaxScale = 28;
constexpr uint8_t NegativeSign = 0x80;

// The first `keep` digits of digits as an unsigned number; false beyond 64 bits.
bool ParseDigits(const std::string& digits, std::size_t keep, uint64_t& out) {
    out = 0;
    for (std::size_t i = 0; i < keep; ++i) {
        const uint64_t digit = uint64_t(digits[i] - '0');
        if (out > (std::numeric_limits<uint64_t>::max() - digit) / 10)
            return false;
        out = out * 10 + digit;
    }
    return true;
}

} // namespace

bool IsValidDecimal(const Decimal& value) {
    return value.Scale <= MaxScale && (value.Sign == 0 || value.Sign == NegativeSign);
}

bool IsNegative(const Decimal& value) {
    return value.Sign == NegativeSign && !IsZero(value);
}

bool IsZero(const Decimal& value) {
    return value.Hi32 == 0 && value.Lo64 == 0;
}

std::string MagnitudeDigits(const Decimal& value) {
    // Long division of the 96 bits, as three 32-bit words, by ten.
    uint32_t words[3] = {value.Hi32, uint32_t(value.Lo64 >> 32), uint32_t(value.Lo64)};
    std::string digits;
    do {
        uint64_t remainder = 0;
        for (uint32_t& word : words) {
            const uint64_t part = (remainder << 32) | word;
            word = uint32_t(part / 10);
            remainder = part % 10;
        }
        digits += char('0' + remainder);
    } while (words[0] != 0 || words[1] != 0 || words[2] != 0);
    std::reverse(digits.begin(), digits.end());
    return digits;
}

bool ToScaledInteger(const Decimal& value, int scale, int64_t& out) {
    std::string digits = MagnitudeDigits(value);
    if (value.Scale <= scale)
        digits.append(std::size_t(scale - value.Scale), '0');
    const std::size_t cut = value.Scale > scale ? std::size_t(value.Scale - scale) : 0;
    const std::size_t keep = digits.size() > cut ? digits.size() - cut : 0;
    const uint64_t limit = uint64_t(std::numeric_limits<int64_t>::max()) + (IsNegative(value) ? 1 : 0);
    uint64_t magnitude;
    if (!ParseDigits(digits, keep, magnitude) || magnitude > limit)
        return false;
    // The first digit cut off decides; at exactly one half the even neighbour wins.
    if (cut > 0 && digits.size() >= cut) {
        const char first = digits[keep];
        const bool beyondHalf = digits.find_first_not_of('0', keep + 1) != std::string::npos;
        if (first > '5' || (first == '5' && (beyondHalf || (magnitude & 1) != 0)))
            ++magnitude;
    }
    if (magnitude > limit)
        return false;
    out = IsNegative(value) ? int64_t(0 - magnitude) : int64_t(magnitude);
    return true;
}

double DecimalToDouble(const Decimal& value) {
    // The digits as a number text with an exponent: the reading rounds once, to the nearest.
    const std::string text = MagnitudeDigits(value) + "e-" + std::to_string(value.Scale);
    double out = 0;
    std::from_chars(text.data(), text.data() + text.size(), out);
    return IsNegative(value) ? -out : out;
}

std::string DecimalText(const Decimal& value, char separator) {
    std::string digits = MagnitudeDigits(value);
    if (digits.size() <= value.Scale)
        digits.insert(0, value.Scale + 1 - digits.size(), '0');
    std::string whole = digits.substr(0, digits.size() - value.Scale);
    std::string fraction = digits.substr(digits.size() - value.Scale);
    fraction.erase(fraction.find_last_not_of('0') + 1);
    std::string text = IsNegative(value) ? "-" + whole : whole;
    if (!fraction.empty())
        text += separator + fraction;
    return text;
}

} // namespace host
