// Faults at the moments around a receipt's close, on the narrow and the wide models, cash and
// cashless, sale and return: the register ends with exactly one closed receipt, also after a
// cashier's second Print whenever the first answered False, and the answers say what it did. The
// moments the receipt fuzz target's seeds share (zorsim/ReceiptMoments.h) are struck by a plan;
// the others wrap the register's handlers or set what no strike shows.
#include "SimFixture.h"
#include "driver/Check.h"
#include "driver/DriverState.h"
#include "driver/Waits.h"
#include "platform/Clock.h"
#include "tracelog/TraceLog.h"
#include "zorsim/Models.h"
#include "zorsim/ReceiptMoments.h"
#include "zorsim/Register.h"
#include "zorsim/StrikePlan.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>

namespace drivertest {
namespace {

using driver::Money;
using driver::TCheck;
using driver::TSaleSlot;
using driver::TZOR100K;
using sim::Pay;
using Variant = sim::MomentVariant;

constexpr int32_t Lines = sim::MomentLines;
constexpr uint8_t PrintKey = 31;
constexpr int NeverEnds = 1000000000; // ms
// A True whose code depends on whether the sanction after the close and the unlock meet the
// register's silence (0, or 2 from the failed unlock).
constexpr int32_t EitherCode = -1;

std::string NameOf(const Variant& v) {
    std::ostringstream s;
    s << "model " << v.model << (v.cashless ? " cashless" : " cash") << (v.isReturn ? " return" : " sale");
    return s.str();
}

// What a moment ends in.
struct Expected {
    bool firstAnswer;        // the first Print's answer
    int32_t firstError;      // LastError after it
    bool printed;            // the closed receipts went to the printer
    bool closedAfterFirst;   // the register had closed the receipt when the first Print answered
    uint32_t retryAfter = 0; // ms the cashier waits before trying again
};

// The shared moments by name; one may be run with more than one pause of the cashier.
struct SharedRun {
    const char* moment;
    Expected expected;
};

const SharedRun SharedRuns[] = {
    {"sound", {true, 0, true, true}},
    // The close itself.
    {"print-key-echoes-lost", {true, 0, true, true}},
    {"print-key-lost-once", {true, 0, true, true}},
    {"print-key-never-arrives", {false, 2, true, false}},
    {"close-answer-checksum", {true, 0, true, true}},
    {"close-answer-made-a-refusal", {true, 0, true, true}},
    {"close-echo-lost", {true, 0, true, true}},
    {"close-answer-always-lost", {true, 0, true, true}},
    {"close-lost-once", {true, 0, true, true}},
    {"close-made-a-refusal-silent-printing", {true, 0, true, true}},
    {"close-refused-once", {true, 0, true, true}},
    {"close-refused-twice", {true, 0, true, true}},
    {"close-refused-always", {false, 10, true, false}},
    {"close-refused-then-taken-as-refusal", {true, 0, true, true}},
    {"close-refused-then-echo-lost", {true, 0, true, true}},
    {"close-never-arrives", {false, 2, true, false}},
    // The close wait.
    {"close-slow", {true, 0, true, true}},
    {"close-slower-than-both-waits", {false, 37, true, false}},
    {"close-slower-than-both-waits", {false, 37, true, false, 10000}}, // the retry once it closed
    {"silent-while-printing", {true, 0, true, true}},
    {"close-slow-then-silent-printing", {true, EitherCode, true, true}},
    // The sanction that the close itself awaits.
    {"sanction-of-the-close-echo-lost", {true, 0, true, true}},
    // The sanction after the close.
    {"sanction-echo-lost", {true, 0, true, true}},
    {"sanction-lost-once", {true, 0, true, true}},
    {"sanction-never-arrives", {true, 0, false, true}},
    // The print wait.
    {"print-past-its-limit", {true, 2, true, true}},
    {"line-dead-once-closed", {false, 37, true, true}},
};

void Lose(sim::Register& r, sim::FaultKind kind, int command, int count = 1, int skip = 0,
          int data = sim::AnyData) {
    r.AddFault({kind, count, command, skip, data});
}

using Action = std::function<void(sim::Register&)>;

// Runs the action right after the register executed the frame of the command (with that first
// data byte) that comes after `skip` others.
void AfterFrame(sim::Register& r, int command, int data, int skip, Action action) {
    sim::CommandHandler base = *r.Handler(uint8_t(command));
    r.SetHandler(uint8_t(command),
                 [base, data, skip, action, seen = 0](sim::Register& reg, const sim::Request& q) mutable {
                     sim::Reply reply = base(reg, q);
                     if ((data == sim::AnyData || (!q.data.empty() && q.data[0] == data)) && seen++ == skip)
                         action(reg);
                     return reply;
                 });
}

// The same after the close: the print key of a cash receipt, the cashless close command.
void AfterTheClose(sim::Register& r, const Variant& v, Action action) {
    if (v.cashless)
        AfterFrame(r, sim::Command::CashlessClose, sim::AnyData, 0, std::move(action));
    else
        AfterFrame(r, sim::Command::KeyTransit, PrintKey, 0, std::move(action));
}

// The next status answer arrives with its state byte changed on the way, its checksum as sent.
Action GarbleNextStatus(uint8_t state) {
    return [state](sim::Register& r) {
        sim::Fault f{sim::FaultKind::GarbledAnswer, 1, sim::Command::Status};
        f.value = state;
        r.AddFault(f);
    };
}

Action LoseNextStatus() {
    return [](sim::Register& r) { Lose(r, sim::FaultKind::NoAnswer, sim::Command::Status); };
}

// The state a sanction of the close answers: the wide models' cashless close awaits its own.
uint8_t CloseSanctionState(const Variant& v, uint8_t state) {
    return v.Wide() && v.cashless ? sim::State::CloseSanction : state;
}

// Moments that wrap the register's handlers, or set what no strike shows.
struct OwnMoment {
    const char* what;
    Pay pay;
    std::function<void(sim::Register&, const Variant&)> set;
    Expected expected;
};

const OwnMoment OwnMoments[] = {
    // The close wait.
    {"close taken, then the line dead past the waits",
     Pay::Both,
     [](sim::Register& r, const Variant&) { r.receipt.silenceAfterClose = 40000; },
     {false, 37, true, true, 40000}},
    // A status answer whose state changed on the way, at each decision.
    {"closing, its status read as closed on the way",
     Pay::Both,
     [](sim::Register& r, const Variant& v) {
         r.receipt.closeTime = 1000;
         r.receipt.printsOnSanction = true;
         AfterTheClose(r, v, GarbleNextStatus(sim::State::Closed));
     },
     {true, 0, true, true}},
    {"close taken, its echo lost and the look's status read as at its total",
     Pay::Both,
     [](sim::Register& r, const Variant& v) {
         Lose(r, sim::FaultKind::LostEcho,
              v.cashless ? sim::Command::CashlessClose : sim::Command::KeyTransit, 1, 0,
              v.cashless ? sim::AnyData : PrintKey);
         AfterTheClose(r, v, GarbleNextStatus(sim::State::AtTotal));
     },
     {true, 0, true, true}},
    {"sanction of the close taken, its echo lost and the look's status read as awaiting it",
     Pay::Both,
     [](sim::Register& r, const Variant& v) {
         r.receipt.sanctionState = sim::State::SanctionToo;
         r.receipt.printsOnSanction = true;
         Lose(r, sim::FaultKind::LostEcho, sim::Command::Sanction, 1, Lines + 1);
         AfterFrame(r, sim::Command::Sanction, sim::AnyData, Lines + 1,
                    GarbleNextStatus(CloseSanctionState(v, sim::State::SanctionToo)));
     },
     {true, 0, true, true}},
    {"close answer turned into a refusal, the look's status read as at its total",
     Pay::Cashless,
     [](sim::Register& r, const Variant& v) {
         Lose(r, sim::FaultKind::CorruptAnswer, sim::Command::CashlessClose);
         AfterTheClose(r, v, GarbleNextStatus(sim::State::AtTotal));
     },
     {true, 0, true, true}},
    // A long print during which the register answers its status but no memory read.
    {"sanction of the close taken, its echo and the look's status lost, long print",
     Pay::Both,
     [](sim::Register& r, const Variant&) {
         r.receipt.sanctionState = sim::State::Sanction;
         r.receipt.printTimeBase = 60000;
         Lose(r, sim::FaultKind::LostEcho, sim::Command::Sanction, 1, Lines + 1);
         AfterFrame(r, sim::Command::Sanction, sim::AnyData, Lines + 1, LoseNextStatus());
     },
     {true, 2, true, true}},
    {"close answer turned into a refusal, the look's status lost, long print",
     Pay::Cashless,
     [](sim::Register& r, const Variant& v) {
         r.receipt.printTimeBase = 60000;
         Lose(r, sim::FaultKind::CorruptAnswer, sim::Command::CashlessClose);
         AfterTheClose(r, v, LoseNextStatus());
     },
     {true, 2, true, true}},
    // A refusal that could not be looked at, then a free journal slot misread as used by the
    // next attempt's scan (its two reads of an empty journal follow the first attempt's two).
    {"close refused, silent past the look, a free journal slot then misread",
     Pay::Cashless,
     [](sim::Register& r, const Variant& v) {
         r.receipt.faults.closesRefused = 1;
         AfterTheClose(r, v, [](sim::Register& reg) { reg.FallSilent(14500); });
         Lose(r, sim::FaultKind::CorruptAnswer, sim::Command::ReadEeprom, 1, 3);
     },
     {true, 0, true, true}},
    // A sanction the close awaits, taken only in the last round of the second close wait: the
    // look after that round sees the close.
    {"sanction of the close taken in the last round of the second wait",
     Pay::Cash,
     [](sim::Register& r, const Variant&) {
         r.receipt.sanctionState = sim::State::Sanction;
         sim::CommandHandler base = *r.Handler(sim::Command::Sanction);
         r.SetHandler(sim::Command::Sanction,
                      [base, seen = 0](sim::Register& reg, const sim::Request& q) mutable {
                          bool awaited = !reg.statusData.empty() && reg.statusData[0] == sim::State::Sanction;
                          if (awaited && ++seen < 2 * driver::Waits::CloseRounds)
                              return sim::Reply::Ack(); // heard, not acted on
                          return base(reg, q);
                      });
     },
     {true, 0, true, true}},
    // The last round of each close wait unanswered while the register closes; the look after
    // the last wait sees the receipt closed.
    {"each close wait ends unanswered, the last look sees the close",
     Pay::AllButWideCashless,
     [](sim::Register& r, const Variant& v) {
         r.receipt.closeTime = NeverEnds;
         AfterTheClose(r, v, [](sim::Register& reg) {
             sim::CommandHandler base = *reg.Handler(sim::Command::Status);
             reg.SetHandler(sim::Command::Status,
                            [base, seen = 0](sim::Register& reg, const sim::Request& q) mutable {
                                ++seen;
                                // Wait 1 reads 1..10, its look 11, wait 2 12..21, its look 22, wait 3 23..32.
                                if (seen == 10 || seen == 21 || seen == 32)
                                    return sim::Reply::Ignore();
                                if (seen == 33)
                                    reg.receipt.closingEnd = platform::TickCount();
                                return base(reg, q);
                            });
         });
     },
     {true, 0, true, true}},
    {"register that never closes",
     Pay::Both,
     [](sim::Register& r, const Variant&) { r.receipt.faults.neverCloses = true; },
     {false, 37, true, false}},
};

TSaleSlot Sale(std::string name, const char* price, const char* quantity, int32_t department) {
    return TSaleSlot{std::move(name), Money::Parse(price), Money::Parse(quantity), department};
}

// The two registers the protocol allows: work mode 0 keeps the receipt at its total, or drops it
// and the idle register reports the closed state.
class ReceiptFaults : public SimDriverTest, public testing::WithParamInterface<bool> {
protected:
    using Setting = std::function<void(const Variant&)>;

    // The moment on every receipt it concerns.
    void Run(const std::string& what, Pay pay, const Setting& set, const Expected& e) {
        const Variant variants[] = {
            {1, false, false},  {1, false, true},  {1, true, false},  {1, true, true},
            {8, false, false},  {8, false, true},  {8, true, false},  {8, true, true},
            {10, false, false}, {10, false, true}, {10, true, false}, {10, true, true},
        };
        for (const Variant& v : variants) {
            if (!sim::Concerns(pay, v))
                continue;
            SCOPED_TRACE(what + ", " + NameOf(v));
            Start(v, set);
            bool first = check.Print(true);
            EXPECT_EQ(first, e.firstAnswer);
            if (e.firstError != EitherCode) {
                EXPECT_EQ(driver::LastError, e.firstError);
            }
            EXPECT_EQ(Closed(), e.closedAfterFirst ? 1u : 0u);
            EXPECT_TRUE(tracelog::TraceEnabled);
            if (!first) {
                // The cashier's retry, with the faults of the close gone and the register idle again.
                platform::Sleep(e.retryAfter);
                const sim::ReceiptState healthy;
                if (plan)
                    plan->Disarm();
                reg->ClearFaults();
                reg->receipt.faults = {};
                reg->receipt.closeTime = healthy.closeTime;
                reg->receipt.printTimeBase = healthy.printTimeBase;
                reg->receipt.silentWhilePrinting = false;
                reg->receipt.silenceAfterClose = healthy.silenceAfterClose;
                reg->receipt.printing = false;
                bool second = check.Print(true);
                // A receipt closed behind a dead line is found in the journal, not entered again.
                EXPECT_EQ(second, true);
                EXPECT_EQ(driver::LastError, 0);
            }
            ASSERT_EQ(Closed(), 1u);
            const sim::Receipt& r = reg->receipt.receipts.back();
            EXPECT_EQ(r.lines.size(), std::size_t(Lines));
            EXPECT_EQ(r.cashless, v.cashless);
            EXPECT_EQ(r.isReturn, v.isReturn);
            for (const sim::Receipt& closed : reg->receipt.receipts)
                EXPECT_EQ(closed.printed, e.printed);
            EXPECT_FALSE(reg->receipt.open && reg->receipt.atTotal) << "a receipt left at its total";
        }
    }

    // A shared moment: its settings, and its strikes from the first frame of the Print.
    Setting Struck(const sim::ReceiptMoment& m) {
        return [this, &m](const Variant& v) {
            sim::Apply(m.settings, reg->receipt);
            plan = std::make_unique<sim::StrikePlan>(*reg, sim::StrikesOf(m, v));
        };
    }
    Setting Wrapped(const OwnMoment& m) {
        return [this, &m](const Variant& v) { m.set(*reg, v); };
    }

    void Start(const Variant& v, const Setting& set) {
        plan.reset();
        sim::Register r = sim::Register::OfModel(v.model);
        if (reg) {
            *reg = std::move(r);
            k.Disconnect();
            ASSERT_TRUE(k.Connect());
        } else {
            reg = std::make_unique<sim::Register>(std::move(r));
            ASSERT_TRUE(ConnectTo(*reg, k));
        }
        reg->receipt.dropsOnWorkModeZero = GetParam();
        set(v);
        check.ClearSales();
        ASSERT_TRUE(check.AddSale(Sale("MILK", "12.34", "1", 1)));
        ASSERT_TRUE(check.AddSale(Sale("BREAD", "2.50", "2", 2)));
        ASSERT_TRUE(check.AddSale(Sale("CHEESE", "100.00", "0.125", 3)));
        check.ClearTitle();
        ASSERT_TRUE(check.AddTitleLine("SHOP"));
        check.Credit = v.cashless;
        check.SetReturn(v.isReturn);
        ForgetWhatHappened();
    }
    std::size_t Closed() const { return reg->receipt.receipts.size(); }

    std::unique_ptr<sim::Register> reg;
    std::unique_ptr<sim::StrikePlan> plan;
    TZOR100K k;
    TCheck& check = *k.Check;
};

TEST_P(ReceiptFaults, EveryMomentEndsWithOneClosedReceipt) {
    for (const sim::ReceiptMoment& m : sim::ReceiptMoments) {
        bool expected = false;
        for (const SharedRun& run : SharedRuns) {
            if (std::string(run.moment) != m.name)
                continue;
            expected = true;
            std::string retry = run.expected.retryAfter
                                    ? ", the retry after " + std::to_string(run.expected.retryAfter) + " ms"
                                    : "";
            Run(std::string(m.what) + retry, m.pay, Struck(m), run.expected);
        }
        EXPECT_TRUE(expected) << m.name << ": a shared moment with no expectations";
    }
    for (const SharedRun& run : SharedRuns)
        EXPECT_TRUE(
            std::any_of(sim::ReceiptMoments.begin(), sim::ReceiptMoments.end(),
                        [&](const sim::ReceiptMoment& m) { return std::string(m.name) == run.moment; }))
            << run.moment << ": no such shared moment";
    for (const OwnMoment& m : OwnMoments)
        Run(m.what, m.pay, Wrapped(m), m.expected);
}

INSTANTIATE_TEST_SUITE_P(Registers, ReceiptFaults, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& p) {
                             return p.param ? "WorkModeZeroDrops" : "WorkModeZeroKeeps";
                         });

} // namespace
} // namespace drivertest
