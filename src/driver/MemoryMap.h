#pragma once
// Memory maps of the register models and the model types the add-in objects accept.
#include <array>
#include <cstdint>
#include <initializer_list>

namespace driver {

// External-RAM addresses of one model family.
struct TMemoryMap {
    uint16_t AddrTapeState1 = 0;
    uint16_t AddrTapeState2 = 0;
    uint16_t AddrTapeState3 = 0;
    uint16_t AddrSettings = 0;
    uint16_t AddrMaxSum = 0;
    uint16_t AddrCashMode = 0;
    uint16_t AddrDrawerCash = 0;
    uint16_t AddrKKMNumber = 0;
    uint16_t AddrKLNumber = 0;
    uint16_t AddrCheckNumber = 0;
    bool operator==(const TMemoryMap&) const = default;
};

// Maps 1 to 5 (element 0 is map 1).
extern const std::array<TMemoryMap, 5> MemoryMaps;

// Copies map 1..5 into the process-wide MemoryMap; any other value changes nothing.
void SelectMemoryMap(uint32_t Map);

// A set of model types (1..11).
class TModelSet {
public:
    constexpr TModelSet(std::initializer_list<uint8_t> types) {
        for (uint8_t t : types)
            bits_ |= uint32_t(1) << t;
    }
    constexpr bool contains(uint8_t type) const { return type < 32 && (bits_ >> type) & 1; }

private:
    uint32_t bits_ = 0;
};

// The models the add-in objects and the property page work with.
inline constexpr TModelSet SupportedModels{1, 7, 8, 9, 10, 11};

} // namespace driver
