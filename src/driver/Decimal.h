#pragma once
// An exact decimal number held as its digits: the money arithmetic of the driver rounds on these
// digits, never on binary doubles that merely happen to round right.
#include "platform/Convert.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace driver {

enum class RoundMode {
    HalfAwayFromZero, // what number formatting does
    HalfEven,         // what the receipt buffer does to prices and quantities
};

class Decimal {
public:
    Decimal() = default;
    static Decimal FromInteger(int64_t value);
    // value x 10^-scale
    static Decimal FromScaled(int64_t value, int scale);
    // The shortest decimal text that reads back as the same double. Infinities and NaNs have no
    // digits: they raise platform::EConvertError.
    static Decimal FromDouble(double value);
    // Plain decimal text: optional sign, digits, optional point and digits, optional exponent
    // ("12.34", "-0.5", "1e3"); anything else raises platform::EConvertError.
    static Decimal Parse(std::string_view text);

    bool IsNegative() const { return negative_; }
    bool IsZero() const { return digits_.find_first_not_of('0') == std::string::npos; }
    int Scale() const { return scale_; }

    Decimal Abs() const;
    Decimal Negated() const;
    Decimal operator*(const Decimal& other) const;
    Decimal operator+(const Decimal& other) const;
    // The magnitude grown by one unit of the last stored place (1.23 gives 1.24, -1.23 gives -1.24).
    Decimal AwayFromZeroByUnit() const;
    // value x 10^-places, exactly
    Decimal Shifted(int places) const;

    // Rounded to `decimals` fraction digits (exactly that many kept).
    Decimal Rounded(int decimals, RoundMode mode) const;
    // Cut after `decimals` fraction digits, towards zero.
    Decimal Truncated(int decimals) const;
    // The digit at the given place after the point (1 = tenths); 0 beyond the stored digits.
    int FractionDigit(int place) const;

    // At least minIntDigits integer digits, exactly `decimals` fraction digits (rounded half away
    // from zero), a leading "-" for a negative value, `separator` between (none when decimals is 0).
    std::string Format(int minIntDigits, int decimals, char separator) const;
    // The exact digits, as platform::FormatFloat takes them.
    platform::DecimalDigits Digits() const;

    // The value as an integer when the scale is 0 and it fits; raises platform::EConvertError
    // otherwise.
    int64_t ToInteger() const;
    // The nearest double.
    double ToDouble() const;

    friend int Compare(const Decimal& a, const Decimal& b);
    friend bool operator==(const Decimal& a, const Decimal& b) { return Compare(a, b) == 0; }
    friend bool operator<(const Decimal& a, const Decimal& b) { return Compare(a, b) < 0; }
    friend bool operator>(const Decimal& a, const Decimal& b) { return Compare(a, b) > 0; }
    friend bool operator<=(const Decimal& a, const Decimal& b) { return Compare(a, b) <= 0; }
    friend bool operator>=(const Decimal& a, const Decimal& b) { return Compare(a, b) >= 0; }

private:
    Decimal(bool negative, std::string digits, int scale);
    void Normalize();
    std::string IntegerDigits() const;
    std::string FractionDigits() const;

    bool negative_ = false;
    std::string digits_ = "0"; // magnitude, most significant first
    int scale_ = 0;            // how many of digits_ stand after the point
};

} // namespace driver
