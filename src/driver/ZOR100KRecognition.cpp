#include "driver/Check.h"
#include "driver/ZOR100KClass.h"
#include "platform/Convert.h"
#include "platform/Text.h"
#include "tracelog/TraceLog.h"

#include <array>
#include <cstdio>
#include <limits>
#include <optional>

namespace driver {

using namespace platform::literals;

namespace {

// The ROM identification block: 31 bytes read at 0xFFE1 into a block of 32.
constexpr uint16_t IdBlockAddress = 0xFFE1;
constexpr uint16_t IdBlockCount = 31;
constexpr std::size_t IdBlockSize = 32;
constexpr std::size_t LayoutMarker = 26; // 0xFF: layout B
using IdBlock = std::array<uint8_t, IdBlockSize>;

struct IdLayout {
    std::size_t day, month, year; // packed decimal, year within 2000..2099
    std::size_t versionHigh, versionLow;
    std::size_t checksum1, checksum2;
};
constexpr IdLayout LayoutA{22, 23, 24, 27, 28, 29, 30};
constexpr IdLayout LayoutB{16, 17, 18, 21, 22, 23, 24};

struct ModelRow {
    bool layoutB;
    uint16_t version;
    uint8_t type;
    std::string name;
};

const std::array<ModelRow, 14>& ModelTable() {
    static const std::array<ModelRow, 14> table = {{
        {true, 0x1000, 5, "ККМ ЗОР-100МК"_cp},
        {true, 0x1007, 10, "КМ ЗОР-100М"_cp},
        {true, 0x1017, 11, "КМ ЗОР-100М-01"_cp},
        {true, 0x1100, 6, "ККМ ЗОР-100МК-01"_cp},
        {false, 0x1000, 3, "ККМ ЗОР-МИНИ-100К"_cp},
        {false, 0x1001, 2, "ККМ ЗОР-100К"_cp},
        {false, 0x1002, 2, "ККМ ЗОР-100К"_cp},
        {false, 0x1005, 7, "КМ ЗОР-100"_cp},
        {false, 0x1006, 8, "КМ ЗОР-МИНИ-100М"_cp},
        {false, 0x1010, 4, "ККМ ЗОР-МИНИ-100К-01"_cp},
        {false, 0x1016, 9, "КМ ЗОР-МИНИ-100М-01"_cp},
        {false, 0x1100, 2, "ККМ ЗОР-100К"_cp},
        {false, 0x1101, 2, "ККМ ЗОР-100К"_cp},
        {false, 0x3000, 1, "ККМ ЗОР-100Ф"_cp},
    }};
    return table;
}

const ModelRow* FindModel(bool layoutB, uint16_t version) {
    for (const ModelRow& row : ModelTable())
        if (row.layoutB == layoutB && row.version == version)
            return &row;
    return nullptr;
}

// The memory map of a recognised model; 0 selects none. Model 2 takes its map by firmware version
// and ROM checksum.
uint32_t MapOf(uint8_t type, uint16_t version, const std::string& checksum) {
    if (type != 2)
        return CapsOf(type).Map;
    if ((version == 0x1001 && checksum == "5469") ||
        ((version == 0x1100 || version == 0x1101) && checksum == "419A"))
        return 1;
    return version == 0x1002 ? 2 : 0;
}

constexpr int32_t NoFiveByteLimit = 999999;

// Setting bytes, relative to AddrSettings.
constexpr uint16_t SettingDepartments = 1;
constexpr uint16_t SettingDiscounts = 4;
constexpr uint16_t SettingNetwork = 7;
constexpr uint16_t SettingRound5 = 14;

// A packed decimal byte read as two decimal digits; none when a nibble is above 9.
std::optional<int> DecimalOf(uint8_t bcd) {
    if ((bcd >> 4) > 9 || (bcd & 0x0F) > 9)
        return std::nullopt;
    return (bcd >> 4) * 10 + (bcd & 0x0F);
}

std::string HexByte(uint8_t b) {
    char text[4];
    std::snprintf(text, sizeof text, "%.2X", unsigned(b));
    return text;
}

std::string VersionText(int32_t version) {
    char text[12];
    std::snprintf(text, sizeof text, "%.4X", unsigned(version));
    return text;
}

} // namespace

bool TZOR100K::Connect() {
    if (!OpenPort())
        return false;
    return Recognize();
}

bool TZOR100K::FailConnect(int32_t code) {
    Disconnect();
    LastError = code;
    ReportError();
    return false;
}

bool TZOR100K::Recognize() {
    IdBlock block{};
    if (!ReadROM(IdBlockAddress, IdBlockCount, block))
        return FailConnect(ErrInterface);
    FirmwareVersion = 0;
    const bool layoutB = block[LayoutMarker] == 0xFF;
    const IdLayout& at = layoutB ? LayoutB : LayoutA;

    auto day = DecimalOf(block[at.day]), month = DecimalOf(block[at.month]), year = DecimalOf(block[at.year]);
    platform::TDateTime date = 0;
    if (day && month && year && platform::TryEncodeDate(2000 + *year, *month, *day, date))
        FirmwareDate = date;

    const std::string checksum = HexByte(block[at.checksum1]) + HexByte(block[at.checksum2]);
    const uint16_t version = uint16_t(block[at.versionHigh] << 8 | block[at.versionLow]);
    FirmwareVersion = version;

    const ModelRow* row = FindModel(layoutB, version);
    ModelType = row ? row->type : 0;
    ModelName = row ? row->name : std::string();
    tracelog::WriteTrace(ModelName + " версия "_cp + VersionText(FirmwareVersion) + " КС ПО "_cp + checksum);
    if (ModelType == 0)
        return FailConnect(ErrUnsupportedFirmware);
    SelectMemoryMap(MapOf(ModelType, version, checksum));

    uint8_t setting = 0;
    auto readSetting = [&](uint16_t offset) {
        return ReadExtRAM(uint16_t(MemoryMap.AddrSettings + offset), 1, std::span(&setting, 1));
    };
    if (!readSetting(SettingRound5))
        return FailConnect(ErrInterface);
    Round5 = setting == 1;
    if (!readSetting(SettingDiscounts))
        return FailConnect(ErrInterface);
    DiscountsAllowed = setting == 1;
    if (!readSetting(SettingNetwork))
        return FailConnect(ErrInterface);
    if (setting != 1)
        return FailConnect(ErrNoNetworkMode);
    if (!readSetting(SettingDepartments))
        return FailConnect(ErrInterface);
    if (setting != 1)
        return FailConnect(ErrNoDepartmentsMode);

    if (CapsOf(ModelType).Wide) {
        std::array<uint8_t, WideAmountBytes> b{};
        if (!ReadExtRAM(MemoryMap.AddrMaxSum, uint16_t(b.size()), b))
            return FailConnect(ErrInterface);
        uint64_t kopecks = 0;
        for (uint8_t byte : b)
            kopecks = kopecks << 8 | byte;
        uint64_t roubles = kopecks / 100;
        // A limit beyond the field's range is kept as the largest one it holds, not cut to its low bits.
        MaxSum = roubles == 0 ? NoFiveByteLimit
                              : int32_t(std::min<uint64_t>(roubles, std::numeric_limits<int32_t>::max()));
    } else {
        std::array<uint8_t, NarrowAmountBytes> b{};
        if (!ReadExtRAM(MemoryMap.AddrMaxSum, uint16_t(b.size()), b))
            return FailConnect(ErrInterface);
        MaxSum = int32_t(uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]);
    }

    // The buffer's total follows the discount permission just read; its lines stay.
    if (Check->Count > 0)
        Check->RecomputeTotal();
    SetWorkMode(0);
    Connected = true;
    LastError = ErrOk;
    return true;
}

} // namespace driver
