#include "platform/FileSystem.h"

#include "platform/Backend.h"
#include "platform/Exceptions.h"

namespace platform {

namespace {
AppDataFolderSeam& Seam() {
    static AppDataFolderSeam seam;
    return seam;
}
} // namespace

void backend::RaiseInOutError(const std::string& path, uint32_t code) {
    throw EInOutError("I/O error " + std::to_string(code) + ": " + path, int(code));
}

void InstallAppDataFolderSeam(AppDataFolderSeam seam) {
    Seam() = std::move(seam);
}

FolderResult AppDataFolder(std::string& folder, uintptr_t window) {
    if (Seam()) {
        folder.clear();
        return Seam()(folder, window);
    }
    return backend::AppDataFolder(folder, window);
}

} // namespace platform
