// Register selection on the scripted line: address bytes, parity, purges and the waits of each
// poll, with registers that answer their address bytes as a rule of the line.
#include "DriverFixture.h"
#include "platform/Text.h"

#include <deque>

namespace drivertest {
namespace {

using namespace platform::literals;
using Kind = testsupport::LineEvent::Kind;
using Lines = std::vector<std::string>;

class Selection : public DriverTest {
protected:
    void SetUp() override { ASSERT_TRUE(k.OpenPort()); }
    // Address bytes written (mark parity), in order.
    Bytes AddressBytes() const {
        Bytes out;
        for (const auto& e : line.EventsOf(Kind::Write))
            if (e.parity == platform::Parity::Mark && e.bytes.size() == 1)
                out.push_back(e.bytes[0]);
        return out;
    }
    Lines TraceAfterOpen() const {
        Lines lines = TraceLines();
        lines.erase(lines.begin()); // "Открытие устройства ..."
        return lines;
    }
    // Registers with these numbers answer their address byte: with the coming status bytes, then
    // with the number itself (ready).
    void Answering(std::vector<uint8_t> numbers, std::deque<uint8_t> statusBytes = {}) {
        line.SetRule(
            [numbers, statusBytes](testsupport::ScriptedLine& l, const Bytes& b, uint8_t parity) mutable {
                if (parity != platform::Parity::Mark || b.size() != 1 ||
                    std::find(numbers.begin(), numbers.end(), b[0]) == numbers.end())
                    return;
                uint8_t answer = b[0];
                if (!statusBytes.empty()) {
                    answer = statusBytes.front();
                    statusBytes.pop_front();
                }
                l.Answer({answer});
            });
    }
    driver::TZOR100K k;
};

TEST_F(Selection, FirstSelectionSearchesThenOnlyPolls) {
    Answering({5});
    EXPECT_EQ(k.SelectKKM(), 1);
    EXPECT_EQ(k.NetNumber, 5);
    EXPECT_EQ(line.CommState().Parity, platform::Parity::Space);
    EXPECT_EQ(TraceAfterOpen(), (Lines{"Поиск кассы..."_cp, "Найдена касса с номером 5"_cp}));
    // Numbers 0..15 with three tries where nobody answers, one for 5, then the poll of 5.
    Bytes expected;
    for (uint8_t j = 0; j <= 15; ++j)
        for (int t = 0; t < (j == 5 ? 1 : 3); ++t)
            expected.push_back(j);
    expected.push_back(5);
    EXPECT_EQ(AddressBytes(), expected);
    // Every address byte goes out with mark parity after a clear purge.
    const auto& events = line.Events();
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i].kind == Kind::Write) {
            ASSERT_GT(i, 0u);
            EXPECT_EQ(events[i - 1].kind, Kind::Purge);
            EXPECT_EQ(events[i - 1].value, 12u);
        }

    line.ClearEvents();
    EXPECT_EQ(k.SelectKKM(), 1);
    EXPECT_EQ(AddressBytes(), Bytes{5});
    EXPECT_EQ(TraceAfterOpen().size(), 2u); // no new lines
}

TEST_F(Selection, WithTwoRegistersTheHighestAnsweringNumberWins) {
    Answering({3, 7});
    EXPECT_EQ(k.SelectKKM(), 1);
    EXPECT_EQ(k.NetNumber, 7);
    EXPECT_EQ(TraceAfterOpen(),
              (Lines{"Поиск кассы..."_cp, "Найдена касса с номером 3"_cp, "Найдена касса с номером 7"_cp}));
    // The search asks every number, each that answers once, then polls the winner.
    Bytes expected;
    for (uint8_t j = 0; j <= 15; ++j)
        expected.insert(expected.end(), j == 3 || j == 7 ? 1 : 3, j);
    expected.push_back(7);
    EXPECT_EQ(AddressBytes(), expected);
}

TEST_F(Selection, TheSearchLooksAtTheLowNibbleOnly) {
    Answering({5}, {0xC5}); // bits 4 to 7 are not looked at during the search
    EXPECT_EQ(k.SelectKKM(), 1);
    EXPECT_EQ(k.NetNumber, 5);
}

TEST_F(Selection, ADifferentNibbleUsesUpOneTry) {
    // Address 2 is answered by 0x03 twice and then by 0x02.
    line.SetRule([n = 0](testsupport::ScriptedLine& l, const Bytes& b, uint8_t) mutable {
        if (b == Bytes{2})
            l.Answer({uint8_t(++n < 3 ? 0x03 : 0x02)});
    });
    EXPECT_EQ(k.SelectKKM(), 1);
    EXPECT_EQ(k.NetNumber, 2);
    Bytes addresses = AddressBytes();
    EXPECT_EQ(std::count(addresses.begin(), addresses.end(), 2), 4); // three tries, then the poll
}

TEST_F(Selection, NoRegisterOnTheLine) {
    uint64_t t0 = Elapsed();
    EXPECT_EQ(k.SelectKKM(), -1);
    EXPECT_EQ(k.NetNumber, 0xFF);
    EXPECT_EQ(line.CommState().Parity, platform::Parity::Mark);
    EXPECT_EQ(TraceAfterOpen(), Lines{"Поиск кассы..."_cp});
    EXPECT_EQ(AddressBytes().size(), 48u);
    EXPECT_EQ(Elapsed() - t0, 48u * 51u); // 16 numbers x 3 waits of 50 ms (a poll ends 1 ms past it)
    // The next selection searches again.
    EXPECT_EQ(k.SelectKKM(), -1);
    EXPECT_EQ(TraceAfterOpen(), (Lines{"Поиск кассы..."_cp, "Поиск кассы..."_cp}));
    EXPECT_EQ(AddressBytes().size(), 96u);
}

struct PollCase {
    const char* name;
    std::vector<uint8_t> answers; // status bytes to the polls of register 5
    int32_t result;
    std::size_t polls;
    uint8_t parity;
    std::vector<std::string> trace;
};

class Polling : public Selection, public ::testing::WithParamInterface<PollCase> {};

TEST_P(Polling, Answers) {
    const PollCase& c = GetParam();
    Answering({5}, std::deque<uint8_t>(c.answers.begin(), c.answers.end()));
    k.NetNumber = 5;
    EXPECT_EQ(k.SelectKKM(), c.result);
    EXPECT_EQ(AddressBytes(), Bytes(c.polls, 5));
    EXPECT_EQ(line.CommState().Parity, c.parity);
    EXPECT_EQ(TraceAfterOpen(), c.trace);
    EXPECT_EQ(k.NetNumber, 5);
}

std::vector<uint8_t> Repeat(uint8_t b, std::size_t n, std::vector<uint8_t> tail = {}) {
    std::vector<uint8_t> out(n, b);
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Polling,
    ::testing::Values(
        PollCase{"Ready", {0x05}, 1, 1, platform::Parity::Space, {}},
        PollCase{"NotReadyTwice", {0x45, 0x45, 0x05}, 1, 3, platform::Parity::Space, {}},
        PollCase{"Refused", {0x85}, 0, 1, platform::Parity::Mark, {}},
        PollCase{"RefusedWinsOverNotReady", {0xC5}, 0, 1, platform::Parity::Mark, {}},
        PollCase{
            "WrongRegister", {0x06}, -1, 1, platform::Parity::Mark, {"ERROR Ответила не та касса 5<>6"_cp}},
        PollCase{"WrongRegisterWholeByte",
                 {0x45, 0x96},
                 -1,
                 2,
                 platform::Parity::Mark,
                 {"ERROR Ответила не та касса 5<>150"_cp}},
        PollCase{"ReadyAtThe50thPoll", Repeat(0x45, 49, {0x05}), 1, 50, platform::Parity::Space, {}},
        PollCase{"NotReady50Times", Repeat(0x45, 50, {0x05}), -1, 50, platform::Parity::Mark, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Selection, ASilentRegisterWithAKnownNumber) {
    k.NetNumber = 5; // and nobody answers
    uint64_t t0 = Elapsed();
    EXPECT_EQ(k.SelectKKM(), -1);
    EXPECT_EQ(Elapsed() - t0, 51u);
    EXPECT_EQ(TraceAfterOpen(), Lines{"ERROR Касса не ответила на сетевой номер 5"_cp});
    EXPECT_EQ(k.NetNumber, 5); // kept: the next attempt polls the same number
    Answering({5});
    EXPECT_EQ(k.SelectKKM(), 1);
    EXPECT_EQ(AddressBytes(), (Bytes{5, 5}));
}

TEST_F(Selection, NotReadyPollsFollowEachOtherWithoutAPause) {
    Answering({5}, {0x45, 0x45, 0x05});
    k.NetNumber = 5;
    uint64_t t0 = Elapsed();
    EXPECT_EQ(k.SelectKKM(), 1);
    EXPECT_EQ(Elapsed() - t0, 3u); // one queue query per poll
}

} // namespace
} // namespace drivertest
