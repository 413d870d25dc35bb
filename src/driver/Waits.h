#pragma once
// How long the driver waits for the register, how long it pauses and how often it tries, in one
// table by the command or step each bounds (the command bytes: driver/Protocol.h). Milliseconds.
#include <cstdint>

namespace driver::Waits {

// Selection by network number (the address byte).
constexpr uint32_t SelectionStatus = 50; // the status byte after the address byte
constexpr int SearchTries = 3;           // each number while the register is searched
constexpr int NotReadyPolls = 50;        // a register that says it is not ready

// Every framed exchange.
constexpr uint32_t FailedAttemptPause = 10; // after a failed attempt, where the command pauses

// Memory reads (CmdReadExtRAM, CmdReadROM, CmdReadEEPROM).
constexpr uint32_t MemoryAck = 150;
constexpr uint32_t MemoryAnswer = 300;
constexpr int ROMAttempts = 3; // CmdReadROM, whatever RetryCount says

// CmdStatus: the echo, the length byte and the rest.
constexpr uint32_t Status = 200;

// CmdClock.
constexpr uint32_t ClockAck = 150;
constexpr uint32_t ClockAnswer = 300;

// Electronic-journal slot reads (CmdReadEEPROM) until the slot's checksum is right.
constexpr int SlotReads = 3;

// Control commands: CmdWorkMode, CmdTransitPLU, CmdLock; CmdSanction; CmdPrintString (the echo and
// the 3 answer bytes).
constexpr uint32_t ControlAck = 150;
constexpr uint32_t SanctionAck = 250;
constexpr uint32_t PrintStringAck = 2000;

// The article dialogue: CmdReturnPLU and the narrow layout's article answers; the wide layout's.
constexpr uint32_t ArticleAck = 200;
constexpr uint32_t WideArticleAck = 500;
// The article request (state 2) after CmdReturnPLU, from the start of the wait.
constexpr uint32_t ArticleRequest = 5000;
// The acceptance of a sale line (state 7) after its article answer.
constexpr int AcceptancePolls = 20;
constexpr int AcceptanceFailedReads = 20; // failed status reads in a row that end the wait too
constexpr uint32_t AcceptancePause = 25;

// Key emulation: each step of a key's dialogue (CmdWorkMode 2, CmdReturnPLU, CmdTransitPLU).
constexpr int KeyStepAttempts = 3;

// CmdSendTitleBottom and CmdSendDiscount (the echo and the discount's answer).
constexpr uint32_t ReceiptPartAck = 200;
// CmdCloseCreditCheck, narrow and wide (the echo and the close status).
constexpr uint32_t CreditCloseAck = 150;
constexpr uint32_t WideCreditCloseAck = 250;
// The wide models' status read after an accepted cashless close, and its second try.
constexpr uint32_t CreditCloseStatusPause = 500;
constexpr uint32_t CreditCloseStatusRetryPause = 250;

// The receipt run.
constexpr int PrintAttempts = 3;        // the whole receipt while the register refuses with 10
constexpr uint32_t ResetPause = 100;    // after the keyboard reset
constexpr int CloseRounds = 10;         // status reads of one close wait
constexpr uint32_t ClosePause = 200;    // after each of them
constexpr int CloseWaitsAfterAll = 2;   // more close waits after a look: once more, and after a
                                        // wait that the register did not answer
constexpr int SanctionAttempts = 3;     // the sanction after the close
constexpr uint32_t SanctionPause = 300; // before it, and after each failed one
// The print wait: memory reads every second until the register answers again, within a limit
// of a base and a time per sale line.
constexpr uint32_t PrintPoll = 1000;
constexpr uint32_t PrintTimeBase = 10700;
constexpr uint32_t PrintTimePerLine = 1300;
constexpr int LeaveAttempts = 3;     // work mode 0 after the print
constexpr uint32_t LeavePause = 200; // before each of them

// The port: a close that the system refuses is tried once more after this.
constexpr uint32_t CloseRetryDelay = 1000;

} // namespace driver::Waits
