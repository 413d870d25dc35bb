#pragma once
// A serial line for tests: what the driver opens through platform::OpenSerialPort while a
// ScriptedLine is installed. The test says what the line answers (bytes queued now or after each
// write, or a rule that sees every write with the parity in force), makes opens, closes or queue
// queries fail, and reads back every call the driver made, stamped with the virtual clock.
//
// Time: the line runs on the test's VirtualClock. Each ClearCommError call advances it by 1 ms, so
// the driver's busy poll of the input queue ends; reads and writes take no time unless asked to.
#include "platform/Clock.h"
#include "platform/SerialPort.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// One call the driver made on the line.
struct LineEvent {
    enum class Kind {
        Open,
        SetupComm,
        GetCommState,
        SetCommState,
        GetCommTimeouts,
        SetCommTimeouts,
        Purge,
        Escape,
        Read,
        Write,
        Close,
    };
    Kind kind = Kind::Open;
    uint64_t time = 0;          // virtual milliseconds since the line was made
    bool ok = true;             // what the call answered
    uint32_t value = 0;         // SetupComm: input queue; Purge: flags; Escape: function; Read: count asked
    uint32_t value2 = 0;        // SetupComm: output queue
    uint8_t parity = 0;         // the parity in force at the call
    std::vector<uint8_t> bytes; // Write: bytes written; Read: bytes delivered
    platform::Dcb dcb;          // SetCommState: the block written
    platform::CommTimeouts timeouts; // SetCommTimeouts: the values written
    std::string name;                // Open: the device name
};

class ScriptedLine {
public:
    // Sees every write; may queue answers with Answer().
    using Rule = std::function<void(ScriptedLine& line, const std::vector<uint8_t>& written, uint8_t parity)>;

    // Installs itself as the serial-port factory until destroyed.
    explicit ScriptedLine(platform::VirtualClock& clock);
    ~ScriptedLine();
    ScriptedLine(const ScriptedLine&) = delete;
    ScriptedLine& operator=(const ScriptedLine&) = delete;

    // Opening. By default every name opens; a second open while a port is open fails with the
    // system's access-denied code, as a port held by a handle of this process does.
    void FailOpen(uint32_t systemError); // every open fails with this code; 0 opens again
    void FailClose(int times);           // the next closes fail
    void FailClearCommError(bool fail);
    // Makes ClearCommError report this input-queue count whatever has arrived (reads still
    // deliver only the bytes there); a negative value goes back to the bytes arrived.
    void ReportQueueCount(int64_t count);

    // Answers. Bytes queued with Answer arrive `delay` ms from now; AnswerNextWrites queues one entry
    // per coming write (an empty entry is silence); when the script is used up the rule answers.
    void Answer(const std::vector<uint8_t>& bytes, uint32_t delay = 0);
    void AnswerNextWrites(const std::vector<std::vector<uint8_t>>& answers);
    void SetRule(Rule rule);
    void SetWriteDelay(uint32_t milliseconds); // virtual time each write takes

    // What the port looks like now.
    bool IsOpen() const;
    const platform::Dcb& CommState() const;
    const platform::CommTimeouts& Timeouts() const;
    uint32_t InputQueueSize() const;
    uint32_t OutputQueueSize() const;
    bool Dtr() const;
    uint32_t Waiting() const; // bytes arrived and not read
    uint64_t Now() const;     // virtual milliseconds since the line was made

    // What the driver did.
    const std::vector<LineEvent>& Events() const;
    std::vector<LineEvent> EventsOf(LineEvent::Kind kind) const;
    std::vector<std::vector<uint8_t>> Written() const; // bytes of every write, in order
    uint64_t ClearCommErrorCalls() const;
    void ClearEvents();

    struct State; // shared with the ports it opened

private:
    std::shared_ptr<State> state_;
};

} // namespace testsupport
