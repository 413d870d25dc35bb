// The second object's device connection: the host's array of parameters checked, the register
// connected, tested or let go, and the device records by identifier.
#include "addin2/Chpmrilko0282.h"
#include "addin2/MethodErrorTexts.h"
#include "driver/DriverState.h"
#include "driver/Models.h"
#include "host/Guid.h"
#include "platform/Convert.h"
#include "platform/Exceptions.h"
#include "platform/NewGuid.h"
#include "platform/Text.h"
#include "tracelog/TraceLog.h"

#include <algorithm>
#include <array>

namespace addin2 {

using namespace platform::literals;
using host::Variant;

namespace {

// Elements of the host's array.
constexpr int32_t ElemPort = 0, ElemSpeed = 1, ElemModel = 2, ElemTimeout = 4, ElemUserPassword = 5,
                  ElemAdminPassword = 6, ElemPortName = 7, ElemKKMNumber = 8;
constexpr int32_t MinElements = 8;
constexpr std::array<int32_t, 5> AllowedSpeeds = {9600, 19200, 38400, 57600, 115200};
constexpr uint8_t MaxModelType = 15;

// A value without a form claims no number type: it is no number either.
bool IsNumber(const Variant& v) {
    return host::IsNumberType(v.Type());
}

// A text of a 32-bit signed integer: an optional sign and decimal digits, nothing else.
bool IsIntegerText(const Variant& v) {
    const std::u16string* text = v.Get<std::u16string>();
    if (!text)
        return false;
    std::size_t i = !text->empty() && ((*text)[0] == u'-' || (*text)[0] == u'+') ? 1 : 0;
    if (i == text->size() || !std::all_of(text->begin() + std::ptrdiff_t(i), text->end(),
                                          [](char16_t c) { return c >= u'0' && c <= u'9'; }))
        return false;
    int32_t value = 0;
    return platform::TryStrToInt(platform::Utf16ToCp1251(*text), value);
}

bool IsAllowedSpeed(int32_t speed) {
    return std::find(AllowedSpeeds.begin(), AllowedSpeeds.end(), speed) != AllowedSpeeds.end();
}

std::string NewDeviceId() {
    const platform::GuidValue g = platform::NewGuid();
    return host::GuidToString(host::Guid{g.Data1, g.Data2, g.Data3, g.Data4});
}

std::u16string Ole(const std::string& cp1251) {
    return platform::Cp1251ToUtf16(cp1251);
}

} // namespace

Tchpmrilko0282::CheckedParams Tchpmrilko0282::CheckParams(host::HostArray& a) {
    // The first test that fails sets its code; the ones after it are skipped.
    if (host::AsDouble(a.Count()) < MinElements)
        FLastErrorCode = ErrBadParamCount;
    else if (!IsNumber(a.Get(ElemPort)))
        FLastErrorCode = ErrPortNotNumber;
    else if (!IsNumber(a.Get(ElemSpeed)))
        FLastErrorCode = ErrBadSpeed;
    else if (!IsNumber(a.Get(ElemModel)))
        FLastErrorCode = ErrModelNotNumber;
    else if (!IsIntegerText(a.Get(ElemUserPassword)))
        FLastErrorCode = ErrBadUserPassword;
    else if (!IsIntegerText(a.Get(ElemAdminPassword)))
        FLastErrorCode = ErrBadAdminPassword;
    else if (!IsNumber(a.Get(ElemTimeout)))
        FLastErrorCode = ErrTimeoutNotNumber;
    else
        FLastErrorCode = 0;

    // Read again whatever the tests gave: a speed outside the list replaces their code, and an
    // element that cannot be converted ends the method as an unexpected failure.
    CheckedParams p;
    p.Speed = host::AsInt32(a.Get(ElemSpeed));
    if (!IsAllowedSpeed(p.Speed))
        FLastErrorCode = ErrBadSpeed;
    p.Port = host::AsInt32(a.Get(ElemPort));
    p.Model = host::AsInt32(a.Get(ElemModel));
    return p;
}

bool Tchpmrilko0282::ConnectRegister(int32_t port, int32_t& kkmNumber, bool disconnectOnNumberFailure) {
    tracelog::WriteTrace("Начало установки связи с ККМ"_cp);
    Drv().Disconnect();
    Drv().PortNumber = port;
    if (!Drv().Connect())
        return DriverFailure();
    if (Drv().ModelType > MaxModelType || !driver::SupportedModels.contains(Drv().ModelType)) {
        FLastErrorText = driver::ErrorTexts[driver::ErrUnsupportedFirmware];
        FLastErrorCode = driver::ErrUnsupportedFirmware;
        Drv().Disconnect();
        return false;
    }
    kkmNumber = 0;
    if (!Drv().GetKKMNumber(kkmNumber)) {
        DriverFailure();
        if (disconnectOnNumberFailure)
            Drv().Disconnect();
        return false;
    }
    return true;
}

bool Tchpmrilko0282::Open(host::HostArray* hostArray, std::string& deviceId) {
    deviceId.clear();
    try {
        if (!hostArray)
            throw platform::Exception("Open: no parameter array");
        host::HostArray& a = *hostArray;
        const CheckedParams p = CheckParams(a);
        if (FLastErrorCode != 0 || p.Model != RilkoModel)
            return false;
        int32_t kkmNumber = 0;
        if (!ConnectRegister(p.Port, kkmNumber, false))
            return false;
        a.Set(ElemPortName, Ole("НЕ УКАЗАН"_cp));
        a.Set(ElemKKMNumber, Ole(std::to_string(kkmNumber)));

        auto item = std::make_unique<TRilkoItem>();
        item->DeviceID = NewDeviceId();
        item->Port = p.Port;
        item->Speed = p.Speed;
        item->KKMNumber = kkmNumber;
        item->UserPassword = platform::Utf16ToCp1251(host::AsText(a.Get(ElemUserPassword)));
        item->AdminPassword = platform::Utf16ToCp1251(host::AsText(a.Get(ElemAdminPassword)));
        item->IsReturn = false;
        item->PrintOnClose = false;
        item->Model = RilkoModel;
        FDevices.push_back(std::move(item));

        deviceId = FDevices.back()->DeviceID;
        FLastErrorCode = 0;
        return true;
    } catch (...) {
        // What was done stays: an open port stays open; a record exists only once appended.
        FLastErrorCode = ErrDeviceConnect;
        return false;
    }
}

bool Tchpmrilko0282::DeviceTest(host::HostArray* hostArray, std::string& description) {
    description.clear();
    bool result = false;
    try {
        if (!hostArray)
            throw platform::Exception("DeviceTest: no parameter array");
        host::HostArray& a = *hostArray;
        const CheckedParams p = CheckParams(a);
        description.clear();
        int32_t kkmNumber = 0, shiftNumber = 0;
        if (FLastErrorCode == 0 && p.Model == RilkoModel && ConnectRegister(p.Port, kkmNumber, true)) {
            if (!Drv().GetKLNumber(shiftNumber)) {
                DriverFailure();
                Drv().Disconnect();
            } else {
                Drv().Disconnect();
                a.Set(ElemPortName, Ole("НЕ УКАЗАН"_cp));
                a.Set(ElemKKMNumber, Ole(std::to_string(kkmNumber)));
                description = Drv().ModelName + " (НМ "_cp + std::to_string(kkmNumber) +
                              "). Номер смены "_cp + std::to_string(shiftNumber) + ".";
                result = true;
            }
        }
    } catch (...) {
        FLastErrorCode = ErrDeviceTest;
        result = false;
    }
    if (FLastErrorCode != 0)
        GetLastError(description);
    return result;
}

bool Tchpmrilko0282::Close(const std::string& deviceId) {
    TRilkoItem* item = FindDevice(deviceId);
    if (!item) {
        FLastErrorCode = ErrBadDeviceId;
        return false;
    }
    try {
        // The port is the process's: this closes it whichever device opened it last.
        if (item->Model == RilkoModel)
            Drv().Disconnect();
        std::erase_if(FDevices, [item](const std::unique_ptr<TRilkoItem>& p) { return p.get() == item; });
        FLastErrorCode = 0;
        return true;
    } catch (...) {
        return false;
    }
}

TRilkoItem* Tchpmrilko0282::FindDevice(const std::string& deviceId) {
    for (const auto& item : FDevices)
        if (item->DeviceID == deviceId)
            return item.get();
    return nullptr;
}

TRilkoItem* Tchpmrilko0282::CheckDevice(const std::string& deviceId) {
    TRilkoItem* item = FindDevice(deviceId);
    if (!item || item->Model != RilkoModel) {
        FLastErrorCode = ErrBadDeviceId;
        return nullptr;
    }
    return item;
}

} // namespace addin2
