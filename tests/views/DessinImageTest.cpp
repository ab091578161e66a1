// Pixel tests of the drawing layer on the screen back end: what a pen, a
// line type, a write mode or a fill puts into the view's backing image.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <QRegion>

#include "fakes/QtTestApplication.h"
#include "views/SurfaceDessin.h"
#include "views/SurfaceQImage.h"
#include "views/TDessin2D.h"

namespace {

constexpr uint32_t kBlanc = 0xFFFFFF;
constexpr uint32_t kRouge = 0xFF0000;
constexpr uint32_t kBleu = 0x0000FF;
constexpr double kPi = 3.141592653589793;

// A 200 x 100 drawing area at 1:1, the user origin at the centre.
class DessinImageTest : public ::testing::Test {
protected:
    void Preparer(int largeur, int hauteur, double ratio) {
        image = CreerImageDessin(largeur, hauteur, ratio);
        dessin.ReleaseDrawPort(nullptr, 0);
        surface = std::make_unique<SurfaceQImage>(&image);
        dessin.ITDessinDevice(nullptr, 0, 0);
        dessin.SetCouleurFond(&fond);
        dessin.SetDrawArea(largeur, hauteur);
        XPoint2 o(0, 0);
        ASSERT_EQ(dessin.SetScale(&o, 1, 1, 0), 0);
        dessin.GetDrawPort(surface.get(), 0);
    }
    void SetUp() override { Preparer(200, 100, 1.0); }
    void TearDown() override {
        if (dessin.EnCours())
            dessin.EndDrawing(nullptr);
    }

    // User point of a device point.
    XPoint2 U(double X, double Y) const {
        double x, y;
        dessin.DeviceToUserCoord(X, Y, &x, &y);
        return XPoint2(x, y);
    }
    void Seg(double X0, double Y0, double X1, double Y1) {
        dessin.StartPath();
        dessin.DrawSeg(U(X0, Y0), U(X1, Y1));
        dessin.EndPath();
    }
    uint32_t Pixel(int x, int y) const { return image.pixel(x, y) & 0xFFFFFF; }
    // Pixels of colour c in column x, and in row y.
    int Colonne(int x, uint32_t c) const {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            n += Pixel(x, y) == c;
        return n;
    }
    int Ligne(int y, uint32_t c) const {
        int n = 0;
        for (int x = 0; x < image.width(); ++x)
            n += Pixel(x, y) == c;
        return n;
    }
    // The row of image holding most pixels of colour c.
    int RangeeLaPlus(uint32_t c) const {
        int meilleure = 0, max = -1;
        for (int y = 0; y < image.height(); ++y)
            if (int n = Ligne(y, c); n > max) {
                max = n;
                meilleure = y;
            }
        return meilleure;
    }
    // Lengths of the alternating runs of c and not c along row y from x0,
    // starting with a run of c.
    std::vector<int> Traits(int y, int x0, int x1, uint32_t c) const {
        std::vector<int> runs;
        bool dedans = true;
        int n = 0;
        for (int x = x0; x < x1; ++x) {
            bool est = Pixel(x, y) == c;
            if (est == dedans) {
                ++n;
            } else {
                runs.push_back(n);
                dedans = est;
                n = 1;
            }
        }
        runs.push_back(n);
        return runs;
    }

    uint32_t fond = kBlanc;
    QImage image;
    std::unique_ptr<SurfaceQImage> surface;
    TDessin2D dessin;
};

TEST_F(DessinImageTest, PenWidthsDrawOneToFiveUnitsInThePenColour) {
    for (int epaisseur = 0; epaisseur <= 4; ++epaisseur) {
        dessin.BeginDrawing(1);
        dessin.SelectPen(0, epaisseur, kRouge);
        Seg(10, 50, 190, 50);
        dessin.EndDrawing(nullptr);
        EXPECT_EQ(Colonne(100, kRouge), epaisseur + 1) << "width " << epaisseur;
        EXPECT_EQ(Colonne(5, kRouge), 0);
        EXPECT_EQ(Ligne(RangeeLaPlus(kRouge), kRouge), 180) << "width " << epaisseur;
    }
}

TEST_F(DessinImageTest, DashLengthsAreDeviceUnitsWhateverTheWidth) {
    struct Cas {
        int32_t type;
        std::vector<int> traits;
    } cas[] = {
        {1, {10, 10, 10, 10}},
        {2, {5, 5, 5, 5}},
        {3, {25, 5, 3, 5, 25}},
        {14, {5, 75, 5}},
    };
    for (const Cas& c : cas)
        for (int epaisseur : {0, 2}) {
            dessin.BeginDrawing(1);
            dessin.SelectPen(c.type, epaisseur, kRouge);
            Seg(0, 50, 200, 50);
            dessin.EndDrawing(nullptr);
            int y = RangeeLaPlus(kRouge);
            std::vector<int> runs = Traits(y, 0, 200, kRouge);
            ASSERT_GE(runs.size(), c.traits.size()) << "type " << c.type;
            runs.resize(c.traits.size());
            EXPECT_EQ(runs, c.traits) << "type " << c.type << " width " << epaisseur;
        }
}

TEST_F(DessinImageTest, TheInvisibleLineTypeDrawsNothingAndTypesBeyondDrawSolid) {
    dessin.BeginDrawing(1);
    dessin.SelectPen(16, 2, kRouge);
    Seg(0, 50, 200, 50);
    DevPointReel pl[3] = {{0, 10}, {100, 90}, {200, 10}};
    dessin.DrawPLineRc(pl, 3);
    dessin.EndDrawing(nullptr);
    EXPECT_EQ(Colonne(100, kRouge) + Ligne(50, kRouge), 0);

    dessin.BeginDrawing(1);
    dessin.SelectPen(17, 0, kRouge);
    Seg(0, 50, 200, 50);
    dessin.EndDrawing(nullptr);
    EXPECT_EQ(Ligne(RangeeLaPlus(kRouge), kRouge), 200);
}

TEST_F(DessinImageTest, EraseModeDrawsInTheBackgroundColour) {
    fond = 0x00FF00;
    dessin.BeginDrawing(1);
    dessin.SelectBrush(0, kBleu);
    DevRectReel tout{0, 0, 200, 100};
    dessin.FillRectRc(&tout);
    dessin.SetWrMode(2);
    dessin.SelectPen(0, 0, kRouge);
    Seg(10, 50, 190, 50);
    dessin.EndDrawing(nullptr);
    EXPECT_EQ(Pixel(0, 0), kBleu);
    EXPECT_EQ(Colonne(100, kRouge), 0);
    EXPECT_EQ(Colonne(100, 0x00FF00), 1);

    // The pass erases the window in the background colour.
    dessin.BeginDrawing(1);
    dessin.EndDrawing(nullptr);
    EXPECT_EQ(Colonne(100, 0x00FF00), 100);
}

TEST_F(DessinImageTest, LaterStrokesAndFillsCoverEarlierOnes) {
    dessin.BeginDrawing(1);
    dessin.SelectPen(0, 4, kRouge);
    Seg(10, 50, 190, 50);
    dessin.SelectPen(0, 4, kBleu);
    Seg(100, 10, 100, 90);
    dessin.SelectPen(0, 4, kRouge);
    Seg(150, 10, 150, 90);
    // A fill over the red lines, then a blue stroke over the fill.
    dessin.SelectBrush(0, 0x00FF00);
    XPoint2 carre[4] = {U(20, 40), U(60, 40), U(60, 60), U(20, 60)};
    EXPECT_EQ(dessin.FillArea(carre, 4), 0);
    dessin.SelectPen(0, 0, kBleu);
    Seg(40, 20, 40, 80);
    dessin.EndDrawing(nullptr);
    EXPECT_EQ(Pixel(100, 50), kBleu);
    EXPECT_EQ(Pixel(150, 50), kRouge);
    EXPECT_EQ(Pixel(30, 50), 0x00FF00u);
    EXPECT_EQ(Colonne(40, kBleu), 60);
    // The fill covers its square: 40 x 20 pixels.
    int n = 0;
    for (int y = 30; y < 70; ++y)
        n += Ligne(y, 0x00FF00);
    EXPECT_EQ(n, 40 * 20 - 20);  // less the blue stroke through it
}

TEST_F(DessinImageTest, ADashRunsOnAlongAPolyline) {
    dessin.BeginDrawing(1);
    dessin.SelectPen(1, 0, kRouge);
    XPoint2 points[3] = {U(0, 50), U(15, 50), U(60, 50)};
    dessin.StartPath();
    dessin.DrawPLine(points, 3);
    dessin.EndPath();
    dessin.EndDrawing(nullptr);
    int y = RangeeLaPlus(kRouge);
    // Restarting at the vertex would draw 15 to 24.
    std::vector<int> runs = Traits(y, 0, 60, kRouge);
    runs.resize(4);
    EXPECT_EQ(runs, (std::vector<int>{10, 10, 10, 10}));
}

TEST_F(DessinImageTest, MarkerSevenFillsATwoByTwoSquare) {
    dessin.BeginDrawing(1);
    XPoint2 p = U(50, 50);
    EXPECT_EQ(dessin.DrawMarker(&p, 7, kRouge), 0);
    XPoint2 q = U(150, 50);
    EXPECT_EQ(dessin.DrawMarker(&q, 1, kBleu), 0);
    dessin.EndDrawing(nullptr);
    int rouges = 0;
    for (int y = 0; y < 100; ++y)
        rouges += Ligne(y, kRouge);
    EXPECT_EQ(rouges, 4);
    EXPECT_EQ(Pixel(49, 49), kRouge);
    EXPECT_EQ(Pixel(50, 50), kRouge);
    // The plus: two strokes four units long.
    EXPECT_EQ(Colonne(150, kBleu), 4);
    EXPECT_EQ(Ligne(RangeeLaPlus(kBleu), kBleu), 4);
}

TEST_F(DessinImageTest, ArcsTurnCounterClockwiseOnTheScreen) {
    dessin.BeginDrawing(1);
    dessin.SelectPen(0, 0, kRouge);
    dessin.StartPath();
    dessin.DrawArcRc(DevPointReel{100, 50}, 40, 0, kPi / 2);
    dessin.EndPath();
    dessin.EndDrawing(nullptr);
    // From (140, 50) up to (100, 10); nothing below the centre.
    int haut = 0, bas = 0;
    for (int y = 0; y < 100; ++y)
        (y <= 50 ? haut : bas) += Ligne(y, kRouge);
    EXPECT_GT(haut, 40);
    EXPECT_EQ(bas, 0);
}

TEST_F(DessinImageTest, ArcsOfAnyAnglesDrawAtMostOneTurn) {
    // Angles as a corrupt element may carry them: a huge or undefined angle
    // draws at most the full circle and never hangs the pass.
    enum Trace { kRien, kPartie, kCercle };
    struct Cas {
        double debut, fin;
        Trace trace;
    } cas[] = {
        {0, 2 * kPi, kCercle},
        {0, 1e20, kCercle},
        {-1e300, 1e300, kCercle},
        {1e20, 0, kPartie},
        {0, std::nan(""), kRien},
        {-INFINITY, 0, kRien},
        {0, -2 * kPi, kRien},
    };
    int cercle = 0;
    for (const Cas& c : cas) {
        dessin.BeginDrawing(1);
        dessin.SelectPen(0, 0, kRouge);
        dessin.StartPath();
        dessin.DrawArcRc(DevPointReel{100, 50}, 40, c.debut, c.fin);
        dessin.EndPath();
        dessin.EndDrawing(nullptr);
        int rouges = 0;
        for (int y = 0; y < 100; ++y)
            rouges += Ligne(y, kRouge);
        if (c.trace == kCercle) {
            // Through the four extreme points of the circle.
            EXPECT_EQ(Colonne(100, kRouge), 2) << c.debut << " to " << c.fin;
            EXPECT_EQ(Ligne(50, kRouge), 2) << c.debut << " to " << c.fin;
            if (cercle == 0)
                cercle = rouges;
            EXPECT_NEAR(rouges, cercle, 4) << c.debut << " to " << c.fin;
        } else if (c.trace == kPartie) {
            EXPECT_GT(rouges, 0) << c.debut << " to " << c.fin;
            EXPECT_LT(rouges, cercle) << c.debut << " to " << c.fin;
        } else {
            EXPECT_EQ(rouges, 0) << c.debut << " to " << c.fin;
        }
    }
}

TEST_F(DessinImageTest, ZoomedInLinesAndFillsStayOnScreen) {
    XPoint2 o(0, 0);
    ASSERT_EQ(dessin.SetScale(&o, 999, 1, 0), 0);
    dessin.BeginDrawing(1);
    dessin.SelectPen(2, 0, kRouge);
    dessin.StartPath();
    dessin.DrawSeg(XPoint2(-1000, 0), XPoint2(1000, 0.01));
    dessin.EndPath();
    dessin.SelectBrush(0, kBleu);
    XPoint2 tri[3] = {XPoint2(-1000, -1000), XPoint2(1000, -1000), XPoint2(0, -0.005)};
    EXPECT_EQ(dessin.FillArea(tri, 3), 0);
    dessin.EndDrawing(nullptr);
    int y = RangeeLaPlus(kRouge);
    EXPECT_GE(Ligne(y, kRouge), 90);  // dashed 5 / 5 across 200 units
    EXPECT_EQ(Pixel(100, 99), kBleu);
}

TEST_F(DessinImageTest, TheImageFollowsTheDevicePixelRatio) {
    Preparer(100, 50, 2.0);
    ASSERT_EQ(image.width(), 200);
    ASSERT_EQ(image.height(), 100);
    dessin.BeginDrawing(1);
    dessin.SelectPen(0, 0, kRouge);
    Seg(10, 25, 90, 25);
    dessin.SelectPen(1, 0, kBleu);
    Seg(0, 40, 100, 40);
    dessin.EndDrawing(nullptr);
    // One device unit is two pixels each way: the line is two pixels thick
    // and 160 long, and a 10-unit dash is 20 pixels.
    EXPECT_EQ(Colonne(100, kRouge), 2);
    EXPECT_EQ(Ligne(RangeeLaPlus(kRouge), kRouge), 160);
    std::vector<int> runs = Traits(RangeeLaPlus(kBleu), 0, 200, kBleu);
    runs.resize(3);
    EXPECT_EQ(runs, (std::vector<int>{20, 20, 20}));
}

// A line justified to a width is spread at its blanks between words; the
// blanks that end a broken line (the layout leaves them at its end) take no
// part, so the line looks the same with or without them.
TEST_F(DessinImageTest, AJustifiedLineSpreadsAtItsInnerBlanksOnly) {
    TestQApplication();
    auto dessiner = [&](const std::u16string& texte) {
        Preparer(300, 60, 1.0);
        dessin.BeginDrawing(1);
        dessin.SelectPen(0, 0, kRouge);
        LigneTexteDevice ligne;
        ligne.x = 20;
        ligne.y = 40;
        ligne.taille = 20;
        ligne.justification = 240;
        ligne.texte = texte.data();
        ligne.longueur = static_cast<int32_t>(texte.size());
        dessin.DrawTextRc(ligne);
        dessin.EndDrawing(nullptr);
        return image.copy();
    };
    const QImage sansBlanc = dessiner(u"ab cd");
    const QImage avecBlancs = dessiner(u"ab cd  ");
    // The two words at either end, nothing in between.
    int gauche = image.width(), droite = -1, milieu = 0;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (Pixel(x, y) == kRouge) {
                gauche = std::min(gauche, x);
                droite = std::max(droite, x);
                milieu += x > 80 && x < 200;
            }
    EXPECT_LE(std::abs(gauche - 20), 4);
    EXPECT_LE(std::abs(droite - 260), 4);
    EXPECT_EQ(milieu, 0);
    EXPECT_TRUE(sansBlanc == avecBlancs);
}

}  // namespace

namespace {

// A view's pixels seen sliding: the source rectangle moved right by 10,
// only inside the mask, and the part of the mask it leaves bare in the
// background colour; nothing outside the mask.
TEST(CopierPixels, MovedInsideTheMaskTheRestInTheBackground) {
    TestQApplication();
    QImage source = CreerImageDessin(40, 40, 1.0);
    source.fill(QColor(0xFF, 0xFF, 0xFF));
    for (int y = 5; y < 10; ++y)
        for (int x = 5; x < 10; ++x)
            source.setPixel(x, y, qRgb(0xFF, 0, 0));
    QImage cible(40, 40, QImage::Format_ARGB32_Premultiplied);
    cible.fill(Qt::transparent);
    SurfaceQImage surface(&cible);
    ASSERT_TRUE(surface.Ouvrir());
    EXPECT_TRUE(surface.CopierPixels(source, QRect(0, 0, 20, 20), QPoint(10, 0), QRegion(0, 0, 25, 20), kBleu));
    surface.Fermer();
    auto rgb = [&](int x, int y) { return cible.pixel(x, y) & 0xFFFFFF; };
    EXPECT_EQ(rgb(15, 5), kRouge);
    EXPECT_EQ(rgb(19, 9), kRouge);
    EXPECT_EQ(rgb(14, 5), kBlanc);
    EXPECT_EQ(rgb(12, 15), kBlanc);
    EXPECT_EQ(rgb(5, 5), kBleu);
    EXPECT_EQ(rgb(9, 19), kBleu);
    EXPECT_EQ(qAlpha(cible.pixel(26, 5)), 0);
    EXPECT_EQ(qAlpha(cible.pixel(12, 21)), 0);
}

}  // namespace

namespace {

// The pen chosen inside a device clip stays the pen after the clip ends,
// though the painter goes back to the state it had when the clip began.
TEST_F(DessinImageTest, APenChosenInsideAClipOutlastsIt) {
    dessin.BeginDrawing(1);
    dessin.SelectPen(0, 0, kRouge);
    Seg(10, 10, 190, 10);
    const double tout[] = {0, 0, 200, 0, 200, 100, 0, 100};
    dessin.DebutClipRc(tout, 4);
    dessin.SelectPen(0, 0, kBleu);
    Seg(10, 40, 190, 40);
    dessin.FinClipRc();
    dessin.SelectPen(0, 0, kBleu);
    Seg(10, 70, 190, 70);
    dessin.EndDrawing(nullptr);
    EXPECT_EQ(Ligne(10, kRouge), 180);
    EXPECT_EQ(Ligne(40, kBleu), 180);
    EXPECT_EQ(Ligne(70, kBleu), 180);
    EXPECT_EQ(Ligne(70, kRouge), 0);
}

}  // namespace
