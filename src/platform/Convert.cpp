/*
 * Turns text into numbers and dates and back, using the separators and date order in Formats().
 * Finite numbers are printed from SignificantDigits, which reduces a double to 15 decimal digits;
 * FloatToFixed and FormatFloat then round those digits in FixedParts, so binary residue beyond
 * them cannot tip a half. The Try functions return false on bad text and write their result only
 * on success; the StrTo functions wrap them and throw EConvertError. Dates pass through a day
 * count from 1970-01-01 that is shifted to the 1899-12-30 base.
 */
#include "platform/Convert.h"

#include "platform/Clock.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <vector>

namespace platform {

std::string Trim(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and Cyrillic
    // letters would be trimmed as blanks.
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ')
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ')
        --end;
    return std::string(text.substr(begin, end - begin));
}

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years run from March here, so January and February belong to the year before and a leap day
    // comes last: 2000-02-29 has y = 1999 and doy = 365.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first; yoe then stays within 0
    // to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. For 1970-01-01, era = 4, yoe = 369, doy = 306 and doe =
    // 135080, which sum to 719468, so the result is 0.
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. The era's last day, doe = 146096, becomes
    // 145999 and gives year 399; undivided by this correction it would give 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    // mp counts from March = 0, so 10 and 11 are January and February, which the next line moves
    // back into the following calendar year.
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(yoe + era * 400 + (month <= 2));
}

// 1899-12-30, date-time 0, counted from 1970-01-01.
constexpr int64_t DateTimeEpoch = -25569;

// The 15 significant digits of a finite value: value = 0.d1d2...d15 x 10^exponent.
struct Digits {
    bool negative = false;
    std::string digits; // 15 characters, the first not 0 unless the value is 0
    int exponent = 0;
};

Digits SignificantDigits(double value) {
    Digits result;
    result.negative = std::signbit(value);
    char buffer[64];
    // Precision 14 puts one digit before the point and 14 after it, so the exponent's sign is at
    // index 17. These offsets hold for finite values only; callers divert the others to NonFinite
    // first.
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 14);
    std::string_view text(buffer, std::size_t(end - buffer)); // d.ddddddddddddddde+XX
    result.digits.push_back(text[0]);
    result.digits.append(text.substr(2, 14));
    int exponent = 0;
    // from_chars accepts a minus but no plus, hence the skip.
    std::from_chars(text.data() + 17 + (text[17] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    // Moves the point before the first digit: 123.45 prints as 1.2345e+02 and gets exponent 3.
    result.exponent = exponent + 1;
    if (result.digits[0] == '0')
        result.exponent = 0;
    return result;
}

// Rounds the digits to 1 <= keep leading digits, halves away from zero; the exponent grows on a
// carry out of the first digit.
void RoundDigits(Digits& d, int keep) {
    if (keep >= int(d.digits.size()))
        return;
    // The first dropped digit alone decides, which is what rounds halves away from zero.
    bool up = d.digits[std::size_t(keep)] >= '5';
    d.digits.resize(std::size_t(keep));
    if (!up)
        return;
    int i = keep - 1;
    for (; i >= 0; --i) {
        if (d.digits[std::size_t(i)] == '9') {
            d.digits[std::size_t(i)] = '0';
        } else {
            ++d.digits[std::size_t(i)];
            break;
        }
    }
    if (i < 0) { // 99.9 became 100
        // All kept digits were 9 and are now 0. Dropping the last one keeps the length at `keep`;
        // FixedParts later pads the place gained by the larger exponent. With one decimal, 99.95
        // goes from "999" to "100", exponent 3, and is laid out as 100.0.
        d.digits.insert(d.digits.begin(), '1');
        d.digits.pop_back();
        ++d.exponent;
    }
}

// Integer and fraction digits of the value with exactly `decimals` decimals, rounded.
void FixedParts(double value, int decimals, bool& negative, std::string& integer, std::string& fraction) {
    // Needs decimals of 0 or more, since the count is cast to an unsigned length.
    Digits d = SignificantDigits(value);
    negative = d.negative;
    if (d.digits[0] == '0') {
        integer.assign(1, '0');
        fraction.assign(std::size_t(decimals), '0');
        negative = false;
        return;
    }
    // Number of digits from the first significant one to the last decimal shown. 1234.565 with two
    // decimals has exponent 4, so 6 digits are kept and the next one, 5, rounds it to 1234.57. For
    // 0.004 with one decimal it is -1, and nothing remains.
    int keep = d.exponent + decimals;
    if (keep < 0) {
        d.digits.clear();
    } else if (keep == 0) {
        // Only the rounding digit is left: 0.5 and more rounds up to one unit of the last place.
        bool up = d.digits[0] >= '5';
        // 0.006 with two decimals has exponent -2 and digit 6: it becomes the digit 1 with
        // exponent -1, laid out as 0.01.
        d.digits.assign(up ? 1 : 0, '1');
        if (up)
            d.exponent += 1;
    } else {
        RoundDigits(d, keep);
    }
    // Lay the digits out around the decimal point; digit j stands for 10^(exponent - 1 - j).
    std::string all = d.digits;
    int exponent = d.exponent;
    if (exponent < 0) {
        all.insert(0, std::size_t(-exponent), '0');
        exponent = 0;
    }
    // Values with more integer places than digits, such as 1e20, are filled up with zeros here, so
    // both substr calls below stay in range.
    std::size_t needed = std::size_t(exponent + decimals);
    if (all.size() < needed)
        all.append(needed - all.size(), '0');
    integer = all.substr(0, std::size_t(exponent));
    fraction = all.substr(std::size_t(exponent), std::size_t(decimals));
    std::size_t firstNonZero = integer.find_first_not_of('0');
    integer = firstNonZero == std::string::npos ? "0" : integer.substr(firstNonZero);
    // A negative value that rounds to zero loses its sign: -0.004 with two decimals reads 0.00.
    if (integer == "0" && fraction.find_first_not_of('0') == std::string::npos)
        negative = false;
}

std::string NonFinite(double value) {
    // Tested first because NaN fails the comparison below and would come out as INF.
    if (std::isnan(value))
        return "NAN";
    return value < 0 ? "-INF" : "INF";
}

[[noreturn]] void ConvertErrorFmt(const char* format, std::string_view text) {
    std::string message(format);
    // The format must contain %s; otherwise find returns npos and replace throws std::out_of_range
    // instead of the conversion error.
    message.replace(message.find("%s"), 2, text);
    throw EConvertError(message);
}

} // namespace

bool IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month) {
    // The month indexes the table unchecked, so it must be 1 to 12.
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& date) {
    // The order matters: the month is tested before DaysInMonth uses it.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    date = TDateTime(DaysFromCivil(year, month, day) - DateTimeEpoch);
    return true;
}

void DecodeDate(TDateTime date, int& year, int& month, int& day) {
    // floor drops the time of day: 2.75 is day 2, 1900-01-01.
    CivilFromDays(int64_t(std::floor(date)) + DateTimeEpoch, year, month, day);
}

bool TryStrToFloat(std::string_view text, double& value) {
    std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos)
        return false;
    std::size_t end = text.find_last_not_of(' ') + 1;
    std::string_view s = text.substr(begin, end - begin);

    std::size_t i = 0;
    bool negative = false;
    // s holds at least one character that is not blank, so s[0] exists. The sign is kept apart
    // because from_chars rejects a leading plus.
    if (s[i] == '+' || s[i] == '-')
        negative = s[i++] == '-';
    std::string number; // the number in the form std::from_chars reads
    int digits = 0;
    int magnitude = 0; // decimal places before the point from the first digit that is not 0
    bool significant = false;
    for (; i < s.size() && IsDigit(s[i]); ++i, ++digits) {
        number.push_back(s[i]);
        significant = significant || s[i] != '0';
        // Together with the loop below this gives the place of the first nonzero digit: 3 for
        // "00123", -2 for "0.001".
        magnitude += significant ? 1 : 0;
    }
    if (i < s.size() && s[i] == Formats().DecimalSeparator) {
        number.push_back('.');
        for (++i; i < s.size() && IsDigit(s[i]); ++i, ++digits) {
            number.push_back(s[i]);
            if (!significant && s[i] == '0')
                --magnitude;
            significant = significant || s[i] != '0';
        }
    }
    // A lone sign or separator fails here, while digits on just one side of the separator are
    // enough.
    if (digits == 0)
        return false;
    long exponent = 0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        number.push_back('e');
        ++i;
        std::size_t expStart = number.size();
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            number.push_back(s[i++]);
        std::size_t expDigits = 0;
        for (; i < s.size() && IsDigit(s[i]); ++i, ++expDigits)
            number.push_back(s[i]);
        if (expDigits == 0)
            return false;
        std::string_view exp(number.data() + expStart, number.size() - expStart);
        // Longer exponents might not fit a long. The number is used only to tell overflow from
        // underflow, so a huge value of the right sign will do.
        if (exp.size() > 9)
            exponent = exp[0] == '-' ? -999999999 : 999999999;
        else
            std::from_chars(exp.data() + (exp[0] == '+' ? 1 : 0), exp.data() + exp.size(), exponent);
    }
    if (i != s.size())
        return false;
    double parsed = 0;
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), parsed);
    if (ec == std::errc::result_out_of_range) {
        // from_chars reports both range errors with the same code. "1e400" gives 1 + 400 and is
        // rejected; "1e-400" gives 1 - 400 and becomes zero.
        if (magnitude + exponent > 0) // too large; too small is zero
            return false;
        parsed = 0;
    } else if (ec != std::errc() || ptr != number.data() + number.size()) {
        return false;
    }
    value = negative ? -parsed : parsed;
    return true;
}

double StrToFloat(std::string_view text) {
    double value = 0;
    if (!TryStrToFloat(text, value))
        ConvertErrorFmt("'%s' is not a valid floating point value", text);
    return value;
}

bool TryStrToInt(std::string_view text, int32_t& value) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Rejects empty text as well as a sign or prefix with no digits after it.
    if (i == text.size())
        return false;
    int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        int digit = IsDigit(c)                           ? c - '0'
                    : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                         : -1;
        if (digit < 0)
            return false;
        magnitude = magnitude * base + digit;
        // Checking after each digit keeps magnitude far from overflowing 64 bits, however long the
        // text is.
        if (magnitude > int64_t(std::numeric_limits<uint32_t>::max()))
            return false;
    }
    int64_t result = negative ? -magnitude : magnitude;
    // "$FFFFFFFF" becomes -1. Decimal 4294967295 also passes the loop but fails the range check
    // below, as does "-$FFFFFFFF".
    if (base == 16 && !negative && magnitude <= int64_t(std::numeric_limits<uint32_t>::max()))
        result = int32_t(uint32_t(magnitude)); // hexadecimal literals take all 32 bits
    if (result < std::numeric_limits<int32_t>::min() || result > std::numeric_limits<int32_t>::max())
        return false;
    value = int32_t(result);
    return true;
}

int32_t StrToInt(std::string_view text) {
    int32_t value = 0;
    if (!TryStrToInt(text, value))
        ConvertErrorFmt("'%s' is not a valid integer value", text);
    return value;
}

bool TryStrToDate(std::string_view text, TDateTime& date) {
    enum class Order { DMY, MDY, YMD } order = Order::DMY;
    for (char c : Formats().ShortDateFormat) {
        // Setting bit 0x20 lower-cases ASCII letters. The first d, m or y settles the order; a
        // format with none of them means day first.
        char lower = char(c | 0x20);
        if (lower == 'd' || lower == 'm' || lower == 'y') {
            order = lower == 'd' ? Order::DMY : lower == 'm' ? Order::MDY : Order::YMD;
            break;
        }
    }
    const char separator = Formats().DateSeparator;
    std::size_t pos = 0;
    auto skipBlanks = [&] {
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
    };
    auto scanNumber = [&](int& number, int& digits) {
        skipBlanks();
        number = 0;
        digits = 0;
        // Stopping at four digits keeps number small; a fifth digit is left unread and makes the
        // separator or end check fail.
        for (; pos < text.size() && IsDigit(text[pos]) && digits < 4; ++pos, ++digits)
            number = number * 10 + (text[pos] - '0');
        return digits > 0;
    };
    auto scanSeparator = [&] {
        skipBlanks();
        if (pos < text.size() && text[pos] == separator) {
            ++pos;
            return true;
        }
        return false;
    };

    int n1, n2, n3 = 0, d1, d2, d3 = 0;
    if (!scanNumber(n1, d1) || !scanSeparator() || !scanNumber(n2, d2))
        return false;
    // A second separator demands a third number, so text that ends on one is rejected.
    bool three = scanSeparator();
    if (three && !scanNumber(n3, d3))
        return false;
    skipBlanks();
    if (pos != text.size())
        return false;

    int year, month, day, yearDigits;
    if (!three) {
        year = Now().year;
        yearDigits = 4;
        // Without a year, both other orders put the month first.
        month = order == Order::DMY ? n2 : n1;
        day = order == Order::DMY ? n1 : n2;
    } else if (order == Order::DMY) {
        day = n1, month = n2, year = n3, yearDigits = d3;
    } else if (order == Order::MDY) {
        month = n1, day = n2, year = n3, yearDigits = d3;
    } else {
        year = n1, yearDigits = d1, month = n2, day = n3;
    }
    // The digit count matters as well as the value: "09" gets a century, "0009" stays year 9.
    if (year <= 99 && yearDigits <= 2) {
        constexpr int Window = 50;
        int centuryBase = Now().year - Window;
        // In 2009 centuryBase is 1959 and the century added is 1900. Then 59 gives 1959, while 58
        // gives 1958, below the base, and moves to 2058.
        year += centuryBase / 100 * 100;
        if (year < centuryBase)
            year += 100;
    }
    return TryEncodeDate(year, month, day, date);
}

TDateTime StrToDate(std::string_view text) {
    TDateTime date = 0;
    if (!TryStrToDate(text, date))
        ConvertErrorFmt("'%s' is not a valid date", text);
    return date;
}

std::string FloatToFixed(double value, int decimals, char decimalPoint) {
    if (!std::isfinite(value))
        return NonFinite(value);
    bool negative;
    std::string integer, fraction;
    FixedParts(value, decimals, negative, integer, fraction);
    std::string out = negative ? "-" : "";
    out += integer;
    if (decimals > 0) {
        out.push_back(decimalPoint);
        out += fraction;
    }
    return out;
}

std::string FloatToStr(double value) {
    if (!std::isfinite(value))
        return NonFinite(value);
    Digits d = SignificantDigits(value);
    if (d.digits[0] == '0')
        return "0";
    // The first digit is not 0 at this point, so the search succeeds.
    std::size_t last = d.digits.find_last_not_of('0');
    d.digits.resize(last + 1);
    std::string out = d.negative ? "-" : "";
    const char point = Formats().DecimalSeparator;
    // Exponent 15 still prints in full, but 1e15 has exponent 16 and reads 1E15. At the other end
    // 0.00001 has exponent -4 and stays fixed, while 0.000001 reads 1E-6.
    if (d.exponent > 15 || d.exponent < -4) {
        out.push_back(d.digits[0]);
        if (d.digits.size() > 1) {
            out.push_back(point);
            out.append(d.digits.begin() + 1, d.digits.end());
        }
        out.push_back('E');
        out += std::to_string(d.exponent - 1);
    } else if (d.exponent <= 0) {
        out += "0";
        out.push_back(point);
        out.append(std::size_t(-d.exponent), '0');
        out += d.digits;
    } else {
        std::string integer =
            d.digits.substr(0, std::min<std::size_t>(d.digits.size(), std::size_t(d.exponent)));
        // Restores zeros cut from the end of the integer part: 1200 is held as "12" with exponent
        // 4.
        integer.append(std::size_t(d.exponent) - integer.size(), '0');
        out += integer;
        if (d.digits.size() > std::size_t(d.exponent)) {
            out.push_back(point);
            out.append(d.digits, std::size_t(d.exponent));
        }
    }
    return out;
}

namespace {

// One section of a picture format, split into its parts.
struct Picture {
    // Literal text with its quotes removed, placed before and after the number.
    std::string prefix, suffix;
    int integerZeros = 0;  // digits always shown before the point
    int decimalZeros = 0;  // decimals always shown
    int decimalDigits = 0; // decimals shown at most
    bool hasPoint = false;
};

std::vector<std::string> SplitSections(std::string_view format) {
    // Starting with one section means even an empty format yields sections[0].
    std::vector<std::string> sections(1);
    char quote = 0;
    for (char c : format) {
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            sections.emplace_back();
            continue;
        }
        // Quotes stay in the section, as ParsePicture needs them to recognise literals; a
        // semicolon between quotes lands here too and splits nothing.
        sections.back().push_back(c);
    }
    return sections;
}

Picture ParsePicture(std::string_view section) {
    Picture p;
    bool seenDigit = false, firstZero = false;
    int integerSlots = 0, zeroFrom = -1;
    for (std::size_t i = 0; i < section.size(); ++i) {
        char c = section[i];
        // Text between two placeholders counts as suffix, since a digit has been seen by then.
        std::string& literal = seenDigit ? p.suffix : p.prefix;
        if (c == '"' || c == '\'') {
            std::size_t close = section.find(c, i + 1);
            // An unclosed quote takes the rest of the section as literal.
            std::size_t end = close == std::string_view::npos ? section.size() : close;
            literal.append(section.substr(i + 1, end - i - 1));
            i = end;
        } else if (c == '0' || c == '#') {
            seenDigit = true;
            if (p.hasPoint) {
                ++p.decimalDigits;
                if (c == '0')
                    p.decimalZeros = p.decimalDigits;
            } else {
                if (c == '0' && !firstZero) {
                    firstZero = true;
                    zeroFrom = integerSlots;
                }
                ++integerSlots;
            }
        } else if (c == '.' && !p.hasPoint) {
            p.hasPoint = true;
        } else {
            literal.push_back(c);
        }
    }
    // Counts from the first 0 to the point, any # after it included: "#00#" gives 4 - 1 = 3.
    p.integerZeros = zeroFrom < 0 ? 0 : integerSlots - zeroFrom;
    return p;
}

} // namespace

std::string FormatFloat(std::string_view format, double value) {
    if (!std::isfinite(value))
        return NonFinite(value);
    std::vector<std::string> sections = SplitSections(format);
    std::size_t index = 0;
    bool signInSection = false;
    // Without a second section, or with an empty one, negatives use the first and get a minus
    // sign. A section of their own must show the sign itself.
    if (value < 0 && sections.size() > 1 && !sections[1].empty()) {
        index = 1;
        signInSection = true;
    }
    Picture p = ParsePicture(sections[index]);
    bool negative;
    std::string integer, fraction;
    FixedParts(value, p.decimalDigits, negative, integer, fraction);
    // Tests the rounded value, so 0.001 under a two-decimal picture uses the zero section. The
    // parts are then rebuilt, as that section may want another number of decimals.
    if (integer == "0" && fraction.find_first_not_of('0') == std::string::npos && sections.size() > 2 &&
        !sections[2].empty()) {
        p = ParsePicture(sections[2]);
        FixedParts(0.0, p.decimalDigits, negative, integer, fraction);
        signInSection = true;
    }
    // Removes only zeros beyond the compulsory decimals: 1.5 under "0.0##" goes from "500" to "5".
    while (int(fraction.size()) > p.decimalZeros && fraction.back() == '0')
        fraction.pop_back();
    // Lets the picture decide on the zero before the point: 0.5 reads .5 under "#.##" but 0.5
    // under "0.##".
    if (integer == "0")
        integer.clear();
    if (int(integer.size()) < p.integerZeros)
        integer.insert(0, std::size_t(p.integerZeros) - integer.size(), '0');
    std::string out;
    if (negative && !signInSection)
        out.push_back('-');
    out += p.prefix;
    out += integer;
    // The separator goes away with the last decimal, so 2 under "0.#" is just 2.
    if (!fraction.empty()) {
        out.push_back(Formats().DecimalSeparator);
        out += fraction;
    }
    return out + p.suffix;
}

std::string FormatDateTime(std::string_view format, TDateTime date) {
    int year, month, day;
    DecodeDate(date, year, month, day);
    auto padded = [](int value, std::size_t width) {
        std::string s = std::to_string(value);
        return s.size() < width ? std::string(width - s.size(), '0') + s : s;
    };
    std::string out;
    for (std::size_t i = 0; i < format.size();) {
        char c = format[i];
        char lower = char(c | 0x20);
        std::size_t run = 1;
        // Only d, m and y form runs, in either case; other characters are handled one at a time.
        while (i + run < format.size() && char(format[i + run] | 0x20) == lower &&
               (lower == 'd' || lower == 'm' || lower == 'y'))
            ++run;
        if (c == '"' || c == '\'') {
            std::size_t close = format.find(c, i + 1);
            std::size_t end = close == std::string_view::npos ? format.size() : close;
            out.append(format.substr(i + 1, end - i - 1));
            // With an unclosed quote this passes the end, and the loop condition stops there.
            i = end + 1;
            continue;
        }
        if (lower == 'y') {
            out += run <= 2 ? padded(year % 100, 2) : padded(year, 4);
        } else if (lower == 'm') {
            // Caps what one turn consumes, so "mmm" is read as "mm" followed by "m".
            run = std::min<std::size_t>(run, 2);
            out += run == 2 ? padded(month, 2) : std::to_string(month);
        } else if (lower == 'd') {
            run = std::min<std::size_t>(run, 2);
            out += run == 2 ? padded(day, 2) : std::to_string(day);
        } else if (c == '/') {
            out.push_back(Formats().DateSeparator);
        } else {
            out.push_back(c);
        }
        i += run;
    }
    return out;
}

std::string DateToStr(TDateTime date) {
    return FormatDateTime(Formats().ShortDateFormat, date);
}

// saved_ is initialised before the body overwrites the format. Nested guards must end in reverse
// order, or an outdated format is put back.
ScopedShortDateFormat::ScopedShortDateFormat(std::string format) : saved_(Formats().ShortDateFormat) {
    Formats().ShortDateFormat = std::move(format);
}

ScopedShortDateFormat::~ScopedShortDateFormat() {
    Formats().ShortDateFormat = saved_;
}

} // namespace platform
