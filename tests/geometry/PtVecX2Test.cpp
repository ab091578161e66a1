/*
 * Checks 2D points and vectors held in doubles, where results keep their fractions and comparisons
 * mostly go through a small tolerance. The Expect2 helpers carry the approximate checks; EXPECT_EQ
 * is kept for results that must be exact. The tests also fix where this type departs from the
 * integer one: tighter angle limits, other default lengths and a different set of operations that
 * report. Reported codes are compared in call order, so the order of statements matters in those
 * tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

#include "FakeAnomalies.h"
#include "Tolerances.h"
#include "geometry/PtVecL2.h"
#include "geometry/PtVecL3.h"
#include "geometry/PtVecX2.h"
#include "geometry/PtVecX3.h"

namespace {

constexpr double kPi = 3.141592653589793;

// The tolerance is absolute and applies to each coordinate; points and vectors are distinct types,
// hence the two overloads.
void Expect2(const XPoint2& p, double x, double y, double tol = 1e-9)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
}

void Expect2(const XVecteur2& p, double x, double y, double tol = 1e-9)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
}

}  // namespace

TEST(PtVecX2, ConstructionAndConversions)
{
    static_assert(std::is_trivially_copyable_v<XPoint2> && sizeof(XPoint2) == 16);
    static_assert(std::is_trivially_copyable_v<XVecteur2> && sizeof(XVecteur2) == 16);
    XPoint2 p;
    EXPECT_TRUE(p.EstVide());
    p.Init(3.0);
    Expect2(p, 3, 3);
    p.Init(XPoint3(1, 2, 3));
    Expect2(p, 1, 2);
    p.Init(Vecteur3(-4, 5, 6));
    Expect2(p, -4, 5);
    XVecteur2 v;
    v.Init(Point2(7, 8));
    Expect2(v, 7, 8);
    v.Init(XVecteur3(1.5, 2.5, 3.5));
    Expect2(v, 1.5, 2.5);
    // The bound of 1e20 is itself accepted, and one component beyond it, of either sign, is enough
    // to fail.
    EXPECT_TRUE(XPoint2(1e20, -1e20).IsCoherent());
    EXPECT_FALSE(XPoint2(0, 2e20).IsCoherent());
    EXPECT_FALSE(XVecteur2(-2e20, 0).IsCoherent());
}

TEST(PtVecX2, Arithmetic)
{
    const XPoint2 p(1, 2), q(4, 6);
    Expect2(q - p, 3, 4);
    Expect2(p + XVecteur2(1, 1), 2, 3);
    Expect2(p - 1.0, 0, 1);
    Expect2(10.0 - p, 9, 8);
    Expect2(10.0 + p, 11, 12);
    XPoint2 r = p;
    Expect2(r += XVecteur2(1, 0), 2, 2);
    Expect2(r -= 2.0, 0, 0);
    EXPECT_EQ(XVecteur2(1, 2) * XVecteur2(3, 4), 11.0);
    Expect2(XVecteur2(1, 2) & XVecteur2(3, 4), 3, 8);
    Expect2(2.0 * XVecteur2(1, 2), 2, 4);
    Expect2(XVecteur2(2, 4) / 2.0, 1, 2);
    Expect2(XVecteur2(1, 1) + p, 2, 3);
    Expect2(XVecteur2(3, -4).GetOrtho(), -4, -3);
    Expect2(XVecteur2(3, -4).Negatif(), -3, -4);
    Expect2(XVecteur2(3, -4).Positif(), 3, 4);
    // The default length is 1 here, against 1000 for the integer points.
    Expect2(p.GetFauxVecteur(), 0, 1);
    Expect2(p.GetFauxVecteur(5), 0, 5);
}

TEST(PtVecX2, ScalarOnVectorIsReported)
{
    FakeAnomalies anomalies;
    XVecteur2 u(1, 2);
    u += 1.0;  // not reported
    Expect2(u, 2, 3);
    Expect2(u + 1.0, 3, 4);
    Expect2(u - 1.0, 1, 2);
    u -= 1.0;
    Expect2(1.0 - u, 0, -1);
    Expect2(1.0 + u, 2, 3);
    // Five codes for five operations: +, -, -=, then the two with the scalar on the left. The +=
    // at the top is absent, whereas Vecteur2 does report it.
    EXPECT_EQ(anomalies.Codes(), (std::vector<int32_t>{610, 609, 611, 612, 613}));
    EXPECT_EQ(anomalies.entries[0].fichier, "PtVecX2");
    EXPECT_EQ(anomalies.entries[0].classe, "XVecteur2");
    EXPECT_EQ(anomalies.entries[3].classe, "Fonc. XVecteur2");
}

TEST(PtVecX2, ToleranceAndStrictBetween)
{
    TolerancesMoteur moteur;
    const XPoint2 o;
    // The tolerance of 2 is inclusive and taken per axis: this point is about 2.83 away.
    EXPECT_TRUE(o.EstProcheDe(XPoint2(2.0, -2.0)));
    EXPECT_FALSE(o.EstProcheDe(XPoint2(2.0001, 0)));
    EXPECT_TRUE(o.EstLoinDe(XPoint2(0, 3)));
    EXPECT_TRUE(o.EstProcheX(XPoint2(1, 30)));
    EXPECT_FALSE(o.EstProcheY(XPoint2(1, 30)));

    const XPoint2 a(1, 1), b(5, 5);
    EXPECT_FALSE(XPoint2(1.0005, 3).EstEntreX(a, b));  // in the dead band of an end
    // The point must clear the end by a margin: 0.0005 is too little and 0.0011 is enough.
    EXPECT_TRUE(XPoint2(1.0011, 3).EstEntreX(a, b));
    EXPECT_FALSE(XPoint2(1, 3).EstEntreX(a, b));       // ends excluded
    EXPECT_TRUE(XPoint2(3, 3).EstEntre(b, a));
    EXPECT_FALSE(XPoint2(3, 6).EstEntre(a, b));
}

TEST(PtVecX2, LengthAndDirection)
{
    struct Cas {
        XVecteur2 v;
        double L;
        XVecteur2 attendu;
    };
    // A null vector stays null whatever the length asked, a length of 0 gives null, and a negative
    // one reverses the direction.
    for (const Cas& c : {Cas{{0, 0}, 5, {0, 0}}, Cas{{3, 4}, 0, {0, 0}}, Cas{{3, 4}, 10, {6, 8}},
                         Cas{{3, 4}, -5, {-3, -4}}}) {
        // Normer changes the vector in place, so the const row is copied first.
        XVecteur2 v = c.v;
        v.Normer(c.L);
        Expect2(v, c.attendu.x, c.attendu.y);
    }
    XVecteur2 d(0, 2);
    // On doubles this rescales to a length of 1000 instead of dividing by a common divisor as the
    // integer types do.
    Expect2(d.Diminuer(), 0, 1000);
    XVecteur2 a(3, 4);
    Expect2(a.Allonger(5), 6, 8);
    Expect2(XVecteur2(3, 4).GetFauxVecteur(), 0.6, 0.8);
    XVecteur2 c(1e-6, 9e-7);
    Expect2(c.Clean0(), 1e-6, 0);  // exactly 1e-6 is kept
    EXPECT_EQ(c.y, 0.0);

    XVecteur2 l1(2000, 0);
    // The divisor is the largest component over the limit plus 0.999: 2000 / 1000 + 0.999 = 2.999.
    Expect2(l1.Limiter(1000), 2000 / 2.999, 0);
    XVecteur2 l2(900, 500);
    // Both components are under 1000, yet the vector is reduced, so the trigger is not a single
    // component. The divisor still comes from the larger one: 0.9 + 0.999 = 1.899.
    Expect2(l2.Limiter(1000), 900 / 1.899, 500 / 1.899);
    XVecteur2 l3(1, 0), l4(0.5, 0), l5(7, 7);
    Expect2(l3.Limiter(1000), 1, 0);
    Expect2(l4.Limiter(1000), 0.5, 0);
    Expect2(l5.Limiter(0.0), 0, 0);
    XVecteur2 m1(0, 30), m2(5, 30);
    // With a limit per component the added term is 0.9: 30 / 10 + 0.9 = 3.9, so y ends at about
    // 7.69, below its limit.
    Expect2(m1.Limiter(XVecteur2(0, 10)), 0, 30 / 3.9);
    Expect2(m2.Limiter(XVecteur2(0, 10)), 0, 0);
}

TEST(PtVecX2, RelationsAndComparisons)
{
    EXPECT_FALSE(XVecteur2(1, 0).EstPresqueParallele(XVecteur2(-1, 0)));  // opposite: no
    EXPECT_TRUE(XVecteur2(1, 0).EstPresqueParallele(XVecteur2(1, 1e-8)));
    EXPECT_TRUE(XVecteur2(1, 0).EstPresqueOrtho(XVecteur2(1e-8, -1)));
    // A slope of 1e-5 already fails, while the integer vectors accept 1 in 1000.
    EXPECT_FALSE(XVecteur2(1, 0).EstPresqueOrtho(XVecteur2(1e-5, -1)));
    EXPECT_TRUE(XVecteur2(2, 4).EstParallele(XVecteur2(-1, -2)));
    EXPECT_TRUE(XVecteur2(1, 1).EstOrtho(XVecteur2(1, -1)));
    // The larger component, y, decides, so the opposite signs of x do not matter.
    EXPECT_TRUE(XVecteur2(0.0005, 10).EstDeMemeSens(XVecteur2(-0.0005, 3)));
    EXPECT_TRUE(XVecteur2(0, 0).EstDeMemeSens(XVecteur2(-1, 0)));
    EXPECT_FALSE(XVecteur2(3, 3).EstDeMemeSens(XVecteur2(-1, 3)));  // tie: x decides
    EXPECT_EQ(Angle(XVecteur2(0, 0), XVecteur2(1, 0)), 0.0);
    EXPECT_DOUBLE_EQ(Angle(XVecteur2(1, 0), XVecteur2(0, -1)), kPi / 2);
    // The vectors are collinear, but a cosine rounded just above 1 would make acos return NaN;
    // exactly 0 is required.
    EXPECT_EQ(Angle(XVecteur2(0.1, 0.7), XVecteur2(0.3, 2.1)), 0.0);
    EXPECT_TRUE(XVecteur2(1e-9, 0).EstPresqueVide());
    EXPECT_TRUE(XVecteur2(3, 4) == 5.0);
    EXPECT_TRUE(4.0 < XVecteur2(3, 4));
    EXPECT_TRUE(XVecteur2(3, 4) >= XVecteur2(0, 5));
    EXPECT_FALSE(XVecteur2(3, 4) < XVecteur2(0, 5));
}

TEST(PtVecX2, ExtremesFoldAndReport)
{
    const XVecteur2 a(3, 4), b(0, 5);
    EXPECT_EQ(Min(a, b), b);  // equal lengths: the second
    EXPECT_EQ(Max(a, b), b);
    EXPECT_EQ(Max(b, a), a);
    const XVecteur2 four[] = {{5, 0}, {1, 0}, {3, 0}, {4, 0}};
    EXPECT_EQ(Min(four), XVecteur2(1, 0));
    EXPECT_EQ(Max(four, 4), XVecteur2(5, 0));
    EXPECT_EQ(MinLasso(XVecteur2(1, -3), XVecteur2(-2, 4)), XVecteur2(-2, -3));

    const XPoint2 pts[] = {{1, 5}, {-2, 3}, {4, -1}};
    // For points Min works per component, so (-2, -1) is none of the inputs; for vectors it picks
    // the shortest element.
    EXPECT_EQ(Min(pts, 3), XPoint2(-2, -1));
    EXPECT_EQ(MaxLasso(pts, 3), XPoint2(4, 5));
    EXPECT_EQ(Max(pts[0], pts[1], pts[2]), XPoint2(4, 5));
    EXPECT_EQ(Min(pts, 1), pts[0]);

    FakeAnomalies anomalies;
    EXPECT_EQ(Min(pts, 0), XPoint2());
    EXPECT_TRUE(anomalies.Empty());
    EXPECT_EQ(Max(pts, 0), XPoint2());
    EXPECT_EQ(MinLasso(pts, -1), XPoint2());
    EXPECT_EQ(MaxLasso(pts, 0), XPoint2());
    EXPECT_EQ(Min(four, 0), XVecteur2());
    EXPECT_EQ(Max(four, 0), XVecteur2());
    EXPECT_EQ(MinLasso(four, 0), XVecteur2());
    EXPECT_EQ(MaxLasso(four, 0), XVecteur2());
    // Seven codes for eight calls: Min on points is silent, whereas among the integer types it is
    // Min on vectors. A count of -1 is handled like 0.
    EXPECT_EQ(anomalies.Codes(), (std::vector<int32_t>{499, 500, 501, 502, 503, 504, 505}));
    EXPECT_EQ(anomalies.entries[0].classe, "Fonc. XPoint2");
    EXPECT_EQ(anomalies.entries[3].classe, "Fonc. XVecteur2");
    // Distinct operations report from distinct lines, so the report keeps them apart.
    EXPECT_NE(anomalies.entries[0].ligne, anomalies.entries[1].ligne);
}

TEST(PtVecX2, CentresAndBarycentres)
{
    Expect2(Milieu(XPoint2(0, 0), XPoint2(3, -3)), 1.5, -1.5);
    Expect2(Milieu(XPoint2(0, 0), XPoint2(3, 0), XPoint2(0, 3)), 1, 1);
    const XPoint2 carre[] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    Expect2(Milieu(carre), 1, 1);
    Expect2(Milieu(carre, 4), 1, 1);
    const XPoint2 tri[] = {{0, 0}, {1, 1}, {1, 1}};
    Expect2(Milieu(tri, 3), 2.0 / 3, 2.0 / 3);
    FakeAnomalies anomalies;
    // An empty centre gives the null point without a report, while the integer version reports
    // 461.
    EXPECT_EQ(Milieu(tri, 0), XPoint2());
    EXPECT_TRUE(anomalies.Empty());

    XPoint2 p(9, 9);
    EXPECT_EQ(p.Barycentre(XPoint2(0, 0), 1, XPoint2(10, 20), 4), 5.0);
    // (0 · 1 + 10 · 4) / 5 = 8 and (0 · 1 + 20 · 4) / 5 = 16; the earlier (9, 9) has no influence.
    Expect2(p, 8, 16);
    const double w[] = {1, 1, 2};
    const XPoint2 trois[] = {{0, 0}, {4, 0}, {0, 4}};
    EXPECT_EQ(p.Barycentre(trois, w, 3), 4.0);
    Expect2(p, 1, 2);
    EXPECT_EQ(p.Barycentre(trois, w, 0), 0.0);
    // A count of 0 returns 0 and leaves the previous centre untouched.
    Expect2(p, 1, 2);
    EXPECT_EQ(anomalies.Codes(), std::vector<int32_t>{498});
    EXPECT_EQ(anomalies.entries[0].classe, "XPoint2");

    XPoint2 lo(0, 0), hi(10, 10);
    XPoint2(-1, 11).MAJLasso(lo, hi);
    Expect2(lo, -1, 0);
    Expect2(hi, 10, 11);
    // An inverted box is not filled by one point: 3 lowers lo from 5, and hi stays at 0 although 3
    // is above it. Starting with lo not above hi avoids this.
    XPoint2 lo2(5, 5), hi2(0, 0);  // below lo.x: hi.x is not looked at
    XPoint2(3, 3).MAJLasso(lo2, hi2);
    Expect2(hi2, 0, 0);
}
