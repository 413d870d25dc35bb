// The status query: its frame and purges on the scripted line; what it decodes from the register's
// answers, and how it fails, against the simulated register.
#include "SimFixture.h"
#include "driver/Frame.h"
#include "driver/KKMStatus.h"
#include "platform/Text.h"

namespace drivertest {
namespace {

using namespace platform::literals;
using Kind = testsupport::LineEvent::Kind;
using Lines = std::vector<std::string>;

// The first write is the poll, answered by 05, and the second is the query. In F0 01 03 FB the
// echo repeats the query's checksum, then come the length 1, the state 3 and the checksum FF - 04
// = FB.
TEST_F(OpenPortTest, TheStatusQueryIsOneFrameOneAttemptAfterAClearPurge) {
    // Ready, then the echo F0 and the answer of state 3.
    line.AnswerNextWrites({Hex("05"), Hex("F0 01 03 FB")});
    driver::TKKMStatus s;
    ASSERT_TRUE(k.GetKKMStatus(s));
    EXPECT_EQ(s.State, 3);
    auto written = line.Written();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(HexText(written[1]), "01 0E F0");
    auto purges = line.EventsOf(Kind::Purge);
    ASSERT_EQ(purges.size(), 2u); // once before the selection, then the poll's own
    EXPECT_EQ(purges[0].value, 12u);
    EXPECT_EQ(line.Events().front().kind, Kind::Purge);
    EXPECT_TRUE(TraceAfterOpen().empty());
}

// Runs the status query against a register whose status data each test sets. The port is opened
// without a connect, so NetNumber must be set by hand to the register's number or the selection
// inside the query would fail.
class Status : public SimDriverTest {
protected:
    void SetUp() override {
        simLine.Attach(reg);
        ASSERT_TRUE(k.OpenPort());
        k.NetNumber = 5;
        ForgetWhatHappened();
    }
    sim::Register reg = sim::Register::OfModel(7, 5);
    // Another name for the register's data, so assigning to it changes the next answer. It must be
    // declared after reg, which it refers to.
    Bytes& status = reg.statusData;
    driver::TZOR100K k;
};

// Copies by length, so NUL characters inside an article code are kept.
Bytes Code(const std::string& chars) {
    return Bytes(chars.begin(), chars.end());
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// After the state come a number from 0, given out as 1, and the byte 10, split into nibbles 1 and
// 0. If the answer ends after the code, Quantity is 1.0; with 00 00 05 DC it is 1500 thousandths,
// 1.5.
TEST_F(Status, ArticleRequestDecoded) {
    status = Concat({Hex("02 00 00 10"), Code("000000000001")});
    ASSERT_EQ(status.size(), 16u);
    // The first bytes of the answer as the register sends them.
    Bytes answer = AnswerFrameOf(status);
    EXPECT_EQ(HexText(Bytes(answer.begin(), answer.begin() + 5)), "10 02 00 00 10");
    driver::TKKMStatus s;
    ASSERT_TRUE(k.GetKKMStatus(s));
    EXPECT_EQ(s.State, 2);
    EXPECT_EQ(s.Number2, 1);
    EXPECT_EQ(s.Byte4, 1);
    EXPECT_EQ(s.Byte5, 0);
    EXPECT_EQ(s.Code, "1");
    EXPECT_EQ(s.Quantity, 1.0);

    status = Concat({Hex("02 00 00 10"), Code("000000000001"), Hex("00 00 05 DC 03")});
    ASSERT_TRUE(k.GetKKMStatus(s));
    EXPECT_EQ(s.Quantity, 1.5);
}

TEST_F(Status, ArticleCodes) {
    struct Case {
        std::string chars;
        std::string code;
    };
    // Only leading '0' characters are dropped: trailing zeros stay and a code of zeros alone
    // becomes empty. NUL is not '0', so it stops the stripping. The lengths 12 and 10 are given
    // because a plain literal would end at its first NUL, and \x31 is used because \01 would be
    // read as a single character.
    const Case cases[] = {
        {"000000000001", "1"},
        {"000000000000", ""},
        {"000012300000", "12300000"},
        {"ABC000000000", "ABC000000000"},
        {std::string("00\0\0\0\0\0\0\0\0\0\x31", 12), std::string("\0\0\0\0\0\0\0\0\0\x31", 10)}};
    for (const auto& c : cases) {
        status = Concat({Hex("02 00 00 00"), Code(c.chars)});
        driver::TKKMStatus s;
        ASSERT_TRUE(k.GetKKMStatus(s));
        EXPECT_EQ(s.Code, c.code);
    }
}

// The number has its low byte first, 09 01 for 0x0109, and is given out plus one. The amount has
// its high byte first and is signed, in hundredths: FF FF FF 9C is -100, so -1.00.
TEST_F(Status, SaleLineTakenAmounts) {
    struct Case {
        const char* amount;
        double value;
    };
    for (const Case& c :
         {Case{"00 00 04 D2", 12.34}, Case{"00 00 00 05", 0.05}, Case{"FF FF FF 9C", -1.00}}) {
        status = Concat({Hex("07 09 01 21 04 05"), Hex(c.amount)});
        driver::TKKMStatus s;
        ASSERT_TRUE(k.GetKKMStatus(s));
        EXPECT_EQ(s.State, 7);
        EXPECT_EQ(s.Number2, 0x0109 + 1);
        EXPECT_EQ(s.Byte1, 0x21);
        EXPECT_EQ(s.Byte8, 0x04);
        EXPECT_EQ(s.Byte5, 0x05);
        EXPECT_DOUBLE_EQ(s.Amount1, c.value) << c.amount;
    }
}

// Number1 is taken as it stands, while Number2 gets one added. The last amount, 00 01 E2 40, is
// 123456 hundredths. States 5 and 9 share this layout.
TEST_F(Status, ClosedReceiptDecoded) {
    // d1-d2 number, d3-d4 number, d5..d10 bytes, d11-d14 and d15-d18 amounts.
    status = Concat({Hex("01 02 01 34 12 05 06 07 08 09 0A"), Hex("FF FF FF 9C"), Hex("00 01 E2 40")});
    driver::TKKMStatus s;
    ASSERT_TRUE(k.GetKKMStatus(s));
    EXPECT_EQ(s.State, 1);
    EXPECT_EQ(s.Number2, 0x0102 + 1);
    EXPECT_EQ(s.Number1, 0x1234);
    EXPECT_EQ(s.Byte5, 5);
    EXPECT_EQ(s.Byte6, 6);
    EXPECT_EQ(s.Byte7, 7);
    EXPECT_EQ(s.Value, 8.0);
    EXPECT_EQ(s.Byte3, 9);
    EXPECT_EQ(s.Byte2, 10);
    EXPECT_DOUBLE_EQ(s.Amount3, -1.00);
    EXPECT_DOUBLE_EQ(s.Amount2, 1234.56);
    for (uint8_t state : {5, 9}) {
        status[0] = state;
        ASSERT_TRUE(k.GetKKMStatus(s));
        EXPECT_EQ(s.State, state);
        EXPECT_DOUBLE_EQ(s.Amount2, 1234.56);
    }
}

// The FF bytes would show in any field decoded from them. A caller that reuses a record must
// therefore check State before it trusts the other fields, which may come from an earlier answer.
TEST_F(Status, OtherStatesWriteOnlyTheState) {
    driver::TKKMStatus s;
    status = Concat({Hex("02 00 00 10"), Code("000000000042")});
    ASSERT_TRUE(k.GetKKMStatus(s));
    s.Amount1 = 7.5;
    status = Hex("03 FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF");
    ASSERT_TRUE(k.GetKKMStatus(s));
    EXPECT_EQ(s.State, 3);
    EXPECT_EQ(s.Code, "42"); // from the earlier answer
    EXPECT_EQ(s.Byte4, 1);
    EXPECT_EQ(s.Amount1, 7.5);
}

// The amount covers d6 to d9, but the data ends at d6. With checksum E7 the bytes are 04 E7 00 00,
// so the short answer succeeds with 822476.80 instead of failing.
TEST_F(Status, AShortAnswerIsDecodedFromItsChecksumAndZeros) {
    // State 7 with only d0..d6: d7 is K', d8 and d9 are zero.
    status = Hex("07 00 00 01 02 03 04");
    uint8_t checksum = AnswerFrameOf(status).back();
    driver::TKKMStatus s;
    ASSERT_TRUE(k.GetKKMStatus(s));
    EXPECT_DOUBLE_EQ(s.Amount1, int32_t(0x04u << 24 | uint32_t(checksum) << 16) / 100.0);
}

struct StatusFailure {
    const char* name;
    sim::FaultKind fault;
    // Virtual milliseconds that the whole call takes, selection included.
    uint64_t elapsed;
};

class StatusFailures : public Status, public ::testing::WithParamInterface<StatusFailure> {};

// The register holds a valid article answer, so any decoding would change the record. The old
// LastError of 13 must survive too: this query tells of failure only by its result and the trace.
TEST_P(StatusFailures, FailWithOneTraceLineAndTheRecordUntouched) {
    const StatusFailure& c = GetParam();
    status = Hex("02 00 00 10 30 30 30 30 30 30 30 30 30 30 30 31");
    reg.AddFault({c.fault, 1});
    driver::LastError = 13;
    driver::TKKMStatus s;
    s.State = 99;
    s.Code = "x";
    uint64_t t0 = Elapsed();
    EXPECT_FALSE(k.GetKKMStatus(s));
    // The exact time shows where the query gave up. For a short answer it is 1 for the poll, 1 for
    // the echo, 1 for the length byte and 201 for the wait that runs out, 204 in all.
    EXPECT_EQ(Elapsed() - t0, c.elapsed);
    EXPECT_EQ(s.State, 99);
    EXPECT_EQ(s.Code, "x");
    EXPECT_EQ(driver::LastError, 13);
    Lines lines = NewTraceLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "ERROR GetKKMStatus ошибка вызова ф-ции"_cp);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ERROR GetKKMStatus ошибка вызова ф-ции"_cp), 1);
    EXPECT_LE(Frames().size(), 1u);
}

// Times: the poll answers at the first queue query (1 ms); each wait of 200 ms ends 1 ms past it.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatusFailures,
    ::testing::Values(StatusFailure{"NoEcho", sim::FaultKind::NoEcho, 1 + 201},
                      StatusFailure{"WrongEcho", sim::FaultKind::WrongEcho, 1 + 1},
                      StatusFailure{"NoLengthByte", sim::FaultKind::NoAnswer, 1 + 1 + 201},
                      StatusFailure{"ShortAnswer", sim::FaultKind::ShortAnswer, 1 + 1 + 1 + 201},
                      StatusFailure{"WrongChecksum", sim::FaultKind::WrongAnswerChecksum, 1 + 1 + 1 + 1},
                      StatusFailure{"StateChangedOnTheWay", sim::FaultKind::GarbledAnswer, 1 + 1 + 1 + 1},
                      StatusFailure{"Refused", sim::FaultKind::Refuse, 1},
                      StatusFailure{"SilentRegister", sim::FaultKind::Silence, 51}),
    [](const auto& info) { return std::string(info.param.name); });

// The selection fails before any frame is sent, and what it traces depends on the cause: no
// answer, another number, or nothing at all for the refusal 85. With FF the driver searches for a
// register instead. The query's own line is last in each case.
TEST_F(Status, AFailedSelectionLeavesItsOwnLineFirst) {
    struct Case {
        const char* name;
        uint8_t netNumber;
        bool silent;
        std::vector<uint8_t> statusBytes;
        Lines trace;
    };
    const std::string failed = "ERROR GetKKMStatus ошибка вызова ф-ции"_cp;
    const Case cases[] = {
        {"silent", 5, true, {}, {"ERROR Касса не ответила на сетевой номер 5"_cp, failed}},
        {"wrong register", 5, false, {0x06}, {"ERROR Ответила не та касса 5<>6"_cp, failed}},
        {"refused", 5, false, {0x85}, {failed}},
        {"nobody found", 0xFF, true, {}, {"Поиск кассы..."_cp, failed}},
    };
    for (const Case& c : cases) {
        ForgetWhatHappened();
        // The silence lasts forever once added, so it must be removed before the next case.
        reg.ClearFaults();
        k.NetNumber = c.netNumber;
        if (c.silent)
            reg.AddFault({sim::FaultKind::Silence, sim::Forever});
        reg.ScriptStatusBytes(c.statusBytes);
        driver::TKKMStatus s;
        EXPECT_FALSE(k.GetKKMStatus(s)) << c.name;
        EXPECT_EQ(NewTraceLines(), c.trace) << c.name;
        EXPECT_TRUE(Frames().empty()) << c.name;
    }
}

} // namespace
} // namespace drivertest
