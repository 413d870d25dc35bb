#include "platform/NewGuid.h"

#include "platform/Exceptions.h"

#include <random>

namespace platform {

namespace {
constexpr uint16_t VersionMask = 0x0FFF, Version4 = 0x4000;
constexpr uint8_t VariantMask = 0x3F, VariantRfc4122 = 0x80;
} // namespace

GuidValue NewGuid() {
    // random_device draws from the kernel's generator; a fixed seed would repeat identifiers.
    std::random_device source;
    std::uniform_int_distribution<uint32_t> word;
    uint32_t w[4];
    try {
        for (uint32_t& x : w)
            x = word(source);
    } catch (const std::exception& e) {
        throw Exception(std::string("NewGuid: ") + e.what());
    }
    GuidValue g;
    g.Data1 = w[0];
    g.Data2 = uint16_t(w[1] >> 16);
    g.Data3 = uint16_t((w[1] & VersionMask) | Version4);
    for (int i = 0; i < 4; ++i) {
        g.Data4[std::size_t(i)] = uint8_t(w[2] >> (24 - 8 * i));
        g.Data4[std::size_t(i + 4)] = uint8_t(w[3] >> (24 - 8 * i));
    }
    g.Data4[0] = uint8_t((g.Data4[0] & VariantMask) | VariantRfc4122);
    return g;
}

} // namespace platform
