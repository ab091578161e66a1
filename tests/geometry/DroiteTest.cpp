/*
 * Exercises the bounded line XDroite and the unbounded XDroiteInfinie: construction, clipping by a
 * plane, intersections, nearest points and comparisons. Points are addressed as base point plus t
 * times direction, so t counts lengths of the direction. A segment built from two points keeps its
 * full span as direction and runs from t = 0 to t = 1, while a full line has its direction reduced
 * to length 1000. Many expected parameters below follow from that difference.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "FakeAnomalies.h"
#include "geometry/Droite.h"
#include "geometry/Envelope.h"
#include "geometry/Plan.h"

namespace {

class XDroiteTest : public ::testing::Test {
protected:
    // Both tolerances are global state. They are saved before being changed so that TearDown can
    // put them back; without that, later tests in the same process would run with these values.
    void SetUp() override
    {
        ecart_ = XPlan::fEcart;
        epsilon_ = PVX::epsilon;
        XPlan::InitEcart(0.1);
        PVX::InitEpsilon(2.0);
    }
    void TearDown() override
    {
        XPlan::fEcart = ecart_;
        PVX::epsilon = epsilon_;
    }

    // Horizontal plane at height z. Its normal points up for a positive sens and down for a
    // negative one, and the side it points to is the one treated as visible.
    static XPlan PlanZ(double z = 0.0, double sens = 1.0)
    {
        XPlan q;
        q.Init(XPoint3(0, 0, z), XVecteur3(0, 0, sens));
        return q;
    }

    double ecart_ = 0.0;
    double epsilon_ = 0.0;
};

void ExpectPoint(const XPoint3& p, double x, double y, double z, double tol = 1e-9)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

TEST_F(XDroiteTest, SegmentFromTwoPoints)
{
    XDroite s;
    s.InitFini(XPoint3(0, 0, 0), XPoint3(10, 0, 0));
    ExpectPoint(s.GetPoint(0.5), 5, 0, 0);
    ExpectPoint(s.GetExtremD(), 10, 0, 0);
    ExpectPoint(s.GetExtremG(), 0, 0, 0);
    ExpectPoint(s.GetCentre(), 5, 0, 0);
    EXPECT_FALSE(s.EstVide());
    // This point is on the supporting line but at t = 1.2, past the end. The off-line case below
    // fails for its distance instead.
    EXPECT_FALSE(s.Contient(XPoint3(12, 0, 0)));
    EXPECT_TRUE(s.Contient(XPoint3(5, 0, 0)));
    EXPECT_FALSE(s.Contient(XPoint3(5, 1, 0)));
    // The projection falls at t = 1.4 and is brought back to the end at 1; the next one, at t =
    // -0.4, is brought back to 0.
    ExpectPoint(s.PlusProche(XPoint3(14, 3, 0)), 10, 0, 0);
    ExpectPoint(s.PlusProche(XPoint3(-4, 3, 0)), 0, 0, 0);
    ExpectPoint(s.PlusProche(XPoint3(4, 3, 0)), 4, 0, 0);
    // Measured from the nearest end (10, 0, 0): the offset (3, 4, 0) has length 5.
    EXPECT_DOUBLE_EQ(s.Distance(XPoint3(13, 4, 0)), 5.0);
    EXPECT_EQ(XDroite::GetTaille(), static_cast<int32_t>(sizeof(XDroite)));
}

TEST_F(XDroiteTest, LineDirectionsAreReducedTo1000)
{
    XDroiteInfinie d;
    d.Init(XPoint3(0, 0, 0), XPoint3(10, 0, 0));
    // The direction (10, 0, 0) becomes (1000, 0, 0), so x = 500 is t = 0.5. GetPosition and
    // GetPointPosition work in real lengths instead: t = -0.5 corresponds to -500.
    EXPECT_EQ(d.GetDir().x, 1000.0);
    ExpectPoint(d.GetPoint(1), 1000, 0, 0);
    EXPECT_DOUBLE_EQ(d.GetCoef(XPoint3(500, 0, 0)), 0.5);
    EXPECT_DOUBLE_EQ(d.GetCoef(XPoint3(-500, 0, 0)), -0.5);
    EXPECT_DOUBLE_EQ(d.GetPosition(XPoint3(-500, 0, 0)), -500.0);
    ExpectPoint(d.GetPointPosition(-3), -3, 0, 0);
    ExpectPoint(d.GetPointPosition(0), 0, 0, 0);
    EXPECT_TRUE(d.Contient(XPoint3(-7, 0, 0)));
    EXPECT_DOUBLE_EQ(d.Distance(XPoint3(3, 4, 0)), 4.0);
}

TEST_F(XDroiteTest, NullDirectionReportsAndGivesZero)
{
    FakeAnomalies anomalies;
    XDroiteInfinie d;
    EXPECT_TRUE(d.EstVide());
    EXPECT_EQ(d.GetCoef(XPoint3(1, 2, 3)), 0.0);
    EXPECT_EQ(d.GetPosition(XPoint3(1, 2, 3)), 0.0);
    // One report per call, in call order, and none from EstVide. The assertion stops the test here
    // if an entry is absent, because the lines below index into the list.
    ASSERT_EQ(anomalies.Codes(), (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(anomalies.entries[0].ligne, 969);
    EXPECT_EQ(anomalies.entries[1].ligne, 980);
    EXPECT_EQ(anomalies.entries[0].fichier, "Droite");
    EXPECT_EQ(anomalies.entries[0].classe, "XDroiteInfinie");
}

TEST_F(XDroiteTest, BoundsAndKinds)
{
    XDroite d;
    EXPECT_TRUE(d.IsInfini());
    EXPECT_TRUE(d.EstVide());  // null direction
    d.InitFini(XPoint3(0, 0, 0), XPoint3(0, 0, 4));
    d.SetNul();
    EXPECT_TRUE(d.EstVide());
    d.SetInfini();
    EXPECT_FALSE(d.EstVide());  // bounds count only with both ends closed
    d.SetFiniG();
    EXPECT_FALSE(d.EstVide());
    EXPECT_TRUE(d.IsApresExtremG(0.5));
    // The right end is still open, so 5.0 is not past it.
    EXPECT_FALSE(d.IsApresExtremD(5.0));

    XDroite h;
    h.InitFiniInfini(XPoint3(1, 0, 0), XPoint3(3, 0, 0));
    EXPECT_TRUE(h.IsInfiniD());
    EXPECT_FALSE(h.IsInfiniG());
    ExpectPoint(h.GetCentre(), 3, 0, 0);  // the stored value of the open end
    ExpectPoint(h.GetExtremD(), 1, 0, 0);  // open end: the base point
    EXPECT_TRUE(h.Contient(XPoint3(50, 0, 0)));
    EXPECT_FALSE(h.Contient(XPoint3(0, 0, 0)));

    XDroite l;
    l.Init(XPoint3(4, 4, 4), XVecteur3(0, 1, 0));
    ExpectPoint(l.GetCentre(), 4, 4, 4);
    // The setters return the object itself, which allows chaining. The centre is at the mean of
    // the bounds, (2 - 1) / 2 = 0.5, which adds 500 to y = 4.
    XDroite& r = l.SetExtremD(2).SetExtremG(-1);
    EXPECT_EQ(&r, &l);
    ExpectPoint(l.GetCentre(), 4, 504, 4);
    l.SetInfiniG();
    ExpectPoint(l.GetCentre(), 4, 4 - 1000, 4);  // stored lower bound, not the upper one
}

TEST_F(XDroiteTest, RaccourciKeepsTheVisibleSide)
{
    XDroite s;
    s.InitFini(XPoint3(0, 0, -5), XPoint3(0, 0, 5));
    // The segment meets z = 0 at t = 5 / 10 = 0.5. The part above is visible, so the lower bound
    // moves up and the upper one stays.
    s.Raccourci(PlanZ());
    EXPECT_DOUBLE_EQ(s.fExtremG, 0.5);
    EXPECT_DOUBLE_EQ(s.fExtremD, 1.0);

    // Raccourci changes the bounds in place, so the segment has to be rebuilt before each new
    // case. With the normal reversed, the upper bound is the one that moves.
    s.InitFini(XPoint3(0, 0, -5), XPoint3(0, 0, 5));
    s.Raccourci(PlanZ(0, -1));
    EXPECT_DOUBLE_EQ(s.fExtremG, 0.0);
    EXPECT_DOUBLE_EQ(s.fExtremD, 0.5);

    // Wholly hidden: empty; wholly visible: unchanged.
    s.InitFini(XPoint3(0, 0, -5), XPoint3(0, 0, -1));
    s.Raccourci(PlanZ());
    EXPECT_TRUE(s.EstVide());
    s.InitFini(XPoint3(0, 0, 1), XPoint3(0, 0, 5));
    s.Raccourci(PlanZ());
    EXPECT_DOUBLE_EQ(s.fExtremG, 0.0);
    EXPECT_DOUBLE_EQ(s.fExtremD, 1.0);

    XDroite p;
    // A parallel line has no crossing to cut at. It is kept whole or emptied, depending on its
    // side.
    p.Init(XPoint3(0, 0, -3), XVecteur3(1, 0, 0));  // parallel, hidden
    p.Raccourci(PlanZ());
    EXPECT_TRUE(p.EstVide());
    p.Init(XPoint3(0, 0, 3), XVecteur3(1, 0, 0));  // parallel, visible
    p.Raccourci(PlanZ());
    EXPECT_TRUE(p.IsInfini());
    EXPECT_FALSE(p.EstVide());

    XDroite l;
    l.Init(XPoint3(0, 0, -5), XVecteur3(0, 0, 1));  // line: t counts thousands
    // The crossing is 5 units along a direction of length 1000, so t = 0.005. Only the left end
    // becomes closed.
    l.Raccourci(PlanZ());
    EXPECT_FALSE(l.IsInfiniG());
    EXPECT_TRUE(l.IsInfiniD());
    EXPECT_DOUBLE_EQ(l.fExtremG, 0.005);
    EXPECT_TRUE(l.CacheG(PlanZ()));
    EXPECT_FALSE(l.CacheD(PlanZ()));
}

TEST_F(XDroiteTest, IntersectionsWithPlanes)
{
    XDroite s;
    s.InitFini(XPoint3(0, 0, -5), XPoint3(0, 0, 5));
    double t = -1;
    EXPECT_TRUE(s.Intersecte(PlanZ(), t));
    EXPECT_DOUBLE_EQ(t, 0.5);
    // From z = -5 to 8 is 13 units out of 10, so t = 1.3. A caller must test the result before
    // using t, since a false answer may still have overwritten it.
    EXPECT_FALSE(s.Intersecte(PlanZ(8), t));  // beyond the segment, t still written
    EXPECT_DOUBLE_EQ(t, 1.3);
    XPoint3 P;
    // The bounds are ignored here, so the same plane that the segment misses gives a point.
    // PlusProche instead stops at the end nearest the plane.
    EXPECT_TRUE(s.IntersectionInfinie(PlanZ(8), P));
    ExpectPoint(P, 0, 0, 8);
    ExpectPoint(s.PlusProche(PlanZ(8)), 0, 0, 5);
    ExpectPoint(s.PlusProche(PlanZ(-8)), 0, 0, -5);
    ExpectPoint(s.PlusProche(PlanZ(1)), 0, 0, 1);

    // A plane met at a grazing angle (unit dot 5e-7) counts as parallel for
    // the bounded line, not for the infinite one.
    XDroite g;
    g.Init(XPoint3(0, 0, -1), XVecteur3(1, 0, 5e-7));
    // A sentinel: in the parallel case t must be left untouched, unlike the miss beyond the end
    // above.
    t = 42;
    EXPECT_FALSE(g.Intersecte(PlanZ(), t));
    EXPECT_EQ(t, 42);
    EXPECT_TRUE(g.IntersectionInfinie(PlanZ(), P));
    // The crossing is far out, at x = 1 / 5e-7 = 2000000, and z is checked with a looser tolerance
    // than elsewhere.
    EXPECT_NEAR(P.z, 0.0, 1e-6);

    XDroite h;
    h.Init(XPoint3(0, 0, 2), XVecteur3(1, 0, 0));
    ExpectPoint(h.PlusProche(PlanZ()), 0, 0, 2);  // parallel: the centre
    XDroiteInfinie hi;
    hi.Init(XPoint3(3, 0, 2), XVecteur3(1, 0, 0));
    ExpectPoint(hi.PlusProche(PlanZ()), 3, 0, 2);
    EXPECT_FALSE(hi.Intersection(PlanZ(), P));
    EXPECT_TRUE(hi.IsConfondu(PlanZ(2)));
    EXPECT_FALSE(hi.IsConfondu(PlanZ(0)));
}

TEST_F(XDroiteTest, LineWhereTwoPlanesMeet)
{
    XPlan x, y;
    x.Init(XPoint3(0, 0, 0), XVecteur3(1, 0, 0));
    y.Init(XPoint3(0, 0, 0), XVecteur3(0, 1, 0));
    XDroiteInfinie d;
    // The normals give (1, 0, 0) x (0, 1, 0) = (0, 0, 1), scaled to 1000, and the sign is checked
    // too. The z of the base point is left free, as every point of the axis would do.
    d.Init(x, y);
    EXPECT_EQ(d.fDir.x, 0.0);
    EXPECT_EQ(d.fDir.y, 0.0);
    EXPECT_EQ(d.fDir.z, 1000.0);
    EXPECT_EQ(d.fPoint.x, 0.0);
    EXPECT_EQ(d.fPoint.y, 0.0);

    XPlan a, b;
    a.Init(XPoint3(5, 0, 0), XVecteur3(1, 0, 0));
    b.Init(XPoint3(0, 0, 7), XVecteur3(0, 1, 1));
    d.Init(a, b);
    // The planes are x = 5 and y + z = 7. Testing containment rather than coordinates leaves the
    // choice of base point open; the point at t = 3 checks the direction as well.
    EXPECT_TRUE(a.Contient(d.fPoint));
    EXPECT_TRUE(b.Contient(d.fPoint));
    EXPECT_TRUE(b.Contient(d.GetPoint(3)));

    XDroite p;
    // Parallel planes share no single line. The result has a null direction, which makes it empty
    // although both ends are open.
    p.Init(PlanZ(0), PlanZ(4, -1));
    EXPECT_TRUE(p.EstVide());
    EXPECT_TRUE(p.IsInfini());
}

TEST_F(XDroiteTest, NearestPointsOfTwoLines)
{
    XDroiteInfinie x, m;
    x.Init(XPoint3(0, 0, 0), XVecteur3(1, 0, 0));
    m.Init(XPoint3(0, 5, 3), XVecteur3(0, 0, 1));
    double t = -1;
    // The two lines are skew, 5 apart, and still count as meeting: t is the parameter on x closest
    // to m. Intersection therefore returns a point of x that need not lie on m.
    EXPECT_TRUE(x.Intersecte(m, t));
    EXPECT_NEAR(t, 0.0, 1e-12);
    XPoint3 P;
    ASSERT_TRUE(x.Intersection(m, P));
    ExpectPoint(P, 0, 0, 0);

    XDroiteInfinie n;
    n.Init(XPoint3(7, -2, 0), XVecteur3(0, 1, 0));  // meets x at (7, 0, 0)
    ExpectPoint(x.PlusProche(n), 7, 0, 0);
    XDroiteInfinie par;
    par.Init(XPoint3(0, 1, 0), XVecteur3(-1, 0, 0));
    // Parallel lines have no unique nearest point, so the call fails and PlusProche falls back to
    // the base point of x.
    EXPECT_FALSE(x.Intersecte(par, t));
    ExpectPoint(x.PlusProche(par), 0, 0, 0);
    EXPECT_TRUE(x.EstParallele(par));

    XDroite s, u;
    s.InitFini(XPoint3(0, 0, 0), XPoint3(10, 0, 0));
    u.InitFini(XPoint3(7, -2, 0), XPoint3(7, -1, 0));  // its line meets s; u's bounds are not tested
    EXPECT_TRUE(s.Intersection(u, P));
    ExpectPoint(P, 7, 0, 0);
    u.InitFini(XPoint3(17, -2, 0), XPoint3(17, -1, 0));
    // The lines meet at x = 17, which is t = 1.7 on s and so outside it; PlusProche stops at the
    // end.
    EXPECT_FALSE(s.Intersecte(u, t));
    ExpectPoint(s.PlusProche(u), 10, 0, 0);
}

TEST_F(XDroiteTest, ConfusedIncludedIdentical)
{
    XDroite a, b;
    a.InitFini(XPoint3(0, 0, 0), XPoint3(10, 0, 0));
    b.InitFini(XPoint3(2, 0, 0), XPoint3(20, 0, 0));
    // IsConfondu compares the supporting lines only, whereas IsIdentique also needs the same ends.
    EXPECT_TRUE(a.IsConfondu(b));
    EXPECT_FALSE(a.IsIdentique(b));
    XDroite c = a;
    EXPECT_TRUE(a.IsIdentique(c));
    // The fields are set directly, so the direction stays 20 long and 0.5 * 20 gives the end x =
    // 10 again.
    c.fDir = XVecteur3(20, 0, 0);
    c.fExtremD = 0.5;  // the same end point through another direction
    EXPECT_TRUE(a.IsIdentique(c));
    c.SetInfiniD();
    EXPECT_FALSE(a.IsIdentique(c));

    XDroiteInfinie l;
    l.Init(XPoint3(-5, 0, 0), XVecteur3(1, 0, 0));
    EXPECT_TRUE(a.IsInclu(l));
    EXPECT_TRUE(l.IsConfondu(a));
    l.Init(XPoint3(-5, 1, 0), XVecteur3(1, 0, 0));
    EXPECT_FALSE(a.IsInclu(l));
}

TEST_F(XDroiteTest, VisibleGlobal)
{
    const XPlan q = PlanZ();
    struct Cas {
        XPoint3 a, b;
        int32_t attendu;
    };
    // Touching the plane does not count as being hidden: a segment that starts on it and rises is
    // kVI. kPA covers both a crossing and a segment lying in the plane.
    const Cas cas[] = {
        {XPoint3(0, 0, 0), XPoint3(5, 0, 0), kPA},   // both ends on the plane (parallel)
        {XPoint3(0, 0, 0), XPoint3(5, 0, 2), kVI},   // from the plane to '__VI'
        {XPoint3(0, 0, -1), XPoint3(5, 0, -2), kCA},
        {XPoint3(0, 0, -1), XPoint3(5, 0, 2), kPA},
        {XPoint3(0, 0, 3), XPoint3(5, 0, 3), kVI},   // parallel above
    };
    for (const Cas& c : cas) {
        XDroite s;
        s.InitFini(c.a, c.b);
        EXPECT_EQ(s.VisibleGlobal(q), c.attendu);
    }
    XDroite h;
    h.InitFiniInfini(XPoint3(0, 0, 1), XPoint3(0, 0, 2));  // upward half-line above
    EXPECT_EQ(h.VisibleGlobal(q), kVI);
    h.InitFiniInfini(XPoint3(0, 0, 1), XPoint3(0, 0, 0));  // going down through the plane
    EXPECT_EQ(h.VisibleGlobal(q), kPA);
    XDroite l;
    // An unbounded line that is not parallel to the plane has points on both sides, hence kPA.
    l.Init(XPoint3(0, 0, 1), XVecteur3(0, 1, 1));
    EXPECT_EQ(l.VisibleGlobal(q), kPA);
    XDroiteInfinie li;
    li.Init(XPoint3(0, 0, -1), XVecteur3(0, 1, 0));
    EXPECT_EQ(li.VisibleGlobal(q), kCA);
    li.Init(XPoint3(0, 0, -1), XVecteur3(0, 1, 1));
    EXPECT_EQ(li.VisibleGlobal(q), kPA);
}

TEST_F(XDroiteTest, DirectionTests)
{
    XDroite d;
    d.Init(XPoint3(0, 0, 0), XVecteur3(1, 0, 0));
    const XPlan q = PlanZ();
    EXPECT_TRUE(d.EstParallele(q));
    EXPECT_TRUE(d.EstPresqueParallele(q));
    EXPECT_FALSE(d.EstOrtho(q));
    XDroiteInfinie v;
    // A tilt of 1e-9 tells the two tests apart: the tolerant one accepts it and the strict one
    // does not.
    v.Init(XPoint3(0, 0, 0), XVecteur3(1e-9, 0, 1));
    EXPECT_TRUE(v.EstPresqueOrtho(q));
    EXPECT_FALSE(v.EstOrtho(q));
    EXPECT_TRUE(d.EstPresqueOrtho(v));
    // Neither the length nor the sense of the vector matters for parallelism.
    EXPECT_TRUE(d.EstParallele(XVecteur3(-3, 0, 0)));
    XDroite e;
    e.Init(XPoint3(0, 0, 0), XVecteur3(0, 2, 0));
    EXPECT_TRUE(d.EstOrtho(e));
    EXPECT_FALSE(d.EstParallele(e));
}

TEST_F(XDroiteTest, DistanceToAnEnvelope)
{
    XDroiteInfinie d;
    d.Init(XPoint3(0, 0, 0), XVecteur3(1, 0, 0));
    Envelope e;
    // The centre is 10 from the line, so 10 - 3 = 7. In the second case 1 - 3 is negative and the
    // distance stops at 0.
    e.Init(XPoint3(5, 10, 0), 3.0);
    EXPECT_DOUBLE_EQ(Distance(d, e), 7.0);
    e.Init(XPoint3(5, 1, 0), 3.0);
    EXPECT_DOUBLE_EQ(Distance(d, e), 0.0);
}

}  // namespace
