// The main object's dispatchers, its error model and the methods that do not print a receipt.
#include "addin/NameTexts.h"
#include "addin/Settings.h"
#include "addin/Zor1cobj.h"
#include "driver/DriverState.h"
#include "driver/MemoryMap.h"
#include "driver/ZOR100KClass.h"
#include "host/VariantError.h"
#include "platform/Text.h"
#include "tracelog/TraceLog.h"

#include <cstdio>

namespace addin {

using namespace platform::literals;

namespace {

host::Variant Answer(bool ok) {
    return host::Variant::I4(ok ? 1 : 0);
}

} // namespace

host::HResult TDudo1zAdazObject::CallAsProc(int32_t number, host::ParamArray&) {
    try {
        switch (number & 0xFF) {
        case mEnable:
            return SwitchEnabled(1);
        case mDisable:
            return SwitchEnabled(0);
        case mFreePort:
            Kkm().Disconnect();
            return host::HR_S_OK;
        default:
            return host::HR_S_FALSE;
        }
    } catch (...) {
        return host::HR_S_FALSE;
    }
}

host::HResult TDudo1zAdazObject::SwitchEnabled(int32_t value) {
    if (!Settings)
        return host::HR_S_FALSE;
    FEnabled = value;
    return WriteSetting(SettingsKey::IsEnabled, std::to_string(value));
}

host::HResult TDudo1zAdazObject::CallAsFunc(int32_t number, host::Variant& result, host::ParamArray& params) {
    const int32_t method = number & 0xFF;
    if (method == mEnable || method == mDisable || method == mFreePort || method >= MethodCount)
        return host::HR_S_FALSE;
    try {
        host::Variant answer = RunMethod(method, params);
        result = std::move(answer);
        return host::HR_S_OK;
    } catch (const std::exception& e) {
        TraceMethodException(method, e.what());
    } catch (...) {
        TraceMethodException(method, "Unknown error");
    }
    return host::HR_S_FALSE;
}

void TDudo1zAdazObject::TraceMethodException(int32_t method, const char* message) noexcept {
    // Nothing may leave here: an exception out of a host call ends the host.
    try {
        std::u16string name;
        GetMethodName(method, 0, name);
        tracelog::WriteTrace("Ошибка вызова метода "_cp + platform::Utf16ToCp1251(name) + "\r\n" + message);
    } catch (...) {
    }
}

host::Variant TDudo1zAdazObject::RunMethod(int32_t method, host::ParamArray& params) {
    switch (method) {
    case mTakePort:
        return TakePort();
    case mPrnCheck:
        return PrnCheck(params);
    case mPrnVozv:
        return PrnVozv();
    case mPrnP:
        return PrnP();
    case mLockKKM:
        return LockKKM();
    case mUnlockKKM:
        return UnlockKKM();
    case mFeedPaper:
        return FeedPaper();
    case mGetFrErr:
        return host::Variant::I4(FLastErrorCode);
    case mGetFrErrMsg:
        return host::Variant::Text(platform::Cp1251ToUtf16(FLastErrorText));
    case mGetKkmNumber:
        return GetKkmNumber();
    case mPrintStr:
        return PrintStr();
    case mGetSlotEJ:
        return GetSlotEJ(params);
    case mGetTimeKKM:
        return GetTimeKKM(params);
    }
    return {};
}

driver::TZOR100K& TDudo1zAdazObject::Kkm() {
    if (!FDriver)
        throw platform::Exception("The component is not initialised: Init has not created its driver.");
    return *FDriver;
}

TSettingsFile& TDudo1zAdazObject::RequireSettings() {
    if (!Settings)
        throw ESettingsError("The settings file rovoru.ini is not set up: the component's start-up failed "
                             "before it was opened.");
    return *Settings;
}

host::Variant TDudo1zAdazObject::DriverFailure() {
    Kkm().GetLastErrorText(FLastErrorText);
    FLastErrorCode = Kkm().GetLastErrorCode();
    return Answer(false);
}

host::Variant TDudo1zAdazObject::OwnFailure(int32_t code, const std::string& text) {
    FLastErrorText = text;
    FLastErrorCode = code;
    return Answer(false);
}

bool TDudo1zAdazObject::ReadNumbers() {
    FKLNum = 0;
    if (!UpToThreeCalls([&] { return Kkm().GetKLNumber(FKLNum); })) {
        DriverFailure();
        Kkm().Disconnect();
        return false;
    }
    FCheckNum = 0;
    if (!UpToThreeCalls([&] { return Kkm().GetCheckNumber(FCheckNum); })) {
        DriverFailure();
        Kkm().Disconnect();
        return false;
    }
    return true;
}

host::Variant TDudo1zAdazObject::TakePort() {
    tracelog::WriteTrace("Начало установки связи с ККМ"_cp);
    Kkm().Disconnect();
    FPortNumber = 1;
    FPortNumber = PortNumberFromText(RequireSettings().ReadString(SettingsKey::PortNumber, DefaultPortText));
    Kkm().PortNumber = FPortNumber;
    FKkmNetNum = RequireSettings().ReadInteger(SettingsKey::NetNum, 0);
    if (!Kkm().Connect())
        return DriverFailure();
    if (!driver::SupportedModels.contains(Kkm().ModelType)) {
        OwnFailure(driver::ErrUnsupportedFirmware, driver::ErrorTexts[driver::ErrUnsupportedFirmware]);
        Kkm().Disconnect();
        return Answer(false);
    }
    return Answer(ReadNumbers());
}

host::Variant TDudo1zAdazObject::LockKKM() {
    return Kkm().LockKKM() ? Answer(true) : DriverFailure();
}

host::Variant TDudo1zAdazObject::UnlockKKM() {
    return Kkm().UnlockKKM() ? Answer(true) : DriverFailure();
}

host::Variant TDudo1zAdazObject::FeedPaper() {
    return OwnFailure(ErrNotSupported, "Не поддерживается в данной версии ККМ"_cp);
}

host::Variant TDudo1zAdazObject::GetKkmNumber() {
    return Kkm().GetKKMNumber(FKkmNumber) ? Answer(true) : DriverFailure();
}

host::Variant TDudo1zAdazObject::PrintStr() {
    return Kkm().PrintString(FStrForPrint, 0) ? Answer(true) : DriverFailure();
}

host::Variant TDudo1zAdazObject::GetSlotEJ(host::ParamArray& params) {
    const auto slot = static_cast<uint16_t>(host::AsInt32(GetParam(params, 0)));
    int32_t oper = 0, section = 0, cashier = 0, disc = 0, hour = 0, minute = 0, credit = 0;
    double sum = 0;
    bool flag = false;
    if (!Kkm().GetSlotEJ(slot, oper, section, cashier, disc, hour, minute, credit, sum, flag))
        return DriverFailure();
    char time[32];
    std::snprintf(time, sizeof time, "%.2d:%.2d", hour, minute);
    SetParam(params, 1, host::Variant::Text(platform::Cp1251ToUtf16(time)));
    SetParam(params, 2, host::Variant::I4(oper));
    SetParam(params, 3, host::Variant::I4(cashier));
    SetParam(params, 4, host::Variant::I4(credit));
    SetParam(params, 5, host::Variant::I4(section));
    SetParam(params, 6, host::Variant::I4(disc));
    SetParam(params, 7, host::Variant::R8(sum));
    return Answer(true);
}

host::Variant TDudo1zAdazObject::GetTimeKKM(host::ParamArray& params) {
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!Kkm().GetTimeKKM(year, month, day, hour, minute, second))
        return DriverFailure();
    const int32_t values[] = {year + 2000, month, day, hour, minute, second};
    for (int32_t i = 0; i < 6; ++i)
        SetParam(params, i, host::Variant::I4(values[i]));
    return Answer(true);
}

} // namespace addin
