// Model recognition against a simulated register whose ROM and RAM the cases write byte by byte.
#include "SimFixture.h"
#include "platform/SystemError.h"
#include "platform/Text.h"

namespace drivertest {
namespace {

using namespace platform::literals;
using Lines = std::vector<std::string>;

// The 31 bytes of an identification block at 0xFFE1.
struct IdBlock {
    // Chooses the offsets Bytes31 writes to. The same version word can mean different models in
    // the two layouts: 0x1000 is model 5 in layout B and model 3 in layout A.
    bool layoutB = false;
    uint16_t version = 0x1005;
    // One byte per date part with a decimal digit in each half, so 0x17, 0x03, 0x09 is 17 March
    // 2009. FirmwareDates also passes bytes that break this rule.
    uint8_t day = 0x17, month = 0x03, year = 0x09;
    uint8_t sum1 = 0x54, sum2 = 0x69;

    // Index i lands at ROM address 0xFFE1 + i, so the 31 bytes run exactly to 0xFFFF. Byte 26
    // (0xFFFB) marks the layout: 0xFF for B, 0x00 for A. Layout B keeps its date, version and
    // checksum before the marker, while layout A puts the version and checksum after it. The
    // version goes high byte first, and every byte not assigned stays 0.
    Bytes Bytes31() const {
        Bytes b(31, 0x00);
        if (layoutB) {
            b[26] = 0xFF;
            b[16] = day, b[17] = month, b[18] = year;
            b[21] = uint8_t(version >> 8), b[22] = uint8_t(version);
            b[23] = sum1, b[24] = sum2;
        } else {
            b[26] = 0x00;
            b[22] = day, b[23] = month, b[24] = year;
            b[27] = uint8_t(version >> 8), b[28] = uint8_t(version);
            b[29] = sum1, b[30] = sum2;
        }
        return b;
    }
};

class Recognition : public SimDriverTest {
protected:
    // Both memories are zeroed before the register goes on the line, so a case sees only the bytes
    // it pokes itself. A setting that was not written therefore reads as 0, which means off.
    void SetUp() override {
        Wipe(reg.Ram());
        Wipe(reg.Rom());
        simLine.Attach(reg);
    }
    static void Wipe(std::vector<uint8_t>& memory) { std::fill(memory.begin(), memory.end(), 0); }
    // Makes the register withhold its echo for one command for the rest of the test. With
    // firstDataByte the fault is narrowed to requests whose first data byte matches; for a RAM
    // read that is the low byte of the address.
    void Deaf(uint8_t command, int firstDataByte = sim::AnyData) {
        reg.AddFault({sim::FaultKind::NoEcho, sim::Forever, command, 0, firstDataByte});
    }
    // A register of the given block whose settings at `map` are all on, with a largest sale sum.
    void Prepare(const IdBlock& id, uint32_t map, Bytes maxSum = {0x00, 0x00, 0x27, 0x10}) {
        // The map number counts from 1, so map 2 is MemoryMaps[1]; 0 writes the ROM block alone
        // and leaves the RAM as it is. RAM is not wiped here: bytes from an earlier Prepare stay
        // unless the new map covers them, and a case that wants one setting off pokes it after
        // this call.
        reg.Poke(reg.Rom(), 0xFFE1, id.Bytes31());
        if (map == 0)
            return;
        const driver::TMemoryMap& m = driver::MemoryMaps[map - 1];
        for (uint16_t offset : {1, 4, 7, 14})
            reg.Poke(reg.Ram(), uint16_t(uint16_t(m.AddrSettings + offset)), {1});
        reg.Poke(reg.Ram(), m.AddrMaxSum, maxSum);
    }
    // Drops the line about opening the port. The trace must already hold at least one line, since
    // the first one is erased unconditionally.
    Lines TraceAfterOpen() const {
        Lines lines = TraceLines();
        lines.erase(lines.begin());
        return lines;
    }
    // Addresses of the external-RAM reads the register took.
    std::vector<uint16_t> RamReads() const {
        // In a frame, byte 1 is the command and bytes 2 and 3 are the address, low byte first: 04
        // 06 29 49 04 7F asks for 4 bytes at 0x4929. The result keeps the order of sending and
        // repeats an address for each retry.
        std::vector<uint16_t> out;
        for (const auto& f : Frames())
            if (f[1] == 0x06)
                out.push_back(uint16_t(f[2] | f[3] << 8));
        return out;
    }
    sim::Register reg = sim::Register::OfModel(7, 5);
    driver::TZOR100K k;
};

// The full successful path, from which the other cases vary one thing at a time. It fixes the
// order of requests as well as the resulting fields, because later cases rely on which read comes
// first.
TEST_F(Recognition, Model7FromLayoutA) {
    Prepare(IdBlock{}, 2);
    ASSERT_TRUE(k.Connect());
    EXPECT_TRUE(k.Connected);
    EXPECT_EQ(driver::LastError, 0);
    EXPECT_EQ(k.ModelType, 7);
    EXPECT_EQ(k.ModelName, "КМ ЗОР-100"_cp);
    EXPECT_EQ(k.FirmwareVersion, 0x1005);
    // Dates count days from 30 December 1899, so 2000-01-01 is 36526 and this one is 39889.
    EXPECT_EQ(k.FirmwareDate, 39889.0); // 2009-03-17
    EXPECT_EQ(k.MaxSum, 10000);
    EXPECT_TRUE(k.Round5);
    EXPECT_TRUE(k.DiscountsAllowed);
    EXPECT_EQ(driver::MemoryMap, driver::MemoryMaps[1]);
    EXPECT_TRUE(driver::PortHandle);
    std::string text;
    k.GetLastErrorText(text);
    EXPECT_EQ(text, "Операция успешно завершена."_cp);
    EXPECT_EQ(TraceLines(), (Lines{"Открытие устройства \\\\.\\COM1"_cp, "Поиск кассы..."_cp,
                                   "Найдена касса с номером 5"_cp, "КМ ЗОР-100 версия 1005 КС ПО 5469"_cp}));
    // ROM block, the four setting bytes (+14, +4, +7, +1), the largest sale sum, work mode 0.
    ASSERT_EQ(Frames().size(), 7u);
    // The first byte counts the command and its data, here 4; then come command 0x14, address
    // 0xFFE1 and length 0x1F = 31. The last byte is the inverted low byte of the sum of the
    // others: 04+14+E1+FF+1F = 0x217, and 0x17 inverted is 0xE8.
    EXPECT_EQ(HexText(Frames()[0]), "04 14 E1 FF 1F E8");
    EXPECT_EQ(RamReads(), (std::vector<uint16_t>{0x484E + 14, 0x484E + 4, 0x484E + 7, 0x484E + 1, 0x4929}));
    EXPECT_EQ(HexText(Frames()[5]), "04 06 29 49 04 7F");
    EXPECT_EQ(HexText(Frames()[6]), "02 12 00 EB");
}

// One row of the recognition table: layout, version and, for some versions, the checksum go in;
// the model type, its name and the number of its memory map come out.
struct ModelCase {
    bool layoutB;
    uint16_t version;
    uint8_t sum1, sum2;
    uint8_t type;
    const char* name; // UTF-8
    uint32_t map;
};

class ModelRows : public Recognition, public ::testing::WithParamInterface<ModelCase> {};

TEST_P(ModelRows, RecognisedWithItsMap) {
    const ModelCase& c = GetParam();
    IdBlock id;
    id.layoutB = c.layoutB;
    id.version = c.version;
    id.sum1 = c.sum1;
    id.sum2 = c.sum2;
    // These four types are the layout B models, which store the largest sale sum in five bytes as
    // kopecks. 0x0F4240 is 1000000 kopecks and 0x2710 is 10000 roubles, so both forms must give a
    // MaxSum of 10000.
    bool fiveBytes = c.type == 5 || c.type == 6 || c.type == 10 || c.type == 11;
    Prepare(id, c.map, fiveBytes ? Hex("00 00 0F 42 40") : Hex("00 00 27 10"));
    ASSERT_TRUE(k.Connect());
    EXPECT_EQ(k.ModelType, c.type);
    EXPECT_EQ(platform::Cp1251ToUtf8(k.ModelName), c.name);
    // Compares contents, not numbers. Maps 4 and 5 hold equal addresses, so this check passes for
    // either of them.
    EXPECT_EQ(driver::MemoryMap, driver::MemoryMaps[c.map - 1]);
    EXPECT_EQ(k.MaxSum, 10000);
    char expected[64];
    // The text is built in UTF-8 and converted before it is joined, because ModelName is already
    // in code page 1251. The precision in the format keeps leading zeros, so sums 0x0A and 0x05
    // would print as 0A05.
    std::snprintf(expected, sizeof expected, " версия %.4X КС ПО %.2X%.2X", c.version, c.sum1, c.sum2);
    EXPECT_EQ(TraceLines().back(), k.ModelName + platform::Utf8ToCp1251(expected));
    // Recognition and support are separate: types 2 to 6 connect with a name and a map, yet are
    // absent from SupportedModels.
    EXPECT_EQ(driver::SupportedModels.contains(c.type), c.type == 1 || (c.type >= 7 && c.type <= 11));
}

// Most rows use the arbitrary checksum 1234 to show that it has no influence there. Versions
// 0x1001, 0x1100 and 0x1101 in layout A carry a particular checksum, since with another one they
// get no map, as the next test shows.
INSTANTIATE_TEST_SUITE_P(Rows, ModelRows,
                         ::testing::Values(ModelCase{true, 0x1000, 0x12, 0x34, 5, "ККМ ЗОР-100МК", 4},
                                           ModelCase{true, 0x1007, 0x12, 0x34, 10, "КМ ЗОР-100М", 4},
                                           ModelCase{true, 0x1017, 0x12, 0x34, 11, "КМ ЗОР-100М-01", 5},
                                           ModelCase{true, 0x1100, 0x12, 0x34, 6, "ККМ ЗОР-100МК-01", 5},
                                           ModelCase{false, 0x1000, 0x12, 0x34, 3, "ККМ ЗОР-МИНИ-100К", 3},
                                           ModelCase{false, 0x1001, 0x54, 0x69, 2, "ККМ ЗОР-100К", 1},
                                           ModelCase{false, 0x1002, 0x12, 0x34, 2, "ККМ ЗОР-100К", 2},
                                           ModelCase{false, 0x1005, 0x12, 0x34, 7, "КМ ЗОР-100", 2},
                                           ModelCase{false, 0x1006, 0x12, 0x34, 8, "КМ ЗОР-МИНИ-100М", 3},
                                           ModelCase{false, 0x1010, 0x12, 0x34, 4, "ККМ ЗОР-МИНИ-100К-01", 3},
                                           ModelCase{false, 0x1016, 0x12, 0x34, 9, "КМ ЗОР-МИНИ-100М-01", 3},
                                           ModelCase{false, 0x1100, 0x41, 0x9A, 2, "ККМ ЗОР-100К", 1},
                                           ModelCase{false, 0x1101, 0x41, 0x9A, 2, "ККМ ЗОР-100К", 1},
                                           ModelCase{false, 0x3000, 0x12, 0x34, 1, "ККМ ЗОР-100Ф", 1}));

TEST_F(Recognition, Model2WithAnUnlistedChecksumGetsNoMapOfItsOwn) {
    for (uint16_t version : {0x1001, 0x1100, 0x1101}) {
        // The selected map belongs to the process and outlives a driver object, so each round has
        // to start from the blank one.
        driver::ResetDriverState();
        driver::TZOR100K fresh;
        fresh.NetNumber = 5;
        IdBlock id;
        id.version = version;
        id.sum1 = 0x41;
        // 0x419A is listed for 0x1100 and 0x1101 but not for 0x1001, so it serves as the mismatch
        // there; the other two versions need a different value, 0x419B.
        id.sum2 = version == 0x1001 ? 0x9A : 0x9B; // the checksum of the other rows
        Prepare(id, 0);
        // Every entry is 0 at load: the setting reads go to the addresses 14, 4, 7 and 1.
        for (uint16_t offset : {1, 4, 7, 14})
            reg.Poke(reg.Ram(), uint16_t(offset), {1});
        // Clears the recorded frames, so that RamReads below holds the five reads of this
        // connection alone.
        ForgetWhatHappened();
        ASSERT_TRUE(fresh.Connect()) << std::hex << version;
        EXPECT_EQ(fresh.ModelType, 2);
        EXPECT_EQ(driver::MemoryMap, driver::TMemoryMap{});
        EXPECT_EQ(RamReads(), (std::vector<uint16_t>{14, 4, 7, 1, 0}));
        fresh.Disconnect();
    }
    // After an earlier connection the reads use that connection's map.
    driver::SelectMemoryMap(3);
    // Checksum 0001 is unlisted as well, so recognition leaves map 3 selected and the first
    // setting read goes to 0x084E + 14 = 0x085C.
    Prepare(IdBlock{false, 0x1001, 0x17, 0x03, 0x09, 0x00, 0x01}, 3);
    ForgetWhatHappened();
    k.NetNumber = 5;
    ASSERT_TRUE(k.Connect());
    EXPECT_EQ(driver::MemoryMap, driver::MemoryMaps[2]);
    EXPECT_EQ(RamReads().front(), 0x084E + 14);
}

// Both halves use version 0x1000, so only the layout marker can separate the models. It also
// decides how a zero sum is read: as no limit in layout B, as plain 0 in layout A.
TEST_F(Recognition, TheLayoutDecidesBetweenModels5And3) {
    Prepare(IdBlock{true, 0x1000}, 4, Hex("00 00 00 00 00"));
    ASSERT_TRUE(k.Connect());
    EXPECT_EQ(k.ModelType, 5);
    EXPECT_EQ(driver::MemoryMap, driver::MemoryMaps[3]);
    EXPECT_EQ(k.MaxSum, 999999); // 0 in five bytes means no limit
    k.Disconnect();
    Wipe(reg.Rom());
    Prepare(IdBlock{false, 0x1000}, 3, Hex("00 00 00 00"));
    ASSERT_TRUE(k.Connect());
    EXPECT_EQ(k.ModelType, 3);
    EXPECT_EQ(driver::MemoryMap, driver::MemoryMaps[2]);
    EXPECT_EQ(k.MaxSum, 0); // four bytes as read
}

// Five-byte sums are divided by 100 with the remainder dropped, and the zero test comes after the
// division. 01 00 00 00 00 is 4294967296 kopecks, giving 42949672 roubles; FF five times gives
// 10995116277, which does not fit in int32_t and is capped. Four-byte sums are whole roubles, high
// byte first.
TEST_F(Recognition, LargestSaleSums) {
    struct Case {
        bool layoutB;
        uint16_t version;
        uint32_t map;
        const char* bytes;
        int32_t maxSum;
    };
    const Case cases[] = {
        {true, 0x1007, 4, "00 00 00 00 00", 999999},     {true, 0x1007, 4, "00 00 0F 42 40", 10000},
        {true, 0x1007, 4, "00 00 00 00 63", 999999}, // 99 kopecks: 0 roubles
        {true, 0x1007, 4, "00 00 00 00 64", 1},          {true, 0x1017, 5, "01 00 00 00 00", 42949672},
        {true, 0x1017, 5, "FF FF FF FF FF", 2147483647}, // beyond the field: its largest value
        {false, 0x1005, 2, "00 00 27 10", 10000},        {false, 0x3000, 1, "00 01 00 00", 65536},
    };
    for (const auto& c : cases) {
        driver::ResetDriverState();
        Wipe(reg.Ram());
        Wipe(reg.Rom());
        driver::TZOR100K fresh;
        fresh.NetNumber = 5;
        Prepare(IdBlock{c.layoutB, c.version}, c.map, Hex(c.bytes));
        ASSERT_TRUE(fresh.Connect()) << c.bytes;
        EXPECT_EQ(fresh.MaxSum, c.maxSum) << c.bytes;
        fresh.Disconnect();
    }
}

// A date is accepted only if its digits are decimal and the day exists in that month, with the
// two-digit year taken as 20xx: 29 February passes for 2008 and fails for 2009, and 0x99 means
// 2099. A rejected date leaves the field alone.
TEST_F(Recognition, FirmwareDates) {
    struct Case {
        uint8_t day, month, year;
        double date; // 0: unchanged
    };
    const Case cases[] = {
        {0x17, 0x03, 0x09, 39889}, {0x01, 0x01, 0x00, 36526}, {0x31, 0x12, 0x99, 73050},
        {0x29, 0x02, 0x08, 39507}, {0x1A, 0x03, 0x09, 0},     {0x17, 0x0A, 0x09, 0},
        {0x29, 0x02, 0x09, 0},     {0x31, 0x02, 0x09, 0},     {0x31, 0x04, 0x09, 0},
        {0x00, 0x03, 0x09, 0},     {0x17, 0x13, 0x09, 0},     {0x17, 0x00, 0x09, 0},
    };
    for (const auto& c : cases) {
        k.Disconnect();
        // A marker value that no row expects, so an untouched field can be told from a newly
        // written one.
        k.FirmwareDate = 12345.0;
        Prepare(IdBlock{false, 0x1005, c.day, c.month, c.year}, 2);
        ASSERT_TRUE(k.Connect()); // the connection goes on either way
        EXPECT_EQ(k.FirmwareDate, c.date == 0 ? 12345.0 : c.date)
            << std::hex << int(c.day) << "." << int(c.month) << "." << int(c.year);
    }
}

// Type and name from the earlier connection must be cleared, while the unknown version is still
// stored and traced. The name is empty by then, which is why the expected trace line begins with a
// space.
TEST_F(Recognition, UnknownVersionFailsWithError3AlsoAfterAKnownModel) {
    Prepare(IdBlock{}, 2);
    ASSERT_TRUE(k.Connect());
    k.Disconnect();
    Prepare(IdBlock{false, 0x2000, 0x17, 0x03, 0x09, 0xAB, 0xCD}, 2);
    // Remembers where the second attempt starts, so the lines of the successful connection can be
    // cut off. No search line follows, as the network number is already known.
    std::size_t before = TraceLines().size();
    EXPECT_FALSE(k.Connect());
    EXPECT_EQ(driver::LastError, 3);
    EXPECT_EQ(k.ModelType, 0);
    EXPECT_TRUE(k.ModelName.empty());
    EXPECT_EQ(k.FirmwareVersion, 0x2000);
    EXPECT_FALSE(k.Connected);
    EXPECT_FALSE(driver::PortHandle);
    Lines lines = TraceLines();
    lines.erase(lines.begin(), lines.begin() + std::ptrdiff_t(before));
    EXPECT_EQ(lines, (Lines{"Открытие устройства \\\\.\\COM1"_cp, " версия 2000 КС ПО ABCD"_cp,
                            "Закрытие устройства \\\\.\\COM1"_cp,
                            "ERROR (3) Данная версия ПО ККМ не поддерживается."_cp}));
    EXPECT_EQ(Frames().back(), Hex("04 14 E1 FF 1F E8")) << "no setting byte read";
}

TEST_F(Recognition, UnknownVersionInLayoutB) {
    Prepare(IdBlock{true, 0x1005}, 2); // a layout A version word in layout B
    EXPECT_FALSE(k.Connect());
    EXPECT_EQ(driver::LastError, 3);
}

// One setting byte that differs from the all-on state, with the error Connect should report for
// it. Offsets are relative to AddrSettings.
struct SettingCase {
    const char* name;
    uint16_t offset;
    uint8_t value;
    int32_t error; // 0: connects
};

class Settings : public Recognition, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(Settings, Byte) {
    const SettingCase& c = GetParam();
    Prepare(IdBlock{}, 2);
    reg.Poke(reg.Ram(), uint16_t(uint16_t(0x484E + c.offset)), {c.value});
    // Set beforehand so that the check for false below proves that a failed connection clears the
    // flag, and not merely that it was never set.
    k.Connected = true;
    bool ok = k.Connect();
    EXPECT_EQ(ok, c.error == 0);
    EXPECT_EQ(driver::LastError, c.error);
    if (c.error == 0)
        return;
    EXPECT_FALSE(k.Connected);
    EXPECT_FALSE(driver::PortHandle);
    // The setting reads that went well leave no line; the port is closed before the report.
    EXPECT_EQ(TraceAfterOpen(),
              (Lines{"Поиск кассы..."_cp, "Найдена касса с номером 5"_cp,
                     "КМ ЗОР-100 версия 1005 КС ПО 5469"_cp, "Закрытие устройства \\\\.\\COM1"_cp,
                     "ERROR (" + std::to_string(c.error) + ") " + driver::ErrorTexts[std::size_t(c.error)]}));
    EXPECT_EQ(k.ModelType, 7); // what was learned before the failure stays
}

// Network (+7) and departments (+1) are required, and a value of 2 counts as off just like 0.
// Discounts (+4) and rounding (+14) are optional and only change a field.
INSTANTIATE_TEST_SUITE_P(Cases, Settings,
                         ::testing::Values(SettingCase{"NetworkOff", 7, 0, 26},
                                           SettingCase{"NetworkTwo", 7, 2, 26},
                                           SettingCase{"DepartmentsOff", 1, 0, 35},
                                           SettingCase{"DiscountsOff", 4, 0, 0},
                                           SettingCase{"Round5Off", 14, 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Recognition, SwitchSettingsAreOnOnlyForOne) {
    Prepare(IdBlock{}, 2);
    reg.Poke(reg.Ram(), uint16_t(0x484E + 4), {2});
    reg.Poke(reg.Ram(), uint16_t(0x484E + 14), {0});
    ASSERT_TRUE(k.Connect());
    EXPECT_FALSE(k.DiscountsAllowed);
    EXPECT_FALSE(k.Round5);
}

TEST_F(Recognition, AFailedROMReadFailsWithError2) {
    reg.AddFault({sim::FaultKind::Silence, sim::Forever});
    uint64_t t0 = Elapsed();
    EXPECT_FALSE(k.Connect());
    // One search tries 48 addresses at 51 each plus 10 more, 2458 in all, so three take 7374 on
    // the simulated clock.
    EXPECT_EQ(Elapsed() - t0, 3u * (48 * 51 + 10)); // three full searches
    EXPECT_EQ(Addresses().size(), 3u * 48);
    EXPECT_EQ(driver::LastError, 2);
    EXPECT_EQ(driver::RetryCount, 10);
    EXPECT_FALSE(k.Connected);
    EXPECT_FALSE(driver::PortHandle);
    EXPECT_EQ(TraceLines(),
              (Lines{"Открытие устройства \\\\.\\COM1"_cp, "Поиск кассы..."_cp, "Поиск кассы..."_cp,
                     "Поиск кассы..."_cp, "ERROR Ошибка чтения ПЗУ $FFE1"_cp,
                     "Закрытие устройства \\\\.\\COM1"_cp, "ERROR (2) Ошибка интерфейса с ККМ."_cp}));
}

TEST_F(Recognition, AFailedSettingReadFailsWithError2) {
    Prepare(IdBlock{}, 2);
    Deaf(sim::Command::ReadRam);
    EXPECT_FALSE(k.Connect());
    EXPECT_EQ(driver::LastError, 2);
    EXPECT_EQ(k.ModelType, 7) << "what was learned before the failure stays";
    // The setting at +14 is read first, at 0x484E + 14 = 0x485C. The same request goes out ten
    // times and then Connect gives up, without asking for the other settings.
    EXPECT_EQ(FramesOf(sim::Command::ReadRam),
              std::vector<Bytes>(10, sim::RequestFrame(0x06, Hex("5C 48 01"))));
    Lines lines = TraceLines();
    EXPECT_EQ(Lines(lines.end() - 3, lines.end()),
              (Lines{"ERROR Ошибка чтения внешнего ОЗУ $485C"_cp, "Закрытие устройства \\\\.\\COM1"_cp,
                     "ERROR (2) Ошибка интерфейса с ККМ."_cp}));
}

TEST_F(Recognition, AFailedSumReadFailsWithError2) {
    Prepare(IdBlock{}, 2);
    // The setting reads have the low address bytes 5C, 52, 55 and 4F, so none of them matches 0x29
    // and all four still succeed.
    Deaf(sim::Command::ReadRam, 0x29); // the sum's read at 0x4929 only
    EXPECT_FALSE(k.Connect());
    EXPECT_EQ(driver::LastError, 2);
    EXPECT_TRUE(k.Round5); // the settings were read
    Lines lines = TraceLines();
    EXPECT_EQ(Lines(lines.end() - 3, lines.end()),
              (Lines{"ERROR Ошибка чтения внешнего ОЗУ $4929"_cp, "Закрытие устройства \\\\.\\COM1"_cp,
                     "ERROR (2) Ошибка интерфейса с ККМ."_cp}));
}

// The command is still sent as the last frame, but its failure neither fails Connect nor leaves a
// value in LastError.
TEST_F(Recognition, TheResultOfWorkMode0IsNotExamined) {
    Prepare(IdBlock{}, 2);
    Deaf(sim::Command::WorkMode);
    EXPECT_TRUE(k.Connect());
    EXPECT_EQ(driver::LastError, 0);
    EXPECT_EQ(Frames().back()[1], 0x12);
}

TEST_F(DriverTest, AMissingPortFailsConnectWithError1) {
    constexpr uint32_t FileNotFound = 2;
    line.FailOpen(FileNotFound);
    driver::TZOR100K k;
    k.Connected = true;
    EXPECT_FALSE(k.Connect());
    EXPECT_EQ(driver::LastError, 1);
    EXPECT_TRUE(line.Written().empty());
    EXPECT_FALSE(driver::PortHandle);
    EXPECT_TRUE(k.Connected); // kept: nothing was opened, so nothing is closed either
    // No closing line: the port never opened. The system text brings its own line break.
    std::string systemText = platform::SystemErrorText(FileNotFound);
    // Guards the substr below: with fewer than two characters, size() - 2 would wrap around to a
    // huge length. The two characters removed are the line break, which shows up in the trace as
    // the empty line.
    ASSERT_GE(systemText.size(), 2u);
    EXPECT_EQ(TraceLines(), (Lines{"Открытие устройства \\\\.\\COM1"_cp,
                                   "ERROR " + systemText.substr(0, systemText.size() - 2), "",
                                   "ERROR (1) Ошибка инициализации порта."_cp}));
}

// The number found by the first search survives Disconnect, so the second Connect goes straight to
// it and the search line appears once.
TEST_F(Recognition, TheNetworkNumberStaysAcrossConnections) {
    Prepare(IdBlock{}, 2);
    ASSERT_TRUE(k.Connect());
    k.Disconnect();
    ASSERT_TRUE(k.Connect());
    Lines lines = TraceLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Поиск кассы..."_cp), 1);
}

// There is one current map per process, not one per object. After the second object connects, the
// first still reports Connected although the current map is now the one for the other model.
TEST_F(Recognition, ASecondDriverObjectReplacesTheProcessMap) {
    Prepare(IdBlock{}, 2);
    ASSERT_TRUE(k.Connect());
    EXPECT_EQ(driver::MemoryMap, driver::MemoryMaps[1]);
    driver::TZOR100K other;
    other.NetNumber = 5;
    other.Disconnect();
    Wipe(reg.Rom());
    Prepare(IdBlock{true, 0x1007}, 4, Hex("00 00 0F 42 40"));
    ASSERT_TRUE(other.Connect());
    EXPECT_EQ(driver::MemoryMap, driver::MemoryMaps[3]);
    EXPECT_TRUE(k.Connected); // the first object's flag is its own
}

// Runs without a fixture, so it resets the process-wide driver state itself, both before and
// after, to keep its selections from reaching other tests.
TEST(MemoryMaps, SelectCopiesMaps1To5Only) {
    driver::ResetDriverState();
    driver::SelectMemoryMap(4);
    EXPECT_EQ(driver::MemoryMap.AddrSettings, 0x0935);
    EXPECT_EQ(driver::MemoryMaps[3], driver::MemoryMaps[4]);
    // A number outside 1 to 5 leaves the previous selection, map 4 here, in place. 0 and
    // 0xFFFFFFFF cover both ends, where an index of map - 1 would otherwise run out of the table.
    for (uint32_t other : {0u, 6u, 0xFFFFFFFFu}) {
        driver::SelectMemoryMap(other);
        EXPECT_EQ(driver::MemoryMap, driver::MemoryMaps[3]);
    }
    const uint16_t expected[5][10] = {
        {0x5930, 0x5865, 0x5950, 0x484E, 0x4929, 0x47E5, 0x53FC, 0x4B22, 0x4B20, 0x4B3A},
        {0x5914, 0x5849, 0x5934, 0x484E, 0x4929, 0x47E5, 0x53E0, 0x4B22, 0x4B20, 0x4B3A},
        {0x1914, 0x1849, 0x1934, 0x084E, 0x0929, 0x07E5, 0x13E0, 0x0B22, 0x0B20, 0x0B3A},
        {0x1E31, 0x1D66, 0x1E52, 0x0935, 0x0A18, 0x0897, 0x17D6, 0x0C4E, 0x0C4C, 0x0C66},
        {0x1E31, 0x1D66, 0x1E52, 0x0935, 0x0A18, 0x0897, 0x17D6, 0x0C4E, 0x0C4C, 0x0C66},
    };
    for (uint32_t map = 1; map <= 5; ++map) {
        driver::SelectMemoryMap(map);
        const auto& m = driver::MemoryMap;
        // The order must match the columns of the table above. Maps 1 and 2 differ only in the
        // three tape states and the drawer cash, each by 0x1C; map 3 is map 2 lowered by 0x4000.
        const uint16_t got[10] = {m.AddrTapeState1, m.AddrTapeState2, m.AddrTapeState3, m.AddrSettings,
                                  m.AddrMaxSum,     m.AddrCashMode,   m.AddrDrawerCash, m.AddrKKMNumber,
                                  m.AddrKLNumber,   m.AddrCheckNumber};
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(got[i], expected[map - 1][i]) << "map " << map << " entry " << i;
    }
    driver::ResetDriverState();
}

} // namespace
} // namespace drivertest
