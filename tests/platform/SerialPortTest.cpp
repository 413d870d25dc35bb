/*
 * Exercises serial ports through OpenSerialPort. Two tests run on every platform: a missing port
 * must leave a system error, and an installed factory must receive the open. The rest run off
 * Windows against a pseudo-terminal: the fixture makes the master and slave, points an environment
 * variable at the slave and opens the port by its number. Tests then write and read bytes at the
 * master as the attached device would, and compare what the port reports with the termios seen at
 * both ends.
 */
#include "platform/SerialPort.h"

#include "common/ScopedEnvironment.h"
#include "common/TempFolder.h"
#include "platform/FileSystem.h"
#include "platform/SystemError.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(SerialPort, AMissingPortFailsWithASystemError) {
    SetLastSystemError(0);
    EXPECT_EQ(OpenSerialPort("\\\\.\\COM250"), nullptr);
    uint32_t code = GetLastSystemError();
    EXPECT_NE(code, 0u);
    EXPECT_FALSE(SystemErrorText(code).empty()) << code;
}

TEST(SerialPort, AnInstalledFactoryTakesTheOpens) {
    std::string asked;
    // The factory returns null, so the failed open alone would not show that it was called; the
    // recorded name does, and shows that it arrives with its prefix intact.
    InstallSerialPortFactory([&](const std::string& name) -> std::unique_ptr<SerialPort> {
        asked = name;
        return nullptr;
    });
    EXPECT_EQ(OpenSerialPort("\\\\.\\COM3"), nullptr);
    // The lambda refers to the local string, so it must be uninstalled before the test returns.
    InstallSerialPortFactory(nullptr);
    EXPECT_EQ(asked, "\\\\.\\COM3");
}

#ifndef _WIN32

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// A pseudo-terminal whose slave is port 7 ($ZOR100_COM7). The test keeps a descriptor of the
// slave of its own, taken before the port shuts out other opens, to read the slave's termios.
class PtyPort : public testing::Test {
protected:
    void SetUp() override {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master_, 0);
        ASSERT_EQ(grantpt(master_), 0);
        ASSERT_EQ(unlockpt(master_), 0);
        slaveName_ = ptsname(master_);
        slave_ = open(slaveName_.c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(slave_, 0);
        // The slave's name is known only now, hence the optional. The variable stays set until the
        // fixture is destroyed, so a test can open COM7 again.
        device_.emplace("ZOR100_COM7", slaveName_.c_str());
        port_ = OpenSerialPort("\\\\.\\COM7");
        ASSERT_NE(port_, nullptr) << SystemErrorText(GetLastSystemError());
    }
    // SetUp may stop at any failed assertion, so the descriptors can still be -1 and the port null
    // here.
    void TearDown() override {
        port_.reset();
        if (slave_ >= 0)
            close(slave_);
        if (master_ >= 0)
            close(master_);
    }

    termios SlaveTermios() {
        termios tio{};
        EXPECT_EQ(tcgetattr(slave_, &tio), 0);
        return tio;
    }
    termios MasterTermios() {
        termios tio{};
        EXPECT_EQ(tcgetattr(master_, &tio), 0);
        return tio;
    }

    // Sends bytes from the register's side and waits until the slave has them all.
    void LineSends(const std::string& bytes) {
        // A failed assertion here leaves only this helper, not the calling test. The input queue
        // must be empty beforehand, because the count compared below is of all waiting bytes, not
        // just the new ones.
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
        // What is written to the master need not be in the slave's queue at once, so this looks up
        // to 200 times at 5 ms intervals, about one second.
        for (int i = 0; i < 200 && Waiting() < bytes.size(); ++i)
            poll(nullptr, 0, 5);
        ASSERT_EQ(Waiting(), bytes.size());
    }
    uint32_t Waiting() {
        uint32_t errors = 0, inQueue = 0;
        EXPECT_TRUE(port_->ClearCommError(errors, inQueue));
        return inQueue;
    }
    // Collects what the port wrote, as the device would. It gives up after one second without
    // data, so the result can be shorter than asked; it never takes more than count, and any
    // surplus stays for the next call.
    std::string LineReceives(std::size_t count) {
        std::string bytes;
        pollfd item{master_, POLLIN, 0};
        while (bytes.size() < count && poll(&item, 1, 1000) > 0) {
            char buffer[256];
            ssize_t n = read(master_, buffer, std::min(sizeof buffer, count - bytes.size()));
            if (n <= 0)
                break;
            bytes.append(buffer, std::size_t(n));
        }
        return bytes;
    }

    // Starts from the port's present state, so fields not assigned here keep the values the port
    // reported.
    Dcb DriverLine() {
        Dcb dcb;
        EXPECT_TRUE(port_->GetCommState(dcb));
        dcb.BaudRate = 9600;
        dcb.Flags = 0x2081;
        dcb.XonLim = 1;
        dcb.XoffLim = 1;
        dcb.ByteSize = 8;
        dcb.Parity = Parity::None;
        dcb.StopBits = StopBits::One;
        return dcb;
    }

    int master_ = -1;
    int slave_ = -1;
    std::string slaveName_;
    std::optional<testsupport::ScopedEnvironment> device_;
    std::unique_ptr<SerialPort> port_;
};

} // namespace

TEST_F(PtyPort, TheDriversLineSettingsStandInTheSlavesTermios) {
    EXPECT_TRUE(port_->SetupComm(1024, 1024));
    ASSERT_TRUE(port_->SetCommState(DriverLine()));
    // Both ends are examined, since a device on the master must meet the same line settings as the
    // slave.
    for (const termios& tio : {SlaveTermios(), MasterTermios()}) {
        EXPECT_EQ(cfgetospeed(&tio), speed_t(B9600));
        EXPECT_EQ(cfgetispeed(&tio), speed_t(B9600));
        EXPECT_EQ(tio.c_cflag & CSIZE, tcflag_t(CS8));
        EXPECT_EQ(tio.c_cflag & (PARENB | PARODD | CMSPAR | CSTOPB), 0u);
        EXPECT_NE(tio.c_cflag & CRTSCTS, 0u);
        EXPECT_NE(tio.c_cflag & CLOCAL, 0u);
        EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
        EXPECT_EQ(tio.c_iflag & (INPCK | IXON | IXOFF | ICRNL | ISTRIP), 0u);
        EXPECT_EQ(tio.c_oflag & OPOST, 0u);
    }
    // termios has no fields for XonLim and XoffLim, so the port has to remember them itself to
    // give them back.
    Dcb back;
    ASSERT_TRUE(port_->GetCommState(back));
    EXPECT_EQ(back.BaudRate, 9600u);
    EXPECT_EQ(back.Flags, 0x2081u);
    EXPECT_EQ(back.XonLim, 1);
    EXPECT_EQ(back.XoffLim, 1);
    EXPECT_EQ(back.ByteSize, 8);
    EXPECT_EQ(back.Parity, Parity::None);
    EXPECT_EQ(back.StopBits, StopBits::One);
}

TEST_F(PtyPort, ParitySwitchesBetweenMarkAndSpaceAndKeepsTheRest) {
    ASSERT_TRUE(port_->SetCommState(DriverLine()));
    // Mark is CMSPAR with PARODD, Space is CMSPAR alone. The repeated steps check that setting the
    // parity already in force succeeds too.
    struct Step {
        uint8_t parity;
        tcflag_t bits; // PARENB does not survive on a pseudo-terminal
    } steps[] = {{Parity::Mark, CMSPAR | PARODD}, {Parity::Space, CMSPAR},         {Parity::Space, CMSPAR},
                 {Parity::Mark, CMSPAR | PARODD}, {Parity::Mark, CMSPAR | PARODD}, {Parity::None, 0}};
    for (const Step& step : steps) {
        // Only the parity changes in a state just read back, so a field that GetCommState lost
        // would be written to the line and show up in the checks below.
        Dcb dcb;
        ASSERT_TRUE(port_->GetCommState(dcb));
        dcb.Parity = step.parity;
        EXPECT_TRUE(port_->SetCommState(dcb)) << int(step.parity);
        for (const termios& tio : {SlaveTermios(), MasterTermios()})
            EXPECT_EQ(tio.c_cflag & (PARODD | CMSPAR), step.bits) << int(step.parity);
        Dcb back;
        ASSERT_TRUE(port_->GetCommState(back));
        EXPECT_EQ(back.Parity, step.parity);
        EXPECT_EQ(back.BaudRate, 9600u);
        EXPECT_EQ(back.Flags, 0x2081u);
        EXPECT_EQ(back.XonLim, 1);
        EXPECT_EQ(back.ByteSize, 8);
        termios slave = SlaveTermios();
        EXPECT_EQ(cfgetospeed(&slave), speed_t(B9600));
        EXPECT_NE(slave.c_cflag & CRTSCTS, 0u);
    }
}

TEST_F(PtyPort, UnusableSettingsAreRefused) {
    Dcb dcb = DriverLine();
    dcb.BaudRate = 12345;
    EXPECT_FALSE(port_->SetCommState(dcb));
    // Begins again from good settings, so that the parity is the only reason for the second
    // refusal.
    dcb = DriverLine();
    dcb.Parity = 9;
    EXPECT_FALSE(port_->SetCommState(dcb));
    EXPECT_EQ(GetLastSystemError(), uint32_t(EINVAL));
}

TEST_F(PtyPort, TimeoutsAreKept) {
    CommTimeouts t{10, 20, 100, 1, 100};
    ASSERT_TRUE(port_->SetCommTimeouts(t));
    CommTimeouts back;
    ASSERT_TRUE(port_->GetCommTimeouts(back));
    EXPECT_EQ(back.ReadIntervalTimeout, 10u);
    EXPECT_EQ(back.ReadTotalTimeoutMultiplier, 20u);
    EXPECT_EQ(back.ReadTotalTimeoutConstant, 100u);
    EXPECT_EQ(back.WriteTotalTimeoutMultiplier, 1u);
    EXPECT_EQ(back.WriteTotalTimeoutConstant, 100u);
}

TEST_F(PtyPort, InputQueueCountsReadsAndWrites) {
    ASSERT_TRUE(port_->SetCommState(DriverLine()));
    // By the Win32 rule a read of n bytes may take 20 * n + 100 ms in all: 260 ms for 8 bytes, 120
    // ms for 1. A gap of 10 ms between bytes ends it sooner.
    ASSERT_TRUE(port_->SetCommTimeouts({10, 20, 100, 1, 100}));
    EXPECT_EQ(Waiting(), 0u);
    // The explicit length keeps the zero byte from ending the string. The 0x0D must arrive as it
    // is, which it would not with ICRNL on.
    LineSends(std::string("\x05\xAA\x00\xFF\x0D", 5));
    char buffer[8] = {};
    uint32_t read = 0;
    ASSERT_TRUE(port_->Read(buffer, 2, read));
    EXPECT_EQ(read, 2u);
    EXPECT_EQ(std::string(buffer, 2), "\x05\xAA");
    EXPECT_EQ(Waiting(), 3u);
    // Fewer bytes than asked: the gap after the last one ends the read.
    ASSERT_TRUE(port_->Read(buffer, 8, read));
    EXPECT_EQ(read, 3u);
    EXPECT_EQ(std::string(buffer, 3), std::string("\x00\xFF\x0D", 3));
    // Nothing at all: the total time-out ends it.
    ASSERT_TRUE(port_->Read(buffer, 1, read));
    EXPECT_EQ(read, 0u);

    uint32_t written = 0;
    ASSERT_TRUE(port_->Write("\x16\x00\x01\x17", 4, written));
    EXPECT_EQ(written, 4u);
    EXPECT_EQ(LineReceives(4), std::string("\x16\x00\x01\x17", 4));
}

TEST_F(PtyPort, PurgeEmptiesTheInputQueue) {
    ASSERT_TRUE(port_->SetCommState(DriverLine()));
    // Each of these flag sets must empty the input; the queue is then empty again, as LineSends
    // needs.
    for (uint32_t flags :
         {uint32_t(Purge::TxClear | Purge::RxClear), uint32_t(0x0F), uint32_t(Purge::RxClear)}) {
        LineSends("abc");
        EXPECT_TRUE(port_->PurgeComm(flags)) << flags;
        EXPECT_EQ(Waiting(), 0u) << flags;
    }
    // The counter-case: clearing only the output leaves the three received bytes waiting.
    LineSends("abc");
    EXPECT_TRUE(port_->PurgeComm(Purge::TxClear));
    EXPECT_EQ(Waiting(), 3u);
}

TEST_F(PtyPort, ThePortIsNotShared) {
    SetLastSystemError(0);
    EXPECT_EQ(OpenSerialPort("\\\\.\\COM7"), nullptr);
    EXPECT_EQ(GetLastSystemError(), uint32_t(EBUSY));
    // TIOCEXCL does not bind a sufficiently privileged process, so the mode is read from the
    // terminal itself and not inferred from a failed open.
    int exclusive = 0;
    ASSERT_EQ(ioctl(slave_, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 1);
    EXPECT_TRUE(port_->Close());
    EXPECT_FALSE(port_->Close());
    // Closed, the line lets in any other program again, also an unprivileged one.
    ASSERT_EQ(ioctl(slave_, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 0);
    // The bare name, without the device prefix, reaches the same port.
    auto again = OpenSerialPort("COM7");
    EXPECT_NE(again, nullptr) << SystemErrorText(GetLastSystemError());
}

TEST_F(PtyPort, DtrEscapesDoNotDisturbTheLine) {
    ASSERT_TRUE(port_->SetCommState(DriverLine()));
    port_->EscapeCommFunction(CommFunction::ClearDtr); // a pseudo-terminal has no modem lines to clear
    EXPECT_FALSE(port_->EscapeCommFunction(99));
    LineSends("x");
    EXPECT_EQ(Waiting(), 1u);
}

TEST(SerialPortDevice, PortNumberChoosesTheDevice) {
    // The last row names a file that opens but is no terminal, so it fails with ENOTTY instead of
    // ENOENT.
    struct Case {
        const char* name;
        const char* device; // $ZOR100_COM9
        int error;
    } cases[] = {
        {"\\\\.\\COM9", "/nonexistent/tty9", ENOENT}, // the override is used
        {"\\\\.\\COM9", nullptr, ENOENT},             // /dev/ttyS8 is not there (in a test machine)
        {"\\\\.\\COM0", nullptr, ENOENT},
        {"\\\\.\\LPT1", nullptr, ENOENT},
        {"\\\\.\\COM9x", nullptr, ENOENT},
        {"\\\\.\\COM9", "/dev/null", ENOTTY},
    };
    for (const Case& c : cases) {
        // Without the override COM9 means /dev/ttyS8, one below the port number. Where that device
        // exists the outcome depends on the machine, so the row is skipped.
        if (!c.device && c.error == ENOENT && std::string(c.name) == "\\\\.\\COM9" &&
            access("/dev/ttyS8", F_OK) == 0)
            continue;
        testsupport::ScopedEnvironment device("ZOR100_COM9", c.device);
        // Cleared for each row, so that an error left by the row before cannot pass for this
        // one's.
        SetLastSystemError(0);
        EXPECT_EQ(OpenSerialPort(c.name), nullptr) << c.name;
        EXPECT_EQ(GetLastSystemError(), uint32_t(c.error)) << c.name;
        EXPECT_FALSE(SystemErrorText(GetLastSystemError()).empty());
    }
}

#endif
