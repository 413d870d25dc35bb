// Control commands on the scripted line: frames, purges, waits and attempts. What the register
// makes of them, and line printing's layouts, are tested against the simulated register
// (SimCommandsTest).
#include "DriverFixture.h"
#include "platform/Text.h"

#include <functional>

namespace drivertest {
namespace {

using namespace platform::literals;
using Kind = testsupport::LineEvent::Kind;
using Lines = std::vector<std::string>;

class Control : public OpenPortTest {
protected:
    // Register 5, ready, whose echo (and line printing's three answer bytes) comes `delay` ms after
    // the frame, and which lets the first `unanswered` frames pass without a word.
    void EchoAfter(uint32_t delay, int unanswered = 0) { EchoingRegister(line, frames, unanswered, delay); }
    // A register that answers nothing at all.
    void Silent() {
        line.SetRule([](testsupport::ScriptedLine&, const Bytes&, uint8_t) {});
    }
    std::vector<Bytes> frames; // every frame written (space parity), in order
};

struct CommandCase {
    const char* name;
    std::function<bool(driver::TZOR100K&)> run;
    const char* frame;
    uint32_t ackWait;
    std::string failureLine; // empty: none
    int32_t failureError;    // LastError after a failure; -1: unchanged
    bool reports;            // failure goes through ReportError
};

const CommandCase Commands[] = {
    {"SetWorkMode2", [](auto& k) { return k.SetWorkMode(2); }, "02 12 02 E9", 150, "", -1, false},
    {"SetWorkMode0", [](auto& k) { return k.SetWorkMode(0); }, "02 12 00 EB", 150, "", -1, false},
    {"SanctionOfWork", [](auto& k) { return k.SanctionOfWork(); }, "01 0F EF", 250,
     "ERROR SanctionOfWork ошибка вызова ф-ции"_cp, -1, false},
    {"TransitPLU", [](auto& k) { return k.TransitPLU(); }, "01 11 ED", 150,
     "ERROR TransitPLU ошибка вызова ф-ции"_cp, -1, false},
    {"TransitPLUWithKey", [](auto& k) { return k.TransitPLUWithKey(22); }, "02 11 16 D6", 150,
     "ERROR TransitPLUWithKey ошибка вызова ф-ции"_cp, -1, false},
    {"TransitPLUWithKeys", [](auto& k) { return k.TransitPLUWithKeys(30, 1); }, "03 11 1E 01 CC", 150, "", -1,
     false},
    {"LockKKM", [](auto& k) { return k.LockKKM(); }, "02 0A 01 F2", 150,
     "ERROR (2) Ошибка интерфейса с ККМ."_cp, 2, true},
    {"UnlockKKM", [](auto& k) { return k.UnlockKKM(); }, "02 0A 00 F3", 150,
     "ERROR (2) Ошибка интерфейса с ККМ."_cp, 2, true},
    {"PrintString", [](auto& k) { return k.PrintString("ABC", 1); }, "0B 18 0A 41 42 43 20 20 20 20 20 20 4C",
     2000, "", 2, false},
};

class Commands_ : public Control, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(Commands_, FrameAndFullPurgeInEveryAttempt) {
    const CommandCase& c = GetParam();
    EchoAfter(0, 1);
    driver::LastError = 13;
    ASSERT_TRUE(c.run(k));
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(HexText(frames[0]), c.frame);
    EXPECT_EQ(frames[1], frames[0]);
    // Every attempt: full purge, then the selection (its clear purge and address byte), then the frame.
    std::vector<uint32_t> purges;
    for (const auto& e : line.EventsOf(Kind::Purge))
        purges.push_back(e.value);
    EXPECT_EQ(purges, (std::vector<uint32_t>{15, 12, 15, 12}));
    EXPECT_TRUE(TraceAfterOpen().empty());
    // Only line printing sets the error on success.
    EXPECT_EQ(driver::LastError, std::string(c.name) == "PrintString" ? 0 : 13);
}

TEST_P(Commands_, AcknowledgementWait) {
    const CommandCase& c = GetParam();
    EchoAfter(c.ackWait - 10);
    EXPECT_TRUE(c.run(k));
    driver::RetryCount = 1;
    EchoAfter(c.ackWait + 10);
    EXPECT_FALSE(c.run(k));
}

TEST_P(Commands_, FailureAfterRetryCountAttempts) {
    const CommandCase& c = GetParam();
    EchoAfter(0, 100);
    driver::LastError = 13;
    bool reported = false;
    k.OnError = [&](driver::TZOR100K*) { reported = true; };
    uint64_t t0 = Elapsed();
    EXPECT_FALSE(c.run(k));
    EXPECT_EQ(frames.size(), 10u);
    // Each attempt: the poll (1 ms), the echo wait and the pause.
    EXPECT_EQ(Elapsed() - t0, 10u * (1 + c.ackWait + 1 + 10));
    EXPECT_EQ(driver::LastError, c.failureError < 0 ? 13 : c.failureError);
    EXPECT_EQ(reported, c.reports);
    Lines expected;
    if (!c.failureLine.empty())
        expected.push_back(c.failureLine); // once per call, not per attempt
    EXPECT_EQ(TraceAfterOpen(), expected);
}

TEST_P(Commands_, AnUnansweredSelectionLeavesOneLinePerAttemptThenTheCommandsOwn) {
    const CommandCase& c = GetParam();
    Silent();
    driver::LastError = 13;
    uint64_t t0 = Elapsed();
    EXPECT_FALSE(c.run(k));
    EXPECT_TRUE(frames.empty());
    EXPECT_EQ(line.Written().size(), 10u); // the address byte of each attempt
    // Each attempt: the full purge, the poll's 50 ms and 1 ms past it, the pause.
    EXPECT_EQ(Elapsed() - t0, 10u * (51 + 10));
    Lines expected(10, "ERROR Касса не ответила на сетевой номер 5"_cp);
    if (!c.failureLine.empty())
        expected.push_back(c.failureLine);
    EXPECT_EQ(TraceAfterOpen(), expected);
    EXPECT_EQ(driver::LastError, c.failureError < 0 ? 13 : c.failureError);
}

INSTANTIATE_TEST_SUITE_P(Cases, Commands_, ::testing::ValuesIn(Commands),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace drivertest
