#include "platform/SystemError.h"

#include "platform/Text.h"

#include <cerrno>
#include <cstring>

namespace platform {

uint32_t GetLastSystemError() {
    return uint32_t(errno);
}
void SetLastSystemError(uint32_t code) {
    errno = int(code);
}

std::string SystemErrorText(uint32_t code) {
    // Unlike strerror this has no text for an unknown code, as the system's message table.
    const char* text = strerrordesc_np(int(code));
    if (!text)
        return {};
    // The same shape as the Windows texts: a sentence ended by a line break.
    return Utf8ToCp1251(text) + "\r\n";
}

} // namespace platform
