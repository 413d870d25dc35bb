#include "platform/CodePage866.h"

#include "Dos866Table.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {
bool IsCyrillicLetter(char16_t c) {
    return c >= 0x0410 && c <= 0x044F;
} // А..я without Ё and ё
} // namespace

// Only the letters А..я move, each to the byte of the same letter in the other code page.
TEST(CodePage866, EveryByteReadsAsTheSameLetterInWindows1251) {
    for (int b = 0; b < 256; ++b) {
        char16_t c = b < 0x80 ? char16_t(b) : Dos866High[b - 0x80];
        int expected = IsCyrillicLetter(c) ? Cp1251FromCodePoint(c) : b;
        EXPECT_EQ(Dos866ToCp1251(static_cast<unsigned char>(b)), expected) << std::hex << b;
    }
}

TEST(CodePage866, EveryByteWritesAsTheSameLetterInDos866) {
    for (int b = 0; b < 256; ++b) {
        char16_t c = Cp1251ToUnicode(static_cast<unsigned char>(b));
        int expected = IsCyrillicLetter(c) ? Dos866FromCodePoint(c) : b;
        EXPECT_EQ(Cp1251ToDos866(static_cast<unsigned char>(b)), expected) << std::hex << b;
    }
}

TEST(CodePage866, TextsConvertByteForByte) {
    EXPECT_EQ(Dos866ToCp1251(std::string("\x8F\xE0\xAF\xEF", 4)), "\xCF\xF0\xEF\xFF");
    EXPECT_EQ(Cp1251ToDos866(std::string("\xC0\xE0\xF0\xFF", 4)), "\x80\xA0\xE0\xEF");
    // Ё and ё stay as they are, so the DOS letter Ё reads as the Windows letter р.
    EXPECT_EQ(Cp1251ToDos866("\xA8\xB8"), "\xA8\xB8");
    EXPECT_EQ(Dos866ToCp1251("\xF0"), "\xF0");
    std::string withZero("A\0\x80", 3);
    EXPECT_EQ(Dos866ToCp1251(withZero), std::string("A\0\xC0", 3));
}
