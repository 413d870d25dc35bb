#include "platform/FormatSettings.h"

namespace platform {

FormatSettings SystemFormats(); // the backend's

FormatSettings& Formats() {
    static FormatSettings formats = SystemFormats();
    return formats;
}

void LoadSystemFormats() {
    Formats() = SystemFormats();
}

} // namespace platform
