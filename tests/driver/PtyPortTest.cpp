// The port steps of Connect through the real terminal backend, read back from a pseudo-terminal:
// what the register's side of a real line would see.
#ifndef _WIN32

#include "common/ScopedEnvironment.h"
#include "driver/DriverState.h"
#include "driver/ZOR100KClass.h"
#include "platform/SerialPort.h"
#include "tracelog/TraceLog.h"

#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <termios.h>
#include <unistd.h>

namespace drivertest {
namespace {

class PtyDriverPort : public ::testing::Test {
protected:
    void SetUp() override {
        driver::ResetDriverState();
        tracelog::ResetTraceState();
        platform::InstallSerialPortFactory({});
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master_, 0);
        ASSERT_EQ(grantpt(master_), 0);
        ASSERT_EQ(unlockpt(master_), 0);
        // Keeps the slave side alive between the driver's opens.
        slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
        ASSERT_GE(slave_, 0);
        device_.emplace("ZOR100_COM7", ptsname(master_));
        k_.PortNumber = 7;
    }
    void TearDown() override {
        k_.Disconnect();
        close(slave_);
        close(master_);
        driver::ResetDriverState();
    }
    // On Linux the master reports the slave's settings.
    termios Line() const {
        termios tio{};
        EXPECT_EQ(tcgetattr(master_, &tio), 0);
        return tio;
    }

    int master_ = -1;
    int slave_ = -1;
    std::optional<testsupport::ScopedEnvironment> device_;
    driver::TZOR100K k_;
};

TEST_F(PtyDriverPort, TheDriversLineSettingsAndParitySwitchesReachTheTerminal) {
    ASSERT_TRUE(k_.OpenPort());
    ASSERT_TRUE(driver::PortHandle);
    termios tio = Line();
    EXPECT_EQ(cfgetospeed(&tio), speed_t(B9600));
    EXPECT_EQ(cfgetispeed(&tio), speed_t(B9600));
    EXPECT_EQ(tio.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_FALSE(tio.c_cflag & CSTOPB);
    EXPECT_TRUE(tio.c_cflag & CRTSCTS) << "RTS handshake";
    EXPECT_FALSE(tio.c_cflag & (CMSPAR | PARODD)) << "no parity after the open";
    EXPECT_FALSE(tio.c_iflag & (IXON | IXOFF | INPCK)) << "no XON/XOFF, parity of input never tested";

    // A pseudo-terminal clears PARENB but keeps the mark/space bits, which is what tells them apart.
    k_.SetParity(platform::Parity::Mark);
    tio = Line();
    EXPECT_EQ(tio.c_cflag & (CMSPAR | PARODD), tcflag_t(CMSPAR | PARODD));
    k_.SetParity(platform::Parity::Space);
    tio = Line();
    EXPECT_EQ(tio.c_cflag & (CMSPAR | PARODD), tcflag_t(CMSPAR));
    EXPECT_EQ(cfgetospeed(&tio), speed_t(B9600)) << "the rest of the line stays";
    EXPECT_EQ(tio.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_TRUE(tio.c_cflag & CRTSCTS);

    k_.Disconnect();
    EXPECT_FALSE(driver::PortHandle);
    EXPECT_TRUE(k_.OpenPort()) << "a closed port opens again";
}

} // namespace
} // namespace drivertest

#endif
