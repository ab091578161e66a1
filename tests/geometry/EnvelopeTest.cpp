/*
 * Covers the bounding volumes and the small geometric records used with them. An Envelope is new,
 * empty, full, a point or a volume, and both growing it and asking for its visibility depend on
 * that state. Sphere and Plan6 answer with the same three codes: kVI for outside, kCA for inside
 * and kPA for the boundary. BipO and PVec3 are checked mainly for how they turn doubles into
 * integers and how they treat their kinds and flags.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ExpectPoint.h"
#include "FakeAnomalies.h"
#include "geometry/BipO.h"
#include "geometry/Envelope.h"
#include "geometry/PVec3.h"
#include "geometry/Plan.h"
#include "geometry/Plan6.h"
#include "geometry/Sphere.h"

namespace {

// Shared by all the suites below through aliases, so each one starts from the same global
// tolerances.
class EnvelopeTest : public ::testing::Test {
protected:
    void SetUp() override {
        PVX::InitEpsilon(1.0);
        XPlan::InitEcart(0.1);
    }
};

using SphereTest = EnvelopeTest;
using BipOTest = EnvelopeTest;
using PVec3Test = EnvelopeTest;
using Plan6Test = EnvelopeTest;

TEST_F(EnvelopeTest, StatesAndGrowing) {
    Envelope e;
    EXPECT_TRUE(e.EstNouvelle());
    EXPECT_FALSE(e.EstPrete());
    EXPECT_FALSE(e.EstLimite());
    e.Ajoute(XPoint3(0, 0, 0));
    EXPECT_TRUE(e.EstPoint());
    EXPECT_DOUBLE_EQ(e.GetRayon(), 0);
    // The box now runs from (0, 0, 0) to (3, 4, 0). The radius is its half-diagonal: sqrt(1.5 *
    // 1.5 + 2 * 2) = 2.5.
    e.Ajoute(XPoint3(3, 4, 0));
    EXPECT_TRUE(e.EstVolume());
    ExpectPoint(e.GetCentre(), 1.5, 2, 0);
    EXPECT_DOUBLE_EQ(e.GetDelta().x, 1.5);
    EXPECT_DOUBLE_EQ(e.GetDelta().y, 2);
    EXPECT_DOUBLE_EQ(e.GetRayon(), 2.5);

    const XPoint3 pts[3] = {{-1, 0, 0}, {0, 9, 0}, {0, 0, -2}};
    e.Ajoute(3, pts);
    ExpectPoint(e.GetMin(), -1, 0, -2);
    ExpectPoint(e.GetMax(), 3, 9, 0);
    e.AjouteMinMax(XPoint3(-5, 0, 0), XPoint3(0, 0, 1));
    ExpectPoint(e.GetMin(), -5, 0, -2);
    ExpectPoint(e.GetMax(), 3, 9, 1);

    // No point: unchanged when growing; the origin, reported, when set.
    e.Ajoute(0, pts);
    ExpectPoint(e.GetMin(), -5, 0, -2);
    Envelope n;
    // A null array is accepted with a count of zero, and the envelope stays new.
    n.Ajoute(0, nullptr);
    EXPECT_TRUE(n.EstNouvelle());
    {
        // Limited to this scope so that only the report from Init is recorded.
        FakeAnomalies anomalies;
        n.Init(0, pts);
        EXPECT_TRUE(n.EstPoint());
        EXPECT_FALSE(anomalies.Empty());
    }

    Envelope deux;
    // The corners need not be a minimum and a maximum: they are sorted coordinate by coordinate.
    deux.Init(XPoint3(5, 0, 5), XPoint3(0, 5, 0));
    ExpectPoint(deux.GetMin(), 0, 0, 0);
    ExpectPoint(deux.GetMax(), 5, 5, 5);
}

TEST_F(EnvelopeTest, FullEmptyAndNewEnvelopes) {
    Envelope pleine, vide, nouvelle, prete;
    pleine.InitPleine();
    vide.InitVide();
    prete.Init(XPoint3(1, 1, 1), XPoint3(2, 2, 2));

    // Full absorbs whatever is added, and adding full to a ready envelope makes that one full too.
    Envelope e = pleine;
    e.Ajoute(XPoint3(100, 0, 0));
    e.Ajoute(prete);
    EXPECT_TRUE(e.EstPleine());
    e = prete;
    e.Ajoute(pleine);
    EXPECT_TRUE(e.EstPleine());

    // Empty replaces new, but adding empty or new to an envelope that holds points changes
    // nothing.
    e = nouvelle;
    e.Ajoute(vide);
    EXPECT_TRUE(e.EstVide());
    EXPECT_TRUE(e.EstLimite());
    e = prete;
    e.Ajoute(vide);
    e.Ajoute(nouvelle);
    ExpectPoint(e.GetMax(), 2, 2, 2);
    EXPECT_DOUBLE_EQ(e.GetRayon(), prete.GetRayon());

    // Only empty is marked by its radius. Full and new answer 0, the same as a single point, so
    // the state has to be asked for separately.
    EXPECT_DOUBLE_EQ(vide.GetRayon(), -1);
    EXPECT_DOUBLE_EQ(pleine.GetRayon(), 0);
    EXPECT_DOUBLE_EQ(nouvelle.GetRayon(), 0);
    EXPECT_TRUE(pleine.Contient(XPoint3(1e9, 0, 0)));
    EXPECT_FALSE(vide.Contient(XPoint3(0, 0, 0)));
    EXPECT_FALSE(nouvelle.Contient(XPoint3(0, 0, 0)));
}

TEST_F(EnvelopeTest, InflateContainAndCorners) {
    Envelope e;
    e.Init(XPoint3(0, 0, 0), XPoint3(10, 10, 0));
    EXPECT_TRUE(e.Contient(XPoint3(10, 5, 0)));  // on a face
    EXPECT_FALSE(e.Contient(XPoint3(10.001, 5, 0)));
    // Only the flat dimension is thickened: z had no extent and becomes -1000 to 1000, while x
    // keeps its bounds.
    e.Gonfle();
    EXPECT_DOUBLE_EQ(e.GetMin().z, -1000);
    EXPECT_DOUBLE_EQ(e.GetMax().z, 1000);
    EXPECT_DOUBLE_EQ(e.GetMax().x, 10);
    EXPECT_DOUBLE_EQ(e.GetRayon(), std::sqrt(5.0 * 5 + 5 * 5 + 1000 * 1000));

    Envelope s;
    // Built from a centre and a radius, the envelope keeps 4 as its radius instead of the
    // half-diagonal of the box, which would be about 6.93.
    s.Init(XPoint3(1, 2, 3), 4.0);
    EXPECT_DOUBLE_EQ(s.GetRayon(), 4);
    EXPECT_DOUBLE_EQ(s.GetDelta().z, 4);
    XPoint3 bas[4], haut[4];
    // The corners go round from the minimum: (-3, -2), (5, -2), (5, 6), (-3, 6). The same order is
    // used at the bottom, z = -1, and at the top, z = 7.
    s.GetBasHaut(bas, haut);
    ExpectPoint(bas[0], -3, -2, -1);
    ExpectPoint(bas[1], 5, -2, -1);
    ExpectPoint(bas[2], 5, 6, -1);
    ExpectPoint(haut[3], -3, 6, 7);

    Envelope v;
    v.InitVide();
    v.Gonfle();
    EXPECT_TRUE(v.EstVide());
}

TEST_F(EnvelopeTest, VisibilityAgainstAPlane) {
    XPlan z0;
    z0.Init(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));  // normal (0, 0, 1000)
    Envelope e;
    e.Init(XPoint3(-1, -1, 5), XPoint3(1, 1, 7));
    EXPECT_EQ(e.VisibleGlobal(z0), kVI);
    EXPECT_EQ(e.VisibleCentral(z0), kVI);
    e.Init(XPoint3(-1, -1, -7), XPoint3(1, 1, -5));
    EXPECT_EQ(e.VisibleGlobal(z0), kCA);
    e.Init(XPoint3(-1, -1, -1), XPoint3(1, 1, 3));
    EXPECT_EQ(e.VisibleGlobal(z0), kPA);

    // A centre within the dead band: '__PA' whatever the box's size.
    e.Init(XPoint3(0, 0, 0.0000005), 1e-9);
    EXPECT_EQ(e.VisibleGlobal(z0), kPA);

    Envelope pleine, vide;
    pleine.InitPleine();
    vide.InitVide();
    // Full cannot be on one side, so it is kPA. Empty and new have nothing to show and answer kCA.
    EXPECT_EQ(pleine.VisibleGlobal(z0), kPA);
    EXPECT_EQ(vide.VisibleGlobal(z0), kCA);
    EXPECT_EQ(pleine.VisibleCentral(z0), kPA);
    EXPECT_EQ(Envelope().VisibleCentral(z0), kCA);
}

TEST_F(SphereTest, PointsAndLines) {
    Sphere s;
    s.Init(XPoint3(0, 0, 0), 5);
    EXPECT_EQ(s.Voir(XPoint3(6, 0, 0)), kVI);
    EXPECT_EQ(s.Voir(XPoint3(1, 0, 0)), kCA);
    EXPECT_EQ(s.Voir(XPoint3(0, 5, 0)), kPA);
    EXPECT_TRUE(s.EstSur(XPoint3(0, 0, -5)));
    // A point on the surface counts as both outside and inside, so the two tests do not exclude
    // each other.
    EXPECT_TRUE(s.EstHors(XPoint3(0, 0, -5)) && s.EstDans(XPoint3(0, 0, -5)));

    XPoint3 out[2];
    // At y = 3, x * x = 25 - 9 gives x = 4 and -4. The point farther along the direction comes
    // first.
    ASSERT_EQ(s.InterDroite(out, XPoint3(-10, 3, 0), XVecteur3(1, 0, 0)), 2);
    ExpectPoint(out[0], 4, 3, 0);
    ExpectPoint(out[1], -4, 3, 0);
    ASSERT_EQ(s.InterDroite(out, XPoint3(-10, 5, 0), XVecteur3(1, 0, 0)), 1);
    ExpectPoint(out[0], 0, 5, 0);
    EXPECT_EQ(s.InterDroite(out, XPoint3(-10, 6, 0), XVecteur3(1, 0, 0)), 0);

    // Half-line from (0, 3, 0) towards +x: only the point ahead.
    ASSERT_EQ(s.InterDemiDroite(out, XPoint3(0, 3, 0), XVecteur3(1, 0, 0)), 1);
    ExpectPoint(out[0], 4, 3, 0);

    Sphere t;
    t.Init(XPoint3(10, 0, 0), 5);
    // The line enters at x = 5 and leaves at x = 15, but the segment stops at 10, so one point
    // remains.
    ASSERT_EQ(t.InterSegment(out, XPoint3(0, 0, 0), XPoint3(10, 0, 0)), 1);
    ExpectPoint(out[0], 5, 0, 0);

    s.Init(XPoint3(1, 1, 1), -3);
    // A negative radius gives an empty sphere whose radius reads 0, unlike the -1 of an empty
    // envelope.
    EXPECT_TRUE(s.EstVide());
    EXPECT_DOUBLE_EQ(s.GetRayon(), 0);
    Envelope vide;
    vide.InitVide();
    s.Init(vide);
    EXPECT_TRUE(s.EstVide());
}

TEST_F(BipOTest, PointsAndFlags) {
    BipO b;
    b.Init(XPoint3(1.9, -1.9, 0), XPoint3(4, 5, 6));
    EXPECT_TRUE(b.EstUtile());
    EXPECT_TRUE(b.EstTableau());
    // Conversion truncates toward zero, so -1.9 becomes -1 and not -2.
    EXPECT_EQ(b.GetLDeb().x, 1);
    EXPECT_EQ(b.GetLDeb().y, -1);
    // The vector is truncated from the doubles, not taken between the
    // truncated ends: (2.1, 6.9, 6) gives (2, 6, 6), where 4 − 1 would be 3.
    EXPECT_EQ(b.GetLVec(), Vecteur3(2, 6, 6));
    BipO autour;
    autour.Init(XPoint3(-0.5, 0, 0), XPoint3(0.6, 0, 0));
    // The length 0.6 + 0.5 = 1.1 truncates to 1, while both ends truncate to 0 and their
    // difference vanishes.
    EXPECT_EQ(autour.GetLVec(), Vecteur3(1, 0, 0));
    EXPECT_EQ(autour.GetLFin() - autour.GetLDeb(), Vecteur3(0, 0, 0));
    EXPECT_DOUBLE_EQ(b.GetXVec().z, 6);
    b.UnSet();
    b.UnSetTableau();
    EXPECT_FALSE(b.EstUtile() || b.EstTableau());
    // The copy takes over the cleared flags; Init then sets both again.
    BipO c(b);
    EXPECT_FALSE(c.EstUtile());
    c.Init();
    EXPECT_TRUE(c.EstVide() && c.EstUtile() && c.EstTableau());
}

TEST_F(PVec3Test, KindsAndForms) {
    PVec3 e;
    EXPECT_TRUE(e.IsNul() && e.EstVide());
    e.Init(XPoint3(1.9, -1.9, 0));
    EXPECT_TRUE(e.IsPoint());
    EXPECT_EQ(e.GetLPoint().x, 1);
    EXPECT_EQ(e.GetLPoint().y, -1);
    EXPECT_DOUBLE_EQ(e.GetXPoint().x, 1.9);
    EXPECT_DOUBLE_EQ(e.Distance(XPoint3(1.9, 2.1, 0)), 4);
    // For a point, the vector runs from the argument to the point, here from the origin.
    const XVecteur3 v = e.GetVecteur(XPoint3(0, 0, 0));
    EXPECT_DOUBLE_EQ(v.y, -1.9);

    e.Init(XVecteur3(0, 0, 1000));
    EXPECT_TRUE(e.IsVecteur());
    EXPECT_DOUBLE_EQ(e.GetVecteur(XPoint3(5, 5, 5)).z, 1000);  // P ignored
    EXPECT_EQ(e.GetVecteur(Point3(5, 5, 5)).z, 1000);
    // A vector has no position, so its distance to a point is 0.
    EXPECT_DOUBLE_EQ(e.Distance(XPoint3(5, 5, 5)), 0);

    e.Set(int32_t{7}, int32_t{-8}, int32_t{9});
    EXPECT_TRUE(e.IsVecteur());
    EXPECT_DOUBLE_EQ(e.GetXPoint().y, -8);
    e.SetNul();
    EXPECT_DOUBLE_EQ(e.GetVecteur(XPoint3(1, 1, 1)).x, 0);
}

TEST_F(Plan6Test, SixPlanesOfABox) {
    XPlan faces[6];
    const XVecteur3 normales[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int i = 0; i < 6; ++i)
        faces[i].Init(XPoint3(0, 0, 0) + normales[i] * 10, normales[i]);  // outward
    Plan6 boite;
    boite.Init(faces);
    EXPECT_EQ(boite.GetNbPlan(), 6);
    // Behind all six faces is kCA, on a face is kPA. Being in front of a single face is enough for
    // kVI, as with y = 20.
    EXPECT_EQ(boite.Voir(XPoint3(0, 0, 0)), kCA);
    EXPECT_EQ(boite.Voir(XPoint3(10, 0, 0)), kPA);
    EXPECT_EQ(boite.Voir(XPoint3(0, 20, 0)), kVI);
    // All normals now point inward, which puts the centre in front of every face. MakeCach then
    // turns the planes so that the given point is hidden again.
    boite.Inverser();
    EXPECT_EQ(boite.Voir(XPoint3(0, 0, 0)), kVI);
    boite.MakeCach(XPoint3(0, 0, 0));
    EXPECT_EQ(boite.Voir(XPoint3(0, 0, 0)), kCA);

    XPlan p;
    boite.GetPlan(p, 4);
    EXPECT_DOUBLE_EQ(p.GetOrigine().z, 10);
    boite.GetPlan(p, 6);  // out of range: unchanged
    EXPECT_DOUBLE_EQ(p.GetOrigine().z, 10);
    // Copied after MakeCach, so the copy must also see the centre as hidden.
    Plan6 copie(boite);
    Plan6 vide;
    // With no planes set, no side can be decided and the answer is kPA.
    EXPECT_TRUE(vide.Voir(XPoint3(1, 2, 3)) == kPA);
    EXPECT_EQ(copie.Voir(XPoint3(0, 0, 0)), kCA);
}

}  // namespace
