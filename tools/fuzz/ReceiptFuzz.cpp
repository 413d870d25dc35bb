// Fuzz target: one sale on the simulated register in process, with the faults the input strikes at
// the frames it names (ReceiptInput.h), then the cashier's retry while the answer was False. What
// the answers promise is the oracle: True means that the register closed the receipt of that run,
// False on a line that answered that it closed none, one sale gives at most one receipt, and every
// run ends within a bound of virtual time. A register whose state the driver cannot read for longer
// than its print wait is a dead line: behind it a False cannot see the close.
#include "FuzzLine.h"
#include "ReceiptInput.h"
#include "driver/Check.h"
#include "driver/DriverState.h"
#include "driver/Waits.h"
#include "driver/ZOR100KClass.h"
#include "tracelog/TraceLog.h"
#include "zorsim/Commands.h"
#include "zorsim/Line.h"
#include "zorsim/Register.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace {

namespace In = fuzz::ReceiptInput;
using driver::Money;
using driver::TSaleSlot;

// Far beyond both runs' own waits with every event a silence of the longest kind.
constexpr uint64_t VirtualTimeBound = 8ull * 60 * 60 * 1000;
constexpr int NetNumber = 0;

struct Event {
    uint8_t command;
    int occurrence;
    uint8_t kind;
    uint8_t parameter;
    bool always;
};

std::vector<Event> ReadEvents(std::span<const uint8_t> bytes) {
    std::vector<Event> events;
    for (std::size_t at = 0; at + In::EventBytes <= bytes.size() && events.size() < In::MaxEvents;
         at += In::EventBytes) {
        uint8_t kind = bytes[at + 2];
        events.push_back({In::Commands[bytes[at] % In::Commands.size()], bytes[at + 1],
                          uint8_t((kind & In::KindMask) % In::Kind::Count),
                          uint8_t((kind >> In::ParameterShift) & In::ParameterMask),
                          (kind & In::Always) != 0});
    }
    return events;
}

// A status answer corrupted with its checksum made to match is a lie that the protocol gives no
// driver a way to see: a corrupted status answer fails its checksum.
sim::FaultKind FaultOf(uint8_t kind, uint8_t command) {
    if (kind == In::Kind::CorruptAnswer && command == sim::Command::Status)
        return sim::FaultKind::WrongAnswerChecksum;
    switch (kind) {
    case In::Kind::LostEcho:
        return sim::FaultKind::LostEcho;
    case In::Kind::WrongEcho:
        return sim::FaultKind::WrongEcho;
    case In::Kind::NoAnswer:
        return sim::FaultKind::NoAnswer;
    case In::Kind::CorruptAnswer:
        return sim::FaultKind::CorruptAnswer;
    case In::Kind::WrongChecksum:
        return sim::FaultKind::WrongAnswerChecksum;
    default:
        return sim::FaultKind::ShortAnswer;
    }
}

// Wraps every command of the register so that the events strike the frames they name. Occurrences
// count from the moment the plan is armed.
class FaultPlan {
public:
    FaultPlan(sim::Register& reg, std::vector<Event> events) : events_(std::move(events)) {
        for (int command = 0; command < 256; ++command) {
            const sim::CommandHandler* handler = reg.Handler(uint8_t(command));
            if (!handler)
                continue;
            reg.SetHandler(uint8_t(command), [this, base = *handler, command = uint8_t(command)](
                                                 sim::Register& r, const sim::Request& q) {
                return Strike(base, command, r, q);
            });
        }
    }
    // Status frames that an event spoilt, by the tick they came.
    bool Spoilt(uint32_t tick) const { return spoiltStatus_.count(tick) > 0; }

private:
    const Event* Match(uint8_t command, int occurrence) const {
        for (const Event& e : events_)
            if (e.command == command &&
                (occurrence == e.occurrence || (e.always && occurrence > e.occurrence)))
                return &e;
        return nullptr;
    }

    sim::Reply Strike(const sim::CommandHandler& base, uint8_t command, sim::Register& r,
                      const sim::Request& q) {
        r.ClearFaults(); // a fault that found nothing to strike in its frame strikes no other
        const Event* e = Match(command, seen_[command]++);
        if (!e)
            return base(r, q);
        if (command == sim::Command::Status && e->kind != In::Kind::FallSilent && e->kind != In::Kind::Refuse)
            spoiltStatus_.insert(platform::TickCount());
        switch (e->kind) {
        case In::Kind::NoEcho:
            return sim::Reply::Ignore();
        case In::Kind::Refuse:
            if (command == sim::Command::CashlessClose)
                return sim::Reply::Answer({0x00});
            return base(r, q);
        case In::Kind::FallSilent: {
            sim::Reply reply = base(r, q);
            uint32_t silence = In::Silences[e->parameter];
            r.FallSilent(silence);
            return reply;
        }
        default:
            r.AddFault({FaultOf(e->kind, command), 1, command});
            return base(r, q);
        }
    }

    std::vector<Event> events_;
    std::map<uint8_t, int> seen_;
    std::multiset<uint32_t> spoiltStatus_;
};

// The longest stretch from the moment the driver could not read the register's state (a
// selection unanswered, a status answer spoilt) to its next status answer read whole, between
// the ticks. A register blind for longer than the driver's print wait is a dead line to it.
uint32_t LongestBlindness(const sim::Line& line, const FaultPlan& plan, uint32_t from, uint32_t to) {
    std::optional<uint32_t> since;
    uint32_t longest = 0;
    for (const sim::LoggedFrame& f : line.Log()) {
        if (int32_t(f.tick - from) < 0 || int32_t(f.tick - to) > 0)
            continue;
        bool status =
            f.parity == sim::Parity::Space && f.bytes.size() > 1 && f.bytes[1] == sim::Command::Status;
        bool blind = (f.parity == sim::Parity::Mark && f.answeredBy < 0) || (status && plan.Spoilt(f.tick));
        if (blind && !since)
            since = f.tick;
        else if (status && !blind && since) {
            longest = std::max(longest, f.tick - *since);
            since.reset();
        }
    }
    if (since)
        longest = std::max(longest, to - *since);
    return longest;
}

void Configure(sim::Register& reg, uint8_t registerByte, uint8_t receiptByte) {
    sim::ReceiptState& r = reg.receipt;
    r.dropsOnWorkModeZero = registerByte & In::DropsOnWorkModeZero;
    r.closedState = registerByte & In::ClosedStateNine ? sim::State::ClosedToo : sim::State::Closed;
    r.sanctionState = In::SanctionStates[registerByte >> In::SanctionShift];
    r.closeTime = In::CloseTimes[receiptByte & In::CloseTimeMask];
    r.printsOnSanction = receiptByte & In::PrintsOnSanction;
    r.silentWhilePrinting = receiptByte & In::SilentWhilePrinting;
    r.printTimeBase = In::PrintTimes[(receiptByte >> In::PrintTimeShift) & In::PrintTimeMask];
}

void FillReceipt(driver::TCheck& check, uint8_t registerByte, uint8_t receiptByte) {
    check.AddSale(TSaleSlot{"MILK", Money::Parse("12.34"), Money::Parse("1"), 1});
    if (!(receiptByte & In::OneLine)) {
        check.AddSale(TSaleSlot{"BREAD", Money::Parse("2.50"), Money::Parse("2"), 2});
        check.AddSale(TSaleSlot{"CHEESE", Money::Parse("100.00"), Money::Parse("0.125"), 3});
    }
    check.AddTitleLine("SHOP");
    if (receiptByte & In::Discount)
        check.SetDiscount(-5);
    check.Credit = registerByte & In::Cashless;
    check.SetReturn(registerByte & In::Return);
}

// The print wait's limit: a register silent for longer is a dead line to the driver.
uint32_t DeadLine(int32_t lines) {
    return uint32_t(lines) * driver::Waits::PrintTimePerLine + driver::Waits::PrintTimeBase;
}

std::string Answer(bool ok) {
    return ok ? "True" : "False with code " + std::to_string(driver::LastError);
}

struct Outcome {
    bool ok;
    std::size_t closed; // receipts the register closed meanwhile
    bool deadLine;      // blind past the print wait's limit meanwhile
};

// ZOR_RECEIPT_FUZZ_VERBOSE=1 lists every frame from the first one not yet listed, with its time,
// to read a finding by.
void ListFrames(const sim::Line& line, std::size_t& listed) {
    const auto& log = line.Log();
    if (!std::getenv("ZOR_RECEIPT_FUZZ_VERBOSE")) {
        listed = log.size();
        return;
    }
    for (; listed < log.size(); ++listed) {
        const sim::LoggedFrame& f = log[listed];
        std::fprintf(stderr, "%8u %s", unsigned(f.tick), f.parity == sim::Parity::Mark ? "@" : " ");
        for (uint8_t b : f.bytes)
            std::fprintf(stderr, " %02X", unsigned(b));
        std::fprintf(stderr, f.parity == sim::Parity::Mark && f.answeredBy < 0 ? "  (no answer)\n" : "\n");
    }
}

Outcome RunPrint(driver::TCheck& check, const sim::Line& line, sim::Register& reg, const FaultPlan& plan) {
    const std::size_t before = reg.receipt.receipts.size();
    const int32_t lines = check.Count;
    const uint32_t start = platform::TickCount();
    Outcome o{check.Print(true), 0, false};
    o.closed = reg.receipt.receipts.size() - before;
    o.deadLine = LongestBlindness(line, plan, start, platform::TickCount()) >= DeadLine(lines);
    return o;
}

// The promise of one Print's answer. After a dead line a receipt of the run before may close
// meanwhile, so only a True that closed nothing is held against the retry then.
void Judge(const Outcome& o, const char* run, bool afterDeadLine) {
    std::string what = std::string(run) + " answered " + Answer(o.ok);
    if (!o.ok && (driver::LastError <= driver::ErrOk || driver::LastError >= int32_t(driver::ErrorCount)))
        fuzz::Finding(what + ", a code of no error");
    if (o.ok && o.closed == 0)
        fuzz::Finding(what + " with no receipt closed");
    if (afterDeadLine)
        return;
    if (o.closed > 1)
        fuzz::Finding(what + " with " + std::to_string(o.closed) + " receipts closed");
    if (!o.ok && o.closed > 0 && !o.deadLine)
        fuzz::Finding(what + " although the register closed the receipt and the line answered");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const uint8_t registerByte = data[0], receiptByte = data[1];
    driver::ResetDriverState();
    tracelog::ResetTraceState();
    tracelog::TraceEnabled = false;
    {
        fuzz::BoundedClock clock(VirtualTimeBound);
        platform::ScopedClock scoped(clock);
        sim::Line line;
        sim::ScopedInstall install(line, 1);
        sim::Register reg = sim::Register::OfModel(In::Models[registerByte & In::ModelMask], NetNumber);
        line.Attach(reg);
        driver::TZOR100K k;
        if (!k.Connect())
            fuzz::Finding("no connection to a sound register");
        Configure(reg, registerByte, receiptByte);
        FaultPlan plan(reg, ReadEvents(std::span<const uint8_t>(data + 2, size - 2)));
        FillReceipt(*k.Check, registerByte, receiptByte);

        std::size_t listed = line.Log().size();
        Outcome first = RunPrint(*k.Check, line, reg, plan);
        ListFrames(line, listed);
        Judge(first, "Print", false);
        if (!first.ok) {
            // The cashier prints the same receipt again.
            Outcome retry = RunPrint(*k.Check, line, reg, plan);
            ListFrames(line, listed);
            Judge(retry, "the retry", first.deadLine);
            if (!first.deadLine && first.closed + retry.closed > 1)
                fuzz::Finding("one sale closed " + std::to_string(first.closed + retry.closed) + " receipts");
        }
        k.Disconnect();
    }
    driver::ResetDriverState();
    return 0;
}
