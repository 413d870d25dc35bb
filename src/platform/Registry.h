#pragma once
// Keys and default values under HKEY_CLASSES_ROOT, the only part of the registry the component
// uses. Keys are paths with "\" separators, compared ignoring case as the system does; a final
// separator names the same key. Values are CP1251 text (REG_SZ).
#include <functional>
#include <string>

namespace platform {

// Creates the key with its missing parents and sets its default value; false when refused.
bool CreateClassesKey(const std::string& key, const std::string& defaultValue);
// Opens the key for reading only and reads its default value; false when there is no such key or
// value (value is then left as it was).
bool ReadClassesKeyDefault(const std::string& key, std::string& value);
// A named value of the key; false when there is none.
bool ReadClassesKeyValue(const std::string& key, const std::string& name, std::string& value);
bool ClassesKeyExists(const std::string& key);
enum class KeyDeletion { Deleted, Missing, HasSubkeys, Refused };
// Deletes a key without subkeys. Refused: the system would not delete it (no right to, a registry
// that cannot be read or written).
KeyDeletion DeleteClassesKey(const std::string& key);

// Tests: keys for which the function answers true are refused by CreateClassesKey and, where they
// exist, by DeleteClassesKey, as the system refuses a key it may not write. An empty function ends
// it.
using ClassesKeyRefusal = std::function<bool(const std::string& key)>;
void InstallClassesKeyRefusal(ClassesKeyRefusal refusal);

} // namespace platform
