#include "platform/Text.h"

namespace platform {

char16_t Cp1251ToUnicode(unsigned char byte) {
    return byte < 0x80 ? char16_t(byte) : Cp1251High[byte - 0x80];
}

std::u16string Cp1251ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char c : text)
        out.push_back(Cp1251ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf16ToCp1251(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        int b = Cp1251FromCodePoint(c);
        out.push_back(b < 0 ? '?' : static_cast<char>(b));
    }
    return out;
}

bool HasCp1251Form(std::u16string_view text) {
    for (char16_t c : text)
        if (Cp1251FromCodePoint(c) < 0)
            return false;
    return true;
}

namespace {

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

} // namespace

std::string Cp1251ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text)
        AppendUtf8(out, Cp1251ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf8ToCp1251(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        std::size_t len = b < 0x80             ? 1
                          : (b & 0xE0) == 0xC0 ? 2
                          : (b & 0xF0) == 0xE0 ? 3
                          : (b & 0xF8) == 0xF0 ? 4
                                               : 1;
        char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool valid = (len > 1 || b < 0x80) && i + len <= text.size();
        for (std::size_t k = 1; valid && k < len; ++k) {
            auto cb = static_cast<unsigned char>(text[i + k]);
            valid = (cb & 0xC0) == 0x80;
            c = (c << 6) | (cb & 0x3F);
        }
        if (!valid) {
            out.push_back('?');
            ++i;
            continue;
        }
        int out1251 = c > 0xFFFF ? -1 : Cp1251FromCodePoint(c);
        out.push_back(out1251 < 0 ? '?' : static_cast<char>(out1251));
        i += len;
    }
    return out;
}

} // namespace platform
