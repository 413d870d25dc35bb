/*
 * Wraps the calling thread's last-error code and turns an error code into the system's message
 * text.
 */
#include "platform/SystemError.h"

#include <vector>
#include <windows.h>

namespace platform {

uint32_t GetLastSystemError() {
    return ::GetLastError();
}
void SetLastSystemError(uint32_t code) {
    ::SetLastError(code);
}

// A code without a system message gives length 0 and so an empty string; inserts such as %1 stay
// in the text.
std::string SystemErrorText(uint32_t code) {
    std::vector<char> buffer(32000, '\0');
    DWORD length = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                                    MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), buffer.data(),
                                    DWORD(buffer.size()), nullptr);
    return std::string(buffer.data(), length);
}

} // namespace platform
