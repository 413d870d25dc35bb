#pragma once
// The second object's own error codes and their texts (CP1251). The table is process-wide: the
// text of code 331 is the driver's text of the last failed print, for every object of the process.
#include <cstdint>
#include <string>

namespace addin2 {

enum MethodError : int32_t {
    ErrNoDriver = 301,
    ErrBadParamCount = 304,
    ErrPortNotNumber = 305,
    ErrBadSpeed = 306,
    ErrTimeoutNotNumber = 309,
    ErrBadUserPassword = 310,
    ErrBadAdminPassword = 311,
    ErrDeviceTest = 312,
    ErrDeviceConnect = 313,
    ErrBadDeviceId = 314,
    ErrNegativePayment = 319,
    ErrNotSupported = 327,
    ErrModelNotNumber = 328,
    ErrPrintFailed = 331,
};

constexpr int32_t FirstMethodError = 301;
constexpr int32_t LastMethodError = 331;

// The text of a code 301..331; an empty text for the others and for the table's empty entries.
const std::string& MethodErrorText(int32_t code);
// Entry 331 := the text of a failed print.
void SetPrintFailureText(const std::string& text);
// Entry 331 back to empty (tests).
void ResetMethodErrorTexts();

} // namespace addin2
