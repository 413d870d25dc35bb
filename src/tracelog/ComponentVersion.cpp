/*
 * Formats a library file's numeric version as dotted text and holds the component's own version
 * string.
 */
#include "tracelog/ComponentVersion.h"

#include "platform/FileVersion.h"

#include <cstdio>

namespace tracelog {

std::string ComponentVersion;

std::string GetFileVersionText(const std::string& fileName) {
    platform::FixedFileInfo info{};
    if (!platform::ReadFixedFileInfo(fileName, info))
        return {};
    char text[32];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", unsigned(info.FileVersionMS >> 16),
                  unsigned(info.FileVersionMS & 0xFFFF), unsigned(info.FileVersionLS >> 16),
                  unsigned(info.FileVersionLS & 0xFFFF));
    return text;
}

} // namespace tracelog
