/*
 * Applies the header's single-byte mappings to whole buffers and strings: lengths never change,
 * and a zero byte does not end the conversion.
 */
#include "platform/CodePage866.h"

namespace platform {

void Dos866ToCp1251(char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<char>(Dos866ToCp1251(static_cast<unsigned char>(bytes[i])));
}

void Cp1251ToDos866(char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<char>(Cp1251ToDos866(static_cast<unsigned char>(bytes[i])));
}

std::string Dos866ToCp1251(std::string_view text) {
    // Converting a copy in place leaves the caller's text untouched.
    std::string out(text);
    Dos866ToCp1251(out.data(), out.size());
    return out;
}

std::string Cp1251ToDos866(std::string_view text) {
    std::string out(text);
    Cp1251ToDos866(out.data(), out.size());
    return out;
}

} // namespace platform
