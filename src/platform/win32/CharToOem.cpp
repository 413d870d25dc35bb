#include "platform/CharToOem.h"

#include <windows.h>

#undef CharToOem // the system header maps the name to its own call

namespace platform {

std::string CharToOem(std::string_view ansi) {
    std::string source(ansi.substr(0, ansi.find('\0')));
    std::string result(source.size(), '\0');
    ::CharToOemA(source.c_str(), result.data());
    return result;
}

} // namespace platform
