/*
 * Holds the table of register firmware and the RAM cell addresses of each layout, built on first
 * use and handed out by const reference. Searches take the first match from the top, so row order
 * decides which firmware a bare model type yields. A failed lookup throws std::invalid_argument.
 */
#include "zorsim/Models.h"

#include "platform/Text.h"

#include <stdexcept>

namespace sim {

using namespace platform::literals;

namespace {

// Made in a function of its own: clang 14 crashes on these literals inside a lambda.
std::vector<ModelRow> MakeModelRows() {
    const std::array<uint8_t, 2> plain{0x54, 0x69}, k419A{0x41, 0x9A}, other{0x12, 0x34};
    std::string m2 = "ККМ ЗОР-100К"_cp;
    // The map and cells columns may differ: version 0x1100 with checksum 54 69 has map 0 and cells
    // 1, so the host should pick no layout although the firmware uses layout 1.
    return std::vector<ModelRow>{
        {Layout::B, 0x1000, 5, "ККМ ЗОР-100МК"_cp, 4, plain, 4},
        {Layout::B, 0x1007, 10, "КМ ЗОР-100М"_cp, 4, plain, 4},
        {Layout::B, 0x1017, 11, "КМ ЗОР-100М-01"_cp, 5, plain, 5},
        {Layout::B, 0x1100, 6, "ККМ ЗОР-100МК-01"_cp, 5, plain, 5},
        {Layout::A, 0x1000, 3, "ККМ ЗОР-МИНИ-100К"_cp, 3, plain, 3},
        {Layout::A, 0x1001, 2, m2, 1, plain, 1},
        {Layout::A, 0x1001, 2, m2, 0, other, 1},
        {Layout::A, 0x1002, 2, m2, 2, plain, 2},
        {Layout::A, 0x1005, 7, "КМ ЗОР-100"_cp, 2, plain, 2},
        {Layout::A, 0x1006, 8, "КМ ЗОР-МИНИ-100М"_cp, 3, plain, 3},
        {Layout::A, 0x1010, 4, "ККМ ЗОР-МИНИ-100К-01"_cp, 3, plain, 3},
        {Layout::A, 0x1016, 9, "КМ ЗОР-МИНИ-100М-01"_cp, 3, plain, 3},
        {Layout::A, 0x1100, 2, m2, 1, k419A, 1},
        {Layout::A, 0x1100, 2, m2, 0, plain, 1},
        {Layout::A, 0x1101, 2, m2, 1, k419A, 1},
        {Layout::A, 0x1101, 2, m2, 0, plain, 1},
        {Layout::A, 0x3000, 1, "ККМ ЗОР-100Ф"_cp, 1, plain, 1},
    };
}

} // namespace

const std::vector<ModelRow>& ModelRows() {
    static const std::vector<ModelRow> rows = MakeModelRows();
    return rows;
}

const ModelRow& RowOfModel(int type) {
    for (const ModelRow& row : ModelRows())
        if (row.type == type)
            return row;
    throw std::invalid_argument("no register model " + std::to_string(type));
}

// All three keys are needed: 0x1000 occurs in both layouts, and 0x1100 in layout A occurs with two
// checksums.
const ModelRow& FindRow(Layout layout, uint16_t version, std::array<uint8_t, 2> checksum) {
    for (const ModelRow& row : ModelRows())
        if (row.layout == layout && row.version == version && row.checksum == checksum)
            return row;
    // The version appears in decimal, so 0x1100 reads as 4352.
    throw std::invalid_argument("no register firmware " + std::to_string(version));
}

const Cells& CellsOfLayout(int layout) {
    // Values follow the field order of Cells. Layout 3 is layout 2 lowered by 0x4000, and layouts
    // 4 and 5 are equal.
    static const Cells layouts[5] = {
        {0x5930, 0x5865, 0x5950, 0x484E, 0x4929, 0x47E5, 0x53FC, 0x4B22, 0x4B20, 0x4B3A},
        {0x5914, 0x5849, 0x5934, 0x484E, 0x4929, 0x47E5, 0x53E0, 0x4B22, 0x4B20, 0x4B3A},
        {0x1914, 0x1849, 0x1934, 0x084E, 0x0929, 0x07E5, 0x13E0, 0x0B22, 0x0B20, 0x0B3A},
        {0x1E31, 0x1D66, 0x1E52, 0x0935, 0x0A18, 0x0897, 0x17D6, 0x0C4E, 0x0C4C, 0x0C66},
        {0x1E31, 0x1D66, 0x1E52, 0x0935, 0x0A18, 0x0897, 0x17D6, 0x0C4E, 0x0C4C, 0x0C66},
    };
    // A map of 0 throws here, so pass a row's cells value to get the addresses its firmware uses.
    if (layout < 1 || layout > 5)
        throw std::invalid_argument("no cell layout " + std::to_string(layout));
    return layouts[layout - 1];
}

} // namespace sim
