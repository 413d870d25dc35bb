#pragma once
// The trace text of a frame: every byte as two upper-case hexadecimal digits and a blank.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace driver {

std::string FrameBytesText(std::span<const uint8_t> bytes);

// The whole request frame N, C, D1..Dk, K as it goes out (the checksum rule of the exchange).
std::vector<uint8_t> RequestFrame(uint8_t command, std::span<const uint8_t> data);

} // namespace driver
