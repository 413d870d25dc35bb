// The in-process line: its clock contract, delays, purges, parity and the port factory.
#include "SimHost.h"
#include "platform/SystemError.h"

using namespace simtest;
using sim::Detection;
using sim::Parity;
using sim::Register;

namespace {

// Attaches one register, model 1 with number 2, to the line the base fixture opens. The line works
// on this very object, so a test can change the delays on reg after SetUp.
class LineTiming : public SimHost {
protected:
    void SetUp() override {
        SimHost::SetUp();
        line.Attach(reg);
    }
    Register reg = Register::OfModel(1, 2);
};

// The virtual clock moves by polling alone: 50 calls of ClearCommError make 50 ms. Receive(n)
// polls n times, so in these tests it also means "let n milliseconds pass".
TEST_F(LineTiming, EveryQueuePollTakesOneMillisecond) {
    uint32_t errors, waiting;
    for (int i = 0; i < 50; ++i)
        port->ClearCommError(errors, waiting);
    EXPECT_EQ(clock.Elapsed(), 50u);
    Address(2);
    Frame({0x01, 0x0E, 0xF0});
    EXPECT_EQ(clock.Elapsed(), 50u) << "writes and reads take no time";
}

// The delays run one after another. The status is due at 30; the frame goes out at that moment, so
// the echo is due at 130 and the answer 50 ms after the echo, at 180. Each pair of Receive calls
// stops one millisecond short and then takes the last one.
TEST_F(LineTiming, DelayedAnswersAppearOnlyWhenTheirTimeHasCome) {
    reg.statusDelay = 30;
    reg.echoDelay = 100;
    reg.answerDelay = 50;
    Address(2);
    EXPECT_EQ(Receive(29), Bytes{});
    EXPECT_EQ(Receive(1), Bytes{2});
    Frame({0x01, 0x0E, 0xF0});
    EXPECT_EQ(Receive(99), Bytes{});
    EXPECT_EQ(Receive(1), Bytes{0xF0});
    EXPECT_EQ(Receive(49), Bytes{});
    EXPECT_EQ(Receive(1), (Bytes{0x01, 0x00, 0xFE}));
}

TEST_F(LineTiming, PurgingTheInputDropsOnlyWhatHasArrived) {
    reg.echoDelay = 10;
    Address(2);
    Frame({0x01, 0x0E, 0xF0});
    port->PurgeComm(platform::Purge::RxClear | platform::Purge::TxClear);
    EXPECT_EQ(line.Pending(), 4u) << "the status byte is gone, the late echo and answer still come";
    EXPECT_EQ(Receive(10), (Bytes{0xF0, 0x01, 0x00, 0xFE}));
    port->PurgeComm(platform::Purge::TxClear);
    // The masks are logged as passed and in order: 12 is RxClear and TxClear together, 4 is
    // TxClear alone.
    EXPECT_EQ(line.Purges(), (std::vector<uint32_t>{12, 4}));
}

TEST_F(LineTiming, WithoutMarkOrSpaceTheProtocolStateTellsAddressFromFrame) {
    Send(platform::Parity::None, {2});
    EXPECT_EQ(Receive(), Bytes{2});
    // A length of 2, the command, one data byte and the checksum, which is the complement of the
    // sum: 0xFF - (0x02 + 0x12 + 0x02) = 0xE9. The register echoes that checksum.
    Send(platform::Parity::None, {0x02, 0x12, 0x02, 0xE9});
    EXPECT_EQ(Receive(), Bytes{0xE9});
    Send(platform::Parity::None, {2});
    EXPECT_EQ(Receive(), Bytes{2}) << "after the frame an address is due again";
    const auto& log = line.Log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].parity, Parity::Mark);
    EXPECT_EQ(log[1].parity, Parity::Space);
    EXPECT_EQ(log[1].detection, Detection::ProtocolState);
    EXPECT_EQ(line.GetBus().CountOf(Parity::Mark, Detection::ProtocolState), 2);
    EXPECT_EQ(reg.workMode, 2);
}

TEST_F(LineTiming, TheLineSettingWinsOverTheProtocolState) {
    Address(2);
    Receive();
    Address(2); // a mark byte while a frame is due is an address again
    EXPECT_EQ(Receive(), Bytes{2});
    EXPECT_EQ(line.GetBus().CountOf(Parity::Mark, Detection::Line), 2);
    EXPECT_EQ(sim::Describe(line.Log()[0]), "mark (line)  02 -> 2");
}

// Open gives null while the first port is held. Closing frees the line although the first port
// object still exists.
TEST(LinePorts, OnePortAtATimeAndClosedPortsFail) {
    sim::Line line;
    auto first = line.Open();
    ASSERT_TRUE(first);
    EXPECT_FALSE(line.Open());
    EXPECT_NE(platform::GetLastSystemError(), 0u);
    EXPECT_TRUE(first->Close());
    uint32_t e, n;
    EXPECT_FALSE(first->ClearCommError(e, n));
    EXPECT_TRUE(line.Open());
}

// The inner scope destroys the line first, so the port must notice that its line is gone: Write
// fails, Close still succeeds.
TEST(LinePorts, APortOutlivingItsLineFailsSafely) {
    std::unique_ptr<platform::SerialPort> port;
    {
        sim::Line line;
        port = line.Open();
    }
    uint32_t written;
    EXPECT_FALSE(port->Write("x", 1, written));
    EXPECT_TRUE(port->Close());
}

TEST(LinePorts, InstallRoutesItsComPortOnly) {
    sim::Line line;
    sim::ScopedInstall install(line, 5);
    EXPECT_FALSE(platform::OpenSerialPort("\\\\.\\COM1"));
    // 2 is the Windows code for a file not found, as for a port that does not exist.
    EXPECT_EQ(platform::GetLastSystemError(), 2u);
    auto port = platform::OpenSerialPort("\\\\.\\COM5");
    ASSERT_TRUE(port);
    EXPECT_TRUE(line.IsOpen());
}

} // namespace
