#pragma once
// The backends' folder query (win32/FileSystem.cpp, posix/FileSystem.cpp); FileSystem.cpp puts the
// test seam in front of it.
#include "platform/FileSystem.h"

#include <cstdint>
#include <string>

namespace platform::backend {

FolderResult AppDataFolder(std::string& folder, uintptr_t window);

} // namespace platform::backend
