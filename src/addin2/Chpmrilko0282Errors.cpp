// The second object's error model: the outcome code of the last method and its description.
#include "addin2/Chpmrilko0282.h"
#include "addin2/MethodErrorTexts.h"
#include "driver/Check.h"
#include "platform/Text.h"

#include <cstdio>

namespace addin2 {

using namespace platform::literals;

namespace {
// The object's own texts of the codes 0, 1 and 2 (the driver's end with a full stop).
const std::string& OwnText(int32_t code, const std::string& driverText) {
    static const std::string noError = "Нет ошибок"_cp;
    static const std::string portInit = "Ошибка инициализации порта"_cp;
    static const std::string interface = "Ошибка интерфейса с ККМ"_cp;
    switch (code) {
    case 0:
        return noError;
    case 1:
        return portInit;
    case 2:
        return interface;
    default:
        return code > 300 ? MethodErrorText(code) : driverText;
    }
}
} // namespace

int32_t Tchpmrilko0282::GetLastError(std::string& description) const {
    const int32_t code = FLastErrorCode;
    char head[16];
    std::snprintf(head, sizeof head, "(%d) ", int(code));
    description = head + OwnText(code, FLastErrorText);
    return code;
}

bool Tchpmrilko0282::DriverFailure() {
    Drv().GetLastErrorText(FLastErrorText);
    FLastErrorCode = Drv().GetLastErrorCode();
    return false;
}

bool Tchpmrilko0282::PrintFailure() {
    FLastErrorCode = ErrPrintFailed;
    std::string text;
    Drv().GetLastErrorText(text);
    SetPrintFailureText(text);
    return false;
}

} // namespace addin2
