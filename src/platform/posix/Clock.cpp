#include "platform/Clock.h"

#include "platform/Backend.h"

#include <ctime>
#include <time.h>

namespace platform {

namespace {

class PosixClock : public ClockSource {
public:
    uint32_t TickCount() override {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return uint32_t(uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u);
    }
    void Sleep(uint32_t milliseconds) override {
        timespec ts{time_t(milliseconds / 1000), long(milliseconds % 1000) * 1000000L};
        while (nanosleep(&ts, &ts) != 0) {
        }
    }
    LocalTime Now() override {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        std::tm tm{};
        localtime_r(&ts.tv_sec, &tm);
        return LocalTime{
            tm.tm_year + 1900,        tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
            int(ts.tv_nsec / 1000000)};
    }
};

} // namespace

ClockSource& backend::SystemClock() {
    static PosixClock clock;
    return clock;
}

std::tm backend::LocalCalendarTime(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

} // namespace platform
