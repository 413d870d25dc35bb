#pragma once
// Memory maps of the register models (which model takes which: driver/Models.h).
#include <array>
#include <cstddef>
#include <cstdint>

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

// The purchase memory of model 2 with firmware 0x1001, in its external RAM: the number of
// purchases of the open receipt, and a record of 30 bytes for each.
namespace PurchaseMemory {
constexpr uint8_t Model = 2;
constexpr int32_t Firmware = 0x1001;
constexpr uint16_t AddrCount = 0x4A9F;
constexpr uint16_t AddrRecords = 0x4282;
constexpr std::size_t RecordBytes = 30;
} // namespace PurchaseMemory

// Maps 1 to 5 (element 0 is map 1).
extern const std::array<TMemoryMap, 5> MemoryMaps;

// Copies map 1..5 into the process-wide MemoryMap; any other value changes nothing.
void SelectMemoryMap(uint32_t Map);

} // namespace driver
