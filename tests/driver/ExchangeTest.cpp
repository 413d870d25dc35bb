// Request frames, and the framed exchange on the scripted line: purges, parity and answers that
// only a scripted line can give. Its attempts, pauses and answer faults against the simulated
// register: SimExchangeTest.
#include "DriverFixture.h"
#include "driver/Frame.h"
#include "platform/Exceptions.h"
#include "platform/Text.h"

namespace drivertest {
namespace {

using namespace platform::literals;
using Kind = testsupport::LineEvent::Kind;

// The data and the expected frame are hexadecimal text; data leaves out the length, the command
// and the checksum.
struct FrameCase {
    uint8_t command;
    const char* data;
    const char* frame;
};

// The length byte counts the command and the data. The checksum is the inverted low byte of the
// sum of everything before it: 04 + 14 + E1 + FF + 1F = 217 hex, the low byte is 17, and inverted
// it is E8.
TEST(RequestFrame, BuiltWithLengthAndChecksum) {
    const FrameCase cases[] = {
        {0x0E, "", "01 0E F0"},
        {0x14, "E1 FF 1F", "04 14 E1 FF 1F E8"},
        {0x06, "22 4B 04", "04 06 22 4B 04 84"},
        {0x12, "02", "02 12 02 E9"},
        {0x12, "00", "02 12 00 EB"},
        {0x11, "16", "02 11 16 D6"},
        {0x11, "1E 01", "03 11 1E 01 CC"},
        {0x0A, "01", "02 0A 01 F2"},
        {0x0A, "00", "02 0A 00 F3"},
        {0x0F, "", "01 0F EF"},
        {0x11, "", "01 11 ED"},
        {0x15, "00 07", "03 15 00 07 E0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HexText(driver::BuildRequestFrame(c.command, Hex(c.data))), c.frame);
}

TEST(RequestFrame, ChecksumsOfAnswers) {
    // In an answer the length counts the data alone, as there is no command byte. The sum works as
    // for requests: 04 + 12 + 34 + 56 + 78 = 118 hex, and 18 inverted is E7.
    EXPECT_EQ(driver::AnswerChecksum(0x04, Hex("12 34 56 78")), 0xE7);
    EXPECT_EQ(driver::AnswerChecksum(0x07, Hex("30 15 09 03 24 12 23")), 0x4E);
    EXPECT_EQ(driver::AnswerChecksum(0, {}), 0xFF);
    // With the command, 255 data bytes make 256, which no longer fits the length byte. 254 make
    // 255, and the length and checksum bytes bring the frame to 257.
    EXPECT_THROW(driver::BuildRequestFrame(0x18, Bytes(255, 0)), platform::Exception);
    EXPECT_EQ(driver::BuildRequestFrame(0x18, Bytes(254, 0)).size(), 257u);
}

class Exchange : public DriverTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(k.OpenPort());
        k.NetNumber = 5;
        // Drops what opening the port did on the line, so that the event lists below start with
        // the exchange itself.
        line.ClearEvents();
    }
    // Zero attempts does not mean none: PurgeOnceOrPerAttempt passes 0 and still gets its second
    // attempt.
    driver::ExchangeParams Params(driver::PurgePlacement placement, int attempts = 0) {
        driver::ExchangeParams p;
        p.Command = 0x12;
        p.Data = {0x02};
        p.Attempts = attempts;
        p.Placement = placement;
        return p;
    }
    // Reduces the line's events to purges with their flags and writes with their parity, in the
    // order they happened; other events are left out.
    std::vector<std::pair<Kind, uint32_t>> PurgesAndWrites() const {
        std::vector<std::pair<Kind, uint32_t>> out;
        for (const auto& e : line.Events())
            if (e.kind == Kind::Purge)
                out.push_back({e.kind, e.value});
            else if (e.kind == Kind::Write)
                out.push_back({e.kind, e.parity});
        return out;
    }
    // Register 5, ready, echoing every frame but the first `unanswered` ones.
    void Echoing(int unanswered = 0) { EchoingRegister(line, frames, unanswered); }
    driver::TZOR100K k;
    std::vector<Bytes> frames; // every frame written (space parity), in order
};

TEST_F(Exchange, AnAttemptSelectsThenWritesTheFrameWithSpaceParity) {
    Echoing();
    EXPECT_TRUE(k.FramedExchange(Params(driver::PurgePlacement::Once)));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(HexText(frames[0]), "02 12 02 E9");
    using P = std::pair<Kind, uint32_t>;
    // The exchange's own purge (15) comes first. Selecting the register then purges with 12 and
    // sends the address byte with mark parity, and the frame follows with space parity.
    EXPECT_EQ(PurgesAndWrites(), (std::vector<P>{{Kind::Purge, 15},
                                                 {Kind::Purge, 12},
                                                 {Kind::Write, platform::Parity::Mark},
                                                 {Kind::Write, platform::Parity::Space}}));
    EXPECT_EQ(driver::LastError, 0);
    EXPECT_TRUE(TraceLines().size() == 1); // the opening line only
}

TEST_F(Exchange, PurgeOnceOrPerAttempt) {
    using P = std::pair<Kind, uint32_t>;
    Echoing(1);
    EXPECT_TRUE(k.FramedExchange(Params(driver::PurgePlacement::Once)));
    // The first frame goes unanswered, so there are two attempts. The purge with 15 appears once,
    // while the selection's purge with 12 is repeated with each attempt.
    EXPECT_EQ(PurgesAndWrites(), (std::vector<P>{{Kind::Purge, 15},
                                                 {Kind::Purge, 12},
                                                 {Kind::Write, platform::Parity::Mark},
                                                 {Kind::Write, platform::Parity::Space},
                                                 {Kind::Purge, 12},
                                                 {Kind::Write, platform::Parity::Mark},
                                                 {Kind::Write, platform::Parity::Space}}));
    line.ClearEvents();
    // The first run used up the one unanswered frame, so the rule has to be installed again to
    // force a second attempt.
    Echoing(1);
    auto p = Params(driver::PurgePlacement::PerAttempt);
    // Replaces the default purge (15) with 12. Each attempt then shows 12 twice, once from the
    // exchange and once from the selection.
    p.Purge = driver::PurgeKind::Clear;
    EXPECT_TRUE(k.FramedExchange(p));
    EXPECT_EQ(PurgesAndWrites(), (std::vector<P>{{Kind::Purge, 12},
                                                 {Kind::Purge, 12},
                                                 {Kind::Write, platform::Parity::Mark},
                                                 {Kind::Write, platform::Parity::Space},
                                                 {Kind::Purge, 12},
                                                 {Kind::Purge, 12},
                                                 {Kind::Write, platform::Parity::Mark},
                                                 {Kind::Write, platform::Parity::Space}}));
}

class Answers : public Exchange {
protected:
    // A single attempt, so a bad answer shows as a failure and is not hidden by a retry.
    // AnswerWait is the 300 ms that the delays in the tests below are chosen around.
    driver::ExchangeParams Read(driver::AnswerKind kind, uint32_t bytes = 0) {
        driver::ExchangeParams p;
        p.Command = 0x06;
        p.Data = {0x00, 0x10, 0x03};
        p.Attempts = 1;
        p.Answer = kind;
        p.AnswerBytes = bytes;
        p.AnswerWait = 300;
        return p;
    }
};

TEST_F(Answers, FixedAnswerReadsItsCountNotTheLengthByte) {
    // The length byte says 2, the exchange expects 3 data bytes: it reads 3 and tests K' over them.
    line.SetRule([](testsupport::ScriptedLine& l, const Bytes& b, uint8_t parity) {
        if (parity == platform::Parity::Mark)
            return l.Answer({0x05});
        Bytes answer{b.back(), 0x02, 0xA1, 0xA2, 0xA3};
        // The checksum is valid for the wrong length byte over all three data bytes, so the answer
        // passes only if the exchange reads three. The 5 passed as AnswerBytes is the length,
        // three data bytes and the checksum, without the echo.
        answer.push_back(driver::AnswerChecksum(0x02, Hex("A1 A2 A3")));
        l.Answer(answer);
    });
    Bytes data;
    ASSERT_TRUE(k.FramedExchange(Read(driver::AnswerKind::Fixed, 5), &data));
    EXPECT_EQ(HexText(data), "A1 A2 A3");
}

TEST_F(Answers, AnswerByItsLengthByte) {
    line.SetRule([](testsupport::ScriptedLine& l, const Bytes& b, uint8_t parity) {
        if (parity == platform::Parity::Mark)
            return l.Answer({0x05});
        l.Answer({b.back()});
        l.Answer(AnswerFrameOf(Hex("01 02 03 04 05")), 100);
    });
    Bytes data;
    auto fixed = Read(driver::AnswerKind::Fixed, 5);
    // The same count of 5 would give three data bytes, as in the test above; with this flag the
    // length byte decides and all five arrive.
    fixed.DataByLength = true;
    ASSERT_TRUE(k.FramedExchange(fixed, &data));
    EXPECT_EQ(HexText(data), "01 02 03 04 05");
    ASSERT_TRUE(k.FramedExchange(Read(driver::AnswerKind::Variable), &data));
    EXPECT_EQ(HexText(data), "01 02 03 04 05");
}

TEST_F(Answers, VariableAnswerWaitsForTheLengthThenTheRest) {
    line.SetRule([](testsupport::ScriptedLine& l, const Bytes& b, uint8_t parity) {
        if (parity == platform::Parity::Mark)
            return l.Answer({0x05});
        l.Answer({b.back()});
        Bytes answer = AnswerFrameOf(Hex("0A 0B"));
        // The length byte comes at 250 ms and the rest 290 ms later. Each gap is under the 300 ms
        // wait but together they are 540, so the test passes only if the wait starts afresh after
        // the length byte.
        l.Answer({answer[0]}, 250);
        l.Answer({answer[1], answer[2], answer[3]}, 250 + 290);
    });
    Bytes data;
    uint64_t t0 = Elapsed();
    ASSERT_TRUE(k.FramedExchange(Read(driver::AnswerKind::Variable), &data));
    EXPECT_EQ(HexText(data), "0A 0B");
    EXPECT_GE(Elapsed() - t0, 540u);
    // The rest later than the answer wait after the length byte fails.
    line.SetRule([](testsupport::ScriptedLine& l, const Bytes& b, uint8_t parity) {
        if (parity == platform::Parity::Mark)
            return l.Answer({0x05});
        // The length comes together with the echo and the rest 320 ms later, past the wait. The
        // checksum E8 is correct for 02 0A 0B, so lateness is the one reason to fail.
        l.Answer({b.back(), 0x02});
        l.Answer({0x0A, 0x0B, 0xE8}, 320);
    });
    EXPECT_FALSE(k.FramedExchange(Read(driver::AnswerKind::Variable), &data));
}

TEST_F(Answers, BytesCountedButNotThereReadAsZeros) {
    // The queue claims a byte that never comes: the echo read gives nothing, which is not K.
    line.SetRule([](testsupport::ScriptedLine& l, const Bytes&, uint8_t parity) {
        if (parity == platform::Parity::Mark)
            l.Answer({0x05});
    });
    // No answer is expected after the echo, so an exchange that accepted the missing echo byte
    // would return true.
    auto p = Read(driver::AnswerKind::None);
    line.ReportQueueCount(1);
    EXPECT_FALSE(k.FramedExchange(p));
    line.ReportQueueCount(-1);
}

TEST_F(Answers, NoPortMakesEveryAttemptFail) {
    // The handle belongs to the whole process, so k loses its port without being told.
    driver::PortHandle.reset();
    uint64_t t0 = Elapsed();
    EXPECT_FALSE(k.FramedExchange(Read(driver::AnswerKind::Fixed, 5)));
    // One attempt costs the same as a selection nobody answers: the 50 ms poll and 1 ms past it,
    // then the 10 ms pause.
    EXPECT_EQ(Elapsed() - t0, 51u + 10u);
}

} // namespace
} // namespace drivertest
