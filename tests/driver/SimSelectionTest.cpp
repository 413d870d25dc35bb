// Selection against a simulated register: what the scripted line cannot show, a status byte that
// comes later than the poll's wait (the selection's line and timing contract: SelectionTest).
#include "SimFixture.h"

namespace drivertest {
namespace {

using sim::Register;

class SimSelection : public SimDriverTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(k.OpenPort());
        ForgetWhatHappened();
    }
    driver::TZOR100K k;
};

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
