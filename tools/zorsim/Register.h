#pragma once
// One simulated cash register: its network number and status byte, its memories (external RAM,
// program ROM, EEPROM) laid out as its firmware keeps them, its clock and its work state, and a
// table of command handlers keyed by command byte. Dialogues beyond the base commands add their
// handlers with SetHandler and wrap existing ones (Handler gives the one in force), keeping their
// own state in the objects their handlers capture; the status answer is statusData.
#include "platform/Clock.h"
#include "zorsim/Faults.h"
#include "zorsim/Frame.h"
#include "zorsim/Models.h"
#include "zorsim/Receipt.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sim {

class Register;

// What the register does with a frame it took: echo it (or not) and send an answer frame of these
// data bytes (L and K' are added around them).
struct Reply {
    bool echo = true;
    std::optional<Bytes> answer;

    static Reply Ack() { return {}; }
    static Reply Answer(Bytes data) { return {true, std::move(data)}; }
    static Reply Ignore() { return {false, std::nullopt}; }
};

using CommandHandler = std::function<Reply(Register&, const Request&)>;

// Bytes the register sends back, after a delay in milliseconds from the byte that caused them.
struct Output {
    Bytes bytes;
    uint32_t delay = 0;
};

// One electronic-journal slot as the register writes it.
struct JournalSlot {
    uint8_t status = 0;           // bit 7 flag, bit 6 cashless, bits 0-3 operation code
    uint8_t cashierSection = 0;   // high nibble cashier - 1, low nibble section
    uint8_t discount = 0;         // bits 0-6 amount, bit 7 negative
    uint32_t sum = 0;             // kopecks
    uint8_t hour = 0, minute = 0; // packed decimal
    uint8_t spare = 0;

    std::array<uint8_t, JournalSlotSize> Bytes() const;
};

class Register {
public:
    explicit Register(const ModelRow& row, uint8_t netNumber = 0);
    // The first firmware row of the model type.
    static Register OfModel(int type, uint8_t netNumber = 0) { return Register(RowOfModel(type), netNumber); }

    const ModelRow& Row() const { return row_; }
    const Cells& CellsInUse() const { return cells_; }
    uint8_t NetNumber() const { return net_; }
    void SetNetNumber(uint8_t net) { net_ = net & 0x0F; }

    // --- The line side (called by the bus) ---
    // An address byte: the status byte when it carries this register's number and it answers.
    std::optional<uint8_t> OnAddress(uint8_t address);
    // A complete frame while selected: echo and answer, with their delays.
    std::vector<Output> OnFrame(const Bytes& frame);
    bool Selected() const { return selected_; }
    void Deselect() { selected_ = false; }

    // --- Status byte ---
    // Status bytes answered to the next polls, before the normal one (for odd answers in tests).
    void ScriptStatusBytes(std::vector<uint8_t> bytes) { scriptedStatus_ = std::move(bytes); }
    void AddFault(Fault fault) { faults_.push_back(fault); }
    void ClearFaults() { faults_.clear(); }
    // Answers no selection for that long from now.
    void FallSilent(uint32_t milliseconds);

    // Delays of the status byte, of the echo and of the answer after the echo (milliseconds).
    uint32_t statusDelay = 0, echoDelay = 0, answerDelay = 0;

    // --- Commands ---
    void SetHandler(uint8_t command, CommandHandler handler) { handlers_[command] = std::move(handler); }
    const CommandHandler* Handler(uint8_t command) const;
    void RemoveHandler(uint8_t command) { handlers_.erase(command); }

    // --- Memories ---
    std::vector<uint8_t>& Ram() { return ram_; }
    std::vector<uint8_t>& Rom() { return rom_; }
    std::vector<uint8_t>& Eeprom() { return eeprom_; }
    void Poke(std::vector<uint8_t>& memory, uint16_t address, const Bytes& bytes);
    Bytes Peek(const std::vector<uint8_t>& memory, uint16_t address, int count) const;

    // Identification block (rewritten from the row; for odd blocks poke the ROM).
    void SetFirmwareDate(uint8_t dayBcd, uint8_t monthBcd, uint8_t yearBcd);

    // Cells, at the addresses of the firmware's layout.
    void SetSetting(uint16_t offset, uint8_t value);
    uint8_t GetSetting(uint16_t offset) const;
    void SetMaxSum(uint64_t value);     // 5 bytes on the wide models, else 4
    void SetKKMNumber(uint32_t number); // 8 packed decimal digits
    void SetKLNumber(uint16_t number);
    void SetCheckNumber(uint16_t number);
    uint16_t KLNumber() const;
    uint16_t CheckNumber() const;
    void SetCashMode(uint8_t mode);
    void SetDrawerCash(uint64_t kopecks);
    void SetTapeStates(uint8_t s1, uint8_t s2, uint8_t s3);

    // Journal slot s (from 1).
    void SetJournalSlot(int slot, const JournalSlot& content);
    void SetJournalSlotBytes(int slot, const std::array<uint8_t, JournalSlotSize>& bytes);
    static uint16_t JournalSlotAddress(int slot) {
        return uint16_t(JournalBase + (slot - 1) * JournalSlotSize);
    }

    // Clock: the running one (platform::Now, the virtual clock in tests) unless set.
    void SetClock(const platform::LocalTime& time) { clock_ = time; }
    void SetClockBytes(const std::array<uint8_t, 7>& bytes) { clockBytes_ = bytes; }
    std::array<uint8_t, 7> ClockBytes() const;

    // --- Work state ---
    int workMode = 0;
    bool locked = false;
    int sanctions = 0;
    std::vector<std::vector<uint8_t>> keys; // each key transit's key codes (empty: plain transit)
    std::vector<int> workModes;             // every work mode asked for, in order
    std::vector<std::string> printed;       // what it printed, Windows-1251, one text per line
    // Status answer data (d0 = state code, then the state's data); state 0 with no data at start.
    Bytes statusData{0};
    // Status answers used once each before statusData.
    std::vector<Bytes> scriptedStatusAnswers;
    // The receipt dialogue (Receipt.h).
    ReceiptState receipt;

private:
    const Fault* Strike(FaultKind kind, int command, int data = AnyData);
    void WriteIdBlock();
    void WriteDefaultCells();

    ModelRow row_;
    Cells cells_;
    uint8_t net_;
    bool selected_ = false;
    std::vector<uint8_t> scriptedStatus_;
    std::vector<Fault> faults_;
    std::optional<uint32_t> silentUntil_;
    std::vector<uint8_t> ram_, rom_, eeprom_;
    std::optional<platform::LocalTime> clock_;
    std::optional<std::array<uint8_t, 7>> clockBytes_;
    std::map<uint8_t, CommandHandler> handlers_;
};

// Installs the handlers of the register's base commands: memory reads, status, work mode,
// sanction, key transit, lock, line printing and clock.
void InstallBaseCommands(Register& reg);

// Packed decimal byte of 0..99.
inline uint8_t ToBcd(int value) {
    return uint8_t((value / 10 % 10) << 4 | value % 10);
}

} // namespace sim
