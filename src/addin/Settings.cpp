/*
 * Reads and writes one section of the settings file through the platform's profile functions.
 * Integer and boolean reads are built on the text read, and every write checks its value before
 * touching the file and raises when refused. The process-wide settings pointer is defined here and
 * starts out empty.
 */
#include "addin/Settings.h"

#include "platform/Convert.h"
#include "platform/ProfileFile.h"
#include "platform/Text.h"

namespace addin {

using namespace platform::literals;

std::unique_ptr<TSettingsFile> Settings;

namespace {

const std::string& Section() {
    static const std::string section = "Общие"_cp;
    return section;
}

bool HoldsLineBreakOrZero(const std::string& value) {
    // The explicit length 3 keeps the zero byte in the search set; a plain literal would end
    // before it.
    return value.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

} // namespace

std::string TSettingsFile::ReadString(const std::string& key, const std::string& defaultValue) const {
    return platform::ReadProfileValue(fileName_, Section(), key, defaultValue);
}

int32_t TSettingsFile::ReadInteger(const std::string& key, int32_t defaultValue) const {
    // Read as text and parsed here: a reader of integers would take «12a» as 12.
    int32_t value = 0;
    // The empty default makes a missing key fail the parse, so it gives defaultValue just as a
    // malformed number does.
    return platform::TryStrToInt(ReadString(key, ""), value) ? value : defaultValue;
}

bool TSettingsFile::ReadBool(const std::string& key, bool defaultValue) const {
    // The default travels as 1 or 0, and a stored -1 or 2 also reads as true.
    return ReadInteger(key, defaultValue ? 1 : 0) != 0;
}

void TSettingsFile::CheckValue(const std::string& key, const std::string& value) {
    if (HoldsLineBreakOrZero(value))
        throw ESettingsError("A settings value may not hold a line break or a zero byte: " + key);
}

void TSettingsFile::WriteChecked(const std::string& key, const std::string& value) {
    if (!platform::WriteProfileValue(fileName_, Section(), key, value))
        throw ESettingsError("Unable to write to " + fileName_);
}

void TSettingsFile::WriteString(const std::string& key, const std::string& value) {
    CheckValue(key, value);
    WriteChecked(key, value);
}

void TSettingsFile::WriteStrings(const std::vector<std::pair<std::string, std::string>>& entries) {
    for (const auto& [key, value] : entries)
        CheckValue(key, value);
    for (const auto& [key, value] : entries)
        WriteChecked(key, value);
}

void TSettingsFile::WriteInteger(const std::string& key, int32_t value) {
    WriteString(key, std::to_string(value));
}

int32_t PortNumberFromText(const std::string& text) {
    int32_t number = 0;
    // substr throws when its start lies past the end, so texts of three characters or fewer skip
    // it; "COM7" yields "7".
    std::string digits = text.size() > 3 ? text.substr(3, 2) : std::string();
    return platform::TryStrToInt(digits, number) ? number : 1;
}

void ResetSettings() {
    Settings.reset();
}

} // namespace addin
