// The frames of the article dialogue and of the receipt commands, byte for byte, with their
// exchanges, trace lines and error codes.
#include "DriverFixture.h"
#include "driver/Check.h"
#include "driver/DriverState.h"
#include "platform/Exceptions.h"
#include "platform/FormatSettings.h"
#include "platform/Text.h"

namespace drivertest {
namespace {

using driver::Money;
using driver::TSaleSlot;
using namespace platform::literals;
using Kind = testsupport::LineEvent::Kind;
using Lines = std::vector<std::string>;

// Names travel in an 18-byte field, so the four letters of MILK need 14 blanks. The leading blank
// in this text lets it be appended straight to other hex text.
const std::string Blanks14 = " 20 20 20 20 20 20 20 20 20 20 20 20 20 20";
const std::string MilkName = "4D 49 4C 4B" + Blanks14; // MILK and 14 blanks

// The default price and quantity give the 12.34 and 1 that the expected frames show as 04 D2 (1234
// hundredths) and, where the frame has a quantity, as hundredths or thousandths.
TSaleSlot Milk(const char* price = "12.34", const char* quantity = "1", int32_t department = 3) {
    return TSaleSlot{"MILK", Money::Parse(price), Money::Parse(quantity), department};
}

// Fixture for a narrow-model register at address 5 whose replies are scripted. The tests read
// three records: the frames the driver sent, the events on the line, and the trace lines written
// since a mark.
class ReceiptFrames : public DriverTest {
protected:
    // Opening the port leaves events of its own, so they are cleared, and the trace mark is set
    // last. Purge counts and trace comparisons in a test therefore start from nothing.
    void SetUp() override {
        ASSERT_TRUE(k.OpenPort());
        k.NetNumber = 5;
        k.ModelType = 1;
        line.ClearEvents();
        traceMark = TraceLines().size();
    }
    // Returns what was traced after traceMark. Tests that loop over cases move the mark forward
    // before each one, or the lines of earlier cases would be compared too.
    Lines NewTrace() const {
        Lines all = TraceLines();
        return Lines(all.begin() + std::ptrdiff_t(traceMark), all.end());
    }
    // Register 5 that echoes every frame but the first `unanswered` ones, and answers nothing more.
    void Echoing(int unanswered = 0) { EchoingRegister(line, frames, unanswered); }
    // Register 5 that echoes every frame and answers the frames of `command` with these bytes.
    void AnswerWith(uint8_t command, std::vector<Bytes> answers) {
        // The rule owns its answers and the counter n, so each call of AnswerWith starts again at
        // the first answer. It does not empty frames; a test that counts frames from zero clears
        // them itself.
        line.SetRule([this, command, answers, n = std::size_t(0)](testsupport::ScriptedLine& l,
                                                                  const Bytes& b, uint8_t parity) mutable {
            // The address byte goes out with mark parity and is answered with the register's
            // number. It is not stored, so frames holds command frames alone.
            if (parity == platform::Parity::Mark)
                return l.Answer({0x05});
            frames.push_back(b);
            // The echo is the last byte of the frame, its checksum, not the whole frame.
            l.Answer({b.back()});
            // Once the list is used up its last answer repeats: with two answers, a third attempt
            // gets the second one again. An empty list gives an echo and then silence.
            if (b[1] == command && !answers.empty())
                l.Answer(answers[std::min(n++, answers.size() - 1)]);
        });
    }
    std::vector<uint32_t> Purges() const {
        std::vector<uint32_t> out;
        for (const auto& e : line.EventsOf(Kind::Purge))
            out.push_back(e.value);
        return out;
    }

    driver::TZOR100K k;
    std::size_t traceMark = 0;
    std::vector<Bytes> frames;
};

// One sale line in four frames. Narrow models send a 4-byte price and the department as an ASCII
// digit (3 is 33); wide ones send 5 bytes and the department counted from zero (3 is 02). The
// first byte counts the command and data but neither itself nor the checksum: 1 + 18 + 4 + 1 = 24,
// hex 18.
TEST_F(ReceiptFrames, ArticleLinesOnBothLayouts) {
    struct Case {
        uint8_t model;
        const char* quantity;
        const char* name; // of the command in the trace
        std::string frame;
    };
    const Case cases[] = {
        {1, "1", "AnswerOnPLU", "18 10 " + MilkName + " 00 00 04 D2 33 E1"},
        {5, "1", "AnswerOnPLUMK", "19 10 " + MilkName + " 00 00 00 04 D2 02 11"},
        {1, "1.5", "AnswerOnPLUQTY", "1D 13 " + MilkName + " 00 00 04 D2 33 00 00 00 96 02 41"},
        {5, "1.5", "AnswerOnPLUQTYMK", "1F 13 " + MilkName + " 00 00 00 04 D2 02 00 00 00 00 96 02 70"},
    };
    for (const Case& c : cases) {
        // The frame must not depend on the decimal separator of the settings, although prices and
        // quantities here are written with a point.
        for (char separator : {'.', ','}) {
            platform::Formats().DecimalSeparator = separator;
            Echoing();
            k.ModelType = c.model;
            traceMark = TraceLines().size();
            TSaleSlot sale = Milk("12.34", c.quantity);
            // A quantity of exactly 1 goes through the call whose frame has no quantity field;
            // anything else needs the longer frame.
            bool withQuantity = std::string(c.quantity) != "1";
            ASSERT_TRUE(withQuantity ? k.AnswerOnPLUQTY(sale) : k.AnswerOnPLU(sale)) << c.name;
            // Holds on every pass without a clear here because Echoing starts the record of frames
            // afresh.
            ASSERT_EQ(frames.size(), 1u);
            EXPECT_EQ(HexText(frames[0]), c.frame) << c.name;
            // The frame in the trace: every byte followed by a blank.
            EXPECT_EQ(NewTrace(), Lines{std::string(c.name) + ":" + c.frame + " "}) << c.name;
        }
    }
    // The last pass left a comma in the shared settings; this puts the system's own separator back
    // for the tests that follow.
    platform::LoadSystemFormats();
}

TEST_F(ReceiptFrames, FieldConversions) {
    struct Case {
        uint8_t model;
        TSaleSlot sale;
        std::string fields; // the bytes after the name field, checksum left out
    };
    // A quantity is sent as an integer followed by its number of decimals: two as a rule, three
    // when the thousandths are not zero. So 10.25 is 1025 (04 01) with 02, and 1.001 is 1001 (03
    // E9) with 03. Negative values are two's complement over the full field: -1.50 is -150, FF FF
    // FF 6A narrow, with one more FF on the wide models.
    const Case cases[] = {
        {1, Milk("12.34", "2", 3), "00 00 04 D2 33 00 00 00 C8 02"},     // 200 with 2 decimals
        {1, Milk("12.34", "0.001", 3), "00 00 04 D2 33 00 00 00 01 03"}, // 1 with 3
        {1, Milk("12.34", "1.001", 3), "00 00 04 D2 33 00 00 03 E9 03"},
        {1, Milk("12.34", "10.25", 3), "00 00 04 D2 33 00 00 04 01 02"},
        {1, Milk("12.34", "0.125", 3), "00 00 04 D2 33 00 00 00 7D 03"},
        {1, Milk("12.34", "1.5", 8), "00 00 04 D2 38 00 00 00 96 02"}, // department "8"
        {5, Milk("12.34", "1.5", 8), "00 00 00 04 D2 07 00 00 00 00 96 02"},
        {1, Milk("-1.50", "2", 1), "FF FF FF 6A 31 00 00 00 C8 02"},
        {5, Milk("-1.50", "2", 1), "FF FF FF FF 6A 00 00 00 00 00 C8 02"},
        {1, Milk("1", "-1.5", 1), "00 00 00 64 31 FF FF FF 6A 02"},
    };
    for (const Case& c : cases) {
        Echoing();
        k.ModelType = c.model;
        ASSERT_TRUE(k.AnswerOnPLUQTY(c.sale));
        const Bytes& f = frames.at(0);
        // The first 20 bytes are the length, the command and the 18-byte name; the last byte is
        // the checksum.
        EXPECT_EQ(HexText(Bytes(f.begin() + 20, f.end() - 1)), c.fields) << HexText(f);
    }
    // Names: the first 18 characters, or blanks up to 18.
    Echoing();
    TSaleSlot longName = Milk();
    longName.Name = "ABCDEFGHIJKLMNOPQRST";
    ASSERT_TRUE(k.AnswerOnPLU(longName));
    longName.Name = "";
    ASSERT_TRUE(k.AnswerOnPLU(longName));
    // In the code page each Cyrillic letter is one byte, so six letters leave 12 blanks. Counting
    // UTF-8 bytes would pad too little.
    longName.Name = "Молоко"_cp;
    ASSERT_TRUE(k.AnswerOnPLU(longName));
    EXPECT_EQ(std::string(frames[0].begin() + 2, frames[0].begin() + 20), "ABCDEFGHIJKLMNOPQR");
    EXPECT_EQ(std::string(frames[1].begin() + 2, frames[1].begin() + 20), std::string(18, ' '));
    EXPECT_EQ(std::string(frames[2].begin() + 2, frames[2].begin() + 20), "Молоко"_cp + std::string(12, ' '));
}

// The article code is a field of 12 digits: shorter codes are filled with zeros on the left, and a
// 13-digit one loses its last digit. Unlike the article lines, a successful call leaves nothing in
// the trace.
TEST_F(ReceiptFrames, ArticleCodeWithoutTraceLine) {
    Echoing();
    ASSERT_TRUE(k.ReturnPLU("1"));
    ASSERT_TRUE(k.ReturnPLU("1234567890123"));
    EXPECT_EQ(HexText(frames[0]), "0D 0B 30 30 30 30 30 30 30 30 30 30 30 31 A6");
    EXPECT_EQ(std::string(frames[1].begin() + 2, frames[1].end() - 1), "123456789012");
    EXPECT_TRUE(NewTrace().empty());
    EXPECT_EQ(Purges(), (std::vector<uint32_t>{12, 12, 12, 12})); // clear purge, then the selection's
}

// Without an echo a dialogue command is sent ten times and then answers False with one closing
// error line. The echo wait depends on the command as well as the model: article lines wait 500 ms
// on wide models, the header and footer 200 ms on both.
TEST_F(ReceiptFrames, DialogueCommandsThatNeverGetTheirEcho) {
    struct Case {
        uint8_t model;
        std::function<bool(driver::TZOR100K&)> run;
        std::string line;
        uint32_t ackWait;
    };
    const Case cases[] = {
        {1, [](auto& k) { return k.ReturnPLU("1"); }, "ERROR ReturnPLU ошибка вызова ф-ции"_cp, 200},
        {1, [](auto& k) { return k.AnswerOnPLU(Milk()); }, "ERROR AnswerOnPLU ошибка вызова ф-ции"_cp, 200},
        {6, [](auto& k) { return k.AnswerOnPLU(Milk()); }, "ERROR AnswerOnPLUMK ошибка вызова ф-ции"_cp, 500},
        {1, [](auto& k) { return k.AnswerOnPLUQTY(Milk()); }, "ERROR AnswerOnPLUQTY ошибка вызова ф-ции"_cp,
         200},
        {11, [](auto& k) { return k.AnswerOnPLUQTY(Milk()); },
         "ERROR AnswerOnPLUQTYMK ошибка вызова ф-ции"_cp, 500},
        // The header and footer and the discount go alike.
        {1, [](auto& k) { return k.SendTitleBottom(1, 0, "SHOP", "", "", "", "", ""); },
         "ERROR SendTitleBottom ошибка вызова ф-ции"_cp, 200},
        {5, [](auto& k) { return k.SendTitleBottom(1, 0, "SHOP", "", "", "", "", ""); },
         "ERROR SendTitleBottomMK ошибка вызова ф-ции"_cp, 200},
        {1,
         [](auto& k) {
             uint8_t answer = 0;
             return k.SendDiscount(5, true, answer);
         },
         "ERROR SendDiscount ошибка вызова ф-ции"_cp, 200},
    };
    for (const Case& c : cases) {
        // A hundred unanswered frames is far beyond the ten attempts, so no echo comes at all.
        Echoing(100);
        k.ModelType = c.model;
        // A value the driver would not set here by itself, to show that a failed dialogue command
        // leaves LastError as it was.
        driver::LastError = 13;
        traceMark = TraceLines().size();
        line.ClearEvents();
        uint64_t t0 = Elapsed();
        EXPECT_FALSE(c.run(k));
        EXPECT_EQ(frames.size(), 10u);
        // Each attempt: its clear purge, the selection (purge, 1 ms poll), the echo wait; no pause.
        EXPECT_EQ(Elapsed() - t0, 10u * (1 + c.ackWait + 1)) << c.line;
        EXPECT_EQ(Purges(), std::vector<uint32_t>(20, 12)) << c.line; // clear purges only
        EXPECT_EQ(driver::LastError, 13);
        EXPECT_EQ(NewTrace().back(), c.line);
    }
    // The echo of the last permitted attempt is enough.
    Echoing(9);
    k.ModelType = 1;
    EXPECT_TRUE(k.AnswerOnPLU(Milk()));
    EXPECT_EQ(frames.size(), 10u);
}

// 21474836.48 is 2147483648 hundredths, one more than a signed 32-bit field can hold. The
// conversion throws before anything is sent, yet the error line is still traced; the 5-byte wide
// field holds the value.
TEST_F(ReceiptFrames, PriceTooLargeForTheNarrowField) {
    Echoing();
    TSaleSlot sale = Milk("21474836.48", "0.001");
    EXPECT_THROW(k.AnswerOnPLUQTY(sale), platform::EConvertError);
    EXPECT_TRUE(frames.empty());
    EXPECT_EQ(NewTrace(), Lines{"ERROR AnswerOnPLUQTY ошибка вызова ф-ции"_cp});
    k.ModelType = 10; // the wide field takes it
    EXPECT_TRUE(k.AnswerOnPLUQTY(sale));
}

// The frame carries the two counts and then one block per line: 18 characters and a zero byte on
// narrow models, 24 and a zero byte on wide ones. Lines beyond the counts are not sent, so two
// zero counts give a frame with no text.
TEST_F(ReceiptFrames, HeaderAndFooter) {
    const std::string shop = "SHOP" + std::string(14, ' ');
    Echoing();
    ASSERT_TRUE(k.SendTitleBottom(0, 0, "", "", "", "", "", ""));
    ASSERT_TRUE(k.SendTitleBottom(1, 0, shop, "", "", "", "", ""));
    k.ModelType = 5;
    ASSERT_TRUE(k.SendTitleBottom(1, 0, shop, "", "", "", "", ""));
    EXPECT_EQ(HexText(frames[0]), "03 21 00 00 DB");
    EXPECT_EQ(HexText(frames[1]), "16 21 01 00 53 48 4F 50" + Blanks14 + " 00 CD");
    EXPECT_EQ(HexText(frames[2]), "1C 21 01 00 53 48 4F 50" + Blanks14 + " 20 20 20 20 20 20 00 07");
    EXPECT_EQ(frames[1].size(), 24u);
    EXPECT_EQ(frames[2].size(), 30u);

    // Three of each: the header lines first, each with its 0x00.
    std::string l[6];
    for (int i = 0; i < 6; ++i)
        l[i] = std::string(18, char('A' + i));
    for (uint8_t model : {1, 10}) {
        k.ModelType = model;
        frames.clear();
        ASSERT_TRUE(k.SendTitleBottom(3, 3, l[0], l[1], l[2], l[3], l[4], l[5]));
        const Bytes& f = frames.at(0);
        std::size_t block = model == 1 ? 19 : 25;
        EXPECT_EQ(f.size(), model == 1 ? 119u : 155u);
        // The length byte follows from the blocks: 3 + 6 * 19 = 117 (75) narrow, 3 + 6 * 25 = 153
        // (99) wide. The whole frame is two bytes longer.
        EXPECT_EQ(f[0], model == 1 ? 0x75 : 0x99);
        EXPECT_EQ(f[2], 3);
        EXPECT_EQ(f[3], 3);
        for (int i = 0; i < 6; ++i) {
            std::string blockText(f.begin() + 4 + std::ptrdiff_t(block * i),
                                  f.begin() + 4 + std::ptrdiff_t(block * (i + 1)));
            EXPECT_EQ(blockText, l[i] + std::string(block - 19, ' ') + '\0') << int(model) << " " << i;
        }
    }
    // A footer without a header.
    k.ModelType = 1;
    frames.clear();
    // The first three texts belong to the header and are skipped with a count of 0, so the
    // footer's block starts right after the counts, at byte 4.
    ASSERT_TRUE(k.SendTitleBottom(0, 1, l[0], l[1], l[2], "FOOT", l[4], l[5]));
    EXPECT_EQ(std::string(frames[0].begin() + 4, frames[0].begin() + 23),
              "FOOT" + std::string(14, ' ') + '\0');
    EXPECT_TRUE(NewTrace().empty());

    Echoing(100);
    EXPECT_FALSE(k.SendTitleBottom(0, 0, "", "", "", "", "", ""));
    k.ModelType = 6;
    EXPECT_FALSE(k.SendTitleBottom(0, 0, "", "", "", "", "", ""));
    EXPECT_EQ(NewTrace(), (Lines{"ERROR SendTitleBottom ошибка вызова ф-ции"_cp,
                                 "ERROR SendTitleBottomMK ошибка вызова ф-ции"_cp}));
}

// The percentage is sent as two decimal digits in one byte, so 12 becomes hex 12 and 99 becomes
// hex 99. The byte before it is 00 for true and 01 for false. The caller receives the middle byte
// of the three-byte answer.
TEST_F(ReceiptFrames, DiscountAndMarkup) {
    AnswerWith(0x20, {Hex("01 2A D4")});
    uint8_t answer = 0;
    ASSERT_TRUE(k.SendDiscount(5, true, answer));
    EXPECT_EQ(answer, 0x2A);
    AnswerWith(0x20, {Hex("FF FF FF")}); // any three bytes do
    ASSERT_TRUE(k.SendDiscount(12, false, answer));
    EXPECT_EQ(answer, 0xFF);
    ASSERT_TRUE(k.SendDiscount(99, true, answer));
    EXPECT_EQ(HexText(frames[0]), "03 20 00 05 D7");
    EXPECT_EQ(HexText(frames[1]), "03 20 01 12 C9");
    EXPECT_EQ(frames[2][3], 0x99);

    // Two answer bytes are not enough: the frame goes out again at once.
    frames.clear();
    AnswerWith(0x20, {Hex("01 2A"), Hex("01 07 F7")});
    uint64_t t0 = Elapsed();
    ASSERT_TRUE(k.SendDiscount(5, true, answer));
    EXPECT_EQ(frames.size(), 2u);
    EXPECT_EQ(answer, 0x07);
    // Two full waits of 200 ms would already take 400 ms; the bound leaves 20 ms for everything
    // else, so no long pause fits between the attempts.
    EXPECT_LT(Elapsed() - t0, 2u * 200 + 20u);

    AnswerWith(0x20, {});
    // The caller's variable and LastError both keep their values when no answer comes, so only the
    // returned False tells of the failure.
    answer = 0x55;
    driver::LastError = 4;
    EXPECT_FALSE(k.SendDiscount(5, true, answer));
    EXPECT_EQ(answer, 0x55);
    EXPECT_EQ(driver::LastError, 4);
    // The whole test leaves this single line: the short answer that was made good by a second
    // attempt is not traced.
    EXPECT_EQ(NewTrace(), Lines{"ERROR SendDiscount ошибка вызова ф-ции"_cp});
}

// A valid answer settles the close at once, accepted or refused: a refusal (middle byte 00) gives
// error 10 and is not sent again. Only a missing or invalid answer leads to another close.
TEST_F(ReceiptFrames, CashlessCloseAnswers) {
    struct Case {
        const char* answer;
        bool result;
        int32_t error;      // -1: unchanged
        std::size_t frames; // closes sent
    };
    // The check byte is FF minus the low byte of the sum before it. For 01 FF the sum is 100 hex,
    // its low byte 00, and the check byte FF.
    const Case cases[] = {
        {"01 01 FD", true, -1, 1},
        {"01 FF FF", true, -1, 1}, // the check byte is taken modulo 256
        {"01 00 FE", false, 10, 1},
    };
    for (const Case& c : cases) {
        frames.clear();
        AnswerWith(0x19, {Hex(c.answer)});
        driver::LastError = 3;
        traceMark = TraceLines().size();
        EXPECT_EQ(k.CloseCreditCheck(), c.result) << c.answer;
        EXPECT_EQ(driver::LastError, c.error < 0 ? 3 : c.error);
        ASSERT_EQ(frames.size(), c.frames);
        EXPECT_EQ(HexText(frames[0]), "01 19 E5");
        EXPECT_EQ(NewTrace(), c.result ? Lines{} : Lines{"ERROR CloseCreditCheck ошибка вызова ф-ции"_cp});
    }
    // An invalid answer sends the close again after 10 ms.
    frames.clear();
    // For 01 01 the check byte would be FD, so the first answer is invalid and the second is the
    // same answer intact.
    AnswerWith(0x19, {Hex("01 01 00"), Hex("01 01 FD")});
    line.ClearEvents();
    EXPECT_TRUE(k.CloseCreditCheck());
    ASSERT_EQ(frames.size(), 2u);
    auto writes = line.EventsOf(Kind::Write);
    // write: address, close, address, close
    ASSERT_EQ(writes.size(), 4u);
    EXPECT_GE(writes[2].time - writes[1].time, 10u);
    // Each attempt of the close starts with a purge of 15, where the dialogue commands use 12; the
    // selection's own purge is 12 in both.
    EXPECT_EQ(Purges(), (std::vector<uint32_t>{15, 12, 15, 12}));
}

// Unlike the dialogue commands, an unanswered close sets LastError to 2, calls OnError and traces
// the interface error before its own line.
TEST_F(ReceiptFrames, CashlessCloseNeverAnswered) {
    struct Case {
        uint8_t model;
        uint32_t ackWait;
        std::string line;
    };
    const Case cases[] = {
        {1, 150, "ERROR CloseCreditCheck ошибка вызова ф-ции"_cp},
        {10, 250, "ERROR CloseCreditCheckMK ошибка вызова ф-ции"_cp},
    };
    bool reported = false;
    k.OnError = [&](driver::TZOR100K*) { reported = true; };
    for (const Case& c : cases) {
        Echoing(100);
        k.ModelType = c.model;
        reported = false;
        traceMark = TraceLines().size();
        uint64_t t0 = Elapsed();
        EXPECT_FALSE(k.CloseCreditCheck());
        EXPECT_EQ(frames.size(), 10u);
        // Each attempt also has a 10 ms pause, the last one included: 10 * 162 = 1620 ms on the
        // narrow model and 10 * 262 = 2620 ms on the wide one.
        EXPECT_EQ(Elapsed() - t0, 10u * (1 + c.ackWait + 1 + 10)) << int(c.model);
        EXPECT_EQ(driver::LastError, 2);
        EXPECT_TRUE(reported);
        EXPECT_EQ(NewTrace(), (Lines{"ERROR (2) Ошибка интерфейса с ККМ."_cp, c.line}));
    }
}

// After an accepted close a wide model is asked for its status, and state 8 is answered with the
// sanction command 0F. The narrow model stops after the close itself, which is why its cases
// expect one frame.
TEST_F(ReceiptFrames, WideCashlessCloseLooksForAPendingSanction) {
    k.ModelType = 10;
    const Bytes state8 = Hex("01 08 F6");
    // Echo everything, answer the close, report state 8, take the sanction.
    line.SetRule([&, state8](testsupport::ScriptedLine& l, const Bytes& b, uint8_t parity) {
        if (parity == platform::Parity::Mark)
            return l.Answer({0x05});
        frames.push_back(b);
        l.Answer({b.back()});
        if (b[1] == 0x19)
            l.Answer(Hex("01 01 FD"));
        if (b[1] == 0x0E)
            l.Answer(state8);
    });
    ASSERT_TRUE(k.CloseCreditCheck());
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(HexText(frames[0]), "1A 19 01" + Blanks14 + " 20 20 20 20 20 20 20 20 20 20 CB");
    EXPECT_EQ(HexText(frames[1]), "01 0E F0");
    EXPECT_EQ(HexText(frames[2]), "01 0F EF");
    auto writes = line.EventsOf(Kind::Write);
    // Each command is two writes, address and frame, so this measures from the close frame to the
    // address of the status read.
    EXPECT_GE(writes[2].time - writes[1].time, 500u);

    // Another state: no sanction; a failed status read is tried once more after 250 ms.
    frames.clear();
    int statusReads = 0;
    line.SetRule([&](testsupport::ScriptedLine& l, const Bytes& b, uint8_t parity) {
        if (parity == platform::Parity::Mark)
            return l.Answer({0x05});
        frames.push_back(b);
        // The counter moves for status frames alone, since the command is compared first. The
        // first read gets no echo, the second is answered with state 3.
        if (b[1] == 0x0E && statusReads++ == 0)
            return; // no echo
        l.Answer({b.back()});
        if (b[1] == 0x19)
            l.Answer(Hex("01 01 FD"));
        if (b[1] == 0x0E)
            l.Answer(Hex("01 03 FB"));
    });
    line.ClearEvents();
    ASSERT_TRUE(k.CloseCreditCheck());
    EXPECT_EQ(statusReads, 2);
    // A status read as the last frame shows that no sanction followed.
    EXPECT_EQ(frames.back()[1], 0x0E);
    // write: address, close, address, status (no echo), address, status
    auto retried = line.EventsOf(Kind::Write);
    ASSERT_EQ(retried.size(), 6u);
    // The 200 ms are the echo wait of the lost read and the 250 ms the pause after it. The failed
    // read is traced, but the close still answers True.
    EXPECT_GE(retried[4].time - retried[3].time, 200u + 250u);
    EXPECT_LT(retried[4].time - retried[3].time, 200u + 250u + 5u);
    EXPECT_EQ(NewTrace().back(), "ERROR GetKKMStatus ошибка вызова ф-ции"_cp);

    // A refusal by a wide model leaves no status read.
    frames.clear();
    // A refused close has no sanction to look for, so the method ends after its one frame with
    // error 10.
    AnswerWith(0x19, {Hex("01 00 FE")});
    EXPECT_FALSE(k.CloseCreditCheck());
    EXPECT_EQ(frames.size(), 1u);
    EXPECT_EQ(driver::LastError, 10);
    EXPECT_EQ(NewTrace().back(), "ERROR CloseCreditCheckMK ошибка вызова ф-ции"_cp);
}

} // namespace
} // namespace drivertest
