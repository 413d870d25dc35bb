#include "platform/Module.h"

#include "platform/Text.h"

#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

namespace platform {

namespace {

// The file of the module that holds this code. The main program's name in the loader's record is
// the one it was started by, relative to a folder it may have left since; the system keeps its
// full path apart.
std::string ModulePath() {
    Dl_info info{};
    link_map* module = nullptr;
    if (!dladdr1(reinterpret_cast<void*>(&ThisModule), &info, reinterpret_cast<void**>(&module),
                 RTLD_DL_LINKMAP) ||
        !module)
        return {};
    if (module->l_name && module->l_name[0] != '\0')
        return module->l_name;
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || length == ssize_t(sizeof path))
        return {};
    return std::string(path, std::size_t(length));
}

} // namespace

uintptr_t ThisModule() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&ThisModule), &info))
        return 0;
    return reinterpret_cast<uintptr_t>(info.dli_fbase);
}

std::string ThisModuleFileName() {
    const std::string path = ModulePath();
    char full[PATH_MAX];
    if (path.empty() || !realpath(path.c_str(), full))
        return {};
    return Utf8ToCp1251(full);
}

std::string ComponentVersionFile(const std::string& registeredLibrary) {
    return registeredLibrary.empty() ? ThisModuleFileName() : registeredLibrary;
}

bool ShortPathName(const std::string&, std::string&) {
    return false;
}

} // namespace platform
