/*
 * Checks the decimal arithmetic behind the driver's amounts and the texts made from them. Values
 * come in as parsed text or as the shortest decimal digits of a double, and are then multiplied,
 * added, rounded or formatted. Two rounding rules stand side by side: RoundThroughText and the
 * formatting functions take ties away from zero, while Money takes them to the even digit.
 * Expected results are mostly written as decimal text, and the tests share no state.
 */
#include "driver/Money.h"

#include "driver/DecimalRounding.h"
#include "driver/NumberFormat.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

using namespace driver;

namespace {

// Format pads and also rounds: 1.23496 with four decimals becomes "1.2350".
std::string Text(const Decimal& d, int decimals) {
    return d.Format(1, decimals, '.');
}

} // namespace

// The driver's rounding through the decimal text, with the sound rule for negative values.
TEST(RoundThroughText, TableOfValuesToTwoDecimals) {
    struct Row {
        double value;
        const char* text;   // the value written with four decimals
        const char* result; // rounded to two
    };
    // The value is rounded twice, first to four decimals and then to two. 1.23496 becomes 1.2350
    // and then 1.24, where a single rounding would give 1.23; 1.23494 stays below the tie and
    // gives 1.23. Ties go away from zero on both sides, and a negative value that rounds to zero
    // loses its sign.
    const Row rows[] = {
        {1.234, "1.2340", "1.23"},    {1.235, "1.2350", "1.24"},
        {0.995, "0.9950", "1.00"},    {1.23496, "1.2350", "1.24"},
        {1.23494, "1.2349", "1.23"},  {-1.234, "-1.2340", "-1.23"},
        {-1.235, "-1.2350", "-1.24"}, {-1.236, "-1.2360", "-1.24"},
        {0, "0.0000", "0.00"},        {2.675, "2.6750", "2.68"},
        {1.005, "1.0050", "1.01"},    {-0.995, "-0.9950", "-1.00"},
        {-0.004, "-0.0040", "0.00"},  {99999.995, "99999.9950", "100000.00"},
    };
    for (const Row& row : rows) {
        // The shortest digits of the double count, not its binary value: 2.675 and 1.005 are
        // stored slightly below the tie but still round up.
        Decimal value = Decimal::FromDouble(row.value);
        EXPECT_EQ(Text(value, 4), row.text) << row.value;
        Decimal rounded = RoundThroughText(2, value);
        EXPECT_EQ(Text(rounded, 2), row.result) << row.value;
        // Exact comparison of doubles works here because both are converted from the same decimal
        // value.
        EXPECT_EQ(rounded.ToDouble(), Decimal::Parse(row.result).ToDouble()) << row.value;
    }
}

TEST(RoundThroughText, OtherDigitCounts) {
    EXPECT_EQ(Text(RoundThroughText(1, Decimal::Parse("0.05")), 1), "0.1");
    EXPECT_EQ(Text(RoundThroughText(1, Decimal::Parse("-0.05")), 1), "-0.1");
    // The intermediate text has two decimals more than the result, here five. Rounded directly,
    // 1.234496 would give 1.234.
    EXPECT_EQ(Text(RoundThroughText(3, Decimal::Parse("1.234496")), 3), "1.235"); // the text is 1.23450
    EXPECT_EQ(Text(RoundThroughText(3, Decimal::Parse("1.23449")), 3), "1.234");
}

TEST(Money, PricesAndQuantitiesRoundToEven) {
    struct Row {
        const char* value;
        int decimals;
        const char* result;
    };
    // Only exact ties look at the digit before them: 1.0050 stays at 1.00, 1.0150 goes to 1.02,
    // and 1.0051 is past the tie and goes up. In 9.9950 the 9 is odd, so the carry runs through to
    // 10.
    const Row rows[] = {
        {"1.0050", 2, "1.0000"},   {"1.0150", 2, "1.0200"},   {"1.0051", 2, "1.0100"},
        {"2.0005", 3, "2.0000"},   {"2.0015", 3, "2.0020"},   {"0.0005", 3, "0.0000"},
        {"-1.0050", 2, "-1.0000"}, {"-1.0150", 2, "-1.0200"}, {"12.3449", 2, "12.3400"},
        {"9.9950", 2, "10.0000"},  {"3", 3, "3.0000"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Money::Parse(row.value).RoundedEven(row.decimals), Money::Parse(row.result)) << row.value;
}

TEST(Money, TakesTheDigitsOfTheDoubleItIsGiven) {
    // A unit is one ten-thousandth, so 0.3 is 3000 units and digits beyond the fourth decimal are
    // rounded off.
    EXPECT_EQ(Money::FromDouble(0.1 + 0.2).Units(), 3000); // 0.30000000000000004
    EXPECT_EQ(Money::FromDouble(1.00005).Units(), 10000);  // a tie at the fifth decimal goes to even
    // The tie lies between 10001 and 10002 units, and the even one is the upper.
    EXPECT_EQ(Money::FromDouble(1.00015).Units(), 10002);
    EXPECT_EQ(Money::FromDouble(-12.34).Units(), -123400);
    EXPECT_EQ(Money::FromDouble(999999999.99).Units(), 9999999999900);
    EXPECT_DOUBLE_EQ(Money::FromUnits(129600).ToDouble(), 12.96);
    EXPECT_EQ(Money::Parse("1.125").DecimalDigit(3), 5);
    // The digit is taken from the magnitude, so the sign does not show in it.
    EXPECT_EQ(Money::Parse("-1.125").DecimalDigit(3), 5);
    EXPECT_THROW(Money::FromDouble(1e300), platform::EConvertError);
    // Parse accepts only the point as separator, and text without a digit is an error rather than
    // zero.
    EXPECT_THROW(Money::Parse("12,34"), platform::EConvertError);
    EXPECT_THROW(Money::Parse(""), platform::EConvertError);
    EXPECT_THROW(Money::Parse("-"), platform::EConvertError);
}

TEST(Decimal, ExactProducts) {
    // The product is exactly 40000.025, a true tie that goes down to the even 2. The next one is
    // 40000.01625 and reaches the same 40000.02 by rounding up.
    Decimal sum = Money::Parse("32000.02").ToDecimal() * Money::Parse("1.25").ToDecimal();
    EXPECT_EQ(sum.Format(1, 5, '.'), "40000.02500");
    EXPECT_EQ(Text(sum.Rounded(2, RoundMode::HalfEven), 2), "40000.02");
    Decimal other = Money::Parse("35555.57").ToDecimal() * Money::Parse("1.125").ToDecimal();
    EXPECT_EQ(Text(other.Rounded(2, RoundMode::HalfEven), 2), "40000.02");
    Decimal negative = Money::Parse("-1.5").ToDecimal() * Money::Parse("2").ToDecimal();
    EXPECT_EQ(Text(negative, 2), "-3.00");
    EXPECT_TRUE(negative < Decimal::FromInteger(0));
    EXPECT_TRUE((Money::Parse("0").ToDecimal() * Money::Parse("-3").ToDecimal()).IsZero());
    // far beyond 64 bits
    Decimal big = Decimal::Parse("999999999999999.9999") * Decimal::Parse("999999999999999.9999");
    EXPECT_TRUE(big > Decimal::Parse("400000"));
    EXPECT_EQ(Decimal::Parse("1e3").ToInteger(), 1000);
    // ToInteger refuses a fraction instead of cutting it off. Its range is that of a signed 64-bit
    // integer, so 2^63 fails while -2^63 still fits.
    EXPECT_THROW(Decimal::Parse("1.5").ToInteger(), platform::EConvertError);
    EXPECT_THROW(Decimal::Parse("9223372036854775808").ToInteger(), platform::EConvertError);
    EXPECT_EQ(Decimal::Parse("-9223372036854775808").ToInteger(), INT64_MIN);
}

TEST(Decimal, ExactSums) {
    struct Row {
        const char *a, *b, *sum;
    };
    // The operands differ in sign, size and number of decimals, so the sum has to align them,
    // borrow and carry. The last row exceeds 64 bits.
    const Row rows[] = {
        {"12.34", "0.62", "12.96"},   {"12.34", "-0.62", "11.72"},
        {"-12.34", "0.62", "-11.72"}, {"0.62", "-12.34", "-11.72"},
        {"-1.5", "-2.25", "-3.75"},   {"1.5", "-1.5", "0"},
        {"99.99", "0.01", "100"},     {"100", "-0.01", "99.99"},
        {"0.001", "1e3", "1000.001"}, {"9223372036854775807", "9223372036854775807", "18446744073709551614"},
    };
    for (const Row& row : rows) {
        Decimal sum = Decimal::Parse(row.a) + Decimal::Parse(row.b);
        EXPECT_EQ(sum, Decimal::Parse(row.sum)) << row.a << " + " << row.b << " = " << sum.Format(1, 4, '.');
    }
    // Opposite values cancel to a plain zero without a leftover minus sign, which would otherwise
    // show up in formatted text.
    EXPECT_FALSE((Decimal::Parse("1.5") + Decimal::Parse("-1.5")).IsNegative());
}

TEST(NumberFormat, PatternsOfTheFramesAndTraceLines) {
    struct Row {
        const char* pattern;
        const char* value;
        char separator;
        const char* text;
    };
    // The zeros before the point are a minimum width: 1234567.8 keeps its seven digits, and a
    // minus sign comes on top of them. The pattern is always written with a point; the separator
    // argument decides what appears in the text.
    const Row rows[] = {
        {"000000.00", "12.34", '.', "000012.34"},
        {"000000.00", "-1.5", '.', "-000001.50"},
        {"000000.00", "1234567.8", ',', "1234567,80"},
        {"000000.00", "0", '.', "000000.00"},
        {"0.000", "1.5", '.', "1.500"},
        {"0.000", "0.0005", '.', "0.001"},
        {"0.000", "-0.0004", '.', "0.000"},
        {"0.000", "1.125", ',', "1,125"},
        {"0.00", "12.345", '.', "12.35"},
        {"00", "5", '.', "05"},
        {"00", "99", '.', "99"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(platform::FormatFloat(row.pattern, Decimal::Parse(row.value).Digits(), row.separator),
                  row.text)
            << row.pattern << " " << row.value;
}

TEST(NumberFormat, FixedDecimalsFromTheDoublesDigits) {
    // printf would write 2.67 for the binary double nearest 2.675; its shortest text is 2.675.
    EXPECT_EQ(FormatFixed(Decimal::FromDouble(2.675), 2, '.'), "2.68");
    EXPECT_EQ(FormatFixed(Decimal::FromDouble(1.5), 3, ','), "1,500");
    // The tie goes away from zero for negative values too, and the sign stays because the result
    // is not zero.
    EXPECT_EQ(FormatFixed(Decimal::FromDouble(-0.0005), 3, '.'), "-0.001");
    EXPECT_EQ(FormatFixed(Decimal::FromDouble(100), 2, '.'), "100.00");
}
