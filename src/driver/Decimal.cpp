/*
 * Does exact signed decimal arithmetic on a string of digits, with a count telling how many of
 * them stand after the point. Parsing, conversion and each operation hand raw digits, sign and
 * scale to the private constructor, where Normalize restores one common shape. The other methods
 * index into the digits relying on that shape. Doubles appear only at the two ends: they enter
 * through their decimal text and leave through a text conversion.
 */
#include "driver/Decimal.h"

#include "platform/Exceptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace driver {

namespace {

// Adds one to a string of decimal digits (the magnitude grows by one digit on a carry out).
void IncrementDigits(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    // Reached only when no digit could absorb the carry: "199" stops early as "200", while "99"
    // has become "00" here and ends as "100". An empty string becomes "1".
    digits.insert(digits.begin(), '1');
}

// With leading zeros skipped, the longer string is the larger number, and at equal length text
// order is numeric order. An all-zero string shrinks to an empty view and so ranks below any other
// magnitude.
int CompareMagnitudes(const std::string& a, const std::string& b) {
    // both without surplus leading zeros and of the same scale
    std::size_t za = std::min(a.find_first_not_of('0'), a.size());
    std::size_t zb = std::min(b.find_first_not_of('0'), b.size());
    std::string_view va(a.data() + za, a.size() - za), vb(b.data() + zb, b.size() - zb);
    if (va.size() != vb.size())
        return va.size() < vb.size() ? -1 : 1;
    int c = va.compare(vb);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

[[noreturn]] void NotANumber(std::string_view text) {
    throw platform::EConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

} // namespace

Decimal::Decimal(bool negative, std::string digits, int scale)
    : negative_(negative), digits_(std::move(digits)), scale_(scale) {
    Normalize();
}

// Establishes the invariant the other methods index by: scale_ is not negative, at least one digit
// stands before the point, and no further leading zeros are kept. Digits "5" with scale 3 become
// "0005", that is 0.005; "007" with scale 0 becomes "7".
void Decimal::Normalize() {
    // A negative scale means trailing integer zeros, so "1" with scale -3 becomes "1000" with
    // scale 0.
    if (scale_ < 0) {
        digits_.append(std::size_t(-scale_), '0');
        scale_ = 0;
    }
    if (digits_.size() < std::size_t(scale_) + 1)
        digits_.insert(0, std::size_t(scale_) + 1 - digits_.size(), '0');
    std::size_t surplus = digits_.size() - (std::size_t(scale_) + 1);
    std::size_t zeros = std::min(digits_.find_first_not_of('0'), digits_.size());
    // The surplus limit keeps the integer digit and the fraction in place even when all digits are
    // zero.
    digits_.erase(0, std::min(surplus, zeros));
    // Zero never carries a sign; Compare depends on this, because it decides by sign first.
    if (IsZero())
        negative_ = false;
}

Decimal Decimal::FromInteger(int64_t value) {
    return FromScaled(value, 0);
}

Decimal Decimal::FromScaled(int64_t value, int scale) {
    // Negating in unsigned arithmetic also covers the smallest int64_t, whose magnitude does not
    // fit the signed type.
    uint64_t magnitude = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
    return Decimal(value < 0, std::to_string(magnitude), scale);
}

Decimal Decimal::FromDouble(double value) {
    if (!std::isfinite(value))
        throw platform::EConvertError("not a finite number");
    // Fixed notation writes out all zeros, over 300 characters for extreme doubles, hence the
    // large buffer.
    char buffer[512];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return Parse(std::string_view(buffer, std::size_t(result.ptr - buffer)));
}

// Collects the digits without the point and counts those after it, so "12.34" gives "1234" with
// scale 2. A point may lack digits on one side (".5", "5."), but not on both.
Decimal Decimal::Parse(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    std::string digits;
    int scale = 0;
    bool any = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, any = true)
        digits.push_back(text[i]);
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, any = true) {
            digits.push_back(text[i]);
            ++scale;
        }
    }
    if (!any)
        NotANumber(text);
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool minus = false;
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            minus = text[i++] == '-';
        int exponent = 0;
        bool expDigits = false;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, expDigits = true) {
            exponent = exponent * 10 + (text[i] - '0');
            // Checked after each digit, this keeps the int from overflowing and bounds the zeros
            // Normalize may have to add.
            if (exponent > 100000)
                NotANumber(text);
        }
        if (!expDigits)
            NotANumber(text);
        // The exponent only moves the point: "12.34e1" has scale 2 - 1 = 1 and reads 123.4.
        scale += minus ? exponent : -exponent;
    }
    if (i != text.size())
        NotANumber(text);
    return Decimal(negative, digits, scale);
}

Decimal Decimal::Abs() const {
    return Decimal(false, digits_, scale_);
}

Decimal Decimal::Negated() const {
    return Decimal(!negative_, digits_, scale_);
}

// Long multiplication, one row per digit of a, with the scales added. 1.2 x 0.5 multiplies "12" by
// "05" to "0060" with scale 2, which is 0.60.
Decimal Decimal::operator*(const Decimal& other) const {
    const std::string& a = digits_;
    const std::string& b = other.digits_;
    std::string product(a.size() + b.size(), '0');
    for (std::size_t i = a.size(); i-- > 0;) {
        int carry = 0;
        for (std::size_t j = b.size(); j-- > 0;) {
            int sum = (product[i + j + 1] - '0') + (a[i] - '0') * (b[j] - '0') + carry;
            product[i + j + 1] = char('0' + sum % 10);
            carry = sum / 10;
        }
        // No earlier row has reached this place, so it still holds '0', and the carry is at most
        // 9: the result stays one digit.
        product[i] = char(product[i] + carry);
    }
    return Decimal(negative_ != other.negative_, product, scale_ + other.scale_);
}

// Pads both operands to the larger scale, then adds magnitudes for equal signs or subtracts the
// smaller from the larger for different ones. The extra leading place takes a carry out.
Decimal Decimal::operator+(const Decimal& other) const {
    int scale = std::max(scale_, other.scale_);
    std::string a = digits_ + std::string(std::size_t(scale - scale_), '0');
    std::string b = other.digits_ + std::string(std::size_t(scale - other.scale_), '0');
    std::size_t width = std::max(a.size(), b.size()) + 1;
    a.insert(0, width - a.size(), '0');
    b.insert(0, width - b.size(), '0');
    bool negative = negative_;
    // Subtracting the smaller magnitude guarantees that no borrow is left over, and the result
    // takes the sign of the larger.
    if (negative_ != other.negative_ && a < b) { // equal widths: the text order is the numeric one
        std::swap(a, b);
        negative = other.negative_;
    }
    std::string sum(width, '0');
    int carry = 0;
    for (std::size_t i = width; i-- > 0;) {
        int d = negative_ == other.negative_ ? (a[i] - '0') + (b[i] - '0') + carry
                                             : (a[i] - '0') - (b[i] - '0') + carry;
        // A carry of -1 is a borrow: for 2 - 5, d is -3, the digit stored is 7 and the next place
        // is reduced by one.
        carry = d < 0 ? -1 : d / 10;
        sum[i] = char('0' + (d + 10) % 10);
    }
    return Decimal(negative, sum, scale);
}

Decimal Decimal::AwayFromZeroByUnit() const {
    std::string digits = digits_;
    IncrementDigits(digits);
    return Decimal(negative_, digits, scale_);
}

// Only the scale changes; a negative places multiplies, so 1.23 shifted by -3 is 1230.
Decimal Decimal::Shifted(int places) const {
    return Decimal(negative_, digits_, scale_ + places);
}

Decimal Decimal::Rounded(int decimals, RoundMode mode) const {
    if (scale_ <= decimals)
        return Decimal(negative_, digits_ + std::string(std::size_t(decimals - scale_), '0'), decimals);
    std::size_t drop = std::size_t(scale_ - decimals);
    // With decimals not negative at least one digit is kept, since there is an integer digit in
    // front of the scale_ fraction digits.
    std::string kept = digits_.substr(0, digits_.size() - drop);
    std::string_view dropped(digits_.data() + kept.size(), drop);
    bool up = false;
    if (mode == RoundMode::HalfAwayFromZero) {
        up = dropped[0] >= '5';
    } else {
        // Looks past the first dropped digit to tell an exact half from more. To two places under
        // HalfEven, 2.345 stays 2.34, 2.355 gives 2.36 and 2.3451 gives 2.35.
        bool beyondHalf = dropped.find_first_not_of('0', 1) != std::string_view::npos;
        if (dropped[0] != '5')
            up = dropped[0] > '5';
        else if (beyondHalf)
            up = true;
        else
            up = !kept.empty() && (kept.back() - '0') % 2 == 1;
    }
    if (up)
        IncrementDigits(kept);
    return Decimal(negative_, kept, decimals);
}

Decimal Decimal::Truncated(int decimals) const {
    if (scale_ <= decimals)
        return Rounded(decimals, RoundMode::HalfEven); // nothing dropped
    std::size_t drop = std::size_t(scale_ - decimals);
    return Decimal(negative_, digits_.substr(0, digits_.size() - drop), decimals);
}

int Decimal::FractionDigit(int place) const {
    if (place < 1 || place > scale_)
        return 0;
    // For 1.23 the digits are "123" and the scale 2, so place 1 reads index 3 - 2 + 1 - 1 = 1, the
    // digit 2.
    return digits_[digits_.size() - std::size_t(scale_) + std::size_t(place) - 1] - '0';
}

std::string Decimal::IntegerDigits() const {
    return digits_.substr(0, digits_.size() - std::size_t(scale_));
}

std::string Decimal::FractionDigits() const {
    return digits_.substr(digits_.size() - std::size_t(scale_));
}

std::string Decimal::Format(int minIntDigits, int decimals, char separator) const {
    // Rounding comes before the sign is read, so -0.004 with two decimals prints "0.00" without a
    // minus.
    Decimal r = Rounded(decimals, RoundMode::HalfAwayFromZero);
    std::string integer = r.IntegerDigits();
    if (integer.size() < std::size_t(minIntDigits))
        integer.insert(0, std::size_t(minIntDigits) - integer.size(), '0');
    std::string text = r.negative_ ? "-" : "";
    text += integer;
    if (decimals > 0) {
        text.push_back(separator);
        text += r.FractionDigits();
    }
    return text;
}

platform::DecimalDigits Decimal::Digits() const {
    platform::DecimalDigits d;
    const std::size_t first = digits_.find_first_not_of('0');
    if (first == std::string::npos)
        return d;
    d.negative = negative_;
    d.digits = digits_.substr(first);
    // The exponent places the point relative to the first nonzero digit: 12.5 gives "125" and 2,
    // 0.05 gives "5" and -1. Zero returns the default DecimalDigits.
    d.exponent = int(digits_.size() - first) - scale_;
    return d;
}

int64_t Decimal::ToInteger() const {
    // Fraction digits are tolerated while they are all zero, so 5.00 converts to 5.
    std::string fraction = FractionDigits();
    if (fraction.find_first_not_of('0') != std::string::npos)
        throw platform::EConvertError("not a whole number");
    uint64_t magnitude = 0;
    const uint64_t limit = negative_ ? uint64_t(std::numeric_limits<int64_t>::max()) + 1
                                     : uint64_t(std::numeric_limits<int64_t>::max());
    for (char c : IntegerDigits()) {
        uint64_t digit = uint64_t(c - '0');
        // Tests before multiplying, so magnitude never passes the limit, which is one larger for
        // negative values.
        if (magnitude > (limit - digit) / 10)
            throw platform::EConvertError("number out of range");
        magnitude = magnitude * 10 + digit;
    }
    return negative_ ? int64_t(0 - magnitude) : int64_t(magnitude);
}

double Decimal::ToDouble() const {
    std::string text = (negative_ ? "-" : "") + digits_ + "e-" + std::to_string(scale_);
    double value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars leaves value untouched when out of range, for overflow and underflow alike, so
    // the count of integer digits decides between infinity and zero.
    if (result.ec == std::errc::result_out_of_range) {
        bool huge = digits_.size() > std::size_t(scale_) + 1; // integer digits beyond the first
        value = huge ? std::numeric_limits<double>::infinity() : 0.0;
        return negative_ ? -value : value;
    }
    return value;
}

int Compare(const Decimal& a, const Decimal& b) {
    if (a.negative_ != b.negative_)
        return a.negative_ ? -1 : 1;
    // Padding to a common scale makes 1.5 and 1.50 equal.
    int scale = std::max(a.scale_, b.scale_);
    std::string da = a.digits_ + std::string(std::size_t(scale - a.scale_), '0');
    std::string db = b.digits_ + std::string(std::size_t(scale - b.scale_), '0');
    int c = CompareMagnitudes(da, db);
    return a.negative_ ? -c : c;
}

} // namespace driver
