/*
 * Checks the value types XPoint3 and XVecteur3: construction, operators, lengths, closeness,
 * relations between directions, decompositions, weighted centres and nearest points. Many methods
 * change the object they are called on and hand the result back, so the tests pass the call itself
 * to ExpectVec or ExpectPt. Two kinds of helper object act through their lifetime: a tolerance
 * object sets how near counts as near, and FakeAnomalies gathers the codes reported while it
 * exists. Both must therefore be declared before the calls they are meant to affect. Degenerate
 * input (null vectors, coincident ends, zero counts) has its own expected result throughout.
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

// The tolerance is absolute and applies to each component, so it cannot tell -0.0 from 0.0; tests
// that care use signbit or EXPECT_EQ.
void ExpectVec(const XVecteur3& v, double x, double y, double z, double tol = 1e-9)
{
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}

void ExpectPt(const XPoint3& p, double x, double y, double z, double tol = 1e-9)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

}  // namespace

TEST(PtVecX3, PlainValues)
{
    // Checked at compile time: 24 bytes leaves room for three doubles and nothing else, so a
    // virtual method or an extra field would stop the build.
    static_assert(std::is_trivially_copyable_v<XPoint3>);
    static_assert(std::is_trivially_copyable_v<XVecteur3>);
    static_assert(sizeof(XPoint3) == 24 && sizeof(XVecteur3) == 24);
    XPoint3 p;
    XVecteur3 v;
    EXPECT_TRUE(p.EstVide());
    EXPECT_TRUE(v.EstVide());
    p.Init(4.0);
    ExpectPt(p, 4, 4, 4);
    p.Init(XPoint2(1, 2));
    ExpectPt(p, 1, 2, 0);
    // The largest 32-bit integer survives exactly in a double; passing through a float would turn
    // it into 2147483648.
    p.Init(Point3(-3, 5, 2147483647));
    ExpectPt(p, -3, 5, 2147483647.0);
    v.Init(Vecteur2(7, -8));
    ExpectVec(v, 7, -8, 0);
    v.Init(XPoint3(1, 2, 3));
    ExpectVec(v, 1, 2, 3);
}

TEST(PtVecX3, Arithmetic)
{
    const XPoint3 a(1, 2, 3), b(4, 6, 3);
    ExpectVec(b - a, 3, 4, 0);
    ExpectPt(a + XVecteur3(1, 1, 1), 2, 3, 4);
    XPoint3 c = a;
    // The value of the += expression is captured as well as c, to show that both carry the sum.
    const XPoint3 r = (c += XVecteur3(1, 0, 0));
    ExpectPt(r, 2, 2, 3);
    ExpectPt(c, 2, 2, 3);
    ExpectPt(a + 1.0, 2, 3, 4);
    ExpectPt(5.0 + a, 6, 7, 8);
    // Number minus point yields a vector, (5-1, 5-2, 5-3), whereas number plus point yields a
    // point.
    ExpectVec(5.0 - a, 4, 3, 2);
    // On a point the result is vertical with the requested length, 1 by default, and does not
    // follow the coordinates (1, 2, 3).
    ExpectVec(a.GetFauxVecteur(), 0, 0, 1);
    ExpectVec(a.GetFauxVecteur(7), 0, 0, 7);

    const XVecteur3 u(1, 0, 0), w(0, 1, 0);
    ExpectVec(u ^ w, 0, 0, 1);
    // Between vectors, * is the dot product (4 + 10 + 18 = 32), & multiplies component by
    // component and ^ is the cross product.
    EXPECT_EQ(XVecteur3(1, 2, 3) * XVecteur3(4, 5, 6), 32.0);
    ExpectVec(XVecteur3(1, 2, 3) & XVecteur3(4, 5, 6), 4, 10, 18);
    ExpectVec(2.0 * XVecteur3(1, 2, 3), 2, 4, 6);
    ExpectVec(XVecteur3(2, 4, 6) / 2.0, 1, 2, 3);
    // Unary minus has to flip the sign bit: computing 0 - x would give +0 here.
    EXPECT_TRUE(std::signbit((-XVecteur3()).x));
    // Shifts scale by powers of two: >> 2 divides by 4 and << 3 multiplies by 8. A negative count
    // leaves the vector unchanged instead of shifting the other way.
    ExpectVec(XVecteur3(8, 4, -4) >> 2, 2, 1, -1);
    ExpectVec(XVecteur3(8, 4, -4) << -3, 8, 4, -4);
    ExpectVec(XVecteur3(1, 1, 1) << 3, 8, 8, 8);
    XVecteur3 f(1048576000, 0, 0);
    // 1048576000 times 3 comes back as 3, so the product is divided by that same large number.
    f.PrdReduit(3);
    ExpectVec(f, 3, 0, 0);
}

TEST(PtVecX3, ScalarOnVectorIsReported)
{
    FakeAnomalies anomalies;
    XVecteur3 v(1, 2, 3);
    ExpectVec(v + 1.0, 2, 3, 4);
    ExpectVec(v - 1.0, 0, 1, 2);
    v += 1.0;
    v -= 2.0;
    ExpectVec(v, 0, 1, 2);
    ExpectVec(1.0 + v, 1, 2, 3);  // not reported
    ExpectVec(1.0 - v, 1, 0, -1);
    // Codes appear in call order: +, -, +=, -=, then number minus vector. The last comes from a
    // free function, hence its different file and class names below.
    EXPECT_EQ(anomalies.Codes(), (std::vector<int32_t>{907, 614, 616, 617, 618}));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(anomalies.entries[i].fichier, "PtVecX3");
        EXPECT_EQ(anomalies.entries[i].classe, "XVecteur3");
        EXPECT_GT(anomalies.entries[i].ligne, 0);
    }
    EXPECT_EQ(anomalies.entries[4].fichier, "PtVecBDD");
    EXPECT_EQ(anomalies.entries[4].classe, "Fonc. Vec3");
}

TEST(PtVecX3, QueriesAndLengthComparisons)
{
    // The limit applies to the magnitude of a coordinate: 1e20 still passes, and a large negative
    // value fails like a positive one.
    EXPECT_TRUE(XPoint3(1e20, 0, 0).IsCoherent());
    EXPECT_FALSE(XPoint3(1e21, 0, 0).IsCoherent());
    EXPECT_FALSE(XVecteur3(0, -1e21, 0).IsCoherent());
    const XVecteur3 v(3, 4, 0);
    EXPECT_EQ(v.Norme(), 5.0);
    // Sums absolute values: 1 + 2 + 3.
    EXPECT_EQ(XVecteur3(-1, 2, -3).SomXYZPlus(), 6.0);
    // Comparing a vector with a number compares its length, here 5, with the number on either
    // side. The relational operator between two vectors compares lengths too, so direction plays
    // no part in 5 > 4.9.
    EXPECT_TRUE(v == 5.0);
    EXPECT_TRUE(v <= 5.0);
    EXPECT_FALSE(v < 5.0);
    EXPECT_TRUE(4.0 < v);
    EXPECT_TRUE(5.0 == v);
    EXPECT_TRUE(v > XVecteur3(0, 0, 4.9));
    EXPECT_TRUE(XVecteur3(1e-9, 0, 0).EstPresqueVide());
    EXPECT_FALSE(XVecteur3(2e-9, 0, 0).EstPresqueVide());
    EXPECT_EQ(Distance(XPoint3(0, 0, 0), XPoint3(0, 3, 4)), 5.0);
}

TEST(PtVecX3, ClosenessFollowsTheTolerance)
{
    const XPoint3 o;
    {
        TolerancesMoteur moteur;
        // Closeness is judged axis by axis and includes the limit: the offset (2, -2, 2) passes
        // although its length is about 3.46.
        EXPECT_TRUE(o.EstProcheDe(XPoint3(2, -2, 2)));
        EXPECT_FALSE(o.EstProcheDe(XPoint3(2.001, 0, 0)));
        EXPECT_TRUE(o.EstLoinDe(XPoint3(0, 0, 2.5)));
        EXPECT_TRUE(o.EstProcheXY(XPoint3(1, 1, 100)));
        EXPECT_FALSE(o.EstProcheZ(XPoint3(1, 1, 100)));
    }
    {
        // The first tolerance object ended with its block, so this one alone is in force; an
        // offset of 2 now fails while 1 still passes.
        TolerancesChargement chargement;
        EXPECT_FALSE(o.EstProcheDe(XPoint3(2, 0, 0)));
        EXPECT_TRUE(o.EstProcheDe(XPoint3(1, 0, 0)));
    }
}

TEST(PtVecX3, BetweenIncludesEndsWithSlack)
{
    const XPoint3 a(0, 0, 0), b(10, 10, 10);
    // The slack past an end lies between 0.0005 and 0.002 here. The two ends may also come in
    // either order, as the (b, a) call shows.
    EXPECT_TRUE(XPoint3(10.0005, 5, 5).EstEntreX(a, b));
    EXPECT_FALSE(XPoint3(10.002, 5, 5).EstEntreX(a, b));
    EXPECT_TRUE(XPoint3(0, 0, 0).EstEntre(a, b));
    EXPECT_TRUE(XPoint3(5, 5, 5).EstEntre(b, a));
    EXPECT_FALSE(XPoint3(5, 5, 11).EstEntre(a, b));
    EXPECT_TRUE(XPoint3(5, 5, 11).EstEntreXY(a, b));
}

TEST(PtVecX3, NormerAndFriends)
{
    struct Cas {
        XVecteur3 v;
        double L;
        XVecteur3 attendu;
    };
    // Columns are input, requested length and result. A negative length reverses the vector; a
    // null input stays null whatever the length, so no division by zero shows through.
    for (const Cas& c : {Cas{{3, 4, 0}, 5, {3, 4, 0}}, Cas{{3, 4, 0}, -5, {-3, -4, 0}},
                         Cas{{3, 4, 0}, 0, {0, 0, 0}}, Cas{{0, 0, 0}, 7, {0, 0, 0}},
                         Cas{{0, 0, 2}, 1000, {0, 0, 1000}}}) {
        XVecteur3 v = c.v;
        v.Normer(c.L);
        ExpectVec(v, c.attendu.x, c.attendu.y, c.attendu.z);
    }
    XVecteur3 d(0, 0, 2);
    // Despite its name this can lengthen: a vector of length 2 comes out with length 1000.
    ExpectVec(d.Diminuer(), 0, 0, 1000);
    XVecteur3 a(3, 4, 0);
    // Adds to the length and keeps the direction: 5 + 5 = 10, which doubles the components.
    ExpectVec(a.Allonger(5), 6, 8, 0);
    XVecteur3 n(1e-7, 1, -1e-6);
    // The limit is strict enough to keep -1e-6 while 1e-7 becomes zero.
    ExpectVec(n.Clean0(), 0, 1, -1e-6);
    XVecteur3 n0(3e-7, 4e-7, 0);
    // The length 5e-7 is doubled to 1e-6, yet each component stays under the cleaning limit, so
    // the vector ends up null despite the requested length.
    n0.Normer0(1e-6);
    EXPECT_EQ(n0.x, 0.0);  // 6e-7 cleaned
    EXPECT_EQ(n0.y, 0.0);  // 8e-7 cleaned
    ExpectVec(XVecteur3(3, 4, 0).GetFauxVecteur(), 0.6, 0.8, 0);
    ExpectVec(XVecteur3(-1, 2, -3).Negatif(), -1, -2, -3);
    ExpectVec(XVecteur3(-1, 2, -3).Positif(), 1, 2, 3);
    // A vertical vector has no x or y to swap, so another pair of components is used; in the
    // general case (2, 3, 4) gives (3, -2, 0), whose dot product with it is 6 - 6 = 0.
    ExpectVec(XVecteur3(0, 0, 5).GetOrtho(), 0, -5, 0);
    ExpectVec(XVecteur3(2, 3, 4).GetOrtho(), 3, -2, 0);
    ExpectVec(XVecteur3().GetOrtho(), 0, 0, 0);
    // The cross product's direction at a fixed length of 16384; parallel vectors have no such
    // direction and give null.
    ExpectVec(XVecteur3(1, 0, 0).DirOrtho(XVecteur3(0, 1, 0)), 0, 0, 16384);
    ExpectVec(XVecteur3(1, 0, 0).DirOrtho(XVecteur3(2, 0, 0)), 0, 0, 0);
}

TEST(PtVecX3, Limiter)
{
    XVecteur3 v(5000, 0, 0);
    // The divisor is 5000/1000 + 0.999 = 5.999. A divisor of 1 or less leaves the vector alone:
    // 0.5 gives 0.9995 and stays 0.5, but 999 gives 1.998 and is halved although it is under the
    // limit.
    ExpectVec(v.Limiter(1000), 5000 / 5.999, 0, 0, 1e-9);
    XVecteur3 w(999, 0, 0);
    ExpectVec(w.Limiter(1000), 500, 0, 0, 1e-9);
    XVecteur3 un(1, 0, 0), demi(0.5, 0, 0);
    ExpectVec(un.Limiter(1000), 1, 0, 0);
    ExpectVec(demi.Limiter(1000), 0.5, 0, 0);
    XVecteur3 z(5, 5, 5);
    ExpectVec(z.Limiter(0.0), 0, 0, 0);

    FakeAnomalies anomalies;
    XVecteur3 b(0, 30, 0);
    // With a limit per axis the added term is 0.9, not 0.999: 30/10 + 0.9 = 3.9. A zero limit is
    // accepted on an axis where the vector is zero too.
    ExpectVec(b.Limiter(XVecteur3(0, 10, 0)), 0, 30 / 3.9, 0, 1e-9);
    EXPECT_TRUE(anomalies.Empty());
    XVecteur3 c(5, 30, 0);
    // Here x is 5 against a limit of 0, which cannot be met: the whole vector becomes null and 517
    // is reported.
    ExpectVec(c.Limiter(XVecteur3(0, 10, 10)), 0, 0, 0);
    EXPECT_EQ(anomalies.Codes(), std::vector<int32_t>{517});
    EXPECT_EQ(anomalies.entries[0].classe, "XVecteur3");
}

TEST(PtVecX3, RelationsBetweenVectors)
{
    const XVecteur3 x(1, 0, 0);
    EXPECT_EQ(Angle(x, XVecteur3(0, 2, 0)), kPi / 2);
    EXPECT_EQ(x.Angle(XVecteur3()), 0.0);
    // Opposite directions count as parallel. Deviations of 5e-7 pass and 1e-5 fail; a null vector
    // passes both the parallel and the orthogonal tests.
    EXPECT_TRUE(x.EstPresqueParallele(XVecteur3(-1, 0.0000005, 0)));
    EXPECT_FALSE(x.EstPresqueParallele(XVecteur3(1, 0.00001, 0)));
    EXPECT_TRUE(EstPresqueOrtho(x, XVecteur3(0.0000001, 1, 0)));
    EXPECT_FALSE(x.EstPresqueOrtho(XVecteur3(0.00001, 1, 0)));
    EXPECT_TRUE(x.EstPresqueOrtho(XVecteur3()));
    EXPECT_TRUE(EstParallele(XVecteur3(), XVecteur3(1, 2, 3)));
    EXPECT_TRUE(EstPresqueParallele(XVecteur3(), XVecteur3(1, 2, 3)));
    EXPECT_TRUE(EstParallele(XVecteur3(1, 2, 3), XVecteur3(-2, -4, -6)));
    EXPECT_TRUE(EstOrtho(x, XVecteur3(0, 0, 3)));
    // The exact form has no tolerance: a dot product of 1e-300 is enough to fail.
    EXPECT_FALSE(EstOrtho(x, XVecteur3(1e-300, 0, 3)));
    EXPECT_TRUE(x.EstPetitAngle(XVecteur3(1, 0.01, 0), 0.02));
    EXPECT_FALSE(x.EstPetitAngle(XVecteur3(1, 0.01, 0), 0.005));
    // The largest component of the first vector chooses the axis, here x. The 0.0005 facing it is
    // too small to count, even though the dot product is positive.
    EXPECT_FALSE(EstDeMemeSens(XVecteur3(5, 1, 0), XVecteur3(0.0005, 100, 0)));
    EXPECT_TRUE(EstDeMemeSens(XVecteur3(), XVecteur3(-1, 0, 0)));
    EXPECT_TRUE(EstDeMemeSens(XVecteur3(1, 1, 0), XVecteur3(1, -50, 0)));  // tie: x decides
    EXPECT_FALSE(EstDeMemeSens(XVecteur3(0, 1, 1), XVecteur3(0, -1, 50)));  // tie: y decides
    EXPECT_TRUE(EstDeMemeSens(XVecteur3(0, 1, 2), XVecteur3(0, -1, 50)));
}

TEST(PtVecX3, AngleOfParallelVectorsIsNeverNaN)
{
    // Rounding can push the cosine just past 1; the angle stays 0.
    for (double t = 0.1; t < 50; t += 0.37) {
        const XVecteur3 v(t, t * 1.3, t * 0.7);
        const double a = v.Angle(v * 3.0);
        // The arc cosine of a value above 1 is NaN, so the cosine must be bounded before it is
        // used.
        EXPECT_FALSE(std::isnan(a)) << t;
        EXPECT_TRUE(v.EstPresqueParallele(v * -2.0)) << t;
    }
}

TEST(PtVecX3, Decompositions)
{
    const XVecteur3 v(3, 4, 0);
    // Returns a multiple of the given vector, not a length: 6 / 4 = 1.5. The form with an output
    // gives that multiple times the vector, (3, 0, 0).
    EXPECT_EQ(v.GetComposant(XVecteur3(2, 0, 0)), 1.5);
    EXPECT_EQ(v.GetComposant(XVecteur3()), 0.0);
    EXPECT_EQ(v.GetComposantLineaire(XVecteur3(2, 0, 0)), 1.5);
    EXPECT_EQ(v.GetComposantLineaire(XVecteur3()), 0.0);
    XVecteur3 out;
    v.GetComposant(XVecteur3(2, 0, 0), out);
    ExpectVec(out, 3, 0, 0);

    XVecteur3 o1, o2, o3;
    XVecteur3(1, 2, 3).GetComposant(XVecteur3(1, 0, 0), XVecteur3(0, 1, 0), XVecteur3(0, 0, 1), o1,
                                    o2, o3);
    ExpectVec(o1, 1, 0, 0);
    ExpectVec(o2, 0, 2, 0);
    ExpectVec(o3, 0, 0, 3);
    // An oblique basis: Cramer's rule.
    const XVecteur3 u1(1, 1, 0), u2(0, 1, 1), u3(1, 0, 1);
    // t is (2.5, -1, -2.5). Each output is an axis times its coefficient, so the three add up to t
    // again.
    const XVecteur3 t = u1 * 2.0 + u2 * -3.0 + u3 * 0.5;
    t.GetComposant(u1, u2, u3, o1, o2, o3);
    ExpectVec(o1, 2, 2, 0);
    ExpectVec(o2, 0, -3, -3);
    ExpectVec(o3, 0.5, 0, 0.5);

    // Oblique split in two: out1 along u1, out2 in the plane of u2 and u1 × u2.
    XVecteur3 a, b;
    // The plane holds (1, 1, 0) and the z axis, so its part must have x equal to y. With y = 3
    // that takes 3 from x and leaves 2 along u1.
    XVecteur3(5, 3, 7).GetComposant(XVecteur3(1, 0, 0), XVecteur3(1, 1, 0), a, b);
    ExpectVec(a, 2, 0, 0);
    ExpectVec(b, 3, 3, 7);
    // u1 parallel to u2: out1 is u1 itself.
    XVecteur3(5, 3, 7).GetComposant(XVecteur3(2, 0, 0), XVecteur3(1, 0, 0), a, b);
    ExpectVec(a, 2, 0, 0);
    ExpectVec(b, 3, 3, 7);
    // The outputs may be the vector itself.
    XVecteur3 s(5, 3, 7);
    // The original s must be read in full before out1 is stored: taking the rest from the
    // overwritten (2, 0, 0) would make b null.
    s.GetComposant(XVecteur3(1, 0, 0), XVecteur3(1, 1, 0), s, b);
    ExpectVec(s, 2, 0, 0);
    ExpectVec(b, 3, 3, 7);
}

TEST(PtVecX3, Barycentres)
{
    XPoint3 p;
    // Returns the total weight and stores the centre in p: 10 * 3 / 4 = 7.5.
    EXPECT_EQ(p.Barycentre(XPoint3(0, 0, 0), 1, XPoint3(10, 10, 10), 3), 4.0);
    ExpectPt(p, 7.5, 7.5, 7.5);
    const XPoint3 pts[] = {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}};
    const double w[] = {1, 1, 1};
    EXPECT_EQ(p.Barycentre(pts, w, 3), 3.0);
    ExpectPt(p, 1, 1, 0);
    EXPECT_EQ(p.Barycentre(pts + 1, w, 1), 1.0);
    ExpectPt(p, 3, 0, 0);

    FakeAnomalies anomalies;
    // With no points there is no weight to divide by: the result is 0 and p keeps the value of the
    // call before.
    EXPECT_EQ(p.Barycentre(pts, w, 0), 0.0);
    ExpectPt(p, 3, 0, 0);
    EXPECT_EQ(anomalies.Codes(), std::vector<int32_t>{506});
    EXPECT_EQ(anomalies.entries[0].classe, "XPoint3");
}

TEST(PtVecX3, MAJLasso)
{
    XPoint3 lo(0, 0, 0), hi(1, 1, 1);
    // Called on the point, it widens the box passed as arguments; x lowers lo, y raises hi, and z
    // is already inside.
    XPoint3(-1, 5, 0.5).MAJLasso(lo, hi);
    ExpectPt(lo, -1, 0, 0);
    ExpectPt(hi, 1, 5, 1);
    // A point below min is not compared with max.
    XPoint3 lo2(5, 5, 5), hi2(0, 0, 0);
    // The bounds must already be ordered: after this point the box is still inverted, 3 above 0.
    XPoint3(3, 3, 3).MAJLasso(lo2, hi2);
    ExpectPt(lo2, 3, 3, 3);
    ExpectPt(hi2, 0, 0, 0);
}

TEST(PtVecX3, NearestPoints)
{
    TolerancesMoteur moteur;
    FakeAnomalies anomalies;
    const XPoint3 o(0, 0, 0), x10(10, 0, 0);
    ExpectPt(XPoint3(5, 5, 0).PlusProche(o, x10), 5, 0, 0);
    // The foot of the perpendicular, x = 5, lies beyond the end at 3, so the end is returned.
    ExpectPt(XPoint3(5, 5, 0).PlusProche(o, XPoint3(3, 0, 0)), 3, 0, 0);
    ExpectPt(XPoint3(-5, 5, 0).PlusProche(o, x10), 0, 0, 0);
    // This form uses the whole line, so the result is not held to the ends, and the direction
    // needs neither unit length nor a particular sense.
    ExpectPt(XPoint3(5, 5, 7).PlusProcheD(XPoint3(20, 0, 0), XVecteur3(-3, 0, 0)), 5, 0, 0);
    ExpectPt(XPoint3(-5, 5, 0).PlusProcheD(o, x10), -5, 0, 0);
    // Half-line from the origin along +x.
    ExpectPt(XPoint3(-5, 1, 0).PlusProche(o, XVecteur3(1, 0, 0)), 0, 0, 0);
    // The vector gives only the direction: the foot at 5 is well past its tip at 1.
    ExpectPt(XPoint3(5, 1, 0).PlusProche(o, XVecteur3(1, 0, 0)), 5, 0, 0);
    EXPECT_TRUE(anomalies.Empty());

    // A segment whose ends coincide: the plane's anomaly, then that end.
    ExpectPt(XPoint3(5, 5, 0).PlusProche(XPoint3(1, 2, 3), XPoint3(1, 2, 3)), 1, 2, 3);
    // ASSERT rather than EXPECT, because entries[0] is read next and would not exist if nothing
    // had been reported.
    ASSERT_EQ(anomalies.Codes(), std::vector<int32_t>{440});
    EXPECT_EQ(anomalies.entries[0].classe, "XPlan");
    EXPECT_EQ(anomalies.entries[0].fichier, "PlanLX");
    // Emptied so that the final check sees only the next call's report.
    anomalies.Clear();
    // A null direction gives this point.
    ExpectPt(XPoint3(5, 5, 0).PlusProcheD(o, XVecteur3()), 5, 5, 0);
    EXPECT_EQ(anomalies.Codes(), std::vector<int32_t>{440});
}

TEST(PtVecX3, EstEntreL)
{
    TolerancesMoteur moteur;
    const XPoint3 a(0, 0, 0), b(100, 100, 0);
    EXPECT_TRUE(XPoint3(50, 50, 0).EstEntreL(a, b));
    EXPECT_TRUE(XPoint3(50, 51.5, 0).EstEntreL(a, b));   // foot (50.75, 50.75): within 2
    // The foot is (52.5, 52.5), 2.5 away on each axis, over the tolerance of 2.
    EXPECT_FALSE(XPoint3(50, 55, 0).EstEntreL(a, b));
    EXPECT_FALSE(XPoint3(150, 150, 0).EstEntreL(a, b));  // beyond b
    EXPECT_TRUE(XPoint3(101, 101, 0).EstEntreL(a, b));   // near b
    EXPECT_FALSE(XPoint3(-10, -10, 0).EstEntreL(a, b));
    // Both ends equal: true only near them.
    EXPECT_TRUE(XPoint3(1, 1, 1).EstEntreL(a, a));
    EXPECT_FALSE(XPoint3(5, 0, 0).EstEntreL(a, a));
}
