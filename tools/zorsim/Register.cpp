/*
 * Holds the simulated register itself: its RAM, ROM and EEPROM images, its command table and the
 * faults that disturb its answers. An exchange takes two steps: OnAddress decides whether the
 * register is selected, then OnFrame parses one frame, runs its handler and builds the echo and
 * the answer. The setters write the cells at the addresses of the model's layout, and the handlers
 * work on the same memory, so a value set from outside is what the commands see. Faults are drawn
 * at fixed points along this path, and each point decides whether the command still takes effect.
 */
#include "zorsim/Register.h"

#include <algorithm>

namespace sim {

namespace {
// The full range of a 16-bit address; Poke and Peek wrap at its end.
constexpr std::size_t MemorySize = 0x10000;
// They are set on top of the net number, which the constructor cuts to its low four bits, so the
// two never overlap.
constexpr uint8_t NotReadyBit = 0x40, RefuseBit = 0x80;
} // namespace

// The sum goes highest byte first, and the last byte is the checksum of the ten before it, so it
// has to be computed once they are in place.
std::array<uint8_t, JournalSlotSize> JournalSlot::Bytes() const {
    std::array<uint8_t, JournalSlotSize> b{status,
                                           cashierSection,
                                           discount,
                                           uint8_t(sum >> 24),
                                           uint8_t(sum >> 16),
                                           uint8_t(sum >> 8),
                                           uint8_t(sum),
                                           hour,
                                           minute,
                                           spare,
                                           0};
    b[10] = Checksum(b.data(), 10);
    return b;
}

// The EEPROM starts as 0xFF, which WriteJournal takes for free slots. The receipt commands must
// come after the base commands, whose handlers they copy and wrap.
Register::Register(const ModelRow& row, uint8_t netNumber)
    : row_(row), cells_(CellsOfLayout(row.cells)), net_(netNumber & 0x0F), ram_(MemorySize, 0),
      rom_(MemorySize, 0), eeprom_(MemorySize, 0xFF) {
    WriteIdBlock();
    WriteDefaultCells();
    InstallBaseCommands(*this);
    InstallReceiptCommands(*this);
}

void Register::WriteIdBlock() {
    uint8_t* block = &rom_[IdBlockAddress];
    std::fill(block, block + IdBlockSize, 0);
    // The layout decides where the version, checksum and date lie, and the mark byte tells the two
    // apart. The block is cleared first, so it holds zeros wherever nothing is written.
    const IdOffsets& at = row_.layout == Layout::B ? IdOffsetsB : IdOffsetsA;
    block[LayoutMarkOffset] = row_.layout == Layout::B ? 0xFF : 0x00;
    block[at.version] = uint8_t(row_.version >> 8);
    block[at.version + 1] = uint8_t(row_.version);
    block[at.checksum] = row_.checksum[0];
    block[at.checksum + 1] = row_.checksum[1];
    SetFirmwareDate(0x17, 0x03, 0x09);
}

void Register::SetFirmwareDate(uint8_t dayBcd, uint8_t monthBcd, uint8_t yearBcd) {
    const IdOffsets& at = row_.layout == Layout::B ? IdOffsetsB : IdOffsetsA;
    Poke(rom_, uint16_t(IdBlockAddress + at.date), {dayBcd, monthBcd, yearBcd});
}

// A state in which receipts work at once: discounts are allowed, the first receipt gets number 43,
// and the drawer holds 1234.50.
void Register::WriteDefaultCells() {
    SetSetting(Setting::Departments, 1);
    SetSetting(Setting::Discounts, 1);
    SetSetting(Setting::Network, 1);
    SetSetting(Setting::Round5, 0);
    SetMaxSum(IsWideModel(row_.type) ? 1000000 : 10000);
    SetKKMNumber(12345678);
    SetKLNumber(7);
    SetCheckNumber(42);
    SetCashMode(5);
    SetDrawerCash(123450);
    SetTapeStates(0, 0, 0);
}

void Register::Poke(std::vector<uint8_t>& memory, uint16_t address, const Bytes& bytes) {
    // A write that runs past 0xFFFF goes on at address 0.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        memory[(address + i) % MemorySize] = bytes[i];
}

Bytes Register::Peek(const std::vector<uint8_t>& memory, uint16_t address, int count) const {
    Bytes out;
    for (int i = 0; i < count; ++i)
        out.push_back(memory[(address + i) % MemorySize]);
    return out;
}

void Register::SetSetting(uint16_t offset, uint8_t value) {
    Poke(ram_, uint16_t(cells_.settings + offset), {value});
}
uint8_t Register::GetSetting(uint16_t offset) const {
    return ram_[uint16_t(cells_.settings + offset)];
}

void Register::SetMaxSum(uint64_t value) {
    // The cell is one byte longer on wide models; the value is stored highest byte first.
    int size = IsWideModel(row_.type) ? 5 : 4;
    Bytes b;
    for (int i = size - 1; i >= 0; --i)
        b.push_back(uint8_t(value >> (8 * i)));
    Poke(ram_, cells_.maxSum, b);
}

void Register::SetKKMNumber(uint32_t number) {
    Bytes b(4);
    // Two decimal digits go into each byte, filled from the last one: 12345678 is stored as 12 34
    // 56 78. Digits beyond the eighth are dropped.
    for (int i = 3; i >= 0; --i, number /= 100)
        b[i] = ToBcd(int(number % 100));
    Poke(ram_, cells_.kkmNumber, b);
}

void Register::SetKLNumber(uint16_t number) {
    Poke(ram_, cells_.klNumber, {uint8_t(number >> 8), uint8_t(number)});
}
void Register::SetCheckNumber(uint16_t number) {
    Poke(ram_, cells_.checkNumber, {uint8_t(number >> 8), uint8_t(number)});
}
uint16_t Register::KLNumber() const {
    return uint16_t(ram_[cells_.klNumber] << 8 | ram_[cells_.klNumber + 1]);
}
uint16_t Register::CheckNumber() const {
    return uint16_t(ram_[cells_.checkNumber] << 8 | ram_[cells_.checkNumber + 1]);
}
void Register::SetCashMode(uint8_t mode) {
    Poke(ram_, cells_.cashMode, {mode});
}

void Register::SetDrawerCash(uint64_t kopecks) {
    // One digit per byte, padded with leading zeros: 123450 becomes fourteen zeros and then 1 2 3
    // 4 5 0.
    Bytes digits(20, 0);
    for (int i = 19; i >= 0; --i, kopecks /= 10)
        digits[i] = uint8_t(kopecks % 10);
    Poke(ram_, cells_.drawerCash, digits);
}

void Register::SetTapeStates(uint8_t s1, uint8_t s2, uint8_t s3) {
    Poke(ram_, cells_.tapeState1, {s1});
    Poke(ram_, cells_.tapeState2, {s2});
    Poke(ram_, cells_.tapeState3, {s3});
}

void Register::SetJournalSlot(int slot, const JournalSlot& content) {
    SetJournalSlotBytes(slot, content.Bytes());
}

// Writes the bytes as given and computes no checksum, so a slot can be given one that does not
// match.
void Register::SetJournalSlotBytes(int slot, const std::array<uint8_t, JournalSlotSize>& bytes) {
    Poke(eeprom_, JournalSlotAddress(slot), Bytes(bytes.begin(), bytes.end()));
}

// Raw bytes that were set win over a set clock, and that over the system's time. The order is
// second, minute, hour, a zero, day, month, year.
std::array<uint8_t, 7> Register::ClockBytes() const {
    if (clockBytes_)
        return *clockBytes_;
    platform::LocalTime t = clock_ ? *clock_ : platform::Now();
    return {ToBcd(t.second), ToBcd(t.minute), ToBcd(t.hour),      0,
            ToBcd(t.day),    ToBcd(t.month),  ToBcd(t.year % 100)};
}

// Null for an unknown command. The pointer leads into the table, so callers that replace an entry
// copy the handler first.
const CommandHandler* Register::Handler(uint8_t command) const {
    auto it = handlers_.find(command);
    return it == handlers_.end() ? nullptr : &it->second;
}

// The first fault that matches decides. A count of 0 is spent, and a negative one never runs down.
const Fault* Register::Strike(FaultKind kind, int command, int data) {
    for (Fault& f : faults_) {
        if (f.kind != kind || f.count == 0 || (f.command != AnyCommand && f.command != command) ||
            (f.data != AnyData && f.data != data))
            continue;
        // A skipped occasion ends the search, so later faults are not consulted for it. With skip
        // 2 and count 1 the third matching occasion is struck.
        if (f.skip > 0) {
            --f.skip;
            return nullptr;
        }
        if (f.count > 0)
            --f.count;
        return &f;
    }
    return nullptr;
}

// Counts from now and replaces a silence still running, even a longer one.
void Register::FallSilent(uint32_t milliseconds) {
    silentUntil_ = platform::TickCount() + milliseconds;
}

std::optional<uint8_t> Register::OnAddress(uint8_t address) {
    // Any address ends an earlier selection, including one meant for another device.
    selected_ = false;
    if (address != net_)
        return std::nullopt;
    // An elapsed silence is removed, not just passed over; otherwise the signed difference would
    // turn negative again half a tick range later.
    if (silentUntil_ && int32_t(platform::TickCount() - *silentUntil_) >= 0)
        silentUntil_.reset();
    // The order matters for the counts: a register that is silent anyway uses up no Silence fault.
    if (silentUntil_ || Strike(FaultKind::Silence, AnyCommand) || SilentWhilePrinting(*this))
        return std::nullopt;
    uint8_t status = net_;
    // A scripted status goes first and leaves the NotReady and Refuse faults unused.
    if (!scriptedStatus_.empty()) {
        status = scriptedStatus_.front();
        scriptedStatus_.erase(scriptedStatus_.begin());
    } else if (Strike(FaultKind::NotReady, AnyCommand)) {
        status |= NotReadyBit;
    } else if (Strike(FaultKind::Refuse, AnyCommand)) {
        status |= RefuseBit;
    }
    // With either bit set the host gets its status but no selection.
    selected_ = (status & (NotReadyBit | RefuseBit)) == 0;
    return status;
}

std::vector<Output> Register::OnFrame(const Bytes& frame) {
    selected_ = false; // every frame needs a selection of its own
    Request request = Request::Parse(frame);
    if (!request.checksumOk)
        return {};
    int command = request.command;
    // An empty request passes AnyData, so a fault bound to a certain first byte does not match it.
    int data = request.data.empty() ? AnyData : request.data[0];
    // Struck before the handler runs, so the command has no effect. LostEcho below is equally
    // silent to the host, but there the command has been carried out.
    if (Strike(FaultKind::NoEcho, command, data))
        return {};
    const CommandHandler* handler = Handler(request.command);
    if (!handler)
        return {};
    Reply reply = (*handler)(*this, request);
    if (!reply.echo || Strike(FaultKind::LostEcho, command, data))
        return {};
    std::vector<Output> out;
    // The echo repeats the frame's last byte.
    uint8_t echo = frame.back();
    if (Strike(FaultKind::WrongEcho, command, data))
        echo = uint8_t(echo + 1);
    out.push_back({{echo}, echoDelay});
    if (!reply.answer || Strike(FaultKind::NoAnswer, command, data))
        return out;
    Bytes answer = AnswerFrame(*reply.answer);
    // One bit of the last data byte is flipped and the checksum made to fit, so the host cannot
    // notice it by the checksum. The size test makes sure there is a data byte.
    if (answer.size() > 2 && Strike(FaultKind::CorruptAnswer, command, data)) {
        answer[answer.size() - 2] ^= 0x01;
        answer.back() = Checksum(answer.data(), answer.size() - 1);
    }
    // Here the first byte after the frame's start is replaced and the checksum stays as it was.
    if (const Fault* garbled = answer.size() > 2 ? Strike(FaultKind::GarbledAnswer, command, data) : nullptr)
        answer[1] = garbled->value;
    if (Strike(FaultKind::WrongAnswerChecksum, command, data))
        answer.back() = uint8_t(answer.back() + 1);
    if (Strike(FaultKind::ShortAnswer, command, data))
        answer.pop_back();
    // The answer's delay is added to the echo's.
    out.push_back({answer, echoDelay + answerDelay});
    return out;
}

} // namespace sim
