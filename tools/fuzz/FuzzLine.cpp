#include "FuzzLine.h"

#include "platform/SystemError.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>

namespace fuzz {

namespace {
constexpr uint32_t AccessDenied = 5;
constexpr uint32_t InvalidHandle = 6;

// Request frames: [L][command][data][checksum].
constexpr std::size_t FrameCommandAt = 1;
constexpr uint8_t CmdTransitKey = 0x11;
constexpr uint8_t CmdCloseCashless = 0x19;
constexpr uint8_t KeyPrint = 31;
constexpr std::size_t KeyFrameBytes = 4;

bool IsCloseStep(const std::vector<uint8_t>& frame) {
    if (frame.size() <= FrameCommandAt)
        return false;
    uint8_t command = frame[FrameCommandAt];
    return command == CmdCloseCashless ||
           (command == CmdTransitKey && frame.size() == KeyFrameBytes && frame[2] == KeyPrint);
}

uint8_t AnswerChecksum(uint8_t length, const uint8_t* data) {
    uint8_t sum = length;
    for (uint8_t i = 0; i < length; ++i)
        sum = uint8_t(sum + data[i]);
    return uint8_t(0xFF - sum);
}
} // namespace

void Finding(const std::string& what) {
    std::fprintf(stderr, "==driver fuzz finding== %s\n", what.c_str());
    std::abort();
}

void BoundedClock::CheckBound() const {
    if (Elapsed() > bound_)
        Finding("no end within " + std::to_string(bound_) + " ms of virtual time");
}

struct FuzzLine::State {
    State(BoundedClock& c, std::span<const uint8_t> a) : clock(c), answers(a) {}

    struct Pending {
        uint64_t at;
        uint8_t byte;
    };

    BoundedClock& clock;
    std::span<const uint8_t> answers;
    std::size_t next = 0;
    bool open = false;
    uint64_t generation = 0;
    platform::Dcb dcb;
    std::deque<Pending> input;
    int closesTaken = 0;

    uint32_t Arrived() const {
        uint64_t now = clock.Elapsed();
        return uint32_t(
            std::count_if(input.begin(), input.end(), [&](const Pending& p) { return p.at <= now; }));
    }
    std::size_t Left() const { return answers.size() - next; }
    uint8_t Take() { return next < answers.size() ? answers[next++] : 0; }
    void Queue(uint8_t byte, uint32_t delay) {
        uint64_t at = clock.Elapsed() + delay;
        if (!input.empty())
            at = std::max(at, input.back().at); // a line delivers in order
        input.push_back({at, byte});
    }

    // Queues the answer to a write; answers whether it began with the right echo at once.
    bool AnswerWrite(const std::vector<uint8_t>& written) {
        bool first = true, echoed = false;
        for (bool more = true; more && Left() > 0;) {
            uint8_t head = Take();
            more = head & Answer::More;
            uint32_t delay = ((head >> Answer::DelayShift) & Answer::DelayMask) * Answer::DelayStep;
            uint8_t kind = head & Answer::KindMask;
            if (kind == Answer::Silence)
                continue;
            if (kind != Answer::Raw) {
                Queue(written.back(), delay);
                echoed = first ? delay == 0 : echoed;
                first = false;
            }
            uint8_t n = Take();
            std::size_t count = std::min<std::size_t>(n, Left());
            const uint8_t* bytes = answers.data() + next;
            if (kind == Answer::EchoFrame)
                Queue(n, delay);
            for (std::size_t i = 0; i < count; ++i) {
                if (first)
                    echoed = bytes[i] == written.back() && delay == 0;
                first = false;
                Queue(bytes[i], delay);
            }
            next += count;
            if (kind == Answer::EchoFrame)
                Queue(count == n ? AnswerChecksum(n, bytes) : 0, delay);
        }
        return echoed;
    }
};

namespace {

class FuzzPort : public platform::SerialPort {
public:
    explicit FuzzPort(std::shared_ptr<FuzzLine::State> state)
        : state_(std::move(state)), generation_(state_->generation) {}
    ~FuzzPort() override {
        if (Live())
            state_->open = false;
    }

    bool SetupComm(uint32_t, uint32_t) override { return Result(Live()); }
    bool GetCommState(platform::Dcb& dcb) override {
        if (Live())
            dcb = state_->dcb;
        return Result(Live());
    }
    bool SetCommState(const platform::Dcb& dcb) override {
        if (Live())
            state_->dcb = dcb;
        return Result(Live());
    }
    bool GetCommTimeouts(platform::CommTimeouts&) override { return Result(Live()); }
    bool SetCommTimeouts(const platform::CommTimeouts&) override { return Result(Live()); }
    bool PurgeComm(uint32_t flags) override {
        if (Live() && (flags & (platform::PURGE_RXCLEAR | platform::PURGE_RXABORT))) {
            uint64_t now = state_->clock.Elapsed();
            while (!state_->input.empty() && state_->input.front().at <= now)
                state_->input.pop_front();
        }
        return Result(Live());
    }
    bool EscapeCommFunction(uint32_t) override { return Result(Live()); }
    bool ClearCommError(uint32_t& errors, uint32_t& inQueue) override {
        state_->clock.Advance(1);
        state_->clock.CheckBound();
        if (Live()) {
            errors = 0;
            inQueue = state_->Arrived();
        }
        return Result(Live());
    }
    bool Read(void* buffer, uint32_t count, uint32_t& read) override {
        read = 0;
        if (!Live())
            return Result(false);
        auto* out = static_cast<uint8_t*>(buffer);
        for (uint32_t n = std::min(count, state_->Arrived()); read < n; ++read) {
            out[read] = state_->input.front().byte;
            state_->input.pop_front();
        }
        return true;
    }
    bool Write(const void* buffer, uint32_t count, uint32_t& written) override {
        written = 0;
        if (!Live())
            return Result(false);
        const auto* p = static_cast<const uint8_t*>(buffer);
        std::vector<uint8_t> bytes(p, p + count);
        written = count;
        if (bytes.empty())
            return true;
        bool taken = state_->AnswerWrite(bytes);
        if (taken && state_->dcb.Parity == platform::SPACEPARITY && IsCloseStep(bytes))
            state_->closesTaken++;
        return true;
    }
    bool Close() override {
        if (!Live())
            return Result(false);
        state_->open = false;
        return true;
    }

private:
    bool Live() const { return state_->open && state_->generation == generation_; }
    bool Result(bool ok) const {
        if (!ok)
            platform::SetLastSystemError(InvalidHandle);
        return ok;
    }

    std::shared_ptr<FuzzLine::State> state_;
    uint64_t generation_;
};

} // namespace

FuzzLine::FuzzLine(BoundedClock& clock, std::span<const uint8_t> answers)
    : state_(std::make_shared<State>(clock, answers)) {
    platform::InstallSerialPortFactory(
        [state = state_](const std::string&) -> std::unique_ptr<platform::SerialPort> {
            if (state->open) {
                platform::SetLastSystemError(AccessDenied);
                return nullptr;
            }
            state->open = true;
            state->generation++;
            state->input.clear();
            return std::make_unique<FuzzPort>(state);
        });
}

FuzzLine::~FuzzLine() {
    platform::InstallSerialPortFactory({});
    state_->open = false;
}

int FuzzLine::ClosesTaken() const {
    return state_->closesTaken;
}
void FuzzLine::ForgetCloses() {
    state_->closesTaken = 0;
}

} // namespace fuzz
