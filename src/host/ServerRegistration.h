#pragma once
// The registry entries of a server's classes under HKEY_CLASSES_ROOT (DllRegisterServer and
// DllUnregisterServer), written through the platform's registry layer so that both targets run
// the same logic.
#include "host/ClassEntry.h"
#include "host/HResult.h"

#include <string>

namespace host {

// The text to register as the library's file: its short (8.3) form when the path holds a blank.
// Where the system gives no short form the long path is registered, which still names the file.
using ShortPathFunction = bool (*)(const std::string& path, std::string& shortPath);
std::string LibraryPathToRegister(const std::string& path, ShortPathFunction shortPath);

// The library file registered for the class, as registered; empty when the class is not
// registered or the registry cannot be read. Never raises.
std::string RegisteredLibraryPath(const Guid& classId);

// Writes every class's keys, newest registration first. S_OK, or E_FAIL at the first key that
// cannot be written; what was written before stays, the classes not yet visited stay unregistered.
HResult RegisterClasses(const ClassTable& classes, const std::string& libraryPath);
// Removes them in the same class order, passing over keys that are missing or hold other subkeys.
// E_FAIL when the system refused any key, after every other key was tried.
HResult UnregisterClasses(const ClassTable& classes);

// The key names of one class.
std::string ClassKey(const Guid& classId);
std::string InprocServerKey(const Guid& classId);
std::string ProgIdKey(const Guid& classId);

} // namespace host
