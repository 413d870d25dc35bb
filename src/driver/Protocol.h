#pragma once
// The register's facts as the driver uses them, in one place: the command bytes, the states of the
// status answer that the driver acts on, and the electronic journal's layout.
#include <cstddef>
#include <cstdint>

namespace driver {

// Command bytes of the request frames.
constexpr uint8_t CmdReadExtRAM = 0x06;
constexpr uint8_t CmdLock = 0x0A; // data 01 locks, 00 unlocks
constexpr uint8_t CmdReturnPLU = 0x0B;
constexpr uint8_t CmdStatus = 0x0E;
constexpr uint8_t CmdSanction = 0x0F;
constexpr uint8_t CmdAnswerOnPLU = 0x10;
constexpr uint8_t CmdTransitPLU = 0x11;
constexpr uint8_t CmdWorkMode = 0x12;
constexpr uint8_t CmdAnswerOnPLUQTY = 0x13;
constexpr uint8_t CmdReadROM = 0x14;
constexpr uint8_t CmdClock = 0x15;
constexpr uint8_t CmdReadEEPROM = 0x16;
constexpr uint8_t CmdPrintString = 0x18;
constexpr uint8_t CmdCloseCreditCheck = 0x19;
constexpr uint8_t CmdSendDiscount = 0x20;
constexpr uint8_t CmdSendTitleBottom = 0x21;

// States of the status answer (TKKMStatus::State) that the driver acts on.
constexpr int32_t StateClosed = 1;              // the receipt is closed (or 9)
constexpr int32_t StateArticleRequested = 2;    // the data of the announced article are awaited
constexpr int32_t StateClosing = 4;             // the receipt has left its total and is being closed
constexpr int32_t StateArticleTaken = 7;        // the sale line just sent was taken
constexpr int32_t StateCreditCloseSanction = 8; // the wide models' cashless close awaits a sanction
constexpr int32_t StateClosedToo = 9;
constexpr int32_t StateSanction = 14; // a sanction is awaited (or 15)
constexpr int32_t StateSanctionToo = 15;

// The two layouts of the article and receipt frames: the narrow one and the wide one of the models
// whose capability row says Wide (driver/Models.h).
constexpr std::size_t ArticleNameLength = 18; // an article's name on either layout
constexpr std::size_t NarrowLineWidth = 18;   // a header or footer line
constexpr std::size_t WideLineWidth = 24;
constexpr int NarrowAmountBytes = 4; // a price, quantity or sum
constexpr int WideAmountBytes = 5;

// The electronic journal in the EEPROM: slots of 11 bytes from EJBase on, in 50 blocks of 40; a
// free slot's first byte is 0xFF.
constexpr uint16_t EJBase = 0x2500;
constexpr uint16_t EJSlotBytes = 11;
constexpr int EJSlotsPerBlock = 40;
constexpr int EJBlocks = 50;
constexpr int32_t EJSlots = EJSlotsPerBlock * EJBlocks;
constexpr uint8_t EJFreeSlot = 0xFF;
// A slot's bytes: the status byte (the flag, cashless, the operation), cashier and section in one
// byte, the discount with its sign, the sum in kopecks (4 bytes, big-endian), the time in packed
// decimals, the checksum over the bytes before it.
namespace EJSlot {
constexpr std::size_t Status = 0, CashierSection = 1, Discount = 2, Sum = 3, Hour = 7, Minute = 8,
                      Checksum = 10;
constexpr uint8_t FlagBit = 0x80, CashlessBit = 0x40, OperationMask = 0x0F;
constexpr uint8_t OperationSale = 0x0, OperationReturn = 0x2; // of a receipt's slot
constexpr uint8_t DiscountSign = 0x80, DiscountMask = 0x7F;
// The sum in kopecks of a slot's bytes.
inline uint32_t SumOf(const uint8_t* slot) {
    return uint32_t(slot[Sum]) << 24 | uint32_t(slot[Sum + 1]) << 16 | uint32_t(slot[Sum + 2]) << 8 |
           slot[Sum + 3];
}
} // namespace EJSlot

} // namespace driver
