#include "platform/MessageBox.h"

#include "platform/Backend.h"

namespace platform {

namespace {
MessageBoxHook& Hook() {
    static MessageBoxHook hook;
    return hook;
}
} // namespace

int ShowMessageBox(uintptr_t owner, const std::string& text, const std::string& caption, uint32_t flags) {
    if (Hook())
        return Hook()(text, caption, flags);
    return backend::ShowMessageBox(owner, text, caption, flags);
}

void InstallMessageBoxHook(MessageBoxHook hook) {
    Hook() = std::move(hook);
}

} // namespace platform
