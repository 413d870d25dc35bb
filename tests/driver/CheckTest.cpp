// The receipt buffer: normalising, limits, header and footer lines, discount and Total.
#include "driver/Check.h"

#include "DriverFixture.h"
#include "driver/DriverState.h"
#include "platform/Text.h"

#include <cmath>
#include <limits>

namespace drivertest {
namespace {

using driver::Money;
using driver::TCheck;
using driver::TSaleSlot;
using driver::TZOR100K;
using namespace platform::literals;

// Takes price and quantity as decimal text, so a tie such as 1.005 reaches AddSale as written; a
// double could not hold it exactly.
TSaleSlot Sale(const char* price, const char* quantity, int32_t department = 1, std::string name = "MILK") {
    return TSaleSlot{name, Money::Parse(price), Money::Parse(quantity), department};
}

class CheckTest : public DriverTest {
protected:
    // No port is opened here: setting Connected by hand is enough for AddSale to accept lines. The
    // one-unit rows of SumLimits are measured against this MaxSum.
    CheckTest() {
        k.Connected = true;
        k.MaxSum = 1000;
        k.DiscountsAllowed = true;
        k.OnError = [this](TZOR100K*) { ++errorEvents; };
    }

    // Expects the call to have failed with the code, reported once, and left the lines alone.
    void ExpectRefused(bool result, int32_t code, int32_t count) {
        // The call under test has already run as an argument, so the error, count and trace read
        // here are the state after it.
        EXPECT_FALSE(result);
        EXPECT_EQ(driver::LastError, code);
        EXPECT_EQ(check.Count, count);
        // back() on an empty vector is undefined, so the helper leaves first. The comparison below
        // suits one-line texts, since TraceLines() splits a text with a line break into two
        // elements.
        ASSERT_FALSE(TraceLines().empty());
        EXPECT_EQ(TraceLines().back(), "ERROR (" + std::to_string(code) + ") " + driver::ErrorTexts[code]);
    }

    TZOR100K k;
    // Members are built in declaration order, so k must stay above this reference into it.
    TCheck& check = *k.Check;
    int errorEvents = 0;
};

TEST_F(CheckTest, CreatedEmpty) {
    EXPECT_EQ(check.Driver(), &k);
    EXPECT_EQ(check.Count, 0);
    EXPECT_EQ(check.Total, 0);
    EXPECT_EQ(check.Discount, 0);
    EXPECT_EQ(check.Cash, 0);
    EXPECT_FALSE(check.Credit);
    EXPECT_FALSE(check.IsReturn);
    EXPECT_TRUE(check.ClearAfterPrint);
    EXPECT_EQ(check.TitleCount, 0);
    EXPECT_EQ(check.BottomCount, 0);
}

// Prices keep two decimals and quantities three, and a tie goes to the even digit: 1.005 becomes
// 1.00 but 1.015 becomes 1.02, and 2.0005 becomes 2.000 but 2.0015 becomes 2.002.
TEST_F(CheckTest, PricesAndQuantitiesAreStoredRoundedToEven) {
    struct Row {
        const char *price, *quantity, *storedPrice, *storedQuantity;
    };
    const Row rows[] = {{"1.005", "1", "1.00", "1"},
                        {"1.015", "1", "1.02", "1"},
                        {"2", "2.0005", "2", "2.000"},
                        {"2", "2.0015", "2", "2.002"},
                        {"-1.015", "3", "-1.02", "3"}};
    for (const Row& row : rows) {
        // Without this the new line would not be number 1, which GetSale reads below. The last
        // row's line stays, hence the count of 1 in the refusals after the loop.
        check.ClearSales();
        ASSERT_TRUE(check.AddSale(Sale(row.price, row.quantity))) << row.price;
        TSaleSlot stored;
        ASSERT_TRUE(check.GetSale(1, stored));
        EXPECT_EQ(stored.Price, Money::Parse(row.storedPrice)) << row.price;
        EXPECT_EQ(stored.Quantity, Money::Parse(row.storedQuantity)) << row.quantity;
        EXPECT_EQ(stored.Name, "MILK");
        EXPECT_EQ(driver::LastError, 0);
    }
    // 0.0005 is stored as 0.000, and a line worth nothing is refused.
    ExpectRefused(check.AddSale(Sale("10", "0.0005")), 14, 1);
    ExpectRefused(check.AddSale(Sale("0", "3")), 14, 1);
    EXPECT_EQ(errorEvents, 2);
}

TEST_F(CheckTest, SumLimits) {
    struct Row {
        const char *price, *quantity;
        bool accepted;
    };
    // Which limit applies depends on the quantity. One unit is held to MaxSum; in the other rows a
    // quantity with a third decimal (1.125, 0.125) is held to 40000 and one without (2, 1.25,
    // 0.25) to 400000. So 35555.57 x 1.125 = 40000.01625 is refused, while 32000.02 x 1.25 =
    // 40000.025 passes. The amount is rounded before the test: 40000.005 becomes 40000.00 and
    // passes.
    const Row rows[] = {
        {"1000.00", "1", true},       {"1000.01", "1", false},       // MaxSum for a one-unit line
        {"35555.57", "1.125", false}, {"32000.02", "1.25", true},    // 40000.02: the 40000 and 400000 limits
        {"320000.00", "0.125", true}, {"320000.08", "0.125", false}, // 40000.00 passes, 40000.01 not
        {"200000.00", "2", true},     {"200000.01", "2", false},     {"200000.00", "-2", true},
        {"35555.56", "1.125", true},  {"1600000.02", "0.25", true}, // 40000.005, 400000.005: to even
    };
    for (const Row& row : rows) {
        check.ClearSales();
        // A value that neither outcome produces, so the check below proves that AddSale writes 0
        // on success instead of leaving the old error.
        driver::LastError = 99;
        EXPECT_EQ(check.AddSale(Sale(row.price, row.quantity)), row.accepted)
            << row.price << " x " << row.quantity;
        EXPECT_EQ(driver::LastError, row.accepted ? 0 : 14) << row.price;
        EXPECT_EQ(check.Count, row.accepted ? 1 : 0);
    }
}

TEST_F(CheckTest, ThreeHundredLinesAtMost) {
    for (int i = 0; i < TCheck::MaxSales; ++i)
        ASSERT_TRUE(check.AddSale(Sale("0.01", "1")));
    EXPECT_DOUBLE_EQ(check.Total, 3.00);
    ExpectRefused(check.AddSale(Sale("0.01", "1")), 16, 300);
    // The buffer is still full, so both faults are present now; getting 7 and not 16 shows that
    // the connection is tested before the room.
    k.Connected = false;
    ExpectRefused(check.AddSale(Sale("0.01", "1")), 7, 300);
}

// The first sale has two faults, a zero amount and department 0, and the amount's code 14 wins.
// Departments run from 1 to 8: 0 and 9 give code 12.
TEST_F(CheckTest, DepartmentIsTestedAfterTheSums) {
    ExpectRefused(check.AddSale(Sale("0", "1", 0)), 14, 0);
    ExpectRefused(check.AddSale(Sale("1", "1", 0)), 12, 0);
    ExpectRefused(check.AddSale(Sale("1", "1", 9)), 12, 0);
    EXPECT_TRUE(check.AddSale(Sale("1", "1", 8)));
    EXPECT_DOUBLE_EQ(check.Total, 1.00);
}

TEST_F(CheckTest, HeaderAndFooterLinesAreEighteenCharacters) {
    // Twenty characters are cut to eighteen and shorter texts are padded with spaces. The Russian
    // word is in CP1251, one byte per letter, so its 7 letters take 11 spaces.
    ASSERT_TRUE(check.AddTitleLine("ABCDEFGHIJKLMNOPQRST"));
    ASSERT_TRUE(check.AddTitleLine("SHOP"));
    ASSERT_TRUE(check.AddTitleLine("Магазин"_cp));
    EXPECT_EQ(check.Title[0], "ABCDEFGHIJKLMNOPQR");
    EXPECT_EQ(check.Title[1], "SHOP" + std::string(14, ' '));
    EXPECT_EQ(check.Title[2], "Магазин"_cp + std::string(11, ' '));
    driver::LastError = 5;
    ASSERT_TRUE(check.AddBottomLine("THANKS"));
    EXPECT_EQ(driver::LastError, 5); // success leaves it
    EXPECT_FALSE(check.AddTitleLine("FOURTH"));
    EXPECT_EQ(driver::LastError, 22);
    EXPECT_EQ(check.TitleCount, 3);
    EXPECT_EQ(check.Title[1], "SHOP" + std::string(14, ' '));
    // An empty text is still a line: it takes one of the three places and is stored as eighteen
    // spaces.
    ASSERT_TRUE(check.AddBottomLine(""));
    ASSERT_TRUE(check.AddBottomLine("X"));
    EXPECT_EQ(check.Bottom[1], std::string(18, ' '));
    EXPECT_FALSE(check.AddBottomLine("FOURTH"));
    EXPECT_EQ(driver::LastError, 23);
    EXPECT_EQ(check.BottomCount, 3);
    check.ClearTitle();
    check.ClearBottom();
    EXPECT_EQ(check.TitleCount, 0);
    EXPECT_EQ(check.BottomCount, 0);
    // Clearing empties the stored strings too; an eighteen-space line would fail here.
    EXPECT_EQ(check.Title[0], "");
    EXPECT_EQ(check.Bottom[2], "");
    // One event for each refused fourth line; the accepted lines fired none.
    EXPECT_EQ(errorEvents, 2);
}

// Line numbers start at 1, so with one line both 0 and 2 are outside. Unlike AddSale, a successful
// GetSale leaves LastError as it was.
TEST_F(CheckTest, GetSaleOutsideTheLines) {
    ASSERT_TRUE(check.AddSale(Sale("2.50", "4", 2, "BREAD")));
    TSaleSlot out;
    ExpectRefused(check.GetSale(0, out), 11, 1);
    ExpectRefused(check.GetSale(2, out), 11, 1);
    driver::LastError = 3;
    ASSERT_TRUE(check.GetSale(1, out));
    EXPECT_EQ(driver::LastError, 3);
    EXPECT_EQ(out.Name, "BREAD");
    EXPECT_EQ(out.Department, 2);
}

TEST_F(CheckTest, DiscountAmountsComeFromEachRoundedLine) {
    ASSERT_TRUE(check.AddSale(Sale("12.34", "1")));
    // 5 % of 12.34 is 0.617, which is rounded to 0.62 before it is added. A positive discount is
    // therefore a surcharge and a negative one a reduction.
    ASSERT_TRUE(check.SetDiscount(5));
    EXPECT_DOUBLE_EQ(check.Total, 12.96); // 12.34 + 0.62
    ASSERT_TRUE(check.SetDiscount(-5));
    EXPECT_DOUBLE_EQ(check.Total, 11.72); // 12.34 - 0.62
    ExpectRefused(check.SetDiscount(100), 18, 1);
    ExpectRefused(check.SetDiscount(-100), 18, 1);
    // The refused 100 and -100 left the earlier value, which also survives ClearSales and applies
    // to the three lines below.
    EXPECT_EQ(check.Discount, -5);

    // Three lines of 0.10 with 5 % off: -0.005 rounds to -0.01 per line, not -0.015 once.
    check.ClearSales();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(check.AddSale(Sale("0.10", "1")));
    // 0.30 - 3 x 0.01. Rounding 5 % of the whole 0.30 once would take off 0.02 and give 0.28.
    EXPECT_DOUBLE_EQ(check.Total, 0.27);
}

TEST_F(CheckTest, NoDiscountOnAReturnOrWithoutThePermission) {
    ASSERT_TRUE(check.AddSale(Sale("12.34", "1")));
    check.SetReturn(true);
    EXPECT_DOUBLE_EQ(check.Total, -12.34);
    ASSERT_TRUE(check.SetDiscount(5));
    EXPECT_DOUBLE_EQ(check.Total, 12.34); // recomputed without a sign and without the discount

    // Without the permission SetDiscount returns true and sets LastError to 0, yet stores nothing.
    // Even 100, refused above with code 18, passes because the range is not reported in this case.
    k.DiscountsAllowed = false;
    driver::LastError = 4;
    EXPECT_TRUE(check.SetDiscount(100));
    EXPECT_EQ(driver::LastError, 0);
    EXPECT_EQ(check.Discount, 5);
}

TEST_F(CheckTest, CashRange) {
    EXPECT_TRUE(check.SetCash(999999999.99));
    EXPECT_EQ(check.Cash, 999999999.99);
    EXPECT_TRUE(check.SetCash(0));
    // Set directly to a value that no call here passes, so a refused call that still wrote to Cash
    // would show.
    check.Cash = 7;
    // Just below zero, just above the largest accepted amount, and NaN, which compares false with
    // everything and so slips through a check written as "less than or greater than".
    for (double bad : {-0.01, 1e9, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_FALSE(check.SetCash(bad));
        EXPECT_EQ(driver::LastError, 13);
        EXPECT_EQ(check.Cash, 7);
    }
}

TEST_F(CheckTest, ReturnGivesTheTotalItsSign) {
    check.SetReturn(true);
    EXPECT_EQ(check.Total, 0);
    // -0.0 equals 0, so the comparison above cannot see a negated zero; the sign bit can.
    EXPECT_FALSE(std::signbit(check.Total));
    EXPECT_TRUE(check.IsReturn);
    check.SetReturn(false);
    ASSERT_TRUE(check.AddSale(Sale("123.45", "1")));
    check.SetReturn(true);
    EXPECT_DOUBLE_EQ(check.Total, -123.45);
    // Setting the same state again must not negate the total a second time.
    check.SetReturn(true);
    EXPECT_DOUBLE_EQ(check.Total, -123.45);
    ASSERT_TRUE(check.AddSale(Sale("1", "1")));
    // AddSale recomputes the sum without the sign, 123.45 + 1, although IsReturn is still set.
    // SetReturn(false) then finds a positive total and keeps it.
    EXPECT_DOUBLE_EQ(check.Total, 124.45);
    check.SetReturn(false);
    EXPECT_DOUBLE_EQ(check.Total, 124.45);
    EXPECT_FALSE(check.IsReturn);
}

TEST_F(CheckTest, ClearSalesKeepsTheRest) {
    ASSERT_TRUE(check.AddSale(Sale("3", "1")));
    ASSERT_TRUE(check.SetDiscount(-10));
    ASSERT_TRUE(check.SetCash(50));
    ASSERT_TRUE(check.AddTitleLine("HEAD"));
    ASSERT_TRUE(check.AddBottomLine("FOOT"));
    check.Credit = true;
    check.SetReturn(true);
    // Only the lines and their total go. Discount, cash, credit, the return flag and the header
    // and footer lines stay for the next sale.
    check.ClearSales();
    EXPECT_EQ(check.Count, 0);
    EXPECT_EQ(check.Total, 0);
    EXPECT_EQ(check.Discount, -10);
    EXPECT_EQ(check.Cash, 50);
    EXPECT_TRUE(check.Credit);
    EXPECT_TRUE(check.IsReturn);
    EXPECT_EQ(check.TitleCount, 1);
    EXPECT_EQ(check.BottomCount, 1);
}

TEST_F(CheckTest, NegativePricesAndQuantitiesAreTaken) {
    ASSERT_TRUE(check.AddSale(Sale("-1.50", "2")));
    ASSERT_TRUE(check.AddSale(Sale("2.25", "-1.5")));
    // -1.50 x 2 is -3.00 and 2.25 x -1.5 is -3.375. Each line is rounded before the two are added.
    EXPECT_DOUBLE_EQ(check.Total, -3.00 - 3.38); // -3.375 rounds away from zero
}

TEST_F(CheckTest, TotalOfHugeNegativeLinesStaysExact) {
    // Negative prices are not refused, and three hundred of the largest overflow 64 bits.
    for (int i = 0; i < TCheck::MaxSales; ++i)
        ASSERT_TRUE(check.AddSale(Sale("-900000000000000", "1")));
    EXPECT_DOUBLE_EQ(check.Total, -2.7e17);
}

// The first argument is the number of decimals. Ties go away from zero, so 2.0005 gives 2.001 here
// but 2.000 as a stored quantity. 1.23496 gives 1.24, the same as rounding to 1.235 first and then
// to two decimals.
TEST(DriverRoundTo, ThroughTheDecimalText) {
    EXPECT_EQ(TZOR100K::RoundTo(2, 1.235), 1.24);
    EXPECT_EQ(TZOR100K::RoundTo(2, -1.236), -1.24);
    EXPECT_EQ(TZOR100K::RoundTo(2, -1.234), -1.23);
    EXPECT_EQ(TZOR100K::RoundTo(2, 1.23496), 1.24);
    EXPECT_EQ(TZOR100K::RoundTo(2, 0), 0);
    EXPECT_EQ(TZOR100K::RoundTo(3, 2.0005), 2.001);
    EXPECT_TRUE(std::isinf(TZOR100K::RoundTo(2, std::numeric_limits<double>::infinity())));
}

} // namespace
} // namespace drivertest
