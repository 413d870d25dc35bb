#pragma once
// Conversions between texts and numbers or dates under the process-wide formats (Formats()),
// implemented in convert/.
// A date is a date-time value: days since 1899-12-30, the time of day as the fraction.
#include "platform/FormatSettings.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

using TDateTime = double;

// Day number of 1899-12-30 when 0001-01-01 is day 1.
constexpr int32_t DateDelta = 693594;

// The text without the characters up to blank (codes 0 to 0x20) at either end.
std::string Trim(std::string_view text);

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
// False for a day that does not exist (years 1 to 9999).
bool TryEncodeDate(int year, int month, int day, TDateTime& date);
void DecodeDate(TDateTime date, int& year, int& month, int& day);

// A decimal number: blanks around it, a sign, digits with Formats().DecimalSeparator between
// them, an exponent. Numbers beyond the range of a double are not valid.
bool TryStrToFloat(std::string_view text, double& value);
// Raises EConvertError "'%s' is not a valid floating point value".
double StrToFloat(std::string_view text);

// A 32-bit integer: leading blanks, a sign, decimal digits or "$"/"0x" and hexadecimal digits.
bool TryStrToInt(std::string_view text, int32_t& value);
// Raises EConvertError "'%s' is not a valid integer value".
int32_t StrToInt(std::string_view text);

// Day, month and year in the order of Formats().ShortDateFormat, separated by
// Formats().DateSeparator; blanks around the numbers; a year of up to two digits lies within
// 50 years before the current one or after it; two numbers are a day and month of this year.
bool TryStrToDate(std::string_view text, TDateTime& date);
// Raises EConvertError "'%s' is not a valid date".
TDateTime StrToDate(std::string_view text);

// Fixed notation with the given decimals and decimal point. The value is rounded on its 15
// significant decimal digits, halves away from zero, so 2.675 gives 2.68 as it reads.
std::string FloatToFixed(double value, int decimals, char decimalPoint);

// The shortest text of 15 significant digits: fixed notation, or scientific for values below
// 0.00001 or of more than 15 integer digits; Formats().DecimalSeparator as decimal point.
std::string FloatToStr(double value);

// A number as its decimal digits: 0.d1d2... x 10^exponent; the first digit is not 0 unless the value
// is 0.
struct DecimalDigits {
    bool negative = false;
    std::string digits = "0";
    int exponent = 0;
};

// Picture formats: "0" a digit, "#" a digit when needed, the first "." the decimal point
// (Formats().DecimalSeparator), "..." or '...' literal text, up to three sections separated by ";"
// for positive, negative and zero values; other characters stand as they are, before the number
// when written before the first digit, after it otherwise.
std::string FormatFloat(std::string_view format, double value);
// The same on exact digits (rounded on all of them), with the given decimal point.
std::string FormatFloat(std::string_view format, const DecimalDigits& value, char decimalPoint);

// "d", "dd", "m", "mm", "yy", "yyyy", "/" (Formats().DateSeparator), "..." or '...' literal text;
// other characters stand as they are.
std::string FormatDateTime(std::string_view format, TDateTime date);
// The date in Formats().ShortDateFormat.
std::string DateToStr(TDateTime date);

// Sets Formats().ShortDateFormat for the guard's lifetime and puts the previous one back.
class ScopedShortDateFormat {
public:
    explicit ScopedShortDateFormat(std::string format);
    ~ScopedShortDateFormat();
    ScopedShortDateFormat(const ScopedShortDateFormat&) = delete;
    ScopedShortDateFormat& operator=(const ScopedShortDateFormat&) = delete;

private:
    std::string saved_;
};

} // namespace platform
