#pragma once
// The settings file "rovoru.ini" of the main object and the property page: section "Общие", read
// at every access and written at once through the profile functions, no cache.
#include "platform/Exceptions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace addin {

// A settings write that did not reach the file.
class ESettingsError : public platform::Exception {
public:
    using Exception::Exception;
};

class TSettingsFile {
public:
    explicit TSettingsFile(std::string fileName) : fileName_(std::move(fileName)) {}

    const std::string& FileName() const { return fileName_; }

    // Blanks around the value and one pair of enclosing quotes removed, at most 2047 characters.
    std::string ReadString(const std::string& key, const std::string& defaultValue) const;
    // The value's text as a number; defaultValue when it is missing or not a number («12a»).
    int32_t ReadInteger(const std::string& key, int32_t defaultValue) const;
    // An integer, not 0 being true.
    bool ReadBool(const std::string& key, bool defaultValue) const;

    // Raise ESettingsError when the system refuses the write, and for a value holding CR, LF or a
    // zero byte, which would put other lines into the file or cut the value short.
    void WriteString(const std::string& key, const std::string& value);
    void WriteInteger(const std::string& key, int32_t value);
    // Several keys, in order: every value is checked before the first write, so a value the file
    // cannot hold writes none of them. A write the system refuses midway keeps those before it.
    void WriteStrings(const std::vector<std::pair<std::string, std::string>>& entries);

private:
    static void CheckValue(const std::string& key, const std::string& value);
    void WriteChecked(const std::string& key, const std::string& value);

    std::string fileName_;
};

// The keys of section "Общие".
namespace SettingsKey {
inline const std::string Trace = "Trace";
inline const std::string IsEnabled = "IsEnabled";
inline const std::string PortNumber = "PortNumber";
inline const std::string PathToDBF = "PathToDBF";
inline const std::string LinesCount = "LinesCount";
inline const std::string NetNum = "NetNum";
} // namespace SettingsKey

inline const std::string DefaultPortText = "COM1";

// The process-wide settings object: made by the first Init of a main object, kept until the
// library is unloaded.
extern std::unique_ptr<TSettingsFile> Settings;

// The port number of a "PortNumber" text: up to two characters from the fourth on as a decimal
// number, 1 when they are none («COM12» 12, «COM123» 12, «COMX» 1, «LPT2» 2).
int32_t PortNumberFromText(const std::string& text);

// Back to the state at load (tests).
void ResetSettings();

} // namespace addin
