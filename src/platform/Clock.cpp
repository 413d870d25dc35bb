/*
 * Routes tick counts, waits and local time through one replaceable clock, and implements the clock
 * that tests move by hand. The free functions ask Current() at each call, so an installed clock
 * takes effect at once and nullptr brings the system one back.
 */
#include "platform/Clock.h"

#include "platform/Backend.h"

#include <ctime>

namespace platform {

namespace {

class SystemClock : public ClockSource {
public:
    uint32_t TickCount() override { return backend::TickCount(); }
    void Sleep(uint32_t milliseconds) override { backend::Sleep(milliseconds); }
    LocalTime Now() override { return backend::Now(); }
};

ClockSource* installed = nullptr;
ClockSource& Current() {
    static SystemClock system;
    return installed ? *installed : system;
}

} // namespace

uint32_t TickCount() {
    return Current().TickCount();
}
void Sleep(uint32_t milliseconds) {
    Current().Sleep(milliseconds);
}
LocalTime Now() {
    return Current().Now();
}
void InstallClock(ClockSource* clock) {
    installed = clock;
}

VirtualClock::VirtualClock(uint32_t startTick, LocalTime startTime) : tick_(startTick), start_(startTime) {}

void VirtualClock::Advance(uint32_t milliseconds) {
    tick_ += milliseconds; // wraps like the system's
    elapsed_ += milliseconds;
}

LocalTime VirtualClock::Now() {
    std::tm tm{};
    tm.tm_year = start_.year - 1900;
    tm.tm_mon = start_.month - 1;
    tm.tm_mday = start_.day;
    // Uses elapsed_ because tick_ wraps after 2^32 ms, about 49.7 days. From 23:59:59.500, 600 ms
    // more give ms = 1100 and seconds = 86400: the next day, 00:00:00.100.
    uint64_t ms = start_.millisecond + elapsed_;
    uint64_t seconds = start_.second + start_.minute * 60ull + start_.hour * 3600ull + ms / 1000;
    tm.tm_mday += int(seconds / 86400);
    seconds %= 86400;
    // Noon keeps a daylight-saving shift from moving the date; the time of day comes from seconds
    // instead.
    tm.tm_hour = 12;
    std::time_t t = std::mktime(&tm); // normalises the day past the month's end
    std::tm day = backend::LocalCalendarTime(t);
    return LocalTime{day.tm_year + 1900,     day.tm_mon + 1,    day.tm_mday,   int(seconds / 3600),
                     int(seconds / 60 % 60), int(seconds % 60), int(ms % 1000)};
}

} // namespace platform
