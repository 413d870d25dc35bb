/*
 * Rounds on the digits of the number's decimal text, so that binary remainders do not decide the
 * result.
 */
#include "addin2/RoundHalfUp.h"

#include "driver/Decimal.h"
#include "driver/NumberFormat.h"
#include "platform/Exceptions.h"

#include <cstdlib>
#include <string>

namespace addin2 {

namespace {
constexpr int MaxDigits = 6;
constexpr char Point = '.';

int64_t PowerOfTen(int32_t n) {
    int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}
} // namespace

double RoundHalfUp(int32_t digits, double value) {
    if (digits < 0 || digits > MaxDigits)
        throw platform::Exception("RoundHalfUp: digits out of range");
    const int64_t multiplier = PowerOfTen(digits);
    // RoundHalfUp(2, 1.005) formats as 1.00500 and drops the last digit to leave 1.0050; next is
    // the 5 after 1.00, the units are 100, and 101 / 100 gives 1.01.
    std::string text = driver::FormatFloat("0." + std::string(std::size_t(digits + 3), '0'),
                                           driver::Decimal::FromDouble(value), Point);
    text.pop_back();
    const std::size_t point = text.find(Point);
    const int next = text[point + std::size_t(digits) + 1] - '0';
    text.resize(point + (digits == 0 ? 0 : std::size_t(digits) + 1));
    // The sign is read from the text, because -0.00 parses to a plain 0 that no longer shows it.
    const bool negative = text.front() == '-';
    std::string units = text;
    if (digits > 0)
        units.erase(point, 1);
    int64_t r = std::strtoll(units.c_str(), nullptr, 10);
    // The unit moves the value away from zero, so a negative value rounds like its magnitude.
    if (next >= 5)
        r += negative ? -1 : 1;
    return double(r) / double(multiplier);
}

} // namespace addin2
