#pragma once
// The fixed-point currency value of the driver: a 64-bit integer count of ten-thousandths.
#include "driver/Decimal.h"

#include <compare>
#include <cstdint>
#include <string_view>

namespace driver {

class Money {
public:
    static constexpr int Decimals = 4;
    static constexpr int64_t Scale = 10000;

    constexpr Money() = default;
    static constexpr Money FromUnits(int64_t units) { return Money(units); }
    // Nearest value, ties to even, taken from the exact digits of the number. Values outside the
    // range raise platform::EConvertError.
    static Money FromDecimal(const Decimal& value);
    static Money FromDouble(double value) { return FromDecimal(Decimal::FromDouble(value)); }
    static Money Parse(std::string_view text) { return FromDecimal(Decimal::Parse(text)); }

    constexpr int64_t Units() const { return units_; }
    Decimal ToDecimal() const { return Decimal::FromScaled(units_, Decimals); }
    double ToDouble() const { return double(units_) / double(Scale); }

    // Rounded to the given number of decimals (0 to 4), to the nearest with ties to even.
    Money RoundedEven(int decimals) const;
    // The digit at the given decimal place (1 to 4) of the magnitude.
    int DecimalDigit(int place) const;

    constexpr Money operator-() const { return Money(-units_); }
    constexpr Money operator+(Money other) const { return Money(units_ + other.units_); }
    constexpr Money operator-(Money other) const { return Money(units_ - other.units_); }
    Money& operator+=(Money other) {
        units_ += other.units_;
        return *this;
    }
    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(int64_t units) : units_(units) {}
    int64_t units_ = 0;
};

} // namespace driver
