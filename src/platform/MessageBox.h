#pragma once
// Message boxes. Tests capture them, so a modal box never blocks a run.
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// The system's values of a box's style and answer, under names of our own so that they mean the
// same whatever was included first; the win32 backend checks them against the system's.
namespace BoxStyle {
enum : uint32_t { Ok = 0x0, IconError = 0x10, IconWarning = 0x30, IconInformation = 0x40 };
}
namespace BoxAnswer {
// The answer of a box confirmed with its OK button.
enum : int { Ok = 1 };
} // namespace BoxAnswer

// Shows a modal box with CP1251 text and caption; answers the system's result (BoxAnswer::Ok for
// the OK button). Without a desktop (posix) the text goes to the standard error stream and the
// answer is BoxAnswer::Ok.
int ShowMessageBox(uintptr_t owner, const std::string& text, const std::string& caption, uint32_t flags);

// Routes every box to the function until called again with an empty one.
using MessageBoxHook =
    std::function<int(const std::string& text, const std::string& caption, uint32_t flags)>;
void InstallMessageBoxHook(MessageBoxHook hook);

} // namespace platform
