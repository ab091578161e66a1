// Time as the core sees it: the calendar time, a microsecond counter and the
// sixtieth-of-a-second ticks that long walks use to pace keyboard polling.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>

namespace kiv::platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the Unix epoch.
    virtual std::time_t Now() = 0;
    // Microseconds since an arbitrary fixed origin; never goes back.
    virtual uint64_t Microseconds() = 0;
    // Ticks (1/60 s) since an arbitrary fixed origin; never goes back.
    virtual uint32_t Ticks() = 0;
};

// The system's monotonic clock read at the resolution of the scheduler's
// tick (a few milliseconds), for the pacing of long walks that ask the time
// between elements: far cheaper to read than std::chrono::steady_clock.
// Meets the standard clock requirements.
struct CoarseSteadyClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<CoarseSteadyClock>;
    static constexpr bool is_steady = true;
    static time_point now() noexcept;
};

// The system clock; its ticks are read from the coarse clock.
class SystemClock : public Clock {
public:
    std::time_t Now() override;
    uint64_t Microseconds() override;
    uint32_t Ticks() override;
};

// A clock that only moves when told to; for tests.
class ManualClock : public Clock {
public:
    std::time_t Now() override { return now; }
    uint64_t Microseconds() override { return micros; }
    uint32_t Ticks() override { return static_cast<uint32_t>(micros * 60 / 1000000); }

    void Advance(uint64_t microseconds) { micros += microseconds; }

    std::time_t now = 0;
    uint64_t micros = 0;
};

// The clock in use; the system clock unless another is installed. The object
// given stays owned by the caller; nullptr restores the default.
Clock& GetClock();
void SetClock(Clock* clock);

}  // namespace kiv::platform
