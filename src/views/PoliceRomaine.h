// The Roman stroke font of the OpenGL texts (printable ASCII).
//
// Glyph coordinates are in font units: x from the glyph's left edge, y
// downwards from the font's middle line. The baseline lies at y = 9 and the
// top of the character cell at y = -16: the cell is 25 units high.
#pragma once

#include <cstdint>

namespace kiv::views {

struct GlypheRomain {
    int16_t debut;   // first point in PointsRomains()
    int16_t nombre;  // points, pen lifts included
    int16_t avance;  // advance width
};

inline constexpr int kLigneDeBaseRomaine = 9;
inline constexpr int kHautCelluleRomaine = -16;
inline constexpr int8_t kLeveRomaine = -128;

// Null outside printable ASCII.
const GlypheRomain* GlypheRomaine(unsigned char c);
const int8_t (*PointsRomains())[2];

}  // namespace kiv::views
