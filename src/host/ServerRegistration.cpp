#include "host/ServerRegistration.h"

#include "platform/Exceptions.h"
#include "platform/Registry.h"

namespace host {

namespace {

class ERegistrationError : public platform::Exception {
public:
    ERegistrationError() : platform::Exception("Error creating system registry entry") {}
};

void CreateKey(const std::string& key, const std::string& value) {
    if (!platform::CreateClassesKey(key, value))
        throw ERegistrationError();
}

void RegisterClass(const ClassEntry& entry, const std::string& libraryPath) {
    const std::string description(entry.Description);
    CreateKey(ClassKey(entry.ClassId), description);
    CreateKey(InprocServerKey(entry.ClassId), libraryPath);
    const std::string progId = ProgIdOf(entry);
    if (progId.empty())
        return;
    CreateKey(progId, description);
    CreateKey(progId + "\\Clsid", GuidToString(entry.ClassId));
    CreateKey(ProgIdKey(entry.ClassId), progId);
}

// Deletes the key; false when the system refused it. A key that is not there, or that holds
// subkeys of someone else's, is passed over.
bool DeleteKey(const std::string& key) {
    return platform::DeleteClassesKey(key) != platform::KeyDeletion::Refused;
}

// Every key is tried, also after a refused one; false when any was refused.
bool UnregisterClass(const ClassEntry& entry) {
    bool deleted = true;
    const std::string progId = ProgIdOf(entry);
    if (!progId.empty()) {
        deleted = DeleteKey(ProgIdKey(entry.ClassId)) && deleted;
        deleted = DeleteKey(progId + "\\Clsid") && deleted;
        deleted = DeleteKey(progId) && deleted;
    }
    deleted = DeleteKey(InprocServerKey(entry.ClassId)) && deleted;
    return DeleteKey(ClassKey(entry.ClassId)) && deleted;
}

} // namespace

std::string ClassKey(const Guid& classId) {
    return "CLSID\\" + GuidToString(classId);
}
std::string InprocServerKey(const Guid& classId) {
    return ClassKey(classId) + "\\InprocServer32";
}
std::string ProgIdKey(const Guid& classId) {
    return ClassKey(classId) + "\\ProgID";
}

std::string RegisteredLibraryPath(const Guid& classId) {
    std::string path;
    try {
        platform::ReadClassesKeyDefault(InprocServerKey(classId), path);
    } catch (...) {
        // A registry that cannot be read names no file: whatever was read stays.
    }
    return path;
}

std::string LibraryPathToRegister(const std::string& path, ShortPathFunction shortPath) {
    if (path.find(' ') == std::string::npos)
        return path;
    std::string shortForm;
    if (shortPath && shortPath(path, shortForm) && !shortForm.empty())
        return shortForm;
    return path;
}

HResult RegisterClasses(const ClassTable& classes, const std::string& libraryPath) {
    try {
        for (auto entry = classes.rbegin(); entry != classes.rend(); ++entry)
            RegisterClass(*entry, libraryPath);
        return HR_S_OK;
    } catch (...) {
        return HR_E_FAIL;
    }
}

HResult UnregisterClasses(const ClassTable& classes) {
    try {
        bool deleted = true;
        for (auto entry = classes.rbegin(); entry != classes.rend(); ++entry)
            deleted = UnregisterClass(*entry) && deleted;
        return deleted ? HR_S_OK : HR_E_FAIL;
    } catch (...) {
        return HR_E_FAIL;
    }
}

} // namespace host
