#include "platform/convert/ConvertShared.h"

#include "platform/Exceptions.h"

#include <charconv>
#include <cmath>

namespace platform::convert {

DecimalDigits SignificantDigits(double value) {
    DecimalDigits result;
    result.negative = std::signbit(value);
    char buffer[64];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 14);
    std::string_view text(buffer, std::size_t(end - buffer)); // d.ddddddddddddddde+XX
    result.digits.assign(1, text[0]);
    result.digits.append(text.substr(2, 14));
    int exponent = 0;
    std::from_chars(text.data() + 17 + (text[17] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    result.exponent = exponent + 1;
    if (result.digits[0] == '0')
        result.exponent = 0;
    return result;
}

namespace {

// Rounds the digits to 1 <= keep leading digits, halves away from zero; the exponent grows on a
// carry out of the first digit.
void RoundDigits(DecimalDigits& d, int keep) {
    if (keep >= int(d.digits.size()))
        return;
    bool up = d.digits[std::size_t(keep)] >= '5';
    d.digits.resize(std::size_t(keep));
    if (!up)
        return;
    int i = keep - 1;
    for (; i >= 0; --i) {
        if (d.digits[std::size_t(i)] == '9') {
            d.digits[std::size_t(i)] = '0';
        } else {
            ++d.digits[std::size_t(i)];
            break;
        }
    }
    if (i < 0) { // 99.9 became 100
        d.digits.insert(d.digits.begin(), '1');
        d.digits.pop_back();
        ++d.exponent;
    }
}

} // namespace

// Integer and fraction digits of the value with exactly `decimals` decimals, rounded.
void FixedParts(DecimalDigits d, int decimals, bool& negative, std::string& integer, std::string& fraction) {
    negative = d.negative;
    if (d.digits[0] == '0') {
        integer.assign(1, '0');
        fraction.assign(std::size_t(decimals), '0');
        negative = false;
        return;
    }
    int keep = d.exponent + decimals;
    if (keep < 0) {
        d.digits.clear();
    } else if (keep == 0) {
        // Only the rounding digit is left: 0.5 and more rounds up to one unit of the last place.
        bool up = d.digits[0] >= '5';
        d.digits.assign(up ? 1 : 0, '1');
        if (up)
            d.exponent += 1;
    } else {
        RoundDigits(d, keep);
    }
    // Lay the digits out around the decimal point; digit j stands for 10^(exponent - 1 - j).
    std::string all = d.digits;
    int exponent = d.exponent;
    if (exponent < 0) {
        all.insert(0, std::size_t(-exponent), '0');
        exponent = 0;
    }
    std::size_t needed = std::size_t(exponent + decimals);
    if (all.size() < needed)
        all.append(needed - all.size(), '0');
    integer = all.substr(0, std::size_t(exponent));
    fraction = all.substr(std::size_t(exponent), std::size_t(decimals));
    std::size_t firstNonZero = integer.find_first_not_of('0');
    integer = firstNonZero == std::string::npos ? "0" : integer.substr(firstNonZero);
    if (integer == "0" && fraction.find_first_not_of('0') == std::string::npos)
        negative = false;
}

std::string NonFinite(double value) {
    if (std::isnan(value))
        return "NAN";
    return value < 0 ? "-INF" : "INF";
}

[[noreturn]] void ConvertErrorFmt(const char* format, std::string_view text) {
    std::string message(format);
    message.replace(message.find("%s"), 2, text);
    throw EConvertError(message);
}

} // namespace platform::convert
