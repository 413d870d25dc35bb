#pragma once
// The driver object through which the add-in objects talk to one cash register. The serial port
// and the other state named in DriverState.h belong to the whole process.
#include "driver/DriverState.h"
#include "driver/Exchange.h"
#include "driver/KKMStatus.h"
#include "driver/MemoryMap.h"
#include "driver/Models.h"
#include "driver/Protocol.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace driver {

class TCheck;
struct TSaleSlot;

class TZOR100K {
public:
    using TErrorEvent = std::function<void(TZOR100K* Sender)>;
    using TProgressEvent = std::function<void(TZOR100K* Sender, int32_t Value)>;

    // Create: the fields below as they stand, a new receipt buffer, and LastError := 0.
    TZOR100K();
    // Destroy: frees the receipt buffer; the port stays as it is.
    virtual ~TZOR100K();
    TZOR100K(const TZOR100K&) = delete;
    TZOR100K& operator=(const TZOR100K&) = delete;

    int32_t PortNumber = 1; // the port "\\.\COM" + n
    bool Connected = false;
    bool DiscountsAllowed = false;
    int32_t FirmwareVersion = 0;
    std::unique_ptr<TCheck> Check;
    TErrorEvent OnError;
    TProgressEvent OnProgress;
    bool Round5 = false;
    uint8_t NetNumber = NoNetNumber; // 0..15; NoNetNumber makes the next selection search
    int32_t MaxSum = 0;              // largest sum of a one-unit sale
    uint8_t ModelType = 0;           // 1..11, 0 = none
    double FirmwareDate = 0;         // days since 1899-12-30
    std::string ModelName;

    static constexpr uint8_t NoNetNumber = 0xFF;

    // Port and connection.
    bool Connect();
    // The port steps of Connect: open "\\.\COM" + PortNumber and configure the line.
    bool OpenPort();
    void Disconnect();
    int32_t WaitInput(int32_t Count, uint32_t Timeout);
    void SetParity(uint8_t Parity);

    // Errors and events.
    void ReportError();
    void DoProgress(int32_t Value);
    int32_t GetLastErrorCode() const;
    void GetLastErrorText(std::string& Text) const;

    // Selection by network number: 1 ready (space parity set), 0 refused, -1 none or not ready.
    int32_t SelectKKM();

    // One framed exchange; on success Answer (when given) holds the answer's data bytes A1..AL
    // (without L and K') and Checksum (when given) the K' byte read. Sets neither LastError nor
    // trace lines (callers do).
    bool FramedExchange(const ExchangeParams& params, std::vector<uint8_t>* answer = nullptr,
                        uint8_t* checksum = nullptr);

    // Memory reads: True with LastError 0, False with LastError 2 and their own trace line.
    bool ReadExtRAM(uint16_t Address, uint16_t Count, std::span<uint8_t> Buffer);
    bool ReadROM(uint16_t Address, uint16_t Count, std::span<uint8_t> Buffer);
    bool ReadEEPROM(uint16_t Address, uint16_t Count, std::span<uint8_t> Buffer);

    // Status query: one attempt, no pause; Status untouched on failure.
    bool GetKKMStatus(TKKMStatus& Status);

    // Control commands. A step that may take effect with its echo lost takes a TakenCheck
    // (ExchangeParams::Taken).
    bool SetWorkMode(uint8_t Mode);
    bool SanctionOfWork(TakenCheck Taken = {});
    bool TransitPLU();
    bool TransitPLUWithKey(uint8_t Key, TakenCheck Taken = {});
    bool TransitPLUWithKeys(uint8_t Key1, uint8_t Key2);
    bool LockKKM();
    bool UnlockKKM();
    bool PrintString(const std::string& Text, int32_t Mode);

    // Register reads; out values are written only on success.
    bool GetKKMNumber(int32_t& Number);
    bool GetKLNumber(int32_t& Number);
    bool GetCheckNumber(int32_t& Number);
    bool CheckCashMode();
    bool GetDrawerCash(double& Cash);
    bool GetTimeKKM(int32_t& Year, int32_t& Month, int32_t& Day, int32_t& Hour, int32_t& Minute,
                    int32_t& Second);
    bool GetSlotEJ(uint16_t SlotNumber, int32_t& Oper, int32_t& Section, int32_t& Cashier, int32_t& Disc,
                   int32_t& Hour, int32_t& Minute, int32_t& Credit, double& Sum, bool& Flag);
    // One journal slot's bytes, read again until its checksum is right (three reads at most). It
    // reports nothing; LastError as the last read left it.
    enum class SlotRead { Whole, Free, ReadFailed, ChecksumWrong };
    SlotRead ReadJournalSlot(uint16_t SlotNumber, std::array<uint8_t, EJSlotBytes>& Bytes);

private:
    bool Recognize();
    bool FailConnect(int32_t code);
    bool ExchangeAttempt(const ExchangeParams& params, const std::vector<uint8_t>& frame,
                         std::vector<uint8_t>* answer, uint8_t* checksum, bool& sent);
    bool ReadAnswer(const ExchangeParams& params, std::vector<uint8_t>* answer, uint8_t* checksum);
    bool ControlCommand(uint8_t command, std::vector<uint8_t> data, uint32_t ackWait, TakenCheck taken = {});
    bool ReadMemory(uint8_t command, uint16_t Address, uint16_t Count, std::span<uint8_t> Buffer);
    bool ReadRegisterWord(uint16_t address, int32_t& Number);
    int32_t PollRegister();
    void SearchRegister();

    // Port primitives; a port that is not open makes them fail quietly.
    void Purge(PurgeKind kind);
    void WriteBytes(const std::vector<uint8_t>& bytes);
    std::vector<uint8_t> ReadBytes(uint32_t count);

    // ---- Receipts: rounding, the article dialogue, keys and the receipt commands ----
    // (DriverRounding.cpp, ArticleCommands.cpp, Keys.cpp, ReceiptCommands.cpp)
public:
    // Value rounded to Digits decimals through its decimal text (Digits >= 1).
    static double RoundTo(int32_t Digits, double Value);

    // Article dialogue: the article code, then the sale line the register asks for.
    bool ReturnPLU(const std::string& Code);
    bool AnswerOnPLU(const TSaleSlot& Sale);
    bool AnswerOnPLUMK(const TSaleSlot& Sale);
    bool AnswerOnPLUQTY(const TSaleSlot& Sale);
    bool AnswerOnPLUQTYMK(const TSaleSlot& Sale);

    // Presses the comma-separated key labels in order, one article dialogue per key. Taken goes
    // with every single key's transit.
    bool SendKeys(const std::string& Keys, const TakenCheck& Taken = {});

    // Receipt commands.
    bool SendTitleBottom(int32_t TitleCount, int32_t BottomCount, const std::string& Title1,
                         const std::string& Title2, const std::string& Title3, const std::string& Bottom1,
                         const std::string& Bottom2, const std::string& Bottom3);
    bool SendTitleBottomMK(int32_t TitleCount, int32_t BottomCount, const std::string& Title1,
                           const std::string& Title2, const std::string& Title3, const std::string& Bottom1,
                           const std::string& Bottom2, const std::string& Bottom3);
    bool SendDiscount(uint8_t Percent, bool IsDiscount, uint8_t& Answer);
    // Taken goes with the close's exchange (ExchangeParams::Taken), SanctionTaken with that of the
    // wide models' sanction after it.
    bool CloseCreditCheck(const TakenCheck& Taken = {}, const TakenCheck& SanctionTaken = {});
    bool CloseCreditCheckMK(const TakenCheck& Taken = {}, const TakenCheck& SanctionTaken = {});
    // After an accepted close of the wide models: the register may await the close's sanction.
    void SanctionCreditClose(const TakenCheck& SanctionTaken = {});

    // The models 5, 6, 10 and 11, whose article and receipt commands take the wide layouts.
    bool IsWideModel() const;
    // Status read back to back until the register requests an article (state 2); false once
    // Waits::ArticleRequest has passed without.
    bool WaitArticleRequest();
    // Status read every Waits::AcceptancePause until the register takes the sale line just
    // answered (state 7); false after Waits::AcceptancePolls other states, or
    // Waits::AcceptanceFailedReads failed reads in a row.
    bool WaitArticleTaken();

private:
    bool SendAnswerOnPLU(const char* name, uint8_t command, const TSaleSlot& Sale, bool wide,
                         bool withQuantity);
    bool SendTitleBottomFrame(const char* name, std::size_t width, int32_t TitleCount, int32_t BottomCount,
                              const std::string* const (&lines)[6]);
    bool CloseCredit(const char* name, std::vector<uint8_t> data, uint32_t wait, const TakenCheck& taken);
    // ---- end of the receipt block ----
};

// The system's message text for the calling thread's last system error, with its line break.
void SysErrorText(std::string& Text);

// The first Digits decimal digits of packed decimal Bytes as text ("0".."9", ":".."?" for a
// nibble above 9); Digits is even.
void BcdToDigits(std::span<const uint8_t> Bytes, int32_t Digits, std::string& Text);

} // namespace driver
