#pragma once
// The second object's rounding of money through the number's decimal text.
#include <cstdint>

namespace addin2 {

// Value written with digits + 3 decimals, the last of them dropped, cut after `digits` decimals
// and moved one unit of the last kept decimal away from zero when the next digit is 5 or more:
// 1.005 gives 1.01, 0.004996 gives 0.01, -1.235 gives -1.24. digits is 0 to 6.
double RoundHalfUp(int32_t digits, double value);

} // namespace addin2
