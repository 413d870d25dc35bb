// HKEY_CLASSES_ROOT through the system's registry calls.
#include "platform/Backend.h"

#include <windows.h>

namespace platform::backend {

// Creates the key with any missing parents, or opens an existing one, and then sets its unnamed
// value. If setting the value fails, the key itself stays.
bool CreateClassesKey(const std::string& key, const std::string& defaultValue) {
    HKEY handle = nullptr;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                        nullptr, &handle, nullptr) != ERROR_SUCCESS)
        return false;
    // The size of a REG_SZ value counts its terminator, hence the added 1: "abc" is stored as 4
    // bytes.
    LONG result =
        RegSetValueExA(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(defaultValue.c_str()),
                       DWORD(defaultValue.size() + 1));
    RegCloseKey(handle);
    return result == ERROR_SUCCESS;
}

// Asks for type and size first, then for the data. A null name reads the key's unnamed value. Only
// text types are accepted, a REG_EXPAND_SZ comes back with its variables unexpanded, and value
// changes only on success.
bool ReadClassesKeyValue(const std::string& key, const std::string* name, std::string& value) {
    HKEY handle = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return false;
    const char* valueName = name ? name->c_str() : nullptr;
    DWORD type = 0;
    DWORD size = 0;
    bool ok = RegQueryValueExA(handle, valueName, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
              (type == REG_SZ || type == REG_EXPAND_SZ);
    if (ok) {
        std::string buffer(size, '\0');
        ok = RegQueryValueExA(handle, valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()),
                              &size) == ERROR_SUCCESS;
        if (ok) {
            buffer.resize(size);
            // Stored text may or may not carry its terminator. "abc" held as 4 bytes shrinks to 3
            // characters here, while text stored without one keeps its length.
            while (!buffer.empty() && buffer.back() == '\0')
                buffer.pop_back();
            value = buffer;
        }
    }
    RegCloseKey(handle);
    return ok;
}

bool ClassesKeyExists(const std::string& key) {
    HKEY handle = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return false;
    RegCloseKey(handle);
    return true;
}

// Tells a missing key from one that was refused, and looks for subkeys only after a refusal, to
// give the caller the reason.
KeyDeletion DeleteClassesKey(const std::string& key) {
    LONG result = RegDeleteKeyA(HKEY_CLASSES_ROOT, key.c_str());
    if (result == ERROR_SUCCESS)
        return KeyDeletion::Deleted;
    if (result == ERROR_FILE_NOT_FOUND)
        return KeyDeletion::Missing;
    // The system refuses a key with subkeys as it refuses one the user may not delete.
    HKEY handle = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return KeyDeletion::Refused;
    DWORD subkeys = 0;
    bool counted = RegQueryInfoKeyA(handle, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(handle);
    // If the subkeys cannot be counted, the answer is the general Refused.
    return counted && subkeys > 0 ? KeyDeletion::HasSubkeys : KeyDeletion::Refused;
}

} // namespace platform::backend
