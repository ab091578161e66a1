// The line tracer against Qt's own painter: batches of lines of every kind
// (inside the picture, across its edges, far outside, of no length, chains
// that turn back, shorter than a pixel) must come out pixel for pixel as
// QPainter::drawLines draws them with a one-pixel solid pen; and the drawing
// surface uses the tracer only where the painter would do no more than it.
#include <gtest/gtest.h>

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>

#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "fakes/QtTestApplication.h"
#include "views/SurfaceQImage.h"
#include "views/TraceurLignes.h"

namespace {

// Flat caps and mitre joins are fixed here, so a caller that wants another style, cap or brush
// changes the pen afterwards or builds its own.
QPen Plume(const QColor& couleur, double largeur = 1.0) {
    return QPen(QBrush(couleur), largeur, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

QImage Blanche(int largeur, int hauteur, QImage::Format format = QImage::Format_RGB32) {
    QImage image(largeur, hauteur, format);
    // A QImage built from a size holds uninitialised pixels. Without this fill two pictures could
    // differ where no line was drawn.
    image.fill(Qt::white);
    return image;
}

// The reference picture. It uses the same colour, pen and background as ParTraceur, so a differing
// pixel can only come from which pixels the lines mark.
QImage ParQt(const std::vector<QLineF>& lignes, int largeur, int hauteur, QImage::Format format) {
    QImage image = Blanche(largeur, hauteur, format);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Plume(QColor(10, 20, 30)));
    p.drawLines(lignes.data(), static_cast<int>(lignes.size()));
    return image;
}

QImage ParTraceur(const std::vector<QLineF>& lignes, int largeur, int hauteur, QImage::Format format) {
    QImage image = Blanche(largeur, hauteur, format);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QPen plume = Plume(QColor(10, 20, 30));
    // The pen is handed to Sur and never set on the painter. Sur may refuse by returning an empty
    // optional; the expectation then fails, and the test below keeps the optional from being read,
    // leaving the picture white.
    std::optional<TraceurLignes> traceur = TraceurLignes::Sur(p, plume);
    EXPECT_TRUE(traceur.has_value());
    if (traceur)
        traceur->Tracer(lignes.data(), lignes.size());
    return image;
}

// Walks the bounds of a only, so both pictures must have the same size. pixel() converts to 32-bit
// ARGB from any format, and width() and height() count real pixels whatever the device pixel
// ratio.
int PixelsDifferents(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return n;
}

// Each kind needs its own case in Lot and, to be compared with the painter, an entry in the table
// of the first test.
enum class Sorte { Libres, Chaines, Zigzags, Courtes, Points, Lointaines, Grille, Minuscules, PresquePoints };

// A batch of 40 lines of one kind about a picture of largeur x hauteur.
std::vector<QLineF> Lot(Sorte sorte, std::mt19937& g, int largeur, int hauteur) {
    // Coordinates overshoot the picture by 30% on each side: for a width of 301 they run from
    // -90.3 to 391.3. About 62% of them fall inside, so a batch mixes lines within, across and
    // outside the edges.
    std::uniform_real_distribution<double> ux(-0.3 * largeur, 1.3 * largeur), uy(-0.3 * hauteur, 1.3 * hauteur);
    std::uniform_real_distribution<double> d(-4, 4), petit(-0.02, 0.02);
    std::vector<QLineF> lot;
    // The running end of a chain, used by Chaines and Zigzags only. It is drawn for every kind, so
    // it takes numbers from the generator even where it goes unused.
    QPointF p(ux(g), uy(g));
    for (int i = 0; i < 40; ++i) {
        switch (sorte) {
            case Sorte::Libres:
                lot.emplace_back(QPointF(ux(g), uy(g)), QPointF(ux(g), uy(g)));
                break;
            case Sorte::Chaines: {
                // The next line starts from exactly this point, so consecutive lines share an end
                // to the last bit and the pixel at the joint is put to the test.
                const QPointF q(ux(g), uy(g));
                lot.emplace_back(p, q);
                p = q;
                break;
            }
            case Sorte::Zigzags: {
                // Back and forth along one axis, the way a hatch or a
                // polyline doubling back goes.
                const bool vertical = i % 8 < 4;
                // Four vertical strokes alternate with four horizontal ones. The way back is
                // shorter than the way out: -9.3 then +9.0 leaves the end 0.3 above the start, and
                // -9.1 then +8.7 leaves it 0.4 to the left. With up to one pixel of sideways
                // drift, the turns land on changing fractions of a pixel.
                const QPointF q = vertical ? QPointF(p.x() + d(g) / 4, p.y() + (i % 2 ? 9.0 : -9.3))
                                           : QPointF(p.x() + (i % 2 ? 8.7 : -9.1), p.y() + d(g) / 4);
                lot.emplace_back(p, q);
                p = q;
                break;
            }
            case Sorte::Courtes: {
                const QPointF a(ux(g), uy(g));
                lot.emplace_back(a, a + QPointF(d(g), d(g)));
                break;
            }
            case Sorte::Points: {
                const QPointF a(ux(g), uy(g));
                // Odd lines have two identical ends; even ones are exactly vertical and 7.5 pixels
                // long, so points and real lines alternate in one batch.
                if (i % 2)
                    lot.emplace_back(a, a);
                else
                    lot.emplace_back(a, a + QPointF(0.0, 7.5));
                break;
            }
            case Sorte::Lointaines: {
                // Far beyond the picture, across it or past its corners.
                const double loin = 1e7;
                // Two random ends this far apart almost always miss a picture a few hundred pixels
                // wide. The horizontal lines, whose height is drawn near the picture, are the ones
                // that often cross it from side to side.
                std::uniform_real_distribution<double> u(-loin, loin);
                if (i % 3 == 0)
                    lot.emplace_back(QPointF(-loin, uy(g)), QPointF(loin, uy(g)));
                else if (i % 3 == 1)
                    lot.emplace_back(QPointF(u(g), u(g)), QPointF(u(g), u(g)));
                else
                    lot.emplace_back(QPointF(-5.0, -3.0 - i), QPointF(largeur + 4.0 + i, hauteur + 6.0));
                break;
            }
            case Sorte::Grille: {
                // On whole and half pixels, horizontal, vertical and at 45°.
                const double x = std::round(ux(g) * 2) / 2, y = std::round(uy(g) * 2) / 2;
                // A whole length from -16 to 16. It can be negative, which reverses the direction,
                // or zero, which gives a point.
                const double l = std::round(d(g) * 4);
                if (i % 3 == 0)
                    lot.emplace_back(x, y, x + l, y);
                else if (i % 3 == 1)
                    lot.emplace_back(x, y, x, y + l);
                else
                    lot.emplace_back(x, y, x + l, y + l);
                break;
            }
            case Sorte::PresquePoints: {
                // Ends apart by rounding noise only, as a segment seen end
                // on projects: the painter takes them for a point.
                const QPointF a(ux(g), uy(g));
                // The last variant grows with the coordinate, as rounding errors do: at x = 200
                // the ends are 2e-9 apart.
                const double bruit = i % 3 == 0 ? 1e-13 : (i % 3 == 1 ? -3e-14 : 1e-11 * a.x());
                lot.emplace_back(a, a + QPointF(bruit, i % 2 ? bruit : 0.0));
                break;
            }
            case Sorte::Minuscules: {
                // Shorter than a sixty-fourth of a pixel, or about a pixel
                // centre.
                const QPointF a(ux(g), uy(g));
                // Each offset reaches 0.02 either way, while a sixty-fourth is 0.0156, so the
                // batch holds offsets on both sides of that step.
                lot.emplace_back(a, a + QPointF(petit(g), petit(g)));
                break;
            }
        }
    }
    return lot;
}

TEST(TraceurLignes, DrawsEveryKindOfBatchAsQtsPainterDoes) {
    TestQApplication();
    struct Cas {
        Sorte sorte;
        const char* nom;
    };
    const Cas cas[] = {{Sorte::Libres, "free"},           {Sorte::Chaines, "chains"},
                       {Sorte::Zigzags, "zigzags"},       {Sorte::Courtes, "short"},
                       {Sorte::Points, "points"},         {Sorte::Lointaines, "far"},
                       {Sorte::Grille, "on the grid"},    {Sorte::Minuscules, "tiny"},
                       {Sorte::PresquePoints, "nearly points"}};
    struct Taille {
        int largeur, hauteur;
        QImage::Format format;
    };
    // The sizes of one column and one row leave nearly every line to be clipped, and the formats
    // cover pixels without alpha, with premultiplied alpha and with plain alpha.
    const Taille tailles[] = {{301, 203, QImage::Format_RGB32},
                              {64, 480, QImage::Format_ARGB32_Premultiplied},
                              {1, 40, QImage::Format_RGB32},
                              {37, 1, QImage::Format_ARGB32}};
    // The fixed seed makes runs repeatable. One generator serves all the cases in turn, so adding
    // or reordering a size or a kind changes the batches of those after it.
    std::mt19937 g(2026);
    for (const Taille& t : tailles)
        for (const Cas& c : cas) {
            int differents = 0, lots = 0;
            for (int essai = 0; essai < 150; ++essai) {
                // The batch is made once and given to both sides; two calls to Lot would yield
                // different lines.
                const std::vector<QLineF> lot = Lot(c.sorte, g, t.largeur, t.hauteur);
                // Counts batches with at least one wrong pixel, not the pixels themselves, so the
                // message tells how widespread a difference is.
                differents += PixelsDifferents(ParQt(lot, t.largeur, t.hauteur, t.format),
                                               ParTraceur(lot, t.largeur, t.hauteur, t.format)) != 0
                                  ? 1
                                  : 0;
                ++lots;
            }
            EXPECT_EQ(differents, 0) << c.nom << " in " << t.largeur << " x " << t.hauteur << ": "
                                     << differents << " of " << lots << " batches differ";
        }
}

TEST(TraceurLignes, LinesBeyondNumbersMarkNothing) {
    TestQApplication();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The first four lines hold a NaN or an infinity. The last two are finite but extreme: the
    // width of the last, 2e308, overflows a double when its ends are subtracted.
    const std::vector<QLineF> lot = {{nan, 5, 20, 5},   {5, nan, 5, 30},    {-inf, 10, inf, 10},
                                     {3, 3, 3, inf},    {1e300, 1, -1e300, 2}, {-1e308, -1e308, 1e308, 1e308}};
    QImage image = ParTraceur(lot, 40, 40, QImage::Format_RGB32);
    // The finite lines are clipped as the painter clips them.
    QImage attendue = ParQt({lot[4], lot[5]}, 40, 40, QImage::Format_RGB32);
    // The expected picture holds the two finite lines alone, so equality also proves that the
    // other four left no pixel.
    EXPECT_EQ(PixelsDifferents(image, attendue), 0);
}

// The surface's strokes, drawn with the painter set as each case sets it,
// against the painter's own drawLines with the same pen.
TEST(TraceurLignes, TheSurfaceDrawsAsThePainterInEveryPainterState) {
    TestQApplication();
    std::mt19937 g(7);
    std::vector<QLineF> lot;
    for (Sorte s : {Sorte::Libres, Sorte::Zigzags, Sorte::Courtes, Sorte::Points})
        for (const QLineF& l : Lot(s, g, 120, 90))
            lot.push_back(l);
    struct Cas {
        const char* nom;
        QImage::Format format;
        double ratio;
        bool tracee;  // whether the tracer may draw it
        void (*regler)(QPainter&);
    };
    const Cas cas[] = {
        {"plain", QImage::Format_RGB32, 1.0, true, [](QPainter&) {}},
        {"premultiplied", QImage::Format_ARGB32_Premultiplied, 1.0, true, [](QPainter&) {}},
        {"16 bits", QImage::Format_RGB16, 1.0, false, [](QPainter&) {}},
        {"clipped", QImage::Format_RGB32, 1.0, false,
         [](QPainter& p) { p.setClipRect(QRect(10, 10, 50, 40)); }},
        {"moved", QImage::Format_RGB32, 1.0, false, [](QPainter& p) { p.translate(3.5, -2.25); }},
        {"turned", QImage::Format_RGB32, 1.0, false, [](QPainter& p) { p.rotate(20); }},
        {"half seen", QImage::Format_RGB32, 1.0, false, [](QPainter& p) { p.setOpacity(0.5); }},
        {"xor", QImage::Format_RGB32, 1.0, false,
         [](QPainter& p) { p.setCompositionMode(QPainter::RasterOp_SourceXorDestination); }},
        {"smoothed", QImage::Format_RGB32, 1.0, false,
         [](QPainter& p) { p.setRenderHint(QPainter::Antialiasing, true); }},
        {"high density", QImage::Format_RGB32, 2.0, false, [](QPainter&) {}},
    };
    for (const Cas& c : cas) {
        QImage parSurface(120, 90, c.format);
        parSurface.setDevicePixelRatio(c.ratio);
        parSurface.fill(Qt::white);
        // Copied after the ratio and the fill are set, so both pictures start out identical.
        QImage parQt = parSurface.copy();
        QPen plume;
        {
            QPainter p(&parSurface);
            c.regler(p);
            // The hint is noted before Ouvrir and set again after it, so the smoothed case is
            // drawn smoothed whatever Ouvrir does to the hint.
            const bool lisse = p.testRenderHint(QPainter::Antialiasing);
            SurfaceQImage surface(&p);
            ASSERT_TRUE(surface.Ouvrir()) << c.nom;
            if (lisse)
                p.setRenderHint(QPainter::Antialiasing, true);
            surface.SetCouleur(0x3366CC);
            surface.DebutChemin();
            for (const QLineF& l : lot)
                surface.Ligne(l.x1(), l.y1(), l.x2(), l.y2());
            surface.Tracer();
            surface.Flush();
            // The pen is taken from the surface while it is still open, and the reference painter
            // below draws with that very pen.
            plume = surface.GetPlume();
            // Asked before Fermer, with the painter still as the strokes found it. Equal pixels
            // alone would not show whether the tracer accepts this state.
            EXPECT_EQ(TraceurLignes::Sur(p, plume).has_value(), c.tracee) << c.nom;
            surface.Fermer();
        }
        {
            QPainter p(&parQt);
            c.regler(p);
            p.setPen(plume);
            p.drawLines(lot.data(), static_cast<int>(lot.size()));
        }
        EXPECT_EQ(PixelsDifferents(parSurface, parQt), 0) << c.nom;
    }
}

TEST(TraceurLignes, OnlyAnOpaqueThinSolidPenIsTraced) {
    TestQApplication();
    QImage image = Blanche(50, 50);
    QPainter p(&image);
    struct Cas {
        const char* nom;
        QPen plume;
        bool tracee;
    };
    QPen tirets = Plume(Qt::black);
    tirets.setStyle(Qt::DashLine);
    QPen carree = Plume(Qt::black);
    carree.setCapStyle(Qt::SquareCap);
    // Zero width is Qt's cosmetic pen, one pixel wide, hence accepted, while 0.5 and 0.999 are
    // refused. The nearly opaque colour has a 16-bit alpha of 0xffd1, which reads as 255 in eight
    // bits, so a check on the eight-bit value would let it through.
    const Cas cas[] = {{"thin", Plume(Qt::black), true},
                       {"hairline", Plume(Qt::black, 0.0), true},
                       {"wide", Plume(Qt::black, 1.5), false},
                       {"half a pixel", Plume(Qt::black, 0.5), false},
                       {"nearly a pixel", Plume(Qt::black, 0.999), false},
                       {"nearly opaque", Plume(QColor::fromRgba64(0x8f11, 0xc40d, 0x0623, 0xffd1)), false},
                       {"translucent", Plume(QColor(0, 0, 0, 128)), false},
                       {"hsv", Plume(QColor::fromHsv(120, 200, 200)), false},
                       {"dashed", tirets, false},
                       {"square ends", carree, false},
                       {"patterned", QPen(QBrush(Qt::black, Qt::Dense4Pattern), 1.0), false}};
    for (const Cas& c : cas) {
        EXPECT_EQ(TraceurLignes::Sur(p, c.plume).has_value(), c.tracee) << c.nom;
    }
}

// A clip the picture's engine was given before the painter began (a
// system clip) is the painter's to apply.
TEST(TraceurLignes, ASystemClipIsLeftToThePainter) {
    TestQApplication();
    QImage image = Blanche(60, 40);
    // The clip goes to the engine that the image hands to its painter, not through QPainter's own
    // clip calls, so it must be in place before the painter is created.
    image.paintEngine()->setSystemClip(QRegion(5, 5, 20, 20));
    QPainter p(&image);
    EXPECT_FALSE(TraceurLignes::Sur(p, Plume(Qt::black)).has_value());
}

}  // namespace
