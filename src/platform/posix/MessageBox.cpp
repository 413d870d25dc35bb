#include "platform/MessageBox.h"

#include "platform/Backend.h"
#include "platform/Text.h"

#include <cstdio>

namespace platform {

// There is no desktop to show a box on: the text goes to the standard error stream and the
// box counts as confirmed.
int backend::ShowMessageBox(uintptr_t, const std::string& text, const std::string& caption, uint32_t) {
    std::fprintf(stderr, "[%s] %s\n", Cp1251ToUtf8(caption).c_str(), Cp1251ToUtf8(text).c_str());
    std::fflush(stderr);
    return BoxAnswer::Ok;
}

} // namespace platform
