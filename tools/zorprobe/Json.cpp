#include "Json.h"

#include "platform/Text.h"

#include <cstdio>

namespace zorprobe {

std::string Quoted(const std::string& utf8) {
    std::string out = "\"";
    for (unsigned char c : utf8) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

void JsonObject::Key(const std::string& key) {
    if (!body_.empty())
        body_ += ", ";
    body_ += Quoted(key) + ": ";
}

JsonObject& JsonObject::Text(const std::string& key, const std::string& cp1251) {
    Key(key);
    body_ += Quoted(platform::Cp1251ToUtf8(cp1251));
    return *this;
}

JsonObject& JsonObject::Int(const std::string& key, int64_t value) {
    Key(key);
    body_ += std::to_string(value);
    return *this;
}

JsonObject& JsonObject::Bool(const std::string& key, bool value) {
    Key(key);
    body_ += value ? "true" : "false";
    return *this;
}

JsonObject& JsonObject::Raw(const std::string& key, const std::string& json) {
    Key(key);
    body_ += json;
    return *this;
}

} // namespace zorprobe
