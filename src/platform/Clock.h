#pragma once
// Time for the driver's waits and the trace log's stamps. Tests install a virtual clock, so every
// wait is exact and costs no real time.
#include <cstdint>

namespace platform {

// Local calendar time to the millisecond.
struct LocalTime {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

class ClockSource {
public:
    virtual ~ClockSource() = default;
    // Milliseconds since some start, 32 bits, wrapping like the system tick count.
    virtual uint32_t TickCount() = 0;
    virtual void Sleep(uint32_t milliseconds) = 0;
    virtual LocalTime Now() = 0;
};

uint32_t TickCount();
void Sleep(uint32_t milliseconds);
LocalTime Now();

// Replaces the system clock until called again with nullptr. The caller keeps ownership.
void InstallClock(ClockSource* clock);

// A clock that moves only when told to (or when the code under test sleeps). Its calendar time is a
// start time plus the ticks elapsed since installation.
class VirtualClock : public ClockSource {
public:
    explicit VirtualClock(uint32_t startTick = 0, LocalTime startTime = {2009, 3, 17, 10, 0, 0, 0});
    uint32_t TickCount() override { return tick_; }
    void Sleep(uint32_t milliseconds) override { Advance(milliseconds); }
    LocalTime Now() override;

    void Advance(uint32_t milliseconds);
    uint64_t Elapsed() const { return elapsed_; } // total milliseconds advanced, without wrapping

private:
    uint32_t tick_;
    uint64_t elapsed_ = 0;
    LocalTime start_;
};

// Installs a clock for the lifetime of the guard (tests).
class ScopedClock {
public:
    explicit ScopedClock(ClockSource& clock) { InstallClock(&clock); }
    ~ScopedClock() { InstallClock(nullptr); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

} // namespace platform
