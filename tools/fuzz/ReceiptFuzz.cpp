// Fuzz target: one sale on the simulated register in process, with the faults the input strikes at
// the frames it names (ReceiptInput.h), then the cashier's retry of the same receipt while the
// answer was False, once the register answers again. What the answers promise is the oracle,
// judged from the register's side: True means that a receipt of this sale is closed; False while
// the register could be read means that none is; one sale never closes two receipts, across the
// run and the retry; every run ends within a bound of virtual time. The register could not be
// read where the plan made it silent, where it printed answering nothing, and from the moment the
// plan spoilt every status answer; a first run blind for longer than the driver's print wait may
// answer False for a receipt it closed, and the retry then finds it.
#include "FuzzLine.h"
#include "ReceiptInput.h"
#include "driver/Check.h"
#include "driver/DriverState.h"
#include "driver/Waits.h"
#include "driver/ZOR100KClass.h"
#include "tracelog/TraceLog.h"
#include "zorsim/Commands.h"
#include "zorsim/Line.h"
#include "zorsim/ReceiptMoment.h"
#include "zorsim/Register.h"
#include "zorsim/StrikePlan.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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
constexpr uint32_t PollCycle = driver::Waits::PrintPoll + 3 * driver::Waits::Status;

std::vector<sim::Strike> ReadStrikes(std::span<const uint8_t> bytes) {
    std::vector<sim::Strike> strikes;
    for (std::size_t at = 0; at + In::EventBytes <= bytes.size() && strikes.size() < In::MaxEvents;
         at += In::EventBytes) {
        uint8_t kind = bytes[at + 2];
        uint8_t parameter = (kind >> In::ParameterShift) & In::ParameterMask;
        sim::Strike s{In::Commands[bytes[at] % In::Commands.size()], bytes[at + 1],
                      In::Kinds[(kind & In::KindMask) % In::Kinds.size()]};
        if (s.kind == sim::StrikeKind::FallSilent)
            s.value = In::Silences[parameter];
        else if (s.kind == sim::StrikeKind::CorruptAnswer)
            s.value = In::CorruptStates[parameter];
        s.always = (kind & In::Always) != 0;
        strikes.push_back(s);
    }
    return strikes;
}

// When the register could not be read, from its own side: the stretches in which it answered no
// selection, and the moments from which the plan spoilt every frame of a command.
class Blindness {
public:
    void Silent(uint32_t from, uint32_t milliseconds) { spans_.insert({from, from + milliseconds}); }
    // A print: memory reads go unanswered.
    void Printing(uint32_t from, uint32_t milliseconds) {
        prints_.insert({from, from + milliseconds});
        printEnd_ = std::max(printEnd_, from + milliseconds);
    }
    // A memory read whose data changed with its checksum made to match: a lie no driver can see.
    void Lie(uint8_t command, uint32_t tick) {
        lies_.insert(tick);
        if (command == sim::Command::ReadEeprom && !journalLied_)
            journalLied_ = tick;
    }
    // Frames of the command spoilt from here on. A journal that cannot be read for good excuses
    // nothing: the driver sees its reads fail and keeps the receipt out.
    void ForGood(uint8_t command, uint32_t tick) {
        forGood_.insert(tick);
        if (command == sim::Command::Status && !statusLost_)
            statusLost_ = tick;
    }
    // The register executed a close frame (the print key, the cashless close).
    void CloseFrame(uint32_t tick) { closeFrames_.push_back(tick); }

    // The longest stretch between the ticks in which the register's state could not be read.
    // Stretches less than one poll cycle of the print wait apart (its pause and the status
    // query's three waits) are one: a register readable for less than that between two blind
    // stretches is one that a poll at the protocol's rate may miss.
    uint32_t Longest(uint32_t from, uint32_t to) const {
        std::vector<std::pair<uint32_t, uint32_t>> stretches;
        for (auto [a, b] : spans_)
            if (b > from && a < to)
                stretches.push_back({std::max(a, from), std::min(b, to)});
        if (statusLost_ && *statusLost_ < to)
            stretches.push_back({std::max(*statusLost_, from), to});
        std::sort(stretches.begin(), stretches.end());
        uint32_t longest = 0;
        std::optional<std::pair<uint32_t, uint32_t>> run;
        for (auto s : stretches) {
            if (run && s.first <= run->second + PollCycle)
                run->second = std::max(run->second, s.second);
            else
                run = s;
            longest = std::max(longest, run->second - run->first);
        }
        return longest;
    }
    // Whether anything kept the register from being read between the ticks, its memory included,
    // or made a read of it lie.
    bool Any(uint32_t from, uint32_t to) const {
        for (auto [a, b] : prints_)
            if (b > from && a < to)
                return true;
        return Longest(from, to) > 0 || forGood_.lower_bound(from) != forGood_.upper_bound(to) ||
               lies_.lower_bound(from) != lies_.upper_bound(to);
    }
    // When the register answers everything again: its silences over and its print done.
    uint32_t AnswersAgainAt() const {
        uint32_t at = printEnd_;
        for (auto [a, b] : spans_)
            at = std::max(at, b);
        return at;
    }
    // A read of the journal lied before the close frame that closed the sale's receipt at closedAt
    // (the last close frame before it): the first free slot the driver keeps as evidence may then
    // be wrong, so a close it did not see may leave no trace it can trust. Later reads are the
    // driver's to check: it reads the slots whole.
    bool JournalLiedBefore(uint32_t closedAt) const {
        std::optional<uint32_t> close;
        for (uint32_t tick : closeFrames_)
            if (tick <= closedAt)
                close = tick;
        return journalLied_ && close && *journalLied_ <= *close;
    }

private:
    std::set<std::pair<uint32_t, uint32_t>> spans_, prints_;
    std::multiset<uint32_t> forGood_, lies_;
    std::optional<uint32_t> statusLost_;
    uint32_t printEnd_ = 0;
    std::optional<uint32_t> journalLied_;
    std::vector<uint32_t> closeFrames_;
};

// What the plan's strikes and the register's prints keep from being read, as they happen.
sim::StrikePlan::Hook Watch(Blindness& blind) {
    return [&blind](sim::Register& r, uint8_t command, const sim::Strike* s) {
        const uint32_t now = platform::TickCount();
        if (s && s->always)
            blind.ForGood(command, now);
        if (s && s->kind == sim::StrikeKind::FallSilent)
            blind.Silent(now, s->value);
        if (s && s->kind == sim::StrikeKind::CorruptAnswer && command != sim::Command::Status)
            blind.Lie(command, now);
        const bool printKey = command == sim::Command::KeyTransit && !r.keys.empty() &&
                              r.keys.back() == std::vector<uint8_t>{sim::Key::Print};
        if (printKey || command == sim::Command::CashlessClose)
            blind.CloseFrame(now);
        const sim::ReceiptState& receipt = r.receipt;
        if (receipt.printing) {
            blind.Printing(receipt.printStart, receipt.printTime);
            if (receipt.silentWhilePrinting)
                blind.Silent(receipt.printStart, receipt.printTime);
        }
    };
}

struct Header {
    uint8_t reg, receipt, retry;
};

sim::ReceiptSettings SettingsOf(const Header& h) {
    sim::ReceiptSettings s;
    s.sanctionState = In::SanctionStates[h.reg >> In::SanctionShift];
    s.closeTime = In::CloseTimes[(h.receipt & In::CloseTimeMask) + (h.retry & In::LongClose ? 4 : 0)];
    s.printsOnSanction = h.receipt & In::PrintsOnSanction;
    s.silentWhilePrinting = h.receipt & In::SilentWhilePrinting;
    s.printTime = In::PrintTimes[((h.receipt >> In::PrintTimeShift) & In::PrintTimeMask) +
                                 (h.retry & In::LongPrint ? 4 : 0)];
    return s;
}

void Configure(sim::Register& reg, const Header& h) {
    sim::ReceiptState& r = reg.receipt;
    r.dropsOnWorkModeZero = h.reg & In::DropsOnWorkModeZero;
    r.closedState = h.reg & In::ClosedStateNine ? sim::State::ClosedToo : sim::State::Closed;
    sim::Apply(SettingsOf(h), r);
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

// A register blind for as long as the print wait's limit is a dead line to the driver, less one
// poll cycle: a look's limit runs from the read that failed, which may come up to a cycle before
// the register went blind.
uint32_t DeadLine(int32_t lines) {
    return uint32_t(lines) * driver::Waits::PrintTimePerLine + driver::Waits::PrintTimeBase - PollCycle;
}

// When a close still going on will have closed and printed its receipt.
uint32_t EndOfSlowClose(const sim::Register& reg) {
    const sim::ReceiptState& r = reg.receipt;
    if (!r.closing || !r.open)
        return 0;
    return r.closingEnd + r.printTimeBase + r.printTimePerLine * uint32_t(r.open->lines.size());
}

std::string Answer(const char* run, bool ok) {
    return std::string(run) + " answered " +
           (ok ? "True" : "False with code " + std::to_string(driver::LastError));
}

struct Outcome {
    bool ok;
    std::size_t closed; // receipts the register closed meanwhile
    uint32_t start, end;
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

// Receipts that closed from the tick on, before the other: a slow close counts when it was due,
// whichever frame made the register notice.
std::size_t ClosedBetween(const sim::Register& reg, uint32_t from, uint32_t to) {
    std::size_t n = 0;
    for (const sim::Receipt& r : reg.receipt.receipts)
        n += r.closedAt >= from && r.closedAt < to ? 1 : 0;
    return n;
}

// When the first receipt closed from the tick on; the tick itself when none did.
uint32_t FirstClosedAt(const sim::Register& reg, uint32_t from) {
    std::optional<uint32_t> first;
    for (const sim::Receipt& r : reg.receipt.receipts)
        if (r.closedAt >= from && (!first || r.closedAt < *first))
            first = r.closedAt;
    return first.value_or(from);
}

Outcome RunPrint(driver::TCheck& check, const sim::Line& line, const sim::Register& reg,
                 std::size_t& listed) {
    const uint32_t start = platform::TickCount();
    bool ok = check.Print(true);
    ListFrames(line, listed);
    if (!ok && (driver::LastError <= driver::ErrOk || driver::LastError >= int32_t(driver::ErrorCount)))
        fuzz::Finding(Answer("a Print", ok) + ", a code of no error");
    const uint32_t end = platform::TickCount() + 1;
    return {ok, ClosedBetween(reg, start, end), start, end};
}

// The first run: its True closed a receipt, its False closed none unless the register could not be
// read for longer than the print wait. Its attempts close one receipt at most, unless a read of the
// journal lied before the close that the register took (as for the retry).
void JudgeFirst(const Outcome& o, const Blindness& blind, uint32_t deadLine, uint32_t firstClosedAt) {
    if (o.ok && o.closed == 0)
        fuzz::Finding(Answer("Print", o.ok) + " with no receipt closed");
    if (o.closed > 1 && !blind.JournalLiedBefore(firstClosedAt))
        fuzz::Finding(Answer("Print", o.ok) + " with " + std::to_string(o.closed) + " receipts closed");
    if (!o.ok && o.closed > 0 && blind.Longest(o.start, o.end) < deadLine)
        fuzz::Finding(Answer("Print", o.ok) + " although the register closed the receipt and could be read");
}

// The retry: the sale has at most one receipt, True only with one, False only without one unless
// the register could not be read during the retry (for a receipt the retry itself closed: for
// longer than the print wait). Where a read of the journal lied (its data changed, its checksum
// made to match) before the close that the register took went out, a close the driver did not see
// leaves no trace it could trust, and the retry may enter the receipt again.
void JudgeRetry(const Outcome& first, const Outcome& retry, const Blindness& blind, uint32_t deadLine,
                uint32_t firstClosedAt) {
    const std::size_t closed = first.closed + retry.closed;
    if (retry.ok && closed == 0)
        fuzz::Finding(Answer("the retry", retry.ok) + " with no receipt of the sale closed");
    if (!retry.ok && retry.closed > 0 && blind.Longest(retry.start, retry.end) < deadLine)
        fuzz::Finding(Answer("the retry", retry.ok) +
                      " although the register closed the receipt and could be read");
    if (blind.JournalLiedBefore(firstClosedAt))
        return;
    if (closed > 1)
        fuzz::Finding("one sale closed " + std::to_string(closed) + " receipts");
    if (!retry.ok && first.closed > 0 && !blind.Any(retry.start, retry.end))
        fuzz::Finding(Answer("the retry", retry.ok) +
                      " although the first run's receipt is closed and the register could be read");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < In::HeaderBytes)
        return 0;
    const Header header{data[0], data[1], data[2]};
    driver::ResetDriverState();
    tracelog::ResetTraceState();
    tracelog::TraceEnabled = false;
    {
        fuzz::BoundedClock clock(VirtualTimeBound);
        platform::ScopedClock scoped(clock);
        sim::Line line;
        sim::ScopedInstall install(line, 1);
        sim::Register reg = sim::Register::OfModel(In::Models[header.reg & In::ModelMask], NetNumber);
        line.Attach(reg);
        driver::TZOR100K k;
        if (!k.Connect())
            fuzz::Finding("no connection to a sound register");
        Configure(reg, header);
        Blindness blind;
        sim::StrikePlan plan(
            reg, ReadStrikes(std::span<const uint8_t>(data + In::HeaderBytes, size - In::HeaderBytes)),
            Watch(blind));
        FillReceipt(*k.Check, header.reg, header.receipt);
        const uint32_t deadLine = DeadLine(k.Check->Count);

        std::size_t listed = line.Log().size();
        Outcome first = RunPrint(*k.Check, line, reg, listed);
        JudgeFirst(first, blind, deadLine, FirstClosedAt(reg, first.start));
        if (!first.ok) {
            // The cashier prints the same receipt again, once the register answers again.
            uint32_t back = std::max(blind.AnswersAgainAt(), EndOfSlowClose(reg));
            if (int32_t(back - platform::TickCount()) > 0)
                platform::Sleep(back - platform::TickCount());
            platform::Sleep(In::RetryPauses[header.retry & In::RetryPauseMask]);
            Outcome retry = RunPrint(*k.Check, line, reg, listed);
            first.closed = ClosedBetween(reg, first.start, retry.start); // a slow close due meanwhile
            JudgeRetry(first, retry, blind, deadLine, FirstClosedAt(reg, first.start));
        }
        k.Disconnect();
    }
    driver::ResetDriverState();
    return 0;
}
