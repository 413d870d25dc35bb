/*
 * Opens an existing file with no sharing and reads and writes it at explicit offsets, so no
 * transfer depends on where an earlier one stopped. The object keeps the native handle as an
 * integer, which is cast back for each system call and closed by the destructor. A failed open
 * raises an exception; later failures show only as a zero count, a zero size or false.
 */
#include "platform/BinaryFile.h"

#include "platform/Backend.h"

#include <windows.h>

namespace platform {

namespace {

HANDLE H(intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// When the buffer is too small the call returns the size it needs, so a result of 1040 or more,
// like 0, gives back the path as passed.
std::string FullPath(const std::string& path) {
    char buffer[MAX_PATH * 4] = {};
    char* name = nullptr;
    DWORD length = ::GetFullPathNameA(path.c_str(), sizeof buffer, buffer, &name);
    return length > 0 && length < sizeof buffer ? std::string(buffer, length) : path;
}

} // namespace

bool BinaryFileExists(const std::string& path) {
    DWORD attributes = ::GetFileAttributesA(path.c_str());
    return !path.empty() && attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::unique_ptr<BinaryFile> BinaryFile::OpenExclusive(const std::string& path) {
    HANDLE handle = ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        // The code is taken first, because the calls that build the exception may overwrite it.
        DWORD code = ::GetLastError();
        throw EFOpenError(FullPath(path), backend::OpenErrorReason(code));
    }
    return std::unique_ptr<BinaryFile>(new BinaryFile(reinterpret_cast<intptr_t>(handle)));
}

BinaryFile::~BinaryFile() {
    ::CloseHandle(H(handle_));
}

int64_t BinaryFile::Size() const {
    LARGE_INTEGER size{};
    return ::GetFileSizeEx(H(handle_), &size) ? int64_t(size.QuadPart) : 0;
}

namespace {
// Splits the offset into two 32-bit halves: 0x100000005 gives Offset 5 and OffsetHigh 1.
OVERLAPPED At(int64_t offset) {
    OVERLAPPED overlapped{};
    overlapped.Offset = DWORD(uint64_t(offset) & 0xFFFFFFFF);
    overlapped.OffsetHigh = DWORD(uint64_t(offset) >> 32);
    return overlapped;
}
} // namespace

int32_t BinaryFile::ReadAt(int64_t offset, void* buffer, int32_t count) {
    OVERLAPPED overlapped = At(offset);
    DWORD done = 0;
    if (!::ReadFile(H(handle_), buffer, DWORD(count), &done, &overlapped))
        done = 0; // ERROR_HANDLE_EOF beyond the end
    return int32_t(done);
}

int32_t BinaryFile::WriteAt(int64_t offset, const void* buffer, int32_t count) {
    OVERLAPPED overlapped = At(offset);
    DWORD done = 0;
    if (!::WriteFile(H(handle_), buffer, DWORD(count), &done, &overlapped))
        done = 0;
    return int32_t(done);
}

// SetEndOfFile cuts or extends the file at the file pointer, so the pointer has to move first.
bool BinaryFile::TruncateAt(int64_t size) {
    LARGE_INTEGER to{};
    to.QuadPart = size;
    return ::SetFilePointerEx(H(handle_), to, nullptr, FILE_BEGIN) && ::SetEndOfFile(H(handle_));
}

} // namespace platform
