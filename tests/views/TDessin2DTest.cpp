#include "views/TDessin2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fakes/SurfaceEnregistreur.h"
#include "values/PersParam.h"
#include "values/PreferenceApp.h"
#include "values/PreferenceDoc.h"

using Op = SurfaceEnregistreur::Op;

namespace {

constexpr double kPi = 3.141592653589793;

// A 1000 x 800 drawing area at 1:5000 about the origin, drawing into a
// recorder.
class TDessin2DTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(dessin.ITDessinDevice(nullptr, 0, 0), 0);
        dessin.SetDrawArea(1000, 800);
        XPoint2 origine(0, 0);
        ASSERT_EQ(dessin.SetScale(&origine, 1, 5000, 0), 0);
        dessin.GetDrawPort(&surface, 0);
    }
    void Passe() {
        dessin.BeginDrawing(0);
        surface.Oublier();
    }
    std::vector<SurfaceEnregistreur::Entree> Lignes() const { return surface.De(Op::Ligne); }

    TDessin2D dessin;
    SurfaceEnregistreur surface;
};

TEST_F(TDessin2DTest, UserAndDeviceCoordinatesFollowOriginAndQuotient) {
    double X, Y;
    ASSERT_EQ(dessin.UserToDeviceCoord(5000, 0, &X, &Y), 0);
    EXPECT_DOUBLE_EQ(X, 501);
    EXPECT_DOUBLE_EQ(Y, 400);
    double x, y;
    dessin.DeviceToUserCoord(500, 400, &x, &y);
    EXPECT_DOUBLE_EQ(x, 0);
    EXPECT_DOUBLE_EQ(y, 0);
    // y goes up in the user plane and down on the device.
    ASSERT_EQ(dessin.UserToDeviceCoord(0, 5000, &X, &Y), 0);
    EXPECT_DOUBLE_EQ(Y, 399);
    EXPECT_DOUBLE_EQ(dessin.GetPixelTaille(), 5000);

    // Beyond 16384 device units the conversion fails; the points before the
    // failing one are written.
    XPoint2 user[3] = {XPoint2(0, 0), XPoint2(5000.0 * 16000, 0), XPoint2(0, 0)};
    DevPointReel dev[3];
    EXPECT_EQ(dessin.UserToDeviceCoord(user, dev, 3), 1);
    EXPECT_DOUBLE_EQ(dev[0].x, 500);
    EXPECT_EQ(dessin.UserToDeviceCoord(5000.0 * 15000, 0, &X, &Y), 0);
    EXPECT_EQ(dessin.UserToDeviceCoord(std::nan(""), 0, &X, &Y), 1);

    // Device to user never fails: it stops at 1e20.
    XPoint2 o(0, 0);
    ASSERT_EQ(dessin.SetScale(&o, 1, 2000000000, 0), 0);
    dessin.DeviceToUserCoord(1e12, -1e12, &x, &y);
    EXPECT_EQ(x, 1e20);
    EXPECT_EQ(y, 1e20);
}

TEST_F(TDessin2DTest, SetScaleRefusesBadQuotientsAndWindowsAndKeepsTheOldScale) {
    struct Cas {
        double ox, oy;
        int32_t num, den;
        int16_t reponse;
    } cas[] = {
        {0, 0, 0, 1, 1},           // numerator below 1
        {0, 0, 1, 0, 1},           // denominator below 1
        {1e21, 0, 1, 1, 1},        // origin beyond 1e20
        {std::nan(""), 0, 1, 1, 1},
        {0, 0, 1000, 1, 1},        // 1000 device units per user unit
        {0, 0, 999, 1, 0},
        {0, 0, 1, 2000000000, 0},  // window beyond 1e20 on neither axis
        {1e20 - 1e11, 1e20 - 1e11, 1, 2000000000, 1},  // beyond on both axes
        {1e20 - 1e11, 0, 1, 2000000000, 0},  // on one axis only
    };
    for (const Cas& c : cas) {
        XPoint2 avant;
        int32_t n0, d0;
        dessin.GetEchelle(&avant, &n0, &d0);
        XPoint2 o(c.ox, c.oy);
        EXPECT_EQ(dessin.SetScale(&o, c.num, c.den, 0), c.reponse) << c.num << "/" << c.den << " at " << c.ox;
        XPoint2 apres;
        int32_t n1, d1;
        dessin.GetEchelle(&apres, &n1, &d1);
        if (c.reponse != 0) {
            EXPECT_EQ(n1, n0);
            EXPECT_EQ(d1, d0);
        } else {
            EXPECT_EQ(n1, c.num);
            EXPECT_EQ(d1, c.den);
        }
    }
    XPoint2 o(0, 0);
    EXPECT_EQ(dessin.SetScale(static_cast<const XPoint2*>(nullptr), 1, 1, 0), 1);
    ASSERT_EQ(dessin.SetScale(&o, 1, 5000, 0), 0);

    // No drawing area yet: accepted without effect.
    TDessin2D vide;
    vide.ITDessinDevice(nullptr, 0, 0);
    vide.SetDrawArea(0, 800);
    EXPECT_EQ(vide.SetScale(&o, 1, 5000, 0), 0);
    XPoint2 p;
    int32_t n, d;
    vide.GetEchelle(&p, &n, &d);
    EXPECT_EQ(d, 1);
}

TEST_F(TDessin2DTest, VisibleRectangleAndZoomBack) {
    Rect2 v = dessin.GetVisible();
    EXPECT_DOUBLE_EQ(v.xMin, -2500000);
    EXPECT_DOUBLE_EQ(v.xMax, 2500000);
    EXPECT_DOUBLE_EQ(v.yMin, -2000000);
    EXPECT_DOUBLE_EQ(v.yMax, 2000000);
    EXPECT_EQ(dessin.GetClip(), v);

    XPoint2 centre(1000, 2000);
    ASSERT_EQ(dessin.SetScale(&centre, 1, 50, 1), 0);
    XPoint2 o;
    int32_t n, d;
    ASSERT_EQ(dessin.SetOldScale(), 0);
    dessin.GetEchelle(&o, &n, &d);
    EXPECT_EQ(o, XPoint2(0, 0));
    EXPECT_EQ(d, 5000);
    ASSERT_EQ(dessin.SetOldScale(), 0);
    dessin.GetEchelle(&o, &n, &d);
    EXPECT_EQ(o, centre);
    EXPECT_EQ(d, 50);

    // Moving the window keeps the quotient; a real ratio becomes one.
    XPoint2 ailleurs(7, 8);
    ASSERT_EQ(dessin.SetScale(&ailleurs, static_cast<unsigned char>(0)), 0);
    dessin.GetEchelle(&o, &n, &d);
    EXPECT_EQ(o, ailleurs);
    EXPECT_EQ(d, 50);
    ASSERT_EQ(dessin.SetScale(&ailleurs, 0.01, 0), 0);
    dessin.GetEchelle(&o, &n, &d);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(d, 100);
    EXPECT_EQ(dessin.SetScale(&ailleurs, -2.0, 0), 1);
}

TEST_F(TDessin2DTest, FittingARectangleKeepsItWholeInTheWindow) {
    // Relatively wider than the window, then relatively taller.
    XPoint2 rects[][2] = {{XPoint2(0, 0), XPoint2(100000, 10000)},
                          {XPoint2(-5000, -20000), XPoint2(5000, 60000)}};
    for (auto& r : rects) {
        ASSERT_EQ(dessin.SetScale(&r[0], &r[1], 0), 0);
        const Rect2& v = dessin.GetVisible();
        EXPECT_LE(v.xMin, r[0].x);
        EXPECT_GE(v.xMax, r[1].x);
        EXPECT_LE(v.yMin, r[0].y);
        EXPECT_GE(v.yMax, r[1].y);
        // One axis fits exactly.
        double bord = std::min(std::fabs(v.xMax - r[1].x), std::fabs(v.yMax - r[1].y));
        EXPECT_LT(bord, 1.0);
    }
    XPoint2 p(3, 3);
    EXPECT_EQ(dessin.SetScale(&p, &p, 0), 1);
}

TEST_F(TDessin2DTest, ClipSegmentAgainstTheWindow) {
    struct Cas {
        XPoint2 a, b;
        uint8_t reponse;
        XPoint2 ra, rb;
    } cas[] = {
        {{0, 0}, {1000, 1000}, 0, {0, 0}, {1000, 1000}},
        {{3e6, 0}, {4e6, 1e6}, 1, {}, {}},                                  // both right
        {{-3e6, 3e6}, {3e6, 2.5e6}, 1, {}, {}},                               // both above
        {{-3e6, 0}, {3e6, 0}, 255, {-2.5e6, 0}, {2.5e6, 0}},                  // through
        {{0, 0}, {0, -4e6}, 255, {0, 0}, {0, -2e6}},                          // first inside
        {{-3e6, -3e6}, {3e6, 3e6}, 255, {-2e6, -2e6}, {2e6, 2e6}},            // corner to corner
        {{-3e6, 2.4e6}, {-2.4e6, 3e6}, 1, {}, {}},                             // misses the corner
    };
    for (const Cas& c : cas) {
        XPoint2 seg[2] = {c.a, c.b}, res[2];
        ASSERT_EQ(dessin.ClipSegment(seg, res), c.reponse) << c.a.x << "," << c.a.y;
        if (c.reponse != 1) {
            EXPECT_NEAR(res[0].x, c.ra.x, 1e-6);
            EXPECT_NEAR(res[0].y, c.ra.y, 1e-6);
            EXPECT_NEAR(res[1].x, c.rb.x, 1e-6);
            EXPECT_NEAR(res[1].y, c.rb.y, 1e-6);
        }
    }
    XPoint2 dehors(3e6, -3e6);
    EXPECT_EQ(dessin.PtPositionRect(&dehors), 2 | 4);
    XPoint2 bord(2.5e6, 2e6);
    EXPECT_TRUE(dessin.IsInDrawArea(&bord));
}

TEST_F(TDessin2DTest, LinesOutsideTheWindowMoveThePenAndCrossingOnesDrawWhole) {
    Passe();
    dessin.StartPath();
    dessin.MoveTo2(-3e6, 0, 1);
    dessin.LineTo2(-3e6, 1e6);  // wholly left of the window
    EXPECT_EQ(Lignes().size(), 0u);
    EXPECT_EQ(dessin.GetPosition(), XPoint2(-3e6, 1e6));
    ASSERT_FALSE(surface.De(Op::Deplacer).empty());
    EXPECT_DOUBLE_EQ(surface.De(Op::Deplacer).back().v[0], -100);

    dessin.LineTo2(3e6, 1e6);  // crosses: drawn from end to end, unclipped
    ASSERT_EQ(Lignes().size(), 1u);
    EXPECT_EQ(Lignes()[0].v, (std::vector<double>{-100, 200, 1100, 200}));
    dessin.EndPath();
    EXPECT_EQ(surface.Compte(Op::Tracer), 1);

    // A rectangle is one closed chain of four segments.
    surface.Oublier();
    Rect2 r;
    r.xMin = -5000;
    r.yMin = -5000;
    r.xMax = 5000;
    r.yMax = 5000;
    dessin.DrawRect(&r);
    ASSERT_EQ(Lignes().size(), 4u);
    EXPECT_EQ(Lignes()[0].v, (std::vector<double>{499, 401, 501, 401}));
    EXPECT_EQ(Lignes()[3].v, (std::vector<double>{499, 399, 499, 401}));
}

TEST_F(TDessin2DTest, ZoomedInSegmentsBeyondTheDeviceRangeDrawTheirVisiblePart) {
    XPoint2 o(0, 0);
    ASSERT_EQ(dessin.SetScale(&o, 100, 1, 0), 0);  // 100 device units per user unit
    Passe();
    // From 500 user units left of the window centre to 500 right: +-50000
    // device units about the centre, far beyond the device range.
    dessin.DrawSeg(XPoint2(-500, 1), XPoint2(500, 1));
    ASSERT_EQ(Lignes().size(), 1u);
    EXPECT_EQ(Lignes()[0].v, (std::vector<double>{0, 300, 1000, 300}));

    // Dashed: the visible part starts a whole number of periods (20 device
    // units for type 1) from the line's start.
    dessin.SelectPen(1, 0, 0);
    surface.Oublier();
    dessin.DrawSeg(XPoint2(-500.03, 1), XPoint2(500, 1));
    ASSERT_EQ(Lignes().size(), 1u);
    double debut = Lignes()[0].v[0];
    double depuisDepart = debut - (500 - 50003);
    EXPECT_LE(debut, 0.0);
    EXPECT_GT(debut, -20.0);
    EXPECT_NEAR(std::remainder(depuisDepart, 20.0), 0.0, 1e-6);

    // A segment near the window's corner that misses it draws nothing.
    surface.Oublier();
    dessin.DrawSeg(XPoint2(-600, 3.9), XPoint2(-4.9, 600));
    EXPECT_EQ(Lignes().size(), 0u);
}

TEST_F(TDessin2DTest, MarkersAreSmallDeviceShapesInTheirOwnPen) {
    Passe();
    dessin.SelectPen(3, 2, 0x123456);
    XPoint2 p(0, 0);  // device (500, 400)
    struct Cas {
        int16_t genre;
        int lignes;
        int remplissages;
    } cas[] = {{1, 2, 0}, {2, 2, 0}, {3, 4, 0}, {5, 4, 0}, {6, 4, 0}, {7, 0, 1}, {8, 0, 0}, {0, 0, 0}};
    for (const Cas& c : cas) {
        surface.Oublier();
        EXPECT_EQ(dessin.DrawMarker(&p, c.genre, 0xFF0000), 0);
        EXPECT_EQ(surface.Compte(Op::Ligne), c.lignes) << "kind " << c.genre;
        EXPECT_EQ(surface.Compte(Op::Polygone), c.remplissages) << "kind " << c.genre;
        // The caller's pen is wanted again afterwards.
        EXPECT_EQ(dessin.GetTypeLigne(), 3u);
        EXPECT_EQ(dessin.GetEpaisseur(), 2);
        EXPECT_EQ(dessin.GetCouleur(), 0x123456u);
    }
    // The caller's pen applied again, then the marker's.
    dessin.ResetPen();
    surface.Oublier();
    dessin.DrawMarker(&p, 6, 0xFF0000);
    auto l = Lignes();
    EXPECT_EQ(l[0].v, (std::vector<double>{498, 402, 502, 402}));
    EXPECT_EQ(l[2].v, (std::vector<double>{502, 398, 498, 398}));
    ASSERT_FALSE(surface.De(Op::Couleur).empty());
    EXPECT_EQ(surface.De(Op::Couleur).front().couleur, 0xFF0000u);
    // Stroked on its own path: the strokes lie between two strokes of the
    // path, solid and thin.
    EXPECT_EQ(surface.Compte(Op::Tracer), 2);
    EXPECT_EQ(surface.De(Op::Tirets).front().v.size(), 0u);
    EXPECT_EQ(surface.De(Op::Epaisseur).front().v[0], 1.0);

    surface.Oublier();
    dessin.DrawMarker(&p, 7, 0xFF0000);
    EXPECT_EQ(surface.De(Op::Polygone)[0].v, (std::vector<double>{499, 401, 501, 401, 501, 399, 499, 399}));

    XPoint2 dehors(0, 3e6);
    surface.Oublier();
    EXPECT_EQ(dessin.DrawMarker(&dehors, 1, 0xFF0000), 8);
    EXPECT_TRUE(surface.entrees.empty());
}

TEST_F(TDessin2DTest, ArcStepsAndArcDefinition) {
    // Scale 1:1 so that radii are device units.
    XPoint2 o(0, 0);
    ASSERT_EQ(dessin.SetScale(&o, 1, 1, 0), 0);
    EXPECT_EQ(dessin.ArcInc(kPi / 2, 0.5), 0.0);
    EXPECT_DOUBLE_EQ(dessin.ArcInc(2 * kPi, 10000), 2 * kPi / 36);
    double pas = dessin.ArcInc(kPi / 2, 20);  // arc of ~31 units: a few chords
    EXPECT_GT(pas, 0.0);
    EXPECT_LT(pas, kPi / 4);

    XPoint2 c(10, 10), p1(20, 10), p2(10, 20), debut, fin;
    double a0, a1, r;
    ASSERT_EQ(dessin.DefArc(&c, &p1, &p2, &debut, &fin, &a0, &a1, &r), 0);
    EXPECT_DOUBLE_EQ(r, 10);
    EXPECT_DOUBLE_EQ(a0, 0);
    EXPECT_DOUBLE_EQ(a1, kPi / 2);
    EXPECT_NEAR(fin.x, 10, 1e-12);
    EXPECT_NEAR(fin.y, 20, 1e-12);
    // Start past the end: the start is taken a turn back.
    ASSERT_EQ(dessin.DefArc(&c, &p2, &p1, &debut, &fin, &a0, &a1, &r), 0);
    EXPECT_DOUBLE_EQ(a0, kPi / 2 - 2 * kPi);
    EXPECT_DOUBLE_EQ(a1, 0);
    // Equal ends: the full circle from angle 0.
    ASSERT_EQ(dessin.DefArc(&c, &p1, &p1, &debut, &fin, &a0, &a1, &r), 0);
    EXPECT_EQ(debut, XPoint2(20, 10));
    EXPECT_DOUBLE_EQ(a1 - a0, 2 * kPi);
    // An end on the centre has no direction.
    EXPECT_EQ(dessin.DefArc(&c, &p1, &c, &debut, &fin, &a0, &a1, &r), 1);
}

TEST_F(TDessin2DTest, ZoomAnimationEndsOnTheTargetInBothEasings) {
    Rect2 depuis, vers;
    depuis.xMin = -1e6;
    depuis.yMin = -1e6;
    depuis.xMax = 1e6;
    depuis.yMax = 1e6;
    vers.xMin = -1e5;
    vers.yMin = -2e5;
    vers.xMax = 3e5;
    vers.yMax = 1e5;
    for (unsigned char accelere : {0, 1}) {
        Passe();
        dessin.ZoomRect(&depuis, &vers, accelere);
        auto l = Lignes();
        // 17 frames, each drawn once and once more to erase it.
        ASSERT_EQ(l.size(), 34u * 4);
        // Frame 16 is the 27th rectangle drawn (frames 6 to 16 alternate
        // with the redraw of frame i - 6).
        const auto& premier = l[26 * 4].v;
        EXPECT_DOUBLE_EQ(premier[0], 480);  // (-1e5, -2e5) at 1:5000
        EXPECT_DOUBLE_EQ(premier[1], 440);
        EXPECT_DOUBLE_EQ(l[26 * 4 + 1].v[2], 560);
        EXPECT_DOUBLE_EQ(l[26 * 4 + 2].v[3], 380);
        // Frame 0 is where the animation starts.
        EXPECT_DOUBLE_EQ(l[0].v[0], 300);
        EXPECT_DOUBLE_EQ(l[0].v[1], 600);
        EXPECT_EQ(dessin.GetWrMode(), 0);
    }
}

TEST_F(TDessin2DTest, APassOpensErasesResetsThePenAndCloses) {
    uint32_t fond = 0x102030;
    dessin.SetCouleurFond(&fond);
    dessin.SelectPen(5, 3, 0xABCDEF);
    dessin.SetWrMode(2);
    dessin.BeginDrawing(1);
    EXPECT_TRUE(dessin.EnCours());
    ASSERT_GE(surface.entrees.size(), 2u);
    EXPECT_EQ(surface.entrees[0].op, Op::Ouvrir);
    auto effacer = surface.De(Op::Effacer);
    ASSERT_EQ(effacer.size(), 1u);
    EXPECT_EQ(effacer[0].v, (std::vector<double>{0, 0, 1000, 800}));
    EXPECT_EQ(effacer[0].couleur, fond);
    EXPECT_EQ(dessin.GetWrMode(), 1);
    EXPECT_EQ(dessin.GetTypeLigne(), 0u);
    EXPECT_EQ(dessin.GetEpaisseur(), 0);

    // The pen goes to the back end once, and again only when it changes.
    surface.Oublier();
    dessin.DrawSeg(XPoint2(0, 0), XPoint2(5000, 0));
    dessin.DrawSeg(XPoint2(0, 0), XPoint2(0, 5000));
    EXPECT_EQ(surface.Compte(Op::Couleur), 1);
    EXPECT_EQ(surface.Compte(Op::Epaisseur), 1);
    EXPECT_EQ(surface.Compte(Op::Tirets), 1);
    dessin.SelectPen(0, 0, 0xFF);
    dessin.DrawSeg(XPoint2(0, 0), XPoint2(0, 5000));
    EXPECT_EQ(surface.Compte(Op::Couleur), 2);
    EXPECT_EQ(surface.Compte(Op::Epaisseur), 1);

    surface.Oublier();
    dessin.EndDrawing(nullptr);
    EXPECT_FALSE(dessin.EnCours());
    EXPECT_EQ(surface.entrees.back().op, Op::Fermer);
    EXPECT_EQ(dessin.GetCurrentCGContext(), nullptr);
    // Without a context nothing reaches the back end.
    surface.Oublier();
    dessin.DrawSeg(XPoint2(0, 0), XPoint2(5000, 0));
    EXPECT_TRUE(surface.entrees.empty());

    // A surface that cannot be opened leaves the pass without a context.
    surface.ouvrable = false;
    dessin.BeginDrawing(1);
    EXPECT_EQ(dessin.GetCurrentCGContext(), nullptr);
    EXPECT_EQ(surface.Compte(Op::Effacer), 0);
    dessin.EndDrawing(nullptr);
}

TEST_F(TDessin2DTest, LineTypesGiveTheirDashesAndTypeSixteenDrawsNothing) {
    Passe();
    struct Cas {
        int32_t type;
        std::vector<double> tirets;
        int lignes;
    } cas[] = {
        {1, {10, 10}, 1},
        {3, {25, 5, 3, 5}, 1},
        {15, {75, 5}, 1},
        {0, {}, 1},
        {16, {}, 0},  // invisible
        {17, {}, 1},  // beyond the table: solid
    };
    for (const Cas& c : cas) {
        dessin.SelectPen(c.type, 0, 0);
        surface.Oublier();
        dessin.StartPath();
        dessin.DrawSeg(XPoint2(0, 0), XPoint2(50000, 0));
        dessin.EndPath();
        EXPECT_EQ(surface.Compte(Op::Ligne), c.lignes) << "type " << c.type;
        if (c.type != 16) {
            ASSERT_EQ(surface.Compte(Op::Tirets), 1) << "type " << c.type;
            EXPECT_EQ(surface.De(Op::Tirets)[0].v, c.tirets) << "type " << c.type;
        }
    }
    // Arcs and polylines under the invisible type draw nothing either;
    // fills do.
    dessin.SelectPen(16, 0, 0);
    surface.Oublier();
    dessin.DrawArcRc(DevPointReel{500, 400}, 50, 0, 1);
    DevPointReel pl[3] = {{0, 0}, {10, 0}, {10, 10}};
    dessin.DrawPLineRc(pl, 3);
    EXPECT_EQ(surface.Compte(Op::Arc), 0);
    EXPECT_EQ(surface.Compte(Op::Ligne), 0);
    XPoint2 tri[3] = {XPoint2(0, 0), XPoint2(50000, 0), XPoint2(0, 50000)};
    EXPECT_EQ(dessin.FillArea(tri, 3), 0);
    EXPECT_EQ(surface.Compte(Op::Polygone), 1);

    EXPECT_EQ(dessin.GetPatternLine(16), 0u);
    EXPECT_EQ(dessin.GetPatternLine(3), 0x8C7F8C7Fu);
    EXPECT_EQ(dessin.GetPatternLine(17), 0u);
    EXPECT_EQ(dessin.GetNbPatternLine(), 17u);
    EXPECT_EQ(dessin.AddPatternLine(0x0F0F0F0F), 2);
    EXPECT_EQ(dessin.AddPatternLine(0x12345678), 17);
}

TEST_F(TDessin2DTest, SegmentListSkipsZeroLengthAndRepeatedSegments) {
    Passe();
    DevPointReel a[] = {{0, 0}, {5, 5}, {10, 0}, {0, 0}, {3, 3}};
    DevPointReel b[] = {{10, 0}, {5, 5}, {0, 0}, {10, 0}, {4, 4}};
    dessin.DrawSegRc(a, b, 5, 1);
    EXPECT_EQ(surface.Compte(Op::Ligne), 2);
    surface.Oublier();
    dessin.DrawSegRc(a, b, 5, 0);
    EXPECT_EQ(surface.Compte(Op::Ligne), 5);
}

TEST_F(TDessin2DTest, FillsSkipPolygonsOutsideTheWindowAndGrowTheBuffer) {
    TDessinDevice::LibererBuffersFillArea();
    ASSERT_EQ(TDessinDevice::AllouerBuffersFillArea(16), 0);
    ASSERT_EQ(TDessinDevice::GetNBPointsMaxContour(), 32);
    Passe();

    XPoint2 loin[3] = {XPoint2(3e6, 0), XPoint2(4e6, 0), XPoint2(3e6, 1e6)};
    EXPECT_EQ(dessin.FillArea(loin, 3), 0);
    EXPECT_EQ(surface.Compte(Op::Polygone), 0);

    // A polygon of more points than the buffer holds: the buffer grows and
    // the caller's points stay as they were.
    std::vector<XPoint2> cercle;
    for (int i = 0; i < 500; ++i)
        cercle.emplace_back(1e6 * std::cos(i * 2 * kPi / 500), 1e6 * std::sin(i * 2 * kPi / 500));
    std::vector<XPoint2> copie = cercle;
    EXPECT_EQ(dessin.FillArea(cercle.data(), 500), 0);
    EXPECT_EQ(cercle, copie);
    ASSERT_EQ(surface.Compte(Op::Polygone), 1);
    auto poly = surface.De(Op::Polygone)[0].v;
    ASSERT_EQ(poly.size(), 1000u);
    EXPECT_DOUBLE_EQ(poly[0], 700);
    EXPECT_DOUBLE_EQ(poly[1], 400);
    EXPECT_GE(TDessinDevice::GetNBPointsMaxContour(), 500);

    // With no buffers at all the first fill makes them.
    TDessinDevice::LibererBuffersFillArea();
    surface.Oublier();
    EXPECT_EQ(dessin.FillArea(cercle.data(), 500), 0);
    EXPECT_EQ(surface.Compte(Op::Polygone), 1);
    TDessinDevice::LibererBuffersFillArea();
}

TEST_F(TDessin2DTest, ZoomedInFillsAreCutToTheWindow) {
    XPoint2 o(0, 0);
    ASSERT_EQ(dessin.SetScale(&o, 100, 1, 0), 0);
    Passe();
    // A square far larger than the device range around the window.
    XPoint2 carre[4] = {XPoint2(-1000, -1000), XPoint2(1000, -1000), XPoint2(1000, 1000), XPoint2(-1000, 1000)};
    EXPECT_EQ(dessin.FillArea(carre, 4), 0);
    ASSERT_EQ(surface.Compte(Op::Polygone), 1);
    auto poly = surface.De(Op::Polygone)[0].v;
    ASSERT_EQ(poly.size(), 8u);
    for (std::size_t i = 0; i < poly.size(); i += 2) {
        EXPECT_NEAR(std::fabs(poly[i] - 500), 504, 1e-9);
        EXPECT_NEAR(std::fabs(poly[i + 1] - 400), 404, 1e-9);
    }
    // DrawFillArea itself still skips a polygon it cannot convert.
    surface.Oublier();
    double xy[6] = {0, 0, 1e6, 0, 0, 1e6};
    dessin.DrawFillArea(xy, 3);
    EXPECT_EQ(surface.Compte(Op::Polygone), 0);
}

TEST_F(TDessin2DTest, FlushWaitsForTheRefreshIntervalUnlessForced) {
    PreferenceApp app;
    app.fFlus = EReel(100);
    PreferenceApp* avant = gPref;
    gPref = &app;
    dessin.BeginDrawing(0);
    surface.Oublier();
    EXPECT_EQ(dessin.FlushPixMap(0), 0);
    EXPECT_EQ(surface.Compte(Op::Flush), 0);
    EXPECT_EQ(dessin.FlushPixMap(1), 0);
    EXPECT_EQ(surface.Compte(Op::Flush), 1);
    dessin.EndDrawing(nullptr);
    EXPECT_EQ(dessin.FlushPixMap(1), 1);  // no context
    gPref = avant;
}

TEST_F(TDessin2DTest, CursorOverlayIsTheCurrentContextWhileSet) {
    SurfaceEnregistreur overlay;
    dessin.BeginDrawing(0);
    dessin.SetReticuleContext(&overlay);
    EXPECT_EQ(dessin.GetCurrentCGContext(), &overlay);
    EXPECT_EQ(overlay.Compte(Op::Vider), 1);
    dessin.DrawSeg(XPoint2(0, 0), XPoint2(5000, 0));
    EXPECT_EQ(overlay.Compte(Op::Ligne), 1);
    dessin.UnsetReticuleContext(&overlay);
    EXPECT_EQ(dessin.GetCurrentCGContext(), &surface);
    EXPECT_EQ(overlay.entrees.back().op, Op::Fermer);
    dessin.EndDrawing(nullptr);
}

// A view whose document preferences are given.
struct VueFake : ProprietaireDessin {
    PreferenceDoc* pref = nullptr;
    PreferenceDoc* GetPreference() override { return pref; }
};

TEST(TDessinDeviceTest, PenByPreferencesTakesThePrintingColoursAndWidths) {
    PreferenceDoc pref;
    ASSERT_EQ(pref.InitPreference(nullptr), 0);
    PreferenceApp app;
    PreferenceApp* avant = gPref;
    gPref = &app;
    pref.fPrintingParam->fScol = 1;
    pref.fPrintingParam->fCouleurs[3] = EULong(0x00AA00);
    VueFake vue;
    vue.pref = &pref;
    TDessin2D dessin;
    dessin.ITDessinDevice(&vue, 1, 0);

    dessin.SelectPen(0, 3, 0x123456);
    EXPECT_EQ(dessin.GetCouleur(), 0x00AA00u);
    EXPECT_EQ(dessin.GetEpaisseur(), 3);
    dessin.SelectPen(0, 3, app.fCouleurSelection.Get());
    EXPECT_EQ(dessin.GetCouleur(), app.fCouleurSelection.Get());
    pref.fPrintingParam->fSepa = 0;  // line weights off
    dessin.SelectPen(0, 3, 0x123456);
    EXPECT_EQ(dessin.GetEpaisseur(), 0);

    // Without the flag the preferences are not consulted.
    TDessin2D simple;
    simple.ITDessinDevice(&vue, 0, 0);
    simple.SelectPen(0, 3, 0x123456);
    EXPECT_EQ(simple.GetCouleur(), 0x123456u);
    EXPECT_EQ(simple.GetEpaisseur(), 3);

    // A printing device draws the printed widths, in points.
    SurfaceEnregistreur surface;
    dessin.SetImprimante(1);
    pref.fPrintingParam->fSepa = 1;
    dessin.SetDrawArea(100, 100);
    dessin.GetDrawPort(&surface, 0);
    dessin.BeginDrawing(0);
    dessin.SelectPen(0, 4, 0);
    dessin.ResetPen();
    ASSERT_FALSE(surface.De(Op::Epaisseur).empty());
    EXPECT_NEAR(surface.De(Op::Epaisseur).back().v[0], 0.5 * 2.834645669291339, 1e-12);
    dessin.EndDrawing(nullptr);
    gPref = avant;
}

}  // namespace
