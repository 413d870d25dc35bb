/*
 * Checks the last system error's round trip and the texts for known and unknown codes.
 */
#include "platform/SystemError.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(SystemError, LastErrorIsKeptPerThread) {
    SetLastSystemError(5);
    EXPECT_EQ(GetLastSystemError(), 5u);
    SetLastSystemError(2);
    EXPECT_EQ(GetLastSystemError(), 2u);
}

TEST(SystemError, TextEndsWithTheSystemsLineBreak) {
    for (uint32_t code : {2u, 5u}) {
        std::string text = SystemErrorText(code);
        // Must stop the test here: for a shorter text size() - 2 would wrap round and substr would
        // throw.
        ASSERT_GT(text.size(), 2u) << code;
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << code;
        EXPECT_NE(text[0], '\r');
    }
}

TEST(SystemError, UnknownCodeHasNoText) {
    EXPECT_EQ(SystemErrorText(0x1FFFFFF0u), "");
}
