/*
 * Finds the module that holds this code, its file name, and the short form of a path; failures
 * come back as 0, an empty string or false.
 */
#include "platform/Module.h"

#include <windows.h>

namespace platform {

uintptr_t ThisModule() {
    HMODULE module = nullptr;
    // Looking up by an address inside this code finds the library itself, not the host's
    // executable. The reference count stays as it was, so no FreeLibrary is due.
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCSTR>(&ThisModule), &module))
        return 0;
    return reinterpret_cast<uintptr_t>(module);
}

std::string ThisModuleFileName() {
    HMODULE module = reinterpret_cast<HMODULE>(ThisModule());
    if (!module)
        return {};
    char path[MAX_PATH + 1];
    DWORD length = GetModuleFileNameA(module, path, sizeof path);
    // A path that does not fit returns the full buffer size, so a cut name is refused.
    if (length == 0 || length >= sizeof path)
        return {};
    return std::string(path, length);
}

std::string ComponentVersionFile(const std::string& registeredLibrary) {
    return registeredLibrary;
}

bool ShortPathName(const std::string& path, std::string& shortPath) {
    // The first call counts the terminator, the second does not: a 12-character result gives size
    // 13, then length 12.
    DWORD size = GetShortPathNameA(path.c_str(), nullptr, 0);
    if (size == 0)
        return false;
    std::string buffer(size, '\0');
    DWORD length = GetShortPathNameA(path.c_str(), buffer.data(), size);
    if (length == 0 || length >= size)
        return false;
    buffer.resize(length);
    shortPath = buffer;
    return true;
}

} // namespace platform
