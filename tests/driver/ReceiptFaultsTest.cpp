// Faults at the moments around a receipt's close, on the narrow and the wide models, cash and
// cashless, sale and return: the register ends with exactly one closed receipt, also after a
// cashier's second Print whenever the first answered False, and the answers say what it did.
#include "SimFixture.h"
#include "driver/Check.h"
#include "driver/DriverState.h"
#include "tracelog/TraceLog.h"
#include "zorsim/Models.h"
#include "zorsim/Register.h"

#include <functional>
#include <memory>
#include <sstream>

namespace drivertest {
namespace {

using driver::Money;
using driver::TCheck;
using driver::TSaleSlot;
using driver::TZOR100K;

constexpr int32_t Lines = 3;
constexpr uint8_t PrintKey = 31;
constexpr int NeverEnds = 1000000000; // ms
// A True whose code depends on whether the sanction after the close and the unlock meet the
// register's silence (0, or 2 from the failed unlock).
constexpr int32_t EitherCode = -1;

// Which receipts a fault moment concerns.
enum class Pay { Cash, Cashless, Both };

struct Variant {
    int model;
    bool cashless;
    bool isReturn;
    bool Wide() const { return sim::IsWideModel(model); }
    std::string Name() const {
        std::ostringstream s;
        s << "model " << model << (cashless ? " cashless" : " cash") << (isReturn ? " return" : " sale");
        return s.str();
    }
};

// The sanctions before the one after the close: one per line, the one before the total, and the
// close's own on the wide models' cashless close.
int SanctionsBeforeTheClose(const Variant& v) {
    return Lines + 1 + (v.Wide() && v.cashless ? 1 : 0);
}

struct Moment {
    const char* what;
    Pay pay;
    std::function<void(sim::Register&, const Variant&)> set;
    bool firstAnswer;      // the first Print's answer
    int32_t firstError;    // LastError after it
    bool printed;          // the closed receipts went to the printer
    bool closedAfterFirst; // the register had closed the receipt when the first Print answered
};

void Lose(sim::Register& r, sim::FaultKind kind, int command, int count = 1, int skip = 0,
          int data = sim::AnyData) {
    r.AddFault({kind, count, command, skip, data});
}

const Moment Moments[] = {
    {"nothing goes wrong", Pay::Both, [](sim::Register&, const Variant&) {}, true, 0, true, true},
    // The close itself.
    {"print key taken, its echoes lost", Pay::Cash,
     [](sim::Register& r, const Variant&) {
         Lose(r, sim::FaultKind::LostEcho, sim::Command::KeyTransit, sim::Forever, 0, PrintKey);
     },
     true, 0, true, true},
    {"print key lost once on the way", Pay::Cash,
     [](sim::Register& r, const Variant&) {
         Lose(r, sim::FaultKind::NoEcho, sim::Command::KeyTransit, 1, 0, PrintKey);
     },
     true, 0, true, true},
    {"print key never reaches it", Pay::Cash,
     [](sim::Register& r, const Variant&) {
         Lose(r, sim::FaultKind::NoEcho, sim::Command::KeyTransit, sim::Forever, 0, PrintKey);
     },
     false, 2, true, false},
    {"close answer with a bad checksum", Pay::Cashless,
     [](sim::Register& r, const Variant&) {
         Lose(r, sim::FaultKind::WrongAnswerChecksum, sim::Command::CashlessClose);
     },
     true, 0, true, true},
    {"close answer turned into a refusal", Pay::Cashless,
     [](sim::Register& r, const Variant&) {
         Lose(r, sim::FaultKind::CorruptAnswer, sim::Command::CashlessClose);
     },
     true, 0, true, true},
    {"close taken, its echo lost", Pay::Cashless,
     [](sim::Register& r, const Variant&) { Lose(r, sim::FaultKind::LostEcho, sim::Command::CashlessClose); },
     true, 0, true, true},
    {"close taken, its answer lost every time", Pay::Cashless,
     [](sim::Register& r, const Variant&) {
         Lose(r, sim::FaultKind::NoAnswer, sim::Command::CashlessClose, sim::Forever);
     },
     true, 0, true, true},
    {"close lost once on the way", Pay::Cashless,
     [](sim::Register& r, const Variant&) { Lose(r, sim::FaultKind::NoEcho, sim::Command::CashlessClose); },
     true, 0, true, true},
    {"close answer turned into a refusal, silent while it prints", Pay::Cashless,
     [](sim::Register& r, const Variant&) {
         Lose(r, sim::FaultKind::CorruptAnswer, sim::Command::CashlessClose);
         r.receipt.silentWhilePrinting = true;
         r.receipt.printTimeBase = 5000;
     },
     true, 0, true, true},
    {"close refused once", Pay::Cashless,
     [](sim::Register& r, const Variant&) { r.receipt.faults.closesRefused = 1; }, true, 0, true, true},
    {"close refused twice", Pay::Cashless,
     [](sim::Register& r, const Variant&) { r.receipt.faults.closesRefused = 2; }, true, 0, true, true},
    {"close refused on every attempt", Pay::Cashless,
     [](sim::Register& r, const Variant&) { r.receipt.faults.closesRefused = 3; }, false, 10, true, false},
    {"close refused, then taken with its answer turned into a refusal", Pay::Cashless,
     [](sim::Register& r, const Variant&) {
         r.receipt.faults.closesRefused = 1;
         Lose(r, sim::FaultKind::CorruptAnswer, sim::Command::CashlessClose, 1, 1);
     },
     true, 0, true, true},
    {"close refused, then taken with its echo lost", Pay::Cashless,
     [](sim::Register& r, const Variant&) {
         r.receipt.faults.closesRefused = 1;
         Lose(r, sim::FaultKind::LostEcho, sim::Command::CashlessClose, 1, 1);
     },
     true, 0, true, true},
    {"close never reaches it", Pay::Cashless,
     [](sim::Register& r, const Variant&) {
         Lose(r, sim::FaultKind::NoEcho, sim::Command::CashlessClose, sim::Forever);
     },
     false, 2, true, false},
    // The close wait.
    {"close longer than the ten rounds", Pay::Both,
     [](sim::Register& r, const Variant&) { r.receipt.closeTime = 3000; }, true, 0, true, true},
    {"close longer than both waits", Pay::Both,
     [](sim::Register& r, const Variant&) { r.receipt.closeTime = 6000; }, false, 37, true, false},
    {"register that never closes", Pay::Both,
     [](sim::Register& r, const Variant&) { r.receipt.faults.neverCloses = true; }, false, 37, true, false},
    {"silent while it prints", Pay::Both,
     [](sim::Register& r, const Variant&) {
         r.receipt.silentWhilePrinting = true;
         r.receipt.printTimeBase = 5000;
     },
     true, 0, true, true},
    {"close longer than the ten rounds, then silent while it prints", Pay::Both,
     [](sim::Register& r, const Variant&) {
         r.receipt.closeTime = 3000;
         r.receipt.silentWhilePrinting = true;
         r.receipt.printTimeBase = 5000;
     },
     true, EitherCode, true, true},
    // The sanction that the close itself awaits.
    {"sanction of the close taken, its echo lost", Pay::Both,
     [](sim::Register& r, const Variant&) {
         r.receipt.sanctionState = sim::State::SanctionToo;
         r.receipt.printsOnSanction = true;
         Lose(r, sim::FaultKind::LostEcho, sim::Command::Sanction, 1, Lines + 1);
     },
     true, 0, true, true},
    // The sanction after the close.
    {"sanction after the close taken, its echo lost", Pay::Both,
     [](sim::Register& r, const Variant& v) {
         r.receipt.printsOnSanction = true;
         Lose(r, sim::FaultKind::LostEcho, sim::Command::Sanction, 1, SanctionsBeforeTheClose(v));
     },
     true, 0, true, true},
    {"sanction after the close lost once", Pay::Both,
     [](sim::Register& r, const Variant& v) {
         r.receipt.printsOnSanction = true;
         Lose(r, sim::FaultKind::NoEcho, sim::Command::Sanction, 1, SanctionsBeforeTheClose(v));
     },
     true, 0, true, true},
    {"sanction after the close never reaches it", Pay::Both,
     [](sim::Register& r, const Variant& v) {
         r.receipt.printsOnSanction = true;
         Lose(r, sim::FaultKind::NoEcho, sim::Command::Sanction, sim::Forever, SanctionsBeforeTheClose(v));
     },
     true, 0, false, true},
    // The print wait.
    {"print longer than its limit", Pay::Both,
     [](sim::Register& r, const Variant&) { r.receipt.printTimeBase = 60000; }, true, 2, true, true},
    {"line dead once the receipt is closed", Pay::Both,
     [](sim::Register& r, const Variant&) {
         r.receipt.silentWhilePrinting = true;
         r.receipt.printTimeBase = NeverEnds;
     },
     false, 37, true, true},
};

TSaleSlot Sale(std::string name, const char* price, const char* quantity, int32_t department) {
    return TSaleSlot{std::move(name), Money::Parse(price), Money::Parse(quantity), department};
}

// The two registers the protocol allows: work mode 0 keeps the receipt at its total, or drops it
// and the idle register reports the closed state.
class ReceiptFaults : public SimDriverTest, public testing::WithParamInterface<bool> {
protected:
    void Start(const Variant& v, const Moment& m) {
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
        m.set(*reg, v);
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
    TZOR100K k;
    TCheck& check = *k.Check;
};

TEST_P(ReceiptFaults, EveryMomentEndsWithOneClosedReceipt) {
    const Variant variants[] = {
        {1, false, false},  {1, false, true},  {1, true, false},  {1, true, true},
        {8, false, false},  {8, false, true},  {8, true, false},  {8, true, true},
        {10, false, false}, {10, false, true}, {10, true, false}, {10, true, true},
    };
    for (const Moment& m : Moments) {
        for (const Variant& v : variants) {
            if ((m.pay == Pay::Cash && v.cashless) || (m.pay == Pay::Cashless && !v.cashless))
                continue;
            SCOPED_TRACE(std::string(m.what) + ", " + v.Name());
            Start(v, m);
            bool first = check.Print(true);
            EXPECT_EQ(first, m.firstAnswer);
            if (m.firstError != EitherCode) {
                EXPECT_EQ(driver::LastError, m.firstError);
            }
            EXPECT_EQ(Closed(), m.closedAfterFirst ? 1u : 0u);
            EXPECT_TRUE(tracelog::TraceEnabled);
            if (!first) {
                // The cashier's retry, with the faults of the close gone and the register idle again.
                const sim::ReceiptState healthy;
                reg->ClearFaults();
                reg->receipt.faults = {};
                reg->receipt.closeTime = healthy.closeTime;
                reg->receipt.printTimeBase = healthy.printTimeBase;
                reg->receipt.silentWhilePrinting = false;
                reg->receipt.printing = false;
                bool second = check.Print(true);
                // A receipt closed behind a dead line cannot be seen; the retry enters a second.
                EXPECT_EQ(second, true);
                EXPECT_EQ(driver::LastError, 0);
            }
            std::size_t expected = !first && m.closedAfterFirst ? 2u : 1u;
            ASSERT_EQ(Closed(), expected);
            const sim::Receipt& r = reg->receipt.receipts.back();
            EXPECT_EQ(r.lines.size(), std::size_t(Lines));
            EXPECT_EQ(r.cashless, v.cashless);
            EXPECT_EQ(r.isReturn, v.isReturn);
            for (const sim::Receipt& closed : reg->receipt.receipts)
                EXPECT_EQ(closed.printed, m.printed);
            EXPECT_FALSE(reg->receipt.open && reg->receipt.atTotal) << "a receipt left at its total";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Registers, ReceiptFaults, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& p) {
                             return p.param ? "WorkModeZeroDrops" : "WorkModeZeroKeeps";
                         });

} // namespace
} // namespace drivertest
