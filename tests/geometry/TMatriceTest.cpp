/*
 * Checks the 4x4 transform TMatrice4, the 3x3 TMatrice3 and the change of frame TChangementRepere.
 * TMatrice4 treats points as columns, with the translation in the last column; Init methods
 * replace the matrix, while most Set methods multiply it on the right. TMatrice3 multiplies points
 * as rows. TChangementRepere builds an orthonormal frame from three points and uses it to go
 * between plane and space coordinates in integers. Failures come back as nonzero return codes, and
 * the tests also check what the target holds afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "geometry/Parallelepipede.h"
#include "geometry/PtVecL2.h"
#include "geometry/PtVecL3.h"
#include "geometry/TAngle.h"
#include "geometry/TChangementRepere.h"
#include "geometry/TMatrice3.h"
#include "geometry/TMatrice4.h"

namespace {

constexpr double kPi = 3.141592653589793;

TAngle Degres(double d)
{
    TAngle a;
    a.SetAngleDegres(d);
    return a;
}

// Transforme works in place, so the point is taken by value and the caller's copy stays unchanged.
XPoint3 Applique(const TMatrice4& m, XPoint3 p)
{
    m.Transforme(&p, 1);
    return p;
}

void ExpectPoint(const XPoint3& p, double x, double y, double z, double tol = 1e-9)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

}  // namespace

TEST(TMatrice4Test, NewMatrixIsTheIdentityBitForBit)
{
    TMatrice4 m;
    EXPECT_TRUE(m.IsIdentite());
    // -0.0 equals 0 as a number but has another bit pattern, and IsIdentite compares bits.
    m.m[0][1] = -0.0;
    EXPECT_FALSE(m.IsIdentite());
    m.Identite();
    EXPECT_TRUE(m.IsIdentite());
}

TEST(TMatrice4Test, TheLastSetIsAppliedFirst)
{
    TMatrice4 m;
    m.SetTranslate(10, 0, 0);
    TAngle a = Degres(90);
    // The matrix is now translation times rotation: (1, 0, 0) turns to (0, 1, 0), then moves to
    // (10, 1, 0). In the reverse order below, (11, 0, 0) is what gets turned.
    m.SetRotZ(&a);
    ExpectPoint(Applique(m, XPoint3(1, 0, 0)), 10, 1, 0);

    TMatrice4 n;
    n.SetRotZ(&a);
    n.SetTranslate(10, 0, 0);
    ExpectPoint(Applique(n, XPoint3(1, 0, 0)), 0, 11, 0);
}

TEST(TMatrice4Test, ElementaryTransforms)
{
    TAngle a = Degres(90);
    TMatrice4 m;
    m.InitRotX(&a);
    ExpectPoint(Applique(m, XPoint3(0, 1, 0)), 0, 0, 1);
    m.InitRotY(&a);
    ExpectPoint(Applique(m, XPoint3(0, 0, 1)), 1, 0, 0);
    m.InitRotZ(&a);
    ExpectPoint(Applique(m, XPoint3(1, 0, 0)), 0, 1, 0);
    // A zero factor is accepted and flattens that axis.
    m.InitScale(2, 3, 0);
    ExpectPoint(Applique(m, XPoint3(1, 1, 1)), 2, 3, 0);
    m.InitHomothetie(-1, 1, 1);
    ExpectPoint(Applique(m, XPoint3(4, 5, 6)), -4, 5, 6);
    m.InitTranslate(1, 2, 3);
    ExpectPoint(Applique(m, XPoint3(1, 1, 1)), 2, 3, 4);
    m.SetScale(10, 10, 10);
    ExpectPoint(Applique(m, XPoint3(1, 1, 1)), 11, 12, 13);
    // The newest factor acts first: 2 * 0.5 * 10 + 1 = 11.
    m.SetHomothetie(0.5, 0.5, 0.5);
    ExpectPoint(Applique(m, XPoint3(2, 2, 2)), 11, 12, 13);

    const XVecteur3 X(0, 1, 0), Y(-1, 0, 0), Z(0, 0, 2);
    const XPoint3 O(100, 0, 0);
    // The three vectors become the columns, so (1, 1, 1) maps to O + X + Y + Z with their lengths
    // kept.
    m.InitMatrice4(&X, &Y, &Z, &O);
    ExpectPoint(Applique(m, XPoint3(1, 1, 1)), 99, 1, 2);  // axes not normalised

    const double valeurs[4][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {0, 0, 0, 1}};
    m.InitMatrice4(valeurs);
    EXPECT_EQ(m.m[1][2], 7);
    TMatrice4 copie;
    copie.InitMatrice4(&m);
    EXPECT_EQ(copie.m[2][3], 12);
    ExpectPoint(Applique(copie, XPoint3(1, 0, 0)), 5, 13, 21);
}

TEST(TMatrice4Test, ProdMatWithItself)
{
    TMatrice4 m;
    m.InitTranslate(1, 2, 3);
    // Source and target are the same object, so the product must not read entries it has already
    // overwritten.
    m.ProdMat(&m);
    ExpectPoint(Applique(m, XPoint3(0, 0, 0)), 2, 4, 6);
}

TEST(TMatrice4Test, RotationAboutAnAxisThroughAPoint)
{
    TMatrice4 m;
    const XPoint3 P(100, 0, 0);
    const XVecteur3 z(0, 0, 1);
    TAngle a = Degres(90);
    EXPECT_EQ(m.SetRot(&P, &z, &a), 0);
    ExpectPoint(Applique(m, XPoint3(200, 0, 0)), 100, 100, 0);

    // Counter-clockwise seen from the tip of a slanted axis: a third of a
    // turn about (1, 1, 1) cycles the axes.
    const XPoint3 O(0, 0, 0);
    const XVecteur3 diag(1, 1, 1);
    TAngle tiers = Degres(120);
    // m still holds the previous rotation, yet the result is the new one alone: SetRot replaces
    // the matrix, unlike SetTranslate or SetRotZ.
    EXPECT_EQ(m.SetRot(O, diag, tiers), 0);
    ExpectPoint(Applique(m, XPoint3(1, 0, 0)), 0, 1, 0);
    ExpectPoint(Applique(m, XPoint3(0, 1, 0)), 0, 0, 1);

    // An axis within 1e-5 of X turns about X exactly.
    const XVecteur3 presqueX(1, 1e-7, 0);
    // The tight 1e-12 limits below would expose a tilt of 1e-7, which shows that the axis was
    // replaced by X.
    EXPECT_EQ(m.SetRot(&O, &presqueX, &a), 0);
    const XPoint3 r = Applique(m, XPoint3(5, 0, 1));
    EXPECT_NEAR(r.x, 5, 1e-12);
    EXPECT_NEAR(r.y, -1, 1e-12);
    EXPECT_NEAR(r.z, 0, 1e-12);
}

TEST(TMatrice4Test, RotationAgreesWithRodrigues)
{
    // Rotation of x about the line through P along the unit k by angle t:
    // P + v cos t + (k x v) sin t + k (k . v)(1 - cos t), with v = x - P.
    const XPoint3 P(12, -7, 30);
    // The axes include negative directions, a zero component and lengths other than 1, and P is
    // off the origin so that the translation is tested too.
    const XVecteur3 axes[] = {XVecteur3(1, 2, 3), XVecteur3(0, -1, 0), XVecteur3(-2, 0.5, 0),
                              XVecteur3(0, 0, -4), XVecteur3(-1, 0, 0)};
    const XPoint3 X(50, 80, -20);
    for (const XVecteur3& axe : axes) {
        for (double deg : {10.0, 90.0, 200.0, 333.0}) {
            TMatrice4 m;
            TAngle a = Degres(deg);
            ASSERT_EQ(m.SetRot(&P, &axe, &a), 0);
            // Normer changes its object, hence the copy; the formula holds only for a unit axis.
            XVecteur3 k = axe;
            k.Normer(1.0);
            const XVecteur3 v = X - P;
            const double t = a.GetAngleRadian();
            const XPoint3 attendu =
                P + (v * std::cos(t) + (k ^ v) * std::sin(t) + k * ((k * v) * (1 - std::cos(t))));
            const XPoint3 r = Applique(m, X);
            ExpectPoint(r, attendu.x, attendu.y, attendu.z, 1e-9);
        }
    }
}

TEST(TMatrice4Test, RotationAboutANullAxisLeavesTheIdentity)
{
    TMatrice4 m;
    m.InitTranslate(5, 5, 5);
    const XPoint3 P(1, 2, 3);
    // A length of 5e-6 is treated like zero. In both cases the call returns -1 and wipes the
    // earlier matrix.
    const XVecteur3 nul(0, 0, 0), court(0, 5e-6, 0);
    TAngle a = Degres(30);
    EXPECT_EQ(m.SetRot(&P, &nul, &a), -1);
    EXPECT_TRUE(m.IsIdentite());
    m.InitScale(2, 2, 2);
    EXPECT_EQ(m.SetRot(&P, &court, &a), -1);
    EXPECT_TRUE(m.IsIdentite());
}

TEST(TMatrice4Test, IntegerPointsAreTruncatedTowardZero)
{
    TMatrice4 m;
    // Truncation drops the fraction: -2.7 becomes -2, where rounding down would give -3.
    m.InitScale(2.7, -2.7, 0.2);
    Point3 p(1, 1, 1);
    EXPECT_EQ(m.Transforme(&p, 1), 0);
    EXPECT_EQ(p.x, 2);
    EXPECT_EQ(p.y, -2);
    EXPECT_EQ(p.z, 0);

    m.InitTranslate(0.5, -0.5, 1000);
    m.SetScale(1.5, 1.5, 1.5);
    // Plane points take no part in the z translation of 1000. For (1, 1), x is 1.5 + 0.5 and y is
    // 1.5 - 0.5.
    Point2 q[2] = {Point2(3, -3), Point2(1, 1)};
    EXPECT_EQ(m.Transforme(q, 2), 0);
    EXPECT_EQ(q[0].x, 5);   // 4.5 + 0.5
    EXPECT_EQ(q[0].y, -5);  // -4.5 - 0.5
    EXPECT_EQ(q[1].x, 2);
    EXPECT_EQ(q[1].y, 1);

    // Results beyond 32 bits saturate instead of overflowing.
    m.InitScale(1e6, -1e6, 1);
    Point3 grand(1000000, 1000000, 7);
    m.Transforme(&grand, 1);
    EXPECT_EQ(grand.x, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(grand.y, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(grand.z, 7);
}

TEST(TMatrice4Test, BoxGrowsUnderRotation)
{
    Parallelepipede b;
    const XPoint3 P(0, 0, 0), Q(10, 10, 0);
    b.Init(&P, &Q);
    TMatrice4 m;
    TAngle a = Degres(45);
    m.InitRotZ(&a);
    // The box is replaced by the one enclosing its turned corners. Using only the two extreme
    // corners would fail: (0, 0) and (10, 10) both land on x = 0, giving no width.
    EXPECT_EQ(m.Transforme(b), 0);
    const double h = 10 * std::sqrt(0.5);
    ExpectPoint(b.pMin, -h, 0, 0, 1e-9);
    ExpectPoint(b.pMax, h, 2 * h, 0, 1e-9);
}

TEST(TMatrice4Test, NormaliseClearsTinyEntries)
{
    TMatrice4 m;
    m.m[0][1] = 1e-6;
    m.m[0][2] = 1e-5;
    m.m[1][0] = -1e-6;
    m.m[2][2] = -0.0;
    // Entries of 1e-6 are cleared and 1e-5 is kept. Zeros come out positive, which the bitwise
    // IsIdentite depends on.
    m.Normalise();
    EXPECT_EQ(m.m[0][1], 0.0);
    EXPECT_EQ(m.m[0][2], 1e-5);
    EXPECT_FALSE(std::signbit(m.m[1][0]));
    EXPECT_FALSE(std::signbit(m.m[2][2]));

    // A rotation by a quarter turn becomes exact.
    TAngle a = Degres(90);
    m.InitRotZ(&a);
    // pi / 2 has no exact double, so its cosine is a tiny nonzero number until Normalise clears
    // it.
    EXPECT_NE(m.m[0][0], 0.0);
    m.Normalise();
    EXPECT_EQ(m.m[0][0], 0.0);
    EXPECT_EQ(m.m[0][1], -1.0);
}

TEST(TMatrice4Test, ArbitraryAxisFrameOfAnExtrusion)
{
    TMatrice4 m;
    const XVecteur3 haut(0, 0, 1);
    m.m[0][3] = 7;
    m.InitAcadExtru(&haut);
    // Put back to 0 by hand, so the comparison depends only on the axes.
    m.m[0][3] = 0;
    EXPECT_TRUE(m.IsIdentite());

    const XVecteur3 bas(0, 0, -3);
    // N is normalised to (0, 0, -1). With W = (0, 1, 0), X = W x N = (-1, 0, 0) and Y = N x X =
    // (0, 1, 0), which keeps the frame right-handed.
    m.InitAcadExtru(&bas);
    ExpectPoint(Applique(m, XPoint3(1, 0, 0)), -1, 0, 0);
    ExpectPoint(Applique(m, XPoint3(0, 1, 0)), 0, 1, 0);
    ExpectPoint(Applique(m, XPoint3(0, 0, 1)), 0, 0, -1);

    // Near the vertical W is (0, 1, 0): X = W x N stays near (1, 0, 0).
    const XVecteur3 proche(0.01, 0.01, 1);
    // 0.01 is below 1/64 on both x and y. X is about (1, 0, -0.01), and column 0 holds it, hence
    // m[2][0].
    m.InitAcadExtru(&proche);
    EXPECT_GT(m.m[0][0], 0.99);
    EXPECT_NEAR(m.m[2][0], -0.01, 1e-3);

    // Beyond 1/64 W is (0, 0, 1): X is horizontal.
    TMatrice4 n;
    n.SetAcadExtru(1, 0, 0);
    ExpectPoint(Applique(n, XPoint3(1, 0, 0)), 0, 1, 0);
    ExpectPoint(Applique(n, XPoint3(0, 1, 0)), 0, 0, 1);
    ExpectPoint(Applique(n, XPoint3(0, 0, 1)), 1, 0, 0);
}

TEST(TMatrice4Test, MirrorInAPlane)
{
    TMatrice4 m;
    const XPoint3 P(0, 0, 5);
    const XVecteur3 n(0, 0, 2);
    // The normal has length 2 and is normalised first. Height 8 is 3 above the plane z = 5 and
    // lands 3 below it; points on the plane stay put.
    m.InitSymetriePlan(&P, &n);
    ExpectPoint(Applique(m, XPoint3(1, 2, 8)), 1, 2, 2);
    ExpectPoint(Applique(m, XPoint3(3, -4, 5)), 3, -4, 5);

    // A slanted plane: x -> x - 2 ((x - P) . e) e.
    const XPoint3 Q(10, 0, 0);
    const XVecteur3 d(1, 1, 0);
    m.InitSymetriePlan(&Q, &d);
    ExpectPoint(Applique(m, XPoint3(0, 0, 3)), 10, 10, 3);
    ExpectPoint(Applique(m, XPoint3(10, 0, 7)), 10, 0, 7);

    TMatrice4 s;
    s.SetTranslate(0, 0, 1);
    // The mirror acts before the translation: 0 goes to 10, then to 11. The other order would give
    // 9.
    s.SetSymetriePlan(&P, &n);
    ExpectPoint(Applique(s, XPoint3(0, 0, 0)), 0, 0, 11);
}

TEST(TMatrice4Test, HomogeneousTransform)
{
    TMatrice4 m;
    m.m[3][2] = 1;  // w = z + 1
    m.m[3][3] = 1;
    XPoint3 pts[2] = {XPoint3(2, 4, 1), XPoint3(1, 1, -1)};
    // One bad point makes the whole call return -1, but the others are still transformed, so the
    // array is partly changed. For the first point w = 2.
    EXPECT_EQ(m.TransformeHomogene(pts, 2), -1);
    ExpectPoint(pts[0], 1, 2, 0.5);
    ExpectPoint(pts[1], 1, 1, -1);  // w = 0: left as it was
}

TEST(TMatrice3Test, ConstructorsAndDeterminant)
{
    TMatrice3 id;
    EXPECT_EQ(id.Determinant(), 1);
    // A single number fills all nine entries, not just the diagonal, so the determinant is 0.
    TMatrice3 sept(7.0);
    EXPECT_EQ(sept.Get(2, 1), 7);
    EXPECT_EQ(sept.Determinant(), 0);

    const double v[9] = {1, 2, 3, 4, 5, 6, 7, 8, 10};
    TMatrice3 a(v);
    EXPECT_EQ(a.Get(1, 0), 4);
    EXPECT_EQ(a.Determinant(), -3);

    // The nine-value form gives column 2 last.
    TMatrice3 b(1, 2, 3, 4, 5, 6, 7, 8, 9);
    EXPECT_EQ(b.r0, XVecteur3(1, 2, 7));
    EXPECT_EQ(b.r1, XVecteur3(3, 4, 8));
    EXPECT_EQ(b.r2, XVecteur3(5, 6, 9));

    const Vecteur3 i0(1, 0, 0), i1(0, 2, 0), i2(0, 0, 4);
    TMatrice3 c(&i0, &i1, &i2);
    EXPECT_EQ(c.Determinant(), 8);
    TMatrice3 d = c;
    EXPECT_EQ(d.r2, XVecteur3(0, 0, 4));
}

TEST(TMatrice3Test, InverseOfSingularAndRegularMatrices)
{
    const XVecteur3 s0(1, 2, 3), s1(1, 2, 3), s2(4, 5, 6);
    TMatrice3 singuliere(&s0, &s1, &s2);
    TMatrice3 out(9.0);
    // Two equal rows make the determinant exactly 0: the call returns 1 and out keeps its nines.
    EXPECT_EQ(singuliere.Inverse(&out), 1);
    EXPECT_EQ(out.r0, XVecteur3(9, 9, 9));
    EXPECT_EQ(out.r2, XVecteur3(9, 9, 9));

    const XVecteur3 d0(1, 0, 0), d1(0, 2, 0), d2(0, 0, 4);
    TMatrice3 diag(&d0, &d1, &d2);
    EXPECT_EQ(diag.Inverse(&out), 0);
    EXPECT_EQ(out.r0, XVecteur3(1, 0, 0));
    EXPECT_EQ(out.r1, XVecteur3(0, 0.5, 0));
    EXPECT_EQ(out.r2, XVecteur3(0, 0, 0.25));

    // No tolerance: a nearly singular matrix is inverted.
    const XVecteur3 n0(1, 0, 0), n1(0, 1e-300, 0), n2(0, 0, 1);
    TMatrice3 presque(&n0, &n1, &n2);
    EXPECT_EQ(presque.Inverse(&out), 0);
    EXPECT_DOUBLE_EQ(out.r1.y, 1e300);

    const double v[9] = {2, 1, 0, 1, 3, 1, 0, 1, 4};
    TMatrice3 a(v), inv;
    ASSERT_EQ(a.Inverse(&inv), 0);
    // *= overwrites its left side, so a copy is multiplied and a stays as the source.
    TMatrice3 produit = a;
    produit *= inv;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(produit.Get(r, c), r == c ? 1.0 : 0.0, 1e-12);
}

TEST(TMatrice3Test, TransposeAndPointAsARow)
{
    const double v[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    TMatrice3 a(v), t;
    EXPECT_EQ(&a.Transpose(&t), &a);
    EXPECT_EQ(t.r0, XVecteur3(1, 4, 7));
    EXPECT_EQ(a.r0, XVecteur3(1, 2, 3));
    // The target is the matrix itself, so each pair of entries must be exchanged without losing
    // one of them.
    a.Transpose(&a);
    EXPECT_EQ(a.r0, XVecteur3(1, 4, 7));

    TMatrice3 b(v);
    const XPoint3 p(1, 0, 2);
    // For x: 1 * 1 + 0 * 4 + 2 * 7 = 15. The point selects rows, the opposite of TMatrice4.
    EXPECT_EQ(b * p, XPoint3(15, 18, 21));  // r0 + 2 r2
}

TEST(TChangementRepereTest, AlignedOrCoincidentPointsFail)
{
    TChangementRepere r;
    const Point3 O(1, 2, 3), A(5, 2, 3), B(9, 2, 3);
    // A frame needs two independent directions from O. These calls give a null first axis, three
    // points on one line, and a null second direction.
    EXPECT_EQ(r.InitMatricePassage(&O, &O, &B), 1);
    EXPECT_EQ(r.InitMatricePassage(&O, &A, &B), 1);
    EXPECT_EQ(r.InitMatricePassage(&O, &A, &O), 1);
}

TEST(TChangementRepereTest, OrthonormalRightHandedFrame)
{
    TChangementRepere r;
    const Point3 O(100, 0, 0), A(100, 50, 0), B(0, 0, 0);
    ASSERT_EQ(r.InitMatricePassage(&O, &A, &B), 0);
    // r0 points from O to A. r2 is r0 x (B - O) made unit length, and r1 = r2 x r0, so B fixes
    // only the side and not the exact second axis.
    EXPECT_EQ(r.passage.r0, XVecteur3(0, 1, 0));
    EXPECT_EQ(r.passage.r2, XVecteur3(0, 0, 1));
    EXPECT_EQ(r.passage.r1, XVecteur3(-1, 0, 0));

    Point2 p(3, 4);
    Point3 q;
    // O + 3 r0 + 4 r1 = (100 - 4, 3, 0).
    r.Passage2DVers3D(&p, &q);
    EXPECT_EQ(q.x, 96);
    EXPECT_EQ(q.y, 3);
    EXPECT_EQ(q.z, 0);
    Point2 back;
    r.Passage3DVers2D(&q, &back);
    EXPECT_EQ(back.x, 3);
    EXPECT_EQ(back.y, 4);
}

TEST(TChangementRepereTest, RoundTripWithinOneUnit)
{
    TChangementRepere r;
    const Point3 O(1000, -2000, 300), A(4000, 1000, 900), B(-500, 3000, 7000);
    ASSERT_EQ(r.InitMatricePassage(&O, &A, &B), 0);
    for (int32_t u : {-100000, -1234, 0, 7, 99999}) {
        for (int32_t v : {-5000, 0, 1, 123456}) {
            Point2 p(u, v), back;
            Point3 q;
            r.Passage2DVers3D(&p, &q);
            r.Passage3DVers2D(&q, &back);
            // Rounding q moves it by at most half a unit per axis, under 0.87 in length, and unit
            // axes do not enlarge that. Rounding again can then shift a coordinate by one at most.
            EXPECT_LE(std::abs(back.x - u), 1) << u << "," << v;
            EXPECT_LE(std::abs(back.y - v), 1) << u << "," << v;
        }
    }
}

TEST(TChangementRepereTest, CoordinatesAreRoundedNotTruncated)
{
    // Axes at 45 degrees: coordinates (1, 0) land at (0.707..., 0.707...).
    TChangementRepere r;
    const Point3 O(0, 0, 0), A(10, 10, 0), B(-10, 10, 0);
    ASSERT_EQ(r.InitMatricePassage(&O, &A, &B), 0);
    Point2 p(1, 0);
    Point3 q;
    // Truncation would give (0, 0) here; TMatrice4 does truncate its integer points, so the two
    // classes differ.
    r.Passage2DVers3D(&p, &q);
    EXPECT_EQ(q.x, 1);
    EXPECT_EQ(q.y, 1);
    Point2 m(-1, 0);
    // Negative values round symmetrically: adding 0.5 to -0.707 and truncating would give 0
    // instead of -1.
    r.Passage2DVers3D(&m, &q);
    EXPECT_EQ(q.x, -1);
    EXPECT_EQ(q.y, -1);
}
