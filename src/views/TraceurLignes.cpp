#include "views/TraceurLignes.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

// The ways a line goes along its longer axis.
constexpr int kVersLeBas = 0x1;
constexpr int kVersLeHaut = 0x2;
constexpr int kVersLaDroite = 0x4;
constexpr int kVersLaGauche = 0x8;
constexpr int kAxeVertical = kVersLeBas | kVersLeHaut;
constexpr int kAxeHorizontal = kVersLaDroite | kVersLaGauche;

// Beyond this a clipped end is not a place in the picture (a line that
// misses it by its corner) and the line marks nothing.
constexpr double kLimite = double(1 << 23);

// Coordinates in 1/64 of a pixel, truncated as the painter does.
inline int En64(double v) {
    return static_cast<int>(v * 64.);
}

// Clips a line to the band from `min` to `max` along its first coordinate
// (u), moving the other (v) along the line; false when nothing is left.
bool CouperBande(double& u1, double& v1, double& u2, double& v2, double min, double max) {
    if (u1 < min) {
        if (u2 <= min)
            return false;
        v1 += (v2 - v1) / (u2 - u1) * (min - u1);
        u1 = min;
    } else if (u1 > max) {
        if (u2 >= max)
            return false;
        v1 += (v2 - v1) / (u2 - u1) * (max - u1);
        u1 = max;
    }
    if (u2 < min) {
        v2 += (v2 - v1) / (u2 - u1) * (min - u2);
        u2 = min;
    } else if (u2 > max) {
        v2 += (v2 - v1) / (u2 - u1) * (max - u2);
        u2 = max;
    }
    return true;
}

// Clips a line to the rectangle from (xmin, ymin) to (xmax, ymax), across
// x first; false when nothing of it is left.
bool Couper(double& x1, double& y1, double& x2, double& y2, double xmin, double ymin, double xmax,
            double ymax) {
    return CouperBande(x1, y1, x2, y2, xmin, xmax) && CouperBande(y1, x1, y2, x2, ymin, ymax);
}

bool DansLaLimite(double v) {
    return v > -kLimite && v < kLimite;  // false for NaN
}

}  // namespace

TraceurLignes::TraceurLignes(uint32_t* pixels, std::ptrdiff_t pasLigne, int largeur, int hauteur,
                             uint32_t couleur)
    : fPixels(pixels), fPasLigne(pasLigne), fLargeur(largeur), fHauteur(hauteur), fCouleur(couleur) {}

void TraceurLignes::Tracer(const QLineF* lignes, std::size_t n) {
    fSens = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const QLineF& l = lignes[i];
        // Ends equal as points compare (to about a part in 10^12) make a
        // point, as they do for the painter.
        if (l.p1() == l.p2())
            Point(l.x1(), l.y1());
        else
            Ligne(l.x1(), l.y1(), l.x2(), l.y2());
    }
}

void TraceurLignes::Point(double x, double y) {
    // The nearest pixel, halves away from zero.
    const double px = std::trunc(x >= 0.0 ? x + 0.5 : x - 0.5), py = std::trunc(y >= 0.0 ? y + 0.5 : y - 0.5);
    if (px >= 0 && px < fLargeur && py >= 0 && py < fHauteur)
        fPixels[static_cast<std::ptrdiff_t>(py) * fPasLigne + static_cast<std::ptrdiff_t>(px)] = fCouleur;
}

void TraceurLignes::Ligne(double rx1, double ry1, double rx2, double ry2) {
    if (!Couper(rx1, ry1, rx2, ry2, -1.0, -1.0, fLargeur + 1.0, fHauteur + 1.0))
        return;
    if (!DansLaLimite(rx1) || !DansLaLimite(ry1) || !DansLaLimite(rx2) || !DansLaLimite(ry2))
        return;
    const int x1 = En64(rx1), y1 = En64(ry1), x2 = En64(rx2), y2 = En64(ry2);
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    if (dy > dx)
        Parcourir<true>(y1, x1, y2, x2);
    else if (dx != 0)
        Parcourir<false>(x1, y1, x2, y2);
}

template <bool Raide>
void TraceurLignes::Parcourir(int a1, int b1, int a2, int b2) {
    constexpr int kAxe = Raide ? kAxeVertical : kAxeHorizontal;
    int sens = Raide ? kVersLeBas : kVersLaDroite;
    bool renverse = false;
    if (a1 > a2) {
        std::swap(a1, a2);
        std::swap(b1, b2);
        sens = Raide ? kVersLeHaut : kVersLaGauche;
        renverse = true;
    }
    // Across the line, in 1/65536 of a pixel, and its step a pixel along.
    const int64_t pas = int64_t(b2 - b1) * 65536 / (a2 - a1);
    int64_t b = int64_t(b1) * 1024;
    if ((fSens ^ kAxe) == sens) {
        // Back along the same axis: the line's own start moves half a
        // pixel back.
        if (renverse) {
            a2 += 32;
        } else {
            a1 -= 32;
            b -= pas >> 1;
        }
    }
    int a = (a1 + 32) >> 6;
    const int fin = (a2 + 32) >> 6;
    if (a == fin)
        return;
    b += (int64_t(a) * 64 + (pas > 0 ? 32 : 0) - a1) * pas >> 6;
    fSens = sens;
    const int limiteA = Raide ? fHauteur : fLargeur, limiteB = Raide ? fLargeur : fHauteur;
    const auto place = [this](int64_t le, int64_t en) {
        return Raide ? le * fPasLigne + en : en * fPasLigne + le;
    };
    const int64_t dernier = b + int64_t(fin - a - 1) * pas;
    if (a >= 0 && fin <= limiteA && std::min(b, dernier) >= 0 && (std::max(b, dernier) >> 16) < limiteB) {
        for (; a < fin; ++a, b += pas)
            fPixels[place(a, b >> 16)] = fCouleur;
    } else {
        for (; a < fin; ++a, b += pas) {
            const int64_t c = b >> 16;
            if (a >= 0 && a < limiteA && c >= 0 && c < limiteB)
                fPixels[place(a, c)] = fCouleur;
        }
    }
}

std::optional<TraceurLignes> TraceurLignes::Sur(QPainter& peintre, const QPen& plume) {
    if (!peintre.isActive() || peintre.paintEngine() == nullptr ||
        peintre.paintEngine()->type() != QPaintEngine::Raster || peintre.device() == nullptr ||
        peintre.device()->devType() != QInternal::Image)
        return std::nullopt;
    auto* image = static_cast<QImage*>(peintre.device());
    const QImage::Format format = image->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        return std::nullopt;
    if (image->devicePixelRatio() != 1.0 || peintre.deviceTransform().type() != QTransform::TxNone ||
        peintre.combinedTransform().type() != QTransform::TxNone || peintre.hasClipping() ||
        !peintre.paintEngine()->systemClip().isEmpty() || peintre.opacity() != 1.0 ||
        peintre.testRenderHint(QPainter::Antialiasing))
        return std::nullopt;
    const QPainter::CompositionMode mode = peintre.compositionMode();
    if (mode != QPainter::CompositionMode_SourceOver && mode != QPainter::CompositionMode_Source)
        return std::nullopt;
    // A pen thinner than a pixel draws translucent.
    if (plume.style() != Qt::SolidLine || plume.capStyle() != Qt::FlatCap ||
        plume.brush().style() != Qt::SolidPattern || !plume.brush().transform().isIdentity() ||
        !(plume.widthF() == 0.0 || plume.widthF() == 1.0))
        return std::nullopt;
    const QColor c = plume.color();
    if (c.spec() != QColor::Rgb || c.rgba64().alpha() != 65535)
        return std::nullopt;
    // Rows of whole, aligned pixels.
    if (image->width() <= 0 || image->height() <= 0 || image->bytesPerLine() % 4 != 0 ||
        reinterpret_cast<std::uintptr_t>(image->constBits()) % 4 != 0)
        return std::nullopt;
    // The rows as the painter writes them, without a copy of the picture.
    auto* pixels = reinterpret_cast<uint32_t*>(image->bits());
    if (pixels == nullptr)
        return std::nullopt;
    return TraceurLignes(pixels, static_cast<std::ptrdiff_t>(image->bytesPerLine() / 4), image->width(),
                         image->height(), c.rgba());
}
