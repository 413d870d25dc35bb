// The receipt run: readiness checks, entering the receipt up to its total, closing, waiting for
// the print, and the whole run again while the register refuses with device error 10.
#include "driver/Check.h"
#include "driver/DriverState.h"
#include "driver/FrameTrace.h"
#include "driver/MemoryMap.h"
#include "driver/NumberFormat.h"
#include "driver/Waits.h"
#include "driver/ZOR100KClass.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "tracelog/TraceLog.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace driver {

using namespace platform::literals;
using tracelog::WriteTrace;

namespace {

// The copy of the purchase memory that the verification compares holds 40 records, read 120
// bytes at a time.
constexpr std::size_t PurchaseCopyRecords = 40;
constexpr std::size_t PurchaseReadBytes = 120;

// The receipt has left its total: closing, closed, or awaiting a sanction of its close.
bool LeftItsTotal(int32_t state) {
    switch (state) {
    case StateClosing:
    case StateClosed:
    case StateClosedToo:
    case StateCreditCloseSanction:
    case StateSanction:
    case StateSanctionToo:
        return true;
    default:
        return false;
    }
}

constexpr int32_t NoState = -1; // no state code of the status answer

bool IsClosedState(int32_t state) {
    return state == StateClosed || state == StateClosedToo;
}

// 100 / count to the nearest integer, ties to even.
int32_t ProgressStep(int32_t count) {
    if (count == 0)
        return 100;
    int32_t quotient = 100 / count, twiceRest = 2 * (100 % count);
    if (twiceRest > count || (twiceRest == count && quotient % 2 == 1))
        ++quotient;
    return quotient;
}

uint32_t BigEndian32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

// One purchase record of the register: A with its decimals D, and B, the unit price in kopecks
// (0 for a purchase without a quantity).
struct Purchase {
    Money Price;
    Money Quantity;
};

Purchase DecodePurchase(const uint8_t* record) {
    uint32_t a = BigEndian32(record);
    uint8_t d = record[4];
    uint32_t b = BigEndian32(record + 5);
    int64_t divisor = d == 2 ? 100 : d == 3 ? 1000 : 1;
    Money value = Money::FromUnits(int64_t(a) * Money::Scale / divisor);
    if (b != 0)
        return {Money::FromUnits(int64_t(b) * (Money::Scale / 100)), value};
    return {value, Money::FromUnits(Money::Scale)};
}

std::string Fixed(Money value, int decimals) {
    return FormatFixed(value.ToDecimal(), decimals, SystemDecimalSeparator());
}

// Keeps the trace switch off for the print wait and puts it back however the wait ends.
class TraceSwitchOff {
public:
    TraceSwitchOff() : saved_(tracelog::TraceEnabled) { tracelog::TraceEnabled = false; }
    ~TraceSwitchOff() { Restore(); }
    void Restore() { tracelog::TraceEnabled = saved_; }
    TraceSwitchOff(const TraceSwitchOff&) = delete;
    TraceSwitchOff& operator=(const TraceSwitchOff&) = delete;

private:
    bool saved_;
};

} // namespace

bool CountControlTapeRecords(TZOR100K& Driver, int32_t& N) {
    auto readByte = [&Driver](int address, uint8_t& byte) {
        if (Driver.ReadEEPROM(uint16_t(address), 1, std::span<uint8_t>(&byte, 1)))
            return true;
        Driver.ReportError();
        return false;
    };
    int block = 0;
    for (int b = 1; b <= EJBlocks && block == 0; ++b) {
        uint8_t byte = 0;
        if (!readByte(EJBase + EJSlotBytes * EJSlotsPerBlock * b, byte))
            return false;
        if (byte == EJFreeSlot)
            block = b;
    }
    if (block == 0) {
        N = EJSlots + 1;
        return true;
    }
    int used = 0;
    for (; used < EJSlotsPerBlock; ++used) {
        uint8_t byte = 0;
        if (!readByte(EJBase + EJSlotBytes * EJSlotsPerBlock * (block - 1) + EJSlotBytes * used, byte))
            return false;
        if (byte == EJFreeSlot)
            break;
    }
    N = EJSlotsPerBlock * (block - 1) + used + 1;
    return true;
}

bool TCheck::CheckKkmReady() {
    TZOR100K& k = *driver_;
    if (CapsOf(k.ModelType).CashModeTest && !k.CheckCashMode())
        return false;
    // Control-tape state bytes: the first says 3, or the others anything but 0, when the tape
    // is due for printing out.
    const std::array<std::pair<uint16_t, bool>, 3> tapeStates = {{
        {MemoryMap.AddrTapeState1, true},
        {MemoryMap.AddrTapeState2, false},
        {MemoryMap.AddrTapeState3, false},
    }};
    for (auto [address, first] : tapeStates) {
        uint8_t state = 0;
        if (!k.ReadExtRAM(address, 1, std::span<uint8_t>(&state, 1)))
            return false;
        if (first ? state == 3 : state != 0) {
            LastError = ErrTapeDue;
            return false;
        }
    }
    int32_t slots = 0;
    bool counted = CountControlTapeRecords(k, slots);
    if (counted)
        journalNext_ = slots;
    switch (LookInJournal(counted)) {
    case JournalVerdict::Closed:
        closedUnseen_ = true;
        return false;
    case JournalVerdict::Unreadable:
        WriteTrace("ERROR Электронный журнал не прочитан: чек прошлой попытки мог быть закрыт"_cp);
        LastError = ErrInterface;
        return false;
    case JournalVerdict::Nothing:
        break;
    }
    if (counted && slots > EJSlots) {
        LastError = ErrTapeDue;
        return false;
    }
    if (IsReturn) {
        double cash = 0;
        if (!k.GetDrawerCash(cash))
            return false;
        if (std::abs(Total) > cash) {
            LastError = ErrDrawerShort;
            return false;
        }
    }
    return true;
}

// Every failed register step of the run leaves the same way: work mode 0, device error 2, reported.
bool TCheck::FailStep() const {
    driver_->SetWorkMode(0);
    return Fail(ErrInterface);
}

// A close of this receipt that went out unseen was taken when the journal grew by exactly its slot:
// that slot, read whole, holds this receipt, and the one after it is free. The scan's count alone
// does not decide, since one misread byte moves it. A slot that shows nothing, holds another
// receipt or is followed by another, and another receipt, end the evidence; a journal that cannot
// be read keeps it, and the receipt is not entered again meanwhile. A close that went out before
// the journal could be counted is looked for in the last slot used: nothing else closes a receipt
// on this register between the two.
TCheck::JournalVerdict TCheck::LookInJournal(bool Counted) {
    if (!unseenClose_.Pending())
        return JournalVerdict::Nothing;
    std::optional<int32_t> slot = unseenClose_.SlotOf(ReceiptIdentity::Of(*this));
    if (slot && !Counted)
        return JournalVerdict::Unreadable;
    if (slot && *slot == UnseenClose::UnknownSlot)
        slot = journalNext_ - 1;
    if (!slot || *slot < 1) {
        unseenClose_.Clear();
        return JournalVerdict::Nothing;
    }
    using SlotRead = TZOR100K::SlotRead;
    const int32_t error = LastError;
    JournalSlotBytes bytes{};
    SlotRead read = driver_->ReadJournalSlot(uint16_t(*slot), bytes);
    const bool holds = read == SlotRead::Whole && unseenClose_.Holds(bytes);
    if (holds && *slot < EJSlots)
        read = driver_->ReadJournalSlot(uint16_t(*slot + 1), bytes);
    else if (holds)
        read = SlotRead::Free; // the receipt filled the journal
    LastError = error;
    if (read == SlotRead::ReadFailed || read == SlotRead::ChecksumWrong)
        return JournalVerdict::Unreadable;
    if (holds && read == SlotRead::Free)
        return JournalVerdict::Closed;
    unseenClose_.Clear();
    return JournalVerdict::Nothing;
}

// From here until a state decides, the receipt may close where nobody sees it. A journal that the
// readiness check could not count is counted once more: the evidence needs its first free slot,
// and goes without it when the journal still cannot be counted.
void TCheck::CloseGoesOut() {
    if (journalNext_ == 0) {
        const int32_t error = LastError;
        int32_t slots = 0;
        if (CountControlTapeRecords(*driver_, slots))
            journalNext_ = slots;
        LastError = error;
    }
    if (journalNext_ == 0)
        unseenClose_.Arm(UnseenClose::UnknownSlot, ReceiptIdentity::Of(*this));
    else if (journalNext_ <= EJSlots)
        unseenClose_.Arm(journalNext_, ReceiptIdentity::Of(*this));
}

// The journal holds this receipt, closed by a close whose outcome nobody saw: the run goes on
// from that close, in the work mode the close left the register in.
bool TCheck::GoOnFromTheClose() {
    WriteTrace("Чек уже закрыт на кассе (найден в электронном журнале), повторно не вводится"_cp);
    if (!driver_->SetWorkMode(2))
        return FailStep();
    return AfterClose(true);
}

bool TCheck::SendToKkm(bool CheckFirst) {
    TZOR100K& k = *driver_;
    journalNext_ = 0;
    closedUnseen_ = false;

    Cash = 0; // never entered into the register
    int32_t step = ProgressStep(Count);
    int32_t progress = 0;

    // Also with nothing to press the register gets its pause before the readiness checks.
    if (!k.SendKeys(ResetKeySequence(CapsOf(k.ModelType).Reset)))
        return FailStep();
    platform::Sleep(Waits::ResetPause);
    if (CheckFirst && !CheckKkmReady()) {
        if (!closedUnseen_)
            k.ReportError();
        return false;
    }
    if (!k.SetWorkMode(2))
        return FailStep();
    if (!k.SendTitleBottom(TitleCount, BottomCount, Title[0], Title[1], Title[2], Bottom[0], Bottom[1],
                           Bottom[2]))
        return FailStep();

    if (Count > 0) {
        if (IsReturn) {
            WriteTrace("Чек возврата"_cp);
            if (!k.SendKeys("ВТ"_cp))
                return FailStep();
        }
        for (int32_t i = 1; i <= Count; ++i) {
            const TSaleSlot& sale = Sales[std::size_t(i - 1)];
            if (!k.ReturnPLU("1"))
                return FailStep();
            if (!k.WaitArticleRequest())
                return FailStep();
            bool sent = sale.Quantity == Money::FromUnits(Money::Scale) ? k.AnswerOnPLU(sale)
                                                                        : k.AnswerOnPLUQTY(sale);
            if (!sent)
                return FailStep();

            if (!k.WaitArticleTaken()) {
                k.SetWorkMode(0);
                k.UnlockKKM();
                WriteTrace("ERROR Покупка не добавлена в чековый буфер кассы"_cp);
                LastError = ErrInterface;
                k.ReportError();
                return false;
            }
            if (!k.SanctionOfWork())
                return FailStep();
            k.DoProgress(progress);
            progress += step;
            WriteTrace("Добавлена покупка "_cp + std::to_string(i));
        }
        if (k.DiscountsAllowed && Discount != 0 && !IsReturn) {
            WriteTrace("Добавлена скидка "_cp + std::to_string(Discount));
            uint8_t answer = 0;
            if (!k.SendDiscount(uint8_t(std::abs(Discount)), Discount < 0, answer))
                return FailStep();
        }
        if (!k.SanctionOfWork())
            return FailStep();
    }
    WriteTrace("Переход в состояние ИТОГ"_cp);
    if (!k.SendKeys("="))
        return FailStep();
    k.DoProgress(100);
    return true;
}

bool TCheck::FinishOnKkm() {
    TZOR100K& k = *driver_;
    auto refuse = [&] {
        if (!k.SendKeys("СБ,СБ"_cp))
            return FailStep();
        k.SetWorkMode(0);
        LastError = ErrNotReady;
        k.ReportError();
        return false;
    };

    // 1. The register's purchase memory against the buffer (one model and firmware only).
    if (k.ModelType == PurchaseMemory::Model && k.FirmwareVersion == PurchaseMemory::Firmware) {
        // Like the copy below, the count reads as zero when its read fails.
        uint8_t read = 0, number = 0;
        if (k.ReadExtRAM(PurchaseMemory::AddrCount, 1, std::span<uint8_t>(&read, 1)))
            number = read;
        if (number != Count) {
            WriteTrace("Число покупок не совпадает. В кассе "_cp + std::to_string(number) +
                       ", а должно быть "_cp + std::to_string(Count));
            return refuse();
        }
        // The copy holds 40 records; purchases beyond them are left unverified. A failed read
        // leaves zeros in its part of the copy.
        std::array<uint8_t, PurchaseCopyRecords * PurchaseMemory::RecordBytes> copy{};
        std::size_t records = std::min<std::size_t>(number, PurchaseCopyRecords);
        std::size_t bytes = records * PurchaseMemory::RecordBytes;
        for (std::size_t offset = 0; offset < bytes; offset += PurchaseReadBytes) {
            std::array<uint8_t, PurchaseReadBytes> part{};
            if (k.ReadExtRAM(uint16_t(PurchaseMemory::AddrRecords + offset), PurchaseReadBytes, part))
                std::copy(part.begin(), part.end(), copy.begin() + std::ptrdiff_t(offset));
        }
        WriteTrace("Дамп памяти покупок в ККМ перед выводом чека"_cp);
        for (std::size_t r = 0; r < records; ++r) {
            const uint8_t* record = copy.data() + r * PurchaseMemory::RecordBytes;
            Purchase purchase = DecodePurchase(record);
            WriteTrace(FrameBytesText(std::span<const uint8_t>(record, PurchaseMemory::RecordBytes)));
            const TSaleSlot& sale = Sales[r];
            if (purchase.Price != sale.Price || purchase.Quantity != sale.Quantity) {
                WriteTrace("Данные компоненты и кассы разные!"_cp);
                WriteTrace("Кол-во ориг="_cp + Fixed(sale.Quantity, 3) + "   Кол-во в ККМ="_cp +
                           Fixed(purchase.Quantity, 3));
                WriteTrace("Цена ориг="_cp + Fixed(sale.Price, 2) + "   Цена в ККМ="_cp +
                           Fixed(purchase.Price, 2));
                return refuse();
            }
        }
        WriteTrace("");
    }

    // 2. The close, cashless or by the print key. A close whose answer or echo was lost is not
    // sent again before the register shows that it has not taken it.
    auto closeTaken = [this] { return CloseTaken(); };
    CloseGoesOut();
    if (Credit) {
        WriteTrace("Безналичный чек"_cp);
        auto sanctionTaken = [this] { return StateLeft(StateCreditCloseSanction); };
        if (!k.CloseCreditCheck(closeTaken, sanctionTaken)) {
            // A refusal may come for a close the register took (its answer corrupted on the way,
            // or the close sent again after its answer was lost). Only the state read now, before
            // the run leaves work mode, can tell: a register may drop an open receipt on work
            // mode 0 and report the same state idle as closed. A receipt still at its total was
            // refused; one that could not be looked at is left to the journal.
            int32_t state = NoState; // a look that reads nothing leaves it
            if (LastError == ErrNotReady && CloseTakenAfterAll(state))
                return AfterClose();
            if (LastError == ErrNotReady && state != NoState)
                unseenClose_.Clear();
            k.ReportError();
            k.SetWorkMode(0);
            return false;
        }
    } else {
        WriteTrace("Вывод чека"_cp);
        if (!k.SendKeys("ВВ"_cp, closeTaken))
            return FailStep();
    }
    return AfterClose();
}

// Again: the wait once more for a close that was taken but is still going on; a cashless close of
// the wide models that reaches its own sanction meanwhile gets it, as an answered close would have.
TCheck::CloseWaitEnd TCheck::CloseWait(bool Again) {
    TZOR100K& k = *driver_;
    bool answered = false, sanctioned = false;
    for (int round = 0; round < Waits::CloseRounds; ++round) {
        TKKMStatus status;
        answered = k.GetKKMStatus(status);
        sanctioned = false;
        if (!answered) {
            platform::Sleep(Waits::ClosePause);
        } else if (IsClosedState(status.State)) {
            WriteTrace("Чек закрыт на кассе"_cp);
            return CloseWaitEnd::Closed;
        } else if (status.State == StateSanction || status.State == StateSanctionToo ||
                   (Again && status.State == StateCreditCloseSanction)) {
            sanctioned = k.SanctionOfWork([this, state = status.State] { return StateLeft(state); });
            platform::Sleep(Waits::ClosePause);
        } else {
            k.TransitPLU();
            platform::Sleep(Waits::ClosePause);
        }
    }
    // A sanction of the last round that the register took may have closed the receipt.
    if (sanctioned)
        return LookForClose();
    return answered ? CloseWaitEnd::Open : CloseWaitEnd::Unanswered;
}

// One look, waiting for a register that does not answer, whether the receipt is closed.
TCheck::CloseWaitEnd TCheck::LookForClose() {
    int32_t state = 0;
    bool waited = false;
    if (!ReadStateAfterStep(state, waited))
        return CloseWaitEnd::Unanswered;
    if (!IsClosedState(state))
        return CloseWaitEnd::Open;
    WriteTrace("Чек закрыт на кассе"_cp);
    return CloseWaitEnd::Closed;
}

// The close wait, once more for a receipt that the register took and is still closing, and again
// when the register stopped answering during that: it is usually printing the receipt it closed.
// Each of these waits follows a look at the register, and a last look follows the last of them,
// so that a receipt that closes as the waits end is not given up.
bool TCheck::CloseSeen() {
    if (CloseWait(false) == CloseWaitEnd::Closed)
        return true;
    for (int wait = 0; wait < Waits::CloseWaitsAfterAll; ++wait) {
        int32_t state = 0;
        if (!CloseTakenAfterAll(state))
            return false;
        if (IsClosedState(state)) {
            WriteTrace("Чек закрыт на кассе"_cp);
            return true;
        }
        CloseWaitEnd end = CloseWait(true);
        if (end == CloseWaitEnd::Closed)
            return true;
        if (end == CloseWaitEnd::Open)
            break;
    }
    return LookForClose() == CloseWaitEnd::Closed;
}

// One poll of the print wait: its pause, then whether the print-time limit counted from Start
// still allows a look.
bool TCheck::PollWithinPrintLimit(uint32_t Start) const {
    const uint32_t limit = uint32_t(Count) * Waits::PrintTimePerLine + Waits::PrintTimeBase;
    platform::Sleep(Waits::PrintPoll);
    return platform::TickCount() - Start <= limit;
}

// Waits for the register to answer memory reads again, as it does once it has printed: True when
// it did within the print-time limit counted from Start. The failing reads of the wait leave no
// trace lines.
bool TCheck::AwaitAnswer(uint32_t Start) {
    TZOR100K& k = *driver_;
    TraceSwitchOff traceOff;
    while (PollWithinPrintLimit(Start)) {
        uint8_t byte = 0;
        if (k.ReadExtRAM(0, 1, std::span<uint8_t>(&byte, 1)))
            return true;
    }
    return false;
}

// A register that does not answer right after a step is usually printing: its state is asked
// again at every poll of the print wait until that wait's limit, so that one answer lost on the
// way does not decide, whether or not it answers memory reads meanwhile. Every decision looks
// again, also after a look that found the line dead: a register that answers its selection again
// may have taken a step sent meanwhile. LastError stays as the step left it.
bool TCheck::ReadStateAfterStep(int32_t& State, bool& Waited) {
    TZOR100K& k = *driver_;
    int32_t error = LastError;
    TKKMStatus status;
    bool read = k.GetKKMStatus(status);
    Waited = !read;
    if (!read) {
        TraceSwitchOff traceOff;
        for (uint32_t start = platform::TickCount(); !read && PollWithinPrintLimit(start);)
            read = k.GetKKMStatus(status);
    }
    LastError = error;
    if (read)
        State = status.State;
    return read;
}

bool TCheck::CloseTaken() {
    int32_t state = 0;
    bool waited = false;
    return ReadStateAfterStep(state, waited) && LeftItsTotal(state);
}

// The same before the run gives a close up (a close wait that did not see it, a refused cashless
// close); a cashless close of the wide models that the register took awaits its sanction.
bool TCheck::CloseTakenAfterAll(int32_t& State) {
    bool waited = false;
    if (!ReadStateAfterStep(State, waited) || !LeftItsTotal(State))
        return false;
    if (State == StateCreditCloseSanction)
        driver_->SanctionOfWork([this] { return StateLeft(StateCreditCloseSanction); });
    return true;
}

// A sanction asked for by the state it answers was taken when the register left that state. Sent
// again after it was taken, it would be the sanction after the close, which ends the closed state
// that the close wait looks for.
bool TCheck::StateLeft(int32_t State) {
    int32_t state = 0;
    bool waited = false;
    return ReadStateAfterStep(state, waited) && state != State;
}

// The sanction after the close was taken when the register no longer shows the closed receipt,
// or stopped answering (it prints).
bool TCheck::SanctionTaken() {
    int32_t state = 0;
    bool waited = false;
    return ReadStateAfterStep(state, waited) && (waited || !LeftItsTotal(state));
}

bool TCheck::AfterClose(bool CloseKnown) {
    TZOR100K& k = *driver_;

    // 3. Wait until the register reports the receipt closed; once more for a receipt that is
    // still closing.
    WriteTrace("Ожидание вывода чека на кассе"_cp);
    if (!CloseSeen() && !CloseKnown) {
        WriteTrace("Нет закрытия чека на кассе"_cp);
        LastError = ErrNoClose;
        k.ReportError();
        return false;
    }

    // 4. The receipt is closed: the answer is True from here on.
    unseenClose_.Clear();
    LastError = ErrOk;
    platform::Sleep(Waits::SanctionPause);
    auto sanctionTaken = [this] { return SanctionTaken(); };
    bool sanctioned = false;
    for (int attempt = 0; attempt < Waits::SanctionAttempts && !sanctioned; ++attempt) {
        sanctioned = k.SanctionOfWork(sanctionTaken);
        if (!sanctioned)
            platform::Sleep(Waits::SanctionPause);
    }
    if (!sanctioned) {
        k.SetWorkMode(0);
        k.UnlockKKM();
        return true;
    }

    // 5. Wait for the end of printing: the register answers memory reads again.
    if (!AwaitAnswer(platform::TickCount())) {
        k.SetWorkMode(0);
        k.UnlockKKM();
        return true;
    }
    WriteTrace("Вывод чека завершен"_cp);
    for (int attempt = 0; attempt < Waits::LeaveAttempts; ++attempt) {
        platform::Sleep(Waits::LeavePause);
        if (k.SetWorkMode(0))
            break;
    }

    // 6. Ready for the next receipt.
    if (ClearAfterPrint)
        ClearPrinted();
    return true;
}

bool TCheck::Print(bool CheckFirst) {
    for (int attempt = 0; attempt < Waits::PrintAttempts; ++attempt) {
        if (!SendToKkm(CheckFirst))
            return closedUnseen_ && GoOnFromTheClose();
        if (FinishOnKkm())
            return true;
        if (LastError != ErrNotReady)
            return false;
    }
    return false;
}

} // namespace driver
