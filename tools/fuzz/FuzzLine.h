#pragma once
// The serial line of the driver's fuzz target: whatever the "register" sends back comes from the
// fuzzer's input, one answer per write the driver makes. An answer is one or more chunks:
//   [head][...]  head bits 0-1 the kind, bits 2-4 a delay in steps of 50 ms, bit 5 another chunk
//                follows for the same write
//   kind 0  [n][n bytes]       the bytes as they stand
//   kind 1  [n][n bytes]       the echo of the last byte written, then the bytes
//   kind 2  [L][L bytes]       the echo, then an answer frame L, data, K' with its checksum right
//   kind 3                     silence
// Once the input is used up the line stays silent. The helping kinds let the fuzzer get past the
// echo and the checksum at once; the plain kind still reaches every byte the driver may be sent.
//
// Time runs on a BoundedClock: each ClearCommError advances it by 1 ms, so every wait of the driver
// ends, and a run that goes on past the bound is reported as a hang.
#include "platform/Clock.h"
#include "platform/SerialPort.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace fuzz {

// Reports a finding on stderr and aborts, so that libFuzzer keeps the input.
[[noreturn]] void Finding(const std::string& what);

class BoundedClock : public platform::VirtualClock {
public:
    explicit BoundedClock(uint64_t boundMilliseconds) : bound_(boundMilliseconds) {}
    void Sleep(uint32_t milliseconds) override {
        VirtualClock::Sleep(milliseconds);
        CheckBound();
    }
    void CheckBound() const;

private:
    uint64_t bound_;
};

// Answer kinds and the head's bits, shared with the seed maker.
namespace Answer {
constexpr uint8_t Raw = 0, EchoRaw = 1, EchoFrame = 2, Silence = 3;
constexpr uint8_t KindMask = 0x03;
constexpr uint8_t DelayShift = 2, DelayMask = 0x07;
constexpr uint32_t DelayStep = 50; // ms
constexpr uint8_t More = 0x20;
} // namespace Answer

class FuzzLine {
public:
    // Installs itself as the serial-port factory until destroyed.
    FuzzLine(BoundedClock& clock, std::span<const uint8_t> answers);
    ~FuzzLine();
    FuzzLine(const FuzzLine&) = delete;
    FuzzLine& operator=(const FuzzLine&) = delete;

    // Close steps of a receipt (the print key, the cashless close) are followed on the line. One
    // the register took (its echo sent, early or late, and no valid refusal read) makes the
    // receipt closed, until the driver asks for the status and is not told that the receipt has
    // left its total, or a selection of the register leads to no frame (unanswered, answered by
    // another, refusing or busy register): having looked, or unable to look, the driver may close
    // again. A close step sent while the receipt is closed is a second
    // close.
    void PrintBegins();
    int SecondCloses();

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace fuzz
