#pragma once
// One fault struck at a frame the register receives, named by its command and by how many of that
// command's frames go through first (StrikePlan.h carries them out). Plain data, so that a seed
// maker that links no register can write them too.
#include <cstdint>

namespace sim {

enum class StrikeKind : uint8_t {
    NoEcho,        // the frame is lost on the way: not executed
    LostEcho,      // executed, its echo and answer lost
    WrongEcho,     // executed, the echo differs
    NoAnswer,      // executed and echoed, the answer lost
    CorruptAnswer, // the data changed, the checksum made to match; a status answer's state
                   // changed on the way to `value`, its checksum as sent
    WrongChecksum, // the answer's checksum is wrong
    ShortAnswer,   // the answer loses its last byte
    Refuse,        // a cashless close refused (status 0), not executed; other frames go through
    FallSilent,    // executed; then no selection answered for `value` ms
};

struct Strike {
    uint8_t command;
    int occurrence; // frames of the command that go through first
    StrikeKind kind;
    uint32_t value = 0;  // FallSilent: ms; CorruptAnswer of a status: the state it reads as
    bool always = false; // every frame of the command from then on
};

} // namespace sim
