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

// Request frames: [L][command][data][checksum]; answers: [L][data][K'].
constexpr std::size_t FrameCommandAt = 1;
constexpr uint8_t CmdStatus = 0x0E;
constexpr uint8_t CmdTransitKey = 0x11;
constexpr uint8_t CmdCloseCreditCheck = 0x19;
constexpr uint8_t KeyPrint = 31;
constexpr std::size_t KeyFrameBytes = 4;
constexpr uint8_t CloseRefused = 0;

uint8_t CommandOf(const std::vector<uint8_t>& frame) {
    return frame.size() > FrameCommandAt ? frame[FrameCommandAt] : 0;
}

bool IsCloseStep(const std::vector<uint8_t>& frame) {
    uint8_t command = CommandOf(frame);
    return command == CmdCloseCreditCheck ||
           (command == CmdTransitKey && frame.size() == KeyFrameBytes && frame[2] == KeyPrint);
}

// Register states in which the receipt has left its total: closing, closed, awaiting the sanction
// of a cashless close or of the close.
bool LeftItsTotal(uint8_t state) {
    switch (state) {
    case 1:
    case 4:
    case 8:
    case 9:
    case 14:
    case 15:
        return true;
    default:
        return false;
    }
}

uint8_t AnswerChecksum(uint8_t length, const uint8_t* data) {
    uint8_t sum = length;
    for (uint8_t i = 0; i < length; ++i)
        sum = uint8_t(sum + data[i]);
    return uint8_t(0xFF - sum);
}
std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string text;
    char byte[4];
    for (uint8_t b : bytes) {
        std::snprintf(byte, sizeof byte, "%02X ", unsigned(b));
        text += byte;
    }
    return text;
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

    // The frame last written and the bytes the driver read since, to tell what it was answered.
    std::vector<uint8_t> lastFrame;
    std::vector<uint8_t> readSince;
    // Whether the register's first byte after the frame was its right echo, read by the driver
    // or not: the register took the frame although its echo may come too late.
    bool echoSent = false;
    bool answerBegun = false;
    // A close step of the receipt that the register took, with no status asked since that did
    // not show the receipt as having left its total.
    bool closed = false;
    bool addressPending = false, addressAnswered = false;
    int closesTaken = 0;
    int secondCloses = 0;
    // ZOR_DRIVER_FUZZ_VERBOSE=1 lists every frame and what the driver read after it.
    const bool verbose = std::getenv("ZOR_DRIVER_FUZZ_VERBOSE") != nullptr;

    bool EchoedRight() const { return !readSince.empty() && readSince[0] == lastFrame.back(); }
    // The answer [L][data][K'] after the echo, as the driver read it; false where it read less.
    bool ReadAnswer(uint8_t& length, const uint8_t*& data, uint8_t& checksum) const {
        if (!EchoedRight() || readSince.size() < 2)
            return false;
        length = readSince[1];
        if (readSince.size() < std::size_t(length) + 3)
            return false;
        data = readSince.data() + 2;
        checksum = readSince[std::size_t(length) + 2];
        return true;
    }
    // What the frame last written told about the receipt, once the driver has read its answer.
    void Settle() {
        if (lastFrame.empty())
            return;
        if (verbose)
            std::fprintf(stderr, "  > %s < %s\n", Hex(lastFrame).c_str(), Hex(readSince).c_str());
        uint8_t length = 0, checksum = 0;
        const uint8_t* data = nullptr;
        if (IsCloseStep(lastFrame) && (echoSent || EchoedRight())) {
            // A valid refusal of the cashless close is no close.
            bool refused = CommandOf(lastFrame) == CmdCloseCreditCheck &&
                           ReadAnswer(length, data, checksum) && (length == 0 || data[0] == CloseRefused) &&
                           checksum == AnswerChecksum(length, data);
            if (!refused) {
                closed = true;
                closesTaken++;
            }
        } else if (CommandOf(lastFrame) == CmdStatus) {
            // The driver looked: the receipt stays closed only where the register answered that
            // it has left its total (the state byte, or K' for an answer without data, as the
            // driver decodes it).
            bool answered = ReadAnswer(length, data, checksum);
            if (!answered || !LeftItsTotal(length > 0 ? data[0] : checksum))
                closed = false;
        }
        lastFrame.clear();
    }
    // An address byte (mark parity) that no frame followed: the register did not answer its
    // selection, or answered it as another, refusing or busy register, so the driver could not
    // look; on such a line the driver may go on without having looked.
    void SettleAddress(bool frameFollows) {
        if (addressPending && (!addressAnswered || !frameFollows))
            closed = false;
        addressPending = false;
    }
    void AddressWritten() {
        addressPending = true;
        addressAnswered = false;
        answerBegun = true; // the answer to an address byte is none of a frame's
    }
    // A frame (space parity).
    void FrameWritten(const std::vector<uint8_t>& frame) {
        if (IsCloseStep(frame) && closed)
            secondCloses++;
        lastFrame = frame;
        readSince.clear();
        echoSent = false;
        answerBegun = false;
    }

    uint32_t Arrived() const {
        uint64_t now = clock.Elapsed();
        return uint32_t(
            std::count_if(input.begin(), input.end(), [&](const Pending& p) { return p.at <= now; }));
    }
    std::size_t Left() const { return answers.size() - next; }
    uint8_t Take() { return next < answers.size() ? answers[next++] : 0; }
    void Queue(uint8_t byte, uint32_t delay) {
        if (!answerBegun && !lastFrame.empty())
            echoSent = byte == lastFrame.back();
        answerBegun = true;
        uint64_t at = clock.Elapsed() + delay;
        if (!input.empty())
            at = std::max(at, input.back().at); // a line delivers in order
        input.push_back({at, byte});
    }

    // Queues the answer to a write.
    void AnswerWrite(const std::vector<uint8_t>& written) {
        for (bool more = true; more && Left() > 0;) {
            uint8_t head = Take();
            more = head & Answer::More;
            uint32_t delay = ((head >> Answer::DelayShift) & Answer::DelayMask) * Answer::DelayStep;
            uint8_t kind = head & Answer::KindMask;
            if (kind == Answer::Silence)
                continue;
            if (kind != Answer::Raw) {
                Queue(written.back(), delay);
            }
            uint8_t n = Take();
            std::size_t count = std::min<std::size_t>(n, Left());
            const uint8_t* bytes = answers.data() + next;
            if (kind == Answer::EchoFrame)
                Queue(n, delay);
            for (std::size_t i = 0; i < count; ++i)
                Queue(bytes[i], delay);
            next += count;
            if (kind == Answer::EchoFrame)
                Queue(count == n ? AnswerChecksum(n, bytes) : 0, delay);
        }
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
        if (Live() && (flags & (platform::Purge::RxClear | platform::Purge::RxAbort))) {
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
        state_->readSince.insert(state_->readSince.end(), out, out + read);
        state_->addressAnswered = state_->addressAnswered || read > 0;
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
        // The driver has read what it wanted of the last write's answer before it writes again.
        state_->Settle();
        state_->SettleAddress(state_->dcb.Parity == platform::Parity::Space);
        if (state_->dcb.Parity == platform::Parity::Space)
            state_->FrameWritten(bytes);
        else
            state_->AddressWritten();
        state_->AnswerWrite(bytes);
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

void FuzzLine::PrintBegins() {
    state_->Settle();
    state_->closed = false;
    state_->secondCloses = 0;
}

int FuzzLine::SecondCloses() {
    state_->Settle();
    return state_->secondCloses;
}

} // namespace fuzz
