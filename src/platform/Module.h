#pragma once
// The module (library or program) that holds the component's code.
#include <cstdint>
#include <string>

namespace platform {

// The module's handle (win32: its HINSTANCE, for its resources); 0 when it cannot be found.
uintptr_t ThisModule();
// The module's full file path; empty when it cannot be found.
std::string ThisModuleFileName();
// The short (8.3) form of an existing path (GetShortPathNameA); false when the system gives none,
// as posix never does.
bool ShortPathName(const std::string& path, std::string& shortPath);

} // namespace platform
