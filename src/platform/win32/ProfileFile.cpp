/*
 * Reads and writes single values of an INI file through the Windows profile calls, which open the
 * file by name each time.
 */
#include "platform/ProfileFile.h"

#include <windows.h>

namespace platform {

std::string ReadProfileValue(const std::string& fileName, const std::string& section, const std::string& key,
                             const std::string& defaultValue) {
    // The extra byte is for the terminator; a longer value is cut to ProfileValueLimit characters.
    // A missing key gives defaultValue.
    char buffer[ProfileValueLimit + 1] = {};
    DWORD length = ::GetPrivateProfileStringA(section.c_str(), key.c_str(), defaultValue.c_str(), buffer,
                                              sizeof buffer, fileName.c_str());
    return std::string(buffer, length);
}

bool WriteProfileValue(const std::string& fileName, const std::string& section, const std::string& key,
                       const std::string& value) {
    return ::WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), fileName.c_str()) != 0;
}

} // namespace platform
