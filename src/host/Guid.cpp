#include "host/Guid.h"

#include <cstdio>

namespace host {

std::string GuidToString(const Guid& g) {
    char text[39];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", unsigned(g.Data1),
                  unsigned(g.Data2), unsigned(g.Data3), g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3],
                  g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return text;
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Reads count hexadecimal digits at text[pos]; false when one is not a digit.
bool ReadHex(std::string_view text, std::size_t pos, int count, uint32_t& value) {
    value = 0;
    for (int i = 0; i < count; ++i) {
        int d = HexDigit(text[pos + i]);
        if (d < 0)
            return false;
        value = (value << 4) | uint32_t(d);
    }
    return true;
}

} // namespace

std::optional<Guid> GuidFromString(std::string_view text) {
    constexpr std::string_view shape = "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
    if (text.size() != shape.size())
        return std::nullopt;
    for (std::size_t i = 0; i < shape.size(); ++i)
        if (shape[i] != 'X' && text[i] != shape[i])
            return std::nullopt;
    Guid g;
    uint32_t v;
    if (!ReadHex(text, 1, 8, v))
        return std::nullopt;
    g.Data1 = v;
    if (!ReadHex(text, 10, 4, v))
        return std::nullopt;
    g.Data2 = uint16_t(v);
    if (!ReadHex(text, 15, 4, v))
        return std::nullopt;
    g.Data3 = uint16_t(v);
    constexpr std::size_t bytePos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (int i = 0; i < 8; ++i) {
        if (!ReadHex(text, bytePos[i], 2, v))
            return std::nullopt;
        g.Data4[i] = uint8_t(v);
    }
    return g;
}

} // namespace host
