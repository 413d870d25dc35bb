#pragma once
// The register side of one serial line: several registers, the ninth bit that tells address
// bytes (mark) from frame bytes (space), the frame being assembled, and a log of everything
// received, for assertions.
#include "zorsim/Register.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sim {

enum class Parity { Mark, Space, Unknown };

// How the ninth bit of a received byte was told.
enum class Detection {
    Line,          // the line carried it (the port's parity setting)
    ProtocolState, // the line did not: taken from what the protocol expects next
};

struct LoggedFrame {
    Parity parity; // mark: an address byte; space: a request frame
    Detection detection;
    Bytes bytes;
    uint32_t tick = 0;    // platform::TickCount() when it was complete
    int answeredBy = -1;  // network number of the register that answered, -1 none
    bool complete = true; // false: a frame cut short by the next address byte
};

std::string Describe(const LoggedFrame& frame);

class Bus {
public:
    // Registers are not owned; they must outlive the bus.
    void Attach(Register& reg) { registers_.push_back(&reg); }
    const std::vector<Register*>& Registers() const { return registers_; }

    // One received byte with the ninth bit as the line told it (Unknown: the line did not).
    // Answers go to the output function, each with its delay.
    void Receive(uint8_t byte, Parity parity);
    std::function<void(const Output&)> output;

    const std::vector<LoggedFrame>& Log() const { return log_; }
    void ClearLog() { log_.clear(); }
    // Only the request frames (space), or only the address bytes (mark), of the log.
    std::vector<Bytes> Frames() const;
    std::vector<uint8_t> Addresses() const;
    int CountOf(Parity parity, Detection detection) const;
    // Called for every log entry as it is made.
    std::function<void(const LoggedFrame&)> onLogged;

private:
    void Address(uint8_t byte, Detection detection);
    void FrameByte(uint8_t byte, Detection detection);
    void CutPartialFrame();
    void Log(LoggedFrame entry);
    void Emit(const std::vector<Output>& outs);

    std::vector<Register*> registers_;
    std::vector<LoggedFrame> log_;
    Bytes partial_;
    Detection partialDetection_ = Detection::Line;
};

} // namespace sim
