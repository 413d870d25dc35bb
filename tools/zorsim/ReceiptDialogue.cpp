// The register's side of the receipt commands, added to its command table around the base
// commands (memory reads, sanction, key transit), whose own effects stay.
#include "platform/Clock.h"
#include "platform/Text.h"
#include "zorsim/Commands.h"
#include "zorsim/Register.h"

#include <cstdio>

namespace sim {

using namespace platform::literals;

namespace {

constexpr std::size_t NameSize = 18;
// Characters of text per header or footer line. On the wire HeaderFooter steps width + 1 bytes per
// line, so one byte follows each text and is not kept.
constexpr std::size_t NarrowLine = 18, WideLine = 24;
constexpr std::size_t ArticleCodeSize = 12;
constexpr uint8_t PurchaseModel = 2;
constexpr uint16_t PurchaseFirmware = 0x1001;
// Slots count from 1. Once none of them is free, WriteJournal leaves no record and the close goes
// on without one.
constexpr int JournalSlots = 2000;

// Rounds half away from zero; the divisor must be positive, since only the remainder's sign is
// taken off before the comparison. For -1500 / 1000, q is -1 and r is -500, twice 500 reaches
// 1000, so the result is -2; 1499 / 1000 gives 1.
int64_t RoundedDivision(int64_t value, int64_t divisor) {
    int64_t q = value / divisor, r = value % divisor;
    if (2 * (r < 0 ? -r : r) >= divisor)
        q += value < 0 ? -1 : 1;
    return q;
}

// A signed big-endian number of `bytes` bytes.
int64_t SignedBigEndian(const Bytes& data, std::size_t at, int bytes) {
    // Built unsigned, so shifting never touches a sign bit. The caller must have checked that the
    // field lies inside the data, and `bytes` must be 1 to 8.
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = v << 8 | data[at + std::size_t(i)];
    // Moving the field's top bit up to bit 63 and shifting back as a signed value copies the sign
    // downwards: FF FF FF 9C in four bytes becomes -100.
    int shift = 64 - 8 * bytes;
    return int64_t(v << shift) >> shift;
}

// Keeps the low `bytes` bytes, highest first. A negative amount cast to unsigned comes out in
// two's complement, so -100 in four bytes is FF FF FF 9C, which SignedBigEndian reads back.
void PutBigEndian(Bytes& out, uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(uint8_t(value >> (8 * i)));
}

ReceiptState& R(Register& reg) {
    return reg.receipt;
}

// Replaces the whole status answer: the state code, then its data. The first byte also steers the
// dialogue, since Article and the sanction and key handlers read it to decide what they may do.
void SetState(Register& reg, uint8_t state, Bytes data = {}) {
    data.insert(data.begin(), state);
    reg.statusData = std::move(data);
}

// The purchase addresses hold for this model and firmware alone, so WritePurchase and
// WritePurchaseCount are called only behind this check.
bool KeepsPurchases(const Register& reg) {
    return reg.Row().type == PurchaseModel && reg.Row().version == PurchaseFirmware;
}

// Shows the open receipt's line count, or 0 without one; with countDiffers, three lines show as 4,
// while an empty receipt still shows 0. CompleteClose does not call this, so the count of a closed
// receipt stays readable until the next one begins.
void WritePurchaseCount(Register& reg) {
    const ReceiptState& r = reg.receipt;
    std::size_t count = r.open ? r.open->lines.size() : 0;
    reg.Poke(reg.Ram(), PurchaseCountAddress, {uint8_t(count + (r.countDiffers && count > 0 ? 1 : 0))});
}

// Writes one record of the purchase memory, record 2 for instance at 0x4282 + 60 = 0x42BE. With a
// quantity the order is quantity, decimals, price; without one it is price, 2 and four zero bytes.
// Lines beyond the last record stay on the receipt but are not written here.
void WritePurchase(Register& reg, std::size_t index, const ReceiptLine& line, const Bytes& quantityField) {
    if (index >= std::size_t(PurchaseRecords))
        return;
    Bytes record;
    // The fault alters the record alone: a price of 1000 reads back as 1001 while the line and its
    // sum keep 1000.
    int64_t price = line.price + (index == 0 && reg.receipt.recordDiffers ? 1 : 0);
    if (line.withQuantity) {
        record = quantityField; // A and D as sent
        PutBigEndian(record, uint64_t(price), 4);
    } else {
        PutBigEndian(record, uint64_t(price), 4);
        record.push_back(2);
        PutBigEndian(record, 0, 4);
    }
    // Both forms take nine bytes; the zeros up to the record size also overwrite what an earlier
    // receipt left there.
    record.resize(PurchaseRecordSize, 0);
    reg.Poke(reg.Ram(), uint16_t(PurchasesAddress + PurchaseRecordSize * index), record);
}

// A new receipt (its header arrived): an open one that was never closed is dropped.
void BeginReceipt(Register& reg, Receipt receipt) {
    ReceiptState& r = R(reg);
    // An open receipt with no lines that is not at its total is replaced without being counted.
    // Annul, by contrast, counts whatever is open.
    if (r.open && (!r.open->lines.empty() || r.atTotal))
        ++r.annulled;
    r.open = std::move(receipt);
    r.atTotal = false;
    r.closePending = false;
    r.closing = false;
    // The faults are drawn once, here, and hold for the whole receipt, so a receipt that never
    // gets a line uses up its strike too.
    r.countDiffers = r.faults.purchaseCountDiffers > 0;
    if (r.countDiffers)
        --r.faults.purchaseCountDiffers;
    r.recordDiffers = r.faults.purchaseRecordDiffers > 0;
    if (r.recordDiffers)
        --r.faults.purchaseRecordDiffers;
    r.background = State::InReceipt;
    // The receipt is empty at this point, so the count goes to 0. The old records stay in RAM
    // until new lines overwrite them.
    if (KeepsPurchases(reg))
        WritePurchaseCount(reg);
}

// Drops the receipt without touching the check number, drawer or journal, and it is not kept in
// `receipts`. The status answer is left to the caller: PressKey sets it from `background`, the
// work mode handler sets it itself.
void Annul(Register& reg) {
    ReceiptState& r = R(reg);
    if (r.open)
        ++r.annulled;
    r.open.reset();
    r.atTotal = false;
    r.closePending = false;
    r.closing = false;
    r.background = State::Idle;
    if (KeepsPurchases(reg))
        WritePurchaseCount(reg);
}

// Reads the layout SetDrawerCash writes: twenty cells of one decimal digit each, highest first.
// The remainder keeps a cell holding more than 9 from spilling into the next place.
uint64_t DrawerCash(Register& reg) {
    uint64_t kopecks = 0;
    for (uint8_t digit : reg.Peek(reg.Ram(), reg.CellsInUse().drawerCash, 20))
        kopecks = kopecks * 10 + digit % 10;
    return kopecks;
}

// Takes the first slot whose status byte is 0xFF, the value the EEPROM starts with. The statuses
// written below are 0x00, 0x02, 0x40 or 0x42, so a written slot never looks free again.
void WriteJournal(Register& reg, const Receipt& receipt) {
    for (int slot = 1; slot <= JournalSlots; ++slot) {
        if (reg.Eeprom()[Register::JournalSlotAddress(slot)] != 0xFF)
            continue;
        auto clock = reg.ClockBytes();
        JournalSlot s;
        s.status = uint8_t((receipt.isReturn ? 0x02 : 0x00) | (receipt.cashless ? 0x40 : 0));
        // The first line's department stands for the receipt, cut to four bits; a receipt closed
        // without lines gets 0.
        s.cashierSection = uint8_t(receipt.lines.empty() ? 0 : receipt.lines[0].department & 0x0F);
        int percent = receipt.discount < 0 ? -receipt.discount : receipt.discount;
        // Bit 7 marks a discount and the percentage lies below it, so -15 becomes 0x8F and +15
        // becomes 0x0F. Discount accepts at most 99, which leaves bit 7 free.
        s.discount = uint8_t(percent | (receipt.discount < 0 ? 0x80 : 0));
        s.sum = uint32_t(receipt.total < 0 ? -receipt.total : receipt.total);
        // ClockBytes begins with the seconds, then minutes and hours, and the values are copied in
        // the BCD they already have.
        s.hour = clock[2];
        s.minute = clock[1];
        reg.SetJournalSlot(slot, s);
        return;
    }
}

// `at` may lie in the past when a slow close is noticed late, and the printing time runs from it.
// By default three lines take 2000 + 3 * 500 = 3500 ms. The receipt must be the stored one, or the
// `printed` mark would be lost.
void StartPrinting(Register& reg, Receipt& receipt, uint32_t at) {
    ReceiptState& r = R(reg);
    receipt.printed = true;
    r.printing = true;
    r.printStart = at;
    r.printTime = r.printTimeBase + r.printTimePerLine * uint32_t(receipt.lines.size());
}

// The receipt is closed and goes to the printer, or waits for the sanction after the close; `at`
// is the moment it closed.
void CompleteClose(Register& reg, uint32_t at) {
    // A receipt must be open. It is moved out first, and its totals, number, drawer and journal
    // are settled before the status answer tells the host of the close.
    ReceiptState& r = R(reg);
    Receipt receipt = std::move(*r.open);
    r.open.reset();
    r.atTotal = false;
    r.closePending = false;
    int64_t total = 0;
    for (ReceiptLine& line : receipt.lines) {
        // Each line is rounded by itself and the total adds the rounded amounts. Three lines of
        // 105 at -10 percent give -11 each, so 94 * 3 = 282, where rounding the sum of 315 once
        // would give 283. Returns get no discount or markup.
        line.discount = receipt.isReturn ? 0 : RoundedDivision(line.sum * receipt.discount, 100);
        total += line.sum + line.discount;
    }
    receipt.total = total;
    // The number follows the one in the register's RAM and is stored back there, so a check number
    // set from outside is continued. It has 16 bits: 65535 is followed by 0.
    receipt.number = uint16_t(reg.CheckNumber() + 1);
    receipt.closedAt = at;
    reg.SetCheckNumber(receipt.number);
    // Cashless receipts leave the drawer alone. A cash return takes money out, and the drawer
    // stops at 0: 300 in it and a return of 500 leave 0.
    if (!receipt.cashless) {
        int64_t cash = int64_t(DrawerCash(reg)) + (receipt.isReturn ? -total : total);
        reg.SetDrawerCash(uint64_t(cash < 0 ? 0 : cash));
    }
    WriteJournal(reg, receipt);

    // Unlike the RAM cell, the answer carries the number low byte first: 43 is sent as 2B 00.
    // Eight zero bytes, the total and the part paid in cash follow.
    Bytes data{uint8_t(receipt.number), uint8_t(receipt.number >> 8), 0, 0, 0, 0, 0, 0, 0, 0};
    PutBigEndian(data, uint64_t(total), 4);
    PutBigEndian(data, uint64_t(receipt.cashless ? 0 : total), 4);
    r.background = r.closedState;
    SetState(reg, r.closedState, data);
    // `receipt` is moved from here on, so printing is started on the stored element.
    r.receipts.push_back(std::move(receipt));
    if (!r.printsOnSanction)
        StartPrinting(reg, r.receipts.back(), at);
    // FallSilent counts from the present tick, not from `at`.
    if (r.silenceAfterClose > 0)
        reg.FallSilent(r.silenceAfterClose);
}

// The end of a close that took effect at `at`: straight on, or after the close's own sanction.
void EndClose(Register& reg, uint32_t at) {
    // The caller must have a receipt open. The cashless close of a wide model goes before
    // sanctionState, so such a receipt waits for one sanction, not two. If it waits, the closing
    // time is the sanction's tick and `at` is not used.
    ReceiptState& r = R(reg);
    bool wideCashless = r.open->cashless && IsWideModel(reg.Row().type);
    if (wideCashless || r.sanctionState != 0) {
        r.closePending = true;
        uint8_t state = wideCashless ? State::CloseSanction : r.sanctionState;
        r.background = state;
        SetState(reg, state);
        return;
    }
    CompleteClose(reg, at);
}

// The print key or an accepted cashless close.
void Close(Register& reg, bool cashless) {
    // PressKey and CashlessClose check beforehand that the receipt is open, at its total and not
    // busy. The kind of payment is noted before any waiting, because EndClose and CompleteClose
    // may run many frames later.
    ReceiptState& r = R(reg);
    r.open->cashless = cashless;
    if (r.faults.neverCloses) {
        SetState(reg, r.background); // stays at its total
        return;
    }
    if (r.closeTime > 0) {
        // From here Busy holds, which keeps a second close from starting; AdvanceClosing ends the
        // wait.
        r.closing = true;
        r.closingEnd = platform::TickCount() + r.closeTime;
        r.background = State::Closing;
        SetState(reg, State::Closing);
        return;
    }
    EndClose(reg, platform::TickCount());
}

// A slow close goes on by the clock, whatever the host sends meanwhile: it ended at closingEnd,
// and its printing started then.
void AdvanceClosing(Register& reg) {
    ReceiptState& r = R(reg);
    // The signed difference still works when the tick counter wraps: with closingEnd 0x10 and the
    // clock at 0xFFFFFFF0 it is -32, so the close is not due yet. Annul and BeginReceipt clear
    // `closing`, hence a receipt is always open here.
    if (r.closing && int32_t(platform::TickCount() - r.closingEnd) >= 0) {
        // Cleared before EndClose, so that a close which goes on to await its sanction is not
        // ended a second time by the next frame.
        r.closing = false;
        EndClose(reg, r.closingEnd);
    }
}

// While this holds, the total key, both ways of closing and the drop on work mode 0 do nothing.
// The reset key and a new header still get through.
bool Busy(const ReceiptState& r) {
    return r.closePending || r.closing;
}

// Announces an article. Outside work mode 2 the code is acknowledged but the state stays, so the
// line or key after it has no effect. `background` is untouched and remains the state to return
// to.
Reply ArticleCode(Register& reg, const Request& q) {
    if (q.data.size() != ArticleCodeSize)
        return Reply::Ignore();
    if (reg.workMode == 2) {
        Bytes data{0x00, 0x00, 0x10};
        data.insert(data.end(), q.data.begin(), q.data.end());
        SetState(reg, State::ArticleRequested, data);
    }
    return Reply::Ack();
}

// A sale line: name, price, department and, for ArticleWithQuantity, quantity and its decimals.
Reply Article(Register& reg, const Request& q) {
    // The length depends on model and command: 23 bytes on narrow models and 24 on wide ones, with
    // a quantity 28 and 30. Ill-formed data are ignored before any state or fault count changes.
    ReceiptState& r = R(reg);
    bool wide = IsWideModel(reg.Row().type);
    bool withQuantity = q.command == Command::ArticleWithQuantity;
    int field = wide ? 5 : 4;
    std::size_t size = NameSize + std::size_t(field) + 1 + (withQuantity ? std::size_t(field) + 1 : 0);
    if (q.data.size() != size)
        return Reply::Ignore();
    ReceiptLine line;
    line.name.assign(q.data.begin(), q.data.begin() + NameSize);
    line.price = SignedBigEndian(q.data, NameSize, field);
    uint8_t department = q.data[NameSize + std::size_t(field)];
    // Wide models send the department counted from 0, so byte 0 is department 1; the others send a
    // character, '3' being department 3.
    line.department = wide ? department + 1 : department - '0';
    Bytes quantityField;
    if (withQuantity) {
        std::size_t at = NameSize + std::size_t(field) + 1;
        uint8_t decimals = q.data[at + std::size_t(field)];
        if (decimals != 2 && decimals != 3)
            return Reply::Ignore();
        int64_t value = SignedBigEndian(q.data, at, field);
        // Quantities are held in thousandths, so 150 with two decimals becomes 1500. The purchase
        // record below gets the 150 and its 2 instead.
        line.quantity = decimals == 2 ? value * 10 : value;
        line.withQuantity = true;
        PutBigEndian(quantityField, uint64_t(value), 4);
        quantityField.push_back(decimals);
    }
    // Each line uses up its announcement, because the new state replaces ArticleRequested. The
    // next line needs an article code of its own.
    if (reg.statusData.empty() || reg.statusData[0] != State::ArticleRequested || !r.open || r.atTotal)
        return Reply::Ack(); // taken, but not asked for: nothing happens
    // The line is dropped whole and `background` stays, so the host has to announce the article
    // again to repeat it.
    if (r.faults.linesNotTaken > 0) {
        --r.faults.linesNotTaken;
        SetState(reg, State::LineNotTaken);
        return Reply::Ack();
    }
    // The price is for one unit of 1000 thousandths: 999 * 1500 / 1000 is 1498.5 and becomes 1499.
    line.sum = RoundedDivision(line.price * line.quantity, 1000);
    r.open->lines.push_back(line);
    // The line must already be in the receipt, as both the record's index and the count come from
    // the list's size.
    if (KeepsPurchases(reg)) {
        WritePurchase(reg, r.open->lines.size() - 1, line, quantityField);
        WritePurchaseCount(reg);
    }
    // The answer carries the number of lines so far, low byte first, the department and the line's
    // sum before any discount.
    std::size_t n = r.open->lines.size();
    Bytes data{uint8_t(n), uint8_t(n >> 8), uint8_t(line.department), 0, 0};
    PutBigEndian(data, uint64_t(line.sum), 4);
    SetState(reg, State::LineTaken, data);
    return Reply::Ack();
}

Reply HeaderFooter(Register& reg, const Request& q) {
    std::size_t width = IsWideModel(reg.Row().type) ? WideLine : NarrowLine;
    // The size is tested first, which makes reading the two counts valid. Each count is at most 3;
    // two header lines and one footer line on a narrow model need 2 + 19 * 3 = 59 bytes.
    if (q.data.size() < 2 || q.data[0] > 3 || q.data[1] > 3 ||
        q.data.size() != 2 + (width + 1) * std::size_t(q.data[0] + q.data[1]))
        return Reply::Ignore();
    Receipt receipt;
    for (int i = 0; i < q.data[0] + q.data[1]; ++i) {
        auto at = q.data.begin() + 2 + std::ptrdiff_t((width + 1) * std::size_t(i));
        std::string text(at, at + std::ptrdiff_t(width));
        (i < q.data[0] ? receipt.header : receipt.footer).push_back(text);
    }
    // This happens in any state, so a header also ends a receipt that is being closed or awaits
    // its sanction.
    BeginReceipt(reg, std::move(receipt));
    SetState(reg, State::InReceipt);
    return Reply::Ack();
}

Reply Discount(Register& reg, const Request& q) {
    ReceiptState& r = R(reg);
    // The first byte is 0 for a discount and 1 for a markup, the second the percentage in BCD: 0
    // and 0x15 give -15. Nibbles above 9 are ignored.
    if (q.data.size() != 2 || q.data[0] > 1 || (q.data[1] >> 4) > 9 || (q.data[1] & 0x0F) > 9)
        return Reply::Ignore();
    if (!r.open || r.open->lines.empty() || r.atTotal || reg.GetSetting(Setting::Discounts) != 1)
        return Reply::Ignore();
    int percent = (q.data[1] >> 4) * 10 + (q.data[1] & 0x0F);
    // Only the percentage is kept, and a later one replaces it. CompleteClose works out the
    // amounts, so lines sold after this command are included.
    r.open->discount = q.data[0] == 0 ? -percent : percent;
    return Reply::Answer({q.data[1]});
}

Reply CashlessClose(Register& reg, const Request& q) {
    ReceiptState& r = R(reg);
    bool wide = IsWideModel(reg.Row().type);
    Bytes expected;
    // Wide models must send 0x01 and a blank line of 24 spaces, the others no data at all.
    if (wide) {
        expected.push_back(0x01);
        expected.insert(expected.end(), WideLine, ' ');
    }
    if (q.data != expected)
        return Reply::Ignore();
    if (!r.open || !r.atTotal || Busy(r))
        return Reply::Answer({0x00});
    if (r.faults.closesRefused > 0) {
        --r.faults.closesRefused;
        return Reply::Answer({0x00});
    }
    // Status 0x01 means accepted, not closed: a slow close, a pending sanction or neverCloses can
    // still hold the receipt, which the host learns from the state.
    Close(reg, true);
    return Reply::Answer({0x01});
}

// A key pressed in the article dialogue.
void PressKey(Register& reg, uint8_t key) {
    // A key ends the announcement, because the state goes back to `background`; every further key
    // needs another article code.
    ReceiptState& r = R(reg);
    switch (key) {
    case Key::Reset:
        if (r.open)
            Annul(reg);
        break;
    case Key::Return:
        // The return key may open a receipt without a header. It marks a return only while there
        // are no lines and no total, and pressing it again does not undo that.
        if (!r.open)
            BeginReceipt(reg, Receipt{});
        if (!r.atTotal && r.open->lines.empty())
            r.open->isReturn = true;
        break;
    case Key::Total:
        // Lines are not required, so an empty receipt can reach its total and be closed.
        if (r.open && !Busy(r)) {
            r.atTotal = true;
            r.background = State::AtTotal;
        }
        break;
    case Key::Print:
        if (r.open && r.atTotal && !Busy(r)) {
            // Close has set the state itself, hence the return past the common SetState.
            Close(reg, false);
            return;
        }
        break;
    default:
        break;
    }
    SetState(reg, r.background);
}

CommandHandler Around(Register& reg, uint8_t command,
                      std::function<Reply(Register&, const Request&, const Reply&)> after) {
    // The base handler is copied, since SetHandler is about to put the wrapper in its place. It
    // must already be installed. It runs before `after`, so its effects stand even when `after`
    // returns another reply.
    CommandHandler base = *reg.Handler(command);
    return [base, after](Register& reg, const Request& q) { return after(reg, q, base(reg, q)); };
}

} // namespace

bool Printing(Register& reg) {
    ReceiptState& r = R(reg);
    // The flag is cleared only when someone asks. The unsigned difference stays right across a
    // wrap of the tick counter.
    if (r.printing && platform::TickCount() - r.printStart >= r.printTime)
        r.printing = false;
    return r.printing;
}

bool SilentWhilePrinting(Register& reg) {
    return reg.receipt.silentWhilePrinting && Printing(reg);
}

// CompleteClose fills in the lines' amounts; until then this gives 0.
int64_t Receipt::DiscountAmount() const {
    int64_t amount = 0;
    for (const ReceiptLine& line : lines)
        amount += line.discount;
    return amount;
}

std::vector<std::string> Receipt::Text() const {
    auto money = [](int64_t kopecks) {
        char text[32];
        // The sign is printed apart from the magnitude, because -50 / 100 is 0 and would lose it;
        // -50 kopecks print as -0.50.
        uint64_t m = uint64_t(kopecks < 0 ? -kopecks : kopecks);
        std::snprintf(text, sizeof text, "%s%llu.%02llu", kopecks < 0 ? "-" : "",
                      (unsigned long long)(m / 100), (unsigned long long)(m % 100));
        return std::string(text);
    };
    auto quantity = [](int64_t thousandths) {
        char text[32];
        uint64_t m = uint64_t(thousandths < 0 ? -thousandths : thousandths);
        std::snprintf(text, sizeof text, "%s%llu.%03llu", thousandths < 0 ? "-" : "",
                      (unsigned long long)(m / 1000), (unsigned long long)(m % 1000));
        return std::string(text);
    };
    auto trimmed = [](std::string s) {
        // For a text of blanks only, the search gives npos, npos + 1 wraps to 0 and the whole
        // string is erased, leaving an empty line.
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    };
    std::vector<std::string> out;
    for (const std::string& h : header)
        out.push_back(trimmed(h));
    if (isReturn)
        out.push_back("ВОЗВРАТ"_cp);
    for (const ReceiptLine& line : lines) {
        out.push_back(trimmed(line.name));
        // The price alone equals the sum for exactly one unit. A line sent with its quantity keeps
        // the long form even when that quantity is 1.000.
        std::string amount =
            line.quantity == 1000 && !line.withQuantity
                ? money(line.price)
                : quantity(line.quantity) + " x " + money(line.price) + " = " + money(line.sum);
        out.push_back("  " + amount + "  ОТД "_cp + std::to_string(line.department));
    }
    if (discount != 0)
        out.push_back((discount < 0 ? "СКИДКА "_cp : "НАДБАВКА "_cp) +
                      std::to_string(discount < 0 ? -discount : discount) + "%  " + money(DiscountAmount()));
    out.push_back("ИТОГ "_cp + money(total));
    out.push_back(cashless ? "БЕЗНАЛИЧНЫМИ"_cp : "НАЛИЧНЫМИ"_cp);
    for (const std::string& f : footer)
        out.push_back(trimmed(f));
    out.push_back("ЧЕК N "_cp + std::to_string(number));
    return out;
}

// Runs after the base commands are installed, since it copies their handlers. The slow-close
// wrapper goes on last, so that it also covers the handlers set here.
void InstallReceiptCommands(Register& reg) {
    reg.SetHandler(Command::ArticleCode, ArticleCode);
    reg.SetHandler(Command::Article, Article);
    reg.SetHandler(Command::ArticleWithQuantity, Article);
    reg.SetHandler(Command::HeaderFooter, HeaderFooter);
    reg.SetHandler(Command::Discount, Discount);
    reg.SetHandler(Command::CashlessClose, CashlessClose);

    // Only the outgoing answer is changed; statusData keeps Idle, which the other handlers go by.
    reg.SetHandler(Command::Status,
                   [status = *reg.Handler(Command::Status)](Register& reg, const Request& q) {
                       Reply reply = status(reg, q);
                       if (R(reg).dropsOnWorkModeZero && reply.answer && !reply.answer->empty() &&
                           (*reply.answer)[0] == State::Idle)
                           (*reply.answer)[0] = State::Closed;
                       return reply;
                   });
    reg.SetHandler(Command::WorkMode,
                   Around(reg, Command::WorkMode, [](Register& reg, const Request& q, const Reply& reply) {
                       ReceiptState& r = R(reg);
                       // The base command must have accepted the mode, and a close under way is
                       // left alone. Annul does not touch the status answer, so it is set here.
                       if (r.dropsOnWorkModeZero && reply.echo && q.data == Bytes{0} && r.open && !Busy(r)) {
                           Annul(reg);
                           SetState(reg, State::Idle);
                       }
                       return reply;
                   }));
    // While it prints, the register answers no memory read.
    for (uint8_t read : {Command::ReadRam, Command::ReadRom, Command::ReadEeprom})
        reg.SetHandler(read, Around(reg, read, [](Register& reg, const Request&, const Reply& reply) {
                           return Printing(reg) ? Reply::Ignore() : reply;
                       }));
    reg.SetHandler(Command::Sanction,
                   Around(reg, Command::Sanction, [](Register& reg, const Request&, const Reply& reply) {
                       // One sanction does one step, tried in this order: confirm the last line,
                       // complete a waiting close, then finish the closed receipt. A close that
                       // awaited a sanction therefore needs a second one to reach Idle.
                       ReceiptState& r = R(reg);
                       uint8_t state = reg.statusData.empty() ? 0 : reg.statusData[0];
                       if (state == State::LineTaken) {
                           SetState(reg, r.background);
                       } else if (r.closePending && r.open) {
                           CompleteClose(reg, platform::TickCount());
                       } else if (!r.open && state == r.closedState && !r.receipts.empty()) {
                           // The sanction after the close: the receipt is done with.
                           if (!r.receipts.back().printed)
                               StartPrinting(reg, r.receipts.back(), platform::TickCount());
                           // `background` must change as well, or the next key would bring the
                           // closed state back.
                           r.background = State::Idle;
                           SetState(reg, State::Idle);
                       }
                       return reply;
                   }));
    reg.SetHandler(Command::KeyTransit,
                   Around(reg, Command::KeyTransit, [](Register& reg, const Request& q, const Reply& reply) {
                       bool requested =
                           !reg.statusData.empty() && reg.statusData[0] == State::ArticleRequested;
                       // Keys count only after an article code. More than one byte is treated as
                       // Shift, which does nothing itself but still ends the announcement.
                       if (reply.echo && requested && !q.data.empty())
                           PressKey(reg, q.data.size() == 1 ? q.data[0] : Key::Shift);
                       return reply;
                   }));
    // A slow close goes on by the clock, whatever frame comes next.
    for (int command = 0; command < 256; ++command)
        if (const CommandHandler* handler = reg.Handler(uint8_t(command)))
            reg.SetHandler(uint8_t(command), [base = *handler](Register& reg, const Request& q) {
                // Settled before the command looks at the state, so a status request arriving
                // after closingEnd already sees the outcome.
                AdvanceClosing(reg);
                return base(reg, q);
            });
}

// Slots are numbered from 1, as WriteJournal searches them.
void FillJournal(Register& reg, int slots) {
    JournalSlot used;
    used.sum = 100;
    for (int slot = 1; slot <= slots; ++slot)
        reg.SetJournalSlot(slot, used);
}

} // namespace sim
