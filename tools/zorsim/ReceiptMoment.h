#pragma once
// A fault moment around a receipt's close, in the form that the driver's receipt-fault table and
// the receipt fuzz target's seed maker both read: the receipts it concerns, how the register
// closes and prints, and its strikes, whose occurrences may count from a frame of the driver's
// receipt run that depends on the receipt. Header only: the seed maker links no register.
#include "zorsim/Models.h"
#include "zorsim/Receipt.h"
#include "zorsim/Strike.h"

#include <vector>

namespace sim {

// The sale lines of the receipt every moment is printed with.
constexpr int MomentLines = 3;

enum class Pay { Cash, Cashless, Both, AllButWideCashless };

// The receipt a moment is run on.
struct MomentVariant {
    int model;
    bool cashless;
    bool isReturn;
    constexpr bool Wide() const { return IsWideModel(model); }
};

constexpr bool Concerns(Pay pay, const MomentVariant& v) {
    switch (pay) {
    case Pay::Cash:
        return !v.cashless;
    case Pay::Cashless:
        return v.cashless;
    case Pay::AllButWideCashless:
        return !(v.cashless && v.Wide());
    default:
        return true;
    }
}

// How the register closes and prints, where a moment changes it (ReceiptState).
struct ReceiptSettings {
    uint32_t closeTime = 0;
    uint32_t printTime = DefaultPrintTime;
    bool silentWhilePrinting = false;
    bool printsOnSanction = false;
    uint8_t sanctionState = 0; // State::Sanction or SanctionToo: a close first awaits a sanction
};

inline void Apply(const ReceiptSettings& s, ReceiptState& r) {
    r.closeTime = s.closeTime;
    r.printTimeBase = s.printTime;
    r.silentWhilePrinting = s.silentWhilePrinting;
    r.printsOnSanction = s.printsOnSanction;
    r.sanctionState = s.sanctionState;
}

// The frame a strike's occurrence counts from.
enum class From {
    First,
    PrintKey,              // among key transits
    CloseSanction,         // the sanction a close awaits, among sanctions
    SanctionAfterTheClose, // among sanctions
};

struct Occurrence {
    From from = From::First;
    int plus = 0; // frames of the command after that one
};

constexpr Occurrence Nth(int n) {
    return {From::First, n};
}

constexpr int OccurrenceOf(Occurrence at, const MomentVariant& v) {
    switch (at.from) {
    case From::PrintKey: {
        // The driver's keyboard reset (none on the models 1 and 7, two keys on the others), the
        // return key, the total key.
        int reset = v.model == 1 || v.model == 7 ? 0 : 2;
        return at.plus + reset + (v.isReturn ? 1 : 0) + 1;
    }
    case From::CloseSanction:
        // One per line and the one before the total.
        return at.plus + MomentLines + 1;
    case From::SanctionAfterTheClose:
        // Those, and the wide models' cashless close's own.
        return at.plus + MomentLines + 1 + (v.Wide() && v.cashless ? 1 : 0);
    default:
        return at.plus;
    }
}

struct MomentStrike {
    uint8_t command;
    Occurrence at;
    StrikeKind kind;
    uint32_t value = 0; // as Strike's
    bool always = false;
};

constexpr MomentStrike Once(uint8_t command, Occurrence at, StrikeKind kind, uint32_t value = 0) {
    return {command, at, kind, value, false};
}
constexpr MomentStrike FromThenOn(uint8_t command, Occurrence at, StrikeKind kind) {
    return {command, at, kind, 0, true};
}

struct ReceiptMoment {
    const char* name; // what the seeds' file names begin with and the tests' expectations name
    const char* what;
    Pay pay;
    ReceiptSettings settings;
    std::vector<MomentStrike> strikes;
    // The fuzz target's cashier, once the register answers again, before the retry (ms).
    uint32_t retryPause = 0;
};

inline std::vector<Strike> StrikesOf(const ReceiptMoment& m, const MomentVariant& v) {
    std::vector<Strike> strikes;
    for (const MomentStrike& s : m.strikes)
        strikes.push_back({s.command, OccurrenceOf(s.at, v), s.kind, s.value, s.always});
    return strikes;
}

} // namespace sim
