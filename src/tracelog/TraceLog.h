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

// Back to the state at load (tests).
void ResetTraceState();

} // namespace tracelog
