/*
 * Reads the numeric version block of a file's version resource into the portable FixedFileInfo,
 * which is left zeroed on the failures it reports.
 */
#include "platform/FileVersion.h"

#include <cstring>
#include <vector>
#include <windows.h>

namespace platform {

static_assert(sizeof(VS_FIXEDFILEINFO) == sizeof(FixedFileInfo));

bool ReadFixedFileInfo(const std::string& fileName, FixedFileInfo& info) {
    info = {};
    DWORD handle = 0;
    DWORD size = ::GetFileVersionInfoSizeA(fileName.c_str(), &handle);
    // No resource at all: there is no block to query.
    if (size == 0)
        return false;
    std::vector<char> block(size, '\0');
    ::GetFileVersionInfoA(fileName.c_str(), 0, size, block.data());
    void* fixed = nullptr;
    UINT length = 0;
    char root[] = "\\";
    if (!::VerQueryValueA(block.data(), root, &fixed, &length) || !fixed || length < sizeof(VS_FIXEDFILEINFO))
        return false;
    // VerQueryValueA hands back a pointer into block, so the data is copied out before block is
    // destroyed.
    std::memcpy(&info, fixed, sizeof info);
    return true;
}

} // namespace platform
