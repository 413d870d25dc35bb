/*
 * Builds request frames and computes the complement checksum that closes requests and answers
 * alike.
 */
#include "driver/Frame.h"

#include "platform/Exceptions.h"

namespace driver {

uint8_t FrameChecksum(std::span<const uint8_t> bytes) {
    uint8_t sum = 0;
    for (uint8_t b : bytes)
        sum = uint8_t(sum + b);
    return uint8_t(0xFF - sum);
}

std::vector<uint8_t> BuildRequestFrame(uint8_t command, std::span<const uint8_t> data) {
    // One more data byte would wrap the length byte N to 0.
    if (data.size() > RequestFrame::MaxDataBytes)
        throw platform::Exception("request frame data too long");
    std::vector<uint8_t> frame;
    frame.reserve(data.size() + RequestFrame::Overhead);
    frame.push_back(uint8_t(1 + data.size()));
    frame.push_back(command);
    frame.insert(frame.end(), data.begin(), data.end());
    // Summed while the frame holds only N, C and data: command 0x10 without data sums to 0x11, so
    // K is 0xEE.
    frame.push_back(FrameChecksum(frame));
    return frame;
}

uint8_t AnswerChecksum(uint8_t length, std::span<const uint8_t> data) {
    uint8_t sum = length;
    for (uint8_t b : data)
        sum = uint8_t(sum + b);
    return uint8_t(0xFF - sum);
}

} // namespace driver
