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

std::vector<uint8_t> RequestFrame(uint8_t command, std::span<const uint8_t> data) {
    std::vector<uint8_t> frame;
    frame.push_back(uint8_t(1 + data.size()));
    frame.push_back(command);
    frame.insert(frame.end(), data.begin(), data.end());
    unsigned sum = 0;
    for (uint8_t b : frame)
        sum += b;
    frame.push_back(uint8_t(0xFF - sum % 256));
    return frame;
}

} // namespace driver
