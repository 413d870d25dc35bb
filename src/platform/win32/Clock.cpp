#include "platform/Clock.h"

#include "platform/Backend.h"

#include <ctime>
#include <windows.h>

namespace platform {

namespace {

class Win32Clock : public ClockSource {
public:
    uint32_t TickCount() override { return ::GetTickCount(); }
    void Sleep(uint32_t milliseconds) override { ::Sleep(milliseconds); }
    LocalTime Now() override {
        SYSTEMTIME st{};
        ::GetLocalTime(&st);
        return LocalTime{st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds};
    }
};

} // namespace

ClockSource& backend::SystemClock() {
    static Win32Clock clock;
    return clock;
}

std::tm backend::LocalCalendarTime(std::time_t t) {
    std::tm tm{};
    localtime_s(&tm, &t);
    return tm;
}

} // namespace platform
