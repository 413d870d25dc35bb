/*
 * Keeps settings as strings in a map that tests can fill and inspect directly. Both writers go
 * through one private step that throws or stores, and the readers fall back to the caller's
 * default.
 */
#pragma once
// Settings in memory, read and written as the profile file reads and writes them, with a switch
// that makes the system refuse writes.
#include "addin/PropPageSettings.h"
#include "platform/Exceptions.h"

#include <charconv>
#include <map>
#include <string>

namespace proppagetest {

class MemorySettings : public addin::TPageSettings {
public:
    int32_t ReadInteger(const std::string& Key, int32_t Default) override {
        auto it = values.find(Key);
        if (it == values.end())
            return Default;
        int32_t v = 0;
        const std::string& s = it->second;
        // The whole string must be a number that fits: "12" gives 12, while "12x", " 12", an empty
        // string and "3000000000" give the default.
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        return ec == std::errc() && end == s.data() + s.size() ? v : Default;
    }
    std::string ReadString(const std::string& Key, const std::string& Default) override {
        auto it = values.find(Key);
        return it == values.end() ? Default : it->second;
    }
    void WriteInteger(const std::string& Key, int32_t Value) override { Write(Key, std::to_string(Value)); }
    void WriteString(const std::string& Key, const std::string& Value) override { Write(Key, Value); }

    std::map<std::string, std::string> values;
    bool refuseWrites = false;
    int writes = 0;

private:
    void Write(const std::string& key, const std::string& value) {
        // Tested first, so a refused write changes neither the count nor the stored value.
        if (refuseWrites)
            throw platform::Exception("Settings write refused");
        ++writes;
        values[key] = value;
    }
};

} // namespace proppagetest
