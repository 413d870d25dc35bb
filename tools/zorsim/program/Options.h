#pragma once
// What zorsim is told on its command line or in its config file: "--key value" or "key = value".
#include "zorsim/Faults.h"
#include "zorsim/Register.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zorsim {

struct Options {
    int model = 7;
    std::optional<uint16_t> version; // with layout and checksum: one particular firmware row
    sim::Layout layout = sim::Layout::A;
    std::optional<std::array<uint8_t, 2>> checksum;
    int net = 0;
    std::string link;    // symlink to the slave's path
    std::string logFile; // frame log; standard error when empty
    std::string printed; // lines the register printed, UTF-8, appended as they come
    std::vector<sim::Fault> faults;
    std::optional<platform::LocalTime> clock;
    std::optional<uint32_t> kkmNumber;
    std::vector<std::pair<int, std::array<uint8_t, sim::JournalSlotSize>>> slots;
    uint32_t statusDelay = 0, echoDelay = 0, answerDelay = 0;
    // The receipt dialogue.
    std::optional<uint8_t> closedState, sanctionState;
    std::optional<uint32_t> printTimeBase, printTimePerLine;
    uint32_t silenceAfterClose = 0;
    bool dropsOnWorkModeZero = false;
    sim::ReceiptFaults receiptFaults;
};

// Reads argv; a "--config FILE" is read where it stands. "--help" prints the options and gives
// nothing. Throws std::runtime_error with a message for the user on anything it cannot take.
std::optional<Options> ParseOptions(int argc, char** argv);

// Applies the options to a new register.
sim::Register MakeRegister(const Options& options);

} // namespace zorsim
