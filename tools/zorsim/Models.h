#pragma once
// What each register model keeps in its ROM identification block and where its firmware keeps its
// cells in external RAM. Written from the register's side: the driver has its own tables.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

// Where the identification block puts date, version and firmware checksum.
enum class Layout { A, B };

// One firmware a register can carry.
struct ModelRow {
    Layout layout;
    uint16_t version;
    int type;                        // the model type the host should recognise, 0 for none
    std::string name;                // its name, Windows-1251
    int map;                         // the cell layout the host should pick, 0 when it picks none
    std::array<uint8_t, 2> checksum; // firmware checksum bytes
    int cells;                       // the cell layout the firmware really uses (1..5)
};

// Every row of the model table, model 2 with the checksums that decide its map and with others.
const std::vector<ModelRow>& ModelRows();

// The first row of that model type (model 2: firmware 0x1001 with checksum 54 69); throws for an
// unknown type.
const ModelRow& RowOfModel(int type);

// The row with that layout, version and checksum; throws when there is none.
const ModelRow& FindRow(Layout layout, uint16_t version, std::array<uint8_t, 2> checksum);

// Models whose largest sale sum has 5 bytes and whose article and receipt frames are wide.
constexpr bool IsWideModel(int type) {
    return type == 5 || type == 6 || type == 10 || type == 11;
}

// External-RAM cells of one firmware layout.
struct Cells {
    uint16_t tapeState1, tapeState2, tapeState3;
    uint16_t settings;    // base of the setting bytes
    uint16_t maxSum;      // largest sale sum, 4 or 5 bytes
    uint16_t cashMode;    // mode byte
    uint16_t drawerCash;  // 20 digit bytes
    uint16_t kkmNumber;   // 4 packed decimal bytes
    uint16_t klNumber;    // 2 bytes
    uint16_t checkNumber; // 2 bytes
};

// Cell layouts 1..5; throws for any other number.
const Cells& CellsOfLayout(int layout);

// Offsets of the setting bytes from Cells::settings.
namespace Setting {
constexpr uint16_t Departments = 1;
constexpr uint16_t Discounts = 4;
constexpr uint16_t Network = 7;
constexpr uint16_t Round5 = 14;
} // namespace Setting

// ROM address of the identification block and its length.
constexpr uint16_t IdBlockAddress = 0xFFE1;
constexpr int IdBlockSize = 31;

// Offsets within the identification block, per layout.
struct IdOffsets {
    int date, version, checksum;
};
constexpr IdOffsets IdOffsetsA{22, 27, 29};
constexpr IdOffsets IdOffsetsB{16, 21, 23};
constexpr int LayoutMarkOffset = 26; // 0xFF in layout B

// Electronic journal in EEPROM.
constexpr uint16_t JournalBase = 0x2500;
constexpr int JournalSlotSize = 11;

} // namespace sim
