// Key labels, key sequences and their article dialogues.
#include "driver/Keys.h"

#include "DriverFixture.h"
#include "TestRegister.h"
#include "driver/DriverState.h"
#include "platform/Text.h"

namespace drivertest {
namespace {

using driver::KeyCodeByName;
using driver::SplitString;
using namespace platform::literals;
using Lines = std::vector<std::string>;
using Texts = std::vector<std::string>;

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
    const char* labels[] = {"0", "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9", "00",
                            ".", "1Д", "2В", "3Т", "4С", "%",  "ВТ", "-",  "+",  "*", "/",
                            "=", "СБ", "ФЦ", "КН", "КР", "КЛ", "КЧ", "КЗ", "НЛ", "ВВ"};
    for (int code = 0; code < 32; ++code)
        EXPECT_EQ(KeyCodeByName(platform::Utf8ToCp1251(labels[code])), code) << labels[code];
    for (const char* other : {"", "000", "сб", "CB", " СБ", "СБ ", "ВВВ", "10"})
        EXPECT_EQ(KeyCodeByName(platform::Utf8ToCp1251(other)), 255) << other;
}

class SendKeys : public DriverTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(k.OpenPort());
        k.NetNumber = 5;
        k.ModelType = 1;
        reg.status = Hex("02 00 00 10 30 30 30 30 30 30 30 30 30 30 30 31"); // article "1" requested
        traceMark = TraceLines().size();
    }
    Lines NewTrace() const {
        Lines all = TraceLines();
        return Lines(all.begin() + std::ptrdiff_t(traceMark), all.end());
    }
    // The data of every key transit, in order.
    std::vector<Bytes> Transits() const {
        std::vector<Bytes> out;
        for (const Bytes& f : reg.frames)
            if (f[1] == 0x11)
                out.emplace_back(f.begin() + 2, f.end() - 1);
        return out;
    }

    driver::TZOR100K k;
    TestRegister reg{line, {5}};
    std::size_t traceMark = 0;
};

TEST_F(SendKeys, OneDialoguePerKey) {
    ASSERT_TRUE(k.SendKeys("="));
    std::vector<std::string> frames;
    for (const Bytes& f : reg.frames)
        frames.push_back(HexText(f));
    EXPECT_EQ(frames, (std::vector<std::string>{"02 12 02 E9", "0D 0B 30 30 30 30 30 30 30 30 30 30 30 31 A6",
                                                "01 0E F0", "02 11 16 D6"}));
    reg.frames.clear();
    driver::LastError = 6;
    ASSERT_TRUE(k.SendKeys("СБ,СБ"_cp));
    EXPECT_EQ(reg.FrameCommands(), (Bytes{0x12, 0x0B, 0x0E, 0x11, 0x12, 0x0B, 0x0E, 0x11}));
    EXPECT_EQ(Transits(), (std::vector<Bytes>{{23}, {23}}));
    EXPECT_EQ(driver::LastError, 6); // success leaves it
    EXPECT_TRUE(NewTrace().empty());
}

TEST_F(SendKeys, ShiftKeyTakesTheNextKeyAlong) {
    ASSERT_TRUE(k.SendKeys("НЛ,1,.,5"_cp));
    EXPECT_EQ(Transits(), (std::vector<Bytes>{{30, 1}, {1}, {11}, {5}}));
    reg.frames.clear();
    ASSERT_TRUE(k.SendKeys("НЛ"_cp));
    EXPECT_EQ(Transits(), (std::vector<Bytes>{{30}}));
    reg.frames.clear();
    EXPECT_EQ(HexText(Bytes{}), "");
    ASSERT_TRUE(k.SendKeys(""));
    EXPECT_TRUE(reg.frames.empty());
}

TEST_F(SendKeys, UnknownLabelsStopWithoutLeavingWorkMode) {
    EXPECT_FALSE(k.SendKeys("СБ,сб"_cp));
    EXPECT_EQ(driver::LastError, 34);
    EXPECT_EQ(Transits(), (std::vector<Bytes>{{23}}));
    EXPECT_EQ(reg.frames.back()[1], 0x11); // no work mode 0 after the key
    EXPECT_EQ(NewTrace(), Lines{"ERROR (34) Неверный код клавиши"_cp});

    reg.frames.clear();
    EXPECT_FALSE(k.SendKeys("1,,2"));
    EXPECT_EQ(Transits(), (std::vector<Bytes>{{1}}));
    EXPECT_EQ(driver::LastError, 34);

    // The label after the shift key is looked up before the pair goes out.
    reg.frames.clear();
    EXPECT_FALSE(k.SendKeys("НЛ,X"_cp));
    EXPECT_TRUE(Transits().empty());
    EXPECT_EQ(reg.FrameCommands(), (Bytes{0x12, 0x0B, 0x0E}));
    EXPECT_EQ(driver::LastError, 34);
}

TEST_F(SendKeys, NoArticleRequestWithinFiveSeconds) {
    reg.status = {3};
    uint64_t t0 = Elapsed();
    EXPECT_FALSE(k.SendKeys("="));
    uint64_t waited = Elapsed() - t0;
    EXPECT_GT(waited, 5000u);
    EXPECT_LT(waited, 5100u);
    EXPECT_EQ(driver::LastError, 2);
    EXPECT_EQ(HexText(reg.frames.back()), "02 12 00 EB"); // work mode 0 requested
    EXPECT_EQ(NewTrace().back(), "ERROR (2) Ошибка интерфейса с ККМ."_cp);
    EXPECT_TRUE(Transits().empty());
}

TEST_F(SendKeys, FailedStepsAreTriedThreeTimes) {
    struct Case {
        uint8_t deafCommand;
        std::size_t frames; // of that command
        Lines failureLines;
    };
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
        reg.frames.clear();
        reg.deafTo = {c.deafCommand};
        traceMark = TraceLines().size();
        EXPECT_FALSE(k.SendKeys("="));
        std::size_t sent = 0;
        for (const Bytes& f : reg.frames)
            sent += f[1] == c.deafCommand;
        EXPECT_EQ(sent, c.frames) << int(c.deafCommand);
        EXPECT_EQ(NewTrace(), c.failureLines) << int(c.deafCommand);
        EXPECT_EQ(driver::LastError, 2);
    }
    // A pair that fails three times writes no line of its own.
    reg.frames.clear();
    reg.deafTo = {0x11};
    traceMark = TraceLines().size();
    EXPECT_FALSE(k.SendKeys("НЛ,1"_cp));
    EXPECT_EQ(NewTrace(), Lines{"ERROR (2) Ошибка интерфейса с ККМ."_cp});
}

TEST_F(SendKeys, TheFiveSecondsSurviveTheTickCounterWrapping) {
    clock.Advance(0xFFFFF000u - clock.TickCount());
    reg.status = {3};
    uint64_t t0 = Elapsed();
    EXPECT_FALSE(k.SendKeys("="));
    EXPECT_LT(clock.TickCount(), 0x1000u); // wrapped
    EXPECT_GT(Elapsed() - t0, 5000u);
    EXPECT_LT(Elapsed() - t0, 5100u);
}

} // namespace
} // namespace drivertest
