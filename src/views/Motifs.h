// The 8 x 8 fill patterns, numbered from 0, shared by the screen fills and
// the OpenGL textures so that a pattern number looks the same in both.
// Pattern 0 is solid; a number beyond the table is solid too.
#pragma once

#include <cstdint>

namespace kiv::views {

inline constexpr uint32_t kNbMotifs = 16;

// The eight rows of pattern n, top row first; the most significant bit of a
// row is its leftmost pixel. Null for a solid pattern.
const uint8_t* Motif(uint32_t n);

}  // namespace kiv::views
