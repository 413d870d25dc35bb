#include "driver/DecimalRounding.h"

namespace driver {

Decimal RoundThroughText(int digits, const Decimal& value) {
    // On the magnitude, so a cut that reads zero keeps the sign for the added unit.
    Decimal text = value.Abs().Rounded(digits + 2, RoundMode::HalfAwayFromZero);
    Decimal cut = text.Truncated(digits);
    Decimal rounded = text.FractionDigit(digits + 1) >= 5 ? cut.AwayFromZeroByUnit() : cut;
    return value.IsNegative() ? rounded.Negated() : rounded;
}

} // namespace driver
