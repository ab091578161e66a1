/*
 * Checks the frame Triedre, the work plane PlanProj that maps space points to two coordinates and
 * back, and free functions that cut or enclose polygons with an XPlan. The fixture sets the static
 * tolerances before each test. The frame tests matter for the rest, because local coordinates
 * depend on which axes are picked for a given normal and on whether their lengths are divided out.
 * The polygon functions fill an array owned by the caller and return false when no usable result
 * exists. The last test replaces a global hook and puts the former one back at its end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "FakeAnomalies.h"
#include "geometry/Plan.h"
#include "geometry/PlanProj.h"
#include "geometry/Triedre.h"

namespace {

// The tolerance is absolute and applies to each coordinate separately.
void ExpectPoint(const XPoint3& p, double x, double y, double z, double tol = 1e-9) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

// EXPECT_DOUBLE_EQ allows only a few units in the last place, so an expected 0 must come out
// practically exact.
void ExpectVecteur(const XVecteur3& v, double x, double y, double z) {
    EXPECT_DOUBLE_EQ(v.x, x);
    EXPECT_DOUBLE_EQ(v.y, y);
    EXPECT_DOUBLE_EQ(v.z, z);
}

// The launch tolerances, set explicitly.
class FramesTest : public ::testing::Test {
protected:
    // These statics are shared by the whole process, so each test sets them again instead of
    // relying on what ran before.
    void SetUp() override {
        PVX::InitEpsilon(1.0);
        XPlan::InitEcart(0.1);
    }
};

using TriedreTest = FramesTest;
using PlanProjTest = FramesTest;

TEST_F(TriedreTest, FrameOfOneVector) {
    Triedre t;
    // The third axis is A x B: (0, 0, 1000) x (0, -1000, 0) = (1e6, 0, 0). Lengths multiply, so
    // the frame is not normalised.
    t.Init(XVecteur3(0, 0, 1000));
    ExpectVecteur(t.GetB(), 0, -1000, 0);
    ExpectVecteur(t.GetC(), 1e6, 0, 0);

    // For a horizontal vector the second axis is (1, 0, 0), which need not be perpendicular to A.
    // The third, A x B = (0, 0, -1), is perpendicular to both.
    t.Init(XVecteur3(1, 1, 0));
    ExpectVecteur(t.GetB(), 1, 0, 0);
    ExpectVecteur(t.GetC(), 0, 0, -1);

    // The default frame is built on (0, 1, 0).
    Triedre d;
    ExpectVecteur(d.GetA(), 0, 1, 0);
    ExpectVecteur(d.GetB(), 0, 0, 1);
    ExpectVecteur(d.GetC(), 1, 0, 0);
    EXPECT_FALSE(d.EstVide());
}

TEST_F(TriedreTest, VectorAlongXStillGivesAFullFrame) {
    // (1, 0, 0) itself would leave a null third axis and a division by a
    // zero length: the orthogonal vector is taken instead.
    Triedre t;
    t.Init(XVecteur3(1000, 0, 0));
    EXPECT_FALSE(t.GetB().EstVide());
    EXPECT_FALSE(t.GetC().EstVide());
    EXPECT_DOUBLE_EQ(t.GetA() * t.GetB(), 0);
    const XVecteur3 c = t.Converti(XVecteur3(3, 4, 5));
    EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z));
    // The coordinate is measured along the unit axis, so A's length of 1000 does not scale it.
    EXPECT_DOUBLE_EQ(c.x, 3);

    // A null axis measures 0 instead of dividing by 0.
    Triedre n;
    n.Init(XVecteur3(1, 0, 0), XVecteur3(0, 1, 0), XVecteur3(0, 0, 0));
    ExpectVecteur(n.Converti(XVecteur3(1, 2, 3)), 1, 2, 0);
}

TEST_F(TriedreTest, ConvertAndExtract) {
    Triedre t;
    t.Init(XVecteur3(2, 0, 0), XVecteur3(0, 3, 0), XVecteur3(0, 0, 4));
    // Converti measures along the unit axes, Extrait multiplies by the axes.
    ExpectVecteur(t.Converti(XVecteur3(10, 20, 30)), 10, 20, 30);
    ExpectVecteur(t.Extrait(XVecteur3(1, 1, 1)), 2, 3, 4);
    // With unit axes Extrait undoes Converti. With the former lengths 2, 3 and 4 the round trip
    // would scale the point.
    t.Normer(1);
    EXPECT_DOUBLE_EQ(t.GetNormeB(), 1);
    const XPoint3 p = t.Extrait(t.Converti(XPoint3(7, -8, 9)));
    ExpectPoint(p, 7, -8, 9);

    Triedre o;
    o.Init(XVecteur3(1, 0, 0), XVecteur3(1, 1, 0), XVecteur3(5, 5, 5));
    // A keeps its direction, B loses its part along A, so (1, 1, 0) becomes (0, 1, 0), and it is
    // then stretched to length 2. The given third vector does not stay as it was.
    o.OrthoNormer(2);
    EXPECT_NEAR(o.GetA() * o.GetB(), 0, 1e-12);
    EXPECT_NEAR(o.GetA() * o.GetC(), 0, 1e-12);
    EXPECT_NEAR(o.GetNormeC(), 2, 1e-12);
    ExpectVecteur(o.GetB(), 0, 2, 0);
}

TEST_F(PlanProjTest, NewPlaneIsTheHorizontalPlane) {
    PlanProj p;
    const XPoint2 uv = p.Converti(XPoint3(100, 200, 300));
    EXPECT_DOUBLE_EQ(uv.x, 100);
    EXPECT_DOUBLE_EQ(uv.y, 200);
    ExpectPoint(p.Converti(XPoint2(100, 200)), 100, 200, 0);
    // The value is not divided by the length of the normal: a height of 2 gives 2000.
    EXPECT_DOUBLE_EQ(p.Distance(XPoint3(3, 4, 2)), 2000);
    EXPECT_TRUE(p.Contient(XPoint3(8, 9, 0)));
    // The test is strict: 1e-9 above the plane is already outside.
    EXPECT_FALSE(p.Contient(XPoint3(8, 9, 1e-9)));
}

TEST_F(PlanProjTest, AxesOfTheWorkPlane) {
    PlanProj p;
    // For this vertical plane the first coordinate is x and the second is z; y, the depth, is
    // lost.
    p.Init(XPoint3(0, 0, 0), XVecteur3(0, -1, 0));
    const XPoint2 uv = p.Converti(XPoint3(10, 5, 20));
    EXPECT_DOUBLE_EQ(uv.x, 10);
    EXPECT_DOUBLE_EQ(uv.y, 20);

    // The normal keeps its length 5 here. Y = Z x X then has length 5 too, while X has length 1,
    // and Converti must divide by these lengths for (1, 1) to give (1, 1, 0).
    p.Init(XPoint3(0, 0, 0), XVecteur3(0, 0, 5));
    EXPECT_DOUBLE_EQ(p.GetNormeZ(), 5);
    EXPECT_DOUBLE_EQ(p.GetNormeX(), 1);
    EXPECT_DOUBLE_EQ(p.GetNormeY(), 5);
    ExpectPoint(p.Converti(1, 1), 1, 1, 0);

    // Z points down and X turns to (-1, 0, 0), so that Y = Z x X = (0, 1, 0) does not change
    // direction.
    p.Init(XPoint3(0, 0, 0), XVecteur3(0, 0, -1));
    ExpectVecteur(p.GetX(), -1, 0, 0);
    ExpectVecteur(p.GetY(), 0, 1, 0);

    // A vertical plane: X horizontal, Y straight up.
    p.Init(XPoint3(0, 0, 0), XVecteur3(1, 1, 0));
    EXPECT_DOUBLE_EQ(p.GetX().z, 0);
    EXPECT_GT(p.GetY().z, 0);
    EXPECT_DOUBLE_EQ(p.GetY().x, 0);

    // A null normal: empty plane, every cached length 1.
    p.Init(XPoint3(1, 2, 3), XVecteur3(0, 0, 0));
    EXPECT_TRUE(p.EstVide());
    EXPECT_DOUBLE_EQ(p.GetNormeZ(), 1);
    EXPECT_DOUBLE_EQ(p.GetNormeX(), 1);
    EXPECT_DOUBLE_EQ(p.GetNormeY(), 1);
}

TEST_F(PlanProjTest, PlanesFromPointsAndVectors) {
    PlanProj a, b;
    // (10, 0, 0) x (0, 10, 0) = (0, 0, 100), stored without reduction.
    a.Init(XPoint3(0, 0, 0), XPoint3(10, 0, 0), XPoint3(0, 10, 0));
    EXPECT_TRUE(a.Contient(XPoint3(4, 5, 0)));
    ExpectVecteur(a.GetNormal(), 0, 0, 100);
    b.Init(XVecteur3(1, 0, 0), XVecteur3(0, 1, 0), XPoint3(5, 5, 0));
    // IsEgal compares the planes themselves: the normals have lengths 100 and 1 and the origins
    // differ, yet the planes are equal.
    EXPECT_TRUE(a.IsEgal(b));
    b.SetOrigine(XPoint3(5, 5, 1));
    EXPECT_FALSE(a.IsEgal(b));
    EXPECT_TRUE(a.EstParallele(b));

    // Same plane, other X axis.
    PlanProj c;
    c.Init(XPoint3(5, 5, 0), XVecteur3(0, 0, 1), XVecteur3(0, 1, 0), XVecteur3(-1, 0, 0));
    EXPECT_TRUE(a.IsEgal(c));
    // X of this frame is (0, 1, 0), so the first coordinate is the y offset from the origin: 8 - 5
    // = 3.
    EXPECT_DOUBLE_EQ(c.Converti(XPoint3(5, 8, 0)).x, 3);

    PlanProj v;
    // (1, 0, 0) x (0, 0, 10) = (0, -10, 0), a vertical plane.
    v.Init(XPoint3(0, 0, 0), XPoint3(0, 0, 10), XVecteur3(1, 0, 0));  // v x (Q - P)
    EXPECT_TRUE(v.EstOrtho(a));
    EXPECT_TRUE(v.EstPresqueOrtho(a));
    EXPECT_FALSE(v.EstPresqueParallele(a));

    XPlan plan;
    plan.Init(XPoint3(0, 0, 7), XVecteur3(0, 0, 3));
    PlanProj d;
    d.Init(plan);
    XPlan copie;
    d.GetPlan(copie);
    // The normal comes back with the length 1000 that XPlan gave it, not the 3 passed to its Init.
    EXPECT_DOUBLE_EQ(copie.GetNormal().z, 1000);
    ExpectPoint(d.Projette(XPoint3(1, 2, 30), XVecteur3(0, 0, 1)), 1, 2, 7);
    // The second form cuts the line through both points: height 7 of 14 is halfway, hence (1, 1,
    // 7).
    ExpectPoint(d.Projette(XPoint3(0, 0, 0), XPoint3(2, 2, 14)), 1, 1, 7);
}

TEST_F(PlanProjTest, FreeConversionsAgainstAPlane) {
    XPlan plan;
    plan.Init(XPoint3(10, 0, 0), XVecteur3(0, 0, 1));
    const XPoint3 local = Converti(plan, XPoint3(10, 0, 5));
    EXPECT_DOUBLE_EQ(local.x, 5);  // along the normal
    // Local zero is the plane's origin, not the world's.
    ExpectPoint(Extrait(plan, XPoint3(0, 0, 0)), 10, 0, 0);
    EXPECT_DOUBLE_EQ(XPoint3(0, 0, 2) * plan, plan * XPoint3(0, 0, 2));
    EXPECT_DOUBLE_EQ(XVecteur3(0, 0, 2) * plan, 2000);
}

TEST_F(PlanProjTest, BipointContour) {
    XPlan z0;
    z0.Init(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));
    XPoint3 out[2];
    const XPoint3 tri[3] = {{0, 0, -1}, {0, 0, 1}, {5, 0, 1}};
    // The edge from point 0 to 1 crosses at the world origin, and the closing edge from (5, 0, 1)
    // to (0, 0, -1) crosses halfway, at x = 2.5.
    ASSERT_TRUE(GetBipointContour(z0, out, tri, 3));
    ExpectPoint(out[0], 0, 0, 0);
    ExpectPoint(out[1], 2.5, 0, 0);

    const XPoint3 plat[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // A polygon lying in the plane has no pair of crossing points to return.
    EXPECT_FALSE(GetBipointContour(z0, out, plat, 3));

    // A vertex on the plane counts once.
    const XPoint3 sommet[4] = {{0, 0, 0}, {10, 0, 5}, {10, 10, -5}, {0, 10, 5}};
    // The edges meet the plane in three places: vertex 0, (10, 5, 0) and (5, 10, 0). The first two
    // found along the contour are kept.
    ASSERT_TRUE(GetBipointContour(z0, out, sommet, 4));
    ExpectPoint(out[0], 0, 0, 0);
    ExpectPoint(out[1], 10, 5, 0);
}

TEST_F(PlanProjTest, BipointContourTakesAnyNumberOfPoints) {
    // Polygons beyond 7 points were read through a fixed table of answers.
    XPlan x0;
    x0.Init(XPoint3(0, 0, 0), XVecteur3(1, 0, 0));
    XPoint3 cercle[40];
    for (int i = 0; i < 40; ++i) {
        // The half step keeps the vertices off the plane x = 0. The nearest ones are at 85.5 and
        // 94.5 degrees, so the crossing is at 100 * sin(85.5) = 99.69.
        const double a = (i + 0.5) * 2 * M_PI / 40;
        cercle[i] = XPoint3(100 * std::cos(a), 100 * std::sin(a), 0);
    }
    XPoint3 out[2];
    ASSERT_TRUE(GetBipointContour(x0, out, cercle, 40));
    EXPECT_NEAR(out[0].x, 0, 1e-9);
    EXPECT_NEAR(out[1].x, 0, 1e-9);
    EXPECT_NEAR(std::fabs(out[0].y), 99.69, 0.01);
    // One crossing is at the top and the other at the bottom.
    EXPECT_LT(out[0].y * out[1].y, 0);

    // Only the last edge crosses: found after every point was walked.
    XPoint3 neuf[9];
    for (int i = 0; i < 9; ++i)
        neuf[i] = XPoint3(i < 8 ? 1 + i : -1, i * 10, 0);
    neuf[8] = XPoint3(0, 80, 0);  // on the plane
    // Points 0 to 7 are on one side and the last only touches the plane. Both of its edges give
    // that same point, which counts once, so there is no pair.
    EXPECT_FALSE(GetBipointContour(x0, out, neuf, 9));
    neuf[8] = XPoint3(-1, 80, 0);
    // Point 8 is now across the plane. The edge from (8, 70) to (-1, 80) crosses at 8/9 of its
    // length, and the closing edge back to (1, 0) crosses halfway, at y = 40.
    ASSERT_TRUE(GetBipointContour(x0, out, neuf, 9));
    ExpectPoint(out[0], 0, 70 + 80.0 / 9.0, 0, 1e-9);
    ExpectPoint(out[1], 0, 40, 0, 1e-9);

    // A zero count and a null array are both refused.
    EXPECT_FALSE(GetBipointContour(x0, out, neuf, 0));
    EXPECT_FALSE(GetBipointContour(x0, out, nullptr, 3));
}

TEST_F(PlanProjTest, FlatFaceEnds) {
    FakeAnomalies anomalies;
    XPoint3 out[2];
    const XPoint3 un[1] = {{0, 0, 0}};
    // One point cannot give two ends: the call returns false and reports. The later refusals in
    // this test are silent, as the final count of one entry checks.
    EXPECT_FALSE(GetFaceAplatie(out, un, 1));
    ASSERT_EQ(anomalies.Codes(), std::vector<int32_t>{860});
    EXPECT_EQ(anomalies.entries[0].fichier, "Plan");
    EXPECT_EQ(anomalies.entries[0].classe, "Fonc. Plan");

    const XPoint3 deux[2] = {{0, 0, 0}, {0.5, 0, 0}};
    EXPECT_FALSE(GetFaceAplatie(out, deux, 2));  // near each other

    // Aligned points: the two farthest apart.
    const XPoint3 ligne[4] = {{100, 0, 0}, {200, 0, 0}, {0, 0, 0}, {400, 0, 0}};
    ASSERT_TRUE(GetFaceAplatie(out, ligne, 4));
    EXPECT_DOUBLE_EQ(Distance(out[0], out[1]), 400);

    // The third point is 50 off the line of the other two, so the face is not flat.
    const XPoint3 pasPlat[3] = {{0, 0, 0}, {100, 0, 0}, {50, 50, 0}};
    EXPECT_FALSE(GetFaceAplatie(out, pasPlat, 3));
    // The points are closer together than the tolerance and give no direction.
    const XPoint3 memes[3] = {{0, 0, 0}, {0.2, 0, 0}, {0, 0.3, 0}};
    EXPECT_FALSE(GetFaceAplatie(out, memes, 3));
    EXPECT_EQ(anomalies.entries.size(), 1u);
}

TEST_F(PlanProjTest, EnclosingFace) {
    FakeAnomalies anomalies;
    XPlan z0;
    z0.Init(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));
    // Filled with ones so that the reset to zero on an empty input can be seen.
    XPoint3 out[4] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    EXPECT_FALSE(GetFaceEnglobante(z0, out, nullptr, 0));
    EXPECT_EQ(anomalies.Codes(), std::vector<int32_t>{442});
    ExpectPoint(out[3], 0, 0, 0);

    const XPoint3 tri[3] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}};
    // Three points are completed to a parallelogram: p0 + p2 - p1 = (0, 0, 0) + (100, 100, 0) -
    // (100, 0, 0) = (0, 100, 0).
    ASSERT_TRUE(GetFaceEnglobante(z0, out, tri, 3));
    ExpectPoint(out[3], 0, 100, 0);
    const XPoint3 aligne[3] = {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}};
    EXPECT_FALSE(GetFaceEnglobante(z0, out, aligne, 3));

    // A regular pentagon: the rectangle of its extents along the axes.
    XPoint3 penta[5];
    for (int i = 0; i < 5; ++i) {
        const double a = M_PI / 2 + i * 2 * M_PI / 5;
        penta[i] = XPoint3(100 * std::cos(a), 100 * std::sin(a), 0);
    }
    ASSERT_TRUE(GetFaceEnglobante(z0, out, penta, 5));
    // Vertex 0 is at the top, y = 100. The widest vertices give x = 100 * cos(18 degrees) = 95.1,
    // and the lowest give y = 100 * sin(234 degrees) = -80.9.
    const double xmax = 100 * std::cos(M_PI / 2 - 2 * M_PI / 5);
    const double ymin = 100 * std::sin(M_PI / 2 + 2 * 2 * M_PI / 5);
    ExpectPoint(out[0], -xmax, ymin, 0);
    ExpectPoint(out[1], -xmax, 100, 0);
    ExpectPoint(out[2], xmax, 100, 0);
    ExpectPoint(out[3], xmax, ymin, 0);
    const XPoint3 ligne[5] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    // Aligned points have no extent across their line, so they enclose no rectangle.
    EXPECT_FALSE(GetFaceEnglobante(z0, out, ligne, 5));
}

// The four-point case goes through the face tests installed from above.
TEST_F(PlanProjTest, EnclosingFaceOfFourPointsUsesTheInstalledHook) {
    FakeAnomalies anomalies;
    XPlan z0;
    z0.Init(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));
    const XPoint3 carre[4] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
    XPoint3 out[4];
    // The hook is global, so the installed one is kept for the end of the test.
    const FaceQuadHook avant = GetFaceQuadHook();
    SetFaceQuadHook(nullptr);
    // Without a hook the four-point case cannot be decided: it returns false with one report.
    EXPECT_FALSE(GetFaceEnglobante(z0, out, carre, 4));
    EXPECT_EQ(anomalies.entries.size(), 1u);

    // A fake that reports corner 2 as concave.
    SetFaceQuadHook([](XPoint3 (&)[4]) -> int32_t { return 2; });
    // The reported corner is left out and rebuilt from the other three, starting at the opposite
    // corner: (100, 0, 0) + (0, 100, 0) - (0, 0, 0) = (100, 100, 0).
    ASSERT_TRUE(GetFaceEnglobante(z0, out, carre, 4));
    ExpectPoint(out[0], 0, 0, 0);      // corner (2 + 2) mod 4
    ExpectPoint(out[1], 100, 0, 0);    // corner (2 + 3) mod 4
    ExpectPoint(out[3], 0, 100, 0);    // corner (2 + 1) mod 4
    ExpectPoint(out[2], 100, 100, 0);  // out[1] + (out[3] - out[0])
    SetFaceQuadHook(avant);
}

}  // namespace
