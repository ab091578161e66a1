/*
 * Checks integer 2D points and vectors against exact results: conversion from doubles, arithmetic
 * at the int32 limits, length reduction, relations, tolerances and weighted centres. Many expected
 * values encode a truncation toward zero or a wrap modulo 2^32. Tests that watch for reports hold
 * a FakeAnomalies object and compare its codes in call order, so adding or moving a reporting call
 * changes the expected list. Clear separates one group of calls from the next.
 */
#include <gtest/gtest.h>

#include <limits>
#include <type_traits>

#include "FakeAnomalies.h"
#include "Tolerances.h"
#include "geometry/PtVecL2.h"
#include "geometry/PtVecL3.h"
#include "geometry/PtVecX2.h"
#include "geometry/PtVecX3.h"

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

}  // namespace

TEST(PtVecL2, ConstructionAndConversions)
{
    static_assert(std::is_trivially_copyable_v<Point2> && sizeof(Point2) == 8);
    static_assert(std::is_trivially_copyable_v<Vecteur2> && sizeof(Vecteur2) == 8);
    Point2 p;
    EXPECT_TRUE(p.EstVide());
    // Conversion truncates toward zero: -2.9 becomes -2, where a floor would give -3.
    p.Init(XPoint2(2.9, -2.9));
    EXPECT_EQ(p, Point2(2, -2));
    p.Init(Point3(4, 5, 6));
    EXPECT_EQ(p, Point2(4, 5));
    Vecteur2 v;
    v.Init(XVecteur3(-7.5, 1e30, 3));
    EXPECT_EQ(v, Vecteur2(-7, kMax));
    EXPECT_TRUE(v.IsCoherent());
    // p is (4, 5) here, yet the vector lies along y: the coordinates play no part, 1000 is the
    // default length and a negative length keeps its sign.
    EXPECT_EQ(p.GetFauxVecteur(), Vecteur2(0, 1000));
    EXPECT_EQ(p.GetFauxVecteur(-4), Vecteur2(0, -4));
}

TEST(PtVecL2, ArithmeticAndReports)
{
    FakeAnomalies anomalies;
    EXPECT_EQ(Point2(1, 2) + 3, Point2(4, 5));
    EXPECT_EQ(10 - Point2(1, 2), Point2(9, 8));
    EXPECT_EQ(Point2(kMax, 0) + 1, Point2(kMin, 1));
    Vecteur2 u(5, 5);
    u -= Vecteur2(2, 1);  // silent
    EXPECT_EQ(u, Vecteur2(3, 4));
    EXPECT_TRUE(anomalies.Empty());
    Vecteur2 w(5, 5);
    w -= 2;
    EXPECT_EQ(w, Vecteur2(3, 3));
    EXPECT_EQ(anomalies.Codes(), std::vector<int32_t>{600});
    anomalies.Clear();

    w += Vecteur2(1, 1);
    w += 1;
    EXPECT_EQ(w + 1, Vecteur2(6, 6));
    EXPECT_EQ(w - 1, Vecteur2(4, 4));
    EXPECT_EQ(1 - w, Vecteur2(-4, -4));
    EXPECT_EQ(1 + w, Vecteur2(6, 6));
    // One code per operation since Clear, in order: += with a vector (599), += 1, w + 1, w - 1, 1
    // - w, 1 + w. Adding a vector with += is reported although subtracting one with -= was silent.
    EXPECT_EQ(anomalies.Codes(), (std::vector<int32_t>{599, 598, 596, 597, 601, 602}));
    EXPECT_EQ(anomalies.entries[0].fichier, "PtVecL2");
    EXPECT_EQ(anomalies.entries[0].classe, "Vecteur2");
    EXPECT_EQ(anomalies.entries[4].classe, "Fonc. Vecteur2");
    anomalies.Clear();

    // 3·kMax + 4·kMax does not fit an int32, so the dot product has to be wider.
    EXPECT_EQ(Vecteur2(3, 4) * Vecteur2(kMax, kMax), 7.0 * kMax);
    EXPECT_EQ(Vecteur2(10, -10) * 0.25, Vecteur2(2, -2));
    EXPECT_EQ(Vecteur2(10, -10) / 4.0, Vecteur2(2, -2));
    EXPECT_EQ(Vecteur2(65536, 3) * 65536, Vecteur2(0, 196608));
    EXPECT_EQ(3 * Vecteur2(1, 2), Vecteur2(3, 6));
    EXPECT_EQ(Vecteur2(7, -7) / 2, Vecteur2(3, -3));
    // Integer division by 0 is defined here: it gives the null vector and no report.
    EXPECT_EQ(Vecteur2(7, -7) / 0, Vecteur2(0, 0));
    // The shift rounds down, so -5 gives -3, whereas -5 / 2 would truncate to -2.
    EXPECT_EQ(Vecteur2(-5, 5) >> 1, Vecteur2(-3, 2));
    EXPECT_EQ(Vecteur2(1, -1) << 4, Vecteur2(16, -16));
    EXPECT_EQ(Negatif(Vecteur2(3, -4)), Vecteur2(-3, -4));
    EXPECT_EQ(Positif(Vecteur2(3, -4)), Vecteur2(3, 4));
    EXPECT_EQ(Vecteur2(3, -4).GetOrtho(), Vecteur2(-4, -3));
    EXPECT_TRUE(anomalies.Empty());
}

TEST(PtVecL2, LengthAndDirection)
{
    FakeAnomalies anomalies;
    Vecteur2 a(3, 4), b(1, 1), z;
    EXPECT_EQ(a.Normer(1000), Vecteur2(600, 800));
    EXPECT_EQ(b.Normer(1000), Vecteur2(707, 707));
    EXPECT_EQ(z.Normer(1000), Vecteur2());
    Vecteur2 c(3, 4);
    EXPECT_EQ(c.Normer(0), Vecteur2());
    Vecteur2 d(6, -9), e;
    EXPECT_EQ(d.Diminuer(), Vecteur2(2, -3));
    EXPECT_EQ(e.Diminuer(), Vecteur2());
    EXPECT_EQ(Vecteur2(0, 7).GetFauxVecteur(), Vecteur2(0, 1000));
    EXPECT_TRUE(anomalies.Empty());
    Vecteur2 f(3, 4);
    // The argument is added to the length: 5 + 5 = 10 gives (6, 8). The code is the one += with a
    // vector reports.
    EXPECT_EQ(f.Allonger(5), Vecteur2(6, 8));
    EXPECT_EQ(anomalies.Codes(), std::vector<int32_t>{599});

    Vecteur2 l1(2500, 10), l2(1000, 0), l3(1001, 0), l4(4, 4), l5(kMin, 0);
    // The divisor is the integer quotient plus one: 2500 / 1000 + 1 = 3 gives 833 and 3. At 1001
    // it is already 2, so the result falls to 500, while exactly 1000 is left alone.
    EXPECT_EQ(l1.Limiter(1000), Vecteur2(833, 3));
    EXPECT_EQ(l2.Limiter(1000), Vecteur2(1000, 0));
    EXPECT_EQ(l3.Limiter(1000), Vecteur2(500, 0));
    EXPECT_EQ(l4.Limiter(0), Vecteur2());
    EXPECT_EQ(l5.Limiter(1000).x, kMin / 2147484);
    Vecteur2 m1(0, 30), m2(5, 30);
    EXPECT_EQ(m1.Limiter(Vecteur2(0, 10)), Vecteur2(0, 10));
    // No scaling can bring a non-zero x down to a limit of 0, so the whole vector becomes null.
    EXPECT_EQ(m2.Limiter(Vecteur2(0, 10)), Vecteur2());
}

TEST(PtVecL2, RelationsAndComparisons)
{
    EXPECT_TRUE(Vecteur2(1, 1).EstOrtho(Vecteur2(1, -1)));
    EXPECT_FALSE(Vecteur2(1, 1).EstOrtho(Vecteur2(1, 1)));
    // Opposite directions count as parallel, and the products, near 2^62, need more than 32 bits.
    EXPECT_TRUE(Vecteur2(kMax, kMax).EstParallele(Vecteur2(kMin, kMin)));
    EXPECT_FALSE(Vecteur2(2, 4).EstParallele(Vecteur2(1, 3)));
    EXPECT_TRUE(Vecteur2(2, 2).EstPresqueVide());
    EXPECT_FALSE(Vecteur2(3, 1).EstPresqueVide());
    EXPECT_TRUE(Vecteur2(1000, 0).EstPresqueParallele(Vecteur2(1000, 0)));
    EXPECT_FALSE(Vecteur2(1000, 0).EstPresqueParallele(Vecteur2(-1000, 0)));
    EXPECT_FALSE(Vecteur2(1000, 0).EstPresqueParallele(Vecteur2(1000, 2)));
    EXPECT_TRUE(Vecteur2(1000, 0).EstPresqueOrtho(Vecteur2(1, 1000)));
    EXPECT_FALSE(Vecteur2(1000, 0).EstPresqueOrtho(Vecteur2(2, 1000)));
    // The larger component of the first vector decides: y is 10 against 3, so the opposite signs
    // of x do not matter.
    EXPECT_TRUE(Vecteur2(1, 10).EstDeMemeSens(Vecteur2(-1, 3)));
    EXPECT_FALSE(Vecteur2(10, 1).EstDeMemeSens(Vecteur2(0, 3)));  // no dead band: 0 differs from +
    const Vecteur2 u(4, 1);  // length 4.123
    EXPECT_TRUE(4 == u);
    EXPECT_TRUE(u == 4);
    // Equality uses the truncated length 4, yet u > 4 sees 4.123. Written as 4 < u, the same
    // question gets the opposite answer, so the two spellings are not interchangeable.
    EXPECT_TRUE(u > 4);
    EXPECT_FALSE(4 < u);  // truncated length
    EXPECT_TRUE(4 <= u);
    EXPECT_TRUE(Vecteur2(3, 4) >= Vecteur2(0, 5));
    EXPECT_EQ(Min(Vecteur2(3, 4), Vecteur2(0, 5)), Vecteur2(0, 5));
    EXPECT_EQ(Max(Vecteur2(0, 5), Vecteur2(3, 4)), Vecteur2(3, 4));
}

TEST(PtVecL2, ToleranceAndBetween)
{
    TolerancesMoteur moteur;
    const Point2 o;
    EXPECT_TRUE(o.EstProcheDe(Point2(50, -50)));
    EXPECT_FALSE(o.EstProcheDe(Point2(51, 0)));
    // In int32, kMax - kMin wraps to -1, which would pass for a near point.
    EXPECT_FALSE(Point2(kMax, 0).EstProcheDe(Point2(kMin, 0)));
    const Point2 a(1, 1), b(5, 5);
    EXPECT_TRUE(Point2(2, 4).EstEntre(a, b));
    EXPECT_FALSE(Point2(1, 3).EstEntreX(a, b));  // ends excluded
    EXPECT_TRUE(Point2(3, 1).EstEntreX(b, a));
    EXPECT_FALSE(Point2(3, 1).EstEntreY(b, a));
}

TEST(PtVecL2, CentresCoupeAndExtremes)
{
    FakeAnomalies anomalies;
    EXPECT_EQ(Milieu(Point2(0, 0), Point2(3, -3)), Point2(1, -1));
    EXPECT_TRUE(anomalies.Empty());
    EXPECT_EQ(Milieu(Point2(0, 0), Point2(1, 0), Point2(1, 0)), Point2(0, 0));
    EXPECT_EQ(anomalies.Codes(), std::vector<int32_t>{599});
    anomalies.Clear();
    const Point2 tri[] = {{0, 0}, {1, 1}, {1, 1}};
    EXPECT_EQ(Milieu(tri, 3), Point2(0, 0));
    const Point2 carre[] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
    EXPECT_EQ(Milieu(carre), Point2(10, 10));
    EXPECT_EQ(Milieu(carre, 4), Point2(10, 10));
    // The third argument is a fraction with 1048576000 standing for 1, so 524288000 is one half.
    EXPECT_EQ(Coupe(Point2(0, 0), Point2(1000, 2000), 524288000), Point2(500, 1000));
    EXPECT_EQ(Coupe(Point2(10, 10), Point2(1000, 2000), 0), Point2(10, 10));
    EXPECT_EQ(Coupe(Point2(10, 10), Point2(1000, 2000), 1048576000), Point2(1000, 2000));

    EXPECT_EQ(Min(carre, 4), Point2(0, 0));
    EXPECT_EQ(MaxLasso(carre[0], carre[1], carre[2]), Point2(20, 20));
    const Vecteur2 vs[] = {{5, 0}, {1, 0}, {3, 0}, {-4, 9}};
    EXPECT_EQ(Min(vs), Vecteur2(1, 0));
    EXPECT_EQ(Max(vs, 4), Vecteur2(-4, 9));
    // On vectors, Min and Max pick an element by length; the Lasso forms work per component, so
    // (-4, 0) is none of the inputs.
    EXPECT_EQ(MinLasso(vs, 4), Vecteur2(-4, 0));
    EXPECT_TRUE(anomalies.Empty());

    EXPECT_EQ(Milieu(carre, 0), Point2());
    EXPECT_EQ(Min(carre, 0), Point2());
    EXPECT_EQ(Max(carre, 0), Point2());
    EXPECT_EQ(MinLasso(carre, 0), Point2());
    EXPECT_EQ(MaxLasso(carre, 0), Point2());
    EXPECT_EQ(Min(vs, 0), Vecteur2());  // silent
    EXPECT_EQ(Max(vs, 0), Vecteur2());
    EXPECT_EQ(MinLasso(vs, 0), Vecteur2());
    EXPECT_EQ(MaxLasso(vs, 0), Vecteur2());
    // Nine calls with a count of 0 leave eight codes, because Min on vectors does not report.
    EXPECT_EQ(anomalies.Codes(), (std::vector<int32_t>{461, 462, 463, 464, 465, 466, 467, 468}));
    EXPECT_EQ(anomalies.entries[0].classe, "Fonc. Point2");
    EXPECT_EQ(anomalies.entries[5].classe, "Fonc. Vecteur2");
}

TEST(PtVecL2, Barycentres)
{
    Point2 p;
    EXPECT_EQ(p.Barycentre(Point2(0, 0), 1, Point2(10, 10), 2), 3);
    EXPECT_EQ(p, Point2(6, 6));
    const Point2 pts[] = {{0, 0}, {10, 10}, {30, 0}};
    const int32_t w[] = {1, 2, 3};
    EXPECT_EQ(p.Barycentre(pts, w, 3), 6);
    EXPECT_EQ(p, Point2(18, 3));
    FakeAnomalies anomalies;
    EXPECT_EQ(p.Barycentre(pts, w, 0), 0);
    // With no points the call returns 0 and the previous result stays in place.
    EXPECT_EQ(p, Point2(18, 3));
    EXPECT_EQ(anomalies.Codes(), std::vector<int32_t>{460});
    EXPECT_EQ(anomalies.entries[0].classe, "Point2");

    Point2 lo(0, 0), hi(1, 1);
    Point2(-1, 5).MAJLasso(lo, hi);
    EXPECT_EQ(lo, Point2(-1, 0));
    EXPECT_EQ(hi, Point2(1, 5));
}
