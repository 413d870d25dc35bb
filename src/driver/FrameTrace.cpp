/*
 * Writes bytes as hexadecimal text, high half first: 0x0A 0xFF gives "0A FF ", including the final
 * blank.
 */
#include "driver/FrameTrace.h"

namespace driver {

std::string FrameBytesText(std::span<const uint8_t> bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (uint8_t b : bytes) {
        text.push_back(digits[b >> 4]);
        text.push_back(digits[b & 0x0F]);
        text.push_back(' ');
    }
    return text;
}

} // namespace driver
