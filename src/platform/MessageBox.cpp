#include "platform/MessageBox.h"

namespace platform {

int ShowSystemMessageBox(uintptr_t owner, const std::string& text, const std::string& caption,
                         uint32_t flags); // the backend's

namespace {
MessageBoxHook& Hook() {
    static MessageBoxHook hook;
    return hook;
}
} // namespace

int ShowMessageBox(uintptr_t owner, const std::string& text, const std::string& caption, uint32_t flags) {
    if (Hook())
        return Hook()(text, caption, flags);
    return ShowSystemMessageBox(owner, text, caption, flags);
}

void InstallMessageBoxHook(MessageBoxHook hook) {
    Hook() = std::move(hook);
}

} // namespace platform
