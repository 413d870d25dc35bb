#pragma once
// Code-page conversions. Inside the component every text is single-byte Windows-1251 held in a
// std::string; the host speaks UTF-16; the dBase tables may hold DOS 866; sources are UTF-8.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The Unicode code point of every Windows-1251 byte 0x80..0xFF (0x98 has none and maps to U+0098).
inline constexpr std::array<char16_t, 128> Cp1251High = {
    u'\u0402', u'\u0403', u'\u201A', u'\u0453', u'\u201E', u'\u2026', u'\u2020', u'\u2021', // 80
    u'\u20AC', u'\u2030', u'\u0409', u'\u2039', u'\u040A', u'\u040C', u'\u040B', u'\u040F', // 88
    u'\u0452', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014', // 90
    u'\u0098', u'\u2122', u'\u0459', u'\u203A', u'\u045A', u'\u045C', u'\u045B', u'\u045F', // 98
    u'\u00A0', u'\u040E', u'\u045E', u'\u0408', u'\u00A4', u'\u0490', u'\u00A6', u'\u00A7', // A0
    u'\u0401', u'\u00A9', u'\u0404', u'\u00AB', u'\u00AC', u'\u00AD', u'\u00AE', u'\u0407', // A8
    u'\u00B0', u'\u00B1', u'\u0406', u'\u0456', u'\u0491', u'\u00B5', u'\u00B6', u'\u00B7', // B0
    u'\u0451', u'\u2116', u'\u0454', u'\u00BB', u'\u0458', u'\u0405', u'\u0455', u'\u0457', // B8
    u'\u0410', u'\u0411', u'\u0412', u'\u0413', u'\u0414', u'\u0415', u'\u0416', u'\u0417', // C0
    u'\u0418', u'\u0419', u'\u041A', u'\u041B', u'\u041C', u'\u041D', u'\u041E', u'\u041F', // C8
    u'\u0420', u'\u0421', u'\u0422', u'\u0423', u'\u0424', u'\u0425', u'\u0426', u'\u0427', // D0
    u'\u0428', u'\u0429', u'\u042A', u'\u042B', u'\u042C', u'\u042D', u'\u042E', u'\u042F', // D8
    u'\u0430', u'\u0431', u'\u0432', u'\u0433', u'\u0434', u'\u0435', u'\u0436', u'\u0437', // E0
    u'\u0438', u'\u0439', u'\u043A', u'\u043B', u'\u043C', u'\u043D', u'\u043E', u'\u043F', // E8
    u'\u0440', u'\u0441', u'\u0442', u'\u0443', u'\u0444', u'\u0445', u'\u0446', u'\u0447', // F0
    u'\u0448', u'\u0449', u'\u044A', u'\u044B', u'\u044C', u'\u044D', u'\u044E', u'\u044F', // F8
};

// The Windows-1251 byte of a code point; -1 when the code page has none.
constexpr int Cp1251FromCodePoint(char32_t c) {
    if (c < 0x80)
        return int(c);
    for (std::size_t i = 0; i < Cp1251High.size(); ++i)
        if (Cp1251High[i] == c)
            return int(0x80 + i);
    return -1;
}

char16_t Cp1251ToUnicode(unsigned char byte);
std::u16string Cp1251ToUtf16(std::string_view text);
// Characters without a Windows-1251 byte become '?'.
std::string Utf16ToCp1251(std::u16string_view text);
// True when every character has a Windows-1251 byte.
bool HasCp1251Form(std::u16string_view text);
std::string Cp1251ToUtf8(std::string_view text);
std::string Utf8ToCp1251(std::string_view text);

// A UTF-8 source literal turned into Windows-1251 at compile time: "Поиск кассы..."_cp.
template <std::size_t N> struct Cp1251Literal {
    char bytes[N]{};
    std::size_t size = 0;
    consteval Cp1251Literal(const char (&utf8)[N]) {
        for (std::size_t i = 0; i + 1 < N;) {
            auto b = static_cast<unsigned char>(utf8[i]);
            char32_t c;
            std::size_t len;
            if (b < 0x80) {
                c = b;
                len = 1;
            } else if ((b & 0xE0) == 0xC0) {
                c = b & 0x1F;
                len = 2;
            } else if ((b & 0xF0) == 0xE0) {
                c = b & 0x0F;
                len = 3;
            } else {
                throw "a character outside Windows-1251";
            }
            for (std::size_t k = 1; k < len; ++k)
                c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
            int out = Cp1251FromCodePoint(c);
            if (out < 0)
                throw "a character outside Windows-1251";
            bytes[size++] = static_cast<char>(out);
            i += len;
        }
    }
};

namespace literals {
template <Cp1251Literal L> std::string operator""_cp() {
    return std::string(L.bytes, L.size);
}
} // namespace literals

} // namespace platform
