#pragma once
// Message boxes. Tests capture them, so a modal box never blocks a run.
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

enum : uint32_t { MB_OK = 0x0, MB_ICONERROR = 0x10, MB_ICONWARNING = 0x30, MB_ICONINFORMATION = 0x40 };

// Shows a modal box with CP1251 text and caption; answers the system's result (IDOK = 1).
int ShowMessageBox(uintptr_t owner, const std::string& text, const std::string& caption, uint32_t flags);

// Routes every box to the function until called again with an empty one.
using MessageBoxHook = std::function<int(const std::string& text, const std::string& caption, uint32_t flags)>;
void InstallMessageBoxHook(MessageBoxHook hook);

} // namespace platform
