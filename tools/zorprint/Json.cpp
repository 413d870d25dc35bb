#include "Json.h"

#include <cstdio>

namespace zorprint {

namespace {

void AppendUtf8(std::string& out, unsigned c) {
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | c >> 6));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | c >> 12));
        out.push_back(char(0x80 | (c >> 6 & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | c >> 18));
        out.push_back(char(0x80 | (c >> 12 & 0x3F)));
        out.push_back(char(0x80 | (c >> 6 & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

const char* KindName(JsonValue::Kind kind) {
    switch (kind) {
    case JsonValue::Kind::Null:
        return "null";
    case JsonValue::Kind::Bool:
        return "a boolean";
    case JsonValue::Kind::Number:
        return "a number";
    case JsonValue::Kind::String:
        return "a string";
    case JsonValue::Kind::Array:
        return "an array";
    default:
        return "an object";
    }
}

} // namespace

class JsonParser {
public:
    explicit JsonParser(std::string_view text) : text_(text) {}

    JsonValue Document() {
        JsonValue v = Value(0);
        Blanks();
        if (at_ != text_.size())
            Fail("text after the value");
        return v;
    }

private:
    static constexpr int MaxDepth = 64;

    [[noreturn]] void Fail(const std::string& what) const {
        throw JsonError("JSON: " + what + " at offset " + std::to_string(at_));
    }
    void Blanks() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }
    bool Take(char c) {
        Blanks();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    void Expect(char c) {
        if (!Take(c))
            Fail(std::string("'") + c + "' expected");
    }
    bool Word(std::string_view word) {
        if (text_.substr(at_, word.size()) != word)
            return false;
        at_ += word.size();
        return true;
    }

    JsonValue Value(int depth) {
        if (depth > MaxDepth)
            Fail("nesting too deep");
        Blanks();
        if (at_ >= text_.size())
            Fail("a value expected");
        JsonValue v;
        char c = text_[at_];
        if (c == '{') {
            ++at_;
            v.kind_ = JsonValue::Kind::Object;
            if (Take('}'))
                return v;
            do {
                Blanks();
                std::string key = String();
                Expect(':');
                if (!v.members_.emplace(key, Value(depth + 1)).second)
                    Fail("member \"" + key + "\" given twice");
            } while (Take(','));
            Expect('}');
        } else if (c == '[') {
            ++at_;
            v.kind_ = JsonValue::Kind::Array;
            if (Take(']'))
                return v;
            do
                v.items_.push_back(Value(depth + 1));
            while (Take(','));
            Expect(']');
        } else if (c == '"') {
            v.kind_ = JsonValue::Kind::String;
            v.text_ = String();
        } else if (Word("true")) {
            v.kind_ = JsonValue::Kind::Bool;
            v.boolean_ = true;
        } else if (Word("false")) {
            v.kind_ = JsonValue::Kind::Bool;
        } else if (Word("null")) {
        } else {
            v.kind_ = JsonValue::Kind::Number;
            v.text_ = Number();
        }
        return v;
    }

    std::string Number() {
        std::size_t start = at_;
        auto digits = [this] {
            std::size_t from = at_;
            while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9')
                ++at_;
            return at_ > from;
        };
        if (at_ < text_.size() && text_[at_] == '-')
            ++at_;
        if (!digits())
            Fail("a value expected");
        if (at_ < text_.size() && text_[at_] == '.') {
            ++at_;
            if (!digits())
                Fail("digits expected after the point");
        }
        if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
            ++at_;
            if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-'))
                ++at_;
            if (!digits())
                Fail("digits expected in the exponent");
        }
        return std::string(text_.substr(start, at_ - start));
    }

    unsigned Hex4() {
        if (at_ + 4 > text_.size())
            Fail("four hexadecimal digits expected");
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) {
            char c = text_[at_++];
            value <<= 4;
            if (c >= '0' && c <= '9')
                value |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f')
                value |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                value |= unsigned(c - 'A' + 10);
            else
                Fail("a hexadecimal digit expected");
        }
        return value;
    }

    std::string String() {
        if (at_ >= text_.size() || text_[at_] != '"')
            Fail("a string expected");
        ++at_;
        std::string out;
        for (;;) {
            if (at_ >= text_.size())
                Fail("unterminated string");
            char c = text_[at_++];
            if (c == '"')
                return out;
            if (static_cast<unsigned char>(c) < 0x20)
                Fail("a control character in a string");
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            if (at_ >= text_.size())
                Fail("unterminated string");
            char e = text_[at_++];
            switch (e) {
            case '"':
            case '\\':
            case '/':
                out.push_back(e);
                break;
            case 'b':
                out.push_back('\b');
                break;
            case 'f':
                out.push_back('\f');
                break;
            case 'n':
                out.push_back('\n');
                break;
            case 'r':
                out.push_back('\r');
                break;
            case 't':
                out.push_back('\t');
                break;
            case 'u': {
                unsigned c1 = Hex4();
                if (c1 >= 0xD800 && c1 < 0xDC00) {
                    if (!Word("\\u"))
                        Fail("a low surrogate expected");
                    unsigned c2 = Hex4();
                    if (c2 < 0xDC00 || c2 >= 0xE000)
                        Fail("a low surrogate expected");
                    c1 = 0x10000 + ((c1 - 0xD800) << 10) + (c2 - 0xDC00);
                } else if (c1 >= 0xDC00 && c1 < 0xE000) {
                    Fail("a lone low surrogate");
                }
                AppendUtf8(out, c1);
                break;
            }
            default:
                Fail("an unknown escape");
            }
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

JsonValue JsonValue::Parse(std::string_view text) {
    return JsonParser(text).Document();
}

namespace {
[[noreturn]] void WrongKind(const std::string& what, const char* wanted, JsonValue::Kind got) {
    throw JsonError(what + ": " + wanted + " expected, not " + KindName(got));
}
} // namespace

bool JsonValue::AsBool(const std::string& what) const {
    if (kind_ != Kind::Bool)
        WrongKind(what, "true or false", kind_);
    return boolean_;
}

const std::string& JsonValue::AsNumberText(const std::string& what) const {
    if (kind_ != Kind::Number)
        WrongKind(what, "a number", kind_);
    return text_;
}

const std::string& JsonValue::AsString(const std::string& what) const {
    if (kind_ != Kind::String)
        WrongKind(what, "a string", kind_);
    return text_;
}

const std::vector<JsonValue>& JsonValue::AsArray(const std::string& what) const {
    if (kind_ != Kind::Array)
        WrongKind(what, "an array", kind_);
    return items_;
}

const std::map<std::string, JsonValue>& JsonValue::Members(const std::string& what) const {
    if (kind_ != Kind::Object)
        WrongKind(what, "an object", kind_);
    return members_;
}

const JsonValue& JsonValue::Member(const std::string& key) const {
    static const JsonValue none;
    auto it = members_.find(key);
    return it == members_.end() ? none : it->second;
}

std::string Quoted(const std::string& utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (u < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", u);
            out += esc;
        } else {
            out.push_back(c);
        }
    }
    return out + "\"";
}

} // namespace zorprint
