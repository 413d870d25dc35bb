#include "host/ObjectStartUp.h"

#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/Module.h"
#include "platform/Text.h"
#include "tracelog/ComponentVersion.h"
#include "tracelog/TraceLog.h"

#include <cstdio>

namespace host {

using namespace platform::literals;

namespace {

// The folder query's failures, in the system's own words.
const char* const FolderMissing =
    "The CSIDL in nFolder is valid, but the folder does not exist. Note that the "
    "failure code is different for the ANSI and Unicode versions of this function.";
const char* const FolderInvalid = "The CSIDL in nFolder is not valid.";

std::string HResultText(platform::FolderResult result) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(static_cast<int32_t>(result)));
    return text;
}

} // namespace

void ObjectStartUp::Connect(HostConnection* connection, HostInterfaces& kept) {
    std::shared_ptr<HostInterface> windowSupport;
    kept.ErrorLog.reset();
    kept.AsyncEvent.reset();
    kept.PropertyProfile.reset();
    if (connection) {
        connection->QueryInterface(ErrorLogId, kept.ErrorLog);
        connection->QueryInterface(AsyncEventId, kept.AsyncEvent);
        connection->QueryInterface(ExtWndsSupportId, windowSupport);
    }
    kept.WindowSupport = std::dynamic_pointer_cast<ExtWndsSupport>(windowSupport);
    if (!kept.WindowSupport)
        throw platform::Exception(texts_.NoWindowSupport);
    kept.WindowSupport->GetAppMainFrame(window_);
}

void ObjectStartUp::SetupDataFolder() const {
    std::string folder;
    switch (platform::FolderResult result = platform::AppDataFolder(folder, window_)) {
    case platform::FolderResult::Ok:
        break;
    case platform::FolderResult::False:
    case platform::FolderResult::Fail:
        throw platform::Exception(FolderMissing);
    case platform::FolderResult::InvalidArg:
        throw platform::Exception(FolderInvalid);
    default:
        // No folder came back: a data folder at the root of a drive would be no better.
        throw platform::Exception(texts_.FolderFailureHead + HResultText(result) + texts_.FolderFailureTail);
    }
    tracelog::SetupDataFolder(folder);
}

void ObjectStartUp::StartTrace(const std::string& libraryFile) const {
    tracelog::SetupTraceFolder();
    tracelog::ComponentVersion = tracelog::GetFileVersionText(platform::ComponentVersionFile(libraryFile));
    tracelog::WriteTrace("Создание объекта компоненты. Версия "_cp + tracelog::ComponentVersion);
}

// The text is built here, inside the try: a failure to build it must not leave the host's call.
void ObjectStartUp::ShowFailure(const char* reason) const noexcept {
    try {
        platform::ShowMessageBox(window_, "Ошибка загрузки компоненты"_cp + "\r\n" + reason,
                                 texts_.BoxCaption, platform::BoxStyle::Ok | platform::BoxStyle::IconError);
    } catch (...) {
        // The answer S_FALSE tells the host all the same.
    }
}

} // namespace host
