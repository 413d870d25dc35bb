#pragma once
// The simulated registers behind the serial-port interface, in process: the driver's port
// writes go to the bus with the parity it set, the registers' answers wait in an input queue
// until their delay has passed. Time is platform::TickCount(): every ClearCommError sleeps 1 ms
// (advancing an installed virtual clock), reads and writes take no time.
#include "platform/SerialPort.h"
#include "zorsim/Bus.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace sim {

// A port call other than the queue polls, for assertions on purges and line settings.
struct PortCall {
    enum Kind { Open, SetupComm, SetCommState, SetCommTimeouts, Purge, Escape, Write, Read, Close } kind;
    uint32_t value = 0; // purge flags, escape function, parity, byte count
    uint32_t tick = 0;
};

class Line {
public:
    Line();
    ~Line();
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    void Attach(Register& reg) { bus_.Attach(reg); }
    Bus& GetBus() { return bus_; }

    // A port on the line; fails (nullptr, last system error set) while another is open.
    std::unique_ptr<platform::SerialPort> Open();
    bool IsOpen() const { return open_; }

    // The log of frames and address bytes the registers received.
    const std::vector<LoggedFrame>& Log() const { return bus_.Log(); }
    std::vector<Bytes> Frames() const { return bus_.Frames(); }
    std::vector<uint8_t> Addresses() const { return bus_.Addresses(); }
    const std::vector<PortCall>& Calls() const { return calls_; }
    std::vector<uint32_t> Purges() const;
    void ClearLogs();

    const platform::Dcb& State() const { return dcb_; }
    const platform::CommTimeouts& Timeouts() const { return timeouts_; }
    // Bytes waiting for the host, ready or not.
    std::size_t Pending() const { return input_.size(); }

private:
    friend class LinePort;
    struct Queued {
        uint8_t byte;
        uint32_t readyAt;
    };
    bool Ready(const Queued& q) const;
    std::size_t ReadyCount() const;
    void Call(PortCall::Kind kind, uint32_t value = 0);

    Bus bus_;
    std::deque<Queued> input_;
    std::vector<PortCall> calls_;
    platform::Dcb dcb_;
    platform::CommTimeouts timeouts_;
    bool open_ = false;
    std::shared_ptr<bool> alive_; // false once the line is gone; ports outliving it then fail
};

// Routes platform::OpenSerialPort("\\.\COM<port>") to the line; other names fail as a missing
// port does. Uninstall puts the real backend back.
void Install(Line& line, int port = 1);
void Uninstall();

class ScopedInstall {
public:
    explicit ScopedInstall(Line& line, int port = 1) { Install(line, port); }
    ~ScopedInstall() { Uninstall(); }
    ScopedInstall(const ScopedInstall&) = delete;
    ScopedInstall& operator=(const ScopedInstall&) = delete;
};

} // namespace sim
