/*
 * Answers the clock calls from the Win32 tick counter, sleep and local time, and from the C
 * runtime's calendar conversion.
 */
#include "platform/Clock.h"

#include "platform/Backend.h"

#include <ctime>
#include <windows.h>

namespace platform {

// The 32-bit millisecond count wraps to 0 after about 49.7 days.
uint32_t backend::TickCount() {
    return ::GetTickCount();
}

void backend::Sleep(uint32_t milliseconds) {
    ::Sleep(milliseconds);
}

LocalTime backend::Now() {
    SYSTEMTIME st{};
    ::GetLocalTime(&st);
    return LocalTime{st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds};
}

std::tm backend::LocalCalendarTime(std::time_t t) {
    std::tm tm{};
    localtime_s(&tm, &t);
    return tm;
}

} // namespace platform
