#include "StoreFile.h"

#include "platform/FileSystem.h"
#include "platform/Text.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::backend {

namespace {

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

// False when the old file may not be replaced, as the system refuses a store the user may not
// write; else the old file's permission bits, which the new one takes, where there is one.
bool MayReplace(const std::string& target, std::optional<mode_t>& keep) {
    struct stat st {};
    if (stat(target.c_str(), &st) != 0)
        return errno == ENOENT;
    keep = st.st_mode & 07777;
    return !S_ISDIR(st.st_mode) && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
}

} // namespace

StoreRead ReadStoreFile(const std::string& path, std::string& bytes) {
    if (ReadWholeFile(path, bytes))
        return StoreRead::Read;
    bytes.clear();
    // Only a file that is not there is an empty store.
    struct stat st {};
    return stat(Cp1251ToUtf8(path).c_str(), &st) != 0 && errno == ENOENT ? StoreRead::Missing
                                                                         : StoreRead::Refused;
}

bool ReplaceStoreFile(const std::string& path, const std::string& bytes, bool flushToDisk) {
    const std::string target = Cp1251ToUtf8(path);
    std::optional<mode_t> keep;
    if (!MayReplace(target, keep))
        return false;
    const std::string temporary = target + ".new" + std::to_string(getpid());
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, bytes) && (!keep || fchmod(fd, *keep) == 0);
    ok = (!flushToDisk || fsync(fd) == 0) && ok;
    ok = close(fd) == 0 && ok;
    if (ok && std::rename(temporary.c_str(), target.c_str()) == 0)
        return true;
    unlink(temporary.c_str());
    return false;
}

} // namespace platform::backend
