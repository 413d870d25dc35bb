/*
 * Lets a host talk to the simulated registers through the serial port interface. Written bytes run
 * through the bus within the Write call, and the answers land in the input queue stamped with the
 * tick at which they become readable. Settings and the call log belong to the line and carry over
 * from one port to the next, while opening a port empties the queue. A shared flag tells a port
 * whether its line still exists.
 */
#include "zorsim/Line.h"

#include "platform/Clock.h"
#include "platform/SystemError.h"

#include <algorithm>
#include <cstring>

namespace sim {

namespace {
// System error codes of a port already in use and of a closed one.
#ifdef _WIN32
constexpr uint32_t PortBusy = 5;  // ERROR_ACCESS_DENIED
constexpr uint32_t BadHandle = 6; // ERROR_INVALID_HANDLE
#else
constexpr uint32_t PortBusy = 16; // EBUSY
constexpr uint32_t BadHandle = 9; // EBADF
#endif
} // namespace

// One open port on the line. It outlives the line safely: once the line is gone every call fails.
class LinePort : public platform::SerialPort {
public:
    LinePort(Line& line, std::shared_ptr<bool> alive) : line_(line), alive_(std::move(alive)) {}
    ~LinePort() override { Close(); }

    bool SetupComm(uint32_t inQueue, uint32_t) override {
        // The comma operator logs the call and yields true; on an unusable port the && stops
        // before line_ is touched.
        return Usable() && (line_.Call(PortCall::SetupComm, inQueue), true);
    }
    bool GetCommState(platform::Dcb& dcb) override { return Usable() && (dcb = line_.dcb_, true); }
    bool SetCommState(const platform::Dcb& dcb) override {
        if (!Usable())
            return false;
        line_.dcb_ = dcb;
        line_.Call(PortCall::SetCommState, dcb.Parity);
        return true;
    }
    bool GetCommTimeouts(platform::CommTimeouts& t) override {
        return Usable() && (t = line_.timeouts_, true);
    }
    bool SetCommTimeouts(const platform::CommTimeouts& t) override {
        if (!Usable())
            return false;
        line_.timeouts_ = t;
        line_.Call(PortCall::SetCommTimeouts);
        return true;
    }
    bool PurgeComm(uint32_t flags) override {
        if (!Usable())
            return false;
        line_.Call(PortCall::Purge, flags);
        if (flags & (platform::Purge::RxClear | platform::Purge::RxAbort)) {
            auto& q = line_.input_;
            // Only bytes already due are dropped. An answer still waiting out its delay survives
            // the purge and arrives later, as it would on a real wire.
            q.erase(std::remove_if(q.begin(), q.end(), [&](const Line::Queued& b) { return line_.Ready(b); }),
                    q.end());
        }
        return true;
    }
    bool EscapeCommFunction(uint32_t function) override {
        return Usable() && (line_.Call(PortCall::Escape, function), true);
    }
    bool ClearCommError(uint32_t& errors, uint32_t& inQueue) override {
        if (!Usable())
            return false;
        // Moves time forward for a host that polls; under a virtual clock a delayed answer might
        // otherwise never become due.
        platform::Sleep(1);
        errors = 0;
        inQueue = uint32_t(line_.ReadyCount());
        return true;
    }
    bool Read(void* buffer, uint32_t count, uint32_t& read) override {
        read = 0;
        if (!Usable())
            return false;
        auto* out = static_cast<uint8_t*>(buffer);
        auto& q = line_.input_;
        // Stops at the first byte not yet due, to keep the order. With delays of 50 and 10 queued
        // at tick 0, at tick 20 ClearCommError counts one byte but Read returns none.
        while (read < count && !q.empty() && line_.Ready(q.front())) {
            out[read++] = q.front().byte;
            q.pop_front();
        }
        line_.Call(PortCall::Read, read);
        return true;
    }
    bool Write(const void* buffer, uint32_t count, uint32_t& written) override {
        written = 0;
        if (!Usable())
            return false;
        line_.Call(PortCall::Write, count);
        // Any parity setting other than mark or space leaves the bus to tell addresses from frames
        // by protocol state.
        Parity parity = line_.dcb_.Parity == platform::Parity::Mark    ? Parity::Mark
                        : line_.dcb_.Parity == platform::Parity::Space ? Parity::Space
                                                                       : Parity::Unknown;
        const auto* bytes = static_cast<const uint8_t*>(buffer);
        for (uint32_t i = 0; i < count; ++i)
            line_.bus_.Receive(bytes[i], parity);
        written = count;
        return true;
    }
    bool Close() override {
        // A repeated close must not clear open_, since another port may have opened the line
        // meanwhile.
        if (closed_)
            return true;
        closed_ = true;
        // Checked before line_ is used, because the reference dangles once the line is gone.
        if (*alive_) {
            line_.Call(PortCall::Close);
            line_.open_ = false;
        }
        return true;
    }

private:
    bool Usable() {
        if (closed_ || !*alive_) {
            platform::SetLastSystemError(BadHandle);
            return false;
        }
        return true;
    }

    Line& line_;
    std::shared_ptr<bool> alive_;
    bool closed_ = false;
};

Line::Line() : alive_(std::make_shared<bool>(true)) {
    bus_.output = [this](const Output& o) {
        // All bytes of one answer share a single due tick; the delay is not spread over them.
        uint32_t readyAt = platform::TickCount() + o.delay;
        for (uint8_t b : o.bytes)
            input_.push_back({b, readyAt});
    };
}

// An open port holds its own share of the flag, so it can still read false after the line is
// destroyed.
Line::~Line() {
    *alive_ = false;
}

std::unique_ptr<platform::SerialPort> Line::Open() {
    if (open_) {
        platform::SetLastSystemError(PortBusy);
        return nullptr;
    }
    open_ = true;
    // Answers left over from an earlier port must not reach the new one.
    input_.clear();
    Call(PortCall::Open);
    return std::make_unique<LinePort>(*this, alive_);
}

bool Line::Ready(const Queued& q) const {
    // The signed difference survives the wrap of the tick counter: now 5 and readyAt 0xFFFFFFFB
    // give 10, so the byte is due. This holds for delays below 2^31 ms.
    return int32_t(platform::TickCount() - q.readyAt) >= 0;
}

std::size_t Line::ReadyCount() const {
    return std::size_t(
        std::count_if(input_.begin(), input_.end(), [this](const Queued& q) { return Ready(q); }));
}

void Line::Call(PortCall::Kind kind, uint32_t value) {
    calls_.push_back({kind, value, platform::TickCount()});
}

std::vector<uint32_t> Line::Purges() const {
    std::vector<uint32_t> purges;
    for (const PortCall& c : calls_)
        if (c.kind == PortCall::Purge)
            purges.push_back(c.value);
    return purges;
}

// Clears the records only; queued bytes, line settings and the open state stay.
void Line::ClearLogs() {
    bus_.ClearLog();
    calls_.clear();
}

} // namespace sim
