/*
 * Checks integer 3D points and vectors, with much of the weight on inputs at the int32 limits,
 * where a plain 32-bit computation would overflow or give a wrong answer. Sums and integer
 * products are expected to wrap, conversions from double to stop at the bounds, and cross products
 * to be scaled down with their direction kept. The later tests cover projections, nearest points
 * and weighted centres, including null directions and empty counts. Reports are collected by a
 * FakeAnomalies object, which sees the calls made while it exists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

TEST(PtVecL3, ConstructionTruncatesTowardZero)
{
    static_assert(std::is_trivially_copyable_v<Point3> && sizeof(Point3) == 12);
    static_assert(std::is_trivially_copyable_v<Vecteur3> && sizeof(Vecteur3) == 12);
    Point3 p;
    EXPECT_TRUE(p.EstVide());
    p.Init(XPoint3(2.7, -2.7, 0.5));
    EXPECT_EQ(p, Point3(2, -2, 0));
    p.Init(XPoint3(1e12, -1e12, 0));  // held at the bounds, never undefined
    EXPECT_EQ(p, Point3(kMax, kMin, 0));
    // A 2D source leaves z at 0, and -0.1 truncates to 0 instead of -1.
    p.Init(XVecteur2(3.9, -0.1));
    EXPECT_EQ(p, Point3(3, 0, 0));
    p.InitCoef(4, 5);
    EXPECT_EQ(p, Point3(4, 5, 0));
    Vecteur3 v;
    v.Init(Point2(1, 2));
    EXPECT_EQ(v, Vecteur3(1, 2, 0));
    v.Init(7);
    EXPECT_EQ(v, Vecteur3(7, 7, 7));
    EXPECT_TRUE(p.IsCoherent());
    // The coordinates of p play no part: a point gives a vector along z, 1000 long by default.
    EXPECT_EQ(p.GetFauxVecteur(), Vecteur3(0, 0, 1000));
    EXPECT_EQ(p.GetFauxVecteur(3), Vecteur3(0, 0, 3));
}

TEST(PtVecL3, ArithmeticWrapsInsteadOfOverflowing)
{
    EXPECT_EQ(Point3(1, 2, 3) - Point3(4, 4, 4), Vecteur3(-3, -2, -1));
    EXPECT_EQ(Point3(1, 2, 3) + 5, Point3(6, 7, 8));
    EXPECT_EQ(Point3(kMax, 0, 0) + 1, Point3(kMin, 1, 1));
    EXPECT_EQ(Vecteur3(kMax, 1, 1) + Vecteur3(1, 1, 1), Vecteur3(kMin, 2, 2));
    EXPECT_EQ(Vecteur3(65536, 2, 3) * 65536, Vecteur3(0, 131072, 196608));
    // -kMin does not fit an int32; the expected value is the wrapped one, kMin itself.
    EXPECT_EQ(-Vecteur3(kMin, 1, 0), Vecteur3(kMin, -1, 0));
    // The operator multiplies component by component: 3 · 2 = 6, where a bitwise and would give 2.
    EXPECT_EQ(Vecteur3(3, 5, 7) & Vecteur3(2, 2, 2), Vecteur3(6, 10, 14));
    EXPECT_EQ(Vecteur3(10, -10, 7) * 0.29, Vecteur3(2, -2, 2));
    Vecteur3 d(10, -10, 7);
    d /= 4.0;
    EXPECT_EQ(d, Vecteur3(2, -2, 1));
    EXPECT_EQ(Vecteur3(7, -7, kMin) / 2, Vecteur3(3, -3, kMin / 2));
    // The quotient 2^31 does not fit an int32, and in plain C++ this division is undefined; the
    // class has to return the wrapped kMin.
    EXPECT_EQ(Vecteur3(kMin, 0, 0) / -1, Vecteur3(kMin, 0, 0));
    EXPECT_EQ(Vecteur3(-5, 5, 0) >> 1, Vecteur3(-3, 2, 0));
    EXPECT_EQ(Vecteur3(1, -1, 3) << 33, Vecteur3(2, -2, 6));  // n modulo 32
    EXPECT_EQ(Vecteur3(1, 0, 0) << 31, Vecteur3(kMin, 0, 0));
    Vecteur3 r(1048576000, 524288000, -1048576000);
    // Components are fractions with 1048576000 standing for 1, so one half times 10 gives 5.
    r.PrdReduit(10);
    EXPECT_EQ(r, Vecteur3(10, 5, -10));
    EXPECT_EQ(Vecteur3(1, 2, 3) * Vecteur3(kMax, kMax, kMax), 6.0 * kMax);
    EXPECT_EQ(Vecteur3(3, 4, 0) + Point3(1, 1, 1), Point3(4, 5, 1));
}

TEST(PtVecL3, ScalarOnVectorIsReported)
{
    FakeAnomalies anomalies;
    Vecteur3 v(1, 2, 3);
    EXPECT_EQ(v + 1, Vecteur3(2, 3, 4));
    EXPECT_EQ(v - 1, Vecteur3(0, 1, 2));
    v += 2;
    v -= 1;
    EXPECT_EQ(v, Vecteur3(2, 3, 4));
    Point3 p(0, 0, 0);
    p += 3;  // points take a scalar silently
    p -= 1;
    EXPECT_EQ(p, Point3(2, 2, 2));
    // The four vector operations report in call order: +, -, += and -=. The two on the point add
    // nothing to the list.
    EXPECT_EQ(anomalies.Codes(), (std::vector<int32_t>{603, 604, 605, 606}));
    EXPECT_EQ(anomalies.entries[0].fichier, "PtVecL3");
    EXPECT_EQ(anomalies.entries[0].classe, "Vecteur3");
}

TEST(PtVecL3, CrossProductScalesDownInsteadOfOverflowing)
{
    // The true product is 10^10, too large for an int32, so it is brought down to the bound
    // 1073741820, which is 2^30 - 4. Products that fit, as in the small cases below, stay exact.
    EXPECT_EQ(Vecteur3(100000, 0, 0) ^ Vecteur3(0, 100000, 0), Vecteur3(0, 0, 1073741820));
    EXPECT_EQ(Vecteur3(0, 100000, 0) ^ Vecteur3(100000, 0, 0), Vecteur3(0, 0, -1073741820));
    EXPECT_EQ(Vecteur3(1, 0, 0) ^ Vecteur3(0, 1, 0), Vecteur3(0, 0, 1));
    EXPECT_EQ(Vecteur3(2, 3, 4) ^ Vecteur3(5, 6, 7), Vecteur3(-3, 6, -3));
    // Exactly at the bound: kept as it is.
    EXPECT_EQ(Vecteur3(1073741820, 0, 0) ^ Vecteur3(0, 1, 0), Vecteur3(0, 0, 1073741820));
    // The extreme inputs: the direction stays, the largest component is the bound.
    const Vecteur3 c = Vecteur3(kMax, kMin, kMax) ^ Vecteur3(kMin, kMax, 1);
    // The x and y of this product are both close to -kMax², while z is only about -2·kMax, so
    // after scaling z almost vanishes and the largest component must land on the bound.
    const int32_t g = std::max({Abs(c.x), Abs(c.y), Abs(c.z)});
    EXPECT_EQ(g, 1073741820);
    // Orthogonality is tested against halved copies of the operands, which keep their directions
    // up to rounding.
    EXPECT_TRUE(c.EstPresqueOrtho(Vecteur3(kMax / 2, kMin / 2, kMax / 2)));
    EXPECT_TRUE(c.EstPresqueOrtho(Vecteur3(kMin / 2, kMax / 2, 0)));
    // Two parallel vectors: null.
    EXPECT_TRUE((Vecteur3(kMax, kMax, kMax) ^ Vecteur3(kMin, kMin, kMin)).EstPresqueVide());
}

TEST(PtVecL3, LengthsAndComparisons)
{
    const Vecteur3 v(3, 4, 1);
    // The length is √26, about 5.099. Equality compares the truncated 5 while the ordering
    // operators see the excess, so v == 5 and v > 5 hold together and v <= 5 fails.
    EXPECT_TRUE(v == 5);
    EXPECT_FALSE(v != 5);
    EXPECT_FALSE(v <= 5);
    EXPECT_TRUE(v > 5);
    EXPECT_TRUE(Vecteur3(3, 4, 0) >= Vecteur3(0, 0, 5));
    EXPECT_FALSE(Vecteur3(3, 4, 0) < Vecteur3(0, 0, 5));
    EXPECT_TRUE(Vecteur3(2, 2, 1).EstPresqueVide());
    // The components here sum to 4, less than the 5 of the accepted vector above, so the sum is
    // not the criterion.
    EXPECT_FALSE(Vecteur3(3, 1, 0).EstPresqueVide());
    EXPECT_EQ(Vecteur3(-1, 2, -3).SomXYZPlus(), 6);
    EXPECT_DOUBLE_EQ(Vecteur3(kMax, kMax, kMax).Norme(), std::sqrt(3.0) * kMax);
}

TEST(PtVecL3, NormerDiminuerLimiter)
{
    Vecteur3 a(1, 1, 0);
    EXPECT_EQ(a.Normer(1000), Vecteur3(707, 707, 0));
    Vecteur3 z;
    EXPECT_EQ(z.Normer(1000), Vecteur3());
    Vecteur3 b(3, 4, 0);
    EXPECT_EQ(b.Normer(0), Vecteur3());
    Vecteur3 c(3, 4, 0);
    // A negative length reverses the direction: 3 / 5 · -10 = -6.
    EXPECT_EQ(c.Normer(-10), Vecteur3(-6, -8, 0));
    // Unlike a point, a non-null vector keeps its own direction, stretched to the default length
    // 1000.
    EXPECT_EQ(Vecteur3(0, 3, 4).GetFauxVecteur(), Vecteur3(0, 600, 800));
    Vecteur3 e(0, 3, 4);
    EXPECT_EQ(e.Allonger(5), Vecteur3(0, 6, 8));

    struct Cas {
        Vecteur3 v, attendu;
    };
    // Each row pairs an input with its expected reduction by a common divisor, signs kept: (-6, 4,
    // 2) is divided by 2. For kMin the result is -2, not -1, as if divided by 2^30, the largest
    // power of two an int32 can hold.
    for (const Cas& k : {Cas{{0, 0, 0}, {0, 0, 0}}, Cas{{-6, 4, 2}, {-3, 2, 1}}, Cas{{6, 4, 0}, {3, 2, 0}},
                         Cas{{0, 0, 2000}, {0, 0, 1}}, Cas{{kMin, 0, 0}, {-2, 0, 0}},
                         Cas{{kMin, kMin, 0}, {-2, -2, 0}}, Cas{{7, 11, 13}, {7, 11, 13}}}) {
        Vecteur3 v = k.v;
        EXPECT_EQ(v.Diminuer(), k.attendu) << k.v.x << " " << k.v.y << " " << k.v.z;
    }

    Vecteur3 l1(2500, 10, 0), l2(1000, 0, 0), l3(5, 5, 5), l4(kMin, 0, 0);
    // The divisor is the integer quotient plus one: 2500 / 1000 + 1 = 3. For kMin it is 2147483 +
    // 1 = 2147484, which requires the size 2^31 to be held in something wider than int32.
    EXPECT_EQ(l1.Limiter(1000), Vecteur3(833, 3, 0));
    EXPECT_EQ(l2.Limiter(1000), Vecteur3(1000, 0, 0));
    EXPECT_EQ(l3.Limiter(0), Vecteur3());
    EXPECT_EQ(l4.Limiter(1000), Vecteur3(kMin / 2147484, 0, 0));

    FakeAnomalies anomalies;
    Vecteur3 b1(0, 30, 0), b2(5, 30, 0);
    // A limit of 0 is harmless where the component is 0 too; y gives 30 / 10 = 3 as the divisor.
    EXPECT_EQ(b1.Limiter(Vecteur3(0, 10, 0)), Vecteur3(0, 10, 0));
    EXPECT_TRUE(anomalies.Empty());
    // Here x is 5 under a limit of 0, which no divisor can satisfy, so the result is null and 493
    // is reported.
    EXPECT_EQ(b2.Limiter(Vecteur3(0, 10, 10)), Vecteur3());
    EXPECT_EQ(anomalies.Codes(), std::vector<int32_t>{493});
    EXPECT_EQ(anomalies.entries[0].classe, "Vecteur3");
}

TEST(PtVecL3, Relations)
{
    EXPECT_TRUE(Vecteur3(2, 4, 6).EstParallele(Vecteur3(1, 2, 3)));
    EXPECT_FALSE(Vecteur3(2, 4, 6).EstParallele(Vecteur3(1, 2, 4)));
    EXPECT_TRUE(EstParallele(Vecteur3(kMax, kMax, 0), Vecteur3(kMin, kMin, 0)));
    EXPECT_TRUE(Vecteur3(1000, 0, 0).EstPresqueOrtho(Vecteur3(1, 1000, 0)));
    EXPECT_FALSE(Vecteur3(1000, 0, 0).EstPresqueOrtho(Vecteur3(2, 1000, 0)));
    EXPECT_FALSE(Vecteur3().EstPresqueOrtho(Vecteur3(1, 0, 0)));
    // Opposite directions count as nearly parallel in 3D, whereas Vecteur2 rejects them.
    EXPECT_TRUE(Vecteur3(1000, 0, 0).EstPresqueParallele(Vecteur3(-1000, 0, 0)));
    EXPECT_TRUE(Vecteur3(1000, 0, 0).EstPresqueParallele(Vecteur3(1000, 0, 0)));
    EXPECT_FALSE(Vecteur3(1000, 0, 0).EstPresqueParallele(Vecteur3(1000, 2, 0)));
    EXPECT_TRUE(Vecteur3(1, 0, 0).EstOrtho(Vecteur3(0, 5, 5)));
    // The largest component of the first vector decides, here x: 0 does not match 5, but 1 in the
    // next line does, whatever y says. A null first vector is accepted.
    EXPECT_FALSE(EstDeMemeSens(Vecteur3(5, 1, 0), Vecteur3(0, 100, 0)));
    EXPECT_TRUE(EstDeMemeSens(Vecteur3(5, 1, 0), Vecteur3(1, -100, 0)));
    EXPECT_TRUE(EstDeMemeSens(Vecteur3(), Vecteur3(1, -100, 0)));
    // The absolute value of kMin does not fit an int32, yet x must still be found to be the
    // largest component.
    EXPECT_TRUE(EstDeMemeSens(Vecteur3(kMin, 0, 0), Vecteur3(-1, 0, 0)));
    // For a vector along z, (y, -x, 0) would be null, so another perpendicular is needed.
    EXPECT_EQ(Vecteur3(0, 0, 5).GetOrtho(), Vecteur3(0, -5, 0));
    EXPECT_EQ(Vecteur3(2, 3, 4).GetOrtho(), Vecteur3(3, -2, 0));
    EXPECT_EQ(Vecteur3(1, 0, 0).DirOrtho(Vecteur3(0, 1, 0)), Vecteur3(0, 0, 16384));
    EXPECT_EQ(Vecteur3(-1, 2, -3).Negatif(), Vecteur3(-1, -2, -3));
    EXPECT_EQ(Vecteur3(-1, 2, -3).Positif(), Vecteur3(1, 2, 3));
}

TEST(PtVecL3, Decompositions)
{
    Vecteur3 out;
    Vecteur3(30, 40, 0).GetComposant(Vecteur3(2000, 0, 0), out);
    EXPECT_EQ(out, Vecteur3(30, 0, 0));
    // The dot product 70 over the squared length 2 gives 35, and 35 · (1, 1, 0) is the projection;
    // z is lost because the direction has none.
    Vecteur3(30, 40, 7).GetComposant(Vecteur3(1, 1, 0), out);
    EXPECT_EQ(out, Vecteur3(35, 35, 0));
    // The scalar form returns the factor to apply to the direction: 60 / 4 = 15, and 15 · (2, 0,
    // 0) is the (30, 0, 0) found above.
    EXPECT_DOUBLE_EQ(Vecteur3(30, 40, 0).GetComposant(Vecteur3(2, 0, 0)), 15.0);
    EXPECT_DOUBLE_EQ(Vecteur3(30, 40, 0).GetComposantLineaire(Vecteur3(2, 0, 0)), 15.0);
    EXPECT_EQ(Vecteur3(30, 40, 0).GetComposantLineaire(Vecteur3()), 0.0);
    Vecteur3(30, 40, 0).GetComposant(Vecteur3(), out);  // no direction: defined, null
    EXPECT_EQ(out, Vecteur3());

    Vecteur3 o1, o2, o3;
    Vecteur3(1, 2, 3).GetComposant(Vecteur3(1, 0, 0), Vecteur3(0, 1, 0), Vecteur3(0, 0, 1), o1, o2, o3);
    EXPECT_EQ(o1, Vecteur3(1, 0, 0));
    EXPECT_EQ(o2, Vecteur3(0, 2, 0));
    EXPECT_EQ(o3, Vecteur3(0, 0, 3));
    // In the plane, (50, 30) = 20 · (1, 0) + 30 · (1, 1). The z of 70 lies outside it and goes to
    // the second output, so o1 + o2 gives back the whole vector.
    Vecteur3(50, 30, 70).GetComposant(Vecteur3(1, 0, 0), Vecteur3(1, 1, 0), o1, o2);
    EXPECT_EQ(o1, Vecteur3(20, 0, 0));
    EXPECT_EQ(o2, Vecteur3(30, 30, 70));
    // Parallel directions span no plane; the first output then equals the first direction, not a
    // projection of the input.
    Vecteur3(50, 30, 70).GetComposant(Vecteur3(2, 0, 0), Vecteur3(1, 0, 0), o1, o2);
    EXPECT_EQ(o1, Vecteur3(2, 0, 0));
}

TEST(PtVecL3, ToleranceAndBetween)
{
    TolerancesMoteur moteur;
    const Point3 o;
    // The tolerance of 50 applies to each axis: this point is about 86.6 away and still counts as
    // near.
    EXPECT_TRUE(o.EstProcheDe(Point3(50, -50, 50)));
    EXPECT_FALSE(o.EstProcheDe(Point3(51, 0, 0)));
    EXPECT_TRUE(o.EstLoinDe(Point3(0, 0, -51)));
    // Far apart points never look near through a wrapped difference.
    EXPECT_FALSE(Point3(kMax, 0, 0).EstProcheDe(Point3(kMin, 0, 0)));
    // The difference is 2^31 in size, whose int32 form stays negative even after an absolute value
    // and would pass a test against 50.
    EXPECT_FALSE(Point3(kMin, 0, 0).EstProcheX(Point3(0, 0, 0)));

    const Point3 a(0, 0, 0), b(10, 10, 10);
    // The ends are included here, while Point2 excludes them.
    EXPECT_TRUE(Point3(10, 5, 5).EstEntreX(a, b));
    EXPECT_FALSE(Point3(11, 5, 5).EstEntreX(a, b));
    EXPECT_TRUE(Point3(5, 5, 5).EstEntre(b, a));
    EXPECT_FALSE(Point3(5, 5, 11).EstEntre(a, b));
    EXPECT_TRUE(Point3(5, 5, 11).EstEntreXY(a, b));
    EXPECT_TRUE(Point3(0, 0, 0).EstEntreX(Point3(kMin, 0, 0), Point3(kMax, 0, 0)));
}

TEST(PtVecL3, NearestPointsAndSegment)
{
    TolerancesMoteur moteur;
    FakeAnomalies anomalies;
    const Point3 o, x10(1000, 0, 0);
    EXPECT_EQ(Point3(500, 500, 0).PlusProche(o, x10), Point3(500, 0, 0));
    // The foot of the perpendicular, (500, 0, 0), lies past the end of the segment, so the end is
    // returned.
    EXPECT_EQ(Point3(500, 500, 0).PlusProche(o, Point3(300, 0, 0)), Point3(300, 0, 0));
    EXPECT_EQ(Point3(-500, 500, 0).PlusProche(o, x10), o);
    EXPECT_EQ(Point3(-500, 1, 0).PlusProche(o, Vecteur3(1, 0, 0)), o);
    // With a vector the search is bounded only at the start: the result may lie far beyond the tip
    // of a direction 1 long.
    EXPECT_EQ(Point3(500, 1, 0).PlusProche(o, Vecteur3(1, 0, 0)), Point3(500, 0, 0));
    EXPECT_EQ(Point3(5, 5, 7).PlusProcheD(Point3(20, 0, 0), Vecteur3(-3, 0, 0)), Point3(5, 0, 0));
    EXPECT_EQ(Point3(7, 3, 0).PlusProcheD(o, Vecteur3(1, 1, 0)), Point3(5, 5, 0));
    EXPECT_TRUE(anomalies.Empty());
    // A null direction defines no line: the point itself comes back and 437 is reported under the
    // class LPlan.
    EXPECT_EQ(Point3(5, 5, 0).PlusProcheD(o, Vecteur3()), Point3(5, 5, 0));
    EXPECT_EQ(anomalies.Codes(), std::vector<int32_t>{437});
    EXPECT_EQ(anomalies.entries[0].classe, "LPlan");

    const Point3 a(0, 0, 0), b(1000, 1000, 0);
    EXPECT_TRUE(Point3(500, 500, 0).EstEntreL(a, b));
    EXPECT_TRUE(Point3(500, 560, 0).EstEntreL(a, b));   // foot (530, 530): within 50
    // The foot is (560, 560), 60 away on each axis, over the tolerance of 50.
    EXPECT_FALSE(Point3(500, 620, 0).EstEntreL(a, b));
    EXPECT_FALSE(Point3(1500, 1500, 0).EstEntreL(a, b));
    // The point lies past b, but by 40 on each axis, so the tolerance also extends the ends.
    EXPECT_TRUE(Point3(1040, 1040, 0).EstEntreL(a, b));
    // A segment reduced to one point becomes a nearness test around that point.
    EXPECT_TRUE(Point3(10, 10, 10).EstEntreL(a, a));
    EXPECT_FALSE(Point3(100, 0, 0).EstEntreL(a, a));
}

TEST(PtVecL3, BarycentresAndLasso)
{
    Point3 p;
    EXPECT_EQ(p.Barycentre(Point3(0, 0, 0), 1, Point3(10, 10, 10), 2), 3);
    EXPECT_EQ(p, Point3(6, 6, 6));
    const Point3 pts[] = {{0, 0, 0}, {10, 10, 10}, {30, 0, 0}};
    const int32_t w[] = {1, 2, 3};
    EXPECT_EQ(p.Barycentre(pts, w, 3), 6);
    EXPECT_EQ(p, Point3(18, 3, 3));  // (6,6,6)·3 + (30,0,0)·3 over 6
    // With a single point the result is that point exactly, and its weight is returned.
    EXPECT_EQ(p.Barycentre(pts + 2, w, 1), 1);
    EXPECT_EQ(p, pts[2]);
    FakeAnomalies anomalies;
    EXPECT_EQ(p.Barycentre(pts, w, 0), 0);
    EXPECT_EQ(p, pts[2]);
    EXPECT_EQ(anomalies.Codes(), std::vector<int32_t>{469});
    EXPECT_EQ(anomalies.entries[0].classe, "Point3");
    // Weights summing to 0 stay defined.
    EXPECT_EQ(p.Barycentre(pts[0], 1, pts[1], -1), 0);

    Point3 lo(0, 0, 0), hi(1, 1, 1);
    Point3(-1, 5, 1).MAJLasso(lo, hi);
    EXPECT_EQ(lo, Point3(-1, 0, 0));
    EXPECT_EQ(hi, Point3(1, 5, 1));
}
