/*
 * Checks four-cornered faces and plane polygons on coordinates small enough to work out by hand.
 * Faces are built from their corners, then asked for measures, alignment, crossing, concavity,
 * cuts, strips and nearest points, while contours work on an array owned by the test. Results
 * depend on static tolerances, which the fixture sets before each test, and on a global report
 * that is emptied before and after, so that a test can look for one particular entry. The kernel's
 * enclosing face also needs a hook, installed and removed within its own test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geometry/Plan.h"
#include "geometry/PlanProj.h"
#include "perspective/BilanPers.h"
#include "perspective/PContour.h"
#include "perspective/PFace4.h"

namespace {

void ExpectPoint(const XPoint3& p, double x, double y, double z, double tol = 1e-9) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

XPlan Plan(const XPoint3& o, const XVecteur3& n) {
    XPlan p;
    p.Init(o, n);
    return p;
}

PFace4 Face(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) {
    PFace4 f;
    f.Init(a, b, c, d);
    return f;
}

// A square of side 100 in z = 0, counter-clockwise from the origin.
PFace4 Carre() { return Face({0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}); }

// The engine's tolerances, set explicitly; a clean report.
class PFace4Test : public ::testing::Test {
protected:
    // The cases are scaled to these tolerances: points about 1 apart must count as near, and
    // points 50 apart must not. Changing either value can overturn results expected further down.
    void SetUp() override {
        PVX::InitEpsilon(2.0);
        XPlan::InitEcart(0.1);
        gBilanPers.RAZGenerale();
    }
    void TearDown() override { gBilanPers.RAZGenerale(); }

    // Requires exactly one entry, so the report must be empty before the call under test. Only the
    // first six characters of the class name are compared.
    static void ExpectBug(int32_t reference) {
        ASSERT_EQ(gBilanPers.GetNbEntree(), 1);
        const BilanPers::Entree* e = gBilanPers.GetEntree(0);
        EXPECT_EQ(e->reference, reference);
        EXPECT_EQ(std::string(e->classe, 6), "PFace4");
    }
};

using PContourTest = PFace4Test;

TEST_F(PFace4Test, Construction) {
    PFace4 f;
    f.Init3(XPoint3(0, 0, 0), XPoint3(1, 0, 0), XPoint3(1, 1, 0));
    // The fourth corner closes a parallelogram: P0 + P2 - P1 = (0, 0, 0) + (1, 1, 0) - (1, 0, 0).
    ExpectPoint(f.GetPoint(3), 0, 1, 0);
    EXPECT_TRUE(f.Init3Test(XPoint3(0, 0, 0), XPoint3(100, 0, 0), XPoint3(100, 100, 0)));
    EXPECT_FALSE(f.Init3Test(XPoint3(0, 0, 0), XPoint3(1, 0, 0), XPoint3(100, 100, 0)));  // near
    EXPECT_FALSE(f.Init3Test(XPoint3(0, 0, 0), XPoint3(50, 0, 0), XPoint3(100, 0, 0)));
    // After the refusal, corner 2 reads as the origin and not as the (100, 0, 0) that was passed.
    ExpectPoint(f.GetPoint(2), 0, 0, 0);

    f.InitCentre(XPoint3(10, 10, 10), XVecteur3(0, 0, 1), 5.0);
    // The scalar is half a side: (2 * 5)^2 = 100.
    EXPECT_NEAR(f.GetAire(), 100, 1e-9);
    ExpectPoint(f.GetCentre(), 10, 10, 10);
    EXPECT_TRUE(f.EstCoplanaire());
    // The vector gives half extents, so the sides are 60 and 40 and the area 2400. Its component
    // along the normal, 99, adds nothing to the face.
    f.InitCentre(XPoint3(0, 0, 0), XVecteur3(0, 0, 1), XVecteur3(30, 20, 99));
    EXPECT_NEAR(f.GetAire(), 4 * 30 * 20, 1e-9);
    EXPECT_NEAR(f.MaxLasso().z, 0, 1e-12);

    const PFace4 c = Carre();
    // Both parameters fall from 1 to 0 going away from P0, the first along P0P1 and the second
    // along P0P3.
    ExpectPoint(c.GetPoint(1.0, 1.0), 0, 0, 0);
    ExpectPoint(c.GetPoint(0.0, 1.0), 100, 0, 0);
    ExpectPoint(c.GetPoint(0.0, 0.0), 100, 100, 0);
    ExpectPoint(c.GetPoint(1.0, 0.0), 0, 100, 0);
    ExpectPoint(c.GetCentre(), 50, 50, 0);
    ExpectPoint(c.GetLointain(), 200, 200, 0);
    EXPECT_DOUBLE_EQ(c.GetAire(), 10000);
    // A third of base times height, 10000 * 30 / 3; where the apex stands over the base does not
    // matter.
    EXPECT_NEAR(c.GetMesureVolumePyramide(XPoint3(7, 7, 30)), 100000, 1e-6);
    const XVecteur3 n = c.GetNormal();
    EXPECT_DOUBLE_EQ(n.z, 1);
    EXPECT_FALSE(c.EstVide());
    EXPECT_TRUE(Face({0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {20, 0, 0}).EstVide());
}

TEST_F(PFace4Test, PlanarityAlignmentAndMergedCorners) {
    PFace4 f = Carre();
    EXPECT_TRUE(f.EstCoplanaire());
    EXPECT_FALSE(f.ContientAlignement());
    EXPECT_EQ(f.GetConfondu(), -1);
    EXPECT_TRUE(f.IsCoherent());
    // A lift of 0.05 is within the 0.1 set in SetUp but not exactly in the plane, which separates
    // the strict test from the tolerant one.
    f.SetPoint(2, XPoint3(100, 100, 0.05));
    EXPECT_FALSE(f.EstCoplanaire());
    EXPECT_TRUE(f.EstPresqueCoplanaire());
    f.SetPoint(2, XPoint3(100, 100, 1));
    EXPECT_FALSE(f.EstPresqueCoplanaire());
    EXPECT_FALSE(f.IsCoherent());

    // The three numbers are the results of GetConfondu, GetPresqueConfondu and GetNombreProche.
    // Neighbouring corners are reported by the index of the first one, and -1 means none. A near
    // diagonal has a two-digit code: 20 for corners 2 and 0, 13 for corners 1 and 3. In the last
    // row the corners lie within 1.42 of each other, so all six pairs count, while the code stays
    // that of the first pair.
    const struct {
        XPoint3 p[4];
        int32_t exact, proche, nombre;
    } cas[] = {
        {{{0, 0, 0}, {0, 0, 0}, {100, 100, 0}, {0, 100, 0}}, 0, 0, 1},
        {{{0, 0, 0}, {100, 0, 0}, {100, 0, 0}, {0, 100, 0}}, 1, 1, 1},
        {{{0, 0, 0}, {100, 0, 0}, {1, 1, 0}, {0, 100, 0}}, -1, 20, 1},
        {{{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {101, 1, 0}}, -1, 13, 1},
        {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, -1, 0, 6},
    };
    for (const auto& c : cas) {
        PFace4 g;
        g.Init(c.p);
        EXPECT_EQ(g.GetConfondu(), c.exact);
        EXPECT_EQ(g.GetPresqueConfondu(), c.proche);
        EXPECT_EQ(g.GetNombreProche(), c.nombre);
    }

    const PFace4 plate = Face({0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0});
    EXPECT_TRUE(plate.IsAplati());
    EXPECT_TRUE(plate.ContientAlignement());
    EXPECT_FALSE(Carre().IsAplati());
    // Three corners in a line are enough for an alignment, yet the fourth gives the face an area,
    // so it is not flattened.
    const PFace4 triangle = Face({0, 0, 0}, {50, 0, 0}, {100, 0, 0}, {0, 100, 0});
    EXPECT_TRUE(triangle.ContientAlignement());
    EXPECT_FALSE(triangle.IsAplati());
}

TEST_F(PFace4Test, VisibilityAndCutsByAPlane) {
    const PFace4 c = Carre();
    // kPA is the answer both for a face lying in the plane and for one the plane cuts, as at x =
    // 50 below. kVI is the side the normal points to and kCA the other.
    EXPECT_EQ(c.Voir(Plan(XPoint3(0, 0, 0), XVecteur3(0, 0, 1))), kPA);
    EXPECT_EQ(c.Voir(Plan(XPoint3(0, 0, -1), XVecteur3(0, 0, 1))), kVI);
    EXPECT_EQ(c.Voir(Plan(XPoint3(0, 0, 1), XVecteur3(0, 0, 1))), kCA);
    // One corner on the plane, the others visible.
    EXPECT_EQ(c.Voir(Plan(XPoint3(0, 0, 0), XVecteur3(1, 1, 0))), kVI);
    EXPECT_EQ(c.Voir(Plan(XPoint3(50, 0, 0), XVecteur3(1, 0, 0))), kPA);

    XPoint3 out[4];
    // Through two opposite corners: exactly those corners.
    ASSERT_EQ(c.Coupe(Plan(XPoint3(0, 0, 0), XVecteur3(1, -1, 0)), out), 2);
    // Each of these corners belongs to two sides of the face but is returned once.
    ExpectPoint(out[0], 0, 0, 0);
    ExpectPoint(out[1], 100, 100, 0);
    // Through the middles of two sides.
    ASSERT_EQ(c.Coupe(Plan(XPoint3(50, 0, 0), XVecteur3(1, 0, 0)), out), 2);
    ExpectPoint(out[0], 50, 0, 0);
    ExpectPoint(out[1], 50, 100, 0);
    EXPECT_EQ(c.Coupe(Plan(XPoint3(500, 0, 0), XVecteur3(1, 0, 0)), out), 0);

    ExpectPoint(c.Projette(XPoint3(30, 40, 77)), 30, 40, 0);
    const Envelope e = c.GetVolume();
    ExpectPoint(e.GetMax(), 100, 100, 0);
    Envelope f;
    InitEnvelope(f, c);
    // A face with merged corners still stretches the box: x goes down to -3 and z up to 5, and the
    // rest stays.
    AjouteEnvelope(f, Face({0, 0, 5}, {0, 0, 5}, {0, 0, 5}, {-3, 0, 5}));
    ExpectPoint(f.GetMin(), -3, 0, 0);
    ExpectPoint(f.GetMax(), 100, 100, 5);
}

TEST_F(PFace4Test, ButterflyFaces) {
    // Side P0P1 crosses side P2P3 at (50, 50). Concavity has no answer for such a face, so the two
    // questions return -2 and -1 and each files a report.
    PFace4 b = Face({0, 0, 0}, {100, 100, 0}, {100, 0, 0}, {0, 100, 0});
    EXPECT_TRUE(b.EstPapillon());
    EXPECT_EQ(b.CoinConcave(), -2);
    ExpectBug(544);
    // ExpectBug accepts a single entry, so the first report has to go before the second call.
    gBilanPers.RAZGenerale();
    EXPECT_EQ(b.LigneConcave(), -1);
    ExpectBug(781);

    // The result tells which swap untangled the face: 1 exchanges corners 1 and 2, 3 exchanges
    // corners 2 and 3, and 0 means nothing was moved.
    EXPECT_EQ(b.EnlevePapillon(), 1);
    ExpectPoint(b.GetPoint(1), 100, 0, 0);
    ExpectPoint(b.GetPoint(2), 100, 100, 0);
    EXPECT_FALSE(b.EstPapillon());
    EXPECT_TRUE(b.EstConvexe());

    // Here it is sides P1P2 and P3P0 that cross.
    PFace4 autre = Face({0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {100, 100, 0});
    EXPECT_EQ(autre.EnlevePapillon(), 3);
    ExpectPoint(autre.GetPoint(2), 100, 100, 0);
    EXPECT_TRUE(autre.EstConvexe());

    PFace4 c = Carre();
    EXPECT_EQ(c.EnlevePapillon(), 0);
    ExpectPoint(c.GetPoint(2), 100, 100, 0);
}

TEST_F(PFace4Test, ConcaveCorners) {
    EXPECT_EQ(Carre().CoinConcave(), -1);
    EXPECT_EQ(Carre().CoinInterne(), -1);
    EXPECT_EQ(Carre().LigneConcave(), 0);
    EXPECT_TRUE(Carre().EstConvexe());
    EXPECT_FALSE(Carre().EstConcave());

    // An arrow head: each corner in turn pushed inside the triangle of the
    // three others.
    const XPoint3 base[4] = {{0, 0, 0}, {400, 0, 0}, {400, 400, 0}, {0, 400, 0}};
    for (int32_t g = 0; g < 4; ++g) {
        XPoint3 p[4] = {base[0], base[1], base[2], base[3]};
        // The corner lands 100 from its opposite one on each axis, past the diagonal joining its
        // neighbours. For g = 0 the opposite corner is (400, 400), so P0 becomes (300, 300), whose
        // coordinates add up to 600 where the diagonal has 400.
        p[g] = XPoint3(p[(g + 2) % 4].x == 0 ? 100 : 300, p[(g + 2) % 4].y == 0 ? 100 : 300, 0);
        PFace4 f;
        f.Init(p);
        EXPECT_EQ(f.CoinConcave(), g) << g;
        EXPECT_EQ(f.CoinInterne(), g) << g;
        // The result depends only on the diagonal the concave corner belongs to: 2 for corners 0
        // and 2, 1 for corners 1 and 3.
        EXPECT_EQ(f.LigneConcave(), g % 2 == 0 ? 2 : 1) << g;
        EXPECT_TRUE(f.EstConcave()) << g;
        EXPECT_FALSE(f.EstConvexe()) << g;
    }
    // The literal walk stopped at corner 0 of an arrow head, whose
    // replacement leaves that corner outside; corner 2 is the inner one.
    const PFace4 fleche = Face({0, 0, 0}, {400, 0, 0}, {100, 100, 0}, {0, 400, 0});
    EXPECT_EQ(fleche.CoinInterne(), 2);
    // A convex face smaller than the parallelogram of three of its corners:
    // that corner is the one to replace.
    EXPECT_EQ(Face({0, 0, 0}, {400, 0, 0}, {300, 300, 0}, {0, 400, 0}).CoinInterne(), 2);
    // A corner on the diagonal is neither concave nor convex: the face holds
    // an aligned triple.
    const PFace4 droit = Face({0, 0, 0}, {400, 0, 0}, {200, 200, 0}, {0, 400, 0});
    EXPECT_EQ(droit.CoinConcave(), -1);
    EXPECT_FALSE(droit.EstConvexe());
    EXPECT_FALSE(droit.EstConcave());
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

TEST_F(PFace4Test, NearestPoint) {
    const PFace4 c = Carre();
    ExpectPoint(c.GetProche(XPoint3(-10, -20, 5)), 0, 0, 0);      // beyond P0
    ExpectPoint(c.GetProche(XPoint3(150, 160, 0)), 100, 100, 0);  // beyond P2
    ExpectPoint(c.GetProche(XPoint3(40, -30, 0)), 40, 0, 0);      // outside edge 0
    ExpectPoint(c.GetProche(XPoint3(40, 30, 25)), 40, 30, 0);     // over the face
    ExpectPoint(c.GetProche(XPoint3(140, 30, 0)), 100, 30, 0);    // outside edge 1
}

TEST_F(PFace4Test, Strips) {
    const PFace4 f = Face({0, 1000, 0}, {1000, 1000, 0}, {1000, 0, 0}, {0, 0, 0});
    // The count agrees with 1000 / 100 + 1. The next face, 100000 high for strips of 10, is held
    // at 20 instead of running into thousands.
    EXPECT_EQ(f.GetNbSousFaceV(100), 11);
    EXPECT_EQ(Face({0, 100000, 0}, {10, 100000, 0}, {10, 0, 0}, {0, 0, 0}).GetNbSousFaceV(10), 20);
    EXPECT_EQ(f.GetNbSousFaceH(1000), 2);
    // A size of zero, or a face shrunk to a point, must still give at least one strip.
    EXPECT_GE(f.GetNbSousFaceH(0), 1);
    EXPECT_GE(Face({0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}).GetNbSousFaceH(0), 1);

    PFace4 s;
    f.GetSousFaceV(s, 0, 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(s.GetPoint(i), f.GetPoint(i));

    // Three strips of an irregular face: shared edges coincide exactly and
    // the outer edges are the parent's.
    const PFace4 g = Face({3.3, 997.1, 1}, {1001.7, 1003.9, 2}, {999.1, -2.3, 3}, {-0.7, 1.1, 4});
    PFace4 v[3], h[3];
    for (int k = 0; k < 3; ++k) {
        g.GetSousFaceV(v[k], k, 3);
        g.GetSousFaceH(h[k], k, 3);
    }
    // V strips are numbered from side P2P3 towards P0P1, and H strips from P1P2 towards P3P0.
    // Strip k therefore meets strip k + 1 along its own corners 0 and 1 for V, and 0 and 3 for H.
    EXPECT_EQ(v[0].GetPoint(2), g.GetPoint(2));
    EXPECT_EQ(v[0].GetPoint(3), g.GetPoint(3));
    EXPECT_EQ(v[2].GetPoint(0), g.GetPoint(0));
    EXPECT_EQ(v[2].GetPoint(1), g.GetPoint(1));
    EXPECT_EQ(h[0].GetPoint(1), g.GetPoint(1));
    EXPECT_EQ(h[2].GetPoint(3), g.GetPoint(3));
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(v[k].GetPoint(0), v[k + 1].GetPoint(3));
        EXPECT_EQ(v[k].GetPoint(1), v[k + 1].GetPoint(2));
        EXPECT_EQ(h[k].GetPoint(0), h[k + 1].GetPoint(1));
        EXPECT_EQ(h[k].GetPoint(3), h[k + 1].GetPoint(2));
    }

    // Grid cells keep the parent's corner order.
    PFace4 cell;
    // H strip 0 of 2 is the half from x = 50 to 100, and V strip 1 of 2 the half from y = 0 to 50.
    // The cell is their overlap.
    Carre().GetSousFaceHV(cell, 0, 2, 1, 2);
    ExpectPoint(cell.GetPoint(0), 50, 0, 0);
    ExpectPoint(cell.GetPoint(2), 100, 50, 0);
    EXPECT_GT(cell.GetNormal().z, 0);
}

TEST_F(PFace4Test, EnclosingFaces) {
    PFace4 f;
    const XPlan z0 = Plan(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));
    EXPECT_FALSE(f.InitFaceEnglobante(z0, nullptr, 0));
    ExpectBug(442);
    const XPoint3 deux[2] = {{0, 0, 0}, {10, 0, 0}};
    EXPECT_FALSE(f.InitFaceEnglobante(z0, deux, 2));
    const XPoint3 tri[3] = {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}};
    EXPECT_TRUE(f.InitFaceEnglobante(z0, tri, 3));
    ExpectPoint(f.GetPoint(3), 0, 50, 0);  // a parallelogram
    const XPoint3 losange[4] = {{50, 0, 7}, {100, 50, 7}, {50, 100, 7}, {0, 50, 7}};
    ASSERT_TRUE(f.InitFaceEnglobante(losange, 4));
    // The diamond itself measures 5000; 10000 is the square from 0 to 100 on both axes. No plane
    // is passed, so the height 7 has to come from the points.
    EXPECT_NEAR(f.GetAire(), 10000, 1e-6);
    EXPECT_NEAR(f.GetCentre().z, 7, 1e-9);
}

// The kernel's enclosing face of four points, through the face tests.
TEST_F(PFace4Test, KernelEnclosingFaceOfFourPoints) {
    // The kernel reaches the face tests through a global hook, which must be in place before the
    // first GetFaceEnglobante and is cleared at the end.
    InstallerPFace4();
    const XPlan z0 = Plan(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));
    XPoint3 out[4];
    const XPoint3 carre[4] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
    ASSERT_TRUE(GetFaceEnglobante(z0, out, carre, 4));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(out[i], carre[i]);

    // A crossed outline is untangled first.
    const XPoint3 croise[4] = {{0, 0, 0}, {100, 100, 0}, {100, 0, 0}, {0, 100, 0}};
    ASSERT_TRUE(GetFaceEnglobante(z0, out, croise, 4));
    ExpectPoint(out[1], 100, 0, 0);
    ExpectPoint(out[2], 100, 100, 0);

    // A concave corner (2) is replaced: the parallelogram on the others.
    const XPoint3 fleche[4] = {{0, 0, 0}, {400, 0, 0}, {100, 100, 0}, {0, 400, 0}};
    ASSERT_TRUE(GetFaceEnglobante(z0, out, fleche, 4));
    ExpectPoint(out[0], 0, 0, 0);
    ExpectPoint(out[1], 400, 0, 0);
    ExpectPoint(out[3], 0, 400, 0);
    // P1 + P3 - P0 gives (400, 400, 0), and the corner it replaces, (100, 100, 0), lies inside the
    // larger face.
    ExpectPoint(out[2], 400, 400, 0);
    SetFaceQuadHook(nullptr);
}

// PContourTest is an alias of the face fixture, so the same tolerances and emptied report apply,
// while gtest lists these tests under the alias.
TEST_F(PContourTest, AreaNormalAndOrientation) {
    XPoint3 carre[4] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
    PContour c;
    c.Init(carre, 4);
    EXPECT_DOUBLE_EQ(c.GetAire(), 10000);
    EXPECT_GT(c.GetNormal().z, 0);
    // The sense is worked out on demand: Init leaves it unknown, and the first orientation
    // question stores the answer.
    EXPECT_EQ(c.GetSens(), PContour::kInconnu);
    EXPECT_TRUE(c.IsTrigo());
    EXPECT_FALSE(c.IsHoraire());
    EXPECT_EQ(c.GetSens(), PContour::kTrigo);

    XPoint3 inverse[4] = {carre[3], carre[2], carre[1], carre[0]};
    c.Init(inverse, 4);
    // The normal points up for both orders of the corners, so it cannot serve to tell the sense.
    EXPECT_GT(c.GetNormal().z, 0);
    EXPECT_TRUE(c.IsHoraire());
    EXPECT_DOUBLE_EQ(c.GetAire(), 10000);
    EXPECT_DOUBLE_EQ(c.GetVolume().GetMax().y, 100);

    // A vertical polygon has no up side: a null product, counted
    // counter-clockwise with a report.
    XPoint3 vertical[3] = {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}};
    c.Init(vertical, 3);
    EXPECT_GT(c.GetAire(), 0);
    EXPECT_TRUE(c.IsTrigo() || c.IsHoraire());
    // Drops whatever the vertical polygon reported, so that the entry counted below comes from the
    // straight line.
    gBilanPers.RAZGenerale();
    XPoint3 ligne[3] = {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}};
    c.Init(ligne, 3);
    EXPECT_TRUE(c.IsTrigo());
    EXPECT_GE(gBilanPers.GetNbBug(), 1);
}

TEST_F(PContourTest, RemovingAlignedPoints) {
    XPoint3 carre[5] = {{0, 0, 0}, {50, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
    PContour c;
    c.Init(carre, 5);
    // The kept points are packed at the front of the caller's array and their number is returned,
    // so entries from index 4 on no longer belong to the outline.
    EXPECT_EQ(c.EnleveAligne(), 4);
    ExpectPoint(carre[1], 100, 0, 0);
    ExpectPoint(carre[3], 0, 100, 0);

    // An aligned first point is replaced by the last kept one.
    XPoint3 debut[5] = {{50, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}, {0, 0, 0}};
    c.Init(debut, 5);
    EXPECT_EQ(c.EnleveAligne(), 4);
    ExpectPoint(debut[0], 0, 0, 0);
    ExpectPoint(debut[1], 100, 0, 0);

    XPoint3 ligne[3] = {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}};
    c.Init(ligne, 3);
    // A straight line loses all its points, whereas the single point tested next is kept.
    EXPECT_EQ(c.EnleveAligne(), 0);
    XPoint3 un[1] = {{0, 0, 0}};
    c.Init(un, 1);
    EXPECT_EQ(c.EnleveAligne(), 1);

    // The first two points are only 1.41 apart and count as merged, which makes any third point
    // aligned with them.
    EXPECT_TRUE(PContour::IsAligne(XPoint3(0, 0, 0), XPoint3(1, 1, 0), XPoint3(100, 0, 0)));
    EXPECT_TRUE(PContour::IsAligne(XPoint3(0, 0, 0), XPoint3(50, 0.01, 0), XPoint3(100, 0, 0)));
    EXPECT_FALSE(PContour::IsAligne(XPoint3(0, 0, 0), XPoint3(50, 10, 0), XPoint3(100, 0, 0)));
}

}  // namespace
