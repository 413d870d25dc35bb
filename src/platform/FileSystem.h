#pragma once
// Files and folders. Paths are CP1251 text, as every text inside the component.
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// The folder separator of the system ("\" on Windows, "/" elsewhere).
extern const char PathDelim;

// Results of AppDataFolder, named as the system's results.
enum class FolderResult : int32_t {
    Ok = 0,                           // S_OK
    False = 1,                        // S_FALSE: the folder does not exist
    Fail = int32_t(0x80004005),       // E_FAIL
    InvalidArg = int32_t(0x80070057), // E_INVALIDARG
};

// The user's application-data folder; window is the owner window handed to the system (may be 0).
// Any other failure of the system comes back as its own code, folder empty.
FolderResult AppDataFolder(std::string& folder, uintptr_t window = 0);

// Tests: AppDataFolder answers through the function (its folder and result) until called again
// with an empty one.
using AppDataFolderSeam = std::function<FolderResult(std::string& folder, uintptr_t window)>;
void InstallAppDataFolderSeam(AppDataFolderSeam seam);

// Creates the folder with all missing parents; true when it exists afterwards.
bool ForceDirectories(const std::string& path);
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);

std::string GetCurrentDir();
bool SetCurrentDir(const std::string& path);

// Appends bytes to the file, creating it when it does not exist; opened and closed in the call.
// Raises EInOutError when the file cannot be opened or written.
void AppendToFile(const std::string& path, const std::string& bytes);

// Reads a whole file; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

} // namespace platform
