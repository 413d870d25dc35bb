#include "platform/Registry.h"

#include "platform/Backend.h"

namespace platform {

namespace {

ClassesKeyRefusal& Refusal() {
    static ClassesKeyRefusal refusal;
    return refusal;
}

std::string WithoutFinalSeparator(std::string key) {
    while (!key.empty() && key.back() == '\\')
        key.pop_back();
    return key;
}

} // namespace

void InstallClassesKeyRefusal(ClassesKeyRefusal refusal) {
    Refusal() = std::move(refusal);
}

bool CreateClassesKey(const std::string& key, const std::string& defaultValue) {
    std::string k = WithoutFinalSeparator(key);
    if (k.empty() || (Refusal() && Refusal()(k)))
        return false;
    return backend::CreateClassesKey(k, defaultValue);
}

bool ReadClassesKeyDefault(const std::string& key, std::string& value) {
    std::string k = WithoutFinalSeparator(key);
    return !k.empty() && backend::ReadClassesKeyValue(k, nullptr, value);
}

bool ReadClassesKeyValue(const std::string& key, const std::string& name, std::string& value) {
    std::string k = WithoutFinalSeparator(key);
    return !k.empty() && backend::ReadClassesKeyValue(k, &name, value);
}

bool ClassesKeyExists(const std::string& key) {
    std::string k = WithoutFinalSeparator(key);
    return !k.empty() && backend::ClassesKeyExists(k);
}

KeyDeletion DeleteClassesKey(const std::string& key) {
    std::string k = WithoutFinalSeparator(key);
    if (k.empty())
        return KeyDeletion::Refused;
    if (Refusal() && Refusal()(k))
        return backend::ClassesKeyExists(k) ? KeyDeletion::Refused : KeyDeletion::Missing;
    return backend::DeleteClassesKey(k);
}

} // namespace platform
