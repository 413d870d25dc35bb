#include "platform/FormatSettings.h"

#include "platform/Backend.h"

#include <clocale>

namespace platform {

// The C library's locale as the environment sets it (LC_ALL, LC_NUMERIC).
FormatSettings backend::SystemFormats() {
    FormatSettings formats;
    std::setlocale(LC_NUMERIC, "");
    if (const std::lconv* lc = std::localeconv(); lc && lc->decimal_point && lc->decimal_point[0])
        formats.DecimalSeparator = lc->decimal_point[0];
    std::setlocale(LC_NUMERIC, "C"); // the component formats numbers itself
    return formats;
}

} // namespace platform
