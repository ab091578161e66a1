/*
 * Reads calendar and monotonic time from the operating system, and keeps the pointer through which
 * a caller's clock replaces the default at the next GetClock call.
 */
#include "platform/Clock.h"

#include <time.h>

#include <chrono>

namespace kiv::platform {

namespace {
Clock* gInstalled = nullptr;
}

CoarseSteadyClock::time_point CoarseSteadyClock::now() noexcept {
    timespec t{};
#ifdef CLOCK_MONOTONIC_COARSE
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
#else
    clock_gettime(CLOCK_MONOTONIC, &t);
#endif
    return time_point(std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec));
}

std::time_t SystemClock::Now() { return std::time(nullptr); }

uint64_t SystemClock::Microseconds() {
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

// A tick is 1/60 s: the coarse clock's few milliseconds are well within it.
uint32_t SystemClock::Ticks() {
    using namespace std::chrono;
    const auto us = duration_cast<microseconds>(CoarseSteadyClock::now().time_since_epoch()).count();
    // Multiplying before dividing keeps the fraction: 50000 us gives 3000000 / 1000000 = 3 ticks,
    // where dividing first would give 0.
    return static_cast<uint32_t>(static_cast<uint64_t>(us) * 60 / 1000000);
}

// The default is built on the first call and stays available behind an installed clock.
Clock& GetClock() {
    static SystemClock defaults;
    return gInstalled != nullptr ? *gInstalled : defaults;
}

void SetClock(Clock* clock) { gInstalled = clock; }

}  // namespace kiv::platform
