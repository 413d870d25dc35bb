// Register reads against the simulated register: numbers, drawer cash, cash mode, clock and
// journal slots.
#include "SimFixture.h"

namespace drivertest {
namespace {

using sim::Fault;
using sim::FaultKind;
using sim::Register;

class SimReads : public SimDriverTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(ConnectTo(reg, k));
        reg.workModes.clear();
        ForgetWhatHappened();
    }
    Register reg = Register::OfModel(7, 5);
    driver::TZOR100K k;
};

TEST_F(SimReads, RegisterNumbersCome) {
    reg.SetKKMNumber(123);
    reg.SetKLNumber(258);
    reg.SetCheckNumber(4660);
    int32_t n = 0;
    ASSERT_TRUE(k.GetKKMNumber(n));
    EXPECT_EQ(n, 123);
    ASSERT_TRUE(k.GetKLNumber(n));
    EXPECT_EQ(n, 258);
    ASSERT_TRUE(k.GetCheckNumber(n));
    EXPECT_EQ(n, 4660);
    EXPECT_EQ(Frames(),
              (std::vector<Bytes>{Hex("04 06 22 4B 04 84"), sim::RequestFrame(0x06, Hex("20 4B 02")),
                                  sim::RequestFrame(0x06, Hex("3A 4B 02"))}));
}

TEST_F(SimReads, TheDrawerCashIsTwentyDigits) {
    reg.SetDrawerCash(7);
    double cash = 0;
    ASSERT_TRUE(k.GetDrawerCash(cash));
    EXPECT_DOUBLE_EQ(cash, 0.07);
    reg.SetDrawerCash(12345);
    ASSERT_TRUE(k.GetDrawerCash(cash));
    EXPECT_DOUBLE_EQ(cash, 123.45);
}

TEST_F(SimReads, TheCashModeOtherThanFiveSendsTheRegisterToWorkModeZero) {
    EXPECT_TRUE(k.CheckCashMode());
    EXPECT_EQ(driver::LastError, 0);
    reg.SetCashMode(4);
    reg.workMode = 2;
    EXPECT_FALSE(k.CheckCashMode());
    EXPECT_EQ(driver::LastError, 6);
    EXPECT_EQ(reg.workMode, 0);
    EXPECT_TRUE(NewTraceLines().empty());
}

TEST_F(SimReads, TheClockComesAsPackedBytes) {
    reg.SetClockBytes({0x30, 0x15, 0x09, 0x03, 0x24, 0x12, 0x23});
    int32_t y, mo, d, h, mi, s;
    ASSERT_TRUE(k.GetTimeKKM(y, mo, d, h, mi, s));
    EXPECT_EQ(std::vector<int32_t>({y, mo, d, h, mi, s}), std::vector<int32_t>({23, 12, 24, 9, 15, 30}));
    EXPECT_EQ(Frames(), std::vector<Bytes>{Hex("03 15 00 07 E0")});
    reg.AddFault({FaultKind::WrongAnswerChecksum, sim::Forever});
    EXPECT_FALSE(k.GetTimeKKM(y, mo, d, h, mi, s));
    EXPECT_EQ(driver::LastError, 2);
    EXPECT_EQ(FramesOf(0x15).size(), 11u);
}

struct SlotOut {
    int32_t oper = -7, section = 0, cashier = 0, disc = 0, hour = 0, minute = 0, credit = 0;
    double sum = 0;
    bool flag = true;
};

class SimJournal : public SimReads {
protected:
    bool Read(uint16_t slot) {
        return k.GetSlotEJ(slot, out.oper, out.section, out.cashier, out.disc, out.hour, out.minute,
                           out.credit, out.sum, out.flag);
    }
    SlotOut out;
};

TEST_F(SimJournal, ASlotIsReadAtItsAddressAndDecoded) {
    reg.SetJournalSlot(3, {0x02, 0x21, 0x85, 1234, 0x14, 0x30, 0});
    ASSERT_TRUE(Read(3));
    EXPECT_EQ(Frames(), std::vector<Bytes>{Hex("04 16 16 25 0B 9F")});
    EXPECT_EQ(out.oper, 2);
    EXPECT_EQ(out.credit, 0);
    EXPECT_FALSE(out.flag);
    EXPECT_EQ(out.cashier, 3);
    EXPECT_EQ(out.section, 1);
    EXPECT_EQ(out.disc, -5);
    EXPECT_DOUBLE_EQ(out.sum, 12.34);
    EXPECT_EQ(out.hour, 14);
    EXPECT_EQ(out.minute, 30);
    EXPECT_EQ(driver::LastError, 0);
    EXPECT_EQ(NewTraceLines(), std::vector<std::string>{
                                   "Slot3:Time=14:30 Oper=2 Cashier=3 Credit=0 Section=1 Sum=12.34 Disc=-5"});
}

TEST_F(SimJournal, AFreeSlotIsCode11AfterOneRead) {
    EXPECT_FALSE(Read(1));
    EXPECT_EQ(driver::LastError, 11);
    EXPECT_EQ(Frames().size(), 1u);
    EXPECT_TRUE(NewTraceLines().empty());
}

TEST_F(SimJournal, ASlotChecksumRightOnlyOnTheThirdReadDecodes) {
    reg.SetJournalSlot(1, {0x0A | 0x40 | 0x80, 0x05, 0x03, 100, 0x09, 0x05, 0});
    reg.AddFault({FaultKind::CorruptAnswer, 2, sim::Command::ReadEeprom});
    ASSERT_TRUE(Read(1));
    EXPECT_EQ(FramesOf(0x16).size(), 3u);
    EXPECT_EQ(out.oper, 4);
    EXPECT_EQ(out.credit, 1);
    EXPECT_TRUE(out.flag);
    EXPECT_EQ(out.disc, 3);
    reg.AddFault({FaultKind::CorruptAnswer, 3, sim::Command::ReadEeprom});
    ForgetWhatHappened();
    EXPECT_FALSE(Read(1));
    EXPECT_EQ(driver::LastError, 2);
    EXPECT_EQ(FramesOf(0x16).size(), 3u);
    EXPECT_EQ(NewTraceLines(), std::vector<std::string>{"ERROR (2) Ошибка интерфейса с ККМ."_cp});
}

TEST_F(SimJournal, AnOperationNibbleOutsideTheTableLeavesOper) {
    reg.SetJournalSlot(2, {0x05, 0x00, 0x00, 0, 0x00, 0x00, 0});
    ASSERT_TRUE(Read(2));
    EXPECT_EQ(out.oper, -7);
}

} // namespace
} // namespace drivertest
