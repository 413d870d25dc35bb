#include "platform/MessageBox.h"

#include "platform/Backend.h"

#include <windows.h>

namespace platform {

int backend::ShowMessageBox(uintptr_t owner, const std::string& text, const std::string& caption,
                            uint32_t flags) {
    return ::MessageBoxA(reinterpret_cast<HWND>(owner), text.c_str(), caption.c_str(), flags);
}

} // namespace platform
