#pragma once
// UTF-8 (JSON) <-> UTF-16 (the host's texts). Malformed UTF-8 becomes U+FFFD; a lone surrogate
// too.
#include <string>
#include <string_view>

namespace zorhost {

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

} // namespace zorhost
