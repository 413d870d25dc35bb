// Lifecycle and dictionary of the second object.
#include "addin2/Chpmrilko0282.h"

#include "addin2/MethodItems81.h"
#include "addin2/StartUp.h"
#include "driver/Check.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"
#include "tracelog/ComponentVersion.h"
#include "tracelog/TraceLog.h"

#include <cstdio>

namespace addin2 {

using namespace platform::literals;
using host::HR_S_FALSE;
using host::HR_S_OK;
using host::HResult;

namespace {

const char* const BoxCaption = "dudo1zadaz.dll";

// A failure of Init, with its message for the box.
class EStartUpError : public platform::Exception {
public:
    using Exception::Exception;
};

bool KnownMethod(int32_t number) {
    return number >= 0 && number < MethodCount81;
}

std::string HexCode(platform::FolderResult result) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", unsigned(int32_t(result)));
    return text;
}

std::string AppDataFolderOrFail(uintptr_t window) {
    std::string folder;
    switch (platform::FolderResult result = platform::AppDataFolder(folder, window)) {
    case platform::FolderResult::Ok:
        return folder;
    case platform::FolderResult::Fail:
    case platform::FolderResult::False:
        throw EStartUpError(
            "The CSIDL in nFolder is valid, but the folder does not exist. Note that the failure "
            "code is different for the ANSI and Unicode versions of this function.");
    case platform::FolderResult::InvalidArg:
        throw EStartUpError("The CSIDL in nFolder is not valid.");
    default:
        throw EStartUpError("Папка данных приложения не получена, код "_cp + HexCode(result));
    }
}

} // namespace

Tchpmrilko0282::Tchpmrilko0282() {
    Initialize();
}

Tchpmrilko0282::~Tchpmrilko0282() = default;

void Tchpmrilko0282::Initialize() {
    FLastErrorText.clear();
    FDevices.clear();
}

HResult Tchpmrilko0282::Init(host::HostConnection* connection) {
    uintptr_t window = 0;
    try {
        FErrorLog.reset();
        FAsyncEvent.reset();
        FPropertyProfile.reset();
        FExtWndsSupport.reset();
        std::shared_ptr<host::HostInterface> extWnds;
        if (connection) {
            connection->QueryInterface(host::ErrorLogId, FErrorLog);
            connection->QueryInterface(host::AsyncEventId, FAsyncEvent);
            connection->QueryInterface(host::ExtWndsSupportId, extWnds);
        }
        FExtWndsSupport = std::dynamic_pointer_cast<host::ExtWndsSupport>(extWnds);
        if (!FExtWndsSupport)
            throw EStartUpError("Подключение 1С:Предприятия не дало интерфейс IExtWndsSupport"_cp);
        FExtWndsSupport->GetAppMainFrame(window);

        // A repeated Init frees the earlier driver: nothing else refers to it.
        FDriver = std::make_unique<driver::TZOR100K>();
        FDriver->Check->ClearTitle();
        FDriver->Check->ClearBottom();

        tracelog::SetupDataFolder(AppDataFolderOrFail(window));
        tracelog::TraceEnabled = true;
        tracelog::SetupTraceFolder();
        tracelog::ComponentVersion = tracelog::GetFileVersionText(GetSecondComponentFileName());
        tracelog::WriteTrace("Создание объекта компоненты. Версия "_cp + tracelog::ComponentVersion);
        return HR_S_OK;
    } catch (const std::exception& e) {
        platform::ShowMessageBox(window, "Ошибка загрузки компоненты"_cp + "\r\n" + e.what(), BoxCaption,
                                 platform::BoxStyle::Ok | platform::BoxStyle::IconError);
        return HR_S_FALSE;
    }
}

HResult Tchpmrilko0282::Done() {
    try {
        FDriver.reset();
        tracelog::WriteTrace("Удаление объекта компоненты"_cp);
    } catch (...) {
        // Done never fails: the host is letting the object go.
    }
    FReserved = host::Variant();
    FErrorLog.reset();
    FAsyncEvent.reset();
    FPropertyProfile.reset();
    FStatusLine.reset();
    return HR_S_OK;
}

HResult Tchpmrilko0282::GetInfo(host::ParamArray& info) {
    info.Put(0, host::Variant::Text(u"1000"));
    return HR_S_OK;
}

HResult Tchpmrilko0282::RegisterExtensionAs(std::u16string& name) {
    name = u"VEZUR1O1V";
    return HR_S_OK;
}

HResult Tchpmrilko0282::GetNProps(int32_t& count) {
    count = 0;
    return HR_S_OK;
}

HResult Tchpmrilko0282::FindProp(const std::u16string&, int32_t&) {
    return HR_S_FALSE;
}

HResult Tchpmrilko0282::GetPropName(int32_t, int32_t, std::u16string&) {
    return HR_S_FALSE;
}

HResult Tchpmrilko0282::GetPropVal(int32_t, host::Variant&) {
    return HR_S_FALSE;
}

HResult Tchpmrilko0282::SetPropVal(int32_t, const host::Variant&) {
    return HR_S_FALSE;
}

HResult Tchpmrilko0282::IsPropReadable(int32_t, int32_t&) {
    return HR_S_FALSE;
}

// There is no property to ask about; the flag is left as the host passed it.
HResult Tchpmrilko0282::IsPropWritable(int32_t, int32_t&) {
    return HR_S_OK;
}

HResult Tchpmrilko0282::GetNMethods(int32_t& count) {
    count = MethodCount81;
    return HR_S_OK;
}

HResult Tchpmrilko0282::FindMethod(const std::u16string& name, int32_t& number) {
    number = -1;
    for (const TMethodItem81& row : MethodItems81) {
        if (name == PickAliasName(row.Names, 0))
            number = int32_t(row.Index);
        if (name == PickAliasName(row.Names, 1))
            number = int32_t(row.Index);
    }
    return number == -1 ? HR_S_FALSE : HR_S_OK;
}

HResult Tchpmrilko0282::GetMethodName(int32_t number, int32_t alias, std::u16string& name) {
    name.clear();
    if (!KnownMethod(number))
        return HR_S_FALSE;
    name = PickAliasName(MethodItems81[std::size_t(number)].Names, alias);
    return HR_S_OK;
}

HResult Tchpmrilko0282::GetNParams(int32_t number, int32_t& count) {
    if (!KnownMethod(number))
        return HR_S_FALSE;
    count = MethodItems81[std::size_t(number)].NParams;
    return HR_S_OK;
}

HResult Tchpmrilko0282::GetParamDefValue(int32_t, int32_t, host::Variant& value) {
    value = host::Variant();
    return HR_S_OK;
}

HResult Tchpmrilko0282::HasRetVal(int32_t number, int32_t& flag) {
    if (!KnownMethod(number))
        return HR_S_FALSE;
    flag = 1;
    return HR_S_OK;
}

// The object has no procedures.
HResult Tchpmrilko0282::CallAsProc(int32_t, host::ParamArray&) {
    return HR_S_FALSE;
}

std::string Tchpmrilko0282::GetVersion() const {
    return tracelog::ComponentVersion;
}

std::unique_ptr<host::AddInObject> CreateSecondObject() {
    return std::make_unique<Tchpmrilko0282>();
}

} // namespace addin2
