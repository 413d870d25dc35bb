#pragma once
// A small register for the driver's unit tests, answering on a ScriptedLine: its network number
// and status byte, the echo, the memory reads, the status query, the clock and line printing,
// with the faults the tests need. It records every frame it took.
#include "support/ScriptedLine.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace drivertest {

class TestRegister {
public:
    explicit TestRegister(testsupport::ScriptedLine& line, std::vector<uint8_t> numbers = {5});
    ~TestRegister(); // leaves the line silent
    TestRegister(const TestRegister&) = delete;
    TestRegister& operator=(const TestRegister&) = delete;

    // Selection: the numbers that answer their address byte; status bytes answered to the coming
    // address bytes (then the number itself: ready).
    std::vector<uint8_t> numbers;
    std::deque<uint8_t> statusAnswers;
    bool silent = false; // answers nothing at all

    // Faults of the coming frames.
    int silentFrames = 0;                                            // taken but not echoed
    int wrongEchoFrames = 0;                                         // echoed with a wrong byte
    int badAnswerChecksums = 0;                                      // answered with a wrong K'
    int shortAnswers = 0;                                            // answered without their last byte
    uint32_t answerDelay = 0;                                        // ms between the echo and the answer
    std::vector<uint8_t> deafTo;                                     // commands taken but never echoed
    std::function<bool(const std::vector<uint8_t>& frame)> deafWhen; // frames taken but never echoed

    // Memory and answers.
    std::array<uint8_t, 0x10000> ram{};
    std::array<uint8_t, 0x10000> rom{};
    std::array<uint8_t, 0x10000> eeprom{};
    std::optional<uint8_t> romLength;             // L of ROM answers in place of the count asked
    std::deque<std::vector<uint8_t>> eepromReads; // data of the coming EEPROM reads in place of the memory
    std::vector<uint8_t> status{3};               // data of the status answer, d0 first
    std::array<uint8_t, 7> clock{};               // data of the clock answer
    bool answerPrinting = true;                   // line printing sends its 3 bytes

    // Every frame taken (space parity after a ready status), in order.
    std::vector<std::vector<uint8_t>> frames;
    std::vector<uint8_t> FrameCommands() const;

    void Load(std::array<uint8_t, 0x10000>& memory, uint16_t address, const std::vector<uint8_t>& bytes);

private:
    void OnWrite(testsupport::ScriptedLine& line, const std::vector<uint8_t>& bytes, uint8_t parity);
    std::vector<uint8_t> AnswerTo(const std::vector<uint8_t>& frame);
    testsupport::ScriptedLine& line_;
    bool selected_ = false;
};


} // namespace drivertest
