// HKEY_CLASSES_ROOT of our own: the keys live in one text file in the user's application-data
// folder, "NQ/rovoru/classes-root.reg", one "[key]" line per key followed by its values, as
// `@="default"` or `"name"="value"` with "\" and '"' escaped. Every change rewrites the file
// through a temporary one, so a failed write leaves the old file whole.
#include "platform/FileSystem.h"
#include "platform/RegistryBackend.h"
#include "platform/Text.h"

#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <unistd.h>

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
    if (AppDataFolder(folder) != FolderResult::Ok)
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

Hive Load(const std::string& file) {
    Hive hive;
    std::string bytes;
    if (!ReadWholeFile(file, bytes))
        return hive;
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
    return hive;
}

bool Save(const std::string& file, const Hive& hive) {
    std::string bytes;
    for (const auto& [folded, key] : hive) {
        bytes += "[" + key.Name + "]\n";
        for (const auto& [foldedName, value] : key.Values)
            bytes += (value.first.empty() ? std::string("@") : Quote(value.first)) + "=" +
                     Quote(value.second) + "\n";
    }
    std::string folder = file.substr(0, file.rfind('/'));
    if (!ForceDirectories(folder))
        return false;
    std::string temp = file + ".new";
    std::string sysTemp = Cp1251ToUtf8(temp);
    std::FILE* f = std::fopen(sysTemp.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fflush(f) == 0 && ok;
    ok = fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(sysTemp.c_str(), Cp1251ToUtf8(file).c_str()) != 0) {
        std::remove(sysTemp.c_str());
        return false;
    }
    return true;
}

bool HasSubkeys(const Hive& hive, const std::string& folded) {
    auto it = hive.upper_bound(folded);
    return it != hive.end() && it->first.compare(0, folded.size() + 1, folded + "\\") == 0;
}

} // namespace

bool CreateClassesKey(const std::string& key, const std::string& defaultValue) {
    auto file = HiveFile();
    if (!file)
        return false;
    Hive hive = Load(*file);
    for (std::size_t pos = key.find('\\'); pos != std::string::npos; pos = key.find('\\', pos + 1)) {
        Key& parent = hive[Fold(key.substr(0, pos))];
        if (parent.Name.empty())
            parent.Name = key.substr(0, pos);
    }
    Key& k = hive[Fold(key)];
    if (k.Name.empty())
        k.Name = key;
    k.Values[""] = {"", defaultValue};
    return Save(*file, hive);
}

bool ReadClassesKeyValue(const std::string& key, const std::string* name, std::string& value) {
    auto file = HiveFile();
    if (!file)
        return false;
    Hive hive = Load(*file);
    auto k = hive.find(Fold(key));
    if (k == hive.end())
        return false;
    auto v = k->second.Values.find(name ? Fold(*name) : std::string());
    if (v == k->second.Values.end())
        return false;
    value = v->second.second;
    return true;
}

bool ClassesKeyExists(const std::string& key) {
    auto file = HiveFile();
    return file && Load(*file).count(Fold(key)) > 0;
}

bool DeleteClassesKey(const std::string& key) {
    auto file = HiveFile();
    if (!file)
        return false;
    Hive hive = Load(*file);
    std::string folded = Fold(key);
    if (!hive.count(folded) || HasSubkeys(hive, folded))
        return false;
    hive.erase(folded);
    return Save(*file, hive);
}

} // namespace platform::backend
