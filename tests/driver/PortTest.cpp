/*
 * Tests how the driver opens, configures, waits on and closes its serial port, using a scripted
 * line that records each port call and can be told to fail. The port handle and the last error
 * belong to the process, not to a driver object, so one object's actions show in another, while
 * Connected and the port number are kept per object. OpenPort has to come first in most tests,
 * since it creates the handle that SetParity, WaitInput and Disconnect work on. Times are compared
 * to the millisecond.
 */
#include "DriverFixture.h"
#include "driver/Check.h"
#include "platform/FileSystem.h"
#include "platform/SystemError.h"
#include "platform/Text.h"
#include "tracelog/TraceLog.h"

namespace drivertest {
namespace {

using namespace platform::literals;
using Kind = testsupport::LineEvent::Kind;

TEST(DriverObject, CreateSetsItsFieldsAndClearsTheProcessError) {
    // Set beforehand so that the zero below must come from the constructor. The variable is
    // shared, so creating a second driver object also wipes the error left by the first.
    driver::LastError = 35;
    driver::TZOR100K k;
    EXPECT_EQ(driver::LastError, 0);
    EXPECT_EQ(k.PortNumber, 1);
    EXPECT_FALSE(k.Connected);
    EXPECT_FALSE(k.DiscountsAllowed);
    EXPECT_EQ(k.FirmwareVersion, 0);
    EXPECT_FALSE(k.Round5);
    // With 0xFF the register's number is not yet known, and a first read has to search for it.
    EXPECT_EQ(k.NetNumber, 0xFF);
    EXPECT_EQ(k.MaxSum, 0);
    EXPECT_EQ(k.ModelType, 0);
    EXPECT_EQ(k.FirmwareDate, 0.0);
    EXPECT_TRUE(k.ModelName.empty());
    EXPECT_FALSE(k.OnError);
    EXPECT_FALSE(k.OnProgress);
    ASSERT_TRUE(k.Check);
    // The check points back to the very object that owns it.
    EXPECT_EQ(k.Check->Driver(), &k);
}

class Port : public DriverTest {};

TEST_F(Port, MissingPortFailsWithError1AndTheSystemText) {
    constexpr uint32_t FileNotFound = 2;
    // The open itself fails, so no later port call is made, and the driver reports its own code 1
    // while the system's code survives only as text in the trace.
    line.FailOpen(FileNotFound);
    driver::TZOR100K k;
    k.PortNumber = 7;
    k.Connected = true;
    EXPECT_FALSE(k.OpenPort());
    EXPECT_EQ(driver::LastError, 1);
    EXPECT_FALSE(driver::PortHandle);
    EXPECT_TRUE(k.Connected); // kept as it was
    ASSERT_EQ(line.EventsOf(Kind::Open).size(), 1u);
    EXPECT_EQ(line.EventsOf(Kind::Open)[0].name, "\\\\.\\COM7");
    std::string systemText = platform::SystemErrorText(FileNotFound);
    ASSERT_FALSE(systemText.empty());
    // The expected trace below cuts these two characters off, so their presence is checked first.
    EXPECT_EQ(systemText.substr(systemText.size() - 2), "\r\n");
    // The system text ends with its own line break, so an empty file line follows the error line.
    EXPECT_EQ(TraceLines(), (std::vector<std::string>{"Открытие устройства \\\\.\\COM7"_cp,
                                                      "ERROR " + systemText.substr(0, systemText.size() - 2),
                                                      "", "ERROR (1) Ошибка инициализации порта."_cp}));
}

TEST_F(Port, WithoutAnyBackendEveryPortIsMissing) {
    platform::InstallSerialPortFactory({}); // the system's ports, of which the tests have none
    driver::TZOR100K k;
    k.PortNumber = 250;
    EXPECT_FALSE(k.OpenPort());
    EXPECT_EQ(driver::LastError, 1);
    EXPECT_FALSE(driver::PortHandle);
    auto lines = TraceLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Открытие устройства \\\\.\\COM250"_cp);
    EXPECT_EQ(lines[1].substr(0, 6), "ERROR ");
    // The wording depends on the system, so the test only asks for some text after the "ERROR "
    // prefix.
    EXPECT_GT(lines[1].size(), 6u);
    EXPECT_EQ(lines[3], "ERROR (1) Ошибка инициализации порта."_cp);
}

TEST_F(Port, AnOpenPortOfThisProcessCannotBeOpenedAgain) {
    driver::TZOR100K a;
    // The default port number is 1, so this takes the same COM1 that is asked for again below.
    ASSERT_TRUE(a.OpenPort());
    // The second open fails while the first handle still holds the port.
    auto second = platform::OpenSerialPort("\\\\.\\COM1");
    EXPECT_FALSE(second);
    // 5 is the Windows code for access denied, which a serial port in use reports.
    EXPECT_EQ(platform::GetLastSystemError(), 5u);
    EXPECT_TRUE(line.IsOpen());
}

TEST_F(Port, OpenAppliesTheLineSettingsInOrder) {
    driver::TZOR100K k;
    k.PortNumber = 3;
    ASSERT_TRUE(k.OpenPort());
    EXPECT_TRUE(driver::PortHandle);
    EXPECT_FALSE(k.Connected); // only the recognition connects
    EXPECT_EQ(TraceLines(), std::vector<std::string>{"Открытие устройства \\\\.\\COM3"_cp});

    std::vector<Kind> kinds;
    for (const auto& e : line.Events())
        kinds.push_back(e.kind);
    // The order matters: state and time-outs are each read before they are written, so fields the
    // driver does not set keep the port's values. The purge comes after the setup and drops
    // whatever was queued until then.
    EXPECT_EQ(kinds,
              (std::vector<Kind>{Kind::Open, Kind::SetupComm, Kind::GetCommState, Kind::SetCommState,
                                 Kind::GetCommTimeouts, Kind::SetCommTimeouts, Kind::Purge, Kind::Escape}));
    EXPECT_EQ(line.InputQueueSize(), 1024u);
    EXPECT_EQ(line.OutputQueueSize(), 1024u);
    const platform::Dcb& dcb = line.CommState();
    EXPECT_EQ(dcb.BaudRate, 9600u);
    EXPECT_EQ(dcb.Flags, 0x2081u);
    EXPECT_EQ(dcb.XonLim, 1);
    EXPECT_EQ(dcb.XoffLim, 1);
    EXPECT_EQ(dcb.ByteSize, 8);
    EXPECT_EQ(dcb.Parity, platform::Parity::None);
    EXPECT_EQ(dcb.StopBits, platform::StopBits::One);
    // The characters stay as the port reported them.
    EXPECT_EQ(dcb.XonChar, 0x11);
    EXPECT_EQ(dcb.XoffChar, 0x13);
    EXPECT_EQ(dcb.ErrorChar, 0x3F);
    EXPECT_EQ(dcb.EofChar, 0x1A);
    EXPECT_EQ(dcb.EvtChar, 0x0D);
    const platform::CommTimeouts& t = line.Timeouts();
    // By the Windows rule a read of n bytes may take 20 * n + 100 ms in total, so 220 ms for six
    // bytes, and it ends early after a gap of more than 10 ms between bytes. A write of six bytes
    // gets 106 ms.
    EXPECT_EQ(t.ReadIntervalTimeout, 10u);
    EXPECT_EQ(t.ReadTotalTimeoutMultiplier, 20u);
    EXPECT_EQ(t.ReadTotalTimeoutConstant, 100u);
    EXPECT_EQ(t.WriteTotalTimeoutMultiplier, 1u);
    EXPECT_EQ(t.WriteTotalTimeoutConstant, 100u);
    EXPECT_EQ(line.EventsOf(Kind::Purge)[0].value, 12u);
    EXPECT_EQ(line.EventsOf(Kind::Escape)[0].value, 6u);
    EXPECT_FALSE(line.Dtr());
}

TEST_F(Port, SetParityKeepsEveryOtherSetting) {
    driver::TZOR100K k;
    ASSERT_TRUE(k.OpenPort());
    platform::Dcb before = line.CommState();
    platform::CommTimeouts timeoutsBefore = line.Timeouts();
    // Two switches in a row, both compared with the state before the first, so a setting lost in
    // either of them would show.
    k.SetParity(platform::Parity::Mark);
    EXPECT_EQ(line.CommState().Parity, platform::Parity::Mark);
    k.SetParity(platform::Parity::Space);
    platform::Dcb after = line.CommState();
    EXPECT_EQ(after.Parity, platform::Parity::Space);
    EXPECT_EQ(after.BaudRate, before.BaudRate);
    EXPECT_EQ(after.Flags, before.Flags);
    EXPECT_EQ(after.XonLim, before.XonLim);
    EXPECT_EQ(after.XoffLim, before.XoffLim);
    EXPECT_EQ(after.ByteSize, before.ByteSize);
    EXPECT_EQ(after.StopBits, before.StopBits);
    EXPECT_EQ(after.EofChar, before.EofChar);
    EXPECT_EQ(line.Timeouts().ReadTotalTimeoutConstant, timeoutsBefore.ReadTotalTimeoutConstant);
    EXPECT_EQ(line.Timeouts().ReadIntervalTimeout, timeoutsBefore.ReadIntervalTimeout);
    EXPECT_EQ(line.Timeouts().WriteTotalTimeoutMultiplier, timeoutsBefore.WriteTotalTimeoutMultiplier);
    // Each switch reads the block back first.
    auto kinds = line.Events();
    // Guards the two index expressions below, which count back from the end.
    ASSERT_GE(kinds.size(), 4u);
    EXPECT_EQ(kinds[kinds.size() - 2].kind, Kind::GetCommState);
    EXPECT_EQ(kinds[kinds.size() - 1].kind, Kind::SetCommState);
}

// Without a handle Disconnect returns before doing anything: no trace line, no port call, and even
// Connected stays set.
TEST_F(Port, DisconnectWithNoPortOpenDoesNothing) {
    driver::TZOR100K k;
    k.Connected = true;
    k.Disconnect();
    EXPECT_TRUE(k.Connected);
    EXPECT_FALSE(TraceFileExists());
    EXPECT_TRUE(line.Events().empty());
}

TEST_F(Port, AnotherDriverObjectClosesThePortForAll) {
    driver::TZOR100K a, b;
    a.PortNumber = 2;
    b.PortNumber = 9;
    ASSERT_TRUE(a.OpenPort());
    a.Connected = true;
    b.Connected = true;
    // B never opened a port, yet it closes the one A opened, because the handle is shared. Only
    // B's flag is cleared, so A still counts itself as connected.
    b.Disconnect();
    EXPECT_FALSE(driver::PortHandle);
    EXPECT_FALSE(line.IsOpen());
    EXPECT_FALSE(b.Connected);
    EXPECT_TRUE(a.Connected);
    auto lines = TraceLines();
    ASSERT_EQ(lines.size(), 2u);
    // The line names the port number of the closing object, although the port that was open is
    // COM2.
    EXPECT_EQ(lines[1], "Закрытие устройства \\\\.\\COM9"_cp);
    // A's commands now find no port: its waits run into their time-outs.
    uint64_t t0 = Elapsed();
    EXPECT_EQ(a.WaitInput(1, 50), 0);
    EXPECT_EQ(Elapsed() - t0, 51u);
}

TEST_F(Port, AFailedCloseIsTriedOnceMoreAfterASecond) {
    driver::TZOR100K k;
    ASSERT_TRUE(k.OpenPort());
    // Only the first close fails. Disconnect then waits 1000 ms and tries again, and both attempts
    // are recorded.
    line.FailClose(1);
    uint64_t t0 = Elapsed();
    k.Disconnect();
    EXPECT_EQ(Elapsed() - t0, 1000u);
    auto closes = line.EventsOf(Kind::Close);
    ASSERT_EQ(closes.size(), 2u);
    EXPECT_FALSE(closes[0].ok);
    EXPECT_TRUE(closes[1].ok);
    EXPECT_EQ(closes[1].time - closes[0].time, 1000u);
    EXPECT_FALSE(driver::PortHandle);
}

TEST_F(Port, TwoFailedClosesStillLeaveTheHandleInvalid) {
    driver::TZOR100K k;
    ASSERT_TRUE(k.OpenPort());
    k.Connected = true;
    // Both attempts fail and there is no third. The handle is given up and Connected cleared all
    // the same, so the object does not stay stuck in a connected state.
    line.FailClose(2);
    k.Disconnect();
    EXPECT_EQ(line.EventsOf(Kind::Close).size(), 2u);
    EXPECT_FALSE(driver::PortHandle);
    EXPECT_FALSE(k.Connected);
}

TEST_F(Port, AFailingTraceLineDoesNotKeepThePortOpen) {
    driver::TZOR100K k;
    ASSERT_TRUE(k.OpenPort());
    k.Connected = true;
    // The folder does not exist, so writing the closing line fails. It is changed only after
    // OpenPort, which writes a trace line of its own. The error must not escape from Disconnect or
    // skip the close.
    tracelog::TraceFolder = traceFolder + platform::PathDelim + "gone" + platform::PathDelim;
    EXPECT_NO_THROW(k.Disconnect());
    EXPECT_FALSE(driver::PortHandle);
    EXPECT_FALSE(line.IsOpen());
    EXPECT_FALSE(k.Connected);
}

class WaitInput : public DriverTest {
protected:
    void SetUp() override { ASSERT_TRUE(k.OpenPort()); }
    driver::TZOR100K k;
};

// Zero bytes are always there, so the answer is 0 even with three bytes waiting, and neither the
// queue is queried nor time spent.
TEST_F(WaitInput, CountZeroAnswersAtOnceWithoutAskingThePort) {
    line.Answer({1, 2, 3});
    uint64_t calls = line.ClearCommErrorCalls();
    uint64_t t0 = Elapsed();
    EXPECT_EQ(k.WaitInput(0, 1000), 0);
    EXPECT_EQ(line.ClearCommErrorCalls(), calls);
    EXPECT_EQ(Elapsed(), t0);
}

TEST_F(WaitInput, ASilentLineAnswersOnceMoreThanTimeoutHasPassed) {
    for (uint32_t timeout : {0u, 1u, 50u, 200u, 2000u}) {
        uint64_t t0 = Elapsed();
        EXPECT_EQ(k.WaitInput(1, timeout), 0);
        // The wait ends when the elapsed time exceeds the time-out, not when it reaches it, so
        // even a time-out of 0 lasts one millisecond.
        EXPECT_EQ(Elapsed() - t0, timeout + 1) << "timeout " << timeout;
    }
}

TEST_F(WaitInput, AnswersAsSoonAsCountBytesAreWaiting) {
    line.Answer({0xAA}, 20);
    line.Answer({0xBB, 0xCC}, 30);
    uint64_t t0 = Elapsed();
    EXPECT_EQ(k.WaitInput(1, 150), 1);
    EXPECT_EQ(Elapsed() - t0, 20u);
    // WaitInput counts bytes without taking them out: the first one is still queued and makes
    // three with the two that arrive at 30 ms. Each call starts its own time-out.
    EXPECT_EQ(k.WaitInput(3, 150), 3);
    EXPECT_EQ(Elapsed() - t0, 30u);
    EXPECT_EQ(k.WaitInput(2, 150), 3); // more than asked
}

TEST_F(WaitInput, FewerBytesThanAskedAtTheTimeOut) {
    line.Answer({1, 2});
    // A time-out is not reported separately; the caller sees it from a result below the count it
    // asked for.
    EXPECT_EQ(k.WaitInput(5, 100), 2);
}

TEST(WaitInputWrap, AWrapOfTheTickCounterIsHarmless) {
    // Starts 16 ms before the 32-bit counter wraps, so a wait of 101 ms crosses the wrap and ends
    // near tick 85. The difference of two unsigned ticks stays right across it.
    platform::VirtualClock wrapping(0xFFFFFFF0u);
    platform::ScopedClock scoped(wrapping);
    testsupport::ScriptedLine wrappingLine(wrapping);
    driver::ResetDriverState();
    driver::TZOR100K w;
    ASSERT_TRUE(w.OpenPort());
    uint64_t t0 = wrapping.Elapsed();
    EXPECT_EQ(w.WaitInput(1, 100), 0);
    EXPECT_EQ(wrapping.Elapsed() - t0, 101u);
    EXPECT_LT(wrapping.TickCount(), 0x100u);
    // The port handle is process-wide and would outlast the local line and clock, so the state is
    // reset before they go.
    driver::ResetDriverState();
}

TEST_F(WaitInput, AFailingQueueQueryLeavesTheCountAndRunsIntoTheTimeOut) {
    line.Answer({1});
    line.FailClearCommError(true);
    uint64_t t0 = Elapsed();
    // One byte is waiting, but a failed query brings no new count, so the result keeps its initial
    // 0 and the loop goes on to its end.
    EXPECT_EQ(k.WaitInput(1, 80), 0);
    EXPECT_EQ(Elapsed() - t0, 81u);
}

TEST_F(WaitInput, ANegativeCountIsComparedUnsigned) {
    line.Answer({1, 2, 3});
    uint64_t t0 = Elapsed();
    // As an unsigned number -1 is 0xFFFFFFFF, a count no queue reaches. The call therefore waits
    // out its time and then returns the three bytes it found.
    EXPECT_EQ(k.WaitInput(-1, 40), 3);
    EXPECT_EQ(Elapsed() - t0, 41u);
}

} // namespace
} // namespace drivertest
