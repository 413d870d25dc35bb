#include <cerrno>
#include <cstring>

#include "platform/SystemError.h"
#include "platform/Text.h"

namespace platform {

uint32_t GetLastSystemError() { return uint32_t(errno); }
void SetLastSystemError(uint32_t code) { errno = int(code); }

std::string SystemErrorText(uint32_t code) {
    if (code == 0)
        return {};
    char buffer[512] = {};
    const char* text = strerror_r(int(code), buffer, sizeof buffer);
    // The same shape as the Windows texts: a sentence ended by a line break.
    return Utf8ToCp1251(text) + "\r\n";
}

} // namespace platform
