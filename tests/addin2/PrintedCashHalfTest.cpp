// The mixed payment whose cash receipt printed: only the same payment owes the cashless one alone.
#include "addin2/PrintedCashHalf.h"

#include <gtest/gtest.h>

namespace {

using driver::Money;

TEST(PrintedCashHalf, OnlyTheSamePaymentIsOwedItsCashlessReceiptAlone) {
    addin2::PrintedCashHalf half;
    const Money fifty = Money::Parse("50"), thirty = Money::Parse("30");
    EXPECT_FALSE(half.IsOf(fifty, thirty)) << "nothing printed yet";
    half.Remember(fifty, thirty);
    EXPECT_TRUE(half.IsOf(fifty, thirty));
    EXPECT_FALSE(half.IsOf(fifty, Money::Parse("30.01")));
    EXPECT_FALSE(half.IsOf(Money::Parse("49.99"), thirty));
    EXPECT_FALSE(half.IsOf(thirty, fifty)) << "the amounts swapped are another payment";
    half.Forget();
    EXPECT_FALSE(half.IsOf(fifty, thirty));
}

} // namespace
