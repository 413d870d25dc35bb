#include "platform/Convert.h"
#include "platform/convert/ConvertShared.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace platform {

using convert::ConvertErrorFmt;
using convert::IsDigit;
using convert::NonFinite;

std::string Trim(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ')
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ')
        --end;
    return std::string(text.substr(begin, end - begin));
}

bool TryStrToFloat(std::string_view text, double& value) {
    std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos)
        return false;
    std::size_t end = text.find_last_not_of(' ') + 1;
    std::string_view s = text.substr(begin, end - begin);

    std::size_t i = 0;
    bool negative = false;
    if (s[i] == '+' || s[i] == '-')
        negative = s[i++] == '-';
    std::string number; // the number in the form std::from_chars reads
    int digits = 0;
    int magnitude = 0; // decimal places before the point from the first digit that is not 0
    bool significant = false;
    for (; i < s.size() && IsDigit(s[i]); ++i, ++digits) {
        number.push_back(s[i]);
        significant = significant || s[i] != '0';
        magnitude += significant ? 1 : 0;
    }
    if (i < s.size() && s[i] == Formats().DecimalSeparator) {
        number.push_back('.');
        for (++i; i < s.size() && IsDigit(s[i]); ++i, ++digits) {
            number.push_back(s[i]);
            if (!significant && s[i] == '0')
                --magnitude;
            significant = significant || s[i] != '0';
        }
    }
    if (digits == 0)
        return false;
    long exponent = 0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        number.push_back('e');
        ++i;
        std::size_t expStart = number.size();
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            number.push_back(s[i++]);
        std::size_t expDigits = 0;
        for (; i < s.size() && IsDigit(s[i]); ++i, ++expDigits)
            number.push_back(s[i]);
        if (expDigits == 0)
            return false;
        std::string_view exp(number.data() + expStart, number.size() - expStart);
        if (exp.size() > 9)
            exponent = exp[0] == '-' ? -999999999 : 999999999;
        else
            std::from_chars(exp.data() + (exp[0] == '+' ? 1 : 0), exp.data() + exp.size(), exponent);
    }
    if (i != s.size())
        return false;
    double parsed = 0;
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), parsed);
    if (ec == std::errc::result_out_of_range) {
        if (magnitude + exponent > 0) // too large; too small is zero
            return false;
        parsed = 0;
    } else if (ec != std::errc() || ptr != number.data() + number.size()) {
        return false;
    }
    value = negative ? -parsed : parsed;
    return true;
}

double StrToFloat(std::string_view text) {
    double value = 0;
    if (!TryStrToFloat(text, value))
        ConvertErrorFmt("'%s' is not a valid floating point value", text);
    return value;
}

bool TryStrToInt(std::string_view text, int32_t& value) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i == text.size())
        return false;
    int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        int digit = IsDigit(c)                           ? c - '0'
                    : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                         : -1;
        if (digit < 0)
            return false;
        magnitude = magnitude * base + digit;
        if (magnitude > int64_t(std::numeric_limits<uint32_t>::max()))
            return false;
    }
    int64_t result = negative ? -magnitude : magnitude;
    if (base == 16 && !negative && magnitude <= int64_t(std::numeric_limits<uint32_t>::max()))
        result = int32_t(uint32_t(magnitude)); // hexadecimal literals take all 32 bits
    if (result < std::numeric_limits<int32_t>::min() || result > std::numeric_limits<int32_t>::max())
        return false;
    value = int32_t(result);
    return true;
}

int32_t StrToInt(std::string_view text) {
    int32_t value = 0;
    if (!TryStrToInt(text, value))
        ConvertErrorFmt("'%s' is not a valid integer value", text);
    return value;
}

std::string FloatToFixed(double value, int decimals, char decimalPoint) {
    if (!std::isfinite(value))
        return NonFinite(value);
    bool negative;
    std::string integer, fraction;
    convert::FixedParts(convert::SignificantDigits(value), decimals, negative, integer, fraction);
    std::string out = negative ? "-" : "";
    out += integer;
    if (decimals > 0) {
        out.push_back(decimalPoint);
        out += fraction;
    }
    return out;
}

std::string FloatToStr(double value) {
    if (!std::isfinite(value))
        return NonFinite(value);
    DecimalDigits d = convert::SignificantDigits(value);
    if (d.digits[0] == '0')
        return "0";
    std::size_t last = d.digits.find_last_not_of('0');
    d.digits.resize(last + 1);
    std::string out = d.negative ? "-" : "";
    const char point = Formats().DecimalSeparator;
    if (d.exponent > 15 || d.exponent < -4) {
        out.push_back(d.digits[0]);
        if (d.digits.size() > 1) {
            out.push_back(point);
            out.append(d.digits.begin() + 1, d.digits.end());
        }
        out.push_back('E');
        out += std::to_string(d.exponent - 1);
    } else if (d.exponent <= 0) {
        out += "0";
        out.push_back(point);
        out.append(std::size_t(-d.exponent), '0');
        out += d.digits;
    } else {
        std::string integer =
            d.digits.substr(0, std::min<std::size_t>(d.digits.size(), std::size_t(d.exponent)));
        integer.append(std::size_t(d.exponent) - integer.size(), '0');
        out += integer;
        if (d.digits.size() > std::size_t(d.exponent)) {
            out.push_back(point);
            out.append(d.digits, std::size_t(d.exponent));
        }
    }
    return out;
}

} // namespace platform
