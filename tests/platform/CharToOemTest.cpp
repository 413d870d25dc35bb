#include "platform/CharToOem.h"

#include "Dos866Table.h"
#include "platform/Text.h"

#include <gtest/gtest.h>
#include <map>

using namespace platform;

namespace {

// The system's best-fit DOS 866 characters for Windows-1251 characters that 866 lacks.
const std::map<unsigned char, unsigned char> BestFit = {
    {0x82, 0x27}, {0x84, 0x22}, {0x85, 0x3A}, {0x86, 0xC5}, {0x87, 0xD8}, {0x89, 0x25}, {0x8B, 0x3C},
    {0x91, 0x27}, {0x92, 0x27}, {0x93, 0x22}, {0x94, 0x22}, {0x95, 0x07}, {0x96, 0x2D}, {0x97, 0x2D},
    {0x99, 0x54}, {0x9B, 0x3E}, {0xA6, 0xB3}, {0xA7, 0x15}, {0xA9, 0x63}, {0xAB, 0x3C}, {0xAC, 0xBF},
    {0xAD, 0x2D}, {0xAE, 0x52}, {0xB1, 0x2B}, {0xB5, 0xE7}, {0xB6, 0x14}, {0xBB, 0x3E},
};

unsigned char ExpectedOem(unsigned char b) {
    int exact = Dos866FromCodePoint(Cp1251ToUnicode(b));
    if (exact >= 0)
        return static_cast<unsigned char>(exact);
    auto fit = BestFit.find(b);
    return fit != BestFit.end() ? fit->second : '?';
}

// The win32 backend asks the system, whose code pages come from its locale.
bool SystemIsRussian() {
    return CharToOem("\xC0") == "\x80";
}

} // namespace

TEST(CharToOem, AsciiStaysAsItIs) {
    std::string ascii;
    for (int b = 1; b < 0x80; ++b)
        ascii.push_back(char(b));
    EXPECT_EQ(CharToOem(ascii), ascii);
    EXPECT_EQ(CharToOem("PRICE"), "PRICE");
}

TEST(CharToOem, StopsAtTheFirstZeroByte) {
    EXPECT_EQ(CharToOem(std::string("AB\0CD", 5)), "AB");
}

TEST(CharToOem, EveryWindows1251ByteBecomesItsDos866Character) {
    if (!SystemIsRussian())
        GTEST_SKIP() << "the system's ANSI and OEM code pages are not 1251 and 866";
    for (int b = 0x80; b < 0x100; ++b) {
        std::string out = CharToOem(std::string(1, char(b)));
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(static_cast<unsigned char>(out[0]), ExpectedOem(static_cast<unsigned char>(b)))
            << std::hex << b;
    }
}
