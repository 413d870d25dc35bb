#pragma once
// The process-wide number and date formats of the system (the class library's format variables).
// Tests change them to run under a comma decimal separator or another date separator.
#include <string>

namespace platform {

struct FormatSettings {
    char DecimalSeparator = '.';
    char DateSeparator = '.';
    char TimeSeparator = ':';
    std::string ShortDateFormat = "dd.mm.yyyy";
};

// The one process-wide instance, filled from the system's locale at first use.
FormatSettings& Formats();

// Puts the system's values back.
void LoadSystemFormats();

} // namespace platform
