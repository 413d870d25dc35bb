#include "addin2/StartUp.h"

#include "host/Guid.h"
#include "platform/Registry.h"

namespace addin2 {

namespace {
FolderQuery& InstalledQuery() {
    static FolderQuery query;
    return query;
}
} // namespace

platform::FolderResult QueryAppDataFolder(std::string& folder, uintptr_t window) {
    if (const FolderQuery& query = InstalledQuery())
        return query(folder, window);
    return platform::AppDataFolder(folder, window);
}

void InstallFolderQuery(FolderQuery query) {
    InstalledQuery() = std::move(query);
}

std::string GetSecondComponentFileName() {
    std::string result;
    try {
        const std::string key =
            "CLSID\\" + host::GuidToString(host::SecondObjectClassId) + "\\InprocServer32\\";
        std::string value;
        if (platform::ReadClassesKeyDefault(key, value))
            result = value;
    } catch (...) {
        // A registry that cannot be read leaves the name empty: the version text is then empty.
    }
    return result;
}

} // namespace addin2
