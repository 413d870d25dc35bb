#pragma once
// A filter form with every "%s" standing for a column's name.
#include <string>

namespace fuzz {

// On past each name put in: a column may be named with "%s" itself.
inline std::string FilterOver(std::string form, const std::string& column) {
    for (std::size_t at = 0; (at = form.find("%s", at)) != std::string::npos; at += column.size())
        form.replace(at, 2, column);
    return form;
}

} // namespace fuzz
