// The win32 serial backend on a real line: under Wine a COM port mapped to a pseudo-terminal whose
// other side (wine_serial_line.py) reports the line settings it sees. Runs only where that side
// names the port in ZOR_TEST_LINE_PORT.
#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "platform/SystemError.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace platform;

namespace {

class Win32SerialLine : public testing::Test {
protected:
    void SetUp() override {
        const char* name = std::getenv("ZOR_TEST_LINE_PORT");
        if (!name || !*name)
            GTEST_SKIP() << "no line (ZOR_TEST_LINE_PORT)";
        port_ = OpenSerialPort(name);
        ASSERT_NE(port_, nullptr) << name << ": " << SystemErrorText(GetLastSystemError());
    }

    void Send(const std::string& bytes) {
        uint32_t written = 0;
        ASSERT_TRUE(port_->Write(bytes.data(), uint32_t(bytes.size()), written));
        ASSERT_EQ(written, bytes.size());
    }
    // The line's description of its settings, as its other side sees them.
    std::string LineSettings() {
        Send("Q");
        std::string reply;
        uint32_t start = TickCount();
        while ((reply.empty() || reply.back() != '\n') && TickCount() - start < 5000) {
            char c = 0;
            uint32_t read = 0;
            if (port_->Read(&c, 1, read) && read == 1)
                reply += c;
        }
        return reply;
    }
    uint32_t WaitFor(uint32_t count) {
        uint32_t errors = 0, waiting = 0;
        uint32_t start = TickCount();
        while (waiting < count && TickCount() - start < 5000)
            port_->ClearCommError(errors, waiting);
        return waiting;
    }
    void SetParity(uint8_t parity) {
        Dcb dcb;
        ASSERT_TRUE(port_->GetCommState(dcb));
        dcb.Parity = parity;
        port_->SetCommState(dcb); // a pty may refuse the parity already in force; the line shows it
    }

    std::unique_ptr<SerialPort> port_;
};

} // namespace

TEST_F(Win32SerialLine, TheDriversSettingsReachTheLine) {
    EXPECT_TRUE(port_->SetupComm(1024, 1024));
    Dcb dcb;
    ASSERT_TRUE(port_->GetCommState(dcb));
    dcb.BaudRate = 9600;
    dcb.Flags = 0x2081;
    dcb.XonLim = 1;
    dcb.XoffLim = 1;
    dcb.ByteSize = 8;
    dcb.Parity = Parity::None;
    dcb.StopBits = StopBits::One;
    EXPECT_TRUE(port_->SetCommState(dcb));
    CommTimeouts timeouts{10, 20, 100, 1, 100};
    ASSERT_TRUE(port_->SetCommTimeouts(timeouts));
    CommTimeouts back;
    ASSERT_TRUE(port_->GetCommTimeouts(back));
    EXPECT_EQ(back.ReadIntervalTimeout, 10u);
    EXPECT_EQ(back.ReadTotalTimeoutMultiplier, 20u);
    EXPECT_EQ(back.ReadTotalTimeoutConstant, 100u);
    EXPECT_EQ(back.WriteTotalTimeoutMultiplier, 1u);
    EXPECT_EQ(back.WriteTotalTimeoutConstant, 100u);
    port_->PurgeComm(Purge::TxClear | Purge::RxClear);
    port_->EscapeCommFunction(CommFunction::ClearDtr); // fails on a pty; not examined

    Dcb state;
    ASSERT_TRUE(port_->GetCommState(state));
    EXPECT_EQ(state.BaudRate, 9600u);
    EXPECT_EQ(state.ByteSize, 8);
    EXPECT_EQ(state.StopBits, StopBits::One);
    // How the system reads the flag word back is its own affair; the line shows what it took.
    EXPECT_EQ(state.Flags & DcbFlag::fBinary, DcbFlag::fBinary) << std::hex << state.Flags;
    EXPECT_EQ(LineSettings(), "9600 CS8 CRTSCTS N\n");

    SetParity(Parity::Mark);
    EXPECT_EQ(LineSettings(), "9600 CS8 CRTSCTS M\n");
    SetParity(Parity::Space);
    EXPECT_EQ(LineSettings(), "9600 CS8 CRTSCTS S\n");
    SetParity(Parity::Space);
    EXPECT_EQ(LineSettings(), "9600 CS8 CRTSCTS S\n");
    SetParity(Parity::Mark);
    EXPECT_EQ(LineSettings(), "9600 CS8 CRTSCTS M\n");
}

TEST_F(Win32SerialLine, InputQueueCountReadAndPurge) {
    ASSERT_TRUE(port_->SetCommTimeouts({10, 20, 100, 1, 100}));
    port_->PurgeComm(0x0F);
    Send("F");
    EXPECT_EQ(WaitFor(5), 5u);
    char buffer[8] = {};
    uint32_t read = 0;
    ASSERT_TRUE(port_->Read(buffer, 2, read));
    EXPECT_EQ(std::string(buffer, read), "12");
    EXPECT_EQ(WaitFor(3), 3u);
    EXPECT_TRUE(port_->PurgeComm(0x0F));
    uint32_t errors = 0, waiting = 9;
    EXPECT_TRUE(port_->ClearCommError(errors, waiting));
    EXPECT_EQ(waiting, 0u);
    EXPECT_TRUE(port_->Close());
}
