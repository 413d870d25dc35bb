#pragma once
// The DOS 866 <-> Windows-1251 conversion of the dBase tables' text columns. Only the Cyrillic
// letters А..я move; Ё, ё, the DOS box-drawing characters and every other byte stay as they are,
// so the DOS letter Ё (0xF0) reads as the Windows letter р (0xF0).
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

constexpr unsigned char Dos866ToCp1251(unsigned char b) {
    if (b >= 0x80 && b <= 0xAF)
        return static_cast<unsigned char>(b + 0x40);
    if (b >= 0xE0 && b <= 0xEF)
        return static_cast<unsigned char>(b + 0x10);
    return b;
}

constexpr unsigned char Cp1251ToDos866(unsigned char b) {
    if (b >= 0xC0 && b <= 0xEF)
        return static_cast<unsigned char>(b - 0x40);
    if (b >= 0xF0)
        return static_cast<unsigned char>(b - 0x10);
    return b;
}

// In place, count bytes from bytes.
void Dos866ToCp1251(char* bytes, std::size_t count);
void Cp1251ToDos866(char* bytes, std::size_t count);

std::string Dos866ToCp1251(std::string_view text);
std::string Cp1251ToDos866(std::string_view text);

} // namespace platform
