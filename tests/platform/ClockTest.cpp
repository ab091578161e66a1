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
