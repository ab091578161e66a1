/*
 * Checks the floating-point plane XPlan: sides, shifts, distances, intersections, local axes,
 * polygon clipping and the many ways of building a plane. Most values depend on one convention:
 * Init brings the normal to length 1000, so the raw product with a point is 1000 times its
 * distance, and the side tests apply their dead band to that raw value. Tests that need another
 * length write fNormal or call SetNormal, which skip this reduction. Constructions that find no
 * direction leave the plane empty, and several calls on empty or parallel input report a code that
 * FakeAnomalies collects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "ExpectPoint.h"
#include "FakeAnomalies.h"
#include "Tolerances.h"
#include "geometry/BipO.h"
#include "geometry/Droite.h"
#include "geometry/PVec3.h"
#include "geometry/Plan.h"

namespace {

// The tolerances as the perspective engine sets them at launch.
class XPlanTest : public ::testing::Test {
protected:
    // Being a member, it is built before each test body and destroyed after it, since the
    // framework creates a new fixture object per test.
    TolerancesXMoteur tolerances_;

    // Plane z = 0 with its visible side up. The length 5 passed here becomes 1000, so a point's
    // raw value is 1000 * z.
    static XPlan Horizontal()
    {
        XPlan q;
        q.Init(XPoint3(0, 0, 0), XVecteur3(0, 0, 5));
        return q;
    }
};

// The tolerance is absolute for each component; tests on unit vectors pass a tighter one.
void ExpectVecteur(const XVecteur3& v, double x, double y, double z, double tol = 1e-9)
{
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}

TEST_F(XPlanTest, NewPlaneIsEmptyAndInitReducesTheNormalTo1000)
{
    XPlan vide;
    EXPECT_TRUE(vide.EstVide());
    const XPlan q = Horizontal();
    ExpectVecteur(q.GetNormal(), 0, 0, 1000);
    // Height 1 gives 1000, so this product is not a distance. Distance divides by the length of
    // the normal.
    EXPECT_DOUBLE_EQ(q * XPoint3(0, 0, 1), 1000.0);
    XPlan nul;
    // A null normal cannot be brought to length 1000 and leaves the plane empty.
    nul.Init(XPoint3(1, 2, 3), XVecteur3(0, 0, 0));
    EXPECT_TRUE(nul.EstVide());

    XPlan s = q;
    s.SetNormal(XVecteur3(0, 0, 3));  // no reduction
    ExpectVecteur(s.GetNormal(), 0, 0, 3);
    // Optimiser restores the length 1000, while Normer gives length 1. The direction stays the
    // same in both.
    s.Optimiser();
    ExpectVecteur(s.GetNormal(), 0, 0, 1000);
    s.Normer();
    ExpectVecteur(s.GetNormal(), 0, 0, 1);
    s.Init();
    EXPECT_TRUE(s.EstVide());
}

TEST_F(XPlanTest, SidesUseTheDeadBandOnTheRawValue)
{
    const XPlan q = Horizontal();
    // Expected side for each height, given both as a sign and as a constant.
    struct Cas {
        double z;
        int16_t sens;
        int32_t voir;
    };
    // Raw values are 1000 * z: 0.0000009 gives 0.0009 and counts as on the plane, while 0.000002
    // gives 0.002 and has a side. The limit lies between these two values.
    const Cas cas[] = {
        {1.0, 1, kVI},        {-1.0, -1, kCA},     {0.0000005, 0, kPA},
        {0.000002, 1, kVI},   {-0.000002, -1, kCA}, {-0.0000009, 0, kPA},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(q.Sens(XPoint3(7, -3, c.z)), c.sens) << c.z;
        EXPECT_EQ(q.Voir(XPoint3(7, -3, c.z)), c.voir) << c.z;
        // Contient must agree with Sens, so it uses the same dead band and not an exact zero.
        EXPECT_EQ(q.Contient(XPoint3(7, -3, c.z)), c.sens == 0) << c.z;
        EXPECT_EQ(q.Voir(XVecteur3(1, 1, c.z)), c.voir) << c.z;
    }
    // IntersecteS needs the two ends strictly on opposite sides.
    EXPECT_TRUE(q.IntersecteS(XPoint3(0, 0, -1), XPoint3(0, 0, 1)));
    EXPECT_FALSE(q.IntersecteS(XPoint3(0, 0, 0), XPoint3(0, 0, 1)));  // an end on the plane
    EXPECT_TRUE(q.Intersecte(XPoint3(0, 0, 0), XPoint3(0, 0, 1)));
    EXPECT_FALSE(q.Intersecte(XPoint3(0, 0, 3), XPoint3(5, 0, 3)));
}

TEST_F(XPlanTest, ProductsAndPosDelta)
{
    XPlan q;
    // Fields are written directly so that the normal keeps its small components and the products
    // can be checked by hand.
    q.fOrigine = XPoint3(1, 1, 1);
    q.fNormal = XVecteur3(1, -2, 3);
    EXPECT_DOUBLE_EQ(q * XPoint3(2, 2, 2), 1 - 2 + 3);
    // A vector is multiplied without the origin: 1 - 2 + 3 = 2.
    EXPECT_DOUBLE_EQ(q * XVecteur3(1, 1, 1), 2.0);
    // Each component of the normal counts by its absolute value, so signs do not cancel: (1 + 2 +
    // 3) * 2 = 12. GetPosDelta applies the same weights to a separate length per axis.
    EXPECT_DOUBLE_EQ(q * 2.0, 12.0);
    EXPECT_DOUBLE_EQ(q.GetPosDelta(XVecteur3(1, 1, 1)), 6.0);
}

TEST_F(XPlanTest, OrientAndMakeVisiTurnOnlyForPointsOffThePlane)
{
    XPlan q = Horizontal();
    q.Orienter(XPoint3(5, 5, 0), kCA);  // on the plane: never turns
    EXPECT_GT(q.fNormal.z, 0);
    // The point is already visible, so asking for kVI changes nothing.
    q.Orienter(XPoint3(0, 0, 2), kVI);
    EXPECT_GT(q.fNormal.z, 0);
    // Turning reverses the normal and leaves the origin in place: the plane is the same with its
    // sides exchanged.
    q.Orienter(XPoint3(0, 0, 2), kCA);
    EXPECT_LT(q.fNormal.z, 0);
    EXPECT_EQ(q.Voir(XPoint3(0, 0, 2)), kCA);
    q.MakeVisi(XPoint3(0, 0, 2));
    EXPECT_EQ(q.Voir(XPoint3(0, 0, 2)), kVI);
    q.MakeCach(XPoint3(0, 0, -2));  // already on the '__CA' side: no turn
    EXPECT_EQ(q.Voir(XPoint3(0, 0, -2)), kCA);
    q.MakeCach(XPoint3(0, 0, 2));
    EXPECT_EQ(q.Voir(XPoint3(0, 0, 2)), kCA);

    XPlan autre = Horizontal();
    autre.fOrigine = XPoint3(0, 0, 10);
    XPlan r = Horizontal();
    // The other origin is at height 10, on the visible side, so the request for kCA turns this
    // plane.
    r.Orienter(autre, kCA);  // by the other plane's origin
    EXPECT_LT(r.fNormal.z, 0);

    // A bi-point whose ends disagree: the end decides.
    BipO b;
    b.Init(XPoint3(0, 0, 1), XPoint3(0, 0, -1));
    XPlan s = Horizontal();
    // The start at height 1 is visible and needs no turn; the end at -1 then needs one, and the
    // normal finishes pointing down.
    s.Orienter(b, kVI);
    EXPECT_EQ(s.Voir(XPoint3(0, 0, -1)), kVI);
}

TEST_F(XPlanTest, EyeForms)
{
    const XPlan q = Horizontal();
    PVec3 oeil;
    // An eye with a position is judged like a point.
    oeil.Init(XPoint3(0, 0, -10));
    EXPECT_EQ(q.Voir(oeil), kCA);
    PVec3 dir;
    dir.Init(XVecteur3(0, 0, 1));
    // An eye given as a direction has no position, so the sign of its product with the normal
    // decides.
    EXPECT_EQ(q.Sens(dir), 1);
    PVec3 nul;
    // A null eye has no side and gives the same answer as a point on the plane.
    EXPECT_EQ(q.Voir(nul), kPA);
    XPlan r = q;
    r.MakeVisi(oeil);
    EXPECT_EQ(r.Voir(oeil), kVI);
}

TEST_F(XPlanTest, ShiftsAndAdjustments)
{
    XPlan q = Horizontal();
    q.Ecarter(0);
    ExpectPoint(q.fOrigine, 0, 0, 0);
    // The shift is a true distance: -5 moves the plane by 5 units although the normal has length
    // 1000.
    q.Ecarter(-5);
    ExpectPoint(q.fOrigine, 0, 0, -5);
    // EcarterP adds fEcart, here 0.1, so -5 becomes -4.9, and EcarterM takes it off again.
    q.EcarterP();
    ExpectPoint(q.fOrigine, 0, 0, -4.9);
    q.EcarterM();
    ExpectPoint(q.fOrigine, 0, 0, -5);
    ExpectVecteur(q.fNormal, 0, 0, 1000);

    XPlan r = Horizontal();
    // The origin moves to the point and then 0.01 along the normal. The raw value of the point
    // becomes -10, clearly outside the dead band, so it counts as hidden.
    r.AjusterCA(XPoint3(3, 4, 2));  // on the '__VI' side
    ExpectPoint(r.fOrigine, 3, 4, 2.01);
    EXPECT_EQ(r.Voir(XPoint3(3, 4, 2)), kCA);
    r.AjusterCA(XPoint3(0, 0, -7));  // already hidden: unchanged
    ExpectPoint(r.fOrigine, 3, 4, 2.01);

    XPlan s = Horizontal();
    s.AjusterVI(XPoint3(1, 1, 1));  // visible: unchanged
    ExpectPoint(s.fOrigine, 0, 0, 0);
    // No extra 0.01 here: the plane stops exactly at the point, because a point on the plane is
    // not hidden.
    s.AjusterVI(XPoint3(1, 1, -3));
    ExpectPoint(s.fOrigine, 1, 1, -3);
    // An integer point is accepted too and gives the same kind of move.
    s.AjusterVI(Point3(0, 0, -4));
    ExpectPoint(s.fOrigine, 0, 0, -4);
    // The bi-point form tests the end against the plane moved by the start.
    BipO b;
    b.Init(XPoint3(0, 0, -6), XPoint3(0, 0, -5));
    // The start pulls the plane from -4 to -6, and the end at -5 is then visible. Tested against
    // the plane at -4, the end would have been hidden and would have moved the origin to -5.
    s.AjusterVI(b);
    ExpectPoint(s.fOrigine, 0, 0, -6);
}

TEST_F(XPlanTest, DistancesReportAnEmptyPlane)
{
    const XPlan q = Horizontal();
    // The raw value -3000 is divided by the length 1000. Distance drops the sign and
    // DistanceAlgebrique keeps it.
    EXPECT_DOUBLE_EQ(q.Distance(XPoint3(4, 4, -3)), 3.0);
    EXPECT_DOUBLE_EQ(q.DistanceAlgebrique(XPoint3(4, 4, -3)), -3.0);
    // The bound fEcart is inclusive, and ContientPresqueC accepts twice as much.
    EXPECT_TRUE(q.ContientPresque(XPoint3(0, 0, 0.1)));
    EXPECT_FALSE(q.ContientPresque(XPoint3(0, 0, 0.11)));
    EXPECT_TRUE(q.ContientPresqueC(XPoint3(0, 0, 0.2)));
    const XPoint3 pts[] = {XPoint3(0, 0, 0.05), XPoint3(0, 0, -0.1), XPoint3(0, 0, 0.3)};
    EXPECT_TRUE(q.ContientPresque(2, pts));
    // The third point, at 0.3, makes the whole array fail.
    EXPECT_FALSE(q.ContientPresque(3, pts));
    // No point means none too far away, so the answer is true.
    EXPECT_TRUE(q.ContientPresque(0, pts));

    // Created just before the calls that should report, so its list starts empty.
    FakeAnomalies anomalies;
    XPlan vide;
    // An empty plane has no normal length to divide by, so the answer is 0 together with a report.
    EXPECT_EQ(vide.Distance(XPoint3(1, 2, 3)), 0.0);
    EXPECT_EQ(vide.DistanceAlgebrique(XPoint3(1, 2, 3)), 0.0);
    // Codes come in call order, Distance then DistanceAlgebrique. The ASSERT guards the indexing
    // below.
    ASSERT_EQ(anomalies.Codes(), (std::vector<int32_t>{864, 865}));
    EXPECT_EQ(anomalies.entries[0].ligne, 1792);
    EXPECT_EQ(anomalies.entries[1].ligne, 1804);
    EXPECT_EQ(anomalies.entries[0].fichier, "PlanLX");
    EXPECT_EQ(anomalies.entries[0].classe, "XPlan");
}

TEST_F(XPlanTest, InitEcartTurnsNegativeValuesInto1)
{
    // Only the negative value is replaced; 0.25 is stored as given.
    XPlan::InitEcart(-3);
    EXPECT_EQ(XPlan::fEcart, 1.0);
    XPlan::InitEcart(0.25);
    EXPECT_EQ(XPlan::fEcart, 0.25);
}

TEST_F(XPlanTest, ConfusedPlanesAndDirections)
{
    const XPlan q = Horizontal();
    XPlan r;
    // The opposite normal does not matter, and the height 1e-7 gives a raw value of 1e-4, inside
    // the dead band.
    r.Init(XPoint3(9, 9, 0.0000001), XVecteur3(0, 0, -2));
    EXPECT_TRUE(q.EstConfondu(r));
    XPlan s;
    // At 0.05 the plane is within fEcart, so it is nearly confused, but the raw value of 50 is far
    // beyond the dead band, so it is not confused.
    s.Init(XPoint3(9, 9, 0.05), XVecteur3(0.0000001, 0, 1));
    EXPECT_FALSE(q.EstConfondu(s));
    EXPECT_TRUE(q.EstPresqueConfondu(s));
    // Only the height changes, to 0.2, which is more than 0.1. The normal was accepted before, so
    // the distance causes the refusal.
    s.fOrigine = XPoint3(0, 0, 0.2);
    EXPECT_FALSE(q.EstPresqueConfondu(s));

    EXPECT_TRUE(q.EstParallele(XVecteur3(1, 2, 0)));
    // The exact tests have no dead band: a component of 1e-9 along the normal is enough to fail,
    // and only the EstPresque form accepts it.
    EXPECT_FALSE(q.EstParallele(XVecteur3(1, 2, 1e-9)));
    EXPECT_TRUE(q.EstPresqueParallele(XVecteur3(1, 0, 1e-9)));
    // Orthogonal to the plane means along its normal in either direction.
    EXPECT_TRUE(q.EstOrtho(XVecteur3(0, 0, -3)));
    EXPECT_TRUE(q.EstPresqueOrtho(XVecteur3(1e-9, 0, -3)));
    XPlan v;
    v.Init(XPoint3(0, 0, 0), XVecteur3(1, 0, 0));
    EXPECT_TRUE(q.EstOrtho(v));
    EXPECT_TRUE(q.EstPresqueOrtho(v));
    EXPECT_FALSE(q.EstParallele(v));
    // r has the opposite normal and is still parallel.
    EXPECT_TRUE(q.EstParallele(r));
    EXPECT_TRUE(q.EstPresqueParallele(s));
}

TEST_F(XPlanTest, IntersectionsWithLinesAndSegments)
{
    const XPlan q = Horizontal();
    // From height 5 going down by 1 per step, the plane is reached after 5 steps: x = 1 + 5 = 6.
    ExpectPoint(q.Intersection(XPoint3(1, 2, 5), XVecteur3(1, 0, -1)), 6, 2, 0);
    // The two points only define a line: going from height 4 to 2, height 0 is reached at twice
    // the segment, so x = 4.
    ExpectPoint(q.Intersection(XPoint3(0, 0, 4), XPoint3(2, 0, 2)), 4, 0, 0);
    ExpectPoint(q.IntersectionI(XPoint3(0, 0, -1), XPoint3(0, 4, 1)), 0, 2, 0);

    {
        // The block ends the life of this recorder before the remaining checks.
        FakeAnomalies anomalies;
        XPlan r = q;
        // An origin unlike the starting point shows which of the two is returned when no crossing
        // exists.
        r.fOrigine = XPoint3(7, 8, 0);
        // The direction has no component along the normal, so the plane's origin is returned and
        // code 440 is reported.
        ExpectPoint(r.Intersection(XPoint3(1, 2, 5), XVecteur3(1, 1, 0)), 7, 8, 0);
        ASSERT_EQ(anomalies.Codes(), std::vector<int32_t>{440});
        EXPECT_EQ(anomalies.entries[0].ligne, 2235);
        // IntersectionC makes no test and no report.
        const XPoint3 c = r.IntersectionC(XPoint3(1, 2, 5), XVecteur3(1, 1, 0));
        EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z));
        // The count is still 1, so IntersectionC added no entry.
        EXPECT_EQ(anomalies.entries.size(), 1u);
    }

    // Recognisable values show that out is left alone when the call returns false.
    XPoint3 out(9, 9, 9);
    XPlan t = q;
    // IntersecS accepts an end on the plane, unlike IntersecteS, and returns that end.
    EXPECT_TRUE(t.IntersecS(XPoint3(1, 1, 0), XPoint3(1, 1, 3), out));
    ExpectPoint(out, 1, 1, 0);
    out = XPoint3(9, 9, 9);
    EXPECT_FALSE(t.IntersecS(XPoint3(1, 1, 2), XPoint3(1, 1, 3), out));
    ExpectPoint(out, 9, 9, 9);
    EXPECT_TRUE(t.Intersec(XPoint3(1, 1, 2), XPoint3(1, 1, 3), out));  // the line
    ExpectPoint(out, 1, 1, 0);
    // Both ends are at height 2, so the line never reaches the plane.
    EXPECT_FALSE(t.Intersec(XPoint3(1, 1, 2), XPoint3(5, 1, 2), out));
    EXPECT_FALSE(t.IntersecS(XPoint3(1, 1, 0), XPoint3(5, 1, 0), out));  // lies in the plane
    EXPECT_TRUE(t.IntersecS(XPoint3(0, 0, -2), XPoint3(0, 0, 6), out));
    ExpectPoint(out, 0, 0, 0);
}

TEST_F(XPlanTest, ProjectionsAndAngles)
{
    XPlan q = Horizontal();
    q.fOrigine = XPoint3(0, 0, 2);
    ExpectPoint(q.Projette(XPoint3(3, 4, 9)), 3, 4, 2);
    // Only the component along the normal is removed; the plane's height of 2 plays no part for a
    // vector.
    ExpectVecteur(q.Projette(XVecteur3(3, 4, 9)), 3, 4, 0);
    // The angle is taken between the vector and its projection. Along the normal the projection is
    // null, and the result is 0, not a right angle.
    EXPECT_DOUBLE_EQ(q.GetAngle(q.GetNormal()), 0.0);
    EXPECT_NEAR(q.GetAngle(XVecteur3(1, 0, 1)), M_PI / 4, 1e-12);
    // The elevation has no sign: the same vector pointing below the plane also gives a quarter of
    // pi.
    EXPECT_NEAR(q.GetAngle(XVecteur3(1, 0, -1)), M_PI / 4, 1e-12);
    XPlan vide;
    // An empty plane has no direction to project along, so the point comes back unchanged.
    ExpectPoint(vide.Projette(XPoint3(3, 4, 9)), 3, 4, 9);
}

// The projection of a vector does not depend on where the plane lies: a
// vector along the normal projects to the null vector, so its elevation is 0,
// whatever the rounding of origin + w would have been.
TEST_F(XPlanTest, ProjectionOfAVectorIgnoresTheOrigin)
{
    struct Cas {
        XPoint3 origine;
        XVecteur3 normale;
    };
    // Origins with large or non-representable coordinates would make a projection through origin +
    // w leave a small remainder.
    const Cas cas[] = {
        {XPoint3(0.1, 0.2, 0.3), XVecteur3(0, 0, 1)},
        {XPoint3(-4321.123, 77.7, 1234.5678), XVecteur3(3, -7, 11)},
        {XPoint3(1e6 + 0.1, -2e5 + 0.3, 0.7), XVecteur3(-1, 1, 0.25)},
        {XPoint3(2417.3, -1988.6, 3.9e3), XVecteur3(0.3, 0.4, -1200)},
    };
    for (const Cas& c : cas) {
        XPlan q;
        q.Init(c.origine, c.normale);
        const XVecteur3 n = q.GetNormal();
        EXPECT_TRUE(q.Projette(n).EstVide()) << c.origine.x;
        // A negative multiple of the normal must vanish as well, so neither sign nor length
        // matters.
        EXPECT_TRUE(q.Projette(n * -0.5).EstVide()) << c.origine.x;
        // An exact 0 is required: any remaining part would have a direction and could produce a
        // large angle.
        EXPECT_EQ(q.GetAngle(n), 0.0) << c.origine.x;
        EXPECT_EQ(q.GetAngle(-n), 0.0) << c.origine.x;
        // A vector of the plane is its own projection; one at 45° rises by π/4.
        const XVecteur3 x = q.GetX();
        // x has length 1, so it is multiplied by 1000 to match the normal's length. Their sum then
        // rises at exactly 45 degrees.
        const XVecteur3 px = q.Projette(x * 1000.0);
        ExpectVecteur(px, x.x * 1000.0, x.y * 1000.0, x.z * 1000.0, 1e-9);
        EXPECT_NEAR(q.GetAngle(x * 1000.0 + n), M_PI / 4, 1e-12) << c.origine.x;
    }
}

TEST_F(XPlanTest, InPlaneAxes)
{
    struct Cas {
        XVecteur3 n;
        XVecteur3 x, y;
    };
    const double r = std::sqrt(0.5);
    // X is (-ny, nx, 0) brought to length 1, so it stays horizontal. For (0, -1000, 1000) this
    // gives (1, 0, 0), and Y is (0, 1000, 1000) brought to length 1, that is (0, r, r). For a
    // normal straight down both X and Y turn, so X x Y points up, against the normal.
    const Cas cas[] = {
        {XVecteur3(0, 0, 1000), XVecteur3(1, 0, 0), XVecteur3(0, 1, 0)},
        {XVecteur3(0, 0, -1000), XVecteur3(-1, 0, 0), XVecteur3(0, -1, 0)},
        {XVecteur3(1000, 0, 0), XVecteur3(0, 1, 0), XVecteur3(0, 0, 1)},
        {XVecteur3(0, 0, 0), XVecteur3(-1, 0, 0), XVecteur3(0, -1, 0)},  // empty plane
        {XVecteur3(0, -1000, 1000), XVecteur3(1, 0, 0), XVecteur3(0, r, r)},
    };
    for (const Cas& c : cas) {
        XPlan q;
        // Direct writing also allows the null normal, for which fixed axes are still expected.
        q.fNormal = c.n;
        XVecteur3 X, Y, Z;
        q.GetVecDir(X, Y, Z);
        ExpectVecteur(X, c.x.x, c.x.y, c.x.z, 1e-12);
        ExpectVecteur(Y, c.y.x, c.y.y, c.y.z, 1e-12);
        // Z is the normal itself with its length of 1000, while X and Y have length 1.
        ExpectVecteur(Z, c.n.x, c.n.y, c.n.z);
        ExpectVecteur(q.GetX(), c.x.x, c.x.y, c.x.z, 1e-12);
        ExpectVecteur(q.GetY(), c.y.x, c.y.y, c.y.z, 1e-12);
    }
}

TEST_F(XPlanTest, InPlaneAxesTurnedUpward)
{
    struct Cas {
        XVecteur3 n;
        XVecteur3 x, y, z;
    };
    const double r = std::sqrt(0.5);
    // In each row X x Y = Z and Z never points down. For (0, 1000, -1000): (1, 0, 0) x (0, r, r) =
    // (0, -r, r), the reverse of the normal. Code that needs the plane's own orientation cannot
    // rely on this Z.
    const Cas cas[] = {
        // Z already up.
        {XVecteur3(0, 0, -1000), XVecteur3(-1, 0, 0), XVecteur3(0, -1, 0), XVecteur3(0, 0, 1)},
        // Z down: turned up, X pointed backward so X turns.
        {XVecteur3(0, 1000, -1000), XVecteur3(1, 0, 0), XVecteur3(0, r, r), XVecteur3(0, -r, r)},
        // Z horizontal, Y up and X forward: unchanged.
        {XVecteur3(1000, 0, 0), XVecteur3(0, 1, 0), XVecteur3(0, 0, 1), XVecteur3(1, 0, 0)},
        {XVecteur3(0, -1000, 0), XVecteur3(1, 0, 0), XVecteur3(0, 0, 1), XVecteur3(0, -1, 0)},
        // Z horizontal, Y up and X backward: X and Z turn.
        {XVecteur3(-1000, 0, 0), XVecteur3(0, 1, 0), XVecteur3(0, 0, 1), XVecteur3(1, 0, 0)},
    };
    for (const Cas& c : cas) {
        XPlan q;
        q.fNormal = c.n;
        XVecteur3 X, Y, Z;
        // Unlike GetVecDir, this returns Z with length 1.
        q.GetVecDirH(X, Y, Z);
        ExpectVecteur(X, c.x.x, c.x.y, c.x.z, 1e-12);
        ExpectVecteur(Y, c.y.x, c.y.y, c.y.z, 1e-12);
        ExpectVecteur(Z, c.z.x, c.z.y, c.z.z, 1e-12);
    }
}

TEST_F(XPlanTest, LocalCoordinatesPutTheNormalFirst)
{
    XPlan q = Horizontal();
    q.fOrigine = XPoint3(10, 0, 0);
    // Frame of the normal: (0,0,1000), (0,−1000,0), (1e6,0,0).
    ExpectPoint(q.Converti(XPoint3(11, 2, 3)), 3, -2, 1);
    // The origin does not count for a vector, and (1, 2, 3) gives the same numbers as the point
    // (11, 2, 3) seen from x = 10.
    ExpectVecteur(q.Converti(XVecteur3(1, 2, 3)), 3, -2, 1);
    // Extrait multiplies by the full axes while Converti divides their lengths out, so one local
    // unit along the normal becomes 1000. The two are not inverses on this plane.
    ExpectPoint(q.Extrait(XPoint3(1, 0, 0)), 10, 0, 1000);
    ExpectVecteur(q.Extrait(XVecteur3(0, 1, 0)), 0, -1000, 0);
    XPlan x;
    x.Init(XPoint3(0, 0, 0), XVecteur3(1, 1, 0));  // second axis (1,0,0)
    // The vector is vertical and both first axes are horizontal, so only the third coordinate is
    // filled. Its sign depends on the orientation of that axis, hence the absolute value below.
    const XVecteur3 c = x.Converti(XVecteur3(0, 0, 5));
    EXPECT_NEAR(c.x, 0, 1e-12);
    EXPECT_NEAR(c.y, 0, 1e-12);
    EXPECT_NEAR(std::fabs(c.z), 5, 1e-12);
}

TEST_F(XPlanTest, VisibilityOfPointArrays)
{
    const XPlan q = Horizontal();
    const XPoint3 plats[] = {XPoint3(0, 0, 0), XPoint3(1, 0, 0), XPoint3(1, 1, 0), XPoint3(0, 1, 0)};
    EXPECT_EQ(q.Voir(4, plats), kPA);
    // The form without a count takes four points.
    EXPECT_EQ(q.Voir(plats), kPA);
    EXPECT_EQ(q.Voir(0, plats), kPA);
    // One point off the plane is enough to give the whole array its side; those on the plane do
    // not vote.
    const XPoint3 un[] = {XPoint3(0, 0, 0), XPoint3(1, 0, 0), XPoint3(1, 1, 0), XPoint3(0, 1, 1)};
    EXPECT_EQ(q.Voir(un), kVI);
    const XPoint3 bas[] = {XPoint3(0, 0, -1), XPoint3(1, 0, 0)};
    EXPECT_EQ(q.Voir(2, bas), kCA);
    const XPoint3 deux[] = {XPoint3(0, 0, -1), XPoint3(1, 0, 1)};
    // Points on both sides give kPA, the same answer as points all on the plane, so kPA alone does
    // not tell the two apart.
    EXPECT_EQ(q.Voir(2, deux), kPA);
}

TEST_F(XPlanTest, CacherClipsASquare)
{
    const XPlan q = Horizontal();
    const XPoint3 carre[] = {XPoint3(0, 0, -1), XPoint3(0, 0, 1), XPoint3(1, 0, 1), XPoint3(1, 0, -1)};
    XPoint3 out[6];
    // The walk starts at a hidden corner, so the first output point is the crossing at the world
    // origin and the last is the crossing back down at x = 1.
    ASSERT_EQ(q.Cacher(carre, 4, out, 6), 4);
    ExpectPoint(out[0], 0, 0, 0);
    ExpectPoint(out[1], 0, 0, 1);
    ExpectPoint(out[2], 1, 0, 1);
    ExpectPoint(out[3], 1, 0, 0);

    const XPoint3 cache[] = {XPoint3(0, 0, -1), XPoint3(0, 1, -1), XPoint3(1, 0, -2)};
    // Nothing visible gives 0 points. This differs from -1, which means that the room was too
    // small.
    EXPECT_EQ(q.Cacher(cache, 3, out, 6), 0);
    EXPECT_EQ(q.Cacher(cache, 0, out, 6), 0);

    // A point on the plane is kept and adds no crossing.
    const XPoint3 pointe[] = {XPoint3(0, 0, -1), XPoint3(1, 0, 0), XPoint3(2, 0, 1), XPoint3(1, 0, 3)};
    // The closing edge goes from height 3 to -1, so it crosses after 3/4 of its length: x = 1 -
    // 0.75 = 0.25.
    ASSERT_EQ(q.Cacher(pointe, 4, out, 6), 4);
    ExpectPoint(out[0], 1, 0, 0);
    ExpectPoint(out[1], 2, 0, 1);
    ExpectPoint(out[2], 1, 0, 3);
    ExpectPoint(out[3], 0.25, 0, 0);  // crossing of the closing edge
}

// The clipping handles polygons of any size and never writes past the room
// it is given: a zigzag of 12 points alternating sides gives 18 points.
TEST_F(XPlanTest, CacherProcessesEveryPointWithinItsCapacity)
{
    const XPlan q = Horizontal();
    XPoint3 zigzag[12];
    for (int i = 0; i < 12; ++i) zigzag[i] = XPoint3(i, 0, (i % 2 == 0) ? 1.0 : -1.0);
    // Each hidden point is dropped but can add two crossings, a net gain of one. Such gains need a
    // visible point between hidden ones, so at most half the points bring one: 12 + 6 = 18.
    EXPECT_EQ(XPlan::CapaciteCacher(12), 18);

    XPoint3 out[20];
    // Marks slots that were not written. No expected result contains it.
    const XPoint3 garde(-99, -99, -99);
    for (XPoint3& p : out) p = garde;
    // Six visible points and twelve crossings fill the 18 slots exactly, and slot 18 must keep its
    // mark.
    ASSERT_EQ(q.Cacher(zigzag, 12, out, 18), 18);
    ExpectPoint(out[0], 0, 0, 1);
    ExpectPoint(out[1], 0.5, 0, 0);
    ExpectPoint(out[15], 10, 0, 1);
    ExpectPoint(out[16], 10.5, 0, 0);
    ExpectPoint(out[17], 5.5, 0, 0);  // closing edge from 11 back to 0
    ExpectPoint(out[18], -99, -99, -99);

    for (XPoint3& p : out) p = garde;
    // One slot short: the call returns -1 instead of a shortened polygon, and the slot just past
    // the room stays untouched.
    EXPECT_EQ(q.Cacher(zigzag, 12, out, 17), -1);
    ExpectPoint(out[17], -99, -99, -99);

    // Twelve visible points all come back, the last two included.
    XPoint3 douze[12];
    // Heights run from 1 to 12, so no edge crosses. A room of 12 is then enough, although
    // CapaciteCacher would ask for 18.
    for (int i = 0; i < 12; ++i) douze[i] = XPoint3(std::cos(i * 0.5), std::sin(i * 0.5), 1 + i);
    ASSERT_EQ(q.Cacher(douze, 12, out, 12), 12);
    ExpectPoint(out[11], douze[11].x, douze[11].y, douze[11].z);
}

// Random polygons with many points on the plane and on both sides: the room
// CapaciteCacher gives is always enough, every kept point is visible or on
// the plane, and the count is that of the kept points plus the crossings.
TEST_F(XPlanTest, CacherNeverNeedsMoreThanItsCapacity)
{
    const XPlan q = Horizontal();
    // The fixed seed makes a failure repeatable.
    std::mt19937 gen(12345);
    std::uniform_int_distribution<int> cote(-1, 1);
    std::uniform_int_distribution<int> taille(1, 40);
    std::vector<XPoint3> poly, out;
    for (int essai = 0; essai < 500; ++essai) {
        const int n = taille(gen);
        poly.resize(n);
        int attendu = 0;
        // Heights are -2, 0 or 2, so about a third of the vertices fall on the plane.
        for (int i = 0; i < n; ++i) poly[i] = XPoint3(i, i % 3, cote(gen) * 2.0);
        for (int i = 0; i < n; ++i) {
            // The index wraps round to include the closing edge. With n = 1 the point is compared
            // with itself and adds no crossing.
            const double a = poly[i].z, b = poly[(i + 1) % n].z;
            if (a >= 0) ++attendu;
            // The product is negative only for strictly opposite sides. A vertex on the plane is
            // counted once as a kept point and never as a crossing.
            if (a * b < 0) ++attendu;
        }
        out.assign(XPlan::CapaciteCacher(n), XPoint3());
        const int32_t k = q.Cacher(poly.data(), n, out.data(), static_cast<int32_t>(out.size()));
        ASSERT_EQ(k, attendu);
        // Computed crossings must count as on the plane, not slightly behind it.
        for (int32_t i = 0; i < k; ++i) EXPECT_NE(q.Voir(out[i]), kCA);
    }
}

// --- construction ---

TEST_F(XPlanTest, SpanningFormsFollowTheRightHandRule)
{
    const XPoint3 O(0, 0, 0), X(1, 0, 0), Y(0, 1, 0);
    // (1, 0, 0) x (0, 1, 0) points up. Exchanging the last two points reverses it.
    XPlan q(O, X, Y);
    ExpectVecteur(q.fNormal, 0, 0, 1000);
    q.Init(O, Y, X);
    ExpectVecteur(q.fNormal, 0, 0, -1000);
    // Three aligned points give a null product and an empty plane.
    q.Init(O, X, XPoint3(2, 0, 0));
    EXPECT_TRUE(q.EstVide());
    const XPoint3 tab[] = {O, X, Y};
    q.Init(tab);
    ExpectVecteur(q.fNormal, 0, 0, 1000);
    // The normal is (second point - first) x vector: (1, 0, 0) x (0, 0, 1) = (0, -1, 0), and the
    // first point becomes the origin.
    q.Init(XPoint3(0, 0, 5), XPoint3(1, 0, 5), XVecteur3(0, 0, 1));
    ExpectVecteur(q.fNormal, 0, -1000, 0);
    ExpectPoint(q.fOrigine, 0, 0, 5);

    BipO a, b;
    a.Init(XPoint3(0, 0, 0), XPoint3(1, 0, 0));
    b.Init(XPoint3(0, 1, 0), XPoint3(0, 1, 1));
    // Only the start of b is used: (1, 0, 0) x (0, 1, 0) points up. Its own vertical vector would
    // have given a normal along y.
    q.Init(a, b);
    ExpectVecteur(q.fNormal, 0, 0, 1000);

    XDroite d;
    d.Init(XPoint3(0, 5, 0), XVecteur3(1, 0, 0));
    // The normal is (point of d - O) x direction: (0, 5, 0) x (1, 0, 0) = (0, 0, -5), brought to
    // length 1000.
    q.Init(O, d);  // through O containing the line y = 5
    ExpectVecteur(q.fNormal, 0, 0, -1000);
    // The line's direction becomes the normal.
    q.InitOrtho(XPoint3(3, 3, 3), d);
    ExpectVecteur(q.fNormal, 1000, 0, 0);
    ExpectPoint(q.fOrigine, 3, 3, 3);
}

TEST_F(XPlanTest, PolygonAndFourPointForms)
{
    const XPoint3 ligne[] = {XPoint3(0, 0, 0), XPoint3(1, 0, 0), XPoint3(2, 0, 0), XPoint3(2, 1, 0)};
    XPlan q;
    // The first three points are aligned, so the last three are taken, which also moves the origin
    // to (1, 0, 0).
    q.Init4(ligne);
    ExpectVecteur(q.fNormal, 0, 0, 1000);
    ExpectPoint(q.fOrigine, 1, 0, 0);
    q.Init(ligne, 4);  // mean point, first non-null normal, not reduced
    ExpectPoint(q.fOrigine, 1.25, 0.25, 0);
    ExpectVecteur(q.fNormal, 0, 0, 1);

    FakeAnomalies anomalies;
    XPlan r;
    // The form with four separate points makes a report even though this square gives a valid
    // plane. The array form Init4 is the one used above without a recorder.
    r.Init(XPoint3(0, 0, 0), XPoint3(1, 0, 0), XPoint3(1, 1, 0), XPoint3(0, 1, 0));
    ExpectVecteur(r.fNormal, 0, 0, 1000);
    ASSERT_EQ(anomalies.Codes(), std::vector<int32_t>{438});
    EXPECT_EQ(anomalies.entries[0].ligne, 1370);
    EXPECT_EQ(anomalies.entries[0].fichier, "PlanLX");
    // Emptied so that the next list holds only the codes of the call with a zero count.
    anomalies.Clear();
    r.Init(ligne, 0);
    // With no points one call makes two reports, in this order.
    EXPECT_EQ(anomalies.Codes(), (std::vector<int32_t>{885, 890}));
}

TEST_F(XPlanTest, EyeConstructions)
{
    PVec3 oeil;
    oeil.Init(XPoint3(3, 4, 20));
    XPlan q;
    // The normal goes from the point toward the eye, which is why the eye is visible afterwards.
    q.Init(XPoint3(3, 4, 0), oeil);
    ExpectVecteur(q.fNormal, 0, 0, 1000);
    EXPECT_EQ(q.Voir(oeil), kVI);

    PVec3 dir;
    dir.Init(XVecteur3(0, 0, 1));
    // A direction gives no point for the plane to pass through, so the plane is empty. With a
    // positioned eye, the next call takes its origin there.
    q.Init(XVecteur3(1, 0, 0), XVecteur3(0, 1, 0), dir);
    EXPECT_TRUE(q.EstVide());
    q.Init(XVecteur3(1, 0, 0), XVecteur3(0, 1, 0), oeil);
    ExpectPoint(q.fOrigine, 3, 4, 20);
    ExpectVecteur(q.fNormal, 0, 0, 1000);

    // The plane through a segment and the eye.
    q.Init(XPoint3(0, 0, 0), XPoint3(10, 0, 0), oeil);
    // The eye must lie within the dead band of the plane, as must the far end of the segment.
    EXPECT_TRUE(q.Contient(oeil.GetXPoint()));
    EXPECT_TRUE(q.Contient(XPoint3(10, 0, 0)));
    // With a direction the plane contains the segment and runs parallel to it: (10, 0, 0) x (0, 0,
    // 1) = (0, -10, 0).
    q.Init(XPoint3(0, 0, 0), XPoint3(10, 0, 0), dir);
    ExpectVecteur(q.fNormal, 0, -1000, 0);

    PVec3 nul;
    q.Init(XPoint3(1, 1, 1), nul);
    EXPECT_TRUE(q.EstVide());
    q.Init(XVecteur3(1, 0, 0), dir, oeil);  // direction first: (v, D, e2)
    ExpectPoint(q.fOrigine, 3, 4, 20);
    ExpectVecteur(q.fNormal, 0, -1000, 0);
    // A null first eye gives no direction to combine, so the positioned third one does not help.
    q.Init(nul, dir, oeil);
    EXPECT_TRUE(q.EstVide());
    q.Init(oeil, dir, dir);  // two equal directions: empty
    EXPECT_TRUE(q.EstVide());
}

TEST_F(XPlanTest, OrientedFormsTurnThenPushBehindTheCorners)
{
    const XPoint3 O(0, 0, 0), X(1, 0, 0), Y(0, 1, 0);
    XPlan q;
    // The three corners alone would give an upward normal. Orienter leaves a plane alone for a
    // point lying on it, but this form does not.
    q.Init(O, X, Y, XPoint3(0, 0, 1), XPoint3(5, 5, 0), kVI);  // ref on the plane turns it
    ExpectVecteur(q.fNormal, 0, 0, -1000);

    // A tilted fourth corner below the plane pulls the origin down to it.
    const XPoint3 coins[] = {O, X, Y, XPoint3(1, 1, -3)};
    // With the reference below, the normal points down and the fourth corner, at -3, is already
    // visible.
    q.InitVI(coins, 4, XPoint3(0, 0, -10));
    ExpectVecteur(q.fNormal, 0, 0, -1000);
    for (const XPoint3& c : coins) EXPECT_NE(q.Voir(c), kCA);
    // With the reference above, that corner would be hidden, so the origin moves down to it. The
    // other three are then 3 above the plane, still visible.
    q.InitVI(coins, XPoint3(0, 0, 10));
    ExpectVecteur(q.fNormal, 0, 0, 1000);
    ExpectPoint(q.fOrigine, 1, 1, -3);
    for (const XPoint3& c : coins) EXPECT_NE(q.Voir(c), kCA);
    // The reference must now be hidden: it is above, so the normal points down.
    q.InitCA(coins, XPoint3(0, 0, 10));
    ExpectVecteur(q.fNormal, 0, 0, -1000);
    EXPECT_EQ(q.Voir(XPoint3(0, 0, 10)), kCA);
    // The general form with kCA gives the same orientation as InitCA.
    q.Init(coins, XPoint3(0, 0, 10), kCA);
    ExpectVecteur(q.fNormal, 0, 0, -1000);

    // Fewer than three corners make no plane and read nothing beyond them.
    q.Init(coins, 2, XPoint3(0, 0, 10), kVI);
    EXPECT_TRUE(q.EstVide());
    q.InitVI(coins, 1, XPoint3(0, 0, 10));
    EXPECT_TRUE(q.EstVide());

    PVec3 oeil;
    oeil.Init(XPoint3(0, -10, 0));
    // The segment and the eye span z = 0, and (10, 0, 0) x (0, -10, 0) points down, so a point at
    // height 5 is on the hidden side, as requested.
    q.Init(XPoint3(0, 0, 0), XPoint3(10, 0, 0), oeil, XPoint3(0, 0, 5), XPoint3(0, 0, 6), kCA);
    EXPECT_EQ(q.Voir(XPoint3(0, 0, 5)), kCA);
}

}  // namespace
