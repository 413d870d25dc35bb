#pragma once
// What the property page needs of the process-wide settings file: four accesses to keys of the
// section "Общие". The page asks for it each time it fills or applies, so a main object's Init that
// creates the settings after the page was made is seen.
#include <cstdint>
#include <functional>
#include <string>

namespace addin {

class TPageSettings {
public:
    virtual ~TPageSettings() = default;
    virtual int32_t ReadInteger(const std::string& Key, int32_t Default) = 0;
    virtual std::string ReadString(const std::string& Key, const std::string& Default) = 0;
    // Writes raise when the system refuses them.
    virtual void WriteInteger(const std::string& Key, int32_t Value) = 0;
    virtual void WriteString(const std::string& Key, const std::string& Value) = 0;
};

// The settings the page works on, or nullptr while no main object's Init has created them.
TPageSettings* PageSettings();

// Routes PageSettings to the function until called again with an empty one (tests).
using PageSettingsSource = std::function<TPageSettings*()>;
void InstallPageSettingsSource(PageSettingsSource source);

} // namespace addin
