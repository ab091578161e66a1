#include "platform/Clock.h"

#include <gtest/gtest.h>

using namespace kiv::platform;

TEST(Clock, SystemCountersNeverGoBack) {
    SystemClock clock;
    const uint64_t a = clock.Microseconds();
    const uint32_t ta = clock.Ticks();
    const uint64_t b = clock.Microseconds();
    EXPECT_LE(a, b);
    EXPECT_LE(ta, clock.Ticks());
    EXPECT_GT(clock.Now(), 1600000000);  // after 2020
}

// The ticks come from the coarse clock, the microseconds from the precise
// one: both count from the same origin and the coarse one lags by no more
// than a few milliseconds, less than a tick.
TEST(Clock, TicksAndMicrosecondsTellTheSameTime) {
    SystemClock clock;
    const uint64_t avant = clock.Microseconds();
    const uint32_t ticks = clock.Ticks();
    const uint64_t apres = clock.Microseconds();
    EXPECT_LE(ticks, apres * 60 / 1000000);
    EXPECT_GE(ticks + 1, avant * 60 / 1000000);
    const auto c0 = CoarseSteadyClock::now();
    const auto c1 = CoarseSteadyClock::now();
    EXPECT_LE(c0, c1);
}

TEST(Clock, ManualClockDrivesTheInstalledClock) {
    ManualClock manual;
    SetClock(&manual);
    EXPECT_EQ(GetClock().Ticks(), 0u);
    manual.Advance(1000000);  // one second is sixty ticks
    EXPECT_EQ(GetClock().Ticks(), 60u);
    EXPECT_EQ(GetClock().Microseconds(), 1000000u);
    SetClock(nullptr);
    EXPECT_NE(&GetClock(), &manual);
}
