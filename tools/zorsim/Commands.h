/*
 * Names the command byte, the second byte of a request frame; InstallBaseCommands keys its
 * handlers by these values, so they must stay distinct and agree with what the host sends.
 */
#pragma once
// Command bytes the register answers.
#include <cstdint>

namespace sim::Command {
constexpr uint8_t ReadRam = 0x06;
constexpr uint8_t Lock = 0x0A;
constexpr uint8_t ArticleCode = 0x0B;
constexpr uint8_t Status = 0x0E;
constexpr uint8_t Sanction = 0x0F;
constexpr uint8_t Article = 0x10;
constexpr uint8_t KeyTransit = 0x11;
constexpr uint8_t WorkMode = 0x12;
constexpr uint8_t ArticleWithQuantity = 0x13;
constexpr uint8_t ReadRom = 0x14;
constexpr uint8_t Clock = 0x15;
constexpr uint8_t ReadEeprom = 0x16;
constexpr uint8_t PrintLine = 0x18;
constexpr uint8_t CashlessClose = 0x19;
constexpr uint8_t Discount = 0x20;
constexpr uint8_t HeaderFooter = 0x21;
} // namespace sim::Command
