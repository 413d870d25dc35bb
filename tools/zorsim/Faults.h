#pragma once
// Faults a simulated register can be told to show.
#include <cstdint>

namespace sim {

enum class FaultKind {
    // Selection (counted per address byte that carries the register's number).
    Silence,  // no status byte at all
    NotReady, // status with bit 6 (not ready)
    Refuse,   // status with bit 7 (refusal)
    // Frames (counted per complete frame addressed to the register).
    NoEcho,              // the frame is lost: no echo, not executed
    WrongEcho,           // executed, but the echo differs from K
    WrongAnswerChecksum, // the answer's K' is wrong
    ShortAnswer,         // the answer loses its last byte
    CorruptAnswer,       // the answer's last data byte differs, K' made to match it
    GarbledAnswer,       // the answer's first data byte changed on the way (to `value`), K' as sent
    NoAnswer,            // echoed and executed, the answer frame never comes
    LostEcho,            // executed, but its echo and answer never come
};

constexpr int Forever = -1;
constexpr int AnyCommand = -1;
constexpr int AnyData = -1;

struct Fault {
    FaultKind kind;
    int count = 1;            // how many times it strikes; Forever for always
    int command = AnyCommand; // only frames with this command byte (frame faults)
    int skip = 0;             // matching occasions let through before it strikes
    int data = AnyData;       // only frames whose first data byte is this (a key's code)
    uint8_t value = 0x01;     // GarbledAnswer: what the first data byte arrives as
};

} // namespace sim
