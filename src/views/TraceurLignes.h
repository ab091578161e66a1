// Thin solid lines written straight into a 32-bit picture.
//
// Qt's raster painter draws a one-pixel solid pen without antialiasing
// with a fixed-point line stepper, but hands every pixel to its general
// blending code, which costs tens of nanoseconds a pixel: a drawing of a
// million segments seen whole spends most of its redraw there. This
// tracer steps the lines the same way and stores the pen's colour
// directly, so that the picture comes out pixel for pixel as the painter's
// own:
//   - a line is clipped to the picture widened by a pixel on each side,
//     and its ends are taken in 1/64 of a pixel;
//   - a line steps along its longer axis from the pixel centre nearest to
//     its first end up to, not including, the one nearest to its last;
//   - a line of no length marks the pixel nearest its point;
//   - within one batch, a line that goes back along the axis of the line
//     drawn before it starts half a pixel earlier, so that a zigzag leaves
//     no gap.
// It applies only where the painter's own result is a plain store of an
// opaque colour: see Sur().
#pragma once

#include <QLineF>

#include <cstddef>
#include <cstdint>
#include <optional>

class QPainter;
class QPen;

class TraceurLignes {
public:
    // `pixels` is the first row of a picture of `largeur` x `hauteur`
    // pixels, rows `pasLigne` pixels apart; `couleur` the pixel value
    // stored.
    TraceurLignes(uint32_t* pixels, std::ptrdiff_t pasLigne, int largeur, int hauteur, uint32_t couleur);

    // Draws one batch of lines, as one QPainter::drawLines call does.
    void Tracer(const QLineF* lignes, std::size_t n);

    // A tracer over the painter's picture, when the painter, about to draw
    // lines with `plume`, would only store the pen's opaque colour into a
    // 32-bit picture without clipping, transform or blending: the tracer
    // then draws the same pixels. None otherwise.
    static std::optional<TraceurLignes> Sur(QPainter& peintre, const QPen& plume);

private:
    void Point(double x, double y);
    void Ligne(double x1, double y1, double x2, double y2);
    // Steps a line along its longer axis (the rows when steep), its ends
    // in 1/64 of a pixel along (a) and across (b) that axis.
    template <bool Raide>
    void Parcourir(int a1, int b1, int a2, int b2);

    uint32_t* fPixels;
    std::ptrdiff_t fPasLigne;
    int fLargeur;
    int fHauteur;
    uint32_t fCouleur;
    // The way the last line that marked pixels went (kVers...), or 0.
    int fSens = 0;
};
