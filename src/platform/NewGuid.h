#pragma once
// New unique identifiers, made by the system where it has a maker of its own.
#include <array>
#include <cstdint>

namespace platform {

// The fields of an identifier as the system lays them out.
struct GuidValue {
    uint32_t Data1 = 0;
    uint16_t Data2 = 0;
    uint16_t Data3 = 0;
    std::array<uint8_t, 8> Data4{};
};

// A new identifier: win32 the system's CoCreateGuid, posix a random version-4 identifier.
// Raises platform::Exception when the system cannot make one.
GuidValue NewGuid();

} // namespace platform
