// HKEY_CLASSES_ROOT of our own: the keys live in one text file in the user's application-data
// folder, "NQ/rovoru/classes-root.reg", one "[key]" line per key followed by its values, as
// `@="default"` or `"name"="value"` with "\" and '"' escaped. Every change rewrites the file
// through a temporary one, so a failed write leaves the old file whole; a file that cannot be read
// or written refuses every change, as the system's registry refuses a user without the right.
#include "StoreFile.h"
#include "platform/Backend.h"
#include "platform/FileSystem.h"

#include <cctype>
#include <map>
#include <optional>

namespace platform::backend {

namespace {

struct Key {
    std::string Name;                                                  // as first written
    std::map<std::string, std::pair<std::string, std::string>> Values; // folded name -> (name, value)
};
using Hive = std::map<std::string, Key>; // folded key -> key

std::string Fold(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::optional<std::string> HiveFile() {
    std::string folder;
    if (platform::AppDataFolder(folder) != FolderResult::Ok)
        return std::nullopt;
    return folder + "/NQ/rovoru/classes-root.reg";
}

std::string Quote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out + '"';
}

// Reads a quoted text at line[pos]; pos moves past it.
std::optional<std::string> Unquote(const std::string& line, std::size_t& pos) {
    if (pos >= line.size() || line[pos] != '"')
        return std::nullopt;
    std::string out;
    for (++pos; pos < line.size(); ++pos) {
        char c = line[pos];
        if (c == '"') {
            ++pos;
            return out;
        }
        if (c == '\\' && pos + 1 < line.size()) {
            char e = line[++pos];
            out += e == 'n' ? '\n' : e == 'r' ? '\r' : e;
        } else {
            out += c;
        }
    }
    return std::nullopt;
}

void ParseValue(const std::string& line, Key& key) {
    std::size_t pos = 0;
    std::string name;
    if (line[0] == '@') {
        pos = 1;
    } else {
        auto n = Unquote(line, pos);
        if (!n)
            return;
        name = *n;
    }
    if (pos >= line.size() || line[pos] != '=')
        return;
    ++pos;
    if (auto value = Unquote(line, pos))
        key.Values[Fold(name)] = {name, *value};
}

// The hive and the file it was read from.
struct LoadedHive {
    std::string file;
    Hive keys;
};

// None without a data folder, or when the file is there but cannot be read: such a file is not
// written over with only the new keys.
std::optional<LoadedHive> Load() {
    auto file = HiveFile();
    std::string bytes;
    if (!file || ReadStoreFile(*file, bytes) == StoreRead::Refused)
        return std::nullopt;
    LoadedHive loaded{*file, {}};
    Hive& hive = loaded.keys;
    Key* current = nullptr;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        start = end + 1;
        if (line.empty())
            continue;
        if (line.front() == '[' && line.back() == ']') {
            std::string name = line.substr(1, line.size() - 2);
            Key& key = hive[Fold(name)];
            if (key.Name.empty())
                key.Name = name;
            current = &key;
        } else if (current) {
            ParseValue(line, *current);
        }
    }
    return loaded;
}

bool Save(const LoadedHive& loaded) {
    std::string bytes;
    for (const auto& [folded, key] : loaded.keys) {
        bytes += "[" + key.Name + "]\n";
        for (const auto& [foldedName, value] : key.Values)
            bytes += (value.first.empty() ? std::string("@") : Quote(value.first)) + "=" +
                     Quote(value.second) + "\n";
    }
    const std::string& file = loaded.file;
    return ForceDirectories(file.substr(0, file.rfind('/'))) && ReplaceStoreFile(file, bytes, true);
}

bool HasSubkeys(const Hive& hive, const std::string& folded) {
    // From the first name after "key\": siblings such as "key.1" sort between the key and them.
    const std::string prefix = folded + "\\";
    auto it = hive.lower_bound(prefix);
    return it != hive.end() && it->first.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

bool CreateClassesKey(const std::string& key, const std::string& defaultValue) {
    std::optional<LoadedHive> hive = Load();
    if (!hive)
        return false;
    for (std::size_t pos = key.find('\\'); pos != std::string::npos; pos = key.find('\\', pos + 1)) {
        Key& parent = hive->keys[Fold(key.substr(0, pos))];
        if (parent.Name.empty())
            parent.Name = key.substr(0, pos);
    }
    Key& k = hive->keys[Fold(key)];
    if (k.Name.empty())
        k.Name = key;
    k.Values[""] = {"", defaultValue};
    return Save(*hive);
}

bool ReadClassesKeyValue(const std::string& key, const std::string* name, std::string& value) {
    std::optional<LoadedHive> hive = Load();
    if (!hive)
        return false;
    auto k = hive->keys.find(Fold(key));
    if (k == hive->keys.end())
        return false;
    auto v = k->second.Values.find(name ? Fold(*name) : std::string());
    if (v == k->second.Values.end())
        return false;
    value = v->second.second;
    return true;
}

bool ClassesKeyExists(const std::string& key) {
    std::optional<LoadedHive> hive = Load();
    return hive && hive->keys.count(Fold(key)) > 0;
}

KeyDeletion DeleteClassesKey(const std::string& key) {
    std::optional<LoadedHive> hive = Load();
    if (!hive)
        return KeyDeletion::Refused;
    std::string folded = Fold(key);
    if (!hive->keys.count(folded))
        return KeyDeletion::Missing;
    if (HasSubkeys(hive->keys, folded))
        return KeyDeletion::HasSubkeys;
    hive->keys.erase(folded);
    return Save(*hive) ? KeyDeletion::Deleted : KeyDeletion::Refused;
}

} // namespace platform::backend
