// The main object's start-up, shut-down and small host calls.
#include "addin/Zor1cobj.h"

#include "addin/Settings.h"
#include "dbf/TbDBF.h"
#include "driver/Check.h"
#include "driver/ZOR100KClass.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "tracelog/ComponentVersion.h"
#include "tracelog/TraceLog.h"

#include <cstdio>

namespace addin {

using namespace platform::literals;

namespace {

const char* const LoadCaption = "dudo1zadaz.dll";

// The folder query's failures, in the system's own words.
const char* const FolderMissing =
    "The CSIDL in nFolder is valid, but the folder does not exist. Note that the "
    "failure code is different for the ANSI and Unicode versions of this function.";
const char* const FolderInvalid = "The CSIDL in nFolder is not valid.";

std::string HResultText(int32_t code) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(code));
    return text;
}

std::string AppDataFolderOrRaise(uintptr_t window) {
    std::string folder;
    switch (platform::FolderResult result = platform::AppDataFolder(folder, window)) {
    case platform::FolderResult::Ok:
        return folder;
    case platform::FolderResult::False:
    case platform::FolderResult::Fail:
        throw platform::Exception(FolderMissing);
    case platform::FolderResult::InvalidArg:
        throw platform::Exception(FolderInvalid);
    default:
        // No folder came back: a data folder at the root of a drive would be no better.
        throw platform::Exception("The application data folder cannot be found (" +
                                  HResultText(static_cast<int32_t>(result)) + ").");
    }
}

std::shared_ptr<host::HostInterface> Ask(host::HostConnection* connection, const host::Guid& iid) {
    std::shared_ptr<host::HostInterface> out;
    if (connection)
        connection->QueryInterface(iid, out);
    return out;
}

} // namespace

TDudo1zAdazObject::TDudo1zAdazObject() = default;
TDudo1zAdazObject::~TDudo1zAdazObject() = default;

host::HResult TDudo1zAdazObject::Init(host::HostConnection* connection) {
    uintptr_t window = 0;
    try {
        Start(connection, window);
        return host::HR_S_OK;
    } catch (const std::exception& e) {
        ShowLoadFailure(window, e.what());
    } catch (...) {
        ShowLoadFailure(window, "Unknown error");
    }
    return host::HR_S_FALSE;
}

void TDudo1zAdazObject::Start(host::HostConnection* connection, uintptr_t& window) {
    FErrorLog = Ask(connection, host::ErrorLogId);
    FAsyncEvent = Ask(connection, host::AsyncEventId);
    FPropertyProfile.reset();
    FExtWndsSupport = Ask(connection, host::ExtWndsSupportId);

    auto* frames = dynamic_cast<host::ExtWndsSupport*>(FExtWndsSupport.get());
    if (!frames)
        throw platform::Exception("The host connection does not give the interface IExtWndsSupport " +
                                  host::GuidToString(host::ExtWndsSupportId) + ".");
    frames->GetAppMainFrame(window);

    // A repeated start-up frees the earlier driver and table; the port stays as it is.
    FDriver = std::make_unique<driver::TZOR100K>();
    FDriver->Check->ClearTitle();
    FDriver->Check->ClearBottom();
    FTable = std::make_unique<dbf::TTbDBF>();

    tracelog::SetupDataFolder(AppDataFolderOrRaise(window));
    FPathDBF = tracelog::DataFolder;
    if (!Settings)
        Settings = std::make_unique<TSettingsFile>(tracelog::DataFolder + platform::PathDelim + "rovoru.ini");
    tracelog::TraceEnabled = Settings->ReadBool(SettingsKey::Trace, true);
    tracelog::SetupTraceFolder();
    FDiscount = 0;
    FCredit = 0;
    tracelog::ComponentVersion = tracelog::GetFileVersionText(GetMainComponentFileName());
    tracelog::WriteTrace("Создание объекта компоненты. Версия "_cp + tracelog::ComponentVersion);
}

void TDudo1zAdazObject::ShowLoadFailure(uintptr_t window, const std::string& reason) noexcept {
    try {
        platform::ShowMessageBox(window, "Ошибка загрузки компоненты"_cp + "\r\n" + reason, LoadCaption,
                                 platform::BoxStyle::Ok | platform::BoxStyle::IconError);
    } catch (...) {
        // The answer 1 tells the host all the same.
    }
}

host::HResult TDudo1zAdazObject::Done() {
    try {
        FDriver.reset();
    } catch (...) {
    }
    try {
        FTable.reset();
    } catch (...) {
    }
    try {
        tracelog::WriteTrace("Удаление объекта компоненты"_cp);
    } catch (...) {
    }
    return host::HR_S_OK;
}

host::HResult TDudo1zAdazObject::GetInfo(host::ParamArray& info) {
    SetParam(info, 0, host::Variant::Text(u"1000"));
    return host::HR_S_OK;
}

host::HResult TDudo1zAdazObject::RegisterExtensionAs(std::u16string& name) {
    name = u"zor100";
    return host::HR_S_OK;
}

host::HResult TDudo1zAdazObject::GetPages(std::vector<host::Guid>& pages) {
    pages.assign(1, host::PropertyPageClassId);
    return host::HR_S_OK;
}

std::string TDudo1zAdazObject::GetMainComponentFileName() const {
    std::string result;
    try {
        platform::ReadClassesKeyDefault(
            "CLSID\\" + host::GuidToString(host::MainObjectClassId) + "\\InprocServer32\\", result);
    } catch (...) {
        // Whatever was read stays.
    }
    return result;
}

} // namespace addin
