#pragma once
// The module (library or program) that holds the component's code.
#include <cstdint>
#include <string>

namespace platform {

// The module's handle (win32: its HINSTANCE, for its resources); 0 when it cannot be found.
uintptr_t ThisModule();
// The module's full file path; empty when it cannot be found.
std::string ThisModuleFileName();
// The file whose version the component reports, given the library registered for it. Windows
// loads the component only from that library; natively a program may link the component without
// registering it, and then the module holding its code carries the version.
std::string ComponentVersionFile(const std::string& registeredLibrary);
// The short (8.3) form of an existing path (GetShortPathNameA); false when the system gives none,
// as posix never does.
bool ShortPathName(const std::string& path, std::string& shortPath);

} // namespace platform
