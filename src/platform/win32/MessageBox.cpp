#include "platform/MessageBox.h"

#include "platform/Backend.h"

#include <windows.h>

namespace platform {

// Our names of a box's style and answer pass through to the system unchanged.
static_assert(BoxStyle::Ok == MB_OK && BoxStyle::IconError == MB_ICONERROR &&
              BoxStyle::IconWarning == MB_ICONWARNING && BoxStyle::IconInformation == MB_ICONINFORMATION);
static_assert(BoxAnswer::Ok == IDOK);

int backend::ShowMessageBox(uintptr_t owner, const std::string& text, const std::string& caption,
                            uint32_t flags) {
    return ::MessageBoxA(reinterpret_cast<HWND>(owner), text.c_str(), caption.c_str(), flags);
}

} // namespace platform
