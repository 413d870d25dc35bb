/*
 * Builds the format settings from the current user's Windows locale, where each item the system
 * does not supply falls back to a default.
 */
#include "platform/FormatSettings.h"

#include "platform/Backend.h"

#include <windows.h>

namespace platform {

namespace {
// Takes only the first character, so ". " gives '.'. An empty separator, or one too long for the
// buffer, gives the fallback.
char LocaleChar(LCTYPE type, char fallback) {
    char buffer[8] = {};
    return ::GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buffer, sizeof buffer) > 0 && buffer[0] ? buffer[0]
                                                                                               : fallback;
}
} // namespace

FormatSettings backend::SystemFormats() {
    FormatSettings formats;
    formats.DecimalSeparator = LocaleChar(LOCALE_SDECIMAL, '.');
    formats.DateSeparator = LocaleChar(LOCALE_SDATE, '.');
    formats.TimeSeparator = LocaleChar(LOCALE_STIME, ':');
    char buffer[80] = {};
    if (::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, buffer, sizeof buffer) > 0)
        formats.ShortDateFormat = buffer;
    return formats;
}

} // namespace platform
