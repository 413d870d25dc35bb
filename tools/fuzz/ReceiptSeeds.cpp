// Seed maker of the receipt fuzz target: every fault moment around a receipt's close, on a narrow
// and a wide model, cash and cashless as the moment concerns, on both registers the protocol
// allows, in the target's input form (ReceiptInput.h), and the moments around a close that the
// register took while the driver could not see it.
//   receipt_fuzz_seeds OUT_DIR
#include "ReceiptInput.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace In = fuzz::ReceiptInput;
using Bytes = std::vector<uint8_t>;

constexpr int Lines = 3;

enum class Pay { Cash, Cashless, Both };

struct Variant {
    std::size_t model; // index into In::Models
    bool cashless;
    bool drops;
    bool Wide() const { return In::Models[model] == 10; }
    // Key transits before the print key of a sale: the model's keyboard reset, then the total key.
    int PrintKey() const { return In::Models[model] == 1 ? 1 : 3; }
    // Sanctions before the one after the close: one per line, the one before the total, and the
    // wide models' cashless close's own.
    int SanctionAfterTheClose() const { return Lines + 1 + (Wide() && cashless ? 1 : 0); }
};

std::size_t CommandIndex(uint8_t command) {
    for (std::size_t i = 0; i < In::Commands.size(); ++i)
        if (In::Commands[i] == command)
            return i;
    return 0;
}

struct Seed {
    uint8_t reg = 0; // register byte bits beyond the variant's
    uint8_t receipt = 0;
    uint8_t retry = 0;
    Bytes events;
    void Strike(uint8_t command, int occurrence, uint8_t kind, uint8_t parameter = 0, bool always = false) {
        events.push_back(uint8_t(CommandIndex(command)));
        events.push_back(uint8_t(occurrence));
        events.push_back(uint8_t(kind | parameter << In::ParameterShift | (always ? In::Always : 0)));
    }
};

constexpr uint8_t Status = 0x0E, KeyTransit = 0x11, Sanction = 0x0F, CashlessClose = 0x19;
constexpr uint8_t PrintTime5000 = 1 << In::PrintTimeShift, PrintTime60000 = 3 << In::PrintTimeShift;
constexpr uint8_t CloseTime1500 = 2, CloseTime3000 = 3;
constexpr uint8_t SanctionState14 = 2 << In::SanctionShift, SanctionState15 = 3 << In::SanctionShift;
// The retry byte: the close times 6000 and 90000 ms, and the cashier's pauses.
constexpr uint8_t LongClose6000 = In::LongClose, LongClose90000 = In::LongClose | 3;
constexpr uint8_t RetryAfter1000 = 1, RetryAfter5000 = 2, RetryAfter120000 = 6;
constexpr uint8_t Silence4000 = 4, Silence20000 = 6, Silence120000 = 7;

struct Moment {
    const char* name;
    Pay pay;
    void (*make)(Seed&, const Variant&);
};

const Moment Moments[] = {
    {"sound", Pay::Both, [](Seed&, const Variant&) {}},
    {"print-key-echoes-lost", Pay::Cash,
     [](Seed& s, const Variant& v) { s.Strike(KeyTransit, v.PrintKey(), In::Kind::LostEcho, 0, true); }},
    {"print-key-lost-once", Pay::Cash,
     [](Seed& s, const Variant& v) { s.Strike(KeyTransit, v.PrintKey(), In::Kind::NoEcho); }},
    {"print-key-never-arrives", Pay::Cash,
     [](Seed& s, const Variant& v) { s.Strike(KeyTransit, v.PrintKey(), In::Kind::NoEcho, 0, true); }},
    {"close-answer-checksum", Pay::Cashless,
     [](Seed& s, const Variant&) { s.Strike(CashlessClose, 0, In::Kind::WrongChecksum); }},
    {"close-answer-made-a-refusal", Pay::Cashless,
     [](Seed& s, const Variant&) { s.Strike(CashlessClose, 0, In::Kind::CorruptAnswer); }},
    {"close-echo-lost", Pay::Cashless,
     [](Seed& s, const Variant&) { s.Strike(CashlessClose, 0, In::Kind::LostEcho); }},
    {"close-answer-always-lost", Pay::Cashless,
     [](Seed& s, const Variant&) { s.Strike(CashlessClose, 0, In::Kind::NoAnswer, 0, true); }},
    {"close-lost-once", Pay::Cashless,
     [](Seed& s, const Variant&) { s.Strike(CashlessClose, 0, In::Kind::NoEcho); }},
    {"close-refused-once", Pay::Cashless,
     [](Seed& s, const Variant&) { s.Strike(CashlessClose, 0, In::Kind::Refuse); }},
    {"close-refused-twice", Pay::Cashless,
     [](Seed& s, const Variant&) {
         s.Strike(CashlessClose, 0, In::Kind::Refuse);
         s.Strike(CashlessClose, 1, In::Kind::Refuse);
     }},
    {"close-refused-always", Pay::Cashless,
     [](Seed& s, const Variant&) { s.Strike(CashlessClose, 0, In::Kind::Refuse, 0, true); }},
    {"close-refused-then-taken-as-refusal", Pay::Cashless,
     [](Seed& s, const Variant&) {
         s.Strike(CashlessClose, 0, In::Kind::Refuse);
         s.Strike(CashlessClose, 1, In::Kind::CorruptAnswer);
     }},
    {"close-refused-then-echo-lost", Pay::Cashless,
     [](Seed& s, const Variant&) {
         s.Strike(CashlessClose, 0, In::Kind::Refuse);
         s.Strike(CashlessClose, 1, In::Kind::LostEcho);
     }},
    {"close-made-a-refusal-silent-printing", Pay::Cashless,
     [](Seed& s, const Variant&) {
         s.receipt |= In::SilentWhilePrinting | PrintTime5000;
         s.Strike(CashlessClose, 0, In::Kind::CorruptAnswer);
     }},
    {"close-never-arrives", Pay::Cashless,
     [](Seed& s, const Variant&) { s.Strike(CashlessClose, 0, In::Kind::NoEcho, 0, true); }},
    {"close-then-silent-a-while", Pay::Cashless,
     [](Seed& s, const Variant&) { s.Strike(CashlessClose, 0, In::Kind::FallSilent, Silence4000); }},
    {"close-then-line-dead", Pay::Cashless,
     [](Seed& s, const Variant&) { s.Strike(CashlessClose, 0, In::Kind::FallSilent, Silence120000); }},
    {"close-slow", Pay::Both, [](Seed& s, const Variant&) { s.receipt |= CloseTime3000; }},
    {"close-slow-then-silent-printing", Pay::Both,
     [](Seed& s, const Variant&) { s.receipt |= CloseTime3000 | In::SilentWhilePrinting | PrintTime5000; }},
    {"sanction-of-the-close-echo-lost", Pay::Both,
     [](Seed& s, const Variant&) {
         s.reg |= 3 << In::SanctionShift; // state 15
         s.receipt |= In::PrintsOnSanction;
         s.Strike(Sanction, Lines + 1, In::Kind::LostEcho);
     }},
    {"silent-while-printing", Pay::Both,
     [](Seed& s, const Variant&) { s.receipt |= In::SilentWhilePrinting | PrintTime5000; }},
    {"sanction-echo-lost", Pay::Both,
     [](Seed& s, const Variant& v) {
         s.receipt |= In::PrintsOnSanction;
         s.Strike(Sanction, v.SanctionAfterTheClose(), In::Kind::LostEcho);
     }},
    {"sanction-lost-once", Pay::Both,
     [](Seed& s, const Variant& v) {
         s.receipt |= In::PrintsOnSanction;
         s.Strike(Sanction, v.SanctionAfterTheClose(), In::Kind::NoEcho);
     }},
    {"sanction-never-arrives", Pay::Both,
     [](Seed& s, const Variant& v) {
         s.receipt |= In::PrintsOnSanction;
         s.Strike(Sanction, v.SanctionAfterTheClose(), In::Kind::NoEcho, 0, true);
     }},
    {"print-past-its-limit", Pay::Both, [](Seed& s, const Variant&) { s.receipt |= PrintTime60000; }},
    {"line-dead-once-closed", Pay::Both,
     [](Seed& s, const Variant&) { s.receipt |= In::SilentWhilePrinting | PrintTime60000; }},
    // The close taken, the line dead past every wait, the cashier's retry once it is back.
    {"print-key-then-line-dead-retry", Pay::Cash,
     [](Seed& s, const Variant& v) {
         s.retry |= RetryAfter1000;
         s.Strike(KeyTransit, v.PrintKey(), In::Kind::FallSilent, Silence120000);
     }},
    {"close-then-line-dead-retry", Pay::Cashless,
     [](Seed& s, const Variant&) {
         s.retry |= RetryAfter1000;
         s.Strike(CashlessClose, 0, In::Kind::FallSilent, Silence120000);
     }},
    // Closes slower than both close waits, and slower than every wait of the run.
    {"close-slower-than-both-waits", Pay::Both,
     [](Seed& s, const Variant&) { s.retry |= LongClose6000 | RetryAfter5000; }},
    {"close-slower-than-every-wait", Pay::Both,
     [](Seed& s, const Variant&) { s.retry |= LongClose90000 | RetryAfter120000; }},
    // A status answer whose state changed on the way somewhere around a slow close (the
    // occurrences spread over the close wait; the fuzzer moves them on).
    {"status-read-closed-while-closing-8", Pay::Both,
     [](Seed& s, const Variant&) {
         s.receipt |= CloseTime1500 | In::PrintsOnSanction;
         s.Strike(Status, 8, In::Kind::CorruptAnswer, 0);
     }},
    {"status-read-closed-while-closing-16", Pay::Both,
     [](Seed& s, const Variant&) {
         s.receipt |= CloseTime1500 | In::PrintsOnSanction;
         s.Strike(Status, 16, In::Kind::CorruptAnswer, 0);
     }},
    {"status-read-at-total-after-a-lost-close-echo", Pay::Cashless,
     [](Seed& s, const Variant&) {
         s.Strike(CashlessClose, 0, In::Kind::LostEcho);
         s.Strike(Status, 12, In::Kind::CorruptAnswer, 3);
     }},
    {"status-read-awaiting-a-sanction-it-took", Pay::Both,
     [](Seed& s, const Variant&) {
         s.reg |= SanctionState15;
         s.receipt |= In::PrintsOnSanction;
         s.Strike(Sanction, Lines + 1, In::Kind::LostEcho);
         s.Strike(Status, 12, In::Kind::CorruptAnswer, 5);
     }},
    // A status answer lost while the register prints long, answering its status only.
    {"sanction-echo-and-a-status-lost-in-a-long-print", Pay::Both,
     [](Seed& s, const Variant&) {
         s.reg |= SanctionState14;
         s.receipt |= PrintTime60000;
         s.Strike(Sanction, Lines + 1, In::Kind::LostEcho);
         s.Strike(Status, 12, In::Kind::NoAnswer);
     }},
    {"close-made-a-refusal-a-status-lost-in-a-long-print", Pay::Cashless,
     [](Seed& s, const Variant&) {
         s.receipt |= PrintTime60000;
         s.Strike(CashlessClose, 0, In::Kind::CorruptAnswer);
         s.Strike(Status, 12, In::Kind::NoAnswer);
     }},
    // A refusal that could not be looked at, then a free journal slot misread by the scan.
    {"refused-unseen-then-a-journal-byte-misread", Pay::Cashless,
     [](Seed& s, const Variant&) {
         s.Strike(CashlessClose, 0, In::Kind::Refuse);
         s.Strike(Status, 12, In::Kind::FallSilent, Silence20000);
         s.Strike(0x16, 3, In::Kind::CorruptAnswer);
     }},
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: receipt_fuzz_seeds OUT_DIR\n");
        return 2;
    }
    std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    int written = 0;
    for (const Moment& m : Moments) {
        for (std::size_t model : {std::size_t(0), std::size_t(2)}) {
            for (bool cashless : {false, true}) {
                if ((m.pay == Pay::Cash && cashless) || (m.pay == Pay::Cashless && !cashless))
                    continue;
                for (bool drops : {false, true}) {
                    Variant v{model, cashless, drops};
                    Seed seed;
                    m.make(seed, v);
                    uint8_t reg = uint8_t(model | (cashless ? In::Cashless : 0) |
                                          (drops ? In::DropsOnWorkModeZero : 0) | seed.reg);
                    Bytes bytes{reg, seed.receipt, seed.retry};
                    bytes.insert(bytes.end(), seed.events.begin(), seed.events.end());
                    std::string name = std::string(m.name) + "-model" + std::to_string(In::Models[model]) +
                                       (cashless ? "-cashless" : "-cash") + (drops ? "-drops" : "-keeps");
                    std::ofstream(out / name, std::ios::binary)
                        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
                    ++written;
                }
            }
        }
    }
    std::printf("%d seeds\n", written);
    return 0;
}
