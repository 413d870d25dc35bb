// The profile functions' contract on our own: the file is read whole for every access and written
// whole through a temporary file that replaces it, so a failed write leaves the old file. A file
// that cannot be read, or that the user may not write, refuses the write.
#include "platform/ProfileFile.h"

#include "StoreFile.h"
#include "platform/FileSystem.h"

#include <optional>
#include <string_view>
#include <vector>

namespace platform {

namespace {

constexpr const char* LineEnd = "\r\n";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Letter case of Latin and Cyrillic CP1251 letters.
unsigned char FoldCase(unsigned char c) {
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 'A';
    if (c >= 0xE0)
        return c - 0x20;
    if (c == 0xB8)
        return 0xA8;
    return c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldCase(static_cast<unsigned char>(a[i])) != FoldCase(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// One line of the file without its line end.
struct Line {
    std::string text;
    // The section's name for a "[name]" line.
    std::optional<std::string_view> SectionName() const {
        std::string_view t = TrimBlanks(text);
        if (t.empty() || t.front() != '[')
            return std::nullopt;
        std::size_t close = t.find(']');
        return TrimBlanks(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    }
    bool IsKey(std::string_view key) const {
        std::size_t eq = text.find('=');
        return eq != std::string::npos && SameName(TrimBlanks(std::string_view(text).substr(0, eq)), key);
    }
    std::string_view Value() const { return TrimBlanks(std::string_view(text).substr(text.find('=') + 1)); }
};

std::vector<Line> SplitLines(const std::string& bytes) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        std::size_t next = end == std::string::npos ? bytes.size() : end + 1;
        std::size_t stop = end == std::string::npos ? bytes.size() : end;
        if (stop > pos && bytes[stop - 1] == '\r')
            --stop;
        lines.push_back({bytes.substr(pos, stop - pos)});
        pos = next;
    }
    return lines;
}

// Where the section's lines are: its header line and the line after its last one.
struct SectionSpan {
    std::size_t header, end;
};

std::optional<SectionSpan> FindSection(const std::vector<Line>& lines, std::string_view section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto name = lines[i].SectionName();
        if (!name || !SameName(*name, section))
            continue;
        std::size_t end = i + 1;
        while (end < lines.size() && !lines[end].SectionName())
            ++end;
        return SectionSpan{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> FindKey(const std::vector<Line>& lines, SectionSpan span, std::string_view key) {
    for (std::size_t i = span.header + 1; i < span.end; ++i)
        if (lines[i].IsKey(key))
            return i;
    return std::nullopt;
}

std::string_view WithoutQuotes(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

} // namespace

std::string ReadProfileValue(const std::string& fileName, const std::string& section, const std::string& key,
                             const std::string& defaultValue) {
    std::string bytes;
    std::string value = defaultValue;
    if (ReadWholeFile(fileName, bytes)) {
        std::vector<Line> lines = SplitLines(bytes);
        if (auto span = FindSection(lines, section))
            if (auto at = FindKey(lines, *span, key))
                value = std::string(WithoutQuotes(lines[*at].Value()));
    }
    if (value.size() > ProfileValueLimit)
        value.resize(ProfileValueLimit);
    return value;
}

bool WriteProfileValue(const std::string& fileName, const std::string& section, const std::string& key,
                       const std::string& value) {
    // A file that cannot be read is refused as the system refuses it, not replaced by one key.
    std::string bytes;
    if (backend::ReadStoreFile(fileName, bytes) == backend::StoreRead::Refused)
        return false;
    std::vector<Line> lines = SplitLines(bytes);
    Line entry{key + "=" + std::string(value.c_str())};
    if (auto span = FindSection(lines, section)) {
        if (auto at = FindKey(lines, *span, key)) {
            lines[*at] = entry;
        } else {
            std::size_t after = span->end;
            while (after > span->header + 1 && TrimBlanks(lines[after - 1].text).empty())
                --after;
            lines.insert(lines.begin() + std::ptrdiff_t(after), entry);
        }
    } else {
        lines.push_back({"[" + section + "]"});
        lines.push_back(entry);
    }
    std::string out;
    for (const Line& line : lines)
        out += line.text + LineEnd;
    return backend::ReplaceStoreFile(fileName, out, false);
}

} // namespace platform
