#include "Json.h"

namespace zorprint {

namespace {

const char* KindName(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "true or false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return "a number";
    case Json::value_t::string:
        return "a string";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::object:
        return "an object";
    default:
        return "another value";
    }
}

[[noreturn]] void WrongKind(const std::string& what, const char* wanted, const Json& got) {
    throw JsonError(what + ": " + wanted + " expected, not " + KindName(got));
}

} // namespace

Json ParseJson(std::string_view text) {
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        throw JsonError(std::string("JSON: ") + e.what());
    }
}

const Json& Member(const Json& object, const std::string& key) {
    static const Json none;
    if (!object.is_object())
        return none;
    auto it = object.find(key);
    return it == object.end() ? none : *it;
}

bool AsBool(const Json& value, const std::string& what) {
    if (!value.is_boolean())
        WrongKind(what, "true or false", value);
    return value.get<bool>();
}

driver::Decimal AsNumber(const Json& value, const std::string& what) {
    if (value.is_number_unsigned())
        return driver::Decimal::Parse(std::to_string(value.get<uint64_t>()));
    if (value.is_number_integer())
        return driver::Decimal::FromInteger(value.get<int64_t>());
    if (value.is_number_float())
        return driver::Decimal::FromDouble(value.get<double>());
    WrongKind(what, "a number", value);
}

const std::string& AsString(const Json& value, const std::string& what) {
    if (!value.is_string())
        WrongKind(what, "a string", value);
    return value.get_ref<const std::string&>();
}

const Json::array_t& AsArray(const Json& value, const std::string& what) {
    if (!value.is_array())
        WrongKind(what, "an array", value);
    return value.get_ref<const Json::array_t&>();
}

const Json::object_t& AsObject(const Json& value, const std::string& what) {
    if (!value.is_object())
        WrongKind(what, "an object", value);
    return value.get_ref<const Json::object_t&>();
}

} // namespace zorprint
