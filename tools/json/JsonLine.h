#pragma once
// The tools' JSON output: one value on one line, with ", " and ": " between the parts of objects
// and arrays, texts in UTF-8 as they stand (a malformed byte becomes U+FFFD).
#include <nlohmann/json.hpp>
#include <string>

namespace zortools {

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
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace zortools
