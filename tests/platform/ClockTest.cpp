/*
 * Puts a VirtualClock in force through a ScopedClock, so that TickCount, Sleep and Now answer from
 * it and time passes only when a test says so. The cases follow the 32-bit tick over its wrap and
 * the calendar over the ends of days, months and years. When the scope ends, the system clock
 * answers again; the last test uses that one and really waits.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {
bool Same(const LocalTime& a, const LocalTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
           a.minute == b.minute && a.second == b.second && a.millisecond == b.millisecond;
}
} // namespace

TEST(VirtualClock, TicksWrapLikeTheSystemCounter) {
    VirtualClock clock(0xFFFFFFF0u);
    ScopedClock scoped(clock);
    EXPECT_EQ(TickCount(), 0xFFFFFFF0u);
    // Sleeping moves the virtual tick: 0xFFFFFFF0 + 0x20 is 0x100000010, of which 32 bits keep
    // 0x10.
    Sleep(0x20);
    EXPECT_EQ(TickCount(), 0x10u);
    EXPECT_EQ(uint32_t(TickCount() - 0xFFFFFFF0u), 0x20u); // unsigned difference across the wrap
    clock.Advance(5);
    EXPECT_EQ(TickCount(), 0x15u);
    // Elapsed counts from the clock's start, not from tick zero: 0x20 slept and 5 advanced make
    // 0x25.
    EXPECT_EQ(clock.Elapsed(), 0x25u);
}

TEST(VirtualClock, CalendarTimeMovesWithTheTicks) {
    struct Case {
        LocalTime start;
        uint32_t advance;
        LocalTime expected;
    } cases[] = {
        {{2009, 3, 17, 10, 0, 0, 0}, 0, {2009, 3, 17, 10, 0, 0, 0}},
        {{2009, 3, 17, 10, 0, 0, 0}, 1234, {2009, 3, 17, 10, 0, 1, 234}},
        {{2009, 3, 17, 23, 59, 59, 990}, 20, {2009, 3, 18, 0, 0, 0, 10}},
        {{2009, 12, 31, 23, 59, 59, 999}, 1, {2010, 1, 1, 0, 0, 0, 0}},
        {{2008, 2, 28, 23, 0, 0, 0}, 3600000, {2008, 2, 29, 0, 0, 0, 0}},
        {{2009, 2, 28, 23, 0, 0, 0}, 3600000, {2009, 3, 1, 0, 0, 0, 0}},
        {{2009, 3, 17, 10, 0, 0, 0}, 86400000u * 40, {2009, 4, 26, 10, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The start tick of 7 must not show in the result: the calendar moves by the milliseconds
        // passed, not by the tick's value.
        VirtualClock clock(7, c.start);
        ScopedClock scoped(clock);
        clock.Advance(c.advance);
        LocalTime now = Now();
        EXPECT_TRUE(Same(now, c.expected))
            << now.year << "-" << now.month << "-" << now.day << " " << now.hour << ":" << now.minute << ":"
            << now.second << "." << now.millisecond;
    }
}

TEST(VirtualClock, ScopedClockPutsTheSystemClockBack) {
    VirtualClock clock(0, {1999, 1, 1, 0, 0, 0, 0});
    {
        ScopedClock scoped(clock);
        EXPECT_EQ(Now().year, 1999);
    }
    EXPECT_GE(Now().year, 2020);
}

TEST(SystemClock, GivesASaneLocalTimeAndAMovingTick) {
    LocalTime now = Now();
    EXPECT_GE(now.year, 2020);
    EXPECT_TRUE(now.month >= 1 && now.month <= 12);
    EXPECT_TRUE(now.day >= 1 && now.day <= 31);
    EXPECT_TRUE(now.hour >= 0 && now.hour <= 23);
    EXPECT_TRUE(now.millisecond >= 0 && now.millisecond <= 999);
    // The tick moves in steps of the system timer (about 16 ms on Windows), not every millisecond.
    const uint32_t start = TickCount();
    // The limit of 1000 sleeps makes a tick that stands still fail the check below instead of
    // hanging the run.
    for (int waited = 0; waited < 1000 && TickCount() == start; ++waited)
        Sleep(1);
    EXPECT_NE(TickCount(), start);
}
