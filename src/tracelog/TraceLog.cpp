/*
 * Appends trace lines to one file per day and prepares the folders for it. The folders and the
 * switch are shared process-wide variables. SetupDataFolder must run before SetupTraceFolder,
 * which extends DataFolder, and WriteTrace joins the file name directly to TraceFolder. With the
 * switch off, WriteTrace returns before it reads the clock or touches the disk.
 */
#include "tracelog/TraceLog.h"

#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/FormatSettings.h"
#include "tracelog/ComponentVersion.h"

#include <cstdio>

namespace tracelog {

std::string DataFolder;
std::string TraceFolder;
bool TraceEnabled = false;

namespace {

// The dots are fixed, so file names do not vary with the user's date settings, unlike the
// separator in TimeText.
std::string DateText(const platform::LocalTime& t) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d.%02d.%02d", t.year, t.month, t.day);
    return text;
}

std::string TimeText(const platform::LocalTime& t) {
    char sep = platform::Formats().TimeSeparator;
    char text[24];
    std::snprintf(text, sizeof text, "%02d%c%02d%c%02d.%03d", t.hour, sep, t.minute, sep, t.second,
                  t.millisecond);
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

void SetupDataFolder(const std::string& appDataFolder) {
    const char delim = platform::PathDelim;
    DataFolder = appDataFolder;
    // The empty check must come first, as back() needs a character. "C:\Data" and "C:\Data\" both
    // lead to "C:\Data\NQ\rovoru".
    if (DataFolder.empty() || DataFolder.back() != delim)
        DataFolder += delim;
    DataFolder += std::string("NQ") + delim + "rovoru";
    if (!platform::DirectoryExists(DataFolder))
        platform::ForceDirectories(DataFolder);
}

void SetupTraceFolder() {
    const char delim = platform::PathDelim;
    TraceFolder = DataFolder + delim + "TraceLog";
    if (!platform::DirectoryExists(TraceFolder))
        platform::ForceDirectories(TraceFolder);
    TraceFolder += delim;
}

void SetupFolders(const std::string& appDataFolder) {
    SetupDataFolder(appDataFolder);
    SetupTraceFolder();
}

void ResetTraceState() {
    DataFolder.clear();
    TraceFolder.clear();
    TraceEnabled = false;
    ComponentVersion.clear();
}

} // namespace tracelog
