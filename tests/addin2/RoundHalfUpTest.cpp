#include "addin2/RoundHalfUp.h"

#include <gtest/gtest.h>

namespace {

TEST(RoundHalfUp, ThroughTheDecimalText) {
    struct Case {
        int32_t digits;
        double value, expected;
    };
    const Case cases[] = {
        {2, 1.005, 1.01},
        {2, 0.0049, 0},
        {2, 0.00495, 0},     // the fourth decimal is dropped before the fifth is looked at
        {2, 0.004996, 0.01}, // written with five decimals it is 0.00500
        {2, 9.99, 9.99},
        {2, 2.675, 2.68},
        {2, 0, 0},
        {0, 2.5, 3},
        {0, 2.4, 2},
        {3, 1.0005, 1.001},
        // A negative value moves away from zero, as its magnitude does.
        {2, -1.235, -1.24},
        {2, -0.016, -0.02},
        {2, -0.0049, 0},
        {2, -0.005, -0.01},
        {2, -1.005, -1.01},
        {0, -2.5, -3},
        {2, -1.7763568394002505e-15, 0}, // 9.99 - 3.33 x 3 in binary
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(addin2::RoundHalfUp(c.digits, c.value), c.expected) << c.digits << " " << c.value;
}

} // namespace
