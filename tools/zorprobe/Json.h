#pragma once
// A flat JSON object written member by member; texts are CP1251 and come out as UTF-8.
#include <cstdint>
#include <string>

namespace zorprobe {

class JsonObject {
public:
    JsonObject& Text(const std::string& key, const std::string& cp1251);
    JsonObject& Int(const std::string& key, int64_t value);
    JsonObject& Bool(const std::string& key, bool value);
    JsonObject& Raw(const std::string& key, const std::string& json); // a value already in JSON
    std::string Str() const { return "{" + body_ + "}"; }

private:
    void Key(const std::string& key);
    std::string body_;
};

std::string Quoted(const std::string& utf8);

} // namespace zorprobe
