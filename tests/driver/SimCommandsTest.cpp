// Control commands and line printing against the simulated register (the status query: StatusTest).
#include "SimFixture.h"
#include "driver/KKMStatus.h"

namespace drivertest {
namespace {

using sim::Fault;
using sim::FaultKind;
using sim::Register;

// Starts where a finished connect would leave the driver, but without calling Connect. The port is
// open and the number, model type and memory map are set by hand, so no search, identification
// read or work-mode frame mixes with what a test sends.
class SimConnected : public SimDriverTest {
protected:
    // As after a connect of a model 7 register with number 5.
    void SetUp() override {
        simLine.Attach(reg);
        ASSERT_TRUE(k.OpenPort());
        // Must equal the number given to reg. With a known number the selection polls that address
        // instead of searching 0 to 15.
        k.NetNumber = 5;
        k.ModelType = 7;
        driver::SelectMemoryMap(2);
        // Has to come last: it drops the trace line of opening the port, which would break the
        // tests that expect an empty trace.
        ForgetWhatHappened();
    }
    Register reg = Register::OfModel(7, 5);
    driver::TZOR100K k;
};

// Sends eight commands through their public calls, then compares the whole sequence of frames with
// what the register recorded. A changed order or an extra retry fails the comparison as surely as
// a wrong byte.
TEST_F(SimConnected, ControlCommandsSendTheirFramesAndTheRegisterFollows) {
    EXPECT_TRUE(k.SetWorkMode(2));
    EXPECT_TRUE(k.TransitPLUWithKey(22));
    EXPECT_TRUE(k.TransitPLUWithKeys(30, 1));
    EXPECT_TRUE(k.TransitPLU());
    EXPECT_TRUE(k.SanctionOfWork());
    EXPECT_TRUE(k.LockKKM());
    EXPECT_TRUE(reg.locked);
    EXPECT_TRUE(k.UnlockKKM());
    EXPECT_FALSE(reg.locked);
    EXPECT_TRUE(k.SetWorkMode(0));
    // The first byte counts the command and its data, and the last brings the low byte of the sum
    // to FF. For SetWorkMode(2), 02 + 12 + 02 = 16 and FF - 16 = E9.
    EXPECT_EQ(Frames(), (std::vector<Bytes>{Hex("02 12 02 E9"), Hex("02 11 16 D6"), Hex("03 11 1E 01 CC"),
                                            Hex("01 11 ED"), Hex("01 0F EF"), Hex("02 0A 01 F2"),
                                            Hex("02 0A 00 F3"), Hex("02 12 00 EB")}));
    EXPECT_EQ(reg.workModes, (std::vector<int>{2, 0}));
    // TransitPLU sends its command without data, so its entry is empty.
    EXPECT_EQ(reg.keys, (std::vector<Bytes>{{22}, {30, 1}, {}}));
    EXPECT_EQ(reg.sanctions, 1);
    auto purges = simLine.Purges();
    // One purge of 15 for each of the eight calls, all of which succeed at their first attempt.
    // Memory reads differ: they make this purge once per read, however many attempts follow.
    EXPECT_EQ(std::count(purges.begin(), purges.end(), 15u), 8) << "a full purge in every attempt";
    EXPECT_TRUE(NewTraceLines().empty());
}

TEST_F(SimConnected, PrintedLinesArePaddedOrCutToTheirWidth) {
    EXPECT_TRUE(k.PrintString("HELLO", 0));
    EXPECT_TRUE(k.PrintString("ABCDEFGHIJKLMNOPQRST", 0));
    EXPECT_TRUE(k.PrintString("Итого"_cp, 1));
    // A stale code shows that mode 2 clears LastError although it prints nothing.
    driver::LastError = 5;
    EXPECT_TRUE(k.PrintString("nothing", 2));
    EXPECT_EQ(driver::LastError, 0);
    EXPECT_EQ(reg.printed,
              (std::vector<std::string>{"HELLO            ", "ABCDEFGHIJKLMNOPQ", "Итого    "_cp}));
    ASSERT_EQ(Frames().size(), 3u);
    // 17 characters plus count, command, mode byte and checksum. The mode 1 line below has 9
    // characters, hence 13.
    EXPECT_EQ(Frames()[0].size(), 21u);
    EXPECT_EQ(Frames()[0],
              sim::RequestFrame(0x18, Hex("12 48 45 4C 4C 4F 20 20 20 20 20 20 20 20 20 20 20 20")));
    EXPECT_EQ(Frames()[2].size(), 13u);
}

TEST_F(SimConnected, APrintedLineIsSentPaddedOrCutAfterItsModeByte) {
    struct Case {
        std::string text;
        int32_t mode;
        std::string sent; // the characters after the mode byte
        uint8_t modeByte;
    };
    const Case cases[] = {
        {"Hello", 0, "Hello            ", 0x12},
        {"ABCDEFGHIJKLMNOPQRST", 0, "ABCDEFGHIJKLMNOPQ", 0x12},
        {"", 0, std::string(17, ' '), 0x12},
        {"Итого: 12.34"_cp, 0, "Итого: 12.34     "_cp, 0x12},
        {"ABCDEFGHIJKLMNOPQRST", 1, "ABCDEFGHI", 0x0A},
        {"Hi", 1, "Hi       ", 0x0A},
    };
    for (const auto& c : cases) {
        // Frames()[0] must belong to this case, so the frames of the case before are dropped
        // first.
        ForgetWhatHappened();
        ASSERT_TRUE(k.PrintString(c.text, c.mode));
        ASSERT_EQ(Frames().size(), 1u);
        const Bytes f = Frames()[0];
        ASSERT_EQ(f.size(), c.sent.size() + 4);
        // The count covers command, mode byte and text, but not itself or the checksum: 17 + 2 =
        // 19, which is 13 hex.
        EXPECT_EQ(f[0], c.sent.size() + 2);
        EXPECT_EQ(f[1], 0x18);
        EXPECT_EQ(f[2], c.modeByte);
        EXPECT_EQ(std::string(f.begin() + 3, f.end() - 1), c.sent);
        EXPECT_EQ(reg.printed.back(), c.sent);
    }
    ForgetWhatHappened();
    ASSERT_TRUE(k.PrintString("Hello", 0));
    // The sum of the first twenty bytes is 3B1 hex. Its low byte B1 needs 4E to reach FF.
    EXPECT_EQ(HexText(Frames()[0]), "13 18 12 48 65 6C 6C 6F 20 20 20 20 20 20 20 20 20 20 20 20 4E");
}

// The mode is judged before the register is selected: not even an address byte goes out, yet the
// call reports success.
TEST_F(SimConnected, ALineWithAnotherModeSendsNothing) {
    driver::LastError = 2;
    EXPECT_TRUE(k.PrintString("Hello", 2));
    EXPECT_EQ(driver::LastError, 0);
    EXPECT_TRUE(Frames().empty());
    EXPECT_TRUE(Addresses().empty());
}

// The answer to a print is tested for its length alone. A short one uses up the ten attempts,
// while a complete one passes even with a wrong checksum or corrupt bytes.
TEST_F(SimConnected, APrintNeedsThreeAnswerBytesWhateverTheyHold) {
    reg.AddFault({FaultKind::ShortAnswer, sim::Forever, sim::Command::PrintLine});
    EXPECT_FALSE(k.PrintString("x", 0));
    EXPECT_EQ(FramesOf(0x18).size(), 10u); // retried
    EXPECT_EQ(driver::LastError, 2);
    EXPECT_TRUE(NewTraceLines().empty()); // no line, no report
    // The short answer was set to last forever and would fail the next print too.
    reg.ClearFaults();
    reg.AddFault({FaultKind::WrongAnswerChecksum, sim::Forever, sim::Command::PrintLine});
    reg.AddFault({FaultKind::CorruptAnswer, sim::Forever, sim::Command::PrintLine});
    EXPECT_TRUE(k.PrintString("x", 0));
    EXPECT_EQ(driver::LastError, 0);
}

// Unlike a print or a memory read, a successful lock does not clear LastError, so its return value
// has to be looked at first.
TEST_F(SimConnected, ASuccessfulLockLeavesThePreviousError) {
    driver::LastError = 11;
    EXPECT_TRUE(k.LockKKM());
    EXPECT_TRUE(k.UnlockKKM());
    EXPECT_EQ(driver::LastError, 11);
}

TEST_F(SimConnected, APrintWhoseAnswerNeverComesIsRetriedThenFailsWithCode2) {
    reg.AddFault({FaultKind::NoAnswer, sim::Forever, sim::Command::PrintLine});
    uint64_t start = clock.Elapsed();
    EXPECT_FALSE(k.PrintString("HELLO", 0));
    EXPECT_EQ(driver::LastError, 2);
    EXPECT_EQ(FramesOf(0x18).size(), 10u);
    // Ten attempts of a 2000 ms answer wait, the 10 ms pause after a failure and about 2 ms of
    // queue queries: 20120 ms, with 4 ms of tolerance per attempt.
    EXPECT_NEAR(double(clock.Elapsed() - start), 10 * (2000 + 10 + 2), 40);
    EXPECT_TRUE(NewTraceLines().empty());
}

TEST_F(SimConnected, LockingASilentRegisterReportsCode2Once) {
    reg.AddFault({FaultKind::Silence, sim::Forever});
    EXPECT_FALSE(k.LockKKM());
    EXPECT_EQ(driver::LastError, 2);
    auto lines = NewTraceLines();
    // Ten attempts each trace that the register did not answer its number, then the call adds its
    // own line with the code: 10 + 1.
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines.back(), "ERROR (2) Ошибка интерфейса с ККМ."_cp);
}

TEST_F(SimConnected, AFailingSanctionIsTracedOncePerCall) {
    // Here the register still answers its address and only the echo is missing. Selection
    // therefore succeeds, ten frames go out, and no selection errors come before the one line of
    // the call.
    reg.AddFault({FaultKind::NoEcho, sim::Forever});
    EXPECT_FALSE(k.SanctionOfWork());
    EXPECT_EQ(NewTraceLines(), std::vector<std::string>{"ERROR SanctionOfWork ошибка вызова ф-ции"_cp});
    EXPECT_EQ(Frames(), std::vector<Bytes>(10, Hex("01 0F EF")));
}

} // namespace
} // namespace drivertest
