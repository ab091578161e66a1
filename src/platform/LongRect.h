// A rectangle of four 32-bit coordinates, as the window and view settings
// store it.
#pragma once

#include <cstdint>

namespace kiv::platform {

struct LongRect {
    int32_t top = 0;
    int32_t left = 0;
    int32_t bottom = 0;
    int32_t right = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool operator==(const LongRect&) const = default;
};

// A point of two 32-bit coordinates (pixels of a view).
struct LongPoint {
    int32_t h = 0;
    int32_t v = 0;
    bool operator==(const LongPoint&) const = default;
};

}  // namespace kiv::platform

// The framework's name for it.
using CLongRect_AC = kiv::platform::LongRect;
using CLongPoint_AC = kiv::platform::LongPoint;
