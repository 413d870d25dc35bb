// Frames, echoes and answers of the register, checked against hand-made bytes.
#include "SimHost.h"
#include "zorsim/Commands.h"

using namespace simtest;
using sim::Fault;
using sim::FaultKind;
using sim::Register;

namespace {

class Frames : public SimHost {
protected:
    void SetUp() override {
        SimHost::SetUp();
        line.Attach(reg);
    }
    Register reg = Register::OfModel(7, 0); // cell layout 2
};

TEST(Checksum, MatchesHandMadeFrames) {
    const Bytes frames[] = {
        {0x01, 0x0E, 0xF0},
        {0x04, 0x14, 0xE1, 0xFF, 0x1F, 0xE8},
        {0x04, 0x06, 0x22, 0x4B, 0x04, 0x84},
        {0x02, 0x12, 0x02, 0xE9},
        {0x02, 0x11, 0x16, 0xD6},
        {0x03, 0x11, 0x1E, 0x01, 0xCC},
        {0x02, 0x0A, 0x01, 0xF2},
        {0x03, 0x15, 0x00, 0x07, 0xE0},
    };
    for (const Bytes& f : frames) {
        EXPECT_EQ(sim::Checksum(f.data(), f.size() - 1), f.back());
        EXPECT_TRUE(sim::Request::Parse(f).checksumOk);
        EXPECT_EQ(sim::RequestFrame(f[1], Bytes(f.begin() + 2, f.end() - 1)), f);
    }
    EXPECT_EQ(sim::AnswerFrame({0x12, 0x34, 0x56, 0x78}), (Bytes{0x04, 0x12, 0x34, 0x56, 0x78, 0xE7}));
    EXPECT_EQ(sim::AnswerFrame({0xFF}), (Bytes{0x01, 0xFF, 0xFF})) << "modulo 256";
}

TEST_F(Frames, RamReadOfTheRegisterNumberAnswersItsPackedDigits) {
    EXPECT_EQ(Exchange(0, {0x04, 0x06, 0x22, 0x4B, 0x04, 0x84}),
              (Bytes{0x84, 0x04, 0x12, 0x34, 0x56, 0x78, 0xE7}));
}

TEST_F(Frames, RomReadAnswersTheIdentificationBlock) {
    Bytes answer = Exchange(0, {0x04, 0x14, 0xE1, 0xFF, 0x1F, 0xE8});
    ASSERT_EQ(answer.size(), 1u + 1 + 31 + 1);
    EXPECT_EQ(answer[0], 0xE8);
    EXPECT_EQ(answer[1], 31);
    Bytes block(answer.begin() + 2, answer.end() - 1);
    EXPECT_EQ(block[26], 0x00);
    EXPECT_EQ((Bytes{block[22], block[23], block[24]}), (Bytes{0x17, 0x03, 0x09}));
    EXPECT_EQ((Bytes{block[27], block[28], block[29], block[30]}), (Bytes{0x10, 0x05, 0x54, 0x69}));
    EXPECT_EQ(answer.back(), sim::Checksum(answer.data() + 1, answer.size() - 2));
}

TEST_F(Frames, EepromReadAnswersAJournalSlot) {
    reg.SetJournalSlot(3, {0x02, 0x21, 0x85, 1234, 0x14, 0x30, 0});
    Bytes answer = Exchange(0, sim::RequestFrame(0x16, {0x16, 0x25, 11}));
    EXPECT_EQ(answer, (Bytes{answer[0], 11, 0x02, 0x21, 0x85, 0x00, 0x00, 0x04, 0xD2, 0x14, 0x30, 0x00, 0x3D,
                             answer.back()}));
}

TEST_F(Frames, ClockAnswersSevenPackedBytes) {
    reg.SetClock({2023, 12, 24, 9, 15, 30, 0});
    Bytes answer = Exchange(0, {0x03, 0x15, 0x00, 0x07, 0xE0});
    EXPECT_EQ(answer, (Bytes{0xE0, 0x07, 0x30, 0x15, 0x09, 0x00, 0x24, 0x12, 0x23, 0x51}));
    reg.SetClockBytes({0x30, 0x15, 0x09, 0x03, 0x24, 0x12, 0x23});
    EXPECT_EQ(Exchange(0, {0x03, 0x15, 0x00, 0x07, 0xE0}),
              (Bytes{0xE0, 0x07, 0x30, 0x15, 0x09, 0x03, 0x24, 0x12, 0x23, 0x4E}));
}

TEST_F(Frames, ABadChecksumOrAnUnknownCommandIsNotAcknowledged) {
    EXPECT_EQ(Exchange(0, {0x01, 0x0E, 0xF1}), Bytes{});
    EXPECT_EQ(Exchange(0, {0x02, 0x0E, 0xF0}), Bytes{}) << "N does not match the length";
    EXPECT_EQ(Exchange(0, sim::RequestFrame(0x77)), Bytes{});
}

TEST_F(Frames, ControlCommandsChangeTheRegistersState) {
    EXPECT_EQ(Exchange(0, {0x02, 0x12, 0x02, 0xE9}), Bytes{0xE9});
    EXPECT_EQ(reg.workMode, 2);
    EXPECT_EQ(Exchange(0, {0x02, 0x0A, 0x01, 0xF2}), Bytes{0xF2});
    EXPECT_TRUE(reg.locked);
    EXPECT_EQ(Exchange(0, {0x02, 0x0A, 0x00, 0xF3}), Bytes{0xF3});
    EXPECT_FALSE(reg.locked);
    EXPECT_EQ(Exchange(0, {0x01, 0x0F, 0xEF}), Bytes{0xEF});
    EXPECT_EQ(reg.sanctions, 1);
    EXPECT_EQ(Exchange(0, {0x03, 0x11, 0x1E, 0x01, 0xCC}), Bytes{0xCC});
    EXPECT_EQ(Exchange(0, {0x01, 0x11, 0xED}), Bytes{0xED});
    EXPECT_EQ(reg.keys, (std::vector<Bytes>{{0x1E, 0x01}, {}}));
    EXPECT_EQ(Exchange(0, {0x02, 0x12, 0x00, 0xEB}), Bytes{0xEB});
    EXPECT_EQ(reg.workModes, (std::vector<int>{2, 0}));
}

TEST_F(Frames, PrintedLinesAreKept) {
    Bytes wide = {0x12};
    for (char c : std::string("HELLO            "))
        wide.push_back(uint8_t(c));
    Bytes answer = Exchange(0, sim::RequestFrame(0x18, wide));
    ASSERT_EQ(answer.size(), 4u);
    EXPECT_EQ(sim::RequestFrame(0x18, wide).size(), 21u);
    Bytes narrow = {0x0A, 'A', 'B', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    EXPECT_EQ(Exchange(0, sim::RequestFrame(0x18, narrow)).size(), 4u);
    EXPECT_EQ(Exchange(0, sim::RequestFrame(0x18, {0x12, 'X'})), Bytes{}) << "wrong length";
    EXPECT_EQ(reg.printed, (std::vector<std::string>{"HELLO            ", "AB       "}));
}

TEST_F(Frames, StatusAnswersFollowTheScriptThenTheState) {
    reg.scriptedStatusAnswers = {{0x05}};
    reg.statusData = {0x02, 0x00, 0x00};
    EXPECT_EQ(Exchange(0, {0x01, 0x0E, 0xF0}), (Bytes{0xF0, 0x01, 0x05, 0xF9}));
    EXPECT_EQ(Exchange(0, {0x01, 0x0E, 0xF0}), (Bytes{0xF0, 0x03, 0x02, 0x00, 0x00, 0xFA}));
}

TEST_F(Frames, HandlersCanBeReplacedByCommandByte) {
    reg.SetHandler(sim::Command::Sanction,
                   [](Register&, const sim::Request&) { return sim::Reply::Answer({7}); });
    EXPECT_EQ(Exchange(0, {0x01, 0x0F, 0xEF}), (Bytes{0xEF, 0x01, 0x07, 0xF7}));
    reg.RemoveHandler(sim::Command::Sanction);
    EXPECT_EQ(Exchange(0, {0x01, 0x0F, 0xEF}), Bytes{});
}

struct FrameFaultCase {
    FaultKind kind;
    Bytes firstAnswer;
};

class FrameFaults : public Frames, public ::testing::WithParamInterface<FrameFaultCase> {};

TEST_P(FrameFaults, StrikeTheirCountOfMatchingFramesOnly) {
    const Bytes read = {0x04, 0x06, 0x22, 0x4B, 0x04, 0x84};
    const Bytes good = {0x84, 0x04, 0x12, 0x34, 0x56, 0x78, 0xE7};
    reg.AddFault({GetParam().kind, 1, sim::Command::ReadRam, 1});
    EXPECT_EQ(Exchange(0, {0x01, 0x0E, 0xF0}).size(), 4u) << "another command is untouched";
    EXPECT_EQ(Exchange(0, read), good) << "skipped";
    EXPECT_EQ(Exchange(0, read), GetParam().firstAnswer);
    EXPECT_EQ(Exchange(0, read), good) << "count used up";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FrameFaults,
    ::testing::Values(FrameFaultCase{FaultKind::NoEcho, {}},
                      FrameFaultCase{FaultKind::WrongEcho, {0x85, 0x04, 0x12, 0x34, 0x56, 0x78, 0xE7}},
                      FrameFaultCase{FaultKind::WrongAnswerChecksum,
                                     {0x84, 0x04, 0x12, 0x34, 0x56, 0x78, 0xE8}},
                      FrameFaultCase{FaultKind::ShortAnswer, {0x84, 0x04, 0x12, 0x34, 0x56, 0x78}},
                      FrameFaultCase{FaultKind::CorruptAnswer, {0x84, 0x04, 0x12, 0x34, 0x56, 0x79, 0xE6}},
                      FrameFaultCase{FaultKind::GarbledAnswer, {0x84, 0x04, 0x01, 0x34, 0x56, 0x78, 0xE7}},
                      FrameFaultCase{FaultKind::NoAnswer, {0x84}}));

TEST_F(Frames, ALostFrameIsNotExecuted) {
    reg.AddFault({FaultKind::NoEcho, 1});
    EXPECT_EQ(Exchange(0, {0x02, 0x12, 0x02, 0xE9}), Bytes{});
    EXPECT_EQ(reg.workMode, 0);
    reg.AddFault({FaultKind::WrongEcho, 1});
    EXPECT_EQ(Exchange(0, {0x02, 0x12, 0x02, 0xE9}), Bytes{0xEA});
    EXPECT_EQ(reg.workMode, 2) << "a wrong echo still executes";
}

TEST_F(Frames, ForeverFaultsNeverWearOut) {
    reg.AddFault({FaultKind::NoEcho, sim::Forever});
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Exchange(0, {0x01, 0x0E, 0xF0}), Bytes{});
    reg.ClearFaults();
    EXPECT_EQ(Exchange(0, {0x01, 0x0E, 0xF0}).size(), 4u);
}

} // namespace
