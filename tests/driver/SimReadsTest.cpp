// Register reads against the simulated register: numbers, drawer cash, cash mode, clock and
// journal slots, with the faults of the reads.
#include "SimFixture.h"
#include "platform/Exceptions.h"
#include "platform/FormatSettings.h"

#include <functional>

namespace drivertest {
namespace {

using sim::Fault;
using sim::FaultKind;
using sim::Register;
using Lines = std::vector<std::string>;

// Base of the read tests: a driver connected to a simulated register of model 7 at net number 5.
// Tests set up the register's memory, call one read of the driver, then compare the outputs with
// LastError, the frames sent, the trace lines and whether OnError fired.
class SimReads : public SimDriverTest {
protected:
    // The connect comes first because the addresses poked and expected below belong to the memory
    // map it selects. Hooking OnError and forgetting the logs come after it, so a test sees only
    // the frames, reports and trace lines of its own calls.
    void SetUp() override {
        ASSERT_TRUE(ConnectTo(reg, k)); // model 7: memory map 2
        reg.workModes.clear();
        k.OnError = [this](driver::TZOR100K*) { reported = true; };
        ForgetWhatHappened();
    }
    // Every frame taken with its answer lost before the echo.
    void Deaf(int command = sim::AnyCommand) { reg.AddFault({FaultKind::NoEcho, sim::Forever, command}); }
    // Byte 0 of a frame is its length and byte 1 its command, so every logged frame must have at
    // least two bytes here.
    Bytes FrameCommands() const {
        Bytes out;
        for (const Bytes& f : Frames())
            out.push_back(f[1]);
        return out;
    }
    Register reg = Register::OfModel(7, 5);
    driver::TZOR100K k;
    // Set only by OnError. It tells an error that was passed to the handler from one that only
    // changed LastError.
    bool reported = false;
};

// Each number is one memory read. In 04 06 22 4B 04 84 the length 4 counts the bytes between
// itself and the checksum, 06 is the command, 22 4B the address $4B22 with its low byte first, and
// 04 the byte count. The checksum is FF minus the sum of the bytes before it: FF - 7B = 84.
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

// Each nibble is one decimal digit, high nibble first, so 00 00 01 23 gives 123 and not 0x123.
// Starting n at -1 makes the all-zero case prove that 0 was really written.
TEST_F(SimReads, TheRegisterNumberIsEightPackedDigits) {
    for (const auto& [bytes, number] : std::vector<std::pair<const char*, int32_t>>{{"00 00 01 23", 123},
                                                                                    {"12 34 56 78", 12345678},
                                                                                    {"99 99 99 99", 99999999},
                                                                                    {"00 00 00 00", 0}}) {
        reg.Poke(reg.Ram(), 0x4B22, Hex(bytes));
        int32_t n = -1;
        ASSERT_TRUE(k.GetKKMNumber(n));
        EXPECT_EQ(n, number) << bytes;
        EXPECT_EQ(driver::LastError, 0);
    }
}

// The low nibble of 2A is no decimal digit. The exception leaves GetKKMNumber instead of becoming
// a false result, and the caller's variable keeps its value.
TEST_F(SimReads, APackedDecimalAboveNineRaisesTheConversionError) {
    reg.Poke(reg.Ram(), 0x4B22, Hex("00 00 01 2A"));
    int32_t number = -1;
    EXPECT_THROW(k.GetKKMNumber(number), platform::EConvertError);
    EXPECT_EQ(number, -1);
}

// The high byte comes first: 01 02 is 1 * 256 + 2 = 258. FF FE must come out as 65534, not -2, so
// the word is taken as unsigned before it is widened.
TEST_F(SimReads, TapeAndReceiptNumbersAreBigEndianWords) {
    reg.Poke(reg.Ram(), 0x4B20, Hex("01 02"));
    reg.Poke(reg.Ram(), 0x4B3A, Hex("FF FE"));
    int32_t tape = 0, receipt = 0;
    ASSERT_TRUE(k.GetKLNumber(tape));
    ASSERT_TRUE(k.GetCheckNumber(receipt));
    EXPECT_EQ(tape, 258);
    EXPECT_EQ(receipt, 65534);
}

// The map is chosen by a free function, not through k, and the connected driver follows it at
// once: the register number moves from $4B22 to $0C4E and the tape number from $4B20 to $0C4C.
TEST_F(SimReads, AddressesComeFromTheProcessMap) {
    driver::SelectMemoryMap(4);
    reg.Poke(reg.Ram(), 0x0C4E, Hex("00 00 00 42"));
    reg.Poke(reg.Ram(), 0x0C4C, Hex("00 07"));
    int32_t number = 0;
    ASSERT_TRUE(k.GetKKMNumber(number));
    EXPECT_EQ(number, 42);
    ASSERT_TRUE(k.GetKLNumber(number));
    EXPECT_EQ(number, 7);
}

// The amount is kept one digit to a byte, in hundredths, so 12345 reads as 123.45. Byte 4 of the
// request is the byte count.
TEST_F(SimReads, TheDrawerCashIsTwentyDigits) {
    reg.SetDrawerCash(7);
    double cash = 0;
    ASSERT_TRUE(k.GetDrawerCash(cash));
    EXPECT_DOUBLE_EQ(cash, 0.07);
    reg.SetDrawerCash(12345);
    ASSERT_TRUE(k.GetDrawerCash(cash));
    EXPECT_DOUBLE_EQ(cash, 123.45);
    EXPECT_EQ(Frames().back()[4], 20); // one read of 20 bytes
}

// The bytes are joined as text and the result is taken as hundredths: zeros, then "12" and "3",
// make 123 and so 1.23. The last case has eleven nines, which still come through to the hundredth.
TEST_F(SimReads, TheDrawerCashTakesEachByteAsItsDecimalText) {
    struct Case {
        Bytes tail; // the last bytes; the others are 0
        double cash;
    };
    const Case cases[] = {
        {{}, 0.0},
        {{12, 3}, 1.23}, // a byte above 9 gives two digits
        {{9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}, 999999999.99},
    };
    for (const auto& c : cases) {
        // The tail is padded in front to the full 20 bytes, so digits poked by the previous case
        // cannot remain.
        Bytes bytes(20 - c.tail.size(), 0);
        bytes.insert(bytes.end(), c.tail.begin(), c.tail.end());
        reg.Poke(reg.Ram(), 0x53E0, bytes);
        double cash = -1;
        ASSERT_TRUE(k.GetDrawerCash(cash));
        EXPECT_DOUBLE_EQ(cash, c.cash);
    }
}

struct FailedRead {
    const char* name;
    std::function<bool(driver::TZOR100K&)> run;
    // The line traced by the failed memory read itself, with the address it tried. The common
    // error line follows it.
    std::string readLine;
};

class SimFailedReads : public SimReads, public ::testing::WithParamInterface<FailedRead> {};

// With no echo to any frame, each of these reads must return false, set LastError to 2 and call
// OnError. The order of the two trace lines is part of the check: first the read with its address,
// then the reported error.
TEST_P(SimFailedReads, ReportTheReadsError) {
    Deaf();
    EXPECT_FALSE(GetParam().run(k));
    EXPECT_EQ(driver::LastError, 2);
    EXPECT_TRUE(reported);
    EXPECT_EQ(NewTraceLines(), (Lines{GetParam().readLine, "ERROR (2) Ошибка интерфейса с ККМ."_cp}));
}

// A number read as a read that only answers.
std::function<bool(driver::TZOR100K&)> NumberRead(bool (driver::TZOR100K::*read)(int32_t&)) {
    // The member pointer is captured by value, so the returned function stays usable after
    // NumberRead has ended. The number itself is dropped, as only the result of the read matters.
    return [read](driver::TZOR100K& k) {
        int32_t n = 0;
        return (k.*read)(n);
    };
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores. The slot case asks for slot 2, whose address is $2500 + 11 = $250B.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimFailedReads,
    ::testing::Values(FailedRead{"KKMNumber", NumberRead(&driver::TZOR100K::GetKKMNumber),
                                 "ERROR Ошибка чтения внешнего ОЗУ $4B22"_cp},
                      FailedRead{"KLNumber", NumberRead(&driver::TZOR100K::GetKLNumber),
                                 "ERROR Ошибка чтения внешнего ОЗУ $4B20"_cp},
                      FailedRead{"CheckNumber", NumberRead(&driver::TZOR100K::GetCheckNumber),
                                 "ERROR Ошибка чтения внешнего ОЗУ $4B3A"_cp},
                      FailedRead{"DrawerCash",
                                 [](auto& k) {
                                     double c = 0;
                                     return k.GetDrawerCash(c);
                                 },
                                 "ERROR Ошибка чтения внешнего ОЗУ $53E0"_cp},
                      FailedRead{"SlotEJ",
                                 [](auto& k) {
                                     int32_t a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0;
                                     double s = 0;
                                     bool flag = false;
                                     return k.GetSlotEJ(2, a, b, c, d, e, f, g, s, flag);
                                 },
                                 "ERROR Ошибка чтения РПЗУ $250B"_cp}),
    [](const auto& info) { return std::string(info.param.name); });

// The stale code 26 shows that a successful check resets LastError itself. One memory read is
// enough here, with no work mode frame.
TEST_F(SimReads, TheCashModeInItsInitialStateClearsTheLastError) {
    driver::LastError = 26;
    EXPECT_TRUE(k.CheckCashMode());
    EXPECT_EQ(driver::LastError, 0);
    EXPECT_EQ(FrameCommands(), Bytes{0x06});
}

// The first call shows that the initial state passes. With cash mode 4 the check fails with code 6
// and sends a second frame, 02 12 00 EB, which is command 12 with mode 0. Work mode is set to 2
// beforehand so that the change to 0 can be seen.
TEST_F(SimReads, TheCashModeOtherThanFiveSendsTheRegisterToWorkModeZero) {
    EXPECT_TRUE(k.CheckCashMode());
    EXPECT_EQ(driver::LastError, 0);
    reg.SetCashMode(4);
    reg.workMode = 2;
    ForgetWhatHappened();
    EXPECT_FALSE(k.CheckCashMode());
    EXPECT_EQ(driver::LastError, 6);
    EXPECT_EQ(reg.workMode, 0);
    ASSERT_EQ(Frames().size(), 2u);
    EXPECT_EQ(HexText(Frames()[1]), "02 12 00 EB");
    EXPECT_TRUE(NewTraceLines().empty());
    // The work mode's result is not used.
    Deaf(sim::Command::WorkMode);
    // The unanswered work mode command would by itself give code 2. LastError staying at 6 shows
    // that the cash mode error wins.
    EXPECT_FALSE(k.CheckCashMode());
    EXPECT_EQ(driver::LastError, 6);
}

// Unlike the reads in SimFailedReads, this check does not call OnError and leaves only the trace
// line of the memory read, though LastError is 2 all the same.
TEST_F(SimReads, AFailedCashModeReadIsNotReported) {
    Deaf();
    EXPECT_FALSE(k.CheckCashMode());
    EXPECT_EQ(driver::LastError, 2);
    EXPECT_FALSE(reported);
    EXPECT_EQ(NewTraceLines(), Lines{"ERROR Ошибка чтения внешнего ОЗУ $47E5"_cp});
}

// The bytes run from seconds up to the year, two packed digits each: 30 seconds, 15 minutes, 9
// hours, then day 24, month 12, year 23. The fourth byte, 03, goes to no output. The request asks
// for 7 bytes from offset 0.
TEST_F(SimReads, TheClockComesAsPackedBytes) {
    reg.SetClockBytes({0x30, 0x15, 0x09, 0x03, 0x24, 0x12, 0x23});
    int32_t y, mo, d, h, mi, s;
    ASSERT_TRUE(k.GetTimeKKM(y, mo, d, h, mi, s));
    EXPECT_EQ(std::vector<int32_t>({y, mo, d, h, mi, s}), std::vector<int32_t>({23, 12, 24, 9, 15, 30}));
    EXPECT_EQ(Frames(), std::vector<Bytes>{Hex("03 15 00 07 E0")});
}

// A bad frame checksum makes the driver repeat the request, ten times in all, before it gives up
// with code 2. This read neither calls OnError nor traces, so the caller has only the result and
// LastError to go by.
TEST_F(SimReads, AClockWithAWrongChecksumInEveryAttemptLeavesItsOutputs) {
    reg.SetClockBytes({0x30, 0x15, 0x09, 0x03, 0x24, 0x12, 0x23});
    reg.AddFault({FaultKind::WrongAnswerChecksum, sim::Forever});
    int32_t y = -1, mo = -1, d = -1, h = -1, mi = -1, s = -1;
    EXPECT_FALSE(k.GetTimeKKM(y, mo, d, h, mi, s));
    EXPECT_EQ(driver::LastError, 2);
    EXPECT_EQ(FramesOf(0x15).size(), 10u);
    EXPECT_FALSE(reported);
    EXPECT_TRUE(NewTraceLines().empty());
    EXPECT_EQ((std::vector<int32_t>{y, mo, d, h, mi, s}), std::vector<int32_t>(6, -1));
}

// 1B stands in the month's place. The frame is valid, so nothing is retried and the conversion
// error reaches the caller.
TEST_F(SimReads, AClockNibbleAboveNineRaises) {
    reg.SetClockBytes({0x30, 0x15, 0x09, 0x03, 0x24, 0x1B, 0x23});
    int32_t y = -1, mo = -1, d = -1, h = -1, mi = -1, s = -1;
    EXPECT_THROW(k.GetTimeKKM(y, mo, d, h, mi, s), platform::EConvertError);
    EXPECT_EQ(y, -1); // nothing written
}

// The starting values differ from what the slots below decode to, so an output that was never
// written shows up. The flag starts as true because most slots give false.
struct SlotOut {
    int32_t oper = -7, section = -1, cashier = -1, disc = -1, hour = -1, minute = -1, credit = -1;
    double sum = -1;
    bool flag = true;
};

using SlotBytes = std::array<uint8_t, sim::JournalSlotSize>;

// Ten bytes of a slot and its checksum.
SlotBytes WithChecksum(const Bytes& slot10) {
    // Expects at most ten bytes, as the checksum goes to index 10. The sum wraps at 256: 02 21 85
    // 00 00 04 D2 14 30 00 add up to 17E, which leaves C2, so the checksum is FF - C2 = 3D.
    SlotBytes out{};
    uint8_t sum = 0;
    for (std::size_t i = 0; i < slot10.size(); ++i) {
        out[i] = slot10[i];
        sum = uint8_t(sum + slot10[i]);
    }
    out[10] = uint8_t(0xFF - sum);
    return out;
}

// Copies the text as given, checksum included, so a test can pass a wrong one. It must not hold
// more than a slot's bytes; a shorter text leaves zeros at the end.
SlotBytes SlotOf(const char* hex) {
    Bytes b = Hex(hex);
    SlotBytes out{};
    std::copy(b.begin(), b.end(), out.begin());
    return out;
}

class SimJournal : public SimReads {
protected:
    // The outputs stay in out between calls. A test that reads more than once and looks for
    // unwritten values must reset it first.
    bool Read(uint16_t slot) {
        return k.GetSlotEJ(slot, out.oper, out.section, out.cashier, out.disc, out.hour, out.minute,
                           out.credit, out.sum, out.flag);
    }
    // The address travels low byte first, so 16 25 in a frame is $2516. Repeated attempts are
    // listed too, which lets tests count them.
    std::vector<uint16_t> EepromAddresses() const {
        std::vector<uint16_t> out;
        for (const Bytes& f : FramesOf(sim::Command::ReadEeprom))
            out.push_back(uint16_t(f[2] | f[3] << 8));
        return out;
    }
    SlotOut out;
};

// Slot 3 lies at $2500 + 2 * 11 = $2516. In byte 21 the high nibble is the cashier counted from 0,
// so 2 gives cashier 3, and the low nibble is section 1. The top bit of 85 makes the discount
// negative, -5.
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
    EXPECT_EQ(NewTraceLines(),
              Lines{"Slot3:Time=14:30 Oper=2 Cashier=3 Credit=0 Section=1 Sum=12.34 Disc=-5"});
}

TEST_F(SimJournal, TheSumTakesTheSystemsDecimalSeparator) {
    char saved = platform::Formats().DecimalSeparator;
    platform::Formats().DecimalSeparator = ',';
    reg.SetJournalSlotBytes(1, SlotOf("02 21 85 00 00 04 D2 14 30 00 3D"));
    bool ok = Read(1);
    // The separator is shared by the whole process, so it is put back before the first ASSERT,
    // which would leave the test at once on failure.
    platform::Formats().DecimalSeparator = saved;
    ASSERT_TRUE(ok);
    EXPECT_EQ(NewTraceLines(),
              Lines{"Slot1:Time=14:30 Oper=2 Cashier=3 Credit=0 Section=1 Sum=12,34 Disc=-5"});
}

// The low nibble picks the operation: 0, 2, 8 and A give 1 to 4, and other values leave oper as it
// was, here 77. Bit 6 is the credit and bit 7 the flag, so C2 gives operation 2, credit 1 and flag
// true.
TEST_F(SimJournal, TheStatusByteGivesOperationCashlessAndFlag) {
    struct Case {
        uint8_t status;
        int32_t oper;
        int32_t credit;
        bool flag;
    };
    const Case cases[] = {
        {0x00, 1, 0, false}, {0x02, 2, 0, false},  {0x08, 3, 0, false},
        {0x0A, 4, 0, false}, {0xC2, 2, 1, true},   {0x40, 1, 1, false},
        {0x85, 77, 0, true}, {0x3F, 77, 0, false}, // bits 4-5 ignored
    };
    for (const auto& c : cases) {
        reg.SetJournalSlotBytes(1, WithChecksum({c.status, 0x00, 0x05, 0, 0, 0, 1, 0x09, 0x05, 0x00}));
        out = SlotOut{};
        out.oper = 77;
        ASSERT_TRUE(Read(1)) << int(c.status);
        EXPECT_EQ(out.oper, c.oper) << int(c.status);
        EXPECT_EQ(out.credit, c.credit) << int(c.status);
        EXPECT_EQ(out.flag, c.flag) << int(c.status);
        EXPECT_EQ(out.cashier, 1);
        EXPECT_EQ(out.disc, 5);
        EXPECT_DOUBLE_EQ(out.sum, 0.01);
    }
}

// The address is $2500 + (slot - 1) * 11 cut to 16 bits. Slot 5959 gives 5958 * 11 = 65538, which
// wraps to 2 and so to $2502; slot 0 falls 11 bytes below the start.
TEST_F(SimJournal, EachSlotHasItsAddressWithTheWordWrapping) {
    for (auto [slot, address] : std::vector<std::pair<uint16_t, uint16_t>>{
             {1, 0x2500}, {3, 0x2516}, {2, 0x250B}, {0, 0x24F5}, {5959, 0x2502}, {65535, 0x24EA}}) {
        ForgetWhatHappened();
        reg.Poke(reg.Eeprom(), address, Hex("02 21 85 00 00 04 D2 14 30 00 3D"));
        ASSERT_TRUE(Read(slot)) << slot;
        EXPECT_EQ(EepromAddresses(), std::vector<uint16_t>{address}) << slot;
    }
}

// A first byte of FF marks the slot as free. This is tested before the checksum, so there is no
// second read, and the result is code 11 without a report.
TEST_F(SimJournal, AFreeSlotIsCode11AfterOneRead) {
    reg.SetJournalSlotBytes(1, SlotOf("FF 00 00 00 00 00 00 00 00 00 00")); // checksum not looked at
    EXPECT_FALSE(Read(1));
    EXPECT_EQ(driver::LastError, 11);
    EXPECT_EQ(Frames().size(), 1u);
    EXPECT_FALSE(reported);
    EXPECT_TRUE(NewTraceLines().empty());
    EXPECT_EQ(out.oper, -7);
}

TEST_F(SimJournal, ASlotChecksumRightOnlyOnTheThirdReadDecodes) {
    reg.SetJournalSlot(1, {0x0A | 0x40 | 0x80, 0x05, 0x03, 100, 0x09, 0x05, 0});
    // The corrupted answers still pass as frames, so the line layer does not repeat them. Only the
    // slot's own checksum finds the damage and asks for a new read.
    reg.AddFault({FaultKind::CorruptAnswer, 2, sim::Command::ReadEeprom});
    ASSERT_TRUE(Read(1));
    EXPECT_EQ(FramesOf(0x16).size(), 3u);
    EXPECT_EQ(out.oper, 4);
    EXPECT_EQ(out.credit, 1);
    EXPECT_TRUE(out.flag);
    EXPECT_EQ(out.disc, 3);
    EXPECT_DOUBLE_EQ(out.sum, 1.00);
    EXPECT_EQ(driver::LastError, 0);
}

// Three reads are the limit. Since each one succeeded as a read, no read line is traced, only the
// reported error.
TEST_F(SimJournal, ASlotChecksumWrongThreeTimesIsCode2) {
    reg.SetJournalSlot(1, {0x02, 0x21, 0x85, 1234, 0x14, 0x30, 0});
    reg.AddFault({FaultKind::CorruptAnswer, 3, sim::Command::ReadEeprom});
    EXPECT_FALSE(Read(1));
    EXPECT_EQ(driver::LastError, 2);
    EXPECT_TRUE(reported);
    EXPECT_EQ(FramesOf(0x16).size(), 3u);
    EXPECT_EQ(NewTraceLines(), Lines{"ERROR (2) Ошибка интерфейса с ККМ."_cp});
    EXPECT_EQ(out.sum, -1);
}

// The two retry levels add up here: one read answered with a bad slot checksum, then ten attempts
// within the second read. That failed read ends the loop, with no third read.
TEST_F(SimJournal, AReadFailingAfterAWrongChecksumIsReported) {
    reg.SetJournalSlot(1, {0x02, 0x21, 0x85, 1234, 0x14, 0x30, 0});
    reg.AddFault({FaultKind::CorruptAnswer, 1, sim::Command::ReadEeprom});
    // Only the first EEPROM frame is answered; the second read gets no echo in any attempt.
    reg.AddFault({FaultKind::NoEcho, sim::Forever, sim::Command::ReadEeprom, 1});
    EXPECT_FALSE(Read(1));
    EXPECT_EQ(driver::LastError, 2);
    EXPECT_TRUE(reported);
    EXPECT_EQ(EepromAddresses().size(), 1u + 10u);
    EXPECT_EQ(NewTraceLines(),
              (Lines{"ERROR Ошибка чтения РПЗУ $2500"_cp, "ERROR (2) Ошибка интерфейса с ККМ."_cp}));
    EXPECT_EQ(out.oper, -7);
    EXPECT_EQ(out.sum, -1);
}

TEST_F(SimJournal, AFreeSlotOnALaterReadEndsTheReads) {
    reg.SetJournalSlotBytes(1, SlotOf("02 21 85 00 00 04 D2 14 30 00 3E"));
    // The slot is freed once its first read is answered.
    reg.SetHandler(sim::Command::ReadEeprom, [read = *reg.Handler(sim::Command::ReadEeprom),
                                              n = 0](Register& r, const sim::Request& q) mutable {
        sim::Reply reply = read(r, q);
        if (++n == 1)
            r.SetJournalSlotBytes(1, SlotOf("FF 00 00 00 00 00 00 00 00 00 00"));
        return reply;
    });
    EXPECT_FALSE(Read(1));
    EXPECT_EQ(driver::LastError, 11);
    EXPECT_EQ(EepromAddresses().size(), 2u);
}

// Nibble 5 names no operation, yet the read succeeds. Callers must give oper a value beforehand to
// notice this.
TEST_F(SimJournal, AnOperationNibbleOutsideTheTableLeavesOper) {
    reg.SetJournalSlot(2, {0x05, 0x00, 0x00, 0, 0x00, 0x00, 0});
    ASSERT_TRUE(Read(2));
    EXPECT_EQ(out.oper, -7);
}

// The checksum is made correct so that decoding gets as far as the hour byte 1F. The error comes
// before the sum is stored and before the slot line is traced.
TEST_F(SimJournal, ATimeNibbleAboveNineRaises) {
    reg.SetJournalSlotBytes(1, WithChecksum(Hex("02 21 85 00 00 04 D2 1F 30 00")));
    EXPECT_THROW(Read(1), platform::EConvertError);
    EXPECT_EQ(out.sum, -1);
    EXPECT_TRUE(NewTraceLines().empty());
}

} // namespace
} // namespace drivertest
