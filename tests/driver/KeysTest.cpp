// Key labels, key sequences and their article dialogues with the simulated register.
#include "driver/Keys.h"

#include "SimFixture.h"
#include "driver/DriverState.h"
#include "platform/Text.h"

namespace drivertest {
namespace {

using driver::KeyCodeByName;
using driver::SplitString;
using namespace platform::literals;
using Lines = std::vector<std::string>;
using Texts = std::vector<std::string>;

// A delimiter closes the piece before it, so leading and doubled delimiters yield empty pieces,
// while a trailing one adds nothing after it: "a," gives one piece and "," a single empty one.
// Empty text gives no pieces at all, and an empty delimiter returns the text whole.
TEST(SplitString, PiecesBetweenTheDelimiters) {
    EXPECT_EQ(SplitString("СБ,СБ"_cp, ","), (Texts{"СБ"_cp, "СБ"_cp}));
    EXPECT_EQ(SplitString("a,,b", ","), (Texts{"a", "", "b"}));
    EXPECT_EQ(SplitString("a,", ","), (Texts{"a"}));
    EXPECT_EQ(SplitString(",a", ","), (Texts{"", "a"}));
    EXPECT_EQ(SplitString("", ","), Texts{});
    EXPECT_EQ(SplitString(",", ","), Texts{""});
    EXPECT_EQ(SplitString("a::b::", "::"), (Texts{"a", "b"}));
    EXPECT_EQ(SplitString("abc", ""), Texts{"abc"});
}

TEST(KeyCodeByName, TheTableAndNothingElse) {
    // The position in this array is the key code itself, so the order matters: "00" is 10, "." is
    // 11, "=" is 22 and "НЛ" is 30.
    const char* labels[] = {"0", "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9", "00",
                            ".", "1Д", "2В", "3Т", "4С", "%",  "ВТ", "-",  "+",  "*", "/",
                            "=", "СБ", "ФЦ", "КН", "КР", "КЛ", "КЧ", "КЗ", "НЛ", "ВВ"};
    for (int code = 0; code < 32; ++code)
        EXPECT_EQ(KeyCodeByName(platform::Utf8ToCp1251(labels[code])), code) << labels[code];
    // The lookup wants the exact label: other case, a space on either side or an extra character
    // all end in 255. "10" is no label either, although 10 is the code of "00".
    for (const char* other : {"", "000", "сб", "CB", " СБ", "СБ ", "ВВВ", "10"})
        EXPECT_EQ(KeyCodeByName(platform::Utf8ToCp1251(other)), 255) << other;
}

class SendKeys : public SimDriverTest {
protected:
    void SetUp() override {
        simLine.Attach(reg);
        ASSERT_TRUE(k.OpenPort());
        // Number and model match the register built below. With the number given here, the driver
        // has no need to search for the register first.
        k.NetNumber = 5;
        k.ModelType = 1;
        ForgetWhatHappened();
    }
    // A register that takes article codes but never requests the article.
    void NoArticleRequest() {
        // The article code is acknowledged, so that step succeeds and the failure can only come
        // from the wait that follows it.
        reg.SetHandler(sim::Command::ArticleCode,
                       [](sim::Register&, const sim::Request&) { return sim::Reply::Ack(); });
        reg.statusData = {3};
    }
    // Makes one command go unanswered for good, so that each retry fails too. Earlier faults are
    // cleared first, which leaves a single deaf command at a time.
    void Deaf(uint8_t command) {
        reg.ClearFaults();
        reg.AddFault({sim::FaultKind::NoEcho, sim::Forever, command});
    }
    // The data of every key transit, in order.
    std::vector<Bytes> Transits() const {
        std::vector<Bytes> out;
        // A frame is a length byte, the command, the data and a checksum. Skipping two bytes in
        // front and one at the end leaves the data.
        for (const Bytes& f : FramesOf(sim::Command::KeyTransit))
            out.emplace_back(f.begin() + 2, f.end() - 1);
        return out;
    }
    Bytes FrameCommands() const {
        Bytes out;
        for (const Bytes& f : Frames())
            out.push_back(f[1]);
        return out;
    }

    sim::Register reg = sim::Register::OfModel(1, 5);
    driver::TZOR100K k;
};

TEST_F(SendKeys, OneDialoguePerKey) {
    ASSERT_TRUE(k.SendKeys("="));
    std::vector<std::string> frames;
    for (const Bytes& f : Frames())
        frames.push_back(HexText(f));
    // The length counts the command and its data, and the last byte brings the sum of the frame to
    // 0xFF: 02 + 12 + 02 = 16, and FF - 16 = E9. The final frame carries 0x16, which is 22, the
    // code of "=".
    EXPECT_EQ(frames, (std::vector<std::string>{"02 12 02 E9", "0D 0B 30 30 30 30 30 30 30 30 30 30 30 31 A6",
                                                "01 0E F0", "02 11 16 D6"}));
    ForgetWhatHappened();
    // A value that no step here would set, so that an untouched error can be told from a cleared
    // one. ReadExtRAM, in contrast, sets it to 0 on success.
    driver::LastError = 6;
    ASSERT_TRUE(k.SendKeys("СБ,СБ"_cp));
    EXPECT_EQ(FrameCommands(), (Bytes{0x12, 0x0B, 0x0E, 0x11, 0x12, 0x0B, 0x0E, 0x11}));
    EXPECT_EQ(Transits(), (std::vector<Bytes>{{23}, {23}}));
    EXPECT_EQ(driver::LastError, 6); // success leaves it
    EXPECT_TRUE(NewTraceLines().empty());
}

TEST_F(SendKeys, ShiftKeyTakesTheNextKeyAlong) {
    ASSERT_TRUE(k.SendKeys("НЛ,1,.,5"_cp));
    // The shift key looks ahead without consuming: code 1 travels in the pair with 30 and then
    // once more in a dialogue of its own. As the last label it has nothing to look ahead to and
    // goes out alone.
    EXPECT_EQ(Transits(), (std::vector<Bytes>{{30, 1}, {1}, {11}, {5}}));
    ForgetWhatHappened();
    ASSERT_TRUE(k.SendKeys("НЛ"_cp));
    EXPECT_EQ(Transits(), (std::vector<Bytes>{{30}}));
    ForgetWhatHappened();
    EXPECT_EQ(HexText(Bytes{}), "");
    ASSERT_TRUE(k.SendKeys(""));
    EXPECT_TRUE(Frames().empty());
}

TEST_F(SendKeys, UnknownLabelsStopWithoutLeavingWorkMode) {
    // Keys are handled one by one, so those before the unknown label have already reached the
    // register. The lookup comes before the key's own dialogue, which is why the last frame is
    // still the transit of 23.
    EXPECT_FALSE(k.SendKeys("СБ,сб"_cp));
    EXPECT_EQ(driver::LastError, 34);
    EXPECT_EQ(Transits(), (std::vector<Bytes>{{23}}));
    EXPECT_EQ(Frames().back()[1], 0x11); // no work mode 0 after the key
    EXPECT_EQ(NewTraceLines(), Lines{"ERROR (34) Неверный код клавиши"_cp});

    ForgetWhatHappened();
    EXPECT_FALSE(k.SendKeys("1,,2"));
    EXPECT_EQ(Transits(), (std::vector<Bytes>{{1}}));
    EXPECT_EQ(driver::LastError, 34);

    // The label after the shift key is looked up before the pair goes out.
    ForgetWhatHappened();
    // Here the dialogue of the shift key has already begun, so three frames are out when the
    // lookup of X fails, but no transit follows.
    EXPECT_FALSE(k.SendKeys("НЛ,X"_cp));
    EXPECT_TRUE(Transits().empty());
    EXPECT_EQ(FrameCommands(), (Bytes{0x12, 0x0B, 0x0E}));
    EXPECT_EQ(driver::LastError, 34);
}

TEST_F(SendKeys, NoArticleRequestWithinFiveSeconds) {
    NoArticleRequest();
    // The wait ends only once more than 5000 ms have passed. The 100 ms on top leave room for the
    // frames around it.
    uint64_t t0 = Elapsed();
    EXPECT_FALSE(k.SendKeys("="));
    uint64_t waited = Elapsed() - t0;
    EXPECT_GT(waited, 5000u);
    EXPECT_LT(waited, 5100u);
    EXPECT_EQ(driver::LastError, 2);
    EXPECT_EQ(HexText(Frames().back()), "02 12 00 EB"); // work mode 0 requested
    EXPECT_EQ(NewTraceLines().back(), "ERROR (2) Ошибка интерфейса с ККМ."_cp);
    EXPECT_TRUE(Transits().empty());
}

TEST_F(SendKeys, FailedStepsAreTriedThreeTimes) {
    struct Case {
        uint8_t deafCommand;
        std::size_t frames; // of that command
        Lines failureLines;
    };
    // Each try sends the deaf command ten times, and three tries make 30 frames. For 0x12 the
    // closing work mode request is deaf as well and adds ten more.
    const Case cases[] = {
        {0x12, 4 * 10, {"ERROR (2) Ошибка интерфейса с ККМ."_cp}}, // and the work mode 0 of the exit
        {0x0B,
         3 * 10,
         {"ERROR ReturnPLU ошибка вызова ф-ции"_cp, "ERROR ReturnPLU ошибка вызова ф-ции"_cp,
          "ERROR ReturnPLU ошибка вызова ф-ции"_cp, "ERROR (2) Ошибка интерфейса с ККМ."_cp}},
        {0x11,
         3 * 10,
         {"ERROR TransitPLUWithKey ошибка вызова ф-ции"_cp, "ERROR TransitPLUWithKey ошибка вызова ф-ции"_cp,
          "ERROR TransitPLUWithKey ошибка вызова ф-ции"_cp, "ERROR (2) Ошибка интерфейса с ККМ."_cp}},
    };
    for (const Case& c : cases) {
        ForgetWhatHappened();
        Deaf(c.deafCommand);
        EXPECT_FALSE(k.SendKeys("="));
        std::size_t sent = 0;
        for (const Bytes& f : Frames())
            sent += f[1] == c.deafCommand;
        EXPECT_EQ(sent, c.frames) << int(c.deafCommand);
        EXPECT_EQ(NewTraceLines(), c.failureLines) << int(c.deafCommand);
        EXPECT_EQ(driver::LastError, 2);
    }
    // A pair that fails three times writes no line of its own.
    ForgetWhatHappened();
    Deaf(sim::Command::KeyTransit);
    EXPECT_FALSE(k.SendKeys("НЛ,1"_cp));
    EXPECT_EQ(NewTraceLines(), Lines{"ERROR (2) Ошибка интерфейса с ККМ."_cp});
}

TEST_F(SendKeys, TheFiveSecondsSurviveTheTickCounterWrapping) {
    // Puts the 32-bit counter 0x1000 = 4096 ms before its wrap, so the five seconds run across it
    // and end near tick 904. Elapsed() is 64 bits wide and measures the true span.
    clock.Advance(0xFFFFF000u - clock.TickCount());
    NoArticleRequest();
    uint64_t t0 = Elapsed();
    EXPECT_FALSE(k.SendKeys("="));
    EXPECT_LT(clock.TickCount(), 0x1000u); // wrapped
    EXPECT_GT(Elapsed() - t0, 5000u);
    EXPECT_LT(Elapsed() - t0, 5100u);
}

} // namespace
} // namespace drivertest
