#pragma once
// Message boxes. Tests capture them, so a modal box never blocks a run.
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// The system's values; where the system's header came first its macros of the same names and values
// stand in for these.
#ifndef MB_OK
enum : uint32_t { MB_OK = 0x0, MB_ICONERROR = 0x10, MB_ICONWARNING = 0x30, MB_ICONINFORMATION = 0x40 };
#endif
#ifndef IDOK
// The answer of a box confirmed with its OK button.
enum : int { IDOK = 1 };
#endif

// Shows a modal box with CP1251 text and caption; answers the system's result (IDOK = 1).
// Without a desktop (posix) the text goes to the standard error stream and the answer is IDOK.
int ShowMessageBox(uintptr_t owner, const std::string& text, const std::string& caption, uint32_t flags);

// Routes every box to the function until called again with an empty one.
using MessageBoxHook =
    std::function<int(const std::string& text, const std::string& caption, uint32_t flags)>;
void InstallMessageBoxHook(MessageBoxHook hook);

} // namespace platform
