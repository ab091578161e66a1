#include "views/TraceurLignes.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>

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

// Clips a line to the rectangle from (xmin, ymin) to (xmax, ymax); false
// when nothing of it is left.
bool Couper(double& x1, double& y1, double& x2, double& y2, double xmin, double ymin, double xmax,
            double ymax) {
    if (x1 < xmin) {
        if (x2 <= xmin)
            return false;
        y1 += (y2 - y1) / (x2 - x1) * (xmin - x1);
        x1 = xmin;
    } else if (x1 > xmax) {
        if (x2 >= xmax)
            return false;
        y1 += (y2 - y1) / (x2 - x1) * (xmax - x1);
        x1 = xmax;
    }
    if (x2 < xmin) {
        y2 += (y2 - y1) / (x2 - x1) * (xmin - x2);
        x2 = xmin;
    } else if (x2 > xmax) {
        y2 += (y2 - y1) / (x2 - x1) * (xmax - x2);
        x2 = xmax;
    }
    if (y1 < ymin) {
        if (y2 <= ymin)
            return false;
        x1 += (x2 - x1) / (y2 - y1) * (ymin - y1);
        y1 = ymin;
    } else if (y1 > ymax) {
        if (y2 >= ymax)
            return false;
        x1 += (x2 - x1) / (y2 - y1) * (ymax - y1);
        y1 = ymax;
    }
    if (y2 < ymin) {
        x2 += (x2 - x1) / (y2 - y1) * (ymin - y2);
        y2 = ymin;
    } else if (y2 > ymax) {
        x2 += (x2 - x1) / (y2 - y1) * (ymax - y2);
        y2 = ymax;
    }
    return true;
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
    int x1 = En64(rx1), y1 = En64(ry1), x2 = En64(rx2), y2 = En64(ry2);
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    if (dy > dx) {
        // Steep: one pixel a row.
        int sens = kVersLeBas;
        bool renverse = false;
        if (y1 > y2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
            sens = kVersLeHaut;
            renverse = true;
        }
        const int64_t pas = int64_t(x2 - x1) * 65536 / (y2 - y1);
        int64_t x = int64_t(x1) * 1024;
        if ((fSens ^ kAxeVertical) == sens) {
            // Back along the same axis: the line's own start moves half a
            // pixel back.
            if (renverse) {
                y2 += 32;
            } else {
                y1 -= 32;
                x -= pas >> 1;
            }
        }
        int y = (y1 + 32) >> 6;
        const int fin = (y2 + 32) >> 6;
        if (y == fin)
            return;
        x += (int64_t(y) * 64 + (pas > 0 ? 32 : 0) - y1) * pas >> 6;
        fSens = sens;
        const int64_t dernier = x + int64_t(fin - y - 1) * pas;
        if (y >= 0 && fin <= fHauteur && std::min(x, dernier) >= 0 &&
            (std::max(x, dernier) >> 16) < fLargeur) {
            uint32_t* ligne = fPixels + std::ptrdiff_t(y) * fPasLigne;
            for (; y < fin; ++y, ligne += fPasLigne, x += pas)
                ligne[x >> 16] = fCouleur;
        } else {
            for (; y < fin; ++y, x += pas)
                Pixel(static_cast<int>(x >> 16), y);
        }
    } else {
        // Flat: one pixel a column.
        if (dx == 0)
            return;
        int sens = kVersLaDroite;
        bool renverse = false;
        if (x1 > x2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
            sens = kVersLaGauche;
            renverse = true;
        }
        const int64_t pas = int64_t(y2 - y1) * 65536 / (x2 - x1);
        int64_t y = int64_t(y1) * 1024;
        if ((fSens ^ kAxeHorizontal) == sens) {
            if (renverse) {
                x2 += 32;
            } else {
                x1 -= 32;
                y -= pas >> 1;
            }
        }
        int x = (x1 + 32) >> 6;
        const int fin = (x2 + 32) >> 6;
        if (x == fin)
            return;
        y += (int64_t(x) * 64 + (pas > 0 ? 32 : 0) - x1) * pas >> 6;
        fSens = sens;
        const int64_t dernier = y + int64_t(fin - x - 1) * pas;
        if (x >= 0 && fin <= fLargeur && std::min(y, dernier) >= 0 &&
            (std::max(y, dernier) >> 16) < fHauteur) {
            for (; x < fin; ++x, y += pas)
                fPixels[(y >> 16) * fPasLigne + x] = fCouleur;
        } else {
            for (; x < fin; ++x, y += pas)
                Pixel(x, static_cast<int>(y >> 16));
        }
    }
}

bool TraceurLignes::Convient(QPainter& peintre, const QPen& plume, uint32_t*& pixels,
                             std::ptrdiff_t& pasLigne, int& largeur, int& hauteur, uint32_t& couleur) {
    if (!peintre.isActive() || peintre.paintEngine() == nullptr ||
        peintre.paintEngine()->type() != QPaintEngine::Raster || peintre.device() == nullptr ||
        peintre.device()->devType() != QInternal::Image)
        return false;
    auto* image = static_cast<QImage*>(peintre.device());
    const QImage::Format format = image->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        return false;
    if (image->devicePixelRatio() != 1.0 || peintre.deviceTransform().type() != QTransform::TxNone ||
        peintre.combinedTransform().type() != QTransform::TxNone || peintre.hasClipping() ||
        !peintre.paintEngine()->systemClip().isEmpty() || peintre.opacity() != 1.0 || peintre.testRenderHint(QPainter::Antialiasing))
        return false;
    const QPainter::CompositionMode mode = peintre.compositionMode();
    if (mode != QPainter::CompositionMode_SourceOver && mode != QPainter::CompositionMode_Source)
        return false;
    if (plume.style() != Qt::SolidLine || plume.capStyle() != Qt::FlatCap ||
        plume.brush().style() != Qt::SolidPattern || !plume.brush().transform().isIdentity() ||
        !(plume.widthF() == 0.0 || plume.widthF() == 1.0))
        return false;  // a pen thinner than a pixel draws translucent
    const QColor c = plume.color();
    if (c.spec() != QColor::Rgb || c.rgba64().alpha() != 65535)
        return false;
    // Rows of whole, aligned pixels.
    if (image->bytesPerLine() % 4 != 0 || reinterpret_cast<std::uintptr_t>(image->constBits()) % 4 != 0)
        return false;
    // The rows as the painter writes them, without a copy of the picture.
    pixels = reinterpret_cast<uint32_t*>(image->bits());
    pasLigne = static_cast<std::ptrdiff_t>(image->bytesPerLine() / 4);
    largeur = image->width();
    hauteur = image->height();
    couleur = c.rgba();
    return pixels != nullptr && largeur > 0 && hauteur > 0;
}
