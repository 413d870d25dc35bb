#pragma once
// The tools' JSON output: one value on one line, texts in UTF-8 as they stand (a malformed byte
// becomes U+FFFD).
#include <nlohmann/json.hpp>
#include <string>

namespace zortools {

// Without blanks between the parts: dbfdump's lines, one per record of a table.
inline std::string CompactLine(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// With ", " and ": " between the parts of objects and arrays.
inline std::string OneLine(const nlohmann::ordered_json& value) {
    std::string out;
    if (value.is_object()) {
        for (const auto& [key, item] : value.items())
            out += (out.empty() ? "" : ", ") + nlohmann::ordered_json(key).dump() + ": " + OneLine(item);
        return "{" + out + "}";
    }
    if (value.is_array()) {
        for (const auto& item : value)
            out += (out.empty() ? "" : ", ") + OneLine(item);
        return "[" + out + "]";
    }
    return CompactLine(value);
}

} // namespace zortools
