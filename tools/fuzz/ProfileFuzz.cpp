// Fuzz target: the profile-file reader and writer of the posix backend on any bytes as the
// settings file "rovoru.ini". The input is
//   [key: which of the settings' keys][n][n bytes of a value][the file's bytes]
// Every key of the settings' section is read, then the value is written under the chosen key.
// Reads must not crash and give at most ProfileValueLimit characters; the write must change
// exactly one line (the key's own, or one new key line in its section, or a new section with it
// at the end), keep every other line as it was, and read back as written; a refused write leaves
// the file as it was. Anything else, and any sanitizer report, is a finding.
#include "platform/FileSystem.h"
#include "platform/ProfileFile.h"
#include "platform/Text.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace platform::literals;

[[noreturn]] void Finding(const std::string& what) {
    std::fprintf(stderr, "==profile fuzz finding== %s\n", what.c_str());
    std::abort();
}

// The settings file of a fuzzing process, in a folder of its own, removed when the process exits.
class ScratchFile {
public:
    static const std::string& Path() {
        static const ScratchFile file;
        return file.path_;
    }

private:
    ScratchFile()
        : folder_(std::filesystem::temp_directory_path() /
                  ("zor-profile-fuzz-" + std::to_string(std::random_device()()))),
          path_((folder_ / "rovoru.ini").string()) {
        std::filesystem::create_directories(folder_);
    }
    ~ScratchFile() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::filesystem::path folder_;
    std::string path_;
};

// The section and keys of the component's settings.
const std::string& Section() {
    static const std::string section = "Общие"_cp;
    return section;
}
const std::vector<std::string> Keys = {"Trace",     "IsEnabled",  "PortNumber",
                                       "PathToDBF", "LinesCount", "NetNum"};

// The file's lines without their line ends, as the profile functions see them: a line ends at LF,
// and one CR before it belongs to the line end.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    for (std::size_t pos = 0; pos < bytes.size();) {
        std::size_t end = bytes.find('\n', pos);
        std::size_t next = end == std::string::npos ? bytes.size() : end + 1;
        std::size_t stop = end == std::string::npos ? bytes.size() : end;
        if (stop > pos && bytes[stop - 1] == '\r')
            --stop;
        lines.push_back(bytes.substr(pos, stop - pos));
        pos = next;
    }
    return lines;
}

std::string Bytes(const std::string& path) {
    std::string bytes;
    platform::ReadWholeFile(path, bytes);
    return bytes;
}

std::string_view Blankless(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// What a read gives for a written value: blanks and one pair of quotes removed, cut to the limit.
std::string AsRead(std::string_view value) {
    value = Blankless(value);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value.substr(0, platform::ProfileValueLimit));
}

bool IsKeyLine(const std::string& line, const std::string& key) {
    std::size_t eq = line.find('=');
    if (eq == std::string::npos)
        return false;
    std::string name(Blankless(std::string_view(line).substr(0, eq)));
    return name.size() == key.size() && std::equal(name.begin(), name.end(), key.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// The write against the lines before it: one line changed or added, or the section and the key
// line added at the end; nothing else.
void CheckWrite(const std::vector<std::string>& before, const std::vector<std::string>& after,
                const std::string& key, const std::string& entry) {
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head])
        ++head;
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    const std::size_t removed = before.size() - head - tail, added = after.size() - head - tail;
    if (removed == 1 && added == 1) {
        if (!IsKeyLine(before[head], key))
            Finding("the write replaced a line that was not the key's: [" + before[head] + "]");
        if (after[head] != entry)
            Finding("the key's line reads [" + after[head] + "], not [" + entry + "]");
    } else if (removed == 0 && added == 1) {
        if (after[head] != entry)
            Finding("the new line reads [" + after[head] + "], not [" + entry + "]");
    } else if (removed == 0 && added == 2 && tail == 0) {
        if (after[head] != "[" + Section() + "]" || after[head + 1] != entry)
            Finding("the new section reads [" + after[head] + "] [" + after[head + 1] + "]");
    } else if (removed != 0 || added != 0) { // none: the key's line already held the value
        Finding("the write changed " + std::to_string(removed) + " lines into " + std::to_string(added));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const std::string& key = Keys[data[0] % Keys.size()];
    std::size_t n = std::min<std::size_t>(data[1], size - 2);
    // The settings refuse line breaks in a value before they reach the file.
    std::string value(reinterpret_cast<const char*>(data + 2), n);
    std::replace(value.begin(), value.end(), '\r', ' ');
    std::replace(value.begin(), value.end(), '\n', ' ');
    const std::string file(reinterpret_cast<const char*>(data + 2 + n), size - 2 - n);

    const std::string& path = ScratchFile::Path();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(file.data(), std::streamsize(file.size()));
        if (!out)
            Finding("the scratch file cannot be written");
    }
    for (const std::string& k : Keys)
        if (platform::ReadProfileValue(path, Section(), k, "").size() > platform::ProfileValueLimit)
            Finding("a read gave more than the limit");

    const std::string written = value.substr(0, value.find('\0'));
    if (!platform::WriteProfileValue(path, Section(), key, value)) {
        if (Bytes(path) != file)
            Finding("a refused write changed the file");
        return 0;
    }
    CheckWrite(Lines(file), Lines(Bytes(path)), key, key + "=" + written);
    if (platform::ReadProfileValue(path, Section(), key, "\x01") != AsRead(written))
        Finding("the value does not read back as written");
    return 0;
}
