#pragma once
// The host's decimals worked on their decimal digits, so that nothing passes through a binary
// double on the way to an integer, a currency amount or a text.
#include "host/Variant.h"

#include <cstdint>
#include <string>

namespace host {

// A scale up to 28 and a sign of 0 or 0x80.
bool IsValidDecimal(const Decimal& value);
bool IsNegative(const Decimal& value);
bool IsZero(const Decimal& value);
// The magnitude's digits without leading zeros; "0" for zero.
std::string MagnitudeDigits(const Decimal& value);
// The value in units of 10 to the power -scale, rounded to the nearest with ties to even; false
// when it lies outside the 64-bit range.
bool ToScaledInteger(const Decimal& value, int scale, int64_t& out);
// The nearest double.
double DecimalToDouble(const Decimal& value);
// Digits, the separator and the fraction without trailing zeros; "-" before a value below zero.
std::string DecimalText(const Decimal& value, char separator);

} // namespace host
