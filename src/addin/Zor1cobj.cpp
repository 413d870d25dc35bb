// The main object's start-up, shut-down and small host calls.
#include "addin/Zor1cobj.h"

#include "addin/ClassIds.h"
#include "addin/Settings.h"
#include "dbf/TbDBF.h"
#include "driver/Check.h"
#include "driver/ZOR100KClass.h"
#include "host/ObjectStartUp.h"
#include "host/ServerRegistration.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "tracelog/TraceLog.h"

namespace addin {

using namespace platform::literals;

namespace {

const host::StartUpTexts& StartUpTexts() {
    static const host::StartUpTexts texts{"dudo1zadaz.dll",
                                          "The host connection does not give the interface IExtWndsSupport " +
                                              host::GuidToString(host::ExtWndsSupportId) + ".",
                                          "The application data folder cannot be found (", ")."};
    return texts;
}

} // namespace

// Constructor and destructor are defined here, where the driver and table types are complete; the
// header only forward-declares them, and unique_ptr needs the full type to delete its object.
TDudo1zAdazObject::TDudo1zAdazObject() = default;
TDudo1zAdazObject::~TDudo1zAdazObject() = default;

host::HResult TDudo1zAdazObject::Init(host::HostConnection* connection) {
    host::ObjectStartUp start(StartUpTexts());
    return start.Run(connection, FHost, [&] {
        // A repeated start-up frees the earlier driver and table; the port stays as it is.
        FDriver = std::make_unique<driver::TZOR100K>();
        FDriver->Check->ClearTitle();
        FDriver->Check->ClearBottom();
        FTable = std::make_unique<dbf::TTbDBF>();

        // Must precede the lines below: the receipt folder and the path of the settings file are
        // both taken from the data folder.
        start.SetupDataFolder();
        FPathDBF = tracelog::DataFolder;
        // Made once per process: a repeated Init, or one of a second main object, keeps the
        // existing settings object.
        if (!Settings)
            Settings =
                std::make_unique<TSettingsFile>(tracelog::DataFolder + platform::PathDelim + "rovoru.ini");
        // Decided before StartTrace runs; a file without the key leaves tracing on.
        tracelog::TraceEnabled = Settings->ReadBool(SettingsKey::Trace, true);
        FDiscount = 0;
        FCredit = 0;
        start.StartTrace(GetMainComponentFileName());
    });
}

// The host's interfaces stay until the object is destroyed, unlike the second object's.
host::HResult TDudo1zAdazObject::Done() {
    // Each step has its own try block, so a failure in one does not skip the next, and no
    // exception leaves Done, which answers S_OK in every case. Settings are left alone because the
    // property page uses them too.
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
    // Replaces whatever the caller's list held with the single page.
    pages.assign(1, PropertyPageClassId);
    return host::HR_S_OK;
}

std::string TDudo1zAdazObject::GetMainComponentFileName() const {
    return host::RegisteredLibraryPath(MainObjectClassId);
}

} // namespace addin
