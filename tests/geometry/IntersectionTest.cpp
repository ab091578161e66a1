/*
 * Drives the plane and space geometry routines with small figures whose answers can be worked out
 * by hand. The routines answer through an output pointer plus a return value that is an error
 * code, a position code or a number of points, so the tests check both and often pre-fill the
 * output with a marker to see whether a refused case wrote to it. Truncation and tolerance are
 * part of the expected results, not noise to be smoothed away. One angle test installs a
 * projection service for the length of a block; its last part needs that service to be gone again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "FakeProjection.h"
#include "geometry/Intersection.h"
#include "geometry/PtVecL2.h"
#include "geometry/TAngle.h"

namespace {

constexpr double kPi = 3.141592653589793;

// The margin is absolute, which suits the small coordinates used here; results truncated to whole
// numbers pass through it as well.
void ExpectPoint(const XPoint2& p, double x, double y)
{
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
}

void ExpectPoint(const XPoint3& p, double x, double y, double z)
{
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, z, 1e-9);
}

}  // namespace

// --- angles ---------------------------------------------------------------

TEST(IntersectionAngleTest, AngleAtBCounterClockwise)
{
    // A lies on the positive x axis seen from B, so the expected value is simply the direction of
    // C. The half turn comes out as +pi, so this form includes the upper bound, whereas Angle3Pt
    // below answers -pi for it.
    const XPoint2 A(1, 0), B(0, 0);
    struct Cas {
        XPoint2 C;
        double angle;
    } cas[] = {
        {XPoint2(0, 1), kPi / 2}, {XPoint2(0, -1), -kPi / 2}, {XPoint2(-1, 0), kPi},
        {XPoint2(1, 0), 0.0},     {XPoint2(1, 1), kPi / 4},   {XPoint2(-1, -1), -3 * kPi / 4},
    };
    for (const Cas& c : cas) {
        // 99 is no possible angle, so a call that returned 0 without writing its result would be
        // caught.
        double out = 99;
        EXPECT_EQ(Angle(&A, &B, &c.C, &out), 0);
        EXPECT_NEAR(out, c.angle, 1e-12) << c.C.x << "," << c.C.y;
    }
}

TEST(IntersectionAngleTest, NullDirectionsLeaveTheOutputAlone)
{
    const XPoint2 A(1, 0), B(0, 0), C(0, 1);
    double out = 42;
    // In turn the first arm, the second arm and the single direction have zero length. Each call
    // answers -1, and the one check of 42 afterwards covers all three.
    EXPECT_EQ(Angle(&B, &B, &C, &out), -1);
    EXPECT_EQ(Angle(&A, &B, &B, &out), -1);
    EXPECT_EQ(Angle2Pt(&A, &A, &out), -1);
    EXPECT_EQ(out, 42);

    // P to Q is (0, 2), a quarter turn; P to R is (-1, 0), a half turn, again reported as +pi.
    const XPoint2 P(1, 1), Q(1, 3), R(0, 1);
    EXPECT_EQ(Angle2Pt(&P, &Q, &out), 0);
    EXPECT_NEAR(out, kPi / 2, 1e-12);
    EXPECT_EQ(Angle2Pt(&P, &R, &out), 0);
    EXPECT_NEAR(out, kPi, 1e-12);
}

TEST(IntersectionAngleTest, Angle3PtInThePlaneIsInMinusPiToPi)
{
    const XPoint2 O(0, 0), X(1, 0), Y(0, 1), mX(-1, 0);
    // The angle runs from the first arm to the last one: direction of X minus direction of Y is 0
    // - pi/2. Swapping the arms gives +pi/2, as checked further down.
    TAngle a = Angle3Pt(&Y, &O, &X);
    EXPECT_NEAR(a.GetAngleRadian(), -kPi / 2, 1e-12);
    EXPECT_EQ(a.GetAngleIntervalleMini(), -kPi);
    // The interval is closed below.
    EXPECT_EQ(Angle3Pt(&mX, &O, &X).GetAngleRadian(), -kPi);
    EXPECT_NEAR(Angle3Pt(&X, &O, &Y).GetAngleRadian(), kPi / 2, 1e-12);
    // A null vector counts as direction 0.
    EXPECT_NEAR(Angle3Pt(&O, &O, &Y).GetAngleRadian(), kPi / 2, 1e-12);
}

TEST(IntersectionAngleTest, Angle3PtInSpaceOfAlignedPoints)
{
    // Aligned points span no plane, so there is no normal to measure around. Opposite arms still
    // have to give 180 degrees and arms on the same side exactly 0, here with no projection
    // service installed.
    const XPoint3 A(-5, 0, 0), B(0, 0, 0), C(7, 0, 0), D(3, 0, 0);
    EXPECT_NEAR(Angle3Pt(&A, &B, &C).GetAngleDegres(), 180.0, 1e-9);
    EXPECT_EQ(Angle3Pt(&D, &B, &C).GetAngleRadian(), 0.0);
}

TEST(IntersectionAngleTest, Angle3PtInSpaceThroughTheViewsProjection)
{
    const XPoint3 A(1, 0, 0), B(0, 0, 0), C(0, 1, 0);
    const XVecteur3 haut(0, 0, 1), bas(0, 0, -1);
    // A tilted triangle: its angle is that of its vectors.
    const XPoint3 P(120, -30, 55), Q(10, 20, 30), R(-40, 90, -15);
    // The angle between two vectors has no sign, so it serves as the reference for both orders of
    // the arms, P, Q, R and R, Q, P.
    const double attendu = Angle(P - Q, R - Q);
    {
        // The service must be destroyed at the closing brace, since its destructor puts the
        // previous one back and the checks after the block rely on that.
        FakeServiceProjection service;
        EXPECT_NEAR(Angle3Pt(&A, &B, &C).GetAngleRadian(), kPi / 2, 1e-12);
        // One call of the service covers the whole angle: the points are projected together, not
        // one by one.
        EXPECT_EQ(service.appels, 1);
        EXPECT_NEAR(Angle3Pt(&A, &B, &C, &haut).GetAngleRadian(), kPi / 2, 1e-12);
        // A view direction gives the angle a sense of rotation. Seen from below, the quarter turn
        // runs the other way and is reported as 2 pi - pi/2 = 3 pi/2 rather than as a negative
        // angle. Without a direction, exchanging the outer points changes nothing.
        EXPECT_NEAR(Angle3Pt(&A, &B, &C, &bas).GetAngleRadian(), 3 * kPi / 2, 1e-12);
        EXPECT_NEAR(Angle3Pt(&P, &Q, &R).GetAngleRadian(), attendu, 1e-12);
        EXPECT_NEAR(Angle3Pt(&R, &Q, &P).GetAngleRadian(), attendu, 1e-12);
    }
    // Without the views' service the same angles.
    ASSERT_EQ(GetServiceProjection(), nullptr);
    EXPECT_NEAR(Angle3Pt(&A, &B, &C).GetAngleRadian(), kPi / 2, 1e-12);
    EXPECT_NEAR(Angle3Pt(&A, &B, &C, &bas).GetAngleRadian(), 3 * kPi / 2, 1e-12);
    EXPECT_NEAR(Angle3Pt(&P, &Q, &R).GetAngleRadian(), attendu, 1e-12);
}

// --- lines in the plane ----------------------------------------------------------

TEST(IntersectionIntDroitTest, CodesOfTwoSegments)
{
    // The code reads as two decimal digits: the units are 1 when the point is on the first
    // segment, the tens are 1 when it is on the second, and 99 stands for parallel lines. For
    // (0,0)-(1,0) against (5,-1)-(5,1) the lines meet at (5,0), far beyond the first segment but
    // on the second, hence 10.
    struct Cas {
        XPoint2 P1, P2, Q1, Q2;
        int16_t code;
        XPoint2 point;
    } cas[] = {
        // parallel
        {{0, 0}, {10, 0}, {0, 5}, {10, 5}, 99, {}},
        // crossing segments
        {{0, 0}, {10, 10}, {0, 10}, {10, 0}, 11, {5, 5}},
        // lines crossing beyond both segments
        {{0, 0}, {1, 1}, {10, 0}, {9, 1}, 0, {5, 5}},
        // within 0.1 of the end of the first segment, on the second
        {{0, 0}, {4.95, 0}, {5, -1}, {5, 1}, 11, {5, 0}},
        // within 0.1 of the end of the first, beyond the second
        {{0, 0}, {4.95, 0}, {5, 1}, {5, 2}, 1, {5, 0}},
        // on the second only
        {{0, 0}, {1, 0}, {5, -1}, {5, 1}, 10, {5, 0}},
        // just beyond the tolerance of the first
        {{0, 0}, {4.8, 0}, {5, 1}, {5, 2}, 0, {5, 0}},
    };
    for (const Cas& c : cas) {
        // The marker must survive only for code 99. Code 0 still delivers the point where the
        // extended lines meet.
        XPoint2 out(-7, -7);
        EXPECT_EQ(IntDroit(&c.P1, &c.P2, &c.Q1, &c.Q2, &out), c.code);
        if (c.code == 99)
            ExpectPoint(out, -7, -7);
        else
            ExpectPoint(out, c.point.x, c.point.y);
    }
}

TEST(IntersectionIntDroitTest, LineGivenByItsEquation)
{
    // The line is given as a x + b y = c, so (1, 0, 3) is x = 3. Only one segment takes part,
    // which leaves 1, 0 and 99 as the answers seen here.
    const XPoint2 P1(0, 0), P2(10, 0);
    XPoint2 out;
    EXPECT_EQ(IntDroit(&P1, &P2, 1.0, 0.0, 3.0, &out), 1);  // x = 3
    ExpectPoint(out, 3, 0);
    EXPECT_EQ(IntDroit(&P1, &P2, 1.0, 0.0, 30.0, &out), 0);  // x = 30, beyond P2
    ExpectPoint(out, 30, 0);
    EXPECT_EQ(IntDroit(&P1, &P2, 0.0, 1.0, 5.0, &out), 99);  // y = 5, parallel
    // Slopes within 1 % count as parallel.
    const XPoint2 Q1(0, 0), Q2(100, 100);
    // The line -x + 1.005 y = 3 has slope 1 / 1.005, about 0.995 against 1, and is refused. With
    // 1.05 the slope is about 0.952, and on y = x the equation becomes 0.05 x = 3, hence (60, 60).
    EXPECT_EQ(IntDroit(&Q1, &Q2, -1.0, 1.005, 3.0, &out), 99);
    EXPECT_EQ(IntDroit(&Q1, &Q2, -1.0, 1.05, 3.0, &out), 1);
    ExpectPoint(out, 60, 60);
}

TEST(IntersectionIntDroitTest, IntegerFormsTruncateTowardZero)
{
    Point2 P1(0, 0), P2(-10, -10), Q1(-5, 0), Q2(0, -5), out;
    // The double form finds (-2.5, -2.5) on both segments; the integer form
    // tests the second segment with the truncated point (-2, -2), which lies
    // 0.14 off it.
    XPoint2 x1(0, 0), x2(-10, -10), y1(-5, 0), y2(0, -5), xo;
    EXPECT_EQ(IntDroit(&x1, &x2, &y1, &y2, &xo), 11);
    // The first segment lies on y = x, so the truncated point stays on it and the units digit
    // survives; only the tens digit is lost, turning 11 into 1.
    EXPECT_EQ(IntDroit(&P1, &P2, &Q1, &Q2, &out), 1);
    EXPECT_EQ(out.x, -2);
    EXPECT_EQ(out.y, -2);

    Point2 A(0, 0), B(10, 10), C(0, 10), D(10, 0);
    EXPECT_EQ(IntDroit(&A, &B, &C, &D, &out), 11);
    EXPECT_EQ(out.x, 5);
    EXPECT_EQ(out.y, 5);

    Point2 E(0, 0), F(10, 0);
    // The crossing at x = 3.7 is cut to 3, not rounded to 4.
    EXPECT_EQ(IntDroit(&E, &F, 1.0, 0.0, 3.7, &out), 1);
    EXPECT_EQ(out.x, 3);
    EXPECT_EQ(out.y, 0);
}

TEST(IntersectionIntDroitTest, IntegerFormsNeverOverflow)
{
    // The differences of the second segment exceed 32 bits.
    Point2 P1(-10, 5), P2(10, 5), Q1(0, -2000000000), Q2(0, 2000000000), out;
    EXPECT_EQ(IntDroit(&P1, &P2, &Q1, &Q2, &out), 11);
    EXPECT_EQ(out.x, 0);
    EXPECT_EQ(out.y, 5);

    // An intersection no integer point can hold is none.
    Point2 E(0, 0), F(1, 0), keep(7, 7);
    // The answer is the code for parallel lines, with the output untouched, so a caller cannot
    // tell from 99 alone which of the two happened.
    EXPECT_EQ(IntDroit(&E, &F, 1.0, 0.0, 1e15, &keep), 99);
    EXPECT_EQ(keep.x, 7);
    EXPECT_EQ(keep.y, 7);
}

// --- circles in the plane ----------------------------------------------------------

TEST(IntersectionCercleTest, LineAndCircleGiveWholeNumbers)
{
    XPoint2 out[2];
    const XPoint2 A(-10, 0), B(10, 0);

    // Misses by 0.5, but the truncated distance 5 equals r: tangent.
    const XPoint2 haut(0, 5.5);
    // The tangent point is the foot of the perpendicular from the centre, (0, 0), even though the
    // line really passes half a unit outside the circle.
    EXPECT_EQ(IntersectionCercleDroite(&A, &B, &haut, 5, out), 1);
    ExpectPoint(out[0], 0, 0);
    // Truncated distance r + 1 still counts as tangent; r + 2 does not.
    const XPoint2 c65(0, 6.5), c7(0, 7);
    EXPECT_EQ(IntersectionCercleDroite(&A, &B, &c65, 5, out), 1);
    EXPECT_EQ(IntersectionCercleDroite(&A, &B, &c7, 5, out), 0);

    // Two points, truncated toward zero.
    const XPoint2 c(0.5, 0);
    // The exact crossings are 0.5 + 3 = 3.5 and 0.5 - 3 = -2.5, cut to 3 and -2. The point with
    // the larger x comes first.
    EXPECT_EQ(IntersectionCercleDroite(&A, &B, &c, 3, out), 2);
    ExpectPoint(out[0], 3, 0);
    ExpectPoint(out[1], -2, 0);

    // A slanted line through the centre.
    const XPoint2 S1(0, 0), S2(10, 10), O(0, 0);
    // Each coordinate is 10 / sqrt(2) = 7.07, cut to 7.
    EXPECT_EQ(IntersectionCercleDroite(&S1, &S2, &O, 10, out), 2);
    ExpectPoint(out[0], 7, 7);
    ExpectPoint(out[1], -7, -7);
}

TEST(IntersectionCercleTest, VerticalLineAndCircle)
{
    XPoint2 out[2];
    const XPoint2 O(0, 0);
    // A vertical line has no finite slope, so it gets its own test. At x = 3 the half chord is
    // sqrt(25 - 9) = 4, and the upper point comes first.
    const XPoint2 A(3, -10), B(3, 10);
    EXPECT_EQ(IntersectionCercleDroite(&A, &B, &O, 5, out), 2);
    ExpectPoint(out[0], 3, 4);
    ExpectPoint(out[1], 3, -4);
    const XPoint2 T1(5, 0), T2(5, 1);
    EXPECT_EQ(IntersectionCercleDroite(&T1, &T2, &O, 5, out), 1);
    ExpectPoint(out[0], 5, 0);
    // Here a distance of r + 1 = 6 is already a miss, while the horizontal line above still
    // counted 6 as tangent.
    const XPoint2 M1(6, 0), M2(6, 1);
    EXPECT_EQ(IntersectionCercleDroite(&M1, &M2, &O, 5, out), 0);
}

TEST(IntersectionCercleTest, SegmentKeepsThePointsInItsBox)
{
    // The markers show that a slot beyond the returned count is not written.
    XPoint2 out[2] = {XPoint2(-9, -9), XPoint2(-9, -9)};
    const XPoint2 c(0.5, 0);
    const XPoint2 A(0, 0), B(10, 0);
    // The whole line would give 3 and -2. Only 3 lies between x = 0 and x = 10, so it takes the
    // first slot.
    EXPECT_EQ(IntersectionCercleSegment(&A, &B, &c, 3, out), 1);
    ExpectPoint(out[0], 3, 0);
    ExpectPoint(out[1], -9, -9);
    // Bounds included.
    const XPoint2 C(-2, 0), D(3, 0);
    // The exact crossings 3.5 and -2.5 lie outside the segment, yet both count, because it is the
    // truncated points 3 and -2 that are compared with the bounds. The ends are given right to
    // left here, and the output keeps the larger x first all the same.
    EXPECT_EQ(IntersectionCercleSegment(&D, &C, &c, 3, out), 2);
    ExpectPoint(out[0], 3, 0);
    ExpectPoint(out[1], -2, 0);
    const XPoint2 E(10, 0), F(20, 0);
    EXPECT_EQ(IntersectionCercleSegment(&E, &F, &c, 3, out), 0);
}

TEST(IntersectionCercleTest, TwoCirclesInThePlane)
{
    XPoint2 out[2];
    const XPoint2 O(0, 0), c4(4, 0), c1(1, 0), c8(8, 0), c2(2, 0);
    // Centres 4 apart with radii 2 + 2 touch from outside, which gives a single point. The three
    // calls that follow expect 0: 1 is less than 5 - 1, 8 is more than 5 + 2, and a common centre
    // leaves no line of centres to work along.
    EXPECT_EQ(IntersectionCercleCercle(&O, 2, &c4, 2, out), 1);
    ExpectPoint(out[0], 2, 0);
    EXPECT_EQ(IntersectionCercleCercle(&O, 5, &c1, 1, out), 0);  // one inside the other
    EXPECT_EQ(IntersectionCercleCercle(&O, 5, &c8, 2, out), 0);  // apart
    EXPECT_EQ(IntersectionCercleCercle(&O, 5, &O, 5, out), 0);   // same centre
    // Equal radii put the chord halfway, at x = 4, with half length sqrt(25 - 16) = 3.
    EXPECT_EQ(IntersectionCercleCercle(&O, 5, &c8, 5, out), 2);
    ExpectPoint(out[0], 4, 3);
    ExpectPoint(out[1], 4, -3);
    // The larger circle comes first whatever the order given.
    EXPECT_EQ(IntersectionCercleCercle(&c4, 3, &O, 5, out), 2);
    ExpectPoint(out[0], 4, 3);
    ExpectPoint(out[1], 4, -3);
    // Internal tangency gives two equal points.
    EXPECT_EQ(IntersectionCercleCercle(&O, 5, &c2, 3, out), 2);
    ExpectPoint(out[0], 5, 0);
    ExpectPoint(out[1], 5, 0);
}

TEST(IntersectionCercleTest, DistanceToALineIsTruncated)
{
    const XPoint2 A(0, 0), B(10, 0), P(3, 4.9), Q(3, -4.9), R(3, 4);
    // 4.9 is cut to 4, and the side of the line does not matter. When both line points coincide,
    // the distance to that point is given instead: sqrt(9 + 16) = 5.
    EXPECT_EQ(DisPtDroite(&A, &B, &P), 4.0);
    EXPECT_EQ(DisPtDroite(&A, &B, &Q), 4.0);
    EXPECT_EQ(DisPtDroite(&A, &A, &R), 5.0);
}

// --- space -------------------------------------------------------------------

TEST(IntersectionEspaceTest, EquationOfAPlane)
{
    const XPoint3 P1(0, 0, 5), P2(1, 0, 5), P3(0, 1, 5);
    double a, b, c, d;
    // The checks fix the convention a x + b y + c z = d, with d on the right-hand side: the plane
    // z = 5 gives d = +5, not -5.
    EquationPlan(&P1, &P2, &P3, &a, &b, &c, &d);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(d, 5);
}

TEST(IntersectionEspaceTest, LineAndPlaneCodes)
{
    const XPoint3 Q1(0, 0, 0), Q2(1, 0, 0), Q3(0, 1, 0);
    // The plane is z = 0 and the code tells where along P1 to P2 it is crossed. An end lying in
    // the plane belongs to the outer code, 1 or 3, so 2 means strictly between the ends.
    struct Cas {
        XPoint3 P1, P2;
        int16_t code;
    } cas[] = {
        {{0, 0, 1}, {0, 0, 2}, 1},   // beyond P1
        {{0, 0, 0}, {0, 0, 2}, 1},   // at P1
        {{0, 0, 2}, {0, 0, -1}, 2},  // between
        {{0, 0, 3}, {0, 0, 1}, 3},   // beyond P2
        {{0, 0, 3}, {0, 0, 0}, 3},   // at P2
    };
    for (const Cas& c : cas) {
        XPoint3 out(9, 9, 9);
        EXPECT_EQ(IntersectionDroitePlan(&c.P1, &c.P2, &Q1, &Q2, &Q3, &out), c.code);
        ExpectPoint(out, 0, 0, 0);
    }
    const XPoint3 H1(0, 0, 1), H2(5, 3, 1);
    XPoint3 out(9, 9, 9);
    // A line parallel to the plane answers 0 and leaves the output as it was.
    EXPECT_EQ(IntersectionDroitePlan(&H1, &H2, &Q1, &Q2, &Q3, &out), 0);
    EXPECT_EQ(out, XPoint3(9, 9, 9));
}

TEST(IntersectionEspaceTest, TwoCirclesOfACommonPlane)
{
    XPoint3 out[2];
    const XVecteur3 n(0, 0, 1);
    // c2 is 5e-6 short of the distance 5 - 3 = 2 at which circles of radii 5 and 3 touch from
    // inside. Unlike in the plane version, inner tangency gives one point here.
    const XPoint3 O(0, 0, 0), c8(8, 0, 0), c4(4, 0, 0), c2(2 - 5e-6, 0, 0);
    EXPECT_EQ(IntersectionCercleCercle(O, 5, n, c8, 5, out), 2);
    ExpectPoint(out[0], 4, 3, 0);
    ExpectPoint(out[1], 4, -3, 0);
    EXPECT_EQ(IntersectionCercleCercle(O, 2, n, c4, 2, out), 1);
    ExpectPoint(out[0], 2, 0, 0);
    // Tangent within the tolerance: the one point.
    EXPECT_EQ(IntersectionCercleCercle(O, 2, n, c4, 2 - 4e-6, out), 1);
    ExpectPoint(out[0], 2, 0, 0);
    EXPECT_EQ(IntersectionCercleCercle(O, 5, n, c2, 3, out), 1);
    ExpectPoint(out[0], 5, 0, 0);
    // Beyond it: none.
    EXPECT_EQ(IntersectionCercleCercle(O, 2, n, c4, 1.99, out), 0);
    EXPECT_EQ(IntersectionCercleCercle(O, 2, n, O, 2, out), 0);
}

TEST(IntersectionEspaceTest, CentreOfTheCircleThroughThreePoints)
{
    const XPoint3 A(10, 0, 5), B(0, 10, 5), C(-10, 0, 5);
    XPoint3 centre;
    ASSERT_TRUE(CentreCercle3Pt(&A, &B, &C, &centre));
    ExpectPoint(centre, 0, 0, 5);

    // A circle in a slanted plane.
    const XPoint3 P(100, 0, 0), Q(0, 100, 100), R(-100, 0, 0);
    // By symmetry the centre has the form (0, t, t), and 10000 + 2 t^2 = 2 (100 - t)^2 gives t =
    // 25. It is thus neither the midpoint of P and R nor the mean of the three points.
    ASSERT_TRUE(CentreCercle3Pt(&P, &Q, &R, &centre));
    EXPECT_NEAR(Distance(centre, P), Distance(centre, Q), 1e-6);
    EXPECT_NEAR(Distance(centre, P), Distance(centre, R), 1e-6);

    // Aligned points have no circle: the result is false and the output keeps its value.
    const XPoint3 D(0, 0, 0), E(1, 1, 1), F(3, 3, 3);
    XPoint3 keep(7, 7, 7);
    EXPECT_FALSE(CentreCercle3Pt(&D, &E, &F, &keep));
    EXPECT_EQ(keep, XPoint3(7, 7, 7));
}

TEST(IntersectionEspaceTest, BoxOfTheCircleThroughThreePoints)
{
    XPoint3 lo, hi;
    const XPoint3 A(10, 0, 5), B(0, 10, 5), C(-10, 0, 5);
    // The box is that of the whole circle, not of the arc through the points: y reaches -10
    // although none of the three points goes below 0.
    EXPECT_EQ(EncombrementCercle(&A, &B, &C, &lo, &hi), 0);
    ExpectPoint(lo, -10, -10, 5);
    ExpectPoint(hi, 10, 10, 5);

    // A vertical circle of radius 10 centred at the origin in the plane x = 0.
    const XPoint3 P(0, 10, 0), Q(0, 0, 10), R(0, -10, 0);
    EXPECT_EQ(EncombrementCercle(&P, &Q, &R, &lo, &hi), 0);
    ExpectPoint(lo, 0, -10, -10);
    ExpectPoint(hi, 0, 10, 10);

    const XPoint3 D(0, 0, 0), E(1, 2, 3), F(3, 6, 9);
    // Aligned points are not an error here, unlike for CentreCercle3Pt: the result is still 0 and
    // the box is that of the points themselves.
    EXPECT_EQ(EncombrementCercle(&D, &E, &F, &lo, &hi), 0);
    ExpectPoint(lo, 0, 0, 0);
    ExpectPoint(hi, 3, 6, 9);
}

TEST(IntersectionEspaceTest, DistancesToAPlaneAndALine)
{
    const XPoint3 P1(0, 0, 0), P2(1, 0, 0), P3(0, 1, 0), Q(5, 5, 7), Qb(5, 5, -7);
    EXPECT_NEAR(DisPtPlan(&P1, &P2, &P3, &Q), 7, 1e-9);
    // The distance has no sign, so a point below the plane gives the same 7. Aligned points define
    // no plane, and the answer is then 0, which also is what a point in the plane would give.
    EXPECT_NEAR(DisPtPlan(&P1, &P2, &P3, &Qb), 7, 1e-9);
    const XPoint3 A1(0, 0, 0), A2(1, 1, 1), A3(2, 2, 2);
    EXPECT_EQ(DisPtPlan(&A1, &A2, &A3, &Q), 0);

    const XPoint3 A(0, 0, 0), B(10, 0, 0), P(5, 3, 4), Loin(20, 3, 4);
    EXPECT_NEAR(DisPtDroite(&A, &B, &P), 5, 1e-9);
    EXPECT_NEAR(DisPtDroite(&A, &B, &Loin), 5, 1e-9);  // a line, not a segment
    // With both line points equal, the plain distance to that point is returned: 25 + 9 + 16 = 50
    // under the root.
    EXPECT_NEAR(DisPtDroite(&A, &A, &P), std::sqrt(50.0), 1e-9);
}

TEST(IntersectionEspaceTest, FrameOfANormal)
{
    XVecteur3 X, Y, Z;
    // A vertical normal is turned upwards: (0, 0, -5) yields the plain world axes, so Z is not
    // always the direction passed in.
    GetRepere(XVecteur3(0, 0, -5), X, Y, Z);
    EXPECT_EQ(X, XVecteur3(1, 0, 0));
    EXPECT_EQ(Y, XVecteur3(0, 1, 0));
    EXPECT_EQ(Z, XVecteur3(0, 0, 1));

    // The first axis is (0, 0, 1) x Z = (0, 1, 0) and the second is Z x X = (0, 0, 1). The length
    // 2 of the normal is divided out.
    GetRepere(XVecteur3(2, 0, 0), X, Y, Z);
    ExpectPoint(XPoint3(X.x, X.y, X.z), 0, 1, 0);
    ExpectPoint(XPoint3(Y.x, Y.y, Y.z), 0, 0, 1);
    ExpectPoint(XPoint3(Z.x, Z.y, Z.z), 1, 0, 0);

    GetRepere(XVecteur3(1, 2, 3), X, Y, Z);
    EXPECT_NEAR(X.Norme(), 1, 1e-12);
    EXPECT_NEAR(Y.Norme(), 1, 1e-12);
    EXPECT_NEAR(X * Y, 0, 1e-12);
    // The cross product equal to Z shows a right-handed frame, and through it that Z too has
    // length 1.
    const XVecteur3 XY = X ^ Y;
    EXPECT_NEAR((XY - Z).Norme(), 0, 1e-12);
    EXPECT_NEAR(X.z, 0, 1e-12);  // the first axis is horizontal
}

TEST(IntersectionEspaceTest, ArbitraryAxisFrame)
{
    XVecteur3 X, Y, Z;
    GetRepereACAD(XVecteur3(0, 0, 1), X, Y, Z);
    ExpectPoint(XPoint3(X.x, X.y, X.z), 1, 0, 0);
    ExpectPoint(XPoint3(Y.x, Y.y, Y.z), 0, 1, 0);
    // In contrast to GetRepere the downward normal is kept. To stay right-handed the frame
    // reverses X instead: (0, 1, 0) x (0, 0, -1) = (-1, 0, 0).
    GetRepereACAD(XVecteur3(0, 0, -1), X, Y, Z);
    ExpectPoint(XPoint3(X.x, X.y, X.z), -1, 0, 0);
    ExpectPoint(XPoint3(Y.x, Y.y, Y.z), 0, 1, 0);
    ExpectPoint(XPoint3(Z.x, Z.y, Z.z), 0, 0, -1);
    GetRepereACAD(XVecteur3(1, 0, 0), X, Y, Z);
    ExpectPoint(XPoint3(X.x, X.y, X.z), 0, 1, 0);
    ExpectPoint(XPoint3(Y.x, Y.y, Y.z), 0, 0, 1);
}
