#pragma once
// Number texts of the frames and the trace lines, made from exact decimal digits.
#include "driver/Decimal.h"

#include <string>
#include <string_view>

namespace driver {

// What "%1.<decimals>f" writes: at least one integer digit, `decimals` decimals.
std::string FormatFixed(const Decimal& value, int decimals, char separator);

// The system's decimal separator (platform::Formats()).
char SystemDecimalSeparator();

} // namespace driver
