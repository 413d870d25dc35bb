#pragma once
// The system's ANSI-to-OEM character conversion (CharToOemA), which the dBase table applies to
// its column names. win32 asks the system, so the result follows its ANSI and OEM code pages;
// elsewhere it is the conversion of a Russian system: Windows-1251 to DOS 866, with the system's
// best-fit characters for what 866 lacks.
#include <string>
#include <string_view>

namespace platform {

// The text up to its first zero byte, converted; the result has the same length.
std::string CharToOem(std::string_view ansi);

} // namespace platform
