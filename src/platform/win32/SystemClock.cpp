/*
 * Supplies the tick count, sleep and local time from Windows through one shared clock object.
 */
#include "platform/Clock.h"

#include <windows.h>

namespace platform {

namespace {

class Win32Clock : public ClockSource {
public:
    // Wraps to 0 after about 49.7 days; unsigned subtraction of two readings still gives the right
    // interval across one wrap.
    uint32_t TickCount() override { return ::GetTickCount(); }
    void Sleep(uint32_t milliseconds) override { ::Sleep(milliseconds); }
    LocalTime Now() override {
        SYSTEMTIME st{};
        ::GetLocalTime(&st);
        return LocalTime{st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds};
    }
};

} // namespace

ClockSource& SystemClock() {
    static Win32Clock clock;
    return clock;
}

} // namespace platform
