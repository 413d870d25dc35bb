// Register reads on the scripted line: the clock read's frame, purge and answer byte for byte. What
// the reads make of the register's memory is tested against the simulated register (SimReadsTest).
#include "DriverFixture.h"

namespace drivertest {
namespace {

TEST_F(OpenPortTest, ClockByteForByte) {
    line.AnswerNextWrites({Hex("05"), Hex("E0 07 30 15 09 03 24 12 23 4E")});
    int32_t y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    driver::LastError = 2;
    ASSERT_TRUE(k.GetTimeKKM(y, mo, d, h, mi, s));
    EXPECT_EQ((std::vector<int32_t>{y, mo, d, h, mi, s}), (std::vector<int32_t>{23, 12, 24, 9, 15, 30}));
    EXPECT_EQ(driver::LastError, 0);
    auto written = line.Written();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(HexText(written[1]), "03 15 00 07 E0");
    EXPECT_EQ(line.EventsOf(testsupport::LineEvent::Kind::Purge).front().value, 15u);
}

} // namespace
} // namespace drivertest
