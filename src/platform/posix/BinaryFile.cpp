#include "platform/BinaryFile.h"

#include "platform/Backend.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Paths inside the component are CP1251; the file system speaks UTF-8.
std::string SysPath(const std::string& path) {
    return Cp1251ToUtf8(path);
}

std::string FullPath(const std::string& path) {
    if (!path.empty() && path[0] == '/')
        return path;
    return GetCurrentDir() + "/" + path;
}

// An exclusive lock of the whole file, owned by this open file description: a second open of
// the file, in this process or another, cannot take it while it is held.
bool LockExclusive(int fd) {
#ifdef F_OFD_SETLK
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return fcntl(fd, F_OFD_SETLK, &lock) == 0;
#else
    return flock(fd, LOCK_EX | LOCK_NB) == 0;
#endif
}

} // namespace

bool BinaryFileExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(SysPath(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::unique_ptr<BinaryFile> BinaryFile::OpenExclusive(const std::string& path) {
    int fd = open(SysPath(path).c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        throw EFOpenError(FullPath(path), backend::OpenErrorReason(uint32_t(errno)));
    struct stat st {};
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        int code = S_ISDIR(st.st_mode) ? EISDIR : errno;
        close(fd);
        throw EFOpenError(FullPath(path), backend::OpenErrorReason(uint32_t(code)));
    }
    if (!LockExclusive(fd)) {
        int code = errno == EACCES ? EAGAIN : errno;
        close(fd);
        throw EFOpenError(FullPath(path), backend::OpenErrorReason(uint32_t(code)));
    }
    return std::unique_ptr<BinaryFile>(new BinaryFile(fd));
}

BinaryFile::~BinaryFile() {
    close(int(handle_));
}

int64_t BinaryFile::Size() const {
    struct stat st {};
    return fstat(int(handle_), &st) == 0 ? int64_t(st.st_size) : 0;
}

int32_t BinaryFile::ReadAt(int64_t offset, void* buffer, int32_t count) {
    int32_t done = 0;
    while (done < count) {
        ssize_t n = pread(int(handle_), static_cast<char*>(buffer) + done, std::size_t(count - done),
                          off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += int32_t(n);
    }
    return done;
}

int32_t BinaryFile::WriteAt(int64_t offset, const void* buffer, int32_t count) {
    int32_t done = 0;
    while (done < count) {
        ssize_t n = pwrite(int(handle_), static_cast<const char*>(buffer) + done, std::size_t(count - done),
                           off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += int32_t(n);
    }
    return done;
}

bool BinaryFile::TruncateAt(int64_t size) {
    return ftruncate(int(handle_), off_t(size)) == 0;
}

} // namespace platform
