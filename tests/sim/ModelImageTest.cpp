// The memory image of every firmware row: identification block and cells where the firmware
// keeps them.
#include "platform/Text.h"
#include "zorsim/Register.h"

#include <gtest/gtest.h>

using namespace platform::literals;
using sim::Bytes;
using sim::Layout;
using sim::Register;

namespace {

// Layout B keeps its version, checksum and the three bytes 17 03 09 six places lower than layout A
// (21, 23, 16 against 27, 29, 22). Byte 26 is 0xFF in layout B only, which tells the two apart.
TEST(ModelImage, EveryRowCarriesItsIdentificationInItsLayout) {
    ASSERT_EQ(sim::ModelRows().size(), 17u);
    for (const sim::ModelRow& row : sim::ModelRows()) {
        Register reg(row);
        Bytes block = reg.Peek(reg.Rom(), sim::IdBlockAddress, sim::IdBlockSize);
        bool b = row.layout == Layout::B;
        EXPECT_EQ(block[26] == 0xFF, b) << row.version;
        int v = b ? 21 : 27, c = b ? 23 : 29, d = b ? 16 : 22;
        // The version is stored high byte first: 0x10 followed by 0x01 reads as 0x1001.
        EXPECT_EQ(block[v] << 8 | block[v + 1], row.version);
        EXPECT_EQ(block[c], row.checksum[0]);
        EXPECT_EQ(block[c + 1], row.checksum[1]);
        EXPECT_EQ((Bytes{block[d], block[d + 1], block[d + 2]}), (Bytes{0x17, 0x03, 0x09}));
    }
}

// A row is found by layout, version and checksum together. Version 0x1001 has map 1 with checksum
// 54 69 but map 0 with 12 34, and the same 54 69 under version 0x1101 gives map 0 again. The
// layout alone turns type 3 into type 5 for version 0x1000.
TEST(ModelImage, TheTableHoldsTheModelTwoChecksumRows) {
    auto row = [](Layout l, uint16_t v, uint8_t c0, uint8_t c1) { return sim::FindRow(l, v, {c0, c1}); };
    EXPECT_EQ(row(Layout::A, 0x1001, 0x54, 0x69).map, 1);
    EXPECT_EQ(row(Layout::A, 0x1001, 0x12, 0x34).map, 0);
    EXPECT_EQ(row(Layout::A, 0x1100, 0x41, 0x9A).map, 1);
    EXPECT_EQ(row(Layout::A, 0x1101, 0x54, 0x69).map, 0);
    EXPECT_EQ(row(Layout::B, 0x1000, 0x54, 0x69).type, 5);
    EXPECT_EQ(row(Layout::A, 0x1000, 0x54, 0x69).type, 3);
    EXPECT_EQ(sim::RowOfModel(7).name, "КМ ЗОР-100"_cp);
    EXPECT_THROW(sim::RowOfModel(12), std::invalid_argument);
}

// RAM addresses of one model's cells. The settings are compared from one byte past their address,
// and sumBytes is the width of the maximum sum, 4 or 5.
struct CellCase {
    int model;
    uint16_t settings, maxSum, kkmNumber, drawerCash;
    int sumBytes;
};

class Cells : public ::testing::TestWithParam<CellCase> {};

TEST_P(Cells, SitAtTheFirmwaresAddresses) {
    const CellCase& c = GetParam();
    Register reg = Register::OfModel(c.model);
    EXPECT_EQ(reg.Peek(reg.Ram(), c.settings + 1, 14), (Bytes{1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
    reg.SetMaxSum(1000000);
    // 1000000 is 0x0F4240, stored high byte first and padded with zeros to the model's width.
    Bytes sum = c.sumBytes == 5 ? Bytes{0x00, 0x00, 0x0F, 0x42, 0x40} : Bytes{0x00, 0x0F, 0x42, 0x40};
    EXPECT_EQ(reg.Peek(reg.Ram(), c.maxSum, c.sumBytes), sum);
    reg.SetKKMNumber(123);
    // The number is packed decimal, two digits to a byte, so 123 reads 01 23 and not 0x7B.
    EXPECT_EQ(reg.Peek(reg.Ram(), c.kkmNumber, 4), (Bytes{0x00, 0x00, 0x01, 0x23}));
    reg.SetDrawerCash(12345);
    // The drawer cash takes one digit per byte over 20 bytes, with leading zeros: 15 zeros, then 1
    // 2 3 4 5.
    Bytes digits(15, 0);
    digits.insert(digits.end(), {1, 2, 3, 4, 5});
    EXPECT_EQ(reg.Peek(reg.Ram(), c.drawerCash, 20), digits);
}

// Models 1 and 7 differ only in the drawer cash address. Model 8 has model 7's cells 0x4000 lower.
// Models 10 and 11 share their addresses and have the wider sum.
INSTANTIATE_TEST_SUITE_P(Layouts, Cells,
                         ::testing::Values(CellCase{1, 0x484E, 0x4929, 0x4B22, 0x53FC, 4},
                                           CellCase{7, 0x484E, 0x4929, 0x4B22, 0x53E0, 4},
                                           CellCase{8, 0x084E, 0x0929, 0x0B22, 0x13E0, 4},
                                           CellCase{10, 0x0935, 0x0A18, 0x0C4E, 0x17D6, 5},
                                           CellCase{11, 0x0935, 0x0A18, 0x0C4E, 0x17D6, 5}));

TEST(ModelImage, NumbersAndTapesAreBigEndianBytes) {
    Register reg = Register::OfModel(7);
    reg.SetKLNumber(258);
    reg.SetCheckNumber(0x1234);
    reg.SetTapeStates(3, 1, 2);
    // Plain binary here, unlike the register number: 258 is 0x0102.
    EXPECT_EQ(reg.Peek(reg.Ram(), 0x4B20, 2), (Bytes{0x01, 0x02}));
    EXPECT_EQ(reg.Peek(reg.Ram(), 0x4B3A, 2), (Bytes{0x12, 0x34}));
    EXPECT_EQ(reg.KLNumber(), 258);
    EXPECT_EQ((Bytes{reg.Ram()[0x5914], reg.Ram()[0x5849], reg.Ram()[0x5934]}), (Bytes{3, 1, 2}));
    EXPECT_EQ(reg.Ram()[0x47E5], 5) << "initial state of the cash mode";
}

// An erased slot reads 0xFF. A slot is 11 bytes: the sum 1234 becomes 00 00 04 D2, and the last
// byte is the complement of the sum of the ten before it, 0xFF - 0xC2 = 0x3D.
TEST(ModelImage, TheJournalIsFreeUntilWritten) {
    Register reg = Register::OfModel(1);
    EXPECT_EQ(reg.Eeprom()[0x2500], 0xFF);
    reg.SetJournalSlot(1, {0x02, 0x21, 0x85, 1234, 0x14, 0x30, 0});
    EXPECT_EQ(reg.Peek(reg.Eeprom(), 0x2500, 11),
              (Bytes{0x02, 0x21, 0x85, 0x00, 0x00, 0x04, 0xD2, 0x14, 0x30, 0x00, 0x3D}));
    // Slots count from 1, so the third starts at 0x2500 + 2 * 11 = 0x2516.
    EXPECT_EQ(Register::JournalSlotAddress(3), 0x2516);
    // The first byte of slot 2 is untouched, so writing slot 1 stays within its 11 bytes.
    EXPECT_EQ(reg.Eeprom()[0x250B], 0xFF);
}

} // namespace
