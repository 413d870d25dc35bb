#pragma once
// The component's version text, taken from the version resource of a library file.
#include <string>

namespace tracelog {

// The component's own version ("1.0.3.25"), set by the add-in objects' start-up from their
// registered library file; empty at load and when that file has no readable version.
extern std::string ComponentVersion;

// The file version of fileName as "major.minor.release.build" (each an unsigned 16-bit number in
// decimal); empty for a missing file, an empty name or a file without a readable version.
std::string GetFileVersionText(const std::string& fileName);

} // namespace tracelog
