/*
 * Checks the conversions between text and numbers or dates, largely by tables of inputs and
 * expected results. Many of these conversions read the process-wide Formats(), so such a test
 * first holds a ScopedFormats, which sets the separators and the short date order and restores
 * them at the end of the scope. Readers of text are checked for both acceptance and value, and
 * their throwing forms for the exception. Expected dates come from the Date helper, whose day
 * numbers the first tests pin down.
 */
#include "platform/Convert.h"

#include "platform/Clock.h"
#include "platform/Exceptions.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Sets the process-wide formats for one test and puts them back afterwards.
class ScopedFormats {
public:
    // The copy in saved_ is taken in the initializer list, before the body changes anything. Only
    // these three settings change; the others stay as they were.
    ScopedFormats(char decimal, char date, std::string shortDate = "dd/mm/yyyy") : saved_(Formats()) {
        Formats().DecimalSeparator = decimal;
        Formats().DateSeparator = date;
        Formats().ShortDateFormat = std::move(shortDate);
    }
    // Runs also when a failed ASSERT leaves the test early, so no setting leaks into the next
    // test. The whole structure is written back, so nested objects have to end in reverse order,
    // as scopes do.
    ~ScopedFormats() { Formats() = saved_; }

private:
    FormatSettings saved_;
};

// Encodes a date that has to exist. The check is an EXPECT because the fatal checks of gtest
// cannot stand in a function that returns a value; a bad date fails the test but lets it run on.
TDateTime Date(int y, int m, int d) {
    TDateTime date = 0;
    EXPECT_TRUE(TryEncodeDate(y, m, d, date));
    return date;
}

} // namespace

TEST(Dates, DayNumbersCountFromTheEndOf1899) {
    // Day 0 is 30 December 1899 and day 1 the 31st, which makes 1 January 1900 day 2.
    EXPECT_EQ(Date(1899, 12, 30), 0.0);
    EXPECT_EQ(Date(1900, 1, 1), 2.0);
    // DateDelta moves the count so that 1 January of year 1 is day 1. 15 March 2009 is day 39887
    // from the end of 1899, and 39887 + 693594 = 733481.
    EXPECT_EQ(Date(2009, 3, 15) + DateDelta, 733481.0);
    EXPECT_EQ(Date(1, 1, 1) + DateDelta, 1.0);
    TDateTime date;
    // 29 February needs a leap year: 2009 is none, 1900 is none because it divides by 100 but not
    // by 400, and 2000 is one.
    EXPECT_FALSE(TryEncodeDate(2009, 2, 29, date));
    EXPECT_TRUE(TryEncodeDate(2008, 2, 29, date));
    EXPECT_FALSE(TryEncodeDate(1900, 2, 29, date));
    EXPECT_TRUE(TryEncodeDate(2000, 2, 29, date));
    // Years run from 1 to 9999; one step beyond either end is refused, like a month 13 or a 31
    // April.
    EXPECT_FALSE(TryEncodeDate(0, 1, 1, date));
    EXPECT_FALSE(TryEncodeDate(10000, 1, 1, date));
    EXPECT_FALSE(TryEncodeDate(2009, 13, 1, date));
    EXPECT_FALSE(TryEncodeDate(2009, 4, 31, date));
}

TEST(Dates, DecodeGivesBackEveryEncodedDay) {
    // The years take in both ends of the range, leap and common centuries and both sides of day 0,
    // where day numbers turn negative. No days are left out in 1582: the present calendar's rules
    // hold for all years.
    for (int year : {1, 4, 100, 1582, 1899, 1900, 1999, 2000, 2009, 2100, 9999})
        for (int month = 1; month <= 12; ++month)
            for (int day = 1; day <= DaysInMonth(year, month); ++day) {
                int y, m, d;
                DecodeDate(Date(year, month, day), y, m, d);
                // One mismatch stops the test at once, since a fault in the day arithmetic would
                // otherwise be reported for thousands of days.
                ASSERT_EQ(std::tie(y, m, d), std::tie(year, month, day));
            }
    int y, m, d;
    DecodeDate(Date(2009, 3, 15) + 0.75, y, m, d); // the time of day is not part of the date
    EXPECT_EQ(d, 15);
}

struct FloatCase {
    const char* text;
    char separator;
    bool valid;
    double value;
};

class TextToFloat : public testing::TestWithParam<FloatCase> {};

TEST_P(TextToFloat, ReadsTheNumbersOfTheSeparatorInForce) {
    const FloatCase& c = GetParam();
    ScopedFormats formats(c.separator, '.');
    double value = -1;
    // Acceptance is asserted first and the value compared only for valid text, so the 0 in the
    // rejected rows carries no meaning.
    ASSERT_EQ(TryStrToFloat(c.text, value), c.valid) << c.text;
    if (c.valid) {
        EXPECT_EQ(value, c.value) << c.text;
    }
}

// Blanks around a number are allowed, blanks inside it are not. One side of the separator may lack
// digits but not both: ".5" and "5." are read, "." is refused. An exponent too small gives 0
// (1e-999), one too large is refused (1e999). Only the separator in force counts, so "12.5" fails
// under a comma.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextToFloat,
    testing::Values(FloatCase{"12.5", '.', true, 12.5}, FloatCase{"  12.50 ", '.', true, 12.5},
                    FloatCase{"-3", '.', true, -3}, FloatCase{"+3", '.', true, 3},
                    FloatCase{".5", '.', true, 0.5}, FloatCase{"5.", '.', true, 5},
                    FloatCase{"1e3", '.', true, 1000}, FloatCase{"1.5E-2", '.', true, 0.015},
                    FloatCase{"1e-999", '.', true, 0}, FloatCase{"0", '.', true, 0},
                    FloatCase{"12a", '.', false, 0}, FloatCase{"", '.', false, 0},
                    FloatCase{"   ", '.', false, 0}, FloatCase{".", '.', false, 0},
                    FloatCase{"1,5", '.', false, 0}, FloatCase{"1e", '.', false, 0},
                    FloatCase{"1e999", '.', false, 0}, FloatCase{"--1", '.', false, 0},
                    FloatCase{"inf", '.', false, 0}, FloatCase{"nan", '.', false, 0},
                    FloatCase{"1 2", '.', false, 0}, FloatCase{"12,5", ',', true, 12.5},
                    FloatCase{"12.5", ',', false, 0}, FloatCase{"-0,25", ',', true, -0.25}));

TEST(TextToFloat, RaisesTheConversionError) {
    ScopedFormats formats('.', '.');
    EXPECT_EQ(StrToFloat("2.5"), 2.5);
    try {
        StrToFloat("12a");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'12a' is not a valid floating point value");
    }
}

// Leading blanks are skipped, but a trailing one makes the text invalid, unlike in TryStrToFloat.
// Both "$" and "0x" start a hexadecimal number and need digits after them. The range is that of
// int32_t: 2147483647 is read, 2147483648 is refused rather than wrapped.
TEST(TextToInt, ReadsDecimalAndHexadecimalIntegers) {
    struct Case {
        const char* text;
        bool valid;
        int32_t value;
    } cases[] = {{"12", true, 12},
                 {"  12", true, 12},
                 {"-915", true, -915},
                 {"+7", true, 7},
                 {"$FF", true, 255},
                 {"0x10", true, 16},
                 {"2147483647", true, 2147483647},
                 {"-2147483648", true, INT32_MIN},
                 {"2147483648", false, 0},
                 {"12 ", false, 0},
                 {"", false, 0},
                 {"-", false, 0},
                 {"9h15", false, 0},
                 {"1.5", false, 0},
                 {"$", false, 0}};
    for (const Case& c : cases) {
        int32_t value = -1;
        ASSERT_EQ(TryStrToInt(c.text, value), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    EXPECT_THROW(StrToInt("x"), EConvertError);
}

TEST(TextToDate, ReadsTheOrderOfTheShortDateFormat) {
    // The clock supplies the year for text that has none and places two-digit years in a century,
    // so the expected dates would change with the real year. In 2009, "15.03" gets 2009, and a
    // year of 60 means 1960 while 58 means 2058.
    VirtualClock clock; // 2009
    ScopedClock scoped(clock);
    struct Case {
        const char* text;
        const char* format;
        char separator;
        bool valid;
        int y, m, d;
    } cases[] = {
        {"15.03.2009", "dd/mm/yyyy", '.', true, 2009, 3, 15},
        {"15. 3.2009", "dd/mm/yyyy", '.', true, 2009, 3, 15},
        {" 5.3.2009 ", "dd/mm/yyyy", '.', true, 2009, 3, 5},
        {"15/03/2009", "dd/mm/yyyy", '/', true, 2009, 3, 15},
        {"03.15.2009", "mm/dd/yyyy", '.', true, 2009, 3, 15},
        {"2009.03.15", "yyyy/mm/dd", '.', true, 2009, 3, 15},
        {"15.03", "dd/mm/yyyy", '.', true, 2009, 3, 15},
        {"15.03.09", "dd/mm/yyyy", '.', true, 2009, 3, 15},
        {"15.03.60", "dd/mm/yyyy", '.', true, 1960, 3, 15},
        {"15.03.58", "dd/mm/yyyy", '.', true, 2058, 3, 15},
        {"29.02.2008", "dd/mm/yyyy", '.', true, 2008, 2, 29},
        {"29.02.2009", "dd/mm/yyyy", '.', false, 0, 0, 0},
        {"40.13.2009", "dd/mm/yyyy", '.', false, 0, 0, 0},
        {"00.00.0000", "dd/mm/yyyy", '.', false, 0, 0, 0},
        {"15/03/2009", "dd/mm/yyyy", '.', false, 0, 0, 0},
        {"15.03.2009x", "dd/mm/yyyy", '.', false, 0, 0, 0},
        {"15.03.", "dd/mm/yyyy", '.', false, 0, 0, 0},
        {"1a.03.2009", "dd/mm/yyyy", '.', false, 0, 0, 0},
        {"", "dd/mm/yyyy", '.', false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // A slash in the format stands for the date separator in force, not for itself. That is
        // why "15/03/2009" is read with '/' and refused with '.', though the format is the same.
        ScopedFormats formats('.', c.separator, c.format);
        TDateTime date = -1;
        ASSERT_EQ(TryStrToDate(c.text, date), c.valid) << c.text << " " << c.format;
        if (c.valid) {
            // Comparing doubles for equality is exact here, since a date without a time is a whole
            // number.
            EXPECT_EQ(date, Date(c.y, c.m, c.d)) << c.text;
        }
    }
}

TEST(TextToDate, RaisesTheConversionErrorWithTheText) {
    ScopedFormats formats('.', '.');
    try {
        StrToDate("40.13.2009");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'40.13.2009' is not a valid date");
    }
}

TEST(ScopedShortDateFormat, PutsThePreviousFormatBack) {
    // The outer object gives a known format to return to and also protects the settings of other
    // tests; the inner one is what is tested.
    ScopedFormats formats('.', '.', "dd.mm.yyyy");
    {
        ScopedShortDateFormat scoped("yyyy/mm/dd");
        EXPECT_EQ(Formats().ShortDateFormat, "yyyy/mm/dd");
    }
    EXPECT_EQ(Formats().ShortDateFormat, "dd.mm.yyyy");
}

TEST(FloatToFixed, RoundsTheDecimalDigitsHalfAwayFromZero) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    } cases[] = {{12.5, 2, "12.50"},
                 {3.14159, 2, "3.14"},
                 {2.675, 2, "2.68"},
                 {1.005, 2, "1.01"},
                 {-2.675, 2, "-2.68"},
                 {-0.004, 2, "0.00"},
                 {0.005, 2, "0.01"},
                 {99.995, 2, "100.00"},
                 {123456.7, 2, "123456.70"},
                 {0, 0, "0"},
                 {0, 3, "0.000"},
                 {-1.5, 0, "-2"},
                 {0.5, 0, "1"},
                 {0.05, 0, "0"},
                 {0.0005, 3, "0.001"},
                 {0.00049, 3, "0.000"},
                 {1e20, 0, "100000000000000000000"},
                 {1e-20, 2, "0.00"},
                 {42.01, 2, "42.01"},
                 {7, 3, "7.000"},
                 {999999.9999, 3, "1000000.000"}};
    for (const Case& c : cases)
        EXPECT_EQ(FloatToFixed(c.value, c.decimals, '.'), c.text) << c.value << " " << c.decimals;
    EXPECT_EQ(FloatToFixed(12.5, 2, ','), "12,50");
    // Values without digits come out as words, whatever number of decimals is asked for.
    EXPECT_EQ(FloatToFixed(std::nan(""), 2, '.'), "NAN");
    EXPECT_EQ(FloatToFixed(-HUGE_VAL, 2, '.'), "-INF");
}

// Fifteen digits hide the noise of binary sums: 0.1 + 0.2 is 0.30000000000000004 and prints as
// 0.3. Integers of up to 15 digits are written out, while the 16 digits of 1234567890123456 are
// rounded and take an exponent. On the small side 0.00001 is still written out, and 1.5E-6 is not.
TEST(FloatToStr, GivesFifteenSignificantDigits) {
    ScopedFormats formats('.', '.');
    struct Case {
        double value;
        const char* text;
    } cases[] = {{12.5, "12.5"},
                 {0.1 + 0.2, "0.3"},
                 {-2, "-2"},
                 {0, "0"},
                 {1e20, "1E20"},
                 {1e-5, "0.00001"},
                 {1.5e-6, "1.5E-6"},
                 {123456789012345.0, "123456789012345"},
                 {1234567890123456.0, "1.23456789012346E15"},
                 {100, "100"}};
    for (const Case& c : cases)
        EXPECT_EQ(FloatToStr(c.value), c.text) << c.value;
    // Lies inside the first ScopedFormats and is destroyed before it, so the point returns first
    // and then the settings from before the test.
    ScopedFormats comma(',', '.');
    EXPECT_EQ(FloatToStr(12.5), "12,5");
}

// A 0 in the picture forces a digit and a # shows one only if it is there, so "0.##" turns 2 into
// "2" without a point. Sections after a semicolon serve negative numbers and zero; the negative
// one writes its own sign, here as brackets. Quoted text is copied without its quotes. With
// "0.00", -0.001 rounds to zero and shows no minus.
TEST(FormatFloat, FollowsThePicture) {
    ScopedFormats formats('.', '.');
    struct Case {
        const char* format;
        double value;
        const char* text;
    } cases[] = {{"0.00", 12.5, "12.50"},
                 {"0.000", 2, "2.000"},
                 {"0.00", -0.001, "0.00"},
                 {"0.00", -3.14159, "-3.14"},
                 {"#.##", 0.5, ".5"},
                 {"0.##", 1.5, "1.5"},
                 {"0.##", 2, "2"},
                 {"0", 2.5, "3"},
                 {"000", 7, "007"},
                 {"0.00;(0.00)", -1.5, "(1.50)"},
                 {"0.00;(0.00);zero", 0, "zero"},
                 {"0.00 'rub'", 1, "1.00 rub"},
                 {"$0.00", 1, "$1.00"},
                 {"0.00", 2.675, "2.68"}};
    for (const Case& c : cases)
        EXPECT_EQ(FormatFloat(c.format, c.value), c.text) << c.format << " " << c.value;
    ScopedFormats comma(',', '.');
    EXPECT_EQ(FormatFloat("0.00", 12.5), "12,50");
}

// Exact digits are rounded on all of them, not on 15 significant ones, and take the given point
// whatever the process-wide separator.
TEST(FormatFloat, OnExactDigitsRoundsOnEveryDigit) {
    ScopedFormats formats(',', '.');
    // A DecimalDigits value holds the sign, the digits and the place of the point: "15" with 1 is
    // 1.5, "5" with -3 is 0.0005. The first row tells the two ways of rounding apart:
    // 0.12499999999999999 cut to 15 digits would become 0.125 and then 0.13, but on all its digits
    // it gives 0.12.
    struct Case {
        const char* format;
        DecimalDigits value;
        const char* text;
    } cases[] = {{"0.00", {false, "12499999999999999", 0}, "0.12"},
                 {"0.00", {false, "125", 0}, "0.13"},
                 {"000000.00", {true, "15", 1}, "-000001.50"},
                 {"0.000", {true, "4", -3}, "0.000"},
                 {"0.000", {false, "5", -3}, "0.001"},
                 {"00", {false, "5", 1}, "05"},
                 {"0.00", {}, "0.00"}};
    for (const Case& c : cases)
        EXPECT_EQ(FormatFloat(c.format, c.value, '.'), c.text) << c.format << " " << c.value.digits;
}

TEST(FormatDateTime, WritesYearMonthAndDay) {
    ScopedFormats formats('.', '.', "dd/mm/yyyy");
    TDateTime date = Date(2009, 3, 5);
    // Without a slash in the picture no separator is written. Doubled letters pad with zeros and
    // single ones do not, so the same day gives "05.03" or "5.3".
    EXPECT_EQ(FormatDateTime("yyyymmdd", date), "20090305");
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy", date), "05.03.2009");
    EXPECT_EQ(FormatDateTime("d/m/yy", date), "5.3.09");
    // Quoted text is copied as it stands, which is how a date gets hyphens whatever separator is
    // in force.
    EXPECT_EQ(FormatDateTime("yyyy\"-\"mm\"-\"dd", date), "2009-03-05");
    // Four letters pad the year to four digits: the year 99 is 0099, not 1999.
    EXPECT_EQ(FormatDateTime("yyyymmdd", Date(99, 1, 1)), "00990101");
    EXPECT_EQ(DateToStr(date), "05.03.2009");
}
