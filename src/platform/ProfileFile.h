#pragma once
// Profile (INI) files, one key at a time, as the system's profile functions read and write them:
// nothing is cached, each write goes straight to the file. Section and key names are compared
// ignoring case; texts are CP1251.
#include <cstddef>
#include <string>

namespace platform {

// Characters a read gives at most (the reader's buffer of 2048 holds its terminating zero too).
constexpr std::size_t ProfileValueLimit = 2047;

// The value of key in section: blanks around it and one pair of enclosing quotes (" or ')
// removed, cut to ProfileValueLimit characters; defaultValue when the file, the section or the
// key is missing.
std::string ReadProfileValue(const std::string& fileName, const std::string& section, const std::string& key,
                             const std::string& defaultValue);

// Writes key=value into section, making the file and the section when they are missing (the folder
// must exist); the value ends at its first zero byte, as the system's text does. False when the
// system refuses the write; the file is then as it was.
bool WriteProfileValue(const std::string& fileName, const std::string& section, const std::string& key,
                       const std::string& value);

} // namespace platform
