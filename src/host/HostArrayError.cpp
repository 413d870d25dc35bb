#include "host/HostArrayError.h"

#include "platform/SystemError.h"

#include <cstdio>

namespace host {

namespace {

std::string ErrorMessage(const std::string& method, HResult code) {
    std::string text = platform::SystemErrorText(uint32_t(code));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", unsigned(code));
    return method + ": " + (text.empty() ? "error" : text) + " (" + hex + ")";
}

} // namespace

EHostArrayError::EHostArrayError(const std::string& method, HResult code)
    : platform::Exception(ErrorMessage(method, code)), code_(code) {}

} // namespace host
