/*
 * Plays a cash register on the scripted line: the constructor installs a rule that passes the
 * line's writes to OnWrite. A mark-parity byte selects the register, and the selection is used up
 * by the next space-parity frame. A valid frame gets its checksum back as echo, then the data
 * AnswerTo takes from the memories, status or clock. The fault settings drop or damage these
 * replies, most of them counting down with each use.
 */
#include "TestRegister.h"

#include "DriverFixture.h"
#include "driver/Frame.h"

#include <algorithm>

namespace drivertest {

namespace {
// The address wraps at 16 bits, so a read that runs past FFFF goes on at 0.
std::vector<uint8_t> Read(const std::array<uint8_t, 0x10000>& memory, uint16_t address, unsigned count) {
    std::vector<uint8_t> out;
    for (unsigned i = 0; i < count; ++i)
        out.push_back(memory[uint16_t(address + i)]);
    return out;
}
} // namespace

TestRegister::TestRegister(testsupport::ScriptedLine& line, std::vector<uint8_t> n)
    : numbers(std::move(n)), line_(line) {
    line.SetRule([this](testsupport::ScriptedLine& l, const std::vector<uint8_t>& bytes, uint8_t parity) {
        OnWrite(l, bytes, parity);
    });
}

TestRegister::~TestRegister() {
    // The rule holds a pointer to this object and must go before the object does, so the line has
    // to outlive it.
    line_.SetRule({});
}

std::vector<uint8_t> TestRegister::FrameCommands() const {
    std::vector<uint8_t> out;
    for (const auto& f : frames)
        out.push_back(f.size() > 1 ? f[1] : 0);
    return out;
}

void TestRegister::Load(std::array<uint8_t, 0x10000>& memory, uint16_t address,
                        const std::vector<uint8_t>& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i)
        memory[uint16_t(address + i)] = bytes[i];
}

void TestRegister::OnWrite(testsupport::ScriptedLine& line, const std::vector<uint8_t>& bytes,
                           uint8_t parity) {
    if (silent)
        return;
    if (parity == platform::MARKPARITY) {
        selected_ = false;
        if (bytes.size() != 1 || std::find(numbers.begin(), numbers.end(), bytes[0]) == numbers.end())
            return;
        uint8_t answer = bytes[0];
        if (!statusAnswers.empty()) {
            answer = statusAnswers.front();
            statusAnswers.pop_front();
        }
        // Only an answer with its top two bits clear and the polled number in its low nibble
        // selects. Scripted 85 to number 5 is sent but leaves the register unselected.
        selected_ = (answer & 0xC0) == 0 && (answer & 0x0F) == bytes[0];
        line.Answer({answer});
        return;
    }
    if (parity != platform::SPACEPARITY || !selected_)
        return;
    selected_ = false;
    // Recorded before the checks, so broken and unanswered frames are in the log too.
    frames.push_back(bytes);
    if (bytes.size() < 3 || bytes[0] + 2u != bytes.size() ||
        driver::FrameChecksum(std::span(bytes).first(bytes.size() - 1)) != bytes.back())
        return; // a broken frame is not acknowledged
    if (std::find(deafTo.begin(), deafTo.end(), bytes[1]) != deafTo.end() || (deafWhen && deafWhen(bytes)))
        return;
    if (silentFrames > 0) {
        silentFrames--;
        return;
    }
    uint8_t echo = bytes.back();
    if (wrongEchoFrames > 0) {
        wrongEchoFrames--;
        echo = uint8_t(~echo);
    }
    line.Answer({echo});
    // The echo has already gone out, so a command without an answer is still acknowledged.
    std::vector<uint8_t> answer = AnswerTo(bytes);
    if (answer.empty())
        return;
    if (badAnswerChecksums > 0) {
        badAnswerChecksums--;
        // Changed after framing, so the data stays right and only the checksum is wrong.
        answer.back() ^= 0x01;
    }
    if (shortAnswers > 0) {
        shortAnswers--;
        answer.pop_back();
    }
    line.Answer(answer, answerDelay);
}

std::vector<uint8_t> TestRegister::AnswerTo(const std::vector<uint8_t>& frame) {
    uint8_t command = frame[1];
    auto address = [&] { return uint16_t(frame[2] | frame[3] << 8); };
    switch (command) {
    case 0x06:
        return AnswerFrameOf(Read(ram, address(), frame[4]));
    case 0x14: {
        // A set romLength overrides the requested count, which gives answers of an unexpected
        // length.
        unsigned count = romLength ? *romLength : frame[4];
        auto data = Read(rom, address(), count);
        return AnswerFrameOf(data);
    }
    case 0x16: {
        // Queued reads come first and ignore the address; the memory serves once they run out.
        if (!eepromReads.empty()) {
            auto data = eepromReads.front();
            eepromReads.pop_front();
            return AnswerFrameOf(data);
        }
        return AnswerFrameOf(Read(eeprom, address(), frame[4]));
    }
    case 0x0E:
        return AnswerFrameOf(status);
    case 0x15:
        return AnswerFrameOf(std::vector<uint8_t>(clock.begin(), clock.end()));
    case 0x18:
        return answerPrinting ? std::vector<uint8_t>{0x01, 0x00, 0xFE} : std::vector<uint8_t>{};
    default:
        return {};
    }
}

} // namespace drivertest
