/*
 * Gives each driver test a clean process-wide state and a trace folder of its own, and supplies
 * the byte helpers the tests share. The constructor resets the driver and trace globals before
 * pointing the trace at the new folder; the destructor resets them again and deletes the folder.
 * TraceLines reads the log back from disk, so tests see what was really written. EchoingRegister
 * installs a rule on the scripted line that plays a register and records the frames sent to it.
 */
#include "DriverFixture.h"

#include "driver/Frame.h"
#include "platform/FileSystem.h"
#include "tracelog/TraceLog.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <random>

namespace drivertest {

namespace {
// The day of the virtual clock's start, which names the trace file.
constexpr const char* TraceFileName = "2009.03.17.log";
constexpr std::size_t StampLength = 13; // "hh:nn:ss.zzz "

std::string FreshFolder() {
    static std::atomic<int> counter{0};
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto dir = base / ("zor_driver_tests_" + std::to_string(std::random_device{}()) + "_" +
                           std::to_string(counter++));
        // create_directory returns false when the folder already exists, and the loop then tries
        // another name, so two runs never share a folder.
        if (std::filesystem::create_directory(dir))
            return dir.string();
    }
}

bool HasStamp(const std::string& line) {
    // The length is tested first, which keeps the fixed positions below inside the string.
    return line.size() >= StampLength && line[2] == ':' && line[5] == ':' && line[8] == '.' &&
           line[12] == ' ';
}
} // namespace

DriverTest::DriverTest() {
    driver::ResetDriverState();
    tracelog::ResetTraceState();
    traceFolder = FreshFolder();
    tracelog::TraceFolder = traceFolder + platform::PathDelim;
    tracelog::TraceEnabled = true;
}

DriverTest::~DriverTest() {
    driver::ResetDriverState();
    tracelog::ResetTraceState();
    // With an error code remove_all reports a failure instead of throwing, which a destructor must
    // not do.
    std::error_code ec;
    std::filesystem::remove_all(traceFolder, ec);
}

std::string DriverTest::TraceFile() const {
    std::string bytes;
    platform::ReadWholeFile(tracelog::TraceFolder + TraceFileName, bytes);
    return bytes;
}

bool DriverTest::TraceFileExists() const {
    return platform::FileExists(tracelog::TraceFolder + TraceFileName);
}

std::vector<std::string> DriverTest::TraceLines() const {
    std::string file = TraceFile();
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < file.size()) {
        std::size_t end = file.find("\r\n", pos);
        if (end == std::string::npos)
            end = file.size();
        std::string line = file.substr(pos, end - pos);
        // The second half of a text with a line break has no stamp and is kept whole.
        lines.push_back(HasStamp(line) ? line.substr(StampLength) : line);
        pos = end + 2;
    }
    return lines;
}

Bytes Hex(const std::string& text) {
    Bytes out;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        out.push_back(uint8_t(std::stoul(text.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return out;
}

Bytes AnswerFrameOf(const Bytes& data) {
    Bytes out(data.size() + 2);
    out.front() = uint8_t(data.size());
    std::copy(data.begin(), data.end(), out.begin() + 1);
    out.back() = driver::AnswerChecksum(uint8_t(data.size()), data);
    return out;
}

void EchoingRegister(testsupport::ScriptedLine& line, std::vector<Bytes>& frames, int unanswered,
                     uint32_t delay) {
    frames.clear();
    // The rule keeps a reference to frames, so the vector must outlive it; unanswered is the
    // rule's own copy and counts down from frame to frame.
    line.SetRule(
        [&frames, unanswered, delay](testsupport::ScriptedLine& l, const Bytes& b, uint8_t parity) mutable {
            // Mark parity carries the address byte, which is answered at once and not recorded as
            // a frame.
            if (parity == platform::Parity::Mark)
                return l.Answer({0x05});
            frames.push_back(b);
            if (unanswered-- > 0)
                return;
            l.Answer({b.back()}, delay);
            // b[0] is the length and b[1] the command.
            if (b[1] == 0x18)
                l.Answer({0x01, 0x00, 0xFE}, delay);
        });
}

std::string HexText(const Bytes& bytes) {
    std::string out;
    char buf[4];
    for (uint8_t b : bytes) {
        std::snprintf(buf, sizeof buf, out.empty() ? "%02X" : " %02X", b);
        out += buf;
    }
    return out;
}

} // namespace drivertest
