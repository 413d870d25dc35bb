#pragma once
// The second object's method table: one row per method, its position its number.
#include <array>
#include <cstdint>
#include <string_view>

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

struct TMethodItem81 {
    TMethodIndex81 Index;
    std::u16string_view Names; // English name, a comma, Russian name
    int32_t NParams;
};

constexpr int32_t MethodCount81 = 14;
extern const std::array<TMethodItem81, MethodCount81> MethodItems81;

// Alias 0: the text before the first comma (all of it without a comma); any other alias: the text
// after it (empty without a comma).
std::u16string_view PickAliasName(std::u16string_view names, int32_t alias);

} // namespace addin2
