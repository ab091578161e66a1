// The back end a drawing device renders through: a graphics context with a
// pen (dash, width, colour), a current path that is stroked as a whole, and
// fills.
//
// Coordinates are device units: doubles, x to the right, y downwards, origin
// at the top-left corner of the drawing area. Pen changes take effect when
// the path is stroked or a fill is made, as on any stroking context: a path
// built under one pen and stroked after a change is stroked with the new pen.
#pragma once

#include <cstdint>

class QImage;
class QPoint;
class QRect;
class QRegion;

// One line of text in device units. The baseline starts at (x, y) and runs at
// `angle` (radians, counter-clockwise on the screen); the characters' upright
// runs at `angle + inclinaison`, so that an inclination of pi/2 is upright
// text, another a slanted one, and one beyond pi a mirrored one. `taille` is
// the font size, `etirement` the horizontal stretch of the characters.
// With `justification` above 0 the line is spread to that width along the
// baseline (device units), at its blanks or, without any, between its
// characters.
struct LigneTexteDevice {
    double x = 0.0;
    double y = 0.0;
    double taille = 0.0;
    double etirement = 1.0;
    double angle = 0.0;
    double inclinaison = 1.5707963267948966;
    double justification = 0.0;
    // Font name as stored (Mac Roman) and face bits of the text style.
    const char* police = nullptr;
    int16_t face = 0;
    const char16_t* texte = nullptr;
    int32_t longueur = 0;
};

class SurfaceDessin {
public:
    virtual ~SurfaceDessin() = default;

    // Opens the surface for a drawing pass; false when it cannot be drawn
    // into (the device then draws nothing).
    virtual bool Ouvrir() = 0;
    // Ends the pass: whatever was stroked or filled is on the surface; a path
    // not stroked is dropped.
    virtual void Fermer() = 0;
    // Brings the surface up to date with everything stroked and filled.
    virtual void Flush() = 0;
    // Clears the whole surface to transparent (the cursor-cross overlay).
    virtual void Vider() = 0;

    // Dash lengths in device units, alternately drawn and skipped, phase 0;
    // n = 0 is a solid line.
    virtual void SetTirets(const float* longueurs, int n) = 0;
    // Line width in device units.
    virtual void SetEpaisseur(double epaisseur) = 0;
    // Stroke and fill colour, 0xRRGGBB, opaque.
    virtual void SetCouleur(uint32_t rgb) = 0;
    // The fill pattern of the fills that follow (views/Motifs.h; 0 solid).
    virtual void SetMotif(uint32_t /*motif*/) {}

    // Starts a new, empty path.
    virtual void DebutChemin() = 0;
    // Moves the path's current point without drawing.
    virtual void Deplacer(double x, double y) = 0;
    // Adds the segment to the path: it continues the current sub-path when
    // (x0, y0) is the current point, else starts a new one there.
    virtual void Ligne(double x0, double y0, double x1, double y1) = 0;
    // Adds the arc of the circle (cx, cy, rayon) from angle debut to fin,
    // counter-clockwise on the screen (radians from the x axis, y up).
    virtual void Arc(double cx, double cy, double rayon, double debut, double fin) = 0;
    // Strokes the path with the pen and empties it.
    virtual void Tracer() = 0;

    // Fills the closed polygon of n points (x, y pairs) in the colour.
    virtual void RemplirPolygone(const double* xy, int n) = 0;
    // Fills the rectangle in the colour.
    virtual void RemplirRect(double gauche, double haut, double droite, double bas) = 0;
    // Fills the rectangle in the given colour; the pen is not changed.
    virtual void EffacerRect(double gauche, double haut, double droite, double bas, uint32_t rgb) = 0;
    // Draws a line of text in the colour; a surface without fonts draws
    // nothing.
    virtual void Texte(const LigneTexteDevice& /*ligne*/) {}

    // Limits what is drawn next to the closed polygon of n points (x, y
    // pairs), within the clip already in force, until FinClip.
    virtual void DebutClip(const double* /*xy*/, int /*n*/) {}
    virtual void FinClip() {}
    // Draws the picture onto the parallelogram whose corners are the
    // images of its top-left, top-right and bottom-left corners (x, y
    // pairs); with `multiplier` its colours multiply those below (white
    // leaves them as they are).
    virtual void Image(const QImage& /*image*/, const double* /*coins*/, bool /*multiplier*/) {}
    // Copies the pixels of `source` (a view's picture) inside `rect`
    // (device units) moved by `decalage`, limited to `masque`; the part of
    // `masque` the moved rectangle does not cover is filled with `fond`.
    // False on a surface that keeps no pixels.
    virtual bool CopierPixels(const QImage& /*source*/, const QRect& /*rect*/, const QPoint& /*decalage*/,
                              const QRegion& /*masque*/, uint32_t /*fond*/) {
        return false;
    }
};
