/*
 * Does the file and folder work on the ANSI Win32 calls. The queries and the whole-file read
 * report failure by their result, while appending raises EInOutError with the system's code.
 * Reading and appending hold their handle in a guard object, so every way out closes it.
 */
#include "platform/FileSystem.h"

#include "platform/Exceptions.h"
#include "platform/FileSystemBackend.h"

#include <shlobj.h>
#include <windows.h>

namespace platform {

const char PathDelim = '\\';

namespace {

bool IsDelim(char c) {
    return c == '\\' || c == '/';
}

[[noreturn]] void RaiseInOutError(const std::string& path, DWORD code) {
    throw EInOutError("I/O error " + std::to_string(code) + ": " + path, int(code));
}

// Closes the handle also when a write raises.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() {
        if (handle_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle_);
    }
    // A copy would close the same handle a second time.
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    HANDLE Get() const { return handle_; }
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

} // namespace

FolderResult backend::AppDataFolder(std::string& folder, uintptr_t window) {
    char buffer[MAX_PATH] = {}; // 260 characters
    HRESULT result = ::SHGetFolderPathA(reinterpret_cast<HWND>(window), CSIDL_APPDATA, nullptr, 0, buffer);
    folder = result == S_OK ? std::string(buffer) : std::string();
    // Any other failure comes back as the system's code, still distinct from Ok.
    return static_cast<FolderResult>(result);
}

bool DirectoryExists(const std::string& path) {
    DWORD attributes = ::GetFileAttributesA(path.c_str());
    return !path.empty() && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FileExists(const std::string& path) {
    DWORD attributes = ::GetFileAttributesA(path.c_str());
    return !path.empty() && attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Creates the missing parents first, by recursion, then the folder itself. For "C:\a\b\" the
// trailing delimiter goes, "C:\a" is made, where the recursion stops because a colon precedes its
// delimiter, and then "C:\a\b". The parent's result is not checked, since creating a folder under
// a missing parent fails anyway.
bool ForceDirectories(const std::string& path) {
    std::string folder = path;
    while (folder.size() > 1 && IsDelim(folder.back()))
        folder.pop_back();
    if (folder.empty())
        return false;
    if (DirectoryExists(folder))
        return true;
    std::size_t delim = folder.find_last_of("\\/");
    // A drive ("C:") or a share root has no parent to create.
    if (delim != std::string::npos && delim > 0 && folder[delim - 1] != ':' && !IsDelim(folder[delim - 1]))
        ForceDirectories(folder.substr(0, delim));
    // A folder that appeared since the check above counts as success.
    return ::CreateDirectoryA(folder.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS;
}

std::string GetCurrentDir() {
    char buffer[MAX_PATH + 1] = {};
    // A result at or above the buffer size is the size needed, not a length written.
    DWORD length = ::GetCurrentDirectoryA(sizeof buffer, buffer);
    return length > 0 && length < sizeof buffer ? std::string(buffer, length) : std::string();
}

bool SetCurrentDir(const std::string& path) {
    return ::SetCurrentDirectoryA(path.c_str()) != 0;
}

void AppendToFile(const std::string& path, const std::string& bytes) {
    // OPEN_ALWAYS creates a missing file, even when there are no bytes to add. Others may read
    // meanwhile, but a second open for writing is refused.
    FileHandle file(::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid())
        RaiseInOutError(path, ::GetLastError());
    // The failure value 0xFFFFFFFF is also the valid low half of a position, as in a file of 4 GB
    // less one byte, so the last error decides.
    if (::SetFilePointer(file.Get(), 0, nullptr, FILE_END) == INVALID_SET_FILE_POINTER &&
        ::GetLastError() != NO_ERROR)
        RaiseInOutError(path, ::GetLastError());
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        if (!::WriteFile(file.Get(), bytes.data() + done, DWORD(bytes.size() - done), &written, nullptr))
            RaiseInOutError(path, ::GetLastError());
        // Without this a write that succeeds with no progress would loop forever.
        if (written == 0)
            RaiseInOutError(path, ERROR_WRITE_FAULT);
        done += written;
    }
}

// An empty file gives true with empty bytes. When a read fails midway, bytes keeps the part
// already read, so only the result tells whether it is whole.
bool ReadWholeFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    // Sharing for writing lets the read succeed while AppendToFile has the file open.
    FileHandle file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid())
        return false;
    char buffer[65536];
    for (;;) {
        DWORD read = 0;
        if (!::ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr))
            return false;
        if (read == 0)
            return true;
        bytes.append(buffer, read);
    }
}

} // namespace platform
