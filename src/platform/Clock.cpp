#include "platform/Clock.h"

#include <chrono>

namespace kiv::platform {

namespace {
Clock* gInstalled = nullptr;
}

std::time_t SystemClock::Now() { return std::time(nullptr); }

uint64_t SystemClock::Microseconds() {
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

uint32_t SystemClock::Ticks() {
    return static_cast<uint32_t>(Microseconds() * 60 / 1000000);
}

Clock& GetClock() {
    static SystemClock defaults;
    return gInstalled != nullptr ? *gInstalled : defaults;
}

void SetClock(Clock* clock) { gInstalled = clock; }

}  // namespace kiv::platform
