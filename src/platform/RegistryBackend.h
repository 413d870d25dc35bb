#pragma once
// The backends' registry entry points (win32/Registry.cpp, posix/Registry.cpp); Registry.cpp puts
// the shared rules around them. Keys arrive without a final separator.
#include <string>

namespace platform::backend {

bool CreateClassesKey(const std::string& key, const std::string& defaultValue);
bool ReadClassesKeyValue(const std::string& key, const std::string* name, std::string& value);
bool ClassesKeyExists(const std::string& key);
bool DeleteClassesKey(const std::string& key);

} // namespace platform::backend
