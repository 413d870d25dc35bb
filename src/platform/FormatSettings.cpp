#include "platform/FormatSettings.h"

#include "platform/Backend.h"

namespace platform {

FormatSettings& Formats() {
    static FormatSettings formats = backend::SystemFormats();
    return formats;
}

void LoadSystemFormats() {
    Formats() = backend::SystemFormats();
}

} // namespace platform
