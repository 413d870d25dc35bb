#pragma once
// Number texts of the frames and the trace lines, made from exact decimal digits.
#include "driver/Decimal.h"

#include <string>
#include <string_view>

namespace driver {

// A number format of the form "000000.00", "0.000", "0.00" or "0": as many integer digits at
// least as there are zeros before the point, exactly as many decimals as there are zeros after it,
// rounded half away from zero; a leading "-" for a negative value. Other patterns raise
// platform::EConvertError.
std::string FormatFloat(std::string_view pattern, const Decimal& value, char separator);

// What "%1.<decimals>f" writes: at least one integer digit, `decimals` decimals.
std::string FormatFixed(const Decimal& value, int decimals, char separator);

// The system's decimal separator (platform::Formats()).
char SystemDecimalSeparator();

} // namespace driver
