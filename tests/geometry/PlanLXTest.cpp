/*
 * Checks the integer plane LPlan and the integer lines LDroite and LDroiteInfinie against results
 * worked out by hand. The fixture sets the two static tolerances before each test and puts the
 * earlier values back afterwards, so the bounds 30 and 60 used below depend on it. Many tests
 * start from a horizontal plane with normal (0, 0, 1), where the value of a point is simply its
 * height. Results that fall between integers are cut toward zero, and the expected values show at
 * which step this happens. Where a call should report a problem, a FakeAnomalies declared
 * beforehand collects the codes in call order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "FakeAnomalies.h"
#include "geometry/BipO.h"
#include "geometry/LDroite.h"
#include "geometry/PVec3.h"
#include "geometry/PlanLX.h"

namespace {

// The integer tolerances as the perspective engine sets them at launch.
class LPlanTest : public ::testing::Test {
protected:
    // The tolerances are static and shared by the whole process, so they are read before InitEcart
    // and InitEpsilon overwrite them.
    void SetUp() override
    {
        ecart_ = LPlan::fEcart;
        epsilon_ = PVL::epsilon;
        LPlan::InitEcart(30);
        PVL::InitEpsilon(50);
    }
    // Writes the fields directly instead of calling InitEcart, which alters some values: -4
    // becomes 1. A saved value therefore comes back exactly.
    void TearDown() override
    {
        LPlan::fEcart = ecart_;
        PVL::epsilon = epsilon_;
    }

    // Plane at height z with its visible side upward, so a point's value is its own z minus this
    // height.
    static LPlan Horizontal(int32_t z = 0)
    {
        LPlan q;
        q.Init(Point3(0, 0, z), Vecteur3(0, 0, 1));
        return q;
    }

    int32_t ecart_ = 0;
    int32_t epsilon_ = 0;
};

TEST_F(LPlanTest, NormalsAreReducedByTheirGreatestCommonDivisor)
{
    LPlan q;
    q.Init(Point3(0, 0, 0), Vecteur3(0, 0, 5));
    EXPECT_EQ(q.fNormal, Vecteur3(0, 0, 1));
    // The zero component does not block the reduction: the common divisor of 4, 6 and 0 is 2,
    // which gives (2, 3, 0).
    q.Init(Point3(0, 0, 0), Vecteur3(4, 6, 0));
    EXPECT_EQ(q.fNormal, Vecteur3(2, 3, 0));
    // A null normal has no divisor to reduce by and leaves the plane empty, even though the origin
    // is valid.
    q.Init(Point3(1, 2, 3), Vecteur3(0, 0, 0));
    EXPECT_TRUE(q.EstVide());
    // (10, 0, 0) x (0, 10, 0) = (0, 0, 100), reduced to (0, 0, 1). Swapping the last two points
    // below reverses the product and the visible side.
    LPlan t(Point3(0, 0, 0), Point3(10, 0, 0), Point3(0, 10, 0));
    EXPECT_EQ(t.fNormal, Vecteur3(0, 0, 1));
    t.Init(Point3(0, 0, 0), Point3(0, 10, 0), Point3(10, 0, 0));
    EXPECT_EQ(t.fNormal, Vecteur3(0, 0, -1));
    t.SetNormal(Vecteur3(0, 0, 6));
    t.Optimiser();
    EXPECT_EQ(t.fNormal, Vecteur3(0, 0, 1));
    // A negative tolerance is replaced by 1. TearDown undoes this for the following tests.
    LPlan::InitEcart(-4);
    EXPECT_EQ(LPlan::fEcart, 1);
}

// The side is the sign of normal . (point - origin), with no dead band: one unit off the plane is
// enough, although fEcart is 30.
TEST_F(LPlanTest, SidesAreExact)
{
    const LPlan q = Horizontal();
    EXPECT_EQ(q.Voir(Point3(5, 5, 1)), kVI);
    EXPECT_EQ(q.Voir(Point3(5, 5, -1)), kCA);
    EXPECT_EQ(q.Voir(Point3(5, 5, 0)), kPA);
    // A vector is judged by its product with the normal alone, here -3, without the origin.
    EXPECT_EQ(q.Voir(Vecteur3(0, 0, -3)), kCA);
    // IntersecteS wants the ends strictly on opposite sides, while Intersecte also accepts an end
    // lying on the plane.
    EXPECT_TRUE(q.IntersecteS(Point3(0, 0, -1), Point3(0, 0, 1)));
    EXPECT_FALSE(q.IntersecteS(Point3(0, 0, 0), Point3(0, 0, 1)));
    EXPECT_TRUE(q.Intersecte(Point3(0, 0, 0), Point3(0, 0, 1)));
    EXPECT_FALSE(q.Intersecte(Point3(0, 0, 4), Point3(9, 9, 4)));
    // Both values weigh lengths by the components of the normal (0, 0, 1): 7 * 1 = 7, and 3 * 0 +
    // 4 * 0 + 5 * 1 = 5.
    EXPECT_DOUBLE_EQ(q * 7, 7.0);
    EXPECT_DOUBLE_EQ(q.GetPosDelta(Vecteur3(3, 4, 5)), 5.0);
}

// Points far apart on either side of the origin: their difference does not
// fit 32 bits, yet the side is right.
TEST_F(LPlanTest, ValuesOfDistantPointsDoNotWrap)
{
    LPlan q;
    // The normal reduces to (1, 0, 0), so the value expected below is the plain x difference,
    // 4000000000, beyond the 32-bit maximum of 2147483647.
    q.Init(Point3(-2000000000, 0, 0), Vecteur3(3, 0, 0));
    EXPECT_EQ(q.Sens(Point3(2000000000, 0, 0)), 1);
    EXPECT_DOUBLE_EQ(q * Point3(2000000000, 0, 0), 4e9);
    EXPECT_EQ(q.Distance(Point3(2000000000, 0, 0)), 2147483647);  // held at the bound
    // The second end is the plane's origin, so its value is 0 and the segment counts as touching.
    EXPECT_TRUE(q.Intersecte(Point3(2000000000, 0, 0), Point3(-2000000000, 0, 0)));

    LPlan x;
    x.Init(Point3(0, 0, 0), Vecteur3(1, 0, 0));
    Point3 out;
    // The crossing lies at 2e9 / 4e9 = 0.5 of the segment, so y is 10 * 0.5 = 5. A wrapped
    // difference would give another ratio.
    ASSERT_TRUE(x.IntersecS(Point3(-2000000000, 0, 0), Point3(2000000000, 10, 0), out));
    EXPECT_EQ(out, Point3(0, 5, 0));
    EXPECT_EQ(x.IntersectionI(Point3(-2000000000, 0, 0), Point3(2000000000, 10, 0)), Point3(0, 5, 0));
    EXPECT_EQ(x.Projette(Point3(2000000000, 7, 7)), Point3(0, 7, 7));
}

TEST_F(LPlanTest, DistancesAreTruncated)
{
    LPlan q;
    q.Init(Point3(0, 0, 0), Vecteur3(3, 4, 0));
    EXPECT_EQ(q.Distance(Point3(1, 1, 0)), 1);  // 7 / 5 = 1.4
    // -7 / 5 = -1.4 is cut toward zero to -1; rounding down would give -2.
    EXPECT_EQ(q.DistanceAlgebrique(Point3(-1, -1, 0)), -1);

    const LPlan h = Horizontal();
    // The bound is inclusive: fEcart is 30, so 30 passes and 31 does not. ContientPresqueC allows
    // twice as much, hence 60 and 61.
    EXPECT_TRUE(h.ContientPresque(Point3(0, 0, 30)));
    EXPECT_FALSE(h.ContientPresque(Point3(0, 0, 31)));
    EXPECT_TRUE(h.ContientPresqueC(Point3(0, 0, 60)));
    EXPECT_FALSE(h.ContientPresqueC(Point3(0, 0, 61)));
    const Point3 pts[] = {Point3(0, 0, 5), Point3(0, 0, -30), Point3(0, 0, 40)};
    // The count comes first and limits what is tested: heights 5 and -30 pass, and the third point
    // at 40 makes the whole array fail.
    EXPECT_TRUE(h.ContientPresque(2, pts));
    EXPECT_FALSE(h.ContientPresque(3, pts));

    // Must exist before the calls below, since it holds the reports they make. An empty plane
    // answers 0 and reports once per call.
    FakeAnomalies anomalies;
    LPlan vide;
    EXPECT_EQ(vide.Distance(Point3(1, 2, 3)), 0);
    EXPECT_EQ(vide.DistanceAlgebrique(Point3(1, 2, 3)), 0);
    // Codes appear in call order, Distance then DistanceAlgebrique. The ASSERT stops the test
    // before entries is indexed if a report is absent.
    ASSERT_EQ(anomalies.Codes(), (std::vector<int32_t>{861, 862}));
    EXPECT_EQ(anomalies.entries[0].ligne, 672);
    EXPECT_EQ(anomalies.entries[1].ligne, 684);
    EXPECT_EQ(anomalies.entries[0].fichier, "PlanLX");
    EXPECT_EQ(anomalies.entries[0].classe, "LPlan");
}

TEST_F(LPlanTest, ShiftsMoveByTruncatedSteps)
{
    LPlan q = Horizontal();
    // The point is visible, so the origin moves onto it and then one unit along the normal: z = 10
    // + 1 = 11. Without that extra unit the point would lie on the plane, not behind it.
    q.AjusterCA(Point3(3, 4, 10));
    EXPECT_EQ(q.fOrigine, Point3(3, 4, 11));
    EXPECT_EQ(q.Voir(Point3(3, 4, 10)), kCA);
    q.AjusterCA(XPoint3(1.9, 1.9, 20.7));  // truncated to (1, 1, 20)
    EXPECT_EQ(q.fOrigine, Point3(1, 1, 21));
    q.AjusterVI(Point3(0, 0, 40));  // visible side: unchanged
    EXPECT_EQ(q.fOrigine, Point3(1, 1, 21));
    // The height 2 is below the plane at 21, so the origin moves to the point itself. No extra
    // unit is needed, because a point on the plane is not hidden.
    q.AjusterVI(Point3(0, 0, 2));
    EXPECT_EQ(q.fOrigine, Point3(0, 0, 2));

    LPlan h = Horizontal();
    // EcarterP and EcarterM shift by plus and minus fEcart, so the pair returns to 0 before the
    // shift of -5.
    h.EcarterP();
    EXPECT_EQ(h.fOrigine, Point3(0, 0, 30));
    h.EcarterM();
    h.Ecarter(-5);
    EXPECT_EQ(h.fOrigine, Point3(0, 0, -5));

    LPlan s;
    s.Init(Point3(0, 0, 0), Vecteur3(1, 1, 0));
    s.Ecarter(1);  // (0.707, 0.707, 0) truncated: the plane does not move
    EXPECT_EQ(s.fOrigine, Point3(0, 0, 0));
    // 10 * 0.7071 = 7.07 is cut to 7 on both axes. The earlier step of 1 left nothing behind to
    // add.
    s.Ecarter(10);
    EXPECT_EQ(s.fOrigine, Point3(7, 7, 0));
}

TEST_F(LPlanTest, TurningWithIntegerEyesAndBiPoints)
{
    LPlan q = Horizontal();
    PVec3 oeil;
    oeil.Init(XPoint3(0, 0, -0.9));  // its integer point lies on the plane
    EXPECT_EQ(q.Voir(oeil), kPA);
    // An eye on the plane has no side, so asking for kCA does not turn the normal.
    q.Orienter(oeil, kCA);
    EXPECT_EQ(q.fNormal, Vecteur3(0, 0, 1));
    // -1.5 becomes -1, which is below the plane, so this time the normal turns.
    oeil.Init(XPoint3(0, 0, -1.5));
    q.MakeVisi(oeil);
    EXPECT_EQ(q.fNormal, Vecteur3(0, 0, -1));

    BipO b;
    b.Init(XPoint3(0, 0, 0.5), XPoint3(0, 0, 3));  // start truncated onto the plane
    LPlan r = Horizontal();
    // The start gives no side once truncated, so the end at height 3 decides. It is visible, and
    // the request for kCA turns the plane.
    r.Orienter(b, kCA);
    EXPECT_EQ(r.fNormal, Vecteur3(0, 0, -1));
    r.AjusterCA(b);
    // The start, on the plane once truncated, moves the plane one unit along
    // its normal; the end is then already hidden.
    EXPECT_EQ(r.fOrigine, Point3(0, 0, -1));
}

TEST_F(LPlanTest, IntegerInPlaneAxes)
{
    struct Cas {
        Vecteur3 n, x, y;
    };
    // X is (-ny, nx, 0), and Y fits n x X divided by nz and truncated. For (1, 2, 2) the product
    // is (-2, -4, 5), halved to (-1, -2, 2.5) and cut to (-1, -2, 2), so Y is not exactly
    // orthogonal to n. With nz = 0, Y is (0, 0, 1000); with only nz set, nz itself scales both
    // axes.
    const Cas cas[] = {
        {Vecteur3(0, 0, -3), Vecteur3(-3, 0, 0), Vecteur3(0, -3, 0)},
        {Vecteur3(2, 0, 1), Vecteur3(0, 2, 0), Vecteur3(-2, 0, 4)},
        {Vecteur3(1, 2, 2), Vecteur3(-2, 1, 0), Vecteur3(-1, -2, 2)},
        {Vecteur3(1, 0, 0), Vecteur3(0, 1, 0), Vecteur3(0, 0, 1000)},
        {Vecteur3(1, 2, -2), Vecteur3(-2, 1, 0), Vecteur3(-1, -2, -2)},
    };
    for (const Cas& c : cas) {
        LPlan q;
        // Written directly because Init would reduce (0, 0, -3) to (0, 0, -1) and change the
        // expected lengths.
        q.fNormal = c.n;
        Vecteur3 X, Y, Z;
        q.GetVecDir(X, Y, Z);
        EXPECT_EQ(X, c.x);
        EXPECT_EQ(Y, c.y);
        EXPECT_EQ(Z, c.n);
        // The single-axis getters must agree with GetVecDir.
        EXPECT_EQ(q.GetX(), c.x);
        EXPECT_EQ(q.GetY(), c.y);
    }
}

TEST_F(LPlanTest, FourPointFormsFallBackSilently)
{
    FakeAnomalies anomalies;
    LPlan q;
    // The first three points are aligned, so the last three are used: (1, 0, 0) x (1, 1, 0) = (0,
    // 0, 1), with the origin at (1, 0, 0).
    q.Init(Point3(0, 0, 0), Point3(1, 0, 0), Point3(2, 0, 0), Point3(2, 1, 0));
    EXPECT_EQ(q.fNormal, Vecteur3(0, 0, 1));
    EXPECT_EQ(q.fOrigine, Point3(1, 0, 0));
    const Point3 ligne[] = {Point3(0, 0, 0), Point3(1, 0, 0), Point3(2, 0, 0), Point3(3, 0, 0)};
    // No three of these points span a plane. The result is empty, and still nothing is reported.
    q.Init4(ligne);
    EXPECT_TRUE(q.EstVide());
    EXPECT_TRUE(anomalies.Empty());
}

TEST_F(LPlanTest, IntersectionsAreTruncated)
{
    const LPlan q = Horizontal();
    EXPECT_EQ(q.Intersection(Point3(0, 0, 3), Vecteur3(1, 1, -2)), Point3(1, 1, 0));  // 1.5
    EXPECT_EQ(q.Intersection(Point3(0, 0, -3), Point3(5, 7, 1)), Point3(3, 5, 0));   // 3.75, 5.25
    Point3 out(9, 9, 9);
    // The crossing is at 1/3 of the segment, so x = 3 / 3 = 1.
    EXPECT_TRUE(q.IntersecS(Point3(0, 0, -1), Point3(3, 0, 2), out));
    EXPECT_EQ(out, Point3(1, 0, 0));
    EXPECT_FALSE(q.IntersecS(Point3(0, 0, 1), Point3(3, 0, 2), out));
    // Intersec follows the whole line: from height 1 to 2, height 0 is reached at -1, so x = -3.
    // IntersecS refused the same ends because both are above.
    EXPECT_TRUE(q.Intersec(Point3(0, 0, 1), Point3(3, 0, 2), out));
    EXPECT_EQ(out, Point3(-3, 0, 0));

    FakeAnomalies anomalies;
    LPlan r = Horizontal(4);
    // The direction runs along the plane, so there is no crossing: the plane's origin is returned
    // and one anomaly is reported.
    EXPECT_EQ(r.Intersection(Point3(1, 1, 1), Vecteur3(1, 0, 0)), Point3(0, 0, 4));
    ASSERT_EQ(anomalies.Codes(), std::vector<int32_t>{437});
    EXPECT_EQ(anomalies.entries[0].ligne, 1050);
    EXPECT_EQ(anomalies.entries[0].fichier, "PlanLX");

    LPlan s;
    s.Init(Point3(0, 0, 0), Vecteur3(1, 1, 0));
    // The step toward the plane is truncated, not the result: 3 / 2 * (1, 1, 0) = (1.5, 1.5, 0)
    // becomes (1, 1, 0), and (3, 0, 5) minus it is (2, -1, 5).
    EXPECT_EQ(s.Projette(Point3(3, 0, 5)), Point3(2, -1, 5));  // 1.5 truncated
    EXPECT_EQ(s.Projette(Vecteur3(4, 0, 0)), Vecteur3(2, -2, 0));
    // The projection of a vector along the normal is null, and the angle is then 0 rather than a
    // right angle.
    EXPECT_DOUBLE_EQ(q.GetAngle(Vecteur3(0, 0, 5)), 0.0);
}

TEST_F(LPlanTest, LocalCoordinates)
{
    LPlan q = Horizontal();
    q.fOrigine = Point3(10, 0, 0);
    // Relative to the origin the point is (1, 2, 3). The local order is normal, second axis along
    // -y, third along x, which gives (3, -2, 1).
    EXPECT_EQ(q.Converti(Point3(11, 2, 3)), Point3(3, -2, 1));
    EXPECT_EQ(q.Extrait(Point3(1, 0, 0)), Point3(10, 0, 1));
    // A vector is not moved by the origin, so (1, 2, 3) gives the same three numbers as the point
    // above.
    EXPECT_EQ(q.Converti(Vecteur3(1, 2, 3)), Vecteur3(3, -2, 1));
}

TEST_F(LPlanTest, ConstructionsWithEyesAndLines)
{
    PVec3 oeil;
    oeil.Init(Point3(3, 4, 20));
    LPlan q;
    // The normal runs from the point to the eye: (0, 0, 20), reduced to (0, 0, 1).
    q.Init(Point3(3, 4, 0), oeil);
    EXPECT_EQ(q.fNormal, Vecteur3(0, 0, 1));
    PVec3 dir;
    // Built from a vector, this eye is a direction without a position. Two vectors and a direction
    // leave no point for the plane to pass through, hence the empty result below.
    dir.Init(Vecteur3(0, 0, 7));
    q.Init(Vecteur3(1, 0, 0), Vecteur3(0, 1, 0), dir);
    EXPECT_TRUE(q.EstVide());
    // (10, 0, 0) x (0, 0, 7) = (0, -70, 0), reduced to (0, -1, 0).
    q.Init(Point3(0, 0, 0), Point3(10, 0, 0), dir);
    EXPECT_EQ(q.fNormal, Vecteur3(0, -1, 0));
    q.Init(Vecteur3(1, 0, 0), dir, oeil);
    EXPECT_EQ(q.fOrigine, Point3(3, 4, 20));
    EXPECT_EQ(q.fNormal, Vecteur3(0, -1, 0));

    BipO a, b;
    a.Init(XPoint3(0.5, 0, 0), XPoint3(10.9, 0, 0));
    b.Init(XPoint3(0, 3.7, 0), XPoint3(0, 0, 0));
    // The second direction runs from a's start to b's start: (10, 0, 0) x (0, 3, 0) points up.
    // Using b's own vector, which goes the other way, would point down.
    q.Init(a, b);
    EXPECT_EQ(q.fOrigine, Point3(0, 0, 0));
    EXPECT_EQ(q.fNormal, Vecteur3(0, 0, 1));
    // a's vector is truncated from the doubles: 1.1 gives 1, where the
    // truncated ends (0 and 0) would leave no vector and no plane.
    a.Init(XPoint3(-0.5, 0, 0), XPoint3(0.6, 0, 0));
    q.Init(a, b);
    EXPECT_EQ(q.fNormal, Vecteur3(0, 0, 1));

    LDroite d;
    d.Init(Point3(0, 5, 0), Vecteur3(3, 0, 0));
    // The normal is (point of d - origin) x direction: (0, 5, 0) x (1, 0, 0) = (0, 0, -5),
    // reduced.
    q.Init(Point3(0, 0, 0), d);
    EXPECT_EQ(q.fNormal, Vecteur3(0, 0, -1));
    q.InitOrtho(Point3(1, 1, 1), d);
    EXPECT_EQ(q.fNormal, Vecteur3(1, 0, 0));

    const Point3 coins[] = {Point3(0, 0, 0), Point3(10, 0, 0), Point3(0, 10, 0), Point3(10, 10, -3)};
    // The first three corners and the reference above give an upward normal. The fourth corner, 3
    // below, would be hidden, so the origin moves down to it.
    q.InitVI(coins, Point3(0, 0, 50));
    EXPECT_EQ(q.fNormal, Vecteur3(0, 0, 1));
    EXPECT_EQ(q.fOrigine, Point3(10, 10, -3));
    q.InitCA(coins, 4, Point3(0, 0, 50));
    EXPECT_EQ(q.Voir(Point3(0, 0, 50)), kCA);
    q.Init(coins, 2, Point3(0, 0, 50), kVI);
    EXPECT_TRUE(q.EstVide());
}

TEST_F(LPlanTest, NearlyConfusedPlanesUseTheIntegerTolerances)
{
    const LPlan h = Horizontal();
    LPlan p;
    p.Init(Point3(0, 0, 25), Vecteur3(1, 0, 2000));  // 0.0005 rad off
    EXPECT_TRUE(h.EstPresqueConfondu(p));
    EXPECT_FALSE(h.EstConfondu(p));
    // The offset of 25 is unchanged and within 30, so the refusal comes from the angle alone.
    p.Init(Point3(0, 0, 25), Vecteur3(1, 0, 500));  // 0.002 rad off
    EXPECT_FALSE(h.EstPresqueConfondu(p));
    LPlan e;
    // An opposite normal still describes the same plane, so EstConfondu ignores the orientation.
    e.Init(Point3(9, 9, 0), Vecteur3(0, 0, -4));
    EXPECT_TRUE(h.EstConfondu(e));
    EXPECT_TRUE(h.EstPresqueParallele(Vecteur3(1000, 0, 1)));
    EXPECT_FALSE(h.EstPresqueParallele(Vecteur3(1000, 0, 2)));
    EXPECT_TRUE(h.EstPresqueOrtho(Vecteur3(1, 0, 2000)));
}

TEST_F(LPlanTest, CacherWritesWithinItsCapacity)
{
    const LPlan q = Horizontal();
    const Point3 carre[] = {Point3(0, 0, -1), Point3(0, 0, 1), Point3(3, 0, 1), Point3(3, 0, -1)};
    Point3 out[6];
    // The hidden first corner is dropped, so the output opens with the crossing of the edge from
    // corner 0 to corner 1.
    ASSERT_EQ(q.Cacher(carre, 4, out, 6), 4);
    EXPECT_EQ(out[0], Point3(0, 0, 0));
    EXPECT_EQ(out[1], Point3(0, 0, 1));
    EXPECT_EQ(out[2], Point3(3, 0, 1));
    EXPECT_EQ(out[3], Point3(3, 0, 0));

    Point3 zigzag[12];
    // Even points are visible and odd ones hidden, so each of the 12 edges crosses: 6 kept points
    // + 12 crossings = 18.
    for (int i = 0; i < 12; ++i) zigzag[i] = Point3(10 * i, 0, (i % 2 == 0) ? 1 : -1);
    Point3 big[20];
    for (Point3& p : big) p = Point3(-99, -99, -99);
    ASSERT_EQ(q.Cacher(zigzag, 12, big, LPlan::CapaciteCacher(12)), 18);
    // The closing edge from x = 110 back to x = 0 crosses halfway, at 55.
    EXPECT_EQ(big[17], Point3(55, 0, 0));
    EXPECT_EQ(big[18], Point3(-99, -99, -99));
    for (Point3& p : big) p = Point3(-99, -99, -99);
    // With too little room the call returns -1 and leaves everything from index 10 on untouched.
    EXPECT_EQ(q.Cacher(zigzag, 12, big, 10), -1);
    EXPECT_EQ(big[10], Point3(-99, -99, -99));
    EXPECT_EQ(q.Voir(12, zigzag), kPA);
}

TEST_F(LPlanTest, CacherNeverNeedsMoreThanItsCapacity)
{
    const LPlan q = Horizontal();
    // A fixed seed repeats the same polygons in each run. Heights are -3, 0 or 3, so vertices on
    // the plane are frequent.
    std::mt19937 gen(777);
    std::uniform_int_distribution<int> cote(-1, 1);
    std::uniform_int_distribution<int> taille(1, 40);
    std::vector<Point3> poly, out;
    for (int essai = 0; essai < 500; ++essai) {
        const int n = taille(gen);
        poly.resize(n);
        for (int i = 0; i < n; ++i) poly[i] = Point3(100 * i, 7 * (i % 5), cote(gen) * 3);
        out.assign(LPlan::CapaciteCacher(n), Point3());
        const int32_t k = q.Cacher(poly.data(), n, out.data(), static_cast<int32_t>(out.size()));
        // A result of -1 would mean that the capacity was too small.
        ASSERT_GE(k, 0);
        ASSERT_LE(k, LPlan::CapaciteCacher(n));
    }
}

// --- integer lines ---

TEST_F(LPlanTest, IntegerLinesAndSegments)
{
    LDroiteInfinie d;
    // The direction is reduced from (10, 0, 0) to (1, 0, 0), so coefficients here count single
    // units: the point at x = 5 has coefficient 5.
    d.Init(Point3(0, 0, 0), Point3(10, 0, 0));
    EXPECT_EQ(d.fDir, Vecteur3(1, 0, 0));
    EXPECT_EQ(d.GetPoint(2.7), Point3(2, 0, 0));
    EXPECT_DOUBLE_EQ(d.GetCoef(Point3(5, 0, 0)), 5.0);
    EXPECT_DOUBLE_EQ(d.GetCoef(Point3(-5, 0, 0)), -5.0);
    EXPECT_EQ(d.GetPointPosition(-3), Point3(-3, 0, 0));

    LDroite s;
    // Here the coefficient runs from 0 to 1 over the whole segment: 0.55 * 10 = 5.5, cut to 5.
    s.InitFini(Point3(0, 0, 0), Point3(10, 0, 0));
    EXPECT_EQ(s.GetPoint(0.55), Point3(5, 0, 0));
    EXPECT_EQ(s.GetCentre(), Point3(5, 0, 0));
    EXPECT_FALSE(s.Contient(Point3(12, 0, 0)));
    // The foot of the perpendicular is at x = 14, beyond the end, so the end itself is nearest.
    // The next distance is then that of a 3-4-5 triangle.
    EXPECT_EQ(s.PlusProche(Point3(14, 3, 0)), Point3(10, 0, 0));
    EXPECT_EQ(s.Distance(Point3(13, 4, 0)), 5);

    LDroite h;
    h.InitFiniInfini(Point3(0, 0, 0), Point3(10, 0, 0));
    EXPECT_TRUE(h.IsInfiniD());
    EXPECT_FALSE(h.IsInfiniG());
    EXPECT_TRUE(h.Contient(Point3(50, 0, 0)));
    // With no far end there is no middle, and the second defining point is expected.
    EXPECT_EQ(h.GetCentre(), Point3(10, 0, 0));

    LDroiteInfinie o;
    o.Init(Point3(0, 0, 0), Vecteur3(2, 1, 0));
    EXPECT_TRUE(o.Contient(Point3(4, 2, 0)));
    EXPECT_FALSE(o.Contient(Point3(4, 3, 0)));

    FakeAnomalies anomalies;
    LDroiteInfinie vide;
    // An empty line answers 0 without dividing by its null direction, and without a report.
    EXPECT_EQ(vide.GetCoef(Point3(1, 2, 3)), 0.0);
    EXPECT_EQ(vide.GetPosition(Point3(1, 2, 3)), 0);
    EXPECT_TRUE(anomalies.Empty());
}

TEST_F(LPlanTest, IntegerLineAgainstPlanes)
{
    FakeAnomalies anomalies;
    LDroiteInfinie p;
    // Parallel planes share no line: the result is empty and one anomaly is reported.
    p.Init(Horizontal(0), Horizontal(5));
    EXPECT_TRUE(p.EstVide());
    ASSERT_EQ(anomalies.Codes(), std::vector<int32_t>{1});
    EXPECT_EQ(anomalies.entries[0].ligne, 83);
    EXPECT_EQ(anomalies.entries[0].fichier, "Droite");
    EXPECT_EQ(anomalies.entries[0].classe, "LDroiteInfinie");

    LPlan x, y;
    x.Init(Point3(7, 0, 0), Vecteur3(5, 0, 0));
    y.Init(Point3(0, -3, 0), Vecteur3(0, 2, 0));
    LDroite l;
    l.Init(x, y);
    EXPECT_EQ(l.fDir, Vecteur3(0, 0, 1));
    // Only x and y are checked, since any z lies on the common line of x = 7 and y = -3.
    EXPECT_EQ(l.fPoint.x, 7);
    EXPECT_EQ(l.fPoint.y, -3);
    EXPECT_TRUE(l.IsInfini());

    // A very flat angle still meets the plane: no unit-vector test.
    LDroite g;
    g.Init(Point3(0, 0, -1), Vecteur3(1000000, 0, 1));
    double t = 0;
    EXPECT_TRUE(g.Intersecte(Horizontal(), t));
    EXPECT_DOUBLE_EQ(t, 1.0);

    LDroite s;
    s.InitFini(Point3(0, 0, -5), Point3(0, 0, 5));
    // Keeps the visible part: height 0 is reached at 5 / 10 = 0.5, which becomes the lower bound.
    s.Raccourci(Horizontal());
    EXPECT_DOUBLE_EQ(s.fExtremG, 0.5);
    EXPECT_DOUBLE_EQ(s.fExtremD, 1.0);
    EXPECT_EQ(s.VisibleGlobal(Horizontal()), kVI);
    // The rest runs from height 0 to 5, so a plane at 2 has it on both sides and the answer is
    // kPA.
    EXPECT_EQ(s.VisibleGlobal(Horizontal(2)), kPA);
    EXPECT_EQ(s.PlusProche(Horizontal(-20)), Point3(0, 0, 0));  // the lower bound, now 0.5
    s.InitFini(Point3(0, 0, -5), Point3(0, 0, -1));
    s.Raccourci(Horizontal());
    EXPECT_TRUE(s.EstVide());

    LDroite a, b;
    a.InitFini(Point3(0, 0, 0), Point3(10, 0, 0));
    b.InitFini(Point3(7, -2, 5), Point3(7, -1, 5));
    Point3 P;
    // The segments do not touch: b is 5 higher and stops at y = -1. The result is the point of a
    // nearest to b's line.
    EXPECT_TRUE(a.Intersection(b, P));
    EXPECT_EQ(P, Point3(7, 0, 0));
    EXPECT_EQ(a.PlusProche(b), Point3(7, 0, 0));
    LDroite c;
    c.InitFini(Point3(2, 0, 0), Point3(20, 0, 0));
    // Both lie on the x axis but have different ends, so they are coincident without being
    // identical.
    EXPECT_TRUE(a.IsConfondu(c));
    EXPECT_FALSE(a.IsIdentique(c));
    EXPECT_TRUE(a.IsIdentique(a));
    EXPECT_TRUE(a.EstParallele(c));
    EXPECT_TRUE(a.EstPresqueParallele(Horizontal()));
    EXPECT_TRUE(a.EstOrtho(b));
}

}  // namespace
