// Framed exchanges and memory reads against the simulated register: retries, purges, faults and
// the waits on the virtual clock.
#include "SimFixture.h"
#include "driver/Frame.h"

namespace drivertest {
namespace {

using sim::Fault;
using sim::FaultKind;
using sim::Register;

// The first 04 counts the command and three data bytes, the address goes low byte first, and the
// last 04 is the length. 04 + 06 + 22 + 4B + 04 = 7B, and 84 brings it to FF.
const Bytes NumberRead = Hex("04 06 22 4B 04 84"); // 4 bytes at 0x4B22

// Drives single exchanges on an open port with the register's number already known. A test sets
// faults or delays on reg, makes a call, then reads frames, purges, trace lines or virtual time to
// see how many attempts were made and what ended them.
class SimExchange : public SimDriverTest {
protected:
    void SetUp() override {
        simLine.Attach(reg);
        ASSERT_TRUE(k.OpenPort());
        // Without a known number the first exchange would search 0 to 15, adding address bytes,
        // trace lines and waits to what the tests count.
        k.NetNumber = 5;
        ForgetWhatHappened();
    }
    // Milliseconds of the virtual clock, so the waits can be tested to the millisecond without
    // real delay.
    uint64_t Since(uint64_t start) const { return clock.Elapsed() - start; }

    Register reg = Register::OfModel(7, 5);
    driver::TZOR100K k;
    std::array<uint8_t, 4> buffer{};
};

TEST_F(SimExchange, ARamReadSendsItsFrameAndFillsTheBuffer) {
    // A leftover code, to show that a successful read sets LastError back to 0.
    driver::LastError = 9;
    ASSERT_TRUE(k.ReadExtRAM(0x4B22, 4, buffer));
    EXPECT_EQ(Bytes(buffer.begin(), buffer.end()), Hex("12 34 56 78"));
    EXPECT_EQ(driver::LastError, 0);
    EXPECT_EQ(Frames(), std::vector<Bytes>{NumberRead});
    EXPECT_EQ(simLine.Purges(), (std::vector<uint32_t>{15, 12})) << "full purge once, the selection's own";
    EXPECT_TRUE(NewTraceLines().empty());
}

TEST_F(SimExchange, AWrongAnswerChecksumFailsEveryAttempt) {
    reg.AddFault({FaultKind::WrongAnswerChecksum, sim::Forever});
    EXPECT_FALSE(k.ReadExtRAM(0x4B22, 4, buffer));
    EXPECT_EQ(driver::LastError, 2);
    EXPECT_EQ(Frames(), std::vector<Bytes>(10, NumberRead));
    EXPECT_EQ(NewTraceLines(), std::vector<std::string>{"ERROR Ошибка чтения внешнего ОЗУ $4B22"_cp});
    auto purges = simLine.Purges();
    // Ten attempts but one purge of 15: a memory read purges once before its first attempt, while
    // a control command does so in each.
    EXPECT_EQ(std::count(purges.begin(), purges.end(), 15u), 1);
}

// One kind of memory: the register's accessor for it and the driver method that reads it, both as
// member pointers so that one test body serves all three. The address, the expected frame and the
// failure line go with them.
struct ReadCase {
    const char* name;
    std::vector<uint8_t>& (Register::*memory)();
    bool (driver::TZOR100K::*read)(uint16_t, uint16_t, std::span<uint8_t>);
    uint16_t address;
    const char* frame;
    std::string failure;
};

class SimMemoryReads : public SimExchange, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(SimMemoryReads, FrameAndFailureLine) {
    const ReadCase& c = GetParam();
    // The bytes are put in this one memory, so a read that reached another would not find them.
    reg.Poke((reg.*c.memory)(), c.address, {0x11, 0x22, 0x33});
    std::array<uint8_t, 3> b{};
    ASSERT_TRUE((k.*c.read)(c.address, 3, b));
    EXPECT_EQ(HexText(Bytes(b.begin(), b.end())), "11 22 33");
    EXPECT_EQ(Frames(), std::vector<Bytes>{Hex(c.frame)});
    EXPECT_EQ(simLine.Purges().front(), 15u) << "a full purge first";

    reg.AddFault({FaultKind::Silence, sim::Forever});
    // A value unlike the default shows a read that changes the shared count and does not put it
    // back. ReadROM does change it while it runs.
    driver::RetryCount = 4;
    EXPECT_FALSE((k.*c.read)(c.address, 3, b));
    EXPECT_EQ(driver::LastError, 2);
    EXPECT_EQ(driver::RetryCount, 4);
    auto lines = NewTraceLines();
    ASSERT_FALSE(lines.empty());
    // Only the last line is compared, because the failed selections trace their own lines before
    // it.
    EXPECT_EQ(lines.back(), c.failure);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimMemoryReads,
    ::testing::Values(ReadCase{"ExternalRAM", &Register::Ram, &driver::TZOR100K::ReadExtRAM, 0x0B3A,
                               "04 06 3A 0B 03 AD", "ERROR Ошибка чтения внешнего ОЗУ $0B3A"_cp},
                      ReadCase{"EEPROM", &Register::Eeprom, &driver::TZOR100K::ReadEEPROM, 0x2516,
                               "04 16 16 25 03 A7", "ERROR Ошибка чтения РПЗУ $2516"_cp},
                      ReadCase{"ROM", &Register::Rom, &driver::TZOR100K::ReadROM, 0xFFE1, "04 14 E1 FF 03 04",
                               "ERROR Ошибка чтения ПЗУ $FFE1"_cp}),
    [](const auto& info) { return std::string(info.param.name); });

// A fault that hits the first count attempts, and whether the read still succeeds.
struct RetryCase {
    FaultKind kind;
    int count;
    bool ok;
};

class SimRetries : public SimExchange, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(SimRetries, AFaultyAttemptIsTriedAgainUpToTenTimes) {
    reg.AddFault({GetParam().kind, GetParam().count, sim::Command::ReadRam});
    EXPECT_EQ(k.ReadExtRAM(0x4B22, 4, buffer), GetParam().ok);
    EXPECT_EQ(driver::LastError, GetParam().ok ? 0 : 2);
    // One more frame than there were faults, up to ten. Nine faults give ten frames and success;
    // ten faults also give ten frames, as no eleventh attempt is made.
    EXPECT_EQ(Frames().size(), std::size_t(std::min(GetParam().count + 1, 10)));
    if (GetParam().ok) {
        EXPECT_EQ(Bytes(buffer.begin(), buffer.end()), Hex("12 34 56 78"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SimRetries,
    ::testing::Values(RetryCase{FaultKind::NoEcho, 9, true}, RetryCase{FaultKind::NoEcho, 10, false},
                      RetryCase{FaultKind::WrongEcho, 3, true}, RetryCase{FaultKind::ShortAnswer, 1, true},
                      RetryCase{FaultKind::NoAnswer, 9, true}, RetryCase{FaultKind::NoAnswer, 10, false},
                      RetryCase{FaultKind::WrongAnswerChecksum, 9, true}));

// A refused selection costs an attempt but sends no frame. Four refusals and one success make five
// address bytes and one frame, and a refusal leaves nothing in the trace.
TEST_F(SimExchange, NotReadyAndRefusalUseUpAttemptsToo) {
    reg.AddFault({FaultKind::Refuse, 4});
    ASSERT_TRUE(k.ReadExtRAM(0x4B22, 4, buffer));
    EXPECT_EQ(Frames().size(), 1u);
    EXPECT_EQ(Addresses(), Bytes(5, 5));
    EXPECT_TRUE(NewTraceLines().empty());
}

TEST_F(SimExchange, ADeadLineFailsAReadWithAKnownNumberAfterAbout600Ms) {
    reg.AddFault({FaultKind::Silence, sim::Forever});
    uint64_t start = clock.Elapsed();
    EXPECT_FALSE(k.ReadExtRAM(0x4B22, 4, buffer));
    // Ten attempts of 51 ms for the unanswered poll and a 10 ms pause make 610 ms, inside the
    // tolerance.
    EXPECT_NEAR(double(Since(start)), 600, 20);
    EXPECT_EQ(driver::LastError, 2);
    std::vector<std::string> expected(10, "ERROR Касса не ответила на сетевой номер 5"_cp);
    expected.push_back("ERROR Ошибка чтения внешнего ОЗУ $4B22"_cp);
    EXPECT_EQ(NewTraceLines(), expected);
    EXPECT_EQ(Addresses(), Bytes(10, 5));
    EXPECT_TRUE(Frames().empty());
}

// The wait for the echo is 150 ms: 140 is in time, 160 is not.
TEST_F(SimExchange, AnEchoLaterThanTheAcknowledgementWaitIsMissed) {
    reg.echoDelay = 140;
    ASSERT_TRUE(k.ReadExtRAM(0x4B22, 4, buffer));
    EXPECT_EQ(Frames().size(), 1u);
    reg.echoDelay = 160;
    EXPECT_FALSE(k.ReadExtRAM(0x4B22, 4, buffer));
    // Frames add up over both reads: one for the first, ten for the second, which fails.
    EXPECT_EQ(Frames().size(), 11u);
}

// A RAM read waits 300 ms for its answer, so 290 passes and 310 fails.
TEST_F(SimExchange, AnAnswerLaterThanItsWaitIsMissed) {
    reg.answerDelay = 290;
    ASSERT_TRUE(k.ReadExtRAM(0x4B22, 4, buffer));
    reg.answerDelay = 310;
    EXPECT_FALSE(k.ReadExtRAM(0x4B22, 4, buffer));
}

// A ROM read makes three attempts whatever RetryCount says. The count is shared by all exchanges,
// so it must be put back after a failure as well as after a success.
TEST_F(SimExchange, ARomReadMakesThreeAttemptsAndRestoresTheRetryCount) {
    reg.AddFault({FaultKind::NoEcho, sim::Forever});
    driver::RetryCount = 7;
    std::array<uint8_t, 32> block{};
    EXPECT_FALSE(k.ReadROM(0xFFE1, 31, block));
    EXPECT_EQ(driver::RetryCount, 7);
    EXPECT_EQ(driver::LastError, 2);
    EXPECT_EQ(Frames(), std::vector<Bytes>(3, Hex("04 14 E1 FF 1F E8")));
    EXPECT_EQ(NewTraceLines(), std::vector<std::string>{"ERROR Ошибка чтения ПЗУ $FFE1"_cp});
    // Its third attempt may succeed.
    reg.ClearFaults();
    // Two faults leave the third and last attempt to succeed.
    reg.AddFault({FaultKind::NoEcho, 2});
    EXPECT_TRUE(k.ReadROM(0xFFE1, 31, block));
    EXPECT_EQ(driver::RetryCount, 7);
}

TEST_F(SimExchange, TheFirstRomReadOfANewDriverOnADeadLineFailsAfterAbout7200Ms) {
    reg.AddFault({FaultKind::Silence, sim::Forever});
    k.NetNumber = driver::TZOR100K::NoNetNumber;
    uint64_t start = clock.Elapsed();
    std::array<uint8_t, 32> block{};
    EXPECT_FALSE(k.ReadROM(0xFFE1, 31, block));
    // Three attempts of 48 polls at 51 ms plus a 10 ms pause make 7374 ms, near the upper edge of
    // the tolerance.
    EXPECT_NEAR(double(Since(start)), 7200, 200);
    // A search that finds nothing leaves the number unknown, so each of the three attempts
    // searches all 16 numbers three times over.
    EXPECT_EQ(Addresses().size(), 3u * 48);
    EXPECT_EQ(NewTraceLines(),
              (std::vector<std::string>{"Поиск кассы..."_cp, "Поиск кассы..."_cp, "Поиск кассы..."_cp,
                                        "ERROR Ошибка чтения ПЗУ $FFE1"_cp}));
}

TEST_F(SimExchange, ARomAnswerLongerThanTheBufferFillsItAndDropsTheRest) {
    reg.SetHandler(sim::Command::ReadRom, [](Register& r, const sim::Request& q) {
        // The handler answers four bytes more than the frame asked for. The address is put
        // together from its low byte first, as the driver sends it.
        return sim::Reply::Answer(r.Peek(r.Rom(), uint16_t(q.data[0] | q.data[1] << 8), q.data[2] + 4));
    });
    std::array<uint8_t, 31> block{};
    ASSERT_TRUE(k.ReadROM(0xFFE1, 31, block));
    Bytes rom = reg.Peek(reg.Rom(), 0xFFE1, 31);
    EXPECT_EQ(Bytes(block.begin(), block.end()), rom);
    // Bytes left behind could be taken for the echo or answer of the next exchange.
    EXPECT_EQ(simLine.Pending(), 0u) << "the surplus is read, not left in the queue";
    // The identification block read into 32 bytes: its last byte comes from past the top of the ROM.
    reg.Poke(reg.Rom(), 0x0000, {0x77});
    reg.SetHandler(sim::Command::ReadRom, [](Register& r, const sim::Request& q) {
        return sim::Reply::Answer(r.Peek(r.Rom(), uint16_t(q.data[0] | q.data[1] << 8), q.data[2] + 1));
    });
    std::array<uint8_t, 32> whole{};
    ASSERT_TRUE(k.ReadROM(0xFFE1, 31, whole));
    EXPECT_EQ(whole[31], 0x77);
}

// A work-mode frame with the exchange's own parameters.
driver::ExchangeParams WorkMode2(int attempts = 0) {
    driver::ExchangeParams p;
    p.Command = 0x12;
    p.Data = {0x02};
    // Zero leaves the number of attempts to RetryCount; any other value used here takes its place.
    p.Attempts = attempts;
    return p;
}

TEST_F(SimExchange, TheLastPermittedAttemptMaySucceed) {
    driver::RetryCount = 4;
    // Three faults against four attempts: the fourth gets through. With four faults below, the
    // exchange gives up after the same four frames.
    reg.AddFault({FaultKind::NoEcho, 3});
    EXPECT_TRUE(k.FramedExchange(WorkMode2()));
    EXPECT_EQ(Frames().size(), 4u);
    ForgetWhatHappened();
    reg.AddFault({FaultKind::NoEcho, 4});
    EXPECT_FALSE(k.FramedExchange(WorkMode2()));
    EXPECT_EQ(Frames().size(), 4u);
    ForgetWhatHappened();
    reg.ClearFaults();
    // RetryCount is still 4, which would outlast two faults. The exchange fails because its own
    // limit of 2 comes first.
    reg.AddFault({FaultKind::NoEcho, 2});
    EXPECT_FALSE(k.FramedExchange(WorkMode2(2))); // its own number of attempts
    EXPECT_EQ(Frames().size(), 2u);
}

// The pause follows the last failed attempt too, although no other comes after it, so a caller
// gets the failure 10 ms later.
TEST_F(SimExchange, EveryFailedAttemptPausesTheLastOneToo) {
    reg.AddFault({FaultKind::NoEcho, sim::Forever});
    auto p = WorkMode2(3);
    uint64_t t0 = clock.Elapsed();
    EXPECT_FALSE(k.FramedExchange(p));
    // Each attempt: the poll answered at the first queue query, 151 ms for the echo, 10 ms pause.
    EXPECT_EQ(Since(t0), 3u * (1 + 151 + 10));
    p.Pause = false;
    t0 = clock.Elapsed();
    EXPECT_FALSE(k.FramedExchange(p));
    EXPECT_EQ(Since(t0), 3u * (1 + 151));
}

// An echo counts only if it equals the checksum of the frame just sent and arrives within AckWait.
// Raising that to 2000 lets one after 1990 ms pass, and 1900 is too short for the same delay.
TEST_F(SimExchange, TheEchoMustBeTheChecksumAndComeInTime) {
    reg.AddFault({FaultKind::WrongEcho, 1});
    EXPECT_FALSE(k.FramedExchange(WorkMode2(1)));
    auto p = WorkMode2(1);
    p.AckWait = 2000;
    reg.echoDelay = 1990;
    EXPECT_TRUE(k.FramedExchange(p));
    p.AckWait = 1900;
    EXPECT_FALSE(k.FramedExchange(p));
}

TEST_F(SimExchange, AFailedSelectionFailsTheAttemptWithoutAFrame) {
    reg.AddFault({FaultKind::Refuse, 2});
    EXPECT_FALSE(k.FramedExchange(WorkMode2(2)));
    EXPECT_TRUE(Frames().empty());
    // The two refusals above are used up. One refusal takes the first attempt, and the second
    // sends the frame.
    reg.AddFault({FaultKind::Refuse, 1});
    EXPECT_TRUE(k.FramedExchange(WorkMode2(2)));
}

// Calls the exchange directly with a fixed-length answer, below the read methods, so that the
// checksum test and the handing back of data can be seen apart from their retries.
class SimAnswers : public SimExchange {
protected:
    void SetUp() override {
        // The override replaces the base version, so without this call the port would stay closed
        // and the number unknown.
        SimExchange::SetUp();
        reg.Poke(reg.Ram(), 0x1000, {0xA1, 0xA2, 0xA3});
    }
    // Three bytes at 0x1000 in one attempt, with a fixed answer of 5 bytes.
    driver::ExchangeParams Read() {
        driver::ExchangeParams p;
        p.Command = 0x06;
        p.Data = {0x00, 0x10, 0x03};
        // A single attempt lets one fault decide the result instead of being hidden by a retry.
        p.Attempts = 1;
        p.Answer = driver::AnswerKind::Fixed;
        // Three data bytes and two more that are not handed back as data; the checksum is one of
        // them.
        p.AnswerBytes = 5;
        p.AnswerWait = 300;
        return p;
    }
};

TEST_F(SimAnswers, AFixedAnswerGivesItsDataBytes) {
    Bytes data;
    uint8_t checksum = 0;
    ASSERT_TRUE(k.FramedExchange(Read(), &data, &checksum));
    EXPECT_EQ(HexText(data), "A1 A2 A3");
    // The checksum handed back covers the data and their number, here 3.
    EXPECT_EQ(checksum, driver::AnswerChecksum(3, data));
}

// All five bytes must be there within 300 ms. A short answer fails, a delay of 280 passes and one
// of 320 does not.
TEST_F(SimAnswers, AFixedAnswerMustArriveWholeWithinItsWait) {
    reg.AddFault({FaultKind::ShortAnswer, 1});
    EXPECT_FALSE(k.FramedExchange(Read()));
    reg.answerDelay = 280;
    EXPECT_TRUE(k.FramedExchange(Read()));
    reg.answerDelay = 320;
    EXPECT_FALSE(k.FramedExchange(Read()));
}

TEST_F(SimAnswers, AWrongChecksumFailsOnlyWhereItIsTested) {
    Bytes data;
    reg.AddFault({FaultKind::WrongAnswerChecksum, 1});
    EXPECT_FALSE(k.FramedExchange(Read(), &data));
    // The caller's buffer is filled only when the exchange succeeds, so bytes that failed the test
    // cannot be taken for data.
    EXPECT_TRUE(data.empty()); // nothing handed back from a failed exchange
    reg.AddFault({FaultKind::WrongAnswerChecksum, 1});
    auto p = Read();
    // The same fault now passes, and the data come back as received.
    p.TestChecksum = false;
    EXPECT_TRUE(k.FramedExchange(p, &data));
    EXPECT_EQ(HexText(data), "A1 A2 A3");
}

TEST_F(SimExchange, AnEepromReadGoesToItsOwnMemory) {
    reg.SetJournalSlot(3, {0x02, 0x21, 0x85, 1234, 0x14, 0x30, 0});
    std::array<uint8_t, 11> slot{};
    ASSERT_TRUE(k.ReadEEPROM(0x2516, 11, slot));
    // 1234 is 04D2 hex and is stored high byte first in four bytes, unlike the low-first addresses
    // of the frames. The last byte again completes the sum: the first ten give 1C2, and C2 + 3D =
    // FF.
    EXPECT_EQ(Bytes(slot.begin(), slot.end()), Hex("02 21 85 00 00 04 D2 14 30 00 3D"));
    EXPECT_EQ(Frames(), std::vector<Bytes>{Hex("04 16 16 25 0B 9F")});
    reg.AddFault({FaultKind::NoEcho, sim::Forever});
    EXPECT_FALSE(k.ReadEEPROM(0x2516, 11, slot));
    EXPECT_EQ(NewTraceLines(), std::vector<std::string>{"ERROR Ошибка чтения РПЗУ $2516"_cp});
}

} // namespace
} // namespace drivertest
