/*
 * Checks point sets, segments and circles against results worked out by hand, using coordinates
 * simple enough to verify on paper. The fixture sets the geometry tolerances and empties the
 * shared report gBilanPers around each test, because misuse such as projecting on an empty segment
 * is recorded there while the call still returns a value. A test therefore checks the returned
 * geometry first, then either that the report is still empty or, through ExpectBug, that it holds
 * one given entry. The three suite names are aliases of one fixture, so they share this setup.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "geometry/Plan.h"
#include "perspective/BilanPers.h"
#include "perspective/MultiPnt.h"
#include "perspective/PCercle.h"
#include "perspective/PSeg.h"

namespace {

// The tolerance applies to each axis separately, not to the distance between the points. Looser
// values are passed where a point has gone through angle or coefficient conversions.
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

// The engine's tolerances, set explicitly; a clean report.
class PersGeoTest : public ::testing::Test {
protected:
    // The tolerances are set through static calls and the report is a global, so both are set
    // again here to keep a test independent of what ran before it.
    void SetUp() override {
        PVX::InitEpsilon(2.0);
        XPlan::InitEcart(0.1);
        gBilanPers.RAZGenerale();
    }
    void TearDown() override { gBilanPers.RAZGenerale(); }

    // Needs exactly one entry, so a caller must have a clean report before the call it checks. The
    // ASSERT guards the read of entry 0, but it leaves only this helper: the calling test carries
    // on after a failure.
    static void ExpectBug(int32_t reference, const char* classe) {
        ASSERT_EQ(gBilanPers.GetNbEntree(), 1);
        const BilanPers::Entree* e = gBilanPers.GetEntree(0);
        EXPECT_EQ(e->reference, reference);
        EXPECT_EQ(std::string(e->classe), classe);
        EXPECT_EQ(std::string(e->fichier), "Source/S2/Pers/S/PersGeo");
    }
};

using MultiPntTest = PersGeoTest;
using PSegTest = PersGeoTest;
using PCercleTest = PersGeoTest;

// A plain new expression yields null, so no object is built, while placement new still constructs
// in storage the caller owns. The direction is end minus start, here 4 - 1 = 3 on x.
TEST(PGeoTest, NeverOnTheFreeStore) {
    EXPECT_EQ(new PSeg, nullptr);
    EXPECT_EQ(new PCercle, nullptr);
    alignas(PSeg) unsigned char place[sizeof(PSeg)];
    PSeg* s = new (place) PSeg(XPoint3(1, 2, 3), XPoint3(4, 5, 6));
    EXPECT_EQ(static_cast<void*>(s), static_cast<void*>(place));
    EXPECT_DOUBLE_EQ(s->GetDir().x, 3);
}

// The set holds at most 8 points: 12 are cut to 8, -1 becomes 0, and SetNbPoint(20) also stops at
// 8.
TEST_F(MultiPntTest, CountsAndCounters) {
    XPoint3 pts[12];
    for (int i = 0; i < 12; ++i)
        pts[i] = XPoint3(i * 10, 0, 0);
    MultiPnt m;
    m.Init(pts, 12);
    EXPECT_EQ(m.GetNbPoint(), 8);
    EXPECT_EQ(m.GetNbUsePoint(), 8);
    m.Init(pts, -1);
    EXPECT_EQ(m.GetNbPoint(), 0);
    EXPECT_TRUE(m.EstVide());

    // Emptiness follows the use counters, not the point count: with all three counters cleared the
    // set is empty although it still holds 3 points. One increment makes it non-empty again.
    m.Init(pts, 3);
    for (int i = 0; i < 3; ++i)
        m.RAZUsePoint(i);
    EXPECT_TRUE(m.EstVide());
    m.IncUsePoint(1);
    EXPECT_EQ(m.GetNbUsePoint(), 1);
    m.SetNbPoint(20);
    EXPECT_EQ(m.GetNbPoint(), 8);

    MultiPnt n;
    n.Init(pts, 4);
    // The squared distance from (14, 3, 0) is 16 + 9 = 25 to the point at x = 10 and 36 + 9 = 45
    // to the one at x = 20.
    ExpectPoint(n.GetProche(XPoint3(14, 3, 0)), 10, 0, 0);
    ExpectPoint(n.GetProche(XPoint3(15, 0, 0)), 10, 0, 0);  // tie: lower index
    const Envelope e = n.GetVolume();
    EXPECT_DOUBLE_EQ(e.GetMax().x, 30);

    XPoint3 bas[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    XPoint3 haut[4] = {{0, 0, 5}, {1, 0, 5}, {1, 1, 5}, {0, 1, 5}};
    // The first array fills indices 0 to 3 and the second 4 to 7, so point 6 is haut[2], at z = 5.
    n.Init(bas, haut);
    EXPECT_EQ(n.GetNbPoint(), 8);
    EXPECT_DOUBLE_EQ(n.GetPoint(6).z, 5);
}

// Points on the plane do not decide the side: 5 with 0 gives kVI and -5 with 0 gives kCA. Used
// points on both sides, or only on the plane, give kPA.
TEST_F(MultiPntTest, VisibilityOfUsedPoints) {
    const XPlan z0 = Plan(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));
    XPoint3 pts[3] = {{0, 0, 5}, {0, 0, -5}, {0, 0, 0}};
    MultiPnt m;
    m.Init(pts, 3);
    EXPECT_EQ(m.Voir(z0), kPA);
    m.RAZUsePoint(1);
    EXPECT_EQ(m.Voir(z0), kVI);
    m.UseOncePoint(1);
    m.RAZUsePoint(0);
    EXPECT_EQ(m.Voir(z0), kCA);
    m.RAZUsePoint(1);
    EXPECT_EQ(m.Voir(z0), kPA);  // only a point on the plane

    int32_t r[3];
    m.Voir(z0, r);  // every point, used or not
    EXPECT_EQ(r[0], kVI);
    EXPECT_EQ(r[1], kCA);
    EXPECT_EQ(r[2], kPA);
}

// Point 0 is unused, so the scan starts at point 1. The second call returns 1, which ends the scan
// at point 2 and leaves a report entry with reference 0.
TEST_F(MultiPntTest, ScanStopsOnANonZeroStatus) {
    struct Compte : ActionPersObjK {
        int n = 0;
        int16_t ActionPoint(const XPoint3&) override { return ++n == 2 ? 1 : 0; }
    } compte;
    XPoint3 pts[4] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    MultiPnt m;
    m.Init(pts, 4);
    m.RAZUsePoint(0);
    m.BalayageK(compte);
    EXPECT_EQ(compte.n, 2);
    ExpectBug(0, "MultiPnt");

    struct Tous : ActionPersObj {
        double somme = 0;
        int16_t ActionPoint(const XPoint3& p) override {
            somme += p.x;
            return 0;
        }
    } tous;
    // The stopped scan left an entry, so the report is emptied before checking that a full scan
    // adds none. The sum is 1 + 2 + 3 = 6, point 0 still being unused.
    gBilanPers.RAZGenerale();
    m.BalayageM(tous);
    EXPECT_DOUBLE_EQ(tous.somme, 6);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

// An end lying on the plane takes the side of the other end, so (0, 2) is kVI and (-2, 0) is kCA.
// Ends on opposite sides, or both on the plane, give kPA.
TEST_F(PSegTest, VisibilityAgainstAPlane) {
    const XPlan z0 = Plan(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));
    const struct {
        double z1, z2;
        int32_t attendu;
    } cas[] = {
        {1, 2, kVI}, {-1, -2, kCA}, {0, 2, kVI}, {-2, 0, kCA}, {0, 0, kPA}, {-1, 1, kPA},
    };
    for (const auto& c : cas) {
        const PSeg s(XPoint3(0, 0, c.z1), XPoint3(5, 0, c.z2));
        EXPECT_EQ(s.Voir(z0), c.attendu) << c.z1 << " " << c.z2;
    }
}

// GetProche stays within the segment: x = 150 comes back as 100 and x = -1 as 0. A segment of zero
// length returns its single point.
TEST_F(PSegTest, NearestPoints) {
    const PSeg s(XPoint3(0, 0, 0), XPoint3(100, 0, 0));
    ExpectPoint(s.GetProche(XPoint3(150, 10, 0)), 100, 0, 0);
    ExpectPoint(s.GetProche(XPoint3(-1, 10, 0)), 0, 0, 0);
    ExpectPoint(s.GetProche(XPoint3(50, 30, 7)), 50, 0, 0);
    ExpectPoint(PSeg(XPoint3(1, 1, 1), XPoint3(1, 1, 1)).GetProche(XPoint3(9, 9, 9)), 1, 1, 1);

    // Of a and b, b lies closer: its foot wins.
    ExpectPoint(s.GetProche(XPoint3(20, 50, 0), XPoint3(70, 5, 0)), 70, 0, 0);

    // The line through (30, -10, 5) and (30, 10, 5) passes over x = 30.
    ExpectPoint(s.GetProcheDroite(XPoint3(30, -10, 5), XPoint3(30, 10, 5)), 30, 0, 0);
    // A line beyond the end: the nearer end.
    ExpectPoint(s.GetProcheDroite(XPoint3(130, -10, 5), XPoint3(130, 10, 5)), 100, 0, 0);

    // Projette works on the whole line, so x = 250 is kept although the segment ends at 100.
    ExpectPoint(s.Projette(XPoint3(250, 3, 4)), 250, 0, 0);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
    // A default segment hands the point back unchanged and records 780. The check for an empty
    // report has to come before this call.
    ExpectPoint(PSeg().Projette(XPoint3(7, 8, 9)), 7, 8, 9);
    ExpectBug(780, "PSeg");
}

TEST_F(PSegTest, CutByAPlane) {
    const PSeg s(XPoint3(0, 0, -10), XPoint3(0, 0, 10));
    XPoint3 p;
    ASSERT_TRUE(s.Coupe(Plan(XPoint3(0, 0, 5), XVecteur3(0, 0, 1)), &p));
    ExpectPoint(p, 0, 0, 5);
    // Coupe accepts only crossings between the ends, and z = 50 lies past the end at 10. Projette
    // extends the line and finds that same crossing, failing only when the line is parallel to the
    // plane, as with x = 5 below.
    EXPECT_FALSE(s.Coupe(Plan(XPoint3(0, 0, 50), XVecteur3(0, 0, 1)), &p));
    ASSERT_TRUE(s.Projette(Plan(XPoint3(0, 0, 50), XVecteur3(0, 0, 1)), p));
    ExpectPoint(p, 0, 0, 50);
    EXPECT_FALSE(s.Projette(Plan(XPoint3(5, 0, 0), XVecteur3(1, 0, 0)), p));
    EXPECT_TRUE(s.IsPresqueConfondu() == false);
    // A length of 1.5 is under the 2.0 given to InitEpsilon in SetUp; the segment of length 20
    // above is not.
    EXPECT_TRUE(PSeg(XPoint3(0, 0, 0), XPoint3(1.5, 0, 0)).IsPresqueConfondu());
}

// The return value tells the case: 0 for parallel segments, 3 for lines that meet, 4 for skew
// lines. In the parallel case the ends are averaged in pairs, (0, 0, 0) with (0, 20, 0) giving (0,
// 10, 0).
TEST_F(PSegTest, Bisector) {
    PSeg b;
    // Two parallel segments: the middle line.
    EXPECT_EQ(b.GetBisectrice(PSeg(XPoint3(0, 0, 0), XPoint3(100, 0, 0)),
                              PSeg(XPoint3(0, 20, 0), XPoint3(100, 20, 0))),
              0);
    ExpectPoint(b.GetDeb(), 0, 10, 0);
    ExpectPoint(b.GetFin(), 100, 10, 0);

    // Two segments whose lines meet at the origin.
    const int32_t cas = b.GetBisectrice(PSeg(XPoint3(0, 0, 0), XPoint3(100, 0, 0)),
                                        PSeg(XPoint3(0, 0, 0), XPoint3(0, 100, 0)));
    EXPECT_EQ(cas, 3);
    // When the lines meet, the bisector starts at the crossing point and has length 100 like both
    // inputs. Equal x and y components mean 45 degrees between the two axes.
    const XVecteur3 d = b.GetDir();
    EXPECT_NEAR(d.x, d.y, 1e-9);
    EXPECT_NEAR(d.Norme(), 100, 1e-9);
    ExpectPoint(b.GetDeb(), 0, 0, 0);

    // Skew lines: the two crossing points differ.
    EXPECT_EQ(b.GetBisectrice(PSeg(XPoint3(0, 0, 0), XPoint3(100, 0, 0)),
                              PSeg(XPoint3(0, 0, 50), XPoint3(0, 100, 50))),
              4);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

TEST_F(PCercleTest, CircleThroughThreePoints) {
    PCercle c;
    c.Init(XPoint3(100, 0, 0), XPoint3(0, 100, 0), XPoint3(-100, 0, 0));
    ExpectPoint(c.GetCentre(), 0, 0, 0);
    EXPECT_NEAR(c.GetRayon(), 100, 1e-9);
    // The normal has unit length, but the two in-plane axes are as long as the radius, so centre
    // plus an axis is already a point of the circle.
    EXPECT_NEAR(c.GetNormal().Norme(), 1, 1e-12);
    EXPECT_NEAR(c.GetHoriz().Norme(), 100, 1e-9);
    EXPECT_NEAR(c.GetVertic().Norme(), 100, 1e-9);
    EXPECT_NEAR(c.GetHoriz() * c.GetVertic(), 0, 1e-9);

    // Three aligned points: an empty circle at the first point, no report.
    c.Init(XPoint3(5, 5, 5), XPoint3(10, 5, 5), XPoint3(20, 5, 5));
    EXPECT_TRUE(c.EstVide());
    ExpectPoint(c.GetCentre(), 5, 5, 5);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

// Angles run from the horizontal axis towards the vertical one and stay positive: the point
// opposite the vertical axis reads 3π/2, not -π/2. Distance from the centre has no effect, as the
// doubled vertical axis shows.
TEST_F(PCercleTest, AnglesAndPositions) {
    PCercle c;
    c.Init(XPoint3(10, 20, 0), XVecteur3(0, 0, 1), 50);
    const XVecteur3 h = c.GetHoriz();
    const XVecteur3 v = c.GetVertic();
    EXPECT_NEAR(c.GetAngle(c.GetCentre() + h), 0, 1e-9);
    EXPECT_NEAR(c.GetAngle(c.GetCentre() + v * 2), std::numbers::pi / 2, 1e-9);
    EXPECT_NEAR(c.GetAngle(c.GetCentre() - v), 3 * std::numbers::pi / 2, 1e-9);
    EXPECT_NEAR(c.GetAngle(c.GetCentre() - h), std::numbers::pi, 1e-9);
    // A point off the plane takes the angle of its nearest circle point.
    EXPECT_NEAR(c.GetAngle(c.GetCentre() + h + XVecteur3(0, 0, 30)), 0, 1e-9);

    // Coefficients are integer angles in which half a turn is 524288000, so a full turn is
    // 1048576000 and 262144000 is a quarter turn, the end of the vertical axis.
    EXPECT_EQ(PCercle::GetCoeff(std::numbers::pi), 524288000);
    EXPECT_NEAR(PCercle::GetAngle(262144000), std::numbers::pi / 2, 1e-12);
    const XPoint3 p = c.GetPointCoeff(262144000);
    ExpectPoint(p, c.GetCentre().x + v.x, c.GetCentre().y + v.y, 0);
    // The point drops to (10, 27, 0), 7 from the centre along y, and is then pushed out to the
    // radius: 20 + 50 = 70. The centre has no direction to be pushed in, so it stays where it is.
    ExpectPoint(c.Projette(XPoint3(10, 20 + 7, 9)), c.GetCentre().x, 70, 0);
    ExpectPoint(c.Projette(XPoint3(10, 20, 9)), 10, 20, 0);  // the centre itself
}

TEST_F(PCercleTest, ArcsThroughThreePoints) {
    PCercle c;
    // InitArc takes the two ends first and the point passed through last, whereas SetCoupe below
    // takes that point in the middle. Swapping them would select a different arc.
    c.InitArc(XPoint3(100, 0, 0), XPoint3(-100, 0, 0), XPoint3(0, 100, 0));
    EXPECT_TRUE(c.EstDansArc(XPoint3(0, 100, 0)));
    EXPECT_FALSE(c.EstDansArc(XPoint3(0, -100, 0)));
    const int32_t type = c.GetTypeArc();

    PCercle d;
    d.Init(XPoint3(100, 0, 0), XPoint3(-100, 0, 0), XPoint3(0, 100, 0));
    d.SetCoupe(XPoint3(100, 0, 0), XPoint3(0, -100, 0), XPoint3(-100, 0, 0));
    EXPECT_NE(d.GetTypeArc(), type);
    EXPECT_NE(d.GetTypeArc(), PCercle::kEntier);
    EXPECT_TRUE(d.EstDansArc(XPoint3(0, -100, 0)));
    EXPECT_FALSE(d.EstDansArc(XPoint3(0, 100, 0)));

    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
    // Equal ends do not define an arc, so the circle becomes whole and 784 is recorded.
    d.SetCoupe(XPoint3(100, 0, 0), XPoint3(0, -100, 0), XPoint3(100, 0, 0));
    EXPECT_EQ(d.GetTypeArc(), PCercle::kEntier);
    ExpectBug(784, "PCercle");
}

TEST_F(PCercleTest, NearestPointOfAnArc) {
    PCercle c;
    c.Init(XPoint3(0, 0, 0), XVecteur3(0, 0, 1), 100);
    const XPoint3 debut = c.GetPointCoeff(100'000'000);
    const XPoint3 fin = c.GetPointCoeff(200'000'000);
    const XPoint3 dedans = c.GetPointCoeff(150'000'000);
    const XPoint3 loin = c.GetPointCoeff(900'000'000);
    const XPoint3 pres = c.GetPointCoeff(110'000'000);

    c.SetArcInterne(100'000'000, 200'000'000);
    ExpectPoint(c.GetProche(loin), fin.x, fin.y, fin.z);
    ExpectPoint(c.GetProche(dedans), dedans.x, dedans.y, 0, 1e-6);
    // Three times the radius out and 40 off the plane, the point still comes back to the same
    // place on the arc.
    ExpectPoint(c.GetProche(XPoint3(0, 0, 40) + (dedans - XPoint3(0, 0, 0)) * 3), dedans.x, dedans.y, 0,
                1e-6);

    // The outer arc is the rest of the circle, so the range 100 to 200 million is now the gap.
    // Coefficient 110 million falls in it, 10 million from the start and 90 from the end, and goes
    // to the start; 900 million is on the arc and is kept.
    c.SetArcExterne(100'000'000, 200'000'000);
    ExpectPoint(c.GetProche(pres), debut.x, debut.y, debut.z);
    ExpectPoint(c.GetProche(loin), loin.x, loin.y, loin.z, 1e-6);

    c.SetEntier();
    EXPECT_TRUE(c.EstDansArc(pres));
    ExpectPoint(c.GetProche(pres), pres.x, pres.y, 0, 1e-6);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

TEST_F(PCercleTest, MiddleOfArcs) {
    PCercle c;
    c.Init(XPoint3(0, 0, 0), XVecteur3(0, 0, 1), 100);
    // This arc runs from 200 through the zero angle to 100, so a full turn is added to the 100
    // before averaging: (200 + 100 + 1048576000) / 2 = 524288150. A plain average of 150 would
    // land in the gap.
    c.SetArcExterne(100, 200);
    const XPoint3 m = c.GetMilieuArc();
    const XPoint3 attendu = c.GetPointCoeff((300 + 1048576000) / 2);
    ExpectPoint(m, attendu.x, attendu.y, attendu.z);
    c.SetArcInterne(0, 524288000);
    const XPoint3 mi = c.GetMilieuArc();
    ExpectPoint(mi, c.GetPointCoeff(262144000).x, c.GetPointCoeff(262144000).y, 0);
    const XPoint3 ca = c.GetCentreArc();
    // Halfway between the arc's middle and the chord's middle (the centre).
    ExpectPoint(ca, mi.x / 2, mi.y / 2, 0, 1e-9);
    // A whole circle has no ends: its arc centre is the circle's centre and its middle is the
    // point at angle zero.
    c.SetEntier();
    ExpectPoint(c.GetCentreArc(), 0, 0, 0);
    ExpectPoint(c.GetMilieuArc(), c.GetHoriz().x, c.GetHoriz().y, 0);

    // The volume is the centre plus or minus the radius on all axes, whatever the circle's plane:
    // z reaches -100 although this circle lies in z = 0.
    const Envelope e = c.GetVolume();
    EXPECT_DOUBLE_EQ(e.GetMin().z, -100);
    EXPECT_DOUBLE_EQ(e.GetMax().x, 100);
    Envelope tout;
    tout.Init(XPoint3(500, 0, 0));
    AjouteEnvelope(tout, c);
    EXPECT_DOUBLE_EQ(tout.GetMin().x, -100);
    EXPECT_DOUBLE_EQ(tout.GetMax().x, 500);
}

// With radius 5, the plane x = 3 cuts at y = ±4, since 25 - 9 = 16. The output array needs room
// for two points.
TEST_F(PCercleTest, CutsByAPlane) {
    PCercle c;
    c.Init(XPoint3(0, 0, 0), XVecteur3(0, 0, 1), 5);
    XPoint3 out[2];
    // Tangent: exactly one point.
    ASSERT_EQ(c.CoupeEntier(Plan(XPoint3(5, 0, 0), XVecteur3(1, 0, 0)), out), 1);
    ExpectPoint(out[0], 5, 0, 0);
    // Parallel, even when it contains the circle: none.
    EXPECT_EQ(c.CoupeEntier(Plan(XPoint3(0, 0, 0), XVecteur3(0, 0, 1)), out), 0);
    EXPECT_EQ(c.CoupeEntier(Plan(XPoint3(6, 0, 0), XVecteur3(1, 0, 0)), out), 0);
    ASSERT_EQ(c.CoupeEntier(Plan(XPoint3(3, 0, 0), XVecteur3(1, 0, 0)), out), 2);
    EXPECT_NEAR(out[0].x, 3, 1e-12);
    EXPECT_NEAR(out[1].x, 3, 1e-12);
    EXPECT_NEAR(std::fabs(out[0].y), 4, 1e-12);
    EXPECT_NEAR(out[0].y, -out[1].y, 1e-12);

    // The arc over y > 0 keeps one of the two, moved to out[0].
    PCercle arc;
    arc.InitArc(XPoint3(5, 0, 0), XPoint3(-5, 0, 0), XPoint3(0, 5, 0));
    ASSERT_EQ(arc.Coupe(Plan(XPoint3(3, 0, 0), XVecteur3(1, 0, 0)), out), 1);
    ExpectPoint(out[0], 3, 4, 0, 1e-9);
    // This overload gives angles instead of points, and GetPoint turns them back into positions.
    double angles[2];
    ASSERT_EQ(arc.Coupe(Plan(XPoint3(3, 0, 0), XVecteur3(1, 0, 0)), angles), 1);
    EXPECT_NEAR(arc.GetPoint(angles[0]).y, 4, 1e-9);
    // The plane y = -3 meets the full circle at x = ±4, but both points lie outside the upper arc.
    EXPECT_EQ(arc.Coupe(Plan(XPoint3(0, -3, 0), XVecteur3(0, 1, 0)), out), 0);
}

}  // namespace
