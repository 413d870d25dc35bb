#include "tracelog/TraceLog.h"

#include <cstdio>

#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/FormatSettings.h"

namespace tracelog {

std::string DataFolder;
std::string TraceFolder;
bool TraceEnabled = false;

namespace {

std::string DateText(const platform::LocalTime& t) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d.%02d.%02d", t.year, t.month, t.day);
    return text;
}

std::string TimeText(const platform::LocalTime& t) {
    char sep = platform::Formats().TimeSeparator;
    char text[24];
    std::snprintf(text, sizeof text, "%02d%c%02d%c%02d.%03d", t.hour, sep, t.minute, sep, t.second, t.millisecond);
    return text;
}

} // namespace

void WriteTrace(const std::string& text) {
    if (!TraceEnabled)
        return;
    // Date and time are read apart, each at its own moment, as the file name and the line need them.
    std::string fileName = TraceFolder + DateText(platform::Now()) + ".log";
    std::string line = TimeText(platform::Now()) + " " + text + "\r\n";
    platform::AppendToFile(fileName, line);
}

void ResetTraceState() {
    DataFolder.clear();
    TraceFolder.clear();
    TraceEnabled = false;
}

} // namespace tracelog
