#pragma once
// A small JSON reader for receipt files (UTF-8), and the quoting of texts written back.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zorprint {

class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JsonValue {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    // The whole text is one value; raises JsonError with the place of the fault otherwise.
    static JsonValue Parse(std::string_view text);

    Kind GetKind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    // These raise JsonError when the value is of another kind; `what` names it in the message.
    bool AsBool(const std::string& what) const;
    const std::string& AsNumberText(const std::string& what) const; // the number as written
    const std::string& AsString(const std::string& what) const;     // UTF-8
    const std::vector<JsonValue>& AsArray(const std::string& what) const;
    // The member, or a null value when the object has none.
    const JsonValue& Member(const std::string& key) const;
    const std::map<std::string, JsonValue>& Members(const std::string& what) const;

private:
    friend class JsonParser;
    Kind kind_ = Kind::Null;
    bool boolean_ = false;
    std::string text_; // number or string
    std::vector<JsonValue> items_;
    std::map<std::string, JsonValue> members_;
};

// A UTF-8 text as a JSON string literal.
std::string Quoted(const std::string& utf8);

} // namespace zorprint
