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

void UnregisterClass(const ClassEntry& entry) {
    const std::string progId = ProgIdOf(entry);
    if (!progId.empty()) {
        platform::DeleteClassesKey(ProgIdKey(entry.ClassId));
        platform::DeleteClassesKey(progId + "\\Clsid");
        platform::DeleteClassesKey(progId);
    }
    platform::DeleteClassesKey(InprocServerKey(entry.ClassId));
    platform::DeleteClassesKey(ClassKey(entry.ClassId));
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
        for (auto entry = classes.rbegin(); entry != classes.rend(); ++entry)
            UnregisterClass(*entry);
        return HR_S_OK;
    } catch (...) {
        return HR_E_FAIL;
    }
}

} // namespace host
