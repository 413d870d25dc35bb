// The strike plan: which frames of a command it strikes, what each kind does to a frame, the hook,
// and a plan disarmed or gone.
#include "zorsim/StrikePlan.h"

#include "platform/Clock.h"
#include "zorsim/Commands.h"
#include "zorsim/Frame.h"
#include "zorsim/Receipt.h"
#include "zorsim/Register.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

using sim::Bytes;
using sim::Strike;
using sim::StrikeKind;
namespace Command = sim::Command;

// What the register sent back for one frame: the echo and the answer frame, each when it came.
struct Sent {
    std::optional<uint8_t> echo;
    std::optional<Bytes> answer;
};

// Hands frames straight to the register, with no line and no selection between them, so time moves
// only when a test advances the clock.
class StrikePlanTest : public ::testing::Test {
protected:
    Sent Send(uint8_t command, const Bytes& data = {}) {
        Bytes frame = sim::RequestFrame(command, data);
        Sent sent;
        for (const sim::Output& out : reg.OnFrame(frame)) {
            // Outputs are told apart by their order alone: the first one counts as the echo,
            // whatever it holds. A strike that takes away the echo of a command with an answer
            // would show that answer's first byte as the echo.
            if (!sent.echo)
                sent.echo = out.bytes.at(0);
            else
                sent.answer = out.bytes;
        }
        return sent;
    }
    // The right echo is the request's last byte, its checksum.
    uint8_t EchoOf(uint8_t command, const Bytes& data = {}) const {
        return sim::RequestFrame(command, data).back();
    }
    // An external-RAM read of the register number's four packed digits.
    Sent ReadNumber() { return Send(Command::ReadRam, {0x22, 0x4B, 0x04}); }

    platform::VirtualClock clock;
    platform::ScopedClock scoped{clock};
    sim::Register reg = sim::Register::OfModel(7, 0);
};

// Occurrences count from 0 and only over frames of the strike's own command, so 1 means the second
// status frame. The last member of the strike makes it go on from there.
TEST_F(StrikePlanTest, StrikesTheFrameOfItsOccurrenceAndWithAlwaysEveryOneAfter) {
    struct Case {
        const char* what;
        Strike strike;
        std::vector<bool> echoed; // the command's frames in turn
    } cases[] = {
        {"the second frame", {Command::Status, 1, StrikeKind::NoEcho}, {true, false, true, true}},
        {"the second and every one after",
         {Command::Status, 1, StrikeKind::NoEcho, 0, true},
         {true, false, false, false}},
        {"another command's frames are not counted",
         {Command::Sanction, 0, StrikeKind::NoEcho},
         {true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh register for each case. The plan is made after it and is gone at the end of the
        // pass, before the register is replaced again.
        reg = sim::Register::OfModel(7, 0);
        sim::StrikePlan plan(reg, {c.strike});
        for (std::size_t i = 0; i < c.echoed.size(); ++i)
            EXPECT_EQ(Send(Command::Status).echo.has_value(), c.echoed[i]) << "frame " << i;
    }
}

// The sound answers and the count of work modes are taken before any plan exists. They hold for
// every case because each starts from a new register of the same model and number. The fourth
// member of a strike depends on its kind: a state for the status answer, milliseconds for the
// silence.
TEST_F(StrikePlanTest, EachKindSpoilsItsFrameAsItSays) {
    const Bytes number = ReadNumber().answer.value();
    const Bytes status = Send(Command::Status).answer.value();
    const int modes = int(reg.workModes.size());
    struct Case {
        const char* what;
        Strike strike;
        std::function<void()> check;
    } cases[] = {
        {"lost on the way: not executed",
         {Command::WorkMode, 0, StrikeKind::NoEcho},
         [&] {
             EXPECT_FALSE(Send(Command::WorkMode, {2}).echo);
             // An unchanged count tells a lost frame from a lost echo. The host sees the same
             // silence in both, but after LostEcho the work mode has been set.
             EXPECT_EQ(int(reg.workModes.size()), modes);
         }},
        {"executed, its echo lost",
         {Command::WorkMode, 0, StrikeKind::LostEcho},
         [&] {
             EXPECT_FALSE(Send(Command::WorkMode, {2}).echo);
             EXPECT_EQ(int(reg.workModes.size()), modes + 1);
         }},
        {"executed, the echo differs",
         {Command::WorkMode, 0, StrikeKind::WrongEcho},
         [&] {
             // The cast keeps the sum within a byte: an echo of 0xFF would have to become 0x00,
             // not 256.
             EXPECT_EQ(Send(Command::WorkMode, {2}).echo, uint8_t(EchoOf(Command::WorkMode, {2}) + 1));
             EXPECT_EQ(int(reg.workModes.size()), modes + 1);
         }},
        {"the answer lost",
         {Command::ReadRam, 0, StrikeKind::NoAnswer},
         [&] {
             Sent sent = ReadNumber();
             EXPECT_TRUE(sent.echo);
             EXPECT_FALSE(sent.answer);
         }},
        {"a memory read's data changed, its checksum made to match",
         {Command::ReadRam, 0, StrikeKind::CorruptAnswer},
         [&] {
             Bytes answer = ReadNumber().answer.value();
             Bytes expected = number;
             // The byte before the checksum is the last data byte. One bit of it is flipped and
             // the checksum computed anew, so a host that checks only the checksum accepts the
             // wrong data.
             expected[expected.size() - 2] ^= 0x01;
             expected.back() = sim::Checksum(expected.data(), expected.size() - 1);
             EXPECT_EQ(answer, expected);
         }},
        {"a status answer's state changed, its checksum as sent",
         {Command::Status, 0, StrikeKind::CorruptAnswer, sim::State::AtTotal},
         [&] {
             Bytes answer = Send(Command::Status).answer.value();
             Bytes expected = status;
             // Byte 0 is the length, so byte 1 is the state. Here the checksum is left as it was.
             expected[1] = sim::State::AtTotal;
             EXPECT_EQ(answer, expected);
         }},
        {"the answer's checksum wrong",
         {Command::ReadRam, 0, StrikeKind::WrongChecksum},
         [&] {
             Bytes expected = number;
             ++expected.back();
             EXPECT_EQ(ReadNumber().answer, expected);
         }},
        {"the answer short of its last byte",
         {Command::ReadRam, 0, StrikeKind::ShortAnswer},
         [&] { EXPECT_EQ(ReadNumber().answer, Bytes(number.begin(), number.end() - 1)); }},
        {"a refusal strikes the cashless close only",
         {Command::Status, 0, StrikeKind::Refuse},
         [&] { EXPECT_EQ(Send(Command::Status).answer, status); }},
        {"executed, then silent for a while",
         {Command::WorkMode, 0, StrikeKind::FallSilent, 300},
         [&] {
             EXPECT_TRUE(Send(Command::WorkMode, {2}).echo);
             EXPECT_EQ(int(reg.workModes.size()), modes + 1);
             clock.Advance(299);
             // The silence is tested at the address, since a silent register does not answer its
             // selection either: nothing at 299 ms, an answer again at 300.
             EXPECT_FALSE(reg.OnAddress(0));
             clock.Advance(1);
             EXPECT_TRUE(reg.OnAddress(0));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reg = sim::Register::OfModel(7, 0);
        sim::StrikePlan plan(reg, {c.strike});
        c.check();
        // The plan is still armed here, so this also shows that each strike spends itself on one
        // frame.
        EXPECT_EQ(ReadNumber().answer, number) << "the next frame is sound";
    }
}

// The handler counts its calls. The struck close is echoed and answered with 0x00 without reaching
// it; the next one goes through and gets the handler's 0x01.
TEST_F(StrikePlanTest, ARefusedCashlessCloseAnswersZeroAndIsNotExecuted) {
    int executed = 0;
    reg.SetHandler(Command::CashlessClose, [&](sim::Register&, const sim::Request&) {
        ++executed;
        return sim::Reply::Answer({0x01});
    });
    sim::StrikePlan plan(reg, {{Command::CashlessClose, 0, StrikeKind::Refuse}});
    Sent sent = Send(Command::CashlessClose);
    EXPECT_TRUE(sent.echo);
    EXPECT_EQ(sent.answer, sim::AnswerFrame({0x00}));
    EXPECT_EQ(executed, 0);
    EXPECT_EQ(Send(Command::CashlessClose).answer, sim::AnswerFrame({0x01}));
    EXPECT_EQ(executed, 1);
}

TEST_F(StrikePlanTest, AFaultThatFoundNothingToStrikeStrikesNoOtherFrame) {
    // A read the register ignores has no answer to lose: the next read's answer comes.
    sim::StrikePlan plan(reg, {{Command::ReadRam, 0, StrikeKind::NoAnswer}});
    // One data byte makes no complete read, so the register stays silent. The frame still counts
    // as occurrence 0 and uses up the strike, and the full read after it is occurrence 1.
    EXPECT_FALSE(Send(Command::ReadRam, {0x22}).echo);
    EXPECT_TRUE(ReadNumber().answer);
}

// The hook is called for frames of all commands, with a null strike when none hit. The work mode
// in between does not count towards the status frames, so the strike falls on the third frame
// sent.
TEST_F(StrikePlanTest, TheHookSeesEveryFrameWithTheStrikeThatHitIt) {
    std::vector<std::pair<uint8_t, std::optional<int>>> seen; // command, the struck occurrence
    sim::StrikePlan plan(reg, {{Command::Status, 1, StrikeKind::NoAnswer}},
                         [&](sim::Register&, uint8_t command, const Strike* s) {
                             // Copies the occurrence out of the strike instead of keeping the
                             // pointer beyond the call.
                             seen.push_back({command, s ? std::optional<int>(s->occurrence) : std::nullopt});
                         });
    Send(Command::Status);
    Send(Command::WorkMode, {2});
    Send(Command::Status);
    EXPECT_EQ(seen,
              (std::vector<std::pair<uint8_t, std::optional<int>>>{
                  {Command::Status, std::nullopt}, {Command::WorkMode, std::nullopt}, {Command::Status, 1}}));
}

// The strike is set to go on for every status frame, so an echo can come back only because the
// plan no longer acts, not because the strike was used up.
TEST_F(StrikePlanTest, DisarmedOrGoneItLetsEveryFrameThrough) {
    int hooked = 0;
    auto hook = [&](sim::Register&, uint8_t, const Strike*) { ++hooked; };
    {
        sim::StrikePlan plan(reg, {{Command::Status, 0, StrikeKind::NoEcho, 0, true}}, hook);
        EXPECT_FALSE(Send(Command::Status).echo);
        plan.Disarm();
        EXPECT_TRUE(Send(Command::Status).echo);
    }
    { sim::StrikePlan plan(reg, {{Command::Status, 0, StrikeKind::NoEcho, 0, true}}, hook); }
    EXPECT_TRUE(Send(Command::Status).echo);
    // Only the first frame reached the hook: a disarmed plan no longer calls it, and neither does
    // one that has been destroyed.
    EXPECT_EQ(hooked, 1);
}

} // namespace
