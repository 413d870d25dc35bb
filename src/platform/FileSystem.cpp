/*
 * Answers the application-data folder query from an installed seam, or from the platform backend
 * when none is set.
 */
#include "platform/FileSystem.h"

#include "platform/FileSystemBackend.h"

namespace platform {

namespace {
AppDataFolderSeam& Seam() {
    static AppDataFolderSeam seam;
    return seam;
}
} // namespace

void InstallAppDataFolderSeam(AppDataFolderSeam seam) {
    Seam() = std::move(seam);
}

FolderResult AppDataFolder(std::string& folder, uintptr_t window) {
    if (Seam()) {
        // The seam starts from empty text, whatever the caller passed.
        folder.clear();
        return Seam()(folder, window);
    }
    return backend::AppDataFolder(folder, window);
}

} // namespace platform
