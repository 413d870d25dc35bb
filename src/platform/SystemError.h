#pragma once
// The calling thread's last system error and its text.
#include <cstdint>
#include <string>

namespace platform {

uint32_t GetLastSystemError();
void SetLastSystemError(uint32_t code);

// The system's message text for the code (CP1251), with the trailing line break the system gives;
// empty when the system has no text for it.
std::string SystemErrorText(uint32_t code);

} // namespace platform
