#pragma once
// The daily trace log and the process-wide folders and switch that place it.
#include <string>

namespace tracelog {

// The user's data folder ("...\NQ\rovoru", no trailing separator); empty at load.
extern std::string DataFolder;
// DataFolder + "\TraceLog" + "\" (it ends with the separator); empty at load.
extern std::string TraceFolder;
// The trace switch; false at load.
extern bool TraceEnabled;

// Writes one line "hh:nn:ss.zzz Text" + CR LF to TraceFolder + "yyyy.mm.dd.log" when TraceEnabled.
// Raises platform::EInOutError when the file cannot be opened or written.
void WriteTrace(const std::string& text);

// DataFolder := appDataFolder, a separator when it does not end with one, then "NQ\rovoru"; the
// folder is created with its missing parents (whether that worked is not examined).
void SetupDataFolder(const std::string& appDataFolder);
// TraceFolder := DataFolder + "\TraceLog", created with its missing parents (not examined), then
// the separator.
void SetupTraceFolder();
// Both, in that order (for an object whose start-up does nothing in between).
void SetupFolders(const std::string& appDataFolder);

// Back to the state at load, ComponentVersion included (tests).
void ResetTraceState();

} // namespace tracelog
