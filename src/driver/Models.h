#pragma once
// One row of capabilities per register model type: what the driver and the add-in objects ask of a
// model, answered in one place.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace driver {

// The keys that clear the register's keyboard input before a receipt.
enum class ResetKeys { None, Reset, Zero }; // nothing, "СБ,СБ", "0,0"

struct TModelCaps {
    uint8_t Type;
    bool Wide;         // 24-character lines, 5-byte amounts, the MK command variants
    bool CashModeTest; // the readiness checks test the cash mode
    ResetKeys Reset;
    bool Supported; // by the add-in objects and the property page
    uint8_t Map;    // memory map 1..5; 0: chosen by firmware version and checksum
};

inline constexpr std::array<TModelCaps, 11> ModelCaps = {{
    {1, false, true, ResetKeys::None, true, 1},
    {2, false, true, ResetKeys::Reset, false, 0},
    {3, false, false, ResetKeys::Reset, false, 3},
    {4, false, false, ResetKeys::Reset, false, 3},
    {5, true, true, ResetKeys::Zero, false, 4},
    {6, true, true, ResetKeys::Zero, false, 5},
    {7, false, true, ResetKeys::None, true, 2},
    {8, false, false, ResetKeys::Reset, true, 3},
    {9, false, false, ResetKeys::Reset, true, 3},
    {10, true, true, ResetKeys::Zero, true, 4},
    {11, true, true, ResetKeys::Zero, true, 5},
}};

// The row of a model type; a type without one (0: none recognised) has no capabilities.
constexpr TModelCaps CapsOf(uint8_t type) {
    for (const TModelCaps& caps : ModelCaps)
        if (caps.Type == type)
            return caps;
    return {type, false, false, ResetKeys::None, false, 0};
}

// The reset keys as a key sequence (CP1251).
std::string ResetKeySequence(ResetKeys keys);

// A set of model types (1..11).
class TModelSet {
public:
    constexpr TModelSet(std::initializer_list<uint8_t> types) {
        for (uint8_t t : types)
            bits_ |= uint32_t(1) << t;
    }
    constexpr bool contains(uint8_t type) const { return type < 32 && (bits_ >> type) & 1; }
    constexpr void add(uint8_t type) { bits_ |= uint32_t(1) << type; }

private:
    uint32_t bits_ = 0;
};

// The models the add-in objects and the property page work with.
inline constexpr TModelSet SupportedModels = [] {
    TModelSet set{};
    for (const TModelCaps& caps : ModelCaps)
        if (caps.Supported)
            set.add(caps.Type);
    return set;
}();

} // namespace driver
