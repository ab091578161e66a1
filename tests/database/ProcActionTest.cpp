/*
 * Exercises the geometry visitors by calling their Action methods directly and checking what comes
 * out: text lines in a recorder, the corners of a box, stored points and index pairs, or a result
 * byte. The drawing visitors write to a DessinEnregistreur handed over through AsTDessin, and they
 * need a converter installed beforehand to draw. The box, plane and content visitors write through
 * pointers to the test's own variables, so those variables are declared ahead of the visitor and
 * read after each call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "database/DessinEnregistreur.h"
#include "database/PACoupePlan.h"
#include "database/ProcAction.h"
#include "database/ProcCourbeNiveau.h"
#include "database/ProcDessin.h"
#include "database/ProcEncombrement.h"
#include "database/ProcEnregistreur.h"
#include "database/ProcPatVec.h"

using kiv::database::test::ConvertisseurInstalle;
using kiv::database::test::DessinEnregistreur;
using kiv::database::test::ProcEnregistreur;

namespace {

// Overrides the plain quad alone, so the counter can rise only if the base class forwards the
// textured quad to it.
struct SeulementFac4 : ProcAction {
    int fac4 = 0;
    int16_t ActionFac4(const XPoint3&, const XPoint3&, const XPoint3&, const XPoint3&) override {
        ++fac4;
        return 0;
    }
};

TEST(ProcActionTest, DefaultsAndPathBecomeSegments) {
    ProcEnregistreur v;
    EXPECT_EQ(v.GetMode(), ProcAction::kExplose);
    EXPECT_EQ(v.GetCouleurPropre(), 0);
    // The default answer is 1, given without an element; in a database walk that answer accepts
    // the element for explosion.
    EXPECT_EQ(v.ActionOnElem(nullptr), 1);
    v.ActionPathStart();
    // MoveTo only sets the current point, and each LineTo then makes a segment from it and moves
    // it on. Three points therefore give two segments, the second starting at (1,0,0) where the
    // first ended.
    v.ActionPathMoveTo(XPoint3(0, 0, 0));
    v.ActionPathLineTo(XPoint3(1, 0, 0));
    v.ActionPathLineTo(XPoint3(1, 1, 0));
    v.ActionPathEnd();
    ASSERT_EQ(v.appels.size(), 2u);
    EXPECT_EQ(v.appels[0], "seg (0,0,0) (1,0,0)");
    EXPECT_EQ(v.appels[1], "seg (1,0,0) (1,1,0)");
    v.ActionNormal(XVecteur3(0, 0, 1000));
    // The normal is kept as given, with its length of 1000, not reduced to a unit vector.
    EXPECT_EQ(v.GetNormal(), XVecteur3(0, 0, 1000));
}

TEST(ProcActionTest, TexturedQuadReachesPlainQuad) {
    SeulementFac4 v;
    XPoint3 p;
    v.ActionFac4T(p, p, p, p);
    EXPECT_EQ(v.fac4, 1);
}

TEST(ProcDessinTest, PathDrawsConnectedSegmentsWithOneStrokeStart) {
    // Installed before the visitor is built. Without a converter the visitor has a null context
    // and draws nothing, as WithoutConverterNothingIsDrawn checks.
    ConvertisseurInstalle conv;
    DessinEnregistreur d;
    ProcDessin v(d.AsTDessin(), ProcAction::kTrace);
    EXPECT_EQ(v.GetMode(), ProcAction::kTrace);
    v.ActionPathStart();
    v.ActionPathMoveTo(XPoint3(0, 0, 0));
    v.ActionPathLineTo(XPoint3(1, 0, 0));
    v.ActionPathLineTo(XPoint3(1, 1, 0));
    v.ActionPathEnd();
    // The last number of a "seg" line is 1 for the segment that opens the stroke and 0 for one
    // that continues it. A single start and end pair encloses the whole path.
    std::vector<std::string> attendu = {"start", "seg (0,0,0) (1,0,0) 1", "seg (1,0,0) (1,1,0) 0", "end"};
    EXPECT_EQ(d.appels, attendu);
}

TEST(ProcDessinTest, PenPointSegmentCircleArc) {
    ConvertisseurInstalle conv;
    DessinEnregistreur d;
    ProcDessin v(d.AsTDessin(), ProcAction::kTrace);
    // One pen call gives two lines: the first three values set the pen, and the fourth sets the
    // brush in the same colour.
    v.ActionPlume(2, 1, 0x00FF00, 5);
    v.ActionPnt(XPoint3(1, 2, 3));
    v.ActionSeg(XPoint3(0, 0, 0), XPoint3(1, 1, 1));
    // Circles and arcs go to the drawing without the start and end lines that surround a lone
    // point or segment.
    v.ActionCer(XPoint3(1, 0, 0), XPoint3(0, 1, 0), XPoint3(-1, 0, 0));
    v.ActionArc(XPoint3(1, 0, 0), XPoint3(-1, 0, 0), XPoint3(0, 1, 0));
    XPoint3 p;
    // Faces add nothing to the expected list: this visitor ignores them in trace mode.
    v.ActionFac3(p, p, p);
    v.ActionFac4(p, p, p, p);
    std::vector<std::string> attendu = {"pen 2 1 00FF00",
                                        "brush 5 00FF00",
                                        "start",
                                        "marker (1,2,3) 1 00FF00",
                                        "end",
                                        "start",
                                        "seg (0,0,0) (1,1,1) 1",
                                        "end",
                                        "cercle (1,0,0) (0,1,0) (-1,0,0)",
                                        "arc (1,0,0) (-1,0,0) (0,1,0)"};
    EXPECT_EQ(d.appels, attendu);
    EXPECT_EQ(v.GetCouleurPlume(), 0x00FF00u);
    EXPECT_EQ(v.GetPatternPlume(), 5u);
}

TEST(ProcDessinTest, TextSkippedWhenDegenerateOrMasked) {
    ConvertisseurInstalle conv;
    DessinEnregistreur d;
    ProcDessin v(d.AsTDessin(), ProcAction::kTrace);
    const XPoint3 o(0, 0, 0);
    // Either text vector being zero is enough to drop the text: first the height, then the width.
    v.ActionTxt(o, XVecteur3(0, 0, 0), XVecteur3(1, 0, 0), 1, 1, "a");
    v.ActionTxt(o, XVecteur3(0, 1, 0), XVecteur3(0, 0, 0), 1, 1, "b");
    EXPECT_TRUE(d.appels.empty());
    d.cacheTout = true;
    v.ActionTxt(o, XVecteur3(0, 1, 0), XVecteur3(1, 0, 0), 1, 1, "c");
    EXPECT_TRUE(d.appels.empty());
    d.cacheTout = false;
    // The same valid text is recorded once cacheTout is cleared. A single line ending in "d" shows
    // that the three earlier calls left nothing.
    v.ActionTxt(o, XVecteur3(0, 1, 0), XVecteur3(1, 0, 0), 1, 1, "d");
    ASSERT_EQ(d.appels.size(), 1u);
    EXPECT_EQ(d.appels[0], "text (0,0,0) (0,1,0) (1,0,0) d");
}

TEST(ProcDessinTest, WithoutConverterNothingIsDrawn) {
    DessinEnregistreur d;
    ProcDessin v(d.AsTDessin(), ProcAction::kTrace);
    EXPECT_EQ(v.GetContexte(), nullptr);
    v.ActionSeg(XPoint3(0, 0, 0), XPoint3(1, 1, 1));
    // A LineTo with no start or MoveTo before it must also be harmless when there is no context.
    v.ActionPathLineTo(XPoint3(1, 1, 1));
    EXPECT_TRUE(d.appels.empty());
}

// --- box visitor ---

struct Boite {
    // The starting corners are not zero, so they would show in the result if the visitor merged
    // the first primitive with them instead of replacing them.
    XPoint3 min{-7, -7, -7};
    XPoint3 max{7, 7, 7};
};

void ExpectPoint(const XPoint3& p, double x, double y, double z) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, z, 1e-9);
}

TEST(ProcEncombrementTest, TriangleGivesItsComponentwiseBounds) {
    Boite b;
    ProcEncombrement v(&b.min, &b.max);
    EXPECT_TRUE(v.EstPremier());
    // Each axis is bounded separately: x values 3, -2, 1 give -2 to 3, y values -1, 4, 1 give -1
    // to 4, and z values 2, 0, 5 give 0 to 5.
    v.ActionFac3(XPoint3(3, -1, 2), XPoint3(-2, 4, 0), XPoint3(1, 1, 5));
    EXPECT_FALSE(v.EstPremier());
    ExpectPoint(b.min, -2, -1, 0);
    ExpectPoint(b.max, 3, 4, 5);
}

TEST(ProcEncombrementTest, CircleInPlaneXY) {
    Boite b;
    ProcEncombrement v(&b.min, &b.max);
    v.ActionCer(XPoint3(100, 0, 0), XPoint3(0, 100, 0), XPoint3(-100, 0, 0));
    // The point (0,-100,0) is not among the three given, so the box must come from the circle's
    // centre and radius, not from its points alone.
    ExpectPoint(b.min, -100, -100, 0);
    ExpectPoint(b.max, 100, 100, 0);
}

TEST(ProcEncombrementTest, CircleInVerticalPlanes) {
    Boite b;
    ProcEncombrement v(&b.min, &b.max);
    // Plane XZ (normal along y), centre (0, 5, 0), radius 10.
    v.ActionCer(XPoint3(10, 5, 0), XPoint3(0, 5, 10), XPoint3(-10, 5, 0));
    ExpectPoint(b.min, -10, 5, -10);
    ExpectPoint(b.max, 10, 5, 10);
}

// Arc ends in degrees, counted from the x axis towards y, with the box expected for a radius of
// 100 around the origin.
struct CasArc {
    double debut;
    double fin;
    double minx, miny, maxx, maxy;
};

TEST(ProcEncombrementTest, ArcsTakeOnlyTheQuadrantsStrictlyInside) {
    const double r = 100.0;
    const double pi = 3.141592653589793;
    // An axis extreme enlarges the box only if its angle lies strictly between the ends. For 45 to
    // 135 the angle 90 is inside, so the top is 100, while the other sides come from the ends at
    // about 70.7. For 270 to 360 none is inside, and the ends (0,-100) and (100,0) give the whole
    // box.
    const CasArc cas[] = {
        {0, 90, 0, 0, 100, 100},
        {45, 135, -r * std::cos(pi / 4), r * std::sin(pi / 4), r * std::cos(pi / 4), 100},
        {0, 180, -100, 0, 100, 100},
        {270, 360, 0, -100, 100, 0},
    };
    for (const CasArc& c : cas) {
        Boite b;
        ProcEncombrement v(&b.min, &b.max);
        auto pt = [&](double deg) { return XPoint3(r * std::cos(deg * pi / 180), r * std::sin(deg * pi / 180), 0); };
        // Two ends alone fit two arcs of the circle; the point at the middle angle tells which one
        // is meant.
        const double milieu = (c.debut + c.fin) / 2;
        // Counter-clockwise from debut to fin.
        v.ActionArc(pt(c.debut), pt(c.fin), pt(milieu));
        EXPECT_NEAR(b.min.x, c.minx, 1e-6) << c.debut << "-" << c.fin;
        EXPECT_NEAR(b.min.y, c.miny, 1e-6) << c.debut << "-" << c.fin;
        EXPECT_NEAR(b.max.x, c.maxx, 1e-6) << c.debut << "-" << c.fin;
        EXPECT_NEAR(b.max.y, c.maxy, 1e-6) << c.debut << "-" << c.fin;
        // The same arc given clockwise (start and end exchanged) gives the
        // same box.
        Boite b2;
        ProcEncombrement v2(&b2.min, &b2.max);
        v2.ActionArc(pt(c.fin), pt(c.debut), pt(milieu));
        EXPECT_NEAR(b2.min.x, b.min.x, 1e-6);
        EXPECT_NEAR(b2.max.y, b.max.y, 1e-6);
    }
}

TEST(ProcEncombrementTest, TextStartsFromItsOriginNotTheCallersCorners) {
    Boite b;
    ProcEncombrement v(&b.min, &b.max);
    v.ActionTxt(XPoint3(10, 10, 0), XVecteur3(0, 0, 0), XVecteur3(5, 0, 0), 1, 1, "x");
    // A text with a zero vector contributes nothing, so the next primitive still counts as the
    // first.
    EXPECT_TRUE(v.EstPremier());
    v.ActionTxt(XPoint3(10, 10, 0), XVecteur3(0, 2, 0), XVecteur3(5, 0, 0), 1, 1, "x");
    EXPECT_FALSE(v.EstPremier());
    // The box runs from the origin (10,10) to the origin plus both vectors: 10 + 5 = 15 and 10 + 2
    // = 12.
    ExpectPoint(b.min, 10, 10, 0);
    ExpectPoint(b.max, 15, 12, 0);
    v.ActionSeg(XPoint3(0, 0, 0), XPoint3(1, 1, 1));
    // Later primitives only extend the box: the segment pulls the minimum to 0 and raises z to 1,
    // but 15 and 12 stay.
    ExpectPoint(b.min, 0, 0, 0);
    ExpectPoint(b.max, 15, 12, 1);
}

// --- contour lines, working-plane tests, pattern offsets ---

TEST(ProcCourbeNiveauTest, TouchingSegmentsStoreTheSharedEndTwice) {
    ProcCourbeNiveau v(nullptr, ProcAction::kExplose);
    ASSERT_EQ(v.GetErreur(), 0);
    // The pen, circle and text calls store nothing; the four points and two pairs counted below
    // come from the two segments.
    v.ActionPlume(1, 1, 1, 1);
    v.ActionCer(XPoint3(), XPoint3(), XPoint3());
    v.ActionTxt(XPoint3(), XVecteur3(0, 1, 0), XVecteur3(1, 0, 0), 1, 1, "t");
    v.ActionSeg(XPoint3(0, 0, 0), XPoint3(1, 0, 0));
    v.ActionSeg(XPoint3(1, 0, 0), XPoint3(1, 1, 0));
    ASSERT_EQ(v.GetPoints().GetNbElem(), 4u);
    ASSERT_EQ(v.GetSegments().GetNbElem(), 2u);
    // Elements are numbered from 1, so 2 is the end of the first segment and 3 the start of the
    // second.
    auto* p2 = static_cast<XPoint3*>(v.GetPoints().GetElement(2));
    auto* p3 = static_cast<XPoint3*>(v.GetPoints().GetElement(3));
    EXPECT_EQ(*p2, *p3);
    auto* s2 = static_cast<ProcCourbeNiveau::Paire*>(v.GetSegments().GetElement(2));
    // A pair holds point numbers, also from 1: the second segment uses points 3 and 4.
    EXPECT_EQ(s2->debut, 3u);
    EXPECT_EQ(s2->fin, 4u);
    v.GetPoints().UnlockAll();
    v.GetSegments().UnlockAll();
}

TEST(PACoupePlanTest, FirstCrossingSegmentAnswersAndStays) {
    ConvertisseurInstalle conv;
    DessinEnregistreur d;
    d.origineTravail = XPoint3(0, 0, 100);
    // Neither possible answer, so the 0 read below shows that the constructor resets the caller's
    // byte.
    unsigned char r = 7;
    PACoupePlan v(d.AsTDessin(), &r);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(v.GetMode(), ProcAction::kExploseFaces);
    // A contour whose first edge crosses the plane and whose last lies above.
    v.ActionSeg(XPoint3(0, 0, 0), XPoint3(0, 0, 200));
    EXPECT_EQ(r, 1);
    v.ActionSeg(XPoint3(0, 0, 300), XPoint3(10, 0, 300));
    // Both ends at 300 lie above the plane at 100, yet the answer stays 1: a later segment cannot
    // take back a crossing.
    EXPECT_EQ(r, 1);
}

TEST(PACoupePlanTest, SidesDecide) {
    ConvertisseurInstalle conv;
    DessinEnregistreur d;
    unsigned char r = 0;
    PACoupePlan v(d.AsTDessin(), &r);
    // Ends at heights 5 and 7, then -5 and -7, lie on one side of the plane, so neither segment
    // cuts it.
    v.ActionSeg(XPoint3(0, 0, 5), XPoint3(10, 0, 7));
    EXPECT_EQ(r, 0);
    v.ActionSeg(XPoint3(0, 0, -5), XPoint3(10, 0, -7));
    EXPECT_EQ(r, 0);
    v.ActionSeg(XPoint3(0, 0, 0), XPoint3(10, 0, 7));  // one end on the plane
    EXPECT_EQ(r, 1);
}

TEST(PAInGreenTest, ZeroLengthSegmentsAreNoContent) {
    ConvertisseurInstalle conv;
    DessinEnregistreur d;
    unsigned char r = 9;
    PAInGreen v(d.AsTDessin(), &r);
    EXPECT_EQ(r, 0);
    v.ActionSeg(XPoint3(1, 1, 1), XPoint3(1, 1, 1));
    EXPECT_EQ(r, 0);
    // The ends differ in z alone, which is enough to count as content.
    v.ActionSeg(XPoint3(1, 1, 1), XPoint3(1, 1, 2));
    EXPECT_EQ(r, 1);
    // Other primitives are drawn on the device.
    v.ActionCer(XPoint3(1, 0, 0), XPoint3(0, 1, 0), XPoint3(-1, 0, 0));
    EXPECT_EQ(d.Compte("cercle"), 1u);
}

TEST(ProcPatVecTest, SegmentShiftedByTheOffset) {
    ConvertisseurInstalle conv;
    DessinEnregistreur d;
    XPoint3 decalage(10, 20, 0);
    ProcPatVec v(d.AsTDessin(), &decalage);
    v.ActionSeg(XPoint3(0, 0, 0), XPoint3(1, 1, 0));
    // Both ends move by (10,20,0): (0,0,0) becomes (10,20,0) and (1,1,0) becomes (11,21,0).
    std::vector<std::string> attendu = {"start", "seg (10,20,0) (11,21,0) 1", "end"};
    EXPECT_EQ(d.appels, attendu);
}

}  // namespace

#include "values/ParamServices.h"
#include "values/PreferenceApp.h"

namespace {

TEST(ServicesTraceTest, DefaultSelectionColourAndBoxFollowTheApplicationPreferences) {
    // Built before any preferences exist and used again after they are set, so its answers must be
    // read from gPref at each call.
    kiv::database::HeadlessServicesTrace defaut;
    ASSERT_EQ(gPref, nullptr);
    EXPECT_EQ(defaut.CouleurSelection(), kiv::values::CouleurPalette(4));
    EXPECT_FALSE(defaut.BoiteSelection());
    PreferenceApp prefs;
    prefs.fCouleurSelection.Set(0x123456);
    prefs.fDessinSelection = 1;
    gPref = &prefs;
    EXPECT_EQ(defaut.CouleurSelection(), 0x123456u);
    EXPECT_TRUE(defaut.BoiteSelection());
    // The global points to a local object, so it is cleared before that object goes away; this
    // test itself also requires it to be null on entry.
    gPref = nullptr;
}

}  // namespace
