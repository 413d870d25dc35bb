#pragma once
// The receipt buffer owned by each driver object: one receipt between the calls of an add-in
// object and the receipt run that enters it into the register.
#include "driver/Decimal.h"
#include "driver/Protocol.h"
#include "driver/SaleSlot.h"
#include "driver/UnseenClose.h"

#include <array>
#include <cstdint>
#include <string>

namespace driver {

class TZOR100K;

class TCheck {
public:
    static constexpr int32_t MaxSales = 300;
    static constexpr int32_t MaxLines = 3;                    // header and footer lines each
    static constexpr std::size_t LineWidth = NarrowLineWidth; // characters of a header or footer line
    static constexpr double MaxCash = 999999999.99;           // largest amount SetCash takes

    explicit TCheck(TZOR100K* driver) : driver_(driver) {}
    TZOR100K* Driver() const { return driver_; } // the owning driver object, not owned

    // The receipt. The add-in objects set Credit directly and change the rest only through the
    // operations below, which keep the invariants (Count <= 300, lines that passed AddSale, 18-character
    // header and footer lines, Total recomputed).
    int32_t Count = 0;
    double Total = 0;     // rounded line sums plus rounded discount amounts; SetReturn gives the sign
    int32_t Discount = 0; // -99..99: negative a discount, positive a markup
    double Cash = 0;      // range-tested only, never sent to the register
    bool Credit = false;  // closed cashless
    bool IsReturn = false;
    bool ClearAfterPrint = true;
    std::array<TSaleSlot, MaxSales> Sales; // sale n in element n - 1
    std::array<std::string, MaxLines> Title;
    int32_t TitleCount = 0;
    std::array<std::string, MaxLines> Bottom;
    int32_t BottomCount = 0;

    void ClearSales();
    // What a printed receipt leaves: no lines, cash or discount (header, footer and flags stay).
    void ClearPrinted();
    bool AddTitleLine(const std::string& Text);
    bool AddBottomLine(const std::string& Text);
    void ClearTitle();
    void ClearBottom();
    bool AddSale(const TSaleSlot& Sale);
    bool GetSale(int32_t Index, TSaleSlot& Sale) const;
    bool SetDiscount(int32_t Percent);
    bool SetCash(double Amount);
    void SetReturn(bool Value);

    // Total from the lines held, the discount and the driver's discount permission (also run by
    // the driver's Connect when the buffer holds lines).
    void RecomputeTotal();
    // The receipt's total as the register figures it from what the run sends it, without a sign:
    // the sum its journal keeps.
    Decimal RegisterTotal() const;

    // The receipt run (ReceiptRun.cpp): enters, closes and prints the receipt, up to 3 attempts
    // while the register refuses with device error 10.
    bool Print(bool CheckFirst);
    bool SendToKkm(bool CheckFirst);
    bool FinishOnKkm();
    bool CheckKkmReady();

private:
    bool Fail(int32_t code) const;
    Decimal LinesAndDiscounts(bool Discounted) const;
    bool FailStep() const;

    // After the close (ReceiptRun.cpp): the close wait, the sanction after the close, the print
    // wait and the clearing. CloseKnown: the journal showed the close, so a wait that does not
    // see it does not fail the receipt.
    bool AfterClose(bool CloseKnown = false);
    enum class CloseWaitEnd { Closed, Open, Unanswered }; // Unanswered: its last status read failed
    CloseWaitEnd CloseWait(bool Again);
    CloseWaitEnd LookForClose();
    bool CloseSeen();
    bool AwaitAnswer(uint32_t Start);
    bool PollWithinPrintLimit(uint32_t Start) const;
    // The register's state after a step that may have taken effect; Waited tells that the register
    // had to be waited for first.
    bool ReadStateAfterStep(int32_t& State, bool& Waited);
    bool CloseTaken();
    bool CloseTakenAfterAll(int32_t& State);
    bool SanctionTaken();
    bool StateLeft(int32_t State);

    // The journal against a close of this receipt that went out unseen (UnseenClose.h).
    enum class JournalVerdict { Nothing, Closed, Unreadable };
    JournalVerdict LookInJournal(bool Counted);
    void CloseGoesOut();
    bool GoOnFromTheClose();

    TZOR100K* driver_;
    // The journal's first free slot as this attempt's readiness check found it (0: not read), and
    // whether that check found this receipt closed by an earlier close nobody saw.
    int32_t journalNext_ = 0;
    bool closedUnseen_ = false;
    // Kept across the attempts and the calls of Print, until the journal decides.
    UnseenClose unseenClose_;
};

// Number of the register's first free electronic-journal slot: 1 for an empty journal, 2001 for a
// full one. False after a failed EEPROM read, reported here.
bool CountControlTapeRecords(TZOR100K& Driver, int32_t& N);

} // namespace driver
