#pragma once
// The second object's method table: one row per method, its position its number.
#include "host/NameTable.h"

#include <array>
#include <cstdint>

namespace addin2 {

enum class TMethodIndex81 : uint8_t {
    GetVersion,
    GetLastError,
    Open,
    Close,
    PrintXReport,
    PrintZReport,
    CashInOutcome,
    OpenCheck,
    PrintFiscalString,
    CloseCheck,
    CancelCheck,
    PrintNonFiscalString,
    DeviceTest,
    OpenMoneyBox,
};

constexpr int32_t MethodCount81 = 14;
// Every method answers a result.
extern const std::array<host::NameRow, MethodCount81> MethodItems81;
// The same rows for the host's name lookups.
extern const host::NameTable Methods81;

} // namespace addin2
