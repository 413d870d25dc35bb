// Selection by network number against simulated registers.
#include "SimFixture.h"

namespace drivertest {
namespace {

using sim::Fault;
using sim::FaultKind;
using sim::Register;

class SimSelection : public SimDriverTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(k.OpenPort());
        ForgetWhatHappened();
    }
    uint8_t Parity() const { return simLine.State().Parity; }

    driver::TZOR100K k;
};

// Every number 0..15 three times, except the ones that answer at once.
Bytes Search(std::initializer_list<uint8_t> answering) {
    Bytes out;
    for (uint8_t n = 0; n < 16; ++n) {
        bool answers = std::find(answering.begin(), answering.end(), n) != answering.end();
        out.insert(out.end(), answers ? 1 : 3, n);
    }
    return out;
}

TEST_F(SimSelection, NumberFiveIsFoundOnceThenOnlyPolled) {
    Register five = Register::OfModel(7, 5);
    simLine.Attach(five);
    EXPECT_EQ(k.SelectKKM(), 1);
    EXPECT_EQ(k.NetNumber, 5);
    EXPECT_EQ(Parity(), platform::SPACEPARITY);
    Bytes expected = Search({5});
    expected.push_back(5);
    EXPECT_EQ(Addresses(), expected);
    EXPECT_EQ(NewTraceLines(),
              (std::vector<std::string>{"Поиск кассы..."_cp, "Найдена касса с номером 5"_cp}));
    ForgetWhatHappened();
    EXPECT_EQ(k.SelectKKM(), 1);
    EXPECT_EQ(Addresses(), Bytes{5});
    EXPECT_TRUE(NewTraceLines().empty());
}

TEST_F(SimSelection, WithRegistersThreeAndSevenTheHighestWins) {
    Register three = Register::OfModel(7, 3), seven = Register::OfModel(1, 7);
    simLine.Attach(three);
    simLine.Attach(seven);
    EXPECT_EQ(k.SelectKKM(), 1);
    EXPECT_EQ(k.NetNumber, 7);
    EXPECT_EQ(NewTraceLines(), (std::vector<std::string>{"Поиск кассы..."_cp, "Найдена касса с номером 3"_cp,
                                                         "Найдена касса с номером 7"_cp}));
    Bytes expected = Search({3, 7});
    expected.push_back(7);
    EXPECT_EQ(Addresses(), expected);
}

TEST_F(SimSelection, NotReadyAnswersArePolledAgainAtOnce) {
    Register five = Register::OfModel(7, 5);
    simLine.Attach(five);
    k.NetNumber = 5;
    five.AddFault({FaultKind::NotReady, 2});
    EXPECT_EQ(k.SelectKKM(), 1);
    EXPECT_EQ(Addresses(), Bytes(3, 5));
    EXPECT_EQ(clock.Elapsed(), 3u) << "one queue poll per answer, no pause";
}

struct NotReadyCase {
    int polls;
    int32_t result;
    uint8_t parity;
};

class SimNotReady : public SimSelection, public ::testing::WithParamInterface<NotReadyCase> {};

TEST_P(SimNotReady, FiftyPollsAtMost) {
    Register five = Register::OfModel(7, 5);
    simLine.Attach(five);
    k.NetNumber = 5;
    five.AddFault({FaultKind::NotReady, GetParam().polls});
    EXPECT_EQ(k.SelectKKM(), GetParam().result);
    EXPECT_EQ(Addresses().size(), 50u);
    EXPECT_EQ(Parity(), GetParam().parity);
    EXPECT_TRUE(NewTraceLines().empty());
}

INSTANTIATE_TEST_SUITE_P(Polls, SimNotReady,
                         ::testing::Values(NotReadyCase{49, 1, platform::SPACEPARITY},
                                           NotReadyCase{50, -1, platform::MARKPARITY}));

TEST_F(SimSelection, ARefusalAnswersZeroAndKeepsMarkParity) {
    Register five = Register::OfModel(7, 5);
    simLine.Attach(five);
    k.NetNumber = 5;
    five.AddFault({FaultKind::Refuse, 1});
    EXPECT_EQ(k.SelectKKM(), 0);
    EXPECT_EQ(Parity(), platform::MARKPARITY);
    EXPECT_EQ(Addresses(), Bytes{5});
    EXPECT_TRUE(NewTraceLines().empty());
}

TEST_F(SimSelection, AWrongRegisterIsTracedWithItsWholeByte) {
    Register five = Register::OfModel(7, 5);
    simLine.Attach(five);
    k.NetNumber = 5;
    five.ScriptStatusBytes({0x06});
    EXPECT_EQ(k.SelectKKM(), -1);
    EXPECT_EQ(NewTraceLines(), std::vector<std::string>{"ERROR Ответила не та касса 5<>6"_cp});
}

TEST_F(SimSelection, ASilentKnownRegisterIsTracedAfterOneWait) {
    Register five = Register::OfModel(7, 5);
    simLine.Attach(five);
    k.NetNumber = 5;
    five.AddFault({FaultKind::Silence, 1});
    EXPECT_EQ(k.SelectKKM(), -1);
    EXPECT_EQ(NewTraceLines(), std::vector<std::string>{"ERROR Касса не ответила на сетевой номер 5"_cp});
    EXPECT_NEAR(double(clock.Elapsed()), 51, 2);
    EXPECT_EQ(k.SelectKKM(), 1) << "the number stays: polled again, not searched";
    EXPECT_EQ(Addresses(), (Bytes{5, 5}));
}

TEST_F(SimSelection, ADeadLineSearchesEveryTimeForAbout2400Ms) {
    EXPECT_EQ(k.SelectKKM(), -1);
    EXPECT_EQ(k.NetNumber, 0xFF);
    EXPECT_EQ(Addresses(), Search({}));
    EXPECT_NEAR(double(clock.Elapsed()), 48 * 51, 48);
    EXPECT_EQ(NewTraceLines(), std::vector<std::string>{"Поиск кассы..."_cp});
    EXPECT_EQ(k.SelectKKM(), -1);
    EXPECT_EQ(Addresses().size(), 96u);
}

TEST_F(SimSelection, AnAnswerDelayedPastFiftyMsIsMissed) {
    Register five = Register::OfModel(7, 5);
    simLine.Attach(five);
    five.statusDelay = 60;
    EXPECT_EQ(k.SelectKKM(), -1);
    five.statusDelay = 40;
    EXPECT_EQ(k.SelectKKM(), 1);
    EXPECT_EQ(k.NetNumber, 5);
}

} // namespace
} // namespace drivertest
