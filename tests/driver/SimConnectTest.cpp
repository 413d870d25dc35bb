// Connect against the simulated register's own firmware images: every firmware row, model 2's
// checksums, the setting bytes and sums at each layout's cells, the frames on the line and the
// trace (the identification block and cells byte by byte: RecognitionTest).
#include "SimFixture.h"
#include "driver/Check.h"
#include "driver/MemoryMap.h"

namespace drivertest {
namespace {

using sim::Register;

// 2009-03-17 as days since 1899-12-30.
constexpr double March17th2009 = 39889;

// Builds the line a connect traces after the identification read, such as "КМ ЗОР-100 версия 1005
// КС ПО 5469". The name must come already in the trace's code page; version and checksum are plain
// digits.
std::string VersionLine(const std::string& name, const char* version, const char* checksum) {
    return name + " версия "_cp + version + " КС ПО "_cp + checksum;
}

class SimConnect : public SimDriverTest {};

// Connects a new driver to each firmware row that has a map and checks what it learned as well as
// the exact frames used. A setting read in another order fails here even if the result is the
// same.
TEST_F(SimConnect, EveryFirmwareRowWithAMapIsRecognised) {
    for (const sim::ModelRow& row : sim::ModelRows()) {
        // Map numbers start at 1. Zero means the row has none, and row.map - 1 below would index
        // before the array.
        if (row.map == 0)
            continue;
        SCOPED_TRACE(row.version);
        // LastError and the memory map are shared by all driver objects, so without a reset a row
        // could pass with the map left by the row before.
        driver::ResetDriverState();
        sim::Line line;
        // Declared after the line and before the driver: destruction runs in reverse, so the
        // driver goes first, while its line is still installed.
        sim::ScopedInstall routed(line, 1);
        Register reg(row);
        line.Attach(reg);
        driver::TZOR100K k;
        ASSERT_TRUE(k.Connect());
        EXPECT_TRUE(k.Connected);
        EXPECT_EQ(driver::LastError, 0);
        EXPECT_EQ(k.ModelType, row.type);
        EXPECT_EQ(k.ModelName, row.name);
        EXPECT_EQ(k.FirmwareVersion, row.version);
        EXPECT_EQ(k.FirmwareDate, March17th2009);
        EXPECT_EQ(driver::MemoryMap, driver::MemoryMaps[row.map - 1]);
        EXPECT_EQ(k.MaxSum, 10000);
        EXPECT_EQ(k.NetNumber, 0);
        EXPECT_TRUE(k.DiscountsAllowed);
        EXPECT_FALSE(k.Round5);
        EXPECT_EQ(reg.workModes, std::vector<int>{0}) << "left in work mode 0";
        // ROM block, four setting bytes, the sum, the work mode.
        const sim::Cells& cells = sim::CellsOfLayout(row.map);
        // The largest sum takes one byte more on wide models, and the read must ask for exactly
        // that many.
        uint8_t sumBytes = sim::IsWideModel(row.type) ? 5 : 4;
        // A RAM read carries its address low byte first, then the number of bytes wanted.
        auto ram = [](uint16_t a, uint8_t n) {
            return sim::RequestFrame(0x06, {uint8_t(a), uint8_t(a >> 8), n});
        };
        // The identification read takes 1F hex = 31 bytes from FFE1, which ends exactly at FFFF.
        // The settings follow at offsets 14, 4, 7 and 1 of the layout's block, and the work mode
        // goes out last, once nothing has refused the connection.
        EXPECT_EQ(line.Frames(), (std::vector<Bytes>{Hex("04 14 E1 FF 1F E8"), ram(cells.settings + 14, 1),
                                                     ram(cells.settings + 4, 1), ram(cells.settings + 7, 1),
                                                     ram(cells.settings + 1, 1), ram(cells.maxSum, sumBytes),
                                                     Hex("02 12 00 EB")}));
    }
}

TEST_F(SimConnect, TheFirstConnectSearchesThenPollsAndTraces) {
    Register reg = Register::OfModel(7, 5);
    driver::TZOR100K k;
    ASSERT_TRUE(ConnectTo(reg, k));
    Bytes expected;
    // A silent number is asked three times and 5 answers at once, so the search takes 15 x 3 + 1 =
    // 46 address bytes.
    for (uint8_t n = 0; n < 16; ++n)
        expected.insert(expected.end(), n == 5 ? 1 : 3, n);
    Bytes seen = Addresses();
    // Guards the iterator arithmetic below, which would run past the end of a shorter sequence.
    ASSERT_GE(seen.size(), expected.size());
    EXPECT_EQ(Bytes(seen.begin(), seen.begin() + expected.size()), expected);
    // Seven frames follow the search: identification, four settings, the sum and the work mode.
    // The number is known by then, so each costs a single poll.
    EXPECT_EQ(Bytes(seen.begin() + expected.size(), seen.end()), Bytes(7, 5)) << "one poll per frame";
    EXPECT_EQ(TraceLines(), (std::vector<std::string>{"Открытие устройства \\\\.\\COM1"_cp,
                                                      "Поиск кассы..."_cp, "Найдена касса с номером 5"_cp,
                                                      VersionLine("КМ ЗОР-100"_cp, "1005", "5469")}));
    for (const sim::LoggedFrame& f : simLine.Log())
        EXPECT_EQ(f.detection, sim::Detection::Line) << "the driver set mark or space for every byte";
}

TEST_F(SimConnect, ModelTwoWithAnUnlistedChecksumInAFreshProcessReadsTheZeroMap) {
    // In a fresh process the map is all zero: the network byte is read at address 7, which is 0.
    Register odd(sim::FindRow(sim::Layout::A, 0x1001, {0x12, 0x34}));
    driver::TZOR100K k;
    EXPECT_FALSE(ConnectTo(odd, k));
    EXPECT_EQ(driver::LastError, 26);
    EXPECT_EQ(k.ModelType, 2);
    auto ram = [](uint16_t a) { return sim::RequestFrame(0x06, {uint8_t(a), uint8_t(a >> 8), 1}); };
    // With a zero base the offsets themselves are the addresses. The network byte is the third
    // setting read, and its refusal stops the connect before offset 1 and the sum.
    EXPECT_EQ(FramesOf(0x06), (std::vector<Bytes>{ram(14), ram(4), ram(7)}));
    // Index 3 follows the lines for opening, searching and finding. The version is traced although
    // the connection is refused afterwards.
    EXPECT_EQ(TraceLines().at(3), VersionLine("ККМ ЗОР-100К"_cp, "1001", "1234"));
}

// Version and checksum choose the map together. The first loop holds pairs that lead to a map, the
// second model 2 pairs that lead to none and leave the current map alone.
TEST_F(SimConnect, ModelTwoChecksumsChooseMapOneOrNone) {
    Register one = Register::OfModel(1);
    driver::TZOR100K k;
    ASSERT_TRUE(ConnectTo(one, k));
    k.Disconnect();
    for (auto [version, c0, c1, map] : {std::tuple{0x1001, 0x54, 0x69, 1},
                                        {0x1100, 0x41, 0x9A, 1},
                                        {0x1101, 0x41, 0x9A, 1},
                                        {0x1002, 0x54, 0x69, 2}}) {
        SCOPED_TRACE(version);
        driver::SelectMemoryMap(3); // a map the register does not use: the connect must replace it
        sim::Line line;
        sim::ScopedInstall routed(line, 1);
        Register reg(sim::FindRow(sim::Layout::A, uint16_t(version), {uint8_t(c0), uint8_t(c1)}));
        line.Attach(reg);
        driver::TZOR100K d;
        EXPECT_TRUE(d.Connect());
        // The map in the table counts from 1: map 1 is MemoryMaps[0], map 2 is MemoryMaps[1].
        EXPECT_EQ(driver::MemoryMap, driver::MemoryMaps[map - 1]);
        d.Disconnect();
    }
    for (int version : {0x1001, 0x1100, 0x1101}) {
        SCOPED_TRACE(version);
        // Has to be the map that fits these registers. The connect does not replace it, and with a
        // wrong one the settings would be read from other cells.
        driver::SelectMemoryMap(1);
        sim::Line line;
        sim::ScopedInstall routed(line, 1);
        // 54 69 does select a map for version 1001 but not for 1100 or 1101, so a checksum counts
        // only together with its version.
        std::array<uint8_t, 2> sum =
            version == 0x1001 ? std::array<uint8_t, 2>{0x12, 0x34} : std::array<uint8_t, 2>{0x54, 0x69};
        Register reg(sim::FindRow(sim::Layout::A, uint16_t(version), sum));
        line.Attach(reg);
        driver::TZOR100K d;
        EXPECT_TRUE(d.Connect()) << "no map of its own: the one in force stays";
        EXPECT_EQ(d.ModelType, 2);
        EXPECT_EQ(driver::MemoryMap, driver::MemoryMaps[0]);
        d.Disconnect();
    }
}

// One setting that must be on: its offset in the settings block, the code left in LastError when
// it is off, and the traced message. The text is UTF-8 here and is converted in the test before
// comparing.
struct SettingCase {
    uint16_t offset;
    int code;
    const char* text;
};

class SimSettingBytes : public SimDriverTest, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(SimSettingBytes, ThatAreOffRefuseTheConnection) {
    Register reg = Register::OfModel(10);
    reg.SetSetting(GetParam().offset, 0);
    driver::TZOR100K k;
    EXPECT_FALSE(ConnectTo(reg, k));
    EXPECT_EQ(driver::LastError, GetParam().code);
    EXPECT_FALSE(k.Connected);
    // A refused connect must also give the port back, or the handle shared by the driver would
    // stay open.
    EXPECT_FALSE(driver::PortHandle);
    auto lines = TraceLines();
    ASSERT_GE(lines.size(), 2u);
    // The port is closed before the error is reported, so the closing line comes second to last
    // and the error last.
    EXPECT_EQ(lines[lines.size() - 2], "Закрытие устройства \\\\.\\COM1"_cp);
    EXPECT_EQ(lines.back(), platform::Utf8ToCp1251(GetParam().text));
    // The refusal comes before the work-mode command, so the register stays in the mode it had.
    EXPECT_TRUE(reg.workModes.empty());
}

INSTANTIATE_TEST_SUITE_P(NetworkAndDepartments, SimSettingBytes,
                         ::testing::Values(SettingCase{sim::Setting::Network, 26,
                                                       "ERROR (26) На ККМ не включен режим \"Есть сеть\"."},
                                           SettingCase{
                                               sim::Setting::Departments, 35,
                                               "ERROR (35) На ККМ не включен режим \"Есть отделы\"."}));

// What the register holds against what the driver reports. The two differ on some models, by scale
// and by the meaning of zero.
struct SumCase {
    int model;
    uint64_t stored;
    int32_t maxSum;
};

class SimLargestSum : public SimDriverTest, public ::testing::WithParamInterface<SumCase> {};

TEST_P(SimLargestSum, IsReadInTheModelsWidth) {
    Register reg = Register::OfModel(GetParam().model);
    reg.SetMaxSum(GetParam().stored);
    driver::TZOR100K k;
    ASSERT_TRUE(ConnectTo(reg, k));
    EXPECT_EQ(k.MaxSum, GetParam().maxSum);
}

// Models 10 and 11 hold hundredths, and the rest of the division is dropped: 12345678 gives
// 123456. On model 10 zero is reported as 999999. Models 7 and 1 give the stored value as it is,
// and on model 7 zero stays zero.
INSTANTIATE_TEST_SUITE_P(Widths, SimLargestSum,
                         ::testing::Values(SumCase{10, 0, 999999}, SumCase{10, 1000000, 10000},
                                           SumCase{11, 12345678, 123456}, SumCase{7, 0x2710, 10000},
                                           SumCase{7, 0, 0}, SumCase{1, 123456, 123456}));

} // namespace
} // namespace drivertest

namespace drivertest {
namespace {

// The buffer's lines outlive a reconnect; their total follows the discount permission just read.
TEST_F(SimConnect, ConnectRecomputesTheTotalOfABufferThatHoldsLines) {
    Register reg = Register::OfModel(7, 5);
    reg.SetSetting(sim::Setting::Discounts, 1);
    driver::TZOR100K k;
    ASSERT_TRUE(ConnectTo(reg, k));
    ASSERT_TRUE(k.Check->AddSale({"MILK", driver::Money::Parse("12.34"), driver::Money::Parse("1"), 1}));
    ASSERT_TRUE(k.Check->SetDiscount(5));
    // The 5 per cent is added: 12.34 x 1.05 = 12.957, rounded to 12.96.
    EXPECT_DOUBLE_EQ(k.Check->Total, 12.96);

    // The driver learns the permission while connecting, so the cell must change before the
    // reconnect. The same driver object is kept because the buffer belongs to it.
    reg.SetSetting(sim::Setting::Discounts, 0);
    k.Disconnect();
    ASSERT_TRUE(k.Connect());
    EXPECT_FALSE(k.DiscountsAllowed);
    EXPECT_EQ(k.Check->Count, 1);
    // The sale is still there, but without the permission the 5 per cent no longer counts and the
    // total falls back to the plain price.
    EXPECT_DOUBLE_EQ(k.Check->Total, 12.34);
}

} // namespace
} // namespace drivertest
