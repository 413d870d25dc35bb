/*
 * Checks conversion between Windows-1251, UTF-16 and UTF-8, and the _cp literals.
 */
#include "platform/Text.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::literals;

TEST(Cp1251, LiteralsBecomeWindows1251Bytes) {
    EXPECT_EQ("Поиск кассы..."_cp, std::string("\xCF\xEE\xE8\xF1\xEA \xEA\xE0\xF1\xF1\xFB..."));
    EXPECT_EQ("Ёё№"_cp, std::string("\xA8\xB8\xB9"));
    EXPECT_EQ(""_cp, std::string());
}

TEST(Cp1251, EveryByteRoundTripsThroughUtf16AndUtf8) {
    // This includes 0x98, which Windows-1251 leaves unassigned; it too must survive the round
    // trip.
    for (int b = 0; b < 256; ++b) {
        std::string one(1, char(b));
        std::u16string wide = Cp1251ToUtf16(one);
        ASSERT_EQ(wide.size(), 1u);
        EXPECT_EQ(Utf16ToCp1251(wide), one) << b;
        EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(one)), one) << b;
    }
    EXPECT_EQ(Cp1251ToUnicode(0xC0), u'\u0410');
    EXPECT_EQ(Cp1251ToUnicode(0xFF), u'\u044F');
    EXPECT_EQ(Cp1251ToUnicode(0xB9), u'\u2116');
}

TEST(Cp1251, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    EXPECT_EQ(Utf16ToCp1251(u"a\u4E2Db"), "a?b");
    EXPECT_FALSE(HasCp1251Form(u"a\u4E2Db"));
    EXPECT_FALSE(HasCp1251Form(u"\U0001F600"));
    EXPECT_TRUE(HasCp1251Form(u"Чеки №1 € ?"));
    // The three-byte character gives one question mark, the stray 0xFF another. The literal is
    // split because the b would otherwise be read as a further hex digit of \xAD.
    EXPECT_EQ(Utf8ToCp1251("a\xE4\xB8\xAD"
                           "b\xFF"),
              "a?b?");
}
