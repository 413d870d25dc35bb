#include "platform/FileSystem.h"

#include "platform/Exceptions.h"
#include "platform/FileSystemBackend.h"
#include "platform/SystemError.h"
#include "platform/Text.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

const char PathDelim = '/';

namespace {
// Paths inside the component are CP1251; the file system speaks UTF-8.
std::string SysPath(const std::string& path) {
    return Cp1251ToUtf8(path);
}
} // namespace

FolderResult backend::AppDataFolder(std::string& folder, uintptr_t) {
    folder.clear();
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
        folder = Utf8ToCp1251(xdg);
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        folder = Utf8ToCp1251(home) + "/.config";
    } else {
        return FolderResult::Fail;
    }
    return FolderResult::Ok;
}

bool DirectoryExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(SysPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(SysPath(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool ForceDirectories(const std::string& path) {
    if (path.empty())
        return false;
    std::string sys = SysPath(path);
    while (sys.size() > 1 && sys.back() == '/')
        sys.pop_back();
    for (std::size_t pos = 1; pos <= sys.size(); ++pos) {
        if (pos == sys.size() || sys[pos] == '/') {
            std::string part = sys.substr(0, pos);
            if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
                return false;
        }
    }
    return DirectoryExists(path);
}

std::string GetCurrentDir() {
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? Utf8ToCp1251(buffer) : std::string();
}

bool SetCurrentDir(const std::string& path) {
    return chdir(SysPath(path).c_str()) == 0;
}

void AppendToFile(const std::string& path, const std::string& bytes) {
    int fd = open(SysPath(path).c_str(), O_WRONLY | O_APPEND | O_CREAT, 0666);
    if (fd < 0) {
        int code = errno;
        throw EInOutError("I/O error " + std::to_string(code) + ": " + path, code);
    }
    std::size_t done = 0;
    int code = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            code = errno;
            break;
        }
        done += std::size_t(n);
    }
    close(fd);
    if (code != 0)
        throw EInOutError("I/O error " + std::to_string(code) + ": " + path, code);
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    int fd = open(SysPath(path).c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    char buffer[65536];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) != 0) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        bytes.append(buffer, std::size_t(n));
    }
    close(fd);
    return n == 0;
}

} // namespace platform
