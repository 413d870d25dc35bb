#pragma once
// What the conversions of this folder share: decimal digits of a number, rounding to a number of
// decimals, and the error texts.
#include "platform/Convert.h"

#include <string>
#include <string_view>

namespace platform::convert {

inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The 15 significant digits of a finite value.
DecimalDigits SignificantDigits(double value);

// Integer and fraction digits of the value with exactly `decimals` decimals, rounded half away
// from zero; negative is false for a value that rounds to zero.
void FixedParts(DecimalDigits value, int decimals, bool& negative, std::string& integer,
                std::string& fraction);

// "NAN", "INF" or "-INF".
std::string NonFinite(double value);

// Raises EConvertError with the text in place of the format's "%s".
[[noreturn]] void ConvertErrorFmt(const char* format, std::string_view text);

} // namespace platform::convert
