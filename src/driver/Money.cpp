#include "driver/Money.h"

namespace driver {

Money Money::FromDecimal(const Decimal& value) {
    return Money(value.Rounded(Decimals, RoundMode::HalfEven).Shifted(-Decimals).ToInteger());
}

Money Money::RoundedEven(int decimals) const {
    return FromDecimal(ToDecimal().Rounded(decimals, RoundMode::HalfEven));
}

int Money::DecimalDigit(int place) const {
    return ToDecimal().FractionDigit(place);
}

} // namespace driver
