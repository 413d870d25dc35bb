#include "platform/Module.h"

#include "platform/Text.h"

#include <climits>
#include <cstdlib>
#include <dlfcn.h>

namespace platform {

namespace {

const char* ModulePath() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&ThisModule), &info) || !info.dli_fname)
        return nullptr;
    return info.dli_fname;
}

} // namespace

uintptr_t ThisModule() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&ThisModule), &info))
        return 0;
    return reinterpret_cast<uintptr_t>(info.dli_fbase);
}

std::string ThisModuleFileName() {
    const char* path = ModulePath();
    if (!path)
        return {};
    char full[PATH_MAX];
    if (!realpath(path, full))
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
