#include "host/ClassEntry.h"

#include <algorithm>
#include <cctype>

namespace host {

std::string ProgIdOf(const ClassEntry& entry) {
    if (entry.ClassName.empty())
        return {};
    return std::string(ServerName) + "." + std::string(entry.ClassName);
}

const ClassEntry* FindClass(const ClassTable& classes, const Guid& classId) {
    for (const auto& entry : classes)
        if (entry.ClassId == classId)
            return &entry;
    return nullptr;
}

const ClassEntry* FindClassByProgId(const ClassTable& classes, std::string_view progId) {
    auto same = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    for (const auto& entry : classes) {
        std::string own = ProgIdOf(entry);
        if (!own.empty() && std::ranges::equal(own, progId, same))
            return &entry;
    }
    return nullptr;
}

} // namespace host

namespace host {

bool HasInterface(const ClassEntry& entry, const Guid& iid) {
    return std::ranges::find(entry.Interfaces, iid) != entry.Interfaces.end();
}

} // namespace host
