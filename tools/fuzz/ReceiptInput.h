#pragma once
// The input of the receipt fuzz target, shared with its seed maker:
//   [register][receipt][retry][event]...
// The register byte picks the model and how it closes; the receipt byte how long it closes and
// prints and what is sold; the retry byte how long the cashier waits, once the register answers
// again, before printing the same receipt again, and the longer close and print times. Each event
// of three bytes strikes one frame the register receives:
//   [command][occurrence][kind]  command: an index into Commands; occurrence: how many of its
//                                frames go through first; kind: bits 0-3 the fault (an index
//                                into Kinds), bits 4-6 its parameter, bit 7 every frame of the
//                                command from then on
// The register is sound wherever no event strikes, so every run can end.
#include "zorsim/Strike.h"

#include <array>
#include <cstdint>

namespace fuzz::ReceiptInput {

// The register byte.
constexpr uint8_t ModelMask = 0x03; // an index into Models
constexpr uint8_t Cashless = 0x04;
constexpr uint8_t Return = 0x08;
constexpr uint8_t DropsOnWorkModeZero = 0x10; // the other register the protocol allows
constexpr uint8_t ClosedStateNine = 0x20;
constexpr uint8_t SanctionShift = 6; // an index into SanctionStates
constexpr std::array<int, 4> Models = {1, 8, 10, 2};
constexpr std::array<uint8_t, 4> SanctionStates = {0, 0, 14, 15};

// The receipt byte.
constexpr uint8_t CloseTimeMask = 0x03; // with the retry byte's LongClose, an index into CloseTimes
constexpr uint8_t PrintsOnSanction = 0x04;
constexpr uint8_t SilentWhilePrinting = 0x08;
constexpr uint8_t PrintTimeShift = 4; // with the retry byte's LongPrint, an index into PrintTimes
constexpr uint8_t PrintTimeMask = 0x03;
constexpr uint8_t OneLine = 0x40;
constexpr uint8_t Discount = 0x80;

// The retry byte.
constexpr uint8_t RetryPauseMask = 0x07; // an index into RetryPauses
constexpr uint8_t LongClose = 0x08;      // the second half of CloseTimes
constexpr uint8_t LongPrint = 0x10;      // the second half of PrintTimes
constexpr std::size_t HeaderBytes = 3;

// Slow closes, from those the driver's close waits cover to those that outlast them all, and
// prints from short to beyond the print wait's limit.
constexpr std::array<uint32_t, 8> CloseTimes = {0, 500, 1500, 3000, 6000, 12000, 30000, 90000};
constexpr std::array<uint32_t, 8> PrintTimes = {2000, 5000, 12000, 60000, 15000, 20000, 30000, 120000};
constexpr std::array<uint32_t, 8> RetryPauses = {0, 1000, 5000, 15000, 30000, 60000, 120000, 600000};

// Events.
constexpr std::size_t EventBytes = 3;
constexpr std::size_t MaxEvents = 32;
constexpr std::array<uint8_t, 13> Commands = {
    0x0E, // status
    0x12, // work mode
    0x0F, // sanction
    0x11, // key transit
    0x0B, // article code
    0x10, // article
    0x13, // article with quantity
    0x21, // header and footer
    0x20, // discount
    0x19, // cashless close
    0x06, // external RAM read
    0x16, // EEPROM read
    0x0A, // lock
};
// The fault of an event, by its kind bits (zorsim/Strike.h says what each does).
constexpr std::array<sim::StrikeKind, 9> Kinds = {
    sim::StrikeKind::NoEcho,      sim::StrikeKind::LostEcho,      sim::StrikeKind::WrongEcho,
    sim::StrikeKind::NoAnswer,    sim::StrikeKind::CorruptAnswer, sim::StrikeKind::WrongChecksum,
    sim::StrikeKind::ShortAnswer, sim::StrikeKind::Refuse,        sim::StrikeKind::FallSilent,
};
constexpr uint8_t KindMask = 0x0F;
constexpr uint8_t ParameterShift = 4;
constexpr uint8_t ParameterMask = 0x07;
constexpr uint8_t Always = 0x80;
// How long the register stays silent, by the parameter.
constexpr std::array<uint32_t, 8> Silences = {100, 300, 1000, 2000, 4000, 8000, 20000, 120000};
// What a corrupted status answer's state reads as, by the parameter.
constexpr std::array<uint8_t, 8> CorruptStates = {1, 4, 9, 10, 14, 15, 8, 0};

} // namespace fuzz::ReceiptInput
