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

// The three profiles that the commands share; a command adds its answer to its profile.

// Control commands, line printing and the cashless close: a full purge in every attempt, 10 ms
// after a failed one.
inline ExchangeParams ControlExchange(uint8_t command, std::vector<uint8_t> data, uint32_t ackWait) {
    return {.Command = command,
            .Data = std::move(data),
            .Purge = PurgeKind::Full,
            .Placement = PurgePlacement::PerAttempt,
            .AckWait = ackWait};
}

// The article dialogue, header and footer, discount: a clear purge in every attempt, no pause.
inline ExchangeParams DialogueExchange(uint8_t command, std::vector<uint8_t> data, uint32_t ackWait) {
    return {.Command = command,
            .Data = std::move(data),
            .Purge = PurgeKind::Clear,
            .Placement = PurgePlacement::PerAttempt,
            .AckWait = ackWait,
            .Pause = false};
}

// Memory and clock reads: a full purge once, an answer of a fixed size.
inline ExchangeParams ReadExchange(uint8_t command, std::vector<uint8_t> data, uint32_t ackWait,
                                   uint32_t answerBytes, uint32_t answerWait) {
    return {.Command = command,
            .Data = std::move(data),
            .Purge = PurgeKind::Full,
            .Placement = PurgePlacement::Once,
            .AckWait = ackWait,
            .Answer = AnswerKind::Fixed,
            .AnswerBytes = answerBytes,
            .AnswerWait = answerWait};
}

} // namespace driver
