// Seed maker of the receipt fuzz target: every fault moment around a receipt's close that the
// receipt-fault table runs (zorsim/ReceiptMoments.h) and the moments of its own, on a narrow and a
// wide model, cash and cashless as the moment concerns, on both registers the protocol allows, in
// the target's input form (ReceiptInput.h).
//   receipt_fuzz_seeds OUT_DIR
#include "ReceiptInput.h"
#include "zorsim/Commands.h"
#include "zorsim/ReceiptMoments.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace In = fuzz::ReceiptInput;
using Bytes = std::vector<uint8_t>;
using sim::From;
using sim::Nth;
using sim::Once;
using sim::Pay;
using sim::StrikeKind;
using sim::Command::CashlessClose;
using sim::Command::KeyTransit;
using sim::Command::ReadEeprom;
using sim::Command::Sanction;
using sim::Command::Status;

// Moments the fault table does not run: around the close a register took while the driver could
// not see it, and status answers spoilt at occurrences spread over the close wait, which the
// fuzzer moves on.
const std::vector<sim::ReceiptMoment> SeedMoments = {
    {"close-then-silent-a-while",
     "close taken, then silent for a while",
     Pay::Cashless,
     {},
     {Once(CashlessClose, Nth(0), StrikeKind::FallSilent, 4000)}},
    {"close-then-line-dead",
     "close taken, then the line dead past every wait",
     Pay::Cashless,
     {},
     {Once(CashlessClose, Nth(0), StrikeKind::FallSilent, 120000)}},
    // The cashier's retry once the line is back.
    {"print-key-then-line-dead-retry",
     "print key taken, then the line dead past every wait, the retry a second after",
     Pay::Cash,
     {},
     {Once(KeyTransit, {From::PrintKey}, StrikeKind::FallSilent, 120000)},
     1000},
    {"close-then-line-dead-retry",
     "close taken, then the line dead past every wait, the retry a second after",
     Pay::Cashless,
     {},
     {Once(CashlessClose, Nth(0), StrikeKind::FallSilent, 120000)},
     1000},
    {"close-slower-than-every-wait",
     "close longer than every wait of the run",
     Pay::Both,
     {.closeTime = 90000},
     {},
     120000},
    {"status-read-closed-while-closing-8",
     "closing, a status read as closed on the way",
     Pay::Both,
     {.closeTime = 1500, .printsOnSanction = true},
     {Once(Status, Nth(8), StrikeKind::CorruptAnswer, sim::State::Closed)}},
    {"status-read-closed-while-closing-16",
     "closing, a later status read as closed on the way",
     Pay::Both,
     {.closeTime = 1500, .printsOnSanction = true},
     {Once(Status, Nth(16), StrikeKind::CorruptAnswer, sim::State::Closed)}},
    {"status-read-at-total-after-a-lost-close-echo",
     "close taken, its echo lost, a status read as at its total",
     Pay::Cashless,
     {},
     {Once(CashlessClose, Nth(0), StrikeKind::LostEcho),
      Once(Status, Nth(12), StrikeKind::CorruptAnswer, sim::State::AtTotal)}},
    {"status-read-awaiting-a-sanction-it-took",
     "sanction of the close taken, its echo lost, a status read as awaiting it",
     Pay::Both,
     {.printsOnSanction = true, .sanctionState = sim::State::SanctionToo},
     {Once(Sanction, {From::CloseSanction}, StrikeKind::LostEcho),
      Once(Status, Nth(12), StrikeKind::CorruptAnswer, sim::State::SanctionToo)}},
    // A status answer lost while the register prints long, answering its status only.
    {"sanction-echo-and-a-status-lost-in-a-long-print",
     "sanction of the close taken, its echo and a status lost, long print",
     Pay::Both,
     {.printTime = 60000, .sanctionState = sim::State::Sanction},
     {Once(Sanction, {From::CloseSanction}, StrikeKind::LostEcho),
      Once(Status, Nth(12), StrikeKind::NoAnswer)}},
    {"close-made-a-refusal-a-status-lost-in-a-long-print",
     "close answer turned into a refusal, a status lost, long print",
     Pay::Cashless,
     {.printTime = 60000},
     {Once(CashlessClose, Nth(0), StrikeKind::CorruptAnswer), Once(Status, Nth(12), StrikeKind::NoAnswer)}},
    // A refusal that could not be looked at, then a free journal slot misread by the scan.
    {"refused-unseen-then-a-journal-byte-misread",
     "close refused, silent past the look, a free journal slot then misread",
     Pay::Cashless,
     {},
     {Once(CashlessClose, Nth(0), StrikeKind::Refuse), Once(Status, Nth(12), StrikeKind::FallSilent, 20000),
      Once(ReadEeprom, Nth(3), StrikeKind::CorruptAnswer)}},
};

// The index of a value in one of the input form's tables; a moment it cannot write is a mistake
// of the tables, not a seed to leave out.
template <typename Table, typename Value>
std::size_t IndexIn(const Table& table, Value value, const sim::ReceiptMoment& m, const char* what) {
    auto at = std::find(table.begin(), table.end(), value);
    if (at == table.end()) {
        std::fprintf(stderr, "receipt_fuzz_seeds: moment %s: no %s %u in the input form\n", m.name, what,
                     unsigned(value));
        std::exit(1);
    }
    return std::size_t(at - table.begin());
}

uint8_t EventKind(const sim::Strike& s, const sim::ReceiptMoment& m) {
    std::size_t parameter = 0;
    if (s.kind == StrikeKind::FallSilent)
        parameter = IndexIn(In::Silences, s.value, m, "silence");
    else if (s.kind == StrikeKind::CorruptAnswer && s.command == Status)
        parameter = IndexIn(In::CorruptStates, uint8_t(s.value), m, "status state");
    return uint8_t(IndexIn(In::Kinds, s.kind, m, "kind") | parameter << In::ParameterShift |
                   (s.always ? In::Always : 0));
}

// The moment on the model of that index, sold cash or cashless, on the register that keeps or
// drops the receipt on work mode 0.
Bytes Encode(const sim::ReceiptMoment& m, std::size_t model, bool cashless, bool drops) {
    const sim::ReceiptSettings& s = m.settings;
    std::size_t close = IndexIn(In::CloseTimes, s.closeTime, m, "close time");
    std::size_t print = IndexIn(In::PrintTimes, s.printTime, m, "print time");
    Bytes bytes{
        uint8_t(model | (cashless ? In::Cashless : 0) | (drops ? In::DropsOnWorkModeZero : 0) |
                IndexIn(In::SanctionStates, s.sanctionState, m, "sanction state") << In::SanctionShift),
        uint8_t((close & In::CloseTimeMask) | (s.printsOnSanction ? In::PrintsOnSanction : 0) |
                (s.silentWhilePrinting ? In::SilentWhilePrinting : 0) |
                (print & In::PrintTimeMask) << In::PrintTimeShift),
        uint8_t(IndexIn(In::RetryPauses, m.retryPause, m, "retry pause") | (close >= 4 ? In::LongClose : 0) |
                (print >= 4 ? In::LongPrint : 0)),
    };
    for (const sim::Strike& strike : sim::StrikesOf(m, {In::Models[model], cashless, false})) {
        std::size_t command = IndexIn(In::Commands, strike.command, m, "command");
        bytes.insert(bytes.end(), {uint8_t(command), uint8_t(strike.occurrence), EventKind(strike, m)});
    }
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: receipt_fuzz_seeds OUT_DIR\n");
        return 2;
    }
    std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    int written = 0;
    for (const auto* moments : {&sim::ReceiptMoments, &SeedMoments}) {
        for (const sim::ReceiptMoment& m : *moments) {
            for (std::size_t model : {std::size_t(0), std::size_t(2)}) {
                for (bool cashless : {false, true}) {
                    if (!sim::Concerns(m.pay, {In::Models[model], cashless, false}))
                        continue;
                    for (bool drops : {false, true}) {
                        Bytes bytes = Encode(m, model, cashless, drops);
                        std::string name = std::string(m.name) + "-model" +
                                           std::to_string(In::Models[model]) +
                                           (cashless ? "-cashless" : "-cash") + (drops ? "-drops" : "-keeps");
                        std::ofstream(out / name, std::ios::binary)
                            .write(reinterpret_cast<const char*>(bytes.data()),
                                   std::streamsize(bytes.size()));
                        ++written;
                    }
                }
            }
        }
    }
    std::printf("%d seeds\n", written);
    return 0;
}
