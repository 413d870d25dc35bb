#pragma once
// The parameters in which every command states its framed exchange with the register.
#include <cstdint>
#include <functional>
#include <vector>

namespace driver {

// PurgeComm flags: clear (TXCLEAR | RXCLEAR) or full (also TXABORT | RXABORT).
enum class PurgeKind : uint32_t { Clear = 12, Full = 15 };
// Once before the first attempt, or as the first step of every attempt.
enum class PurgePlacement { Once, PerAttempt };
// No answer frame; one of a fixed byte count; or one whose length byte comes first.
enum class AnswerKind { None, Fixed, Variable };

struct ExchangeParams {
    uint8_t Command = 0;
    std::vector<uint8_t> Data; // D1..Dk
    int Attempts = 0;          // 0: the process-wide RetryCount
    PurgeKind Purge = PurgeKind::Full;
    PurgePlacement Placement = PurgePlacement::Once;
    uint32_t AckWait = 150; // ms for the echo
    AnswerKind Answer = AnswerKind::None;
    uint32_t AnswerBytes = 0; // Fixed: n bytes expected (L + data + K')
    uint32_t AnswerWait = 0;  // ms
    bool TestChecksum = true; // test K'
    bool Pause = true;        // 10 ms after each failed attempt
    // Fixed: read the L data bytes the length byte announces instead of n - 2 (the ROM read).
    bool DataByLength = false;
    // Asked after a failed attempt whose frame went out, before it is sent again or given up: the
    // register may have acted on it although its echo or answer was lost. True ends the exchange
    // as answered (without answer data).
    std::function<bool()> Taken;
};

// The hook of ExchangeParams::Taken, for the commands that pass one on.
using TakenCheck = std::function<bool()>;

} // namespace driver
