#pragma once
// The receipt file's JSON (UTF-8, read by nlohmann-json) with the checks of its members: each
// accessor raises JsonError naming the member when the value is of another kind.
#include "driver/Decimal.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zorprint {

using Json = nlohmann::json;

class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole text is one value; raises JsonError with the place of the fault otherwise.
Json ParseJson(std::string_view text);

// The member, or null when the object has none.
const Json& Member(const Json& object, const std::string& key);

bool AsBool(const Json& value, const std::string& what);
// A number's exact digits: an integer as written, a fraction as the shortest text that reads
// back as the same double (the written digits for every number of up to 15 significant digits).
driver::Decimal AsNumber(const Json& value, const std::string& what);
const std::string& AsString(const Json& value, const std::string& what);
const Json::array_t& AsArray(const Json& value, const std::string& what);
const Json::object_t& AsObject(const Json& value, const std::string& what);

} // namespace zorprint
