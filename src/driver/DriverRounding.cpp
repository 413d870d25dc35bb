/*
 * Rounds a double through its exact decimal form; non-finite values and digit counts below 1 come
 * back unchanged.
 */
#include "driver/DecimalRounding.h"
#include "driver/ZOR100KClass.h"

#include <cmath>

namespace driver {

double TZOR100K::RoundTo(int32_t Digits, double Value) {
    if (!std::isfinite(Value) || Digits < 1)
        return Value; // no digits to round
    return RoundThroughText(Digits, Decimal::FromDouble(Value)).ToDouble();
}

} // namespace driver
