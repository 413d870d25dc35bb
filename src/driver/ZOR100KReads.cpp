#include "driver/Waits.h"
#include "driver/ZOR100KClass.h"
#include "platform/Exceptions.h"
#include "platform/FormatSettings.h"
#include "platform/Text.h"
#include "tracelog/TraceLog.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace driver {

using namespace platform::literals;

namespace {

constexpr uint16_t KKMNumberBytes = 4;
constexpr int32_t KKMNumberDigits = 8;
constexpr uint16_t WordBytes = 2;
constexpr uint16_t DrawerCashBytes = 20;
constexpr uint8_t InitialCashMode = 5;

// The clock: command 0x15 with the data 00 07; seven packed decimal bytes in the answer.
constexpr std::size_t ClockSecond = 0, ClockMinute = 1, ClockHour = 2, ClockDay = 4, ClockMonth = 5,
                      ClockYear = 6;
constexpr uint32_t ClockAnswerBytes = 9;

// A digit text as an integer; anything else raises the platform's conversion error.
int32_t StrToInt(const std::string& text) {
    int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        throw platform::EConvertError("'" + text + "' is not a valid integer value");
    return value;
}

int32_t BcdByteToInt(uint8_t byte) {
    std::string digits;
    BcdToDigits(std::span(&byte, 1), 2, digits);
    return StrToInt(digits);
}

// The operation of a slot's low nibble; 0 for a nibble without one.
int32_t SlotOperation(uint8_t nibble) {
    switch (nibble) {
    case 0x0:
        return 1;
    case 0x2:
        return 2;
    case 0x8:
        return 3;
    case 0xA:
        return 4;
    default:
        return 0;
    }
}

bool SlotChecksumRight(const std::array<uint8_t, EJSlotBytes>& s) {
    uint8_t sum = 0;
    for (std::size_t i = 0; i < EJSlot::Checksum; ++i)
        sum = uint8_t(sum + s[i]);
    return uint8_t(0xFF - s[EJSlot::Checksum]) == sum;
}

std::string MoneyText(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string out = text;
    for (char& c : out)
        if (c == '.')
            c = platform::Formats().DecimalSeparator;
    return out;
}

} // namespace

bool TZOR100K::GetKKMNumber(int32_t& Number) {
    std::array<uint8_t, KKMNumberBytes> b{};
    if (!ReadExtRAM(MemoryMap.AddrKKMNumber, KKMNumberBytes, b)) {
        ReportError();
        return false;
    }
    std::string digits;
    BcdToDigits(b, KKMNumberDigits, digits);
    Number = StrToInt(digits);
    return true;
}

bool TZOR100K::ReadRegisterWord(uint16_t address, int32_t& Number) {
    std::array<uint8_t, WordBytes> b{};
    if (!ReadExtRAM(address, WordBytes, b)) {
        ReportError();
        return false;
    }
    Number = b[0] * 256 + b[1];
    return true;
}

bool TZOR100K::GetKLNumber(int32_t& Number) {
    return ReadRegisterWord(MemoryMap.AddrKLNumber, Number);
}

bool TZOR100K::GetCheckNumber(int32_t& Number) {
    return ReadRegisterWord(MemoryMap.AddrCheckNumber, Number);
}

bool TZOR100K::CheckCashMode() {
    uint8_t mode = 0;
    if (!ReadExtRAM(MemoryMap.AddrCashMode, 1, std::span(&mode, 1)))
        return false;
    if (mode == InitialCashMode) {
        LastError = ErrOk;
        return true;
    }
    SetWorkMode(0);
    LastError = ErrCashModeNotInitial;
    return false;
}

bool TZOR100K::GetDrawerCash(double& Cash) {
    std::array<uint8_t, DrawerCashBytes> b{};
    if (!ReadExtRAM(MemoryMap.AddrDrawerCash, DrawerCashBytes, b)) {
        ReportError();
        return false;
    }
    std::string digits;
    for (uint8_t byte : b)
        digits += std::to_string(byte);
    Cash = std::strtod(digits.c_str(), nullptr) / 100;
    return true;
}

bool TZOR100K::GetTimeKKM(int32_t& Year, int32_t& Month, int32_t& Day, int32_t& Hour, int32_t& Minute,
                          int32_t& Second) {
    ExchangeParams p =
        ReadExchange(CmdClock, {0x00, 0x07}, Waits::ClockAck, ClockAnswerBytes, Waits::ClockAnswer);
    std::vector<uint8_t> d;
    if (!FramedExchange(p, &d)) {
        LastError = ErrInterface;
        return false;
    }
    const int32_t year = BcdByteToInt(d[ClockYear]), month = BcdByteToInt(d[ClockMonth]),
                  day = BcdByteToInt(d[ClockDay]), hour = BcdByteToInt(d[ClockHour]),
                  minute = BcdByteToInt(d[ClockMinute]), second = BcdByteToInt(d[ClockSecond]);
    Year = year, Month = month, Day = day, Hour = hour, Minute = minute, Second = second;
    LastError = ErrOk;
    return true;
}

TZOR100K::SlotRead TZOR100K::ReadJournalSlot(uint16_t SlotNumber, std::array<uint8_t, EJSlotBytes>& Bytes) {
    // The slot number is not tested against the journal's size; the address wraps.
    const uint16_t address = uint16_t(EJBase + (SlotNumber - 1) * EJSlotBytes);
    for (int read = 1; read <= Waits::SlotReads; ++read) {
        if (!ReadEEPROM(address, EJSlotBytes, Bytes))
            return SlotRead::ReadFailed;
        if (Bytes[EJSlot::Status] == EJFreeSlot)
            return SlotRead::Free;
        if (SlotChecksumRight(Bytes))
            return SlotRead::Whole;
    }
    return SlotRead::ChecksumWrong;
}

bool TZOR100K::GetSlotEJ(uint16_t SlotNumber, int32_t& Oper, int32_t& Section, int32_t& Cashier,
                         int32_t& Disc, int32_t& Hour, int32_t& Minute, int32_t& Credit, double& Sum,
                         bool& Flag) {
    std::array<uint8_t, EJSlotBytes> s{};
    switch (ReadJournalSlot(SlotNumber, s)) {
    case SlotRead::ReadFailed:
        ReportError();
        return false;
    case SlotRead::Free:
        LastError = ErrNoSuchSale;
        return false;
    case SlotRead::ChecksumWrong:
        LastError = ErrInterface;
        ReportError();
        return false;
    case SlotRead::Whole:
        break;
    }

    const uint8_t status = s[EJSlot::Status];
    const int32_t operation = SlotOperation(status & EJSlot::OperationMask);
    const int32_t oper = operation ? operation : Oper;
    const int32_t cashier = (s[EJSlot::CashierSection] >> 4) + 1;
    const int32_t section = s[EJSlot::CashierSection] & 0x0F;
    const int32_t discount =
        (s[EJSlot::Discount] & EJSlot::DiscountMask) * (s[EJSlot::Discount] & EJSlot::DiscountSign ? -1 : 1);
    const uint32_t kopecks = EJSlot::SumOf(s.data());
    const double sum = kopecks / 100.0;
    const int32_t hour = BcdByteToInt(s[EJSlot::Hour]);
    const int32_t minute = BcdByteToInt(s[EJSlot::Minute]);
    const int32_t credit = status & EJSlot::CashlessBit ? 1 : 0;

    Flag = (status & EJSlot::FlagBit) != 0;
    Credit = credit;
    Oper = oper;
    Cashier = cashier;
    Section = section;
    Disc = discount;
    Sum = sum;
    Hour = hour;
    Minute = minute;
    tracelog::WriteTrace("Slot" + std::to_string(SlotNumber) + ":Time=" + std::to_string(hour) + ":" +
                         std::to_string(minute) + " Oper=" + std::to_string(oper) +
                         " Cashier=" + std::to_string(cashier) + " Credit=" + std::to_string(credit) +
                         " Section=" + std::to_string(section) + " Sum=" + MoneyText(sum) +
                         " Disc=" + std::to_string(discount));
    return true;
}

} // namespace driver
