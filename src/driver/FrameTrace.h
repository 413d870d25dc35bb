#pragma once
// The trace text of a frame: every byte as two upper-case hexadecimal digits and a blank.
#include <cstdint>
#include <span>
#include <string>

namespace driver {

std::string FrameBytesText(std::span<const uint8_t> bytes);

} // namespace driver
