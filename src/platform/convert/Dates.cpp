#include "platform/Clock.h"
#include "platform/Convert.h"
#include "platform/convert/ConvertShared.h"

#include <algorithm>
#include <cmath>

namespace platform {

using convert::ConvertErrorFmt;
using convert::IsDigit;

namespace {

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(yoe + era * 400 + (month <= 2));
}

// 1899-12-30, date-time 0, counted from 1970-01-01.
constexpr int64_t DateTimeEpoch = -25569;

} // namespace

bool IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& date) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    date = TDateTime(DaysFromCivil(year, month, day) - DateTimeEpoch);
    return true;
}

void DecodeDate(TDateTime date, int& year, int& month, int& day) {
    CivilFromDays(int64_t(std::floor(date)) + DateTimeEpoch, year, month, day);
}

bool TryStrToDate(std::string_view text, TDateTime& date) {
    enum class Order { DMY, MDY, YMD } order = Order::DMY;
    for (char c : Formats().ShortDateFormat) {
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
        month = order == Order::DMY ? n2 : n1;
        day = order == Order::DMY ? n1 : n2;
    } else if (order == Order::DMY) {
        day = n1, month = n2, year = n3, yearDigits = d3;
    } else if (order == Order::MDY) {
        month = n1, day = n2, year = n3, yearDigits = d3;
    } else {
        year = n1, yearDigits = d1, month = n2, day = n3;
    }
    if (year <= 99 && yearDigits <= 2) {
        constexpr int Window = 50;
        int centuryBase = Now().year - Window;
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
        while (i + run < format.size() && char(format[i + run] | 0x20) == lower &&
               (lower == 'd' || lower == 'm' || lower == 'y'))
            ++run;
        if (c == '"' || c == '\'') {
            std::size_t close = format.find(c, i + 1);
            std::size_t end = close == std::string_view::npos ? format.size() : close;
            out.append(format.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        if (lower == 'y') {
            out += run <= 2 ? padded(year % 100, 2) : padded(year, 4);
        } else if (lower == 'm') {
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

ScopedShortDateFormat::ScopedShortDateFormat(std::string format) : saved_(Formats().ShortDateFormat) {
    Formats().ShortDateFormat = std::move(format);
}

ScopedShortDateFormat::~ScopedShortDateFormat() {
    Formats().ShortDateFormat = saved_;
}

} // namespace platform
