#pragma once
// What the second object's Init takes from the system: the user's application-data folder, the
// library file registered for its class. The folder query can be replaced for tests.
#include "platform/FileSystem.h"

#include <cstdint>
#include <functional>
#include <string>

namespace addin2 {

using FolderQuery = std::function<platform::FolderResult(std::string& folder, uintptr_t window)>;

// The application-data folder through the installed query, platform::AppDataFolder without one.
platform::FolderResult QueryAppDataFolder(std::string& folder, uintptr_t window);
// Tests: replaces the query until called again with an empty function.
void InstallFolderQuery(FolderQuery query);

// The registry path of the library file registered for the second object's class, or an empty
// text when the class is not registered; never fails.
std::string GetSecondComponentFileName();

} // namespace addin2
