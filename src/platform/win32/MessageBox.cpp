#include "platform/MessageBox.h"

#include "platform/Backend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <windows.h>

namespace platform {

namespace {
// Test runs set ZOR_MESSAGEBOX=stderr, so a box raised inside the library loaded by another
// program (where no hook of the test reaches) cannot wait for a click that never comes.
bool BoxesGoToStderr() {
    const char* mode = std::getenv("ZOR_MESSAGEBOX");
    return mode && std::strcmp(mode, "stderr") == 0;
}
} // namespace

int backend::ShowMessageBox(uintptr_t owner, const std::string& text, const std::string& caption,
                            uint32_t flags) {
    if (BoxesGoToStderr()) {
        std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
        std::fflush(stderr);
        return IDOK;
    }
    return ::MessageBoxA(reinterpret_cast<HWND>(owner), text.c_str(), caption.c_str(), flags);
}

} // namespace platform
