#pragma once
// What every driver test stands on: a virtual clock, a scripted line in place of the serial ports,
// the driver's process-wide state as at load, and a trace log in a fresh folder.
#include "driver/ZOR100KClass.h"
#include "platform/Clock.h"
#include "support/ScriptedLine.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace drivertest {

using Bytes = std::vector<uint8_t>;

class DriverTest : public ::testing::Test {
protected:
    DriverTest();
    ~DriverTest() override;

    // Trace lines written so far, without their time stamps. A text with a line break inside
    // continues on the next element.
    std::vector<std::string> TraceLines() const;
    // The whole trace file as written.
    std::string TraceFile() const;
    bool TraceFileExists() const;
    // Virtual milliseconds since the test began.
    uint64_t Elapsed() const { return clock.Elapsed(); }

    platform::VirtualClock clock;
    platform::ScopedClock scopedClock{clock};
    testsupport::ScriptedLine line{clock};
    std::string traceFolder;
};

// A driver object whose port is open and whose register is known as number 5, with the line's
// events and the opening trace line behind it.
class OpenPortTest : public DriverTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(k.OpenPort());
        k.NetNumber = 5;
        line.ClearEvents();
    }
    // Trace lines after the opening line.
    std::vector<std::string> TraceAfterOpen() const {
        std::vector<std::string> lines = TraceLines();
        lines.erase(lines.begin());
        return lines;
    }
    driver::TZOR100K k;
};

// Bytes from a text of hexadecimal pairs: "01 0E F0".
Bytes Hex(const std::string& text);
std::string HexText(const Bytes& bytes);
// [L][data][K'] of answer data, as a register sends it.
Bytes AnswerFrameOf(const Bytes& data);

// Register 5 as a rule of the scripted line: ready at its address byte, echoing every frame but the
// first `unanswered` ones `delay` ms after it (line printing's three answer bytes with the echo).
// Every frame sent to it goes into `frames`, which starts empty.
void EchoingRegister(testsupport::ScriptedLine& line, std::vector<Bytes>& frames, int unanswered = 0,
                     uint32_t delay = 0);

} // namespace drivertest
