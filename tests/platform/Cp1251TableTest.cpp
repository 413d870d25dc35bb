// The code page's table against the system's own converter.
#include "platform/Text.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

namespace {
// The system's code point of a Windows-1251 byte; 0 when it has none.
char16_t SystemCodePoint(unsigned char byte) {
    char in = char(byte);
    wchar_t out = 0;
    return ::MultiByteToWideChar(1251, MB_ERR_INVALID_CHARS, &in, 1, &out, 1) == 1 ? char16_t(out) : 0;
}
} // namespace
#else
#include <iconv.h>

namespace {
char16_t SystemCodePoint(unsigned char byte) {
    iconv_t cd = iconv_open("UTF-16LE", "CP1251");
    if (cd == iconv_t(-1))
        return 0;
    char in[1] = {char(byte)};
    unsigned char out[4] = {};
    char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(out);
    size_t inLeft = 1, outLeft = sizeof out;
    size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    return done == size_t(-1) || outLeft != 2 ? 0 : char16_t(out[0] | out[1] << 8);
}
} // namespace
#endif

TEST(Cp1251, EveryByteIsTheSystemsCharacter) {
    int compared = 0;
    for (int b = 0; b < 256; ++b) {
        char16_t system = SystemCodePoint(static_cast<unsigned char>(b));
        if (system == 0 && b != 0) {
            EXPECT_EQ(b, 0x98) << "the system has no character for " << b; // the one unassigned byte
            continue;
        }
        EXPECT_EQ(int(platform::Cp1251ToUnicode(static_cast<unsigned char>(b))), int(system)) << b;
        ++compared;
    }
    EXPECT_GE(compared, 255);
}
