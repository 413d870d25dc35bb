#pragma once
// The register's side of a receipt: the article dialogue, key transits, header and footer lines,
// discount and markup, the cash and cashless close with its sanction, the printing time, the
// purchase memory of one firmware, the journal and the drawer. It keeps every receipt it printed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim {

class Register;

// State codes of the status answer (d0) in the receipt dialogue.
namespace State {
constexpr uint8_t Idle = 0;
constexpr uint8_t Closed = 1;           // or ClosedToo, as the register is told
constexpr uint8_t ArticleRequested = 2; // the data of the announced article are awaited
constexpr uint8_t InReceipt = 3;        // a receipt is open
constexpr uint8_t Closing = 4;          // the receipt has left its total and is being closed
constexpr uint8_t LineNotTaken = 5;     // the last sale line was not taken
constexpr uint8_t LineTaken = 7;        // the last sale line was taken; a sanction confirms it
constexpr uint8_t CloseSanction = 8;    // a cashless close of the wide models awaits its sanction
constexpr uint8_t ClosedToo = 9;
constexpr uint8_t AtTotal = 10;  // the open receipt stands at its total
constexpr uint8_t Sanction = 14; // a closed receipt awaits a sanction (or 15)
constexpr uint8_t SanctionToo = 15;
} // namespace State

// Key codes the register acts on; the others are taken and do nothing.
namespace Key {
constexpr uint8_t Zero = 0;
constexpr uint8_t Return = 17;
constexpr uint8_t Total = 22;
constexpr uint8_t Reset = 23;
constexpr uint8_t Shift = 30;
constexpr uint8_t Print = 31;
} // namespace Key

// One sale line as the register took it. Money in kopecks, quantities in thousandths.
struct ReceiptLine {
    std::string name; // the 18 characters it was sent, Windows-1251
    int64_t price = 0;
    int64_t quantity = 1000;
    bool withQuantity = false; // sent with its quantity
    int department = 0;
    int64_t sum = 0;      // price x quantity, to the kopeck, half away from zero
    int64_t discount = 0; // the line's discount (negative) or markup amount
};

struct Receipt {
    std::vector<std::string> header, footer; // as sent: 18 or 24 characters each
    std::vector<ReceiptLine> lines;
    int discount = 0; // percent: negative a discount, positive a markup
    int64_t total = 0;
    bool cashless = false;
    bool isReturn = false;
    uint16_t number = 0;   // the receipt number it got when it closed
    bool printed = false;  // went to the printer; a closed receipt may still await that
    uint32_t closedAt = 0; // the tick it closed at (a slow close: when it was due, not when seen)

    int64_t DiscountAmount() const;
    // The receipt as the register printed it, one Windows-1251 text per line.
    std::vector<std::string> Text() const;
};

// Faults of the receipt dialogue. The counts strike the coming occasions.
struct ReceiptFaults {
    int linesNotTaken = 0;         // sale lines answered with state 5 and not taken
    int closesRefused = 0;         // cashless closes answered with status 0
    bool neverCloses = false;      // the close keys and commands leave the receipt at its total
    int purchaseCountDiffers = 0;  // receipts whose purchase count shows one more than it took
    int purchaseRecordDiffers = 0; // receipts whose first purchase record shows a price one kopeck up
};

// How long a receipt prints unless the register is told otherwise.
constexpr uint32_t DefaultPrintTime = 2000; // ms

struct ReceiptState {
    // How the register closes and prints.
    uint8_t closedState = State::Closed; // or State::ClosedToo
    uint8_t sanctionState = 0;           // State::Sanction or SanctionToo: a close first awaits a sanction
    uint32_t printTimeBase = DefaultPrintTime; // ms after a close in which memory reads are not answered
    uint32_t printTimePerLine = 500;
    uint32_t closeTime = 0;           // ms in state Closing between the close and the closed receipt
    bool printsOnSanction = false;    // a closed receipt waits for the sanction after it to print
    bool silentWhilePrinting = false; // answers not even its selection while it prints
    uint32_t silenceAfterClose = 0;   // ms in which it answers no selection once a receipt closed
    // The other register the protocol leaves room for: work mode 0 drops an open receipt that
    // has not left its total, and an idle register reports the closed state.
    bool dropsOnWorkModeZero = false;
    ReceiptFaults faults;

    // What it closed (printed or not), and the receipts it dropped unclosed (reset key, or a new
    // receipt begun).
    std::vector<Receipt> receipts;
    int annulled = 0;

    // The dialogue (the register's own).
    std::optional<Receipt> open;
    bool atTotal = false;
    bool closePending = false; // awaits a sanction to close
    bool closing = false;      // in state Closing until closingEnd
    uint32_t closingEnd = 0;
    uint8_t background = State::Idle;
    bool countDiffers = false, recordDiffers = false; // for the open receipt
    bool printing = false;
    uint32_t printStart = 0, printTime = 0;
};

// Adds the receipt commands to the register's command table, around its base commands.
void InstallReceiptCommands(Register& reg);

// True while the register prints a receipt (its memory reads go unanswered).
bool Printing(Register& reg);
// True while it prints and is told to answer nothing meanwhile.
bool SilentWhilePrinting(Register& reg);

// Marks the first `slots` journal slots used.
void FillJournal(Register& reg, int slots);

// The purchase memory of model 2 with firmware 0x1001 (external RAM).
constexpr uint16_t PurchaseCountAddress = 0x4A9F;
constexpr uint16_t PurchasesAddress = 0x4282;
constexpr int PurchaseRecordSize = 30;
constexpr int PurchaseRecords = 45; // records that fit below the firmware's cells

} // namespace sim
