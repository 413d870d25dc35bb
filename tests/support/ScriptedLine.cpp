#include "support/ScriptedLine.h"

#include "platform/SystemError.h"

#include <algorithm>

namespace testsupport {

namespace {
// System error codes the line reports (the same numbers on both systems).
constexpr uint32_t AccessDenied = 5;
constexpr uint32_t InvalidHandle = 6;
constexpr uint32_t IoFailure = 31;
} // namespace

struct ScriptedLine::State {
    explicit State(platform::VirtualClock& c) : clock(c), start(c.Elapsed()) {
        // What a port reports before anyone configured it; deliberately unlike the driver's settings.
        dcb.BaudRate = 1200;
        dcb.Flags = platform::DcbFlag::fBinary | platform::DcbFlag::fParity | platform::DcbFlag::fOutxCtsFlow;
        dcb.XonLim = 2048;
        dcb.XoffLim = 512;
        dcb.ByteSize = 7;
        dcb.Parity = platform::Parity::Even;
        dcb.StopBits = platform::StopBits::Two;
        dcb.XonChar = 0x11;
        dcb.XoffChar = 0x13;
        dcb.ErrorChar = 0x3F;
        dcb.EofChar = 0x1A;
        dcb.EvtChar = 0x0D;
        timeouts = {1, 2, 3, 4, 5};
    }

    struct Pending {
        uint64_t at;
        uint8_t byte;
    };

    platform::VirtualClock& clock;
    uint64_t start;
    ScriptedLine* owner = nullptr; // what rules are handed
    uint32_t openError = 0;
    int closeFailures = 0;
    bool clearCommErrorFails = false;
    int64_t reportedQueueCount = -1;
    bool open = false;
    uint64_t generation = 0; // tells the port of the current open from earlier ones
    platform::Dcb dcb;
    platform::CommTimeouts timeouts;
    uint32_t inQueue = 0, outQueue = 0;
    bool dtr = true;
    std::deque<Pending> input; // in order of arrival
    std::deque<std::vector<uint8_t>> script;
    std::shared_ptr<Rule> rule; // shared so that a rule may replace itself while it runs
    uint32_t writeDelay = 0;
    std::vector<LineEvent> events;
    uint64_t clearCommErrorCalls = 0;

    uint64_t Now() const { return clock.Elapsed() - start; }

    LineEvent& Log(LineEvent::Kind kind, bool ok) {
        LineEvent e;
        e.kind = kind;
        e.time = Now();
        e.ok = ok;
        e.parity = dcb.Parity;
        events.push_back(std::move(e));
        return events.back();
    }

    uint32_t Arrived() const {
        uint64_t now = Now();
        return uint32_t(
            std::count_if(input.begin(), input.end(), [&](const Pending& p) { return p.at <= now; }));
    }

    void Queue(const std::vector<uint8_t>& bytes, uint32_t delay) {
        uint64_t at = Now() + delay;
        if (!input.empty())
            at = std::max(at, input.back().at); // a line delivers in order
        for (uint8_t b : bytes)
            input.push_back({at, b});
    }
};

namespace {

class ScriptedPort : public platform::SerialPort {
public:
    explicit ScriptedPort(std::shared_ptr<ScriptedLine::State> state)
        : state_(std::move(state)), generation_(state_->generation) {}
    ~ScriptedPort() override {
        if (Live())
            state_->open = false; // the handle is gone with its object
    }

    bool SetupComm(uint32_t inQueue, uint32_t outQueue) override {
        bool ok = Live();
        if (ok) {
            state_->inQueue = inQueue;
            state_->outQueue = outQueue;
        }
        auto& e = state_->Log(LineEvent::Kind::SetupComm, ok);
        e.value = inQueue;
        e.value2 = outQueue;
        return Result(ok);
    }
    bool GetCommState(platform::Dcb& dcb) override {
        bool ok = Live();
        if (ok)
            dcb = state_->dcb;
        state_->Log(LineEvent::Kind::GetCommState, ok);
        return Result(ok);
    }
    bool SetCommState(const platform::Dcb& dcb) override {
        bool ok = Live();
        if (ok)
            state_->dcb = dcb;
        state_->Log(LineEvent::Kind::SetCommState, ok).dcb = dcb;
        return Result(ok);
    }
    bool GetCommTimeouts(platform::CommTimeouts& timeouts) override {
        bool ok = Live();
        if (ok)
            timeouts = state_->timeouts;
        state_->Log(LineEvent::Kind::GetCommTimeouts, ok);
        return Result(ok);
    }
    bool SetCommTimeouts(const platform::CommTimeouts& timeouts) override {
        bool ok = Live();
        if (ok)
            state_->timeouts = timeouts;
        state_->Log(LineEvent::Kind::SetCommTimeouts, ok).timeouts = timeouts;
        return Result(ok);
    }
    bool PurgeComm(uint32_t flags) override {
        bool ok = Live();
        if (ok && (flags & (platform::Purge::RxClear | platform::Purge::RxAbort))) {
            // Only what has arrived is dropped; bytes still on their way come in later.
            uint64_t now = state_->Now();
            while (!state_->input.empty() && state_->input.front().at <= now)
                state_->input.pop_front();
        }
        state_->Log(LineEvent::Kind::Purge, ok).value = flags;
        return Result(ok);
    }
    bool EscapeCommFunction(uint32_t function) override {
        bool ok = Live();
        if (ok && function == platform::CommFunction::ClearDtr)
            state_->dtr = false;
        if (ok && function == platform::CommFunction::SetDtr)
            state_->dtr = true;
        state_->Log(LineEvent::Kind::Escape, ok).value = function;
        return Result(ok);
    }
    bool ClearCommError(uint32_t& errors, uint32_t& inQueue) override {
        state_->clearCommErrorCalls++;
        state_->clock.Advance(1);
        bool ok = Live() && !state_->clearCommErrorFails;
        if (ok) {
            errors = 0;
            inQueue =
                state_->reportedQueueCount >= 0 ? uint32_t(state_->reportedQueueCount) : state_->Arrived();
        }
        return Result(ok);
    }
    bool Read(void* buffer, uint32_t count, uint32_t& read) override {
        bool ok = Live();
        read = 0;
        std::vector<uint8_t> got;
        if (ok) {
            uint32_t n = std::min(count, state_->Arrived());
            for (uint32_t i = 0; i < n; ++i) {
                got.push_back(state_->input.front().byte);
                state_->input.pop_front();
            }
            std::copy(got.begin(), got.end(), static_cast<uint8_t*>(buffer));
            read = n;
        }
        auto& e = state_->Log(LineEvent::Kind::Read, ok);
        e.value = count;
        e.bytes = std::move(got);
        return Result(ok);
    }
    bool Write(const void* buffer, uint32_t count, uint32_t& written) override {
        bool ok = Live();
        written = ok ? count : 0;
        const auto* p = static_cast<const uint8_t*>(buffer);
        std::vector<uint8_t> bytes(p, p + count);
        state_->Log(LineEvent::Kind::Write, ok).bytes = bytes;
        if (!ok)
            return Result(false);
        state_->clock.Advance(state_->writeDelay);
        uint8_t parity = state_->dcb.Parity;
        if (!state_->script.empty()) {
            auto answer = std::move(state_->script.front());
            state_->script.pop_front();
            state_->Queue(answer, 0);
        } else if (state_->rule) {
            auto rule = state_->rule;
            if (state_->owner)
                (*rule)(*state_->owner, bytes, parity);
        }
        return true;
    }
    bool Close() override {
        if (!Live())
            return Result(false);
        if (state_->closeFailures > 0) {
            state_->closeFailures--;
            state_->Log(LineEvent::Kind::Close, false);
            platform::SetLastSystemError(IoFailure);
            return false;
        }
        state_->open = false;
        state_->Log(LineEvent::Kind::Close, true);
        return true;
    }

private:
    bool Live() const { return state_->open && state_->generation == generation_; }
    bool Result(bool ok) const {
        if (!ok)
            platform::SetLastSystemError(InvalidHandle);
        return ok;
    }

    std::shared_ptr<ScriptedLine::State> state_;
    uint64_t generation_;
};

} // namespace

ScriptedLine::ScriptedLine(platform::VirtualClock& clock) : state_(std::make_shared<State>(clock)) {
    state_->owner = this;
    platform::InstallSerialPortFactory(
        [state = state_](const std::string& name) -> std::unique_ptr<platform::SerialPort> {
            uint32_t error = state->openError ? state->openError : state->open ? AccessDenied : 0;
            state->Log(LineEvent::Kind::Open, error == 0).name = name;
            if (error) {
                platform::SetLastSystemError(error);
                return nullptr;
            }
            state->open = true;
            state->generation++;
            state->input.clear();
            return std::make_unique<ScriptedPort>(state);
        });
}

ScriptedLine::~ScriptedLine() {
    platform::InstallSerialPortFactory({});
    state_->owner = nullptr;
    state_->open = false; // ports left with the driver answer as closed handles
}

void ScriptedLine::FailOpen(uint32_t systemError) {
    state_->openError = systemError;
}
void ScriptedLine::FailClose(int times) {
    state_->closeFailures = times;
}
void ScriptedLine::ReportQueueCount(int64_t count) {
    state_->reportedQueueCount = count;
}
void ScriptedLine::FailClearCommError(bool fail) {
    state_->clearCommErrorFails = fail;
}

void ScriptedLine::Answer(const std::vector<uint8_t>& bytes, uint32_t delay) {
    state_->Queue(bytes, delay);
}
void ScriptedLine::AnswerNextWrites(const std::vector<std::vector<uint8_t>>& answers) {
    for (const auto& a : answers)
        state_->script.push_back(a);
}
void ScriptedLine::SetRule(Rule rule) {
    state_->rule = rule ? std::make_shared<Rule>(std::move(rule)) : nullptr;
}
void ScriptedLine::SetWriteDelay(uint32_t milliseconds) {
    state_->writeDelay = milliseconds;
}

bool ScriptedLine::IsOpen() const {
    return state_->open;
}
const platform::Dcb& ScriptedLine::CommState() const {
    return state_->dcb;
}
const platform::CommTimeouts& ScriptedLine::Timeouts() const {
    return state_->timeouts;
}
uint32_t ScriptedLine::InputQueueSize() const {
    return state_->inQueue;
}
uint32_t ScriptedLine::OutputQueueSize() const {
    return state_->outQueue;
}
bool ScriptedLine::Dtr() const {
    return state_->dtr;
}
uint32_t ScriptedLine::Waiting() const {
    return state_->Arrived();
}
uint64_t ScriptedLine::Now() const {
    return state_->Now();
}

const std::vector<LineEvent>& ScriptedLine::Events() const {
    return state_->events;
}

std::vector<LineEvent> ScriptedLine::EventsOf(LineEvent::Kind kind) const {
    std::vector<LineEvent> out;
    for (const auto& e : state_->events)
        if (e.kind == kind)
            out.push_back(e);
    return out;
}

std::vector<std::vector<uint8_t>> ScriptedLine::Written() const {
    std::vector<std::vector<uint8_t>> out;
    for (const auto& e : state_->events)
        if (e.kind == LineEvent::Kind::Write)
            out.push_back(e.bytes);
    return out;
}

uint64_t ScriptedLine::ClearCommErrorCalls() const {
    return state_->clearCommErrorCalls;
}
void ScriptedLine::ClearEvents() {
    state_->events.clear();
    state_->clearCommErrorCalls = 0;
}

} // namespace testsupport
