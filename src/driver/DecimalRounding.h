#pragma once
// The driver's rounding of money through the number's decimal text.
#include "driver/Decimal.h"

namespace driver {

// The value written with digits + 2 decimals (half away from zero), cut after `digits` decimals and
// moved one unit of the last kept decimal away from zero when the first dropped digit is 5 or
// more. A negative value thus rounds like its magnitude: -1.235 and -1.236 give -1.24.
// digits is at least 1.
Decimal RoundThroughText(int digits, const Decimal& value);

} // namespace driver
