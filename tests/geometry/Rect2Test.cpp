/*
 * Checks axis-aligned boxes held as a low and a high corner: Rect2 and XRect2 in the plane,
 * Parallelepipede and Volume in space. The tests fill or order the corners, then grow, combine,
 * move and compare the boxes, and finally project a solid box onto a rectangle through a fake
 * projection. Two behaviours run through them: a new box sits at the origin and is no neutral
 * start for growing, and emptiness means something different in the plane and in space.
 */
#include <gtest/gtest.h>

#include "FakeProjection.h"
#include "geometry/Parallelepipede.h"
#include "geometry/Rect2.h"

namespace {

// Sets the fields directly, without ordering the corners, so tests can also build flat rectangles.
Rect2 R(double x0, double y0, double x1, double y1)
{
    Rect2 r;
    r.xMin = x0;
    r.yMin = y0;
    r.xMax = x1;
    r.yMax = y1;
    return r;
}

// Exact comparison is possible because the expected bounds are small whole numbers.
void ExpectRect(const Rect2& r, double x0, double y0, double x1, double y1)
{
    EXPECT_EQ(r.xMin, x0);
    EXPECT_EQ(r.yMin, y0);
    EXPECT_EQ(r.xMax, x1);
    EXPECT_EQ(r.yMax, y1);
}

}  // namespace

TEST(Rect2Test, NewRectangleIsZeroAndEmpty)
{
    Rect2 r;
    ExpectRect(r, 0, 0, 0, 0);
    EXPECT_TRUE(r.IsEmpty());
}

TEST(Rect2Test, IRect2OrdersTheCorners)
{
    XPoint2 P(5, 1), Q(2, 4);
    Rect2 r;
    // Each axis is sorted on its own, so the low corner (2, 1) is neither of the points given.
    r.IRect2(&P, &Q);
    ExpectRect(r, 2, 1, 5, 4);
}

TEST(Rect2Test, AddPnt2TestsEachBoundOnItsOwn)
{
    Rect2 r = R(0, 0, 10, 10);
    XPoint2 P(-3, 12);
    // One call must move xMin and yMax together and leave the other two bounds alone.
    r.AddPnt2(&P);
    ExpectRect(r, -3, 0, 10, 12);
    XPoint2 inside(5, 5);
    r.AddPnt2(&inside);
    ExpectRect(r, -3, 0, 10, 12);
}

TEST(Rect2Test, AddRect2IgnoresAnEmptyRectangleAndKeepsTheOrigin)
{
    Rect2 r = R(0, 0, 4, 4);
    Rect2 flat = R(20, -5, 20, 5);  // width 0, height 10
    EXPECT_TRUE(flat.IsEmpty());
    // One zero side makes a rectangle empty, so the flat one is skipped although it reaches
    // outside r on both axes.
    r.AddRect2(&flat);
    ExpectRect(r, 0, 0, 4, 4);

    Rect2 fresh;
    Rect2 small = R(2, 2, 3, 3);
    // Only the argument is tested for emptiness. The receiver's zero corner stays, so the result
    // starts at 0 and not at 2.
    fresh.AddRect2(&small);
    ExpectRect(fresh, 0, 0, 3, 3);
}

TEST(Rect2Test, UnionAndSectionWithoutEmptinessTests)
{
    Rect2 a = R(0, 0, 1, 1), b = R(2, 2, 3, 3), r;
    r.UnionRect2(&a, &b);
    ExpectRect(r, 0, 0, 3, 3);
    // For disjoint operands the larger minimum is 2 and the smaller maximum is 1, so the result is
    // inverted. IsEmpty does not detect this, and callers cannot use it to learn that two
    // rectangles miss each other.
    r.SectRect2(&a, &b);
    ExpectRect(r, 2, 2, 1, 1);
    EXPECT_FALSE(r.IsEmpty());  // inverted, not empty

    Rect2 c = R(0, 0, 4, 4), d = R(2, -1, 6, 3);
    r.SectRect2(&c, &d);
    ExpectRect(r, 2, 0, 4, 3);
    // The result may be one of the operands.
    c.UnionRect2(&c, &d);
    ExpectRect(c, 0, -1, 6, 4);
}

TEST(Rect2Test, InsetCollapsesOntoTheHighSide)
{
    Rect2 r = R(0, 0, 4, 4);
    // The sides would cross, 3 against 1, so xMin is brought back to the reduced xMax, 1.
    r.InsetRect2(3, 0);
    ExpectRect(r, 1, 0, 1, 4);

    Rect2 g = R(0, 0, 4, 4);
    // A negative amount enlarges that axis while the other shrinks.
    g.InsetRect2(-1, 1);
    ExpectRect(g, -1, 1, 5, 3);

    Rect2 y = R(0, 0, 4, 4);
    // The high side falls to 4 - 5 = -1 and the low side joins it, outside the original rectangle.
    y.InsetRect2(0, 5);
    ExpectRect(y, 0, -1, 4, -1);
}

TEST(Rect2Test, MoveAndComparisons)
{
    Rect2 r = R(0, 0, 1, 2);
    r.Move(10, -1);
    ExpectRect(r, 10, -1, 11, 1);
    EXPECT_TRUE(r == R(10, -1, 11, 1));
    EXPECT_TRUE(R(0, 0, 1, 1) != R(0, 0, 1, 2));  // differ only in yMax
    EXPECT_FALSE(R(0, 0, 1, 1) != R(0, 0, 1, 1));
}

TEST(Rect2Test, BorderPointsAreInside)
{
    Rect2 r = R(0, 0, 10, 10);
    struct Cas {
        double x, y;
        bool in;
    } cas[] = {
        {0, 5, true}, {10, 10, true}, {5, 0, true}, {5, 5, true},
        {-0.001, 5, false}, {5, 10.5, false}, {11, -1, false},
    };
    for (const Cas& c : cas) {
        XPoint2 P(c.x, c.y);
        // Borders belong to the inside, and Pnt2Out must be the exact opposite of Pnt2In for each
        // case.
        EXPECT_EQ(r.Pnt2In(&P), c.in) << c.x << "," << c.y;
        EXPECT_EQ(r.Pnt2Out(&P), !c.in) << c.x << "," << c.y;
    }
}

TEST(Rect2Test, XRect2FollowsTheSameRules)
{
    XPoint2 P(5, 1), Q(2, 4);
    XRect2 r;
    r.IXRect2(&P, &Q);
    EXPECT_EQ(r.xMin, 2);
    EXPECT_EQ(r.yMax, 4);

    // The minimums are left at their initial zero: the width is 0 and the height 10, which makes
    // this rectangle empty.
    XRect2 flat;
    flat.xMax = 0;
    flat.yMax = 10;
    XRect2 before = r;
    r.AddXRect2(&flat);
    EXPECT_TRUE(r == before);

    XPoint2 far(-1, 11);
    r.AddXPoint2(&far);
    EXPECT_EQ(r.xMin, -1);
    EXPECT_EQ(r.yMax, 11);
    // After growing, the point lies exactly on the corner, which counts as inside.
    EXPECT_TRUE(r.XPoint2In(&far));
    EXPECT_FALSE(r.XPoint2Out(&far));

    XRect2 a, b, s;
    a.xMax = a.yMax = 1;
    b.xMin = b.yMin = 2;
    b.xMax = b.yMax = 3;
    s.SectXRect2(&a, &b);
    EXPECT_EQ(s.xMin, 2);
    EXPECT_EQ(s.xMax, 1);
    EXPECT_FALSE(s.IsEmpty());
    s.UnionXRect2(&a, &b);
    EXPECT_EQ(s.xMin, 0);
    EXPECT_EQ(s.yMax, 3);
    s.Move(1, 1);
    EXPECT_EQ(s.xMin, 1);
    EXPECT_TRUE(s != a);
}

TEST(ParallelepipedeTest, InitOrdersEachComponent)
{
    XPoint3 P(5, -1, 3), Q(1, 4, -2);
    Parallelepipede b;
    EXPECT_TRUE(b.IsEmpty());
    b.Init(&P, &Q);
    EXPECT_EQ(b.pMin, XPoint3(1, -1, -2));
    EXPECT_EQ(b.pMax, XPoint3(5, 4, 3));
    EXPECT_FALSE(b.IsEmpty());
}

TEST(ParallelepipedeTest, FlatBoxIsNotEmpty)
{
    XPoint3 P(0, 0, 0), Q(10, 10, 0);
    Parallelepipede b;
    b.Init(&P, &Q);
    // Zero thickness along one axis does not make a solid box empty, unlike a Rect2 with one zero
    // side.
    EXPECT_FALSE(b.IsEmpty());
}

TEST(ParallelepipedeTest, GrowingByPointsAndBoxes)
{
    XPoint3 P(0, 0, 0), Q(1, 1, 1);
    Parallelepipede b;
    b.Init(&P, &Q);
    XPoint3 far(-2, 5, 0.5);
    b.AddPnt3(&far);
    EXPECT_EQ(b.pMin, XPoint3(-2, 0, 0));
    EXPECT_EQ(b.pMax, XPoint3(1, 5, 1));

    // A box of one point changes nothing, even far outside.
    Parallelepipede point;
    XPoint3 O(100, 100, 100);
    point.Init(&O, &O);
    Parallelepipede before = b;
    b.AddParallelepipede(&point);
    EXPECT_TRUE(b == before);

    Parallelepipede other;
    XPoint3 A(0, -3, 0), B(0.5, 0, 7);
    other.Init(&A, &B);
    // Only the y minimum and the z maximum lie beyond b, so just those two bounds move.
    b.AddParallelepipede(&other);
    EXPECT_EQ(b.pMin, XPoint3(-2, -3, 0));
    EXPECT_EQ(b.pMax, XPoint3(1, 5, 7));
    EXPECT_TRUE(b != before);
}

TEST(ParallelepipedeTest, InsideOutsideAndMove)
{
    XPoint3 P(0, 0, 0), Q(10, 10, 10);
    Parallelepipede b;
    b.Init(&P, &Q);
    // border touches two faces at once; out misses by 0.01 on a single axis.
    XPoint3 border(10, 0, 5), out(5, 5, 10.01);
    EXPECT_TRUE(b.Pnt3In(&border));
    EXPECT_FALSE(b.Pnt3Out(&border));
    EXPECT_FALSE(b.Pnt3In(&out));
    EXPECT_TRUE(b.Pnt3Out(&out));
    b.Move(1, 2, 3);
    EXPECT_EQ(b.pMin, XPoint3(1, 2, 3));
    EXPECT_EQ(b.pMax, XPoint3(11, 12, 13));
}

TEST(ParallelepipedeTest, ProjectedRectangleOfTheEightCorners)
{
    XPoint3 P(0, 0, 0), Q(10, 20, 30);
    Parallelepipede b;
    b.Init(&P, &Q);
    FakeProjectionPlan plan;
    Rect2 r = R(-100, -100, 100, 100);  // overwritten, not grown
    b.Parallelepipede2Rect2(&plan, &r);
    ExpectRect(r, 0, 0, 10, 20);
    // One projection per corner. All eight are needed in general, since which corners end up
    // outermost depends on the projection.
    EXPECT_EQ(plan.appels, 8);

    FakeProjectionOblique oblique;
    b.Parallelepipede2Rect2(&oblique, &r);
    // Depth matters here: the y range goes down to -60, although the box itself spans only 0 to 20
    // in y.
    ExpectRect(r, 0, -60, 40, 20);

    Volume v;
    v.IVolume(&P, &Q);
    Rect2 rv;
    v.GetRect(&oblique, &rv);
    EXPECT_TRUE(rv == r);
}

TEST(VolumeTest, OutcodeOfAPoint)
{
    XPoint3 P(0, 0, 0), Q(10, 10, 10);
    Volume v;
    // The corners are given high first, to show that IVolume orders them.
    v.IVolume(&Q, &P);
    // The code holds one bit per side: 0x1 and 0x2 for below and above in x, 0x4 and 0x8 in y,
    // 0x10 and 0x20 in z. For (-1, 5, 20) that gives 0x1 + 0x20 = 0x21.
    struct Cas {
        XPoint3 p;
        uint16_t code;
    } cas[] = {
        {XPoint3(-1, 5, 20), 0x21},
        {XPoint3(5, 5, 5), 0},
        {XPoint3(0, 10, 0), 0},
        {XPoint3(11, -1, -1), 0x2 | 0x4 | 0x10},
        {XPoint3(-1, 11, 5), 0x1 | 0x8},
    };
    // Zero means inside, borders included, so the result must not be read as a yes or no answer to
    // the method's name.
    for (const Cas& c : cas) EXPECT_EQ(v.Point3In(&c.p), c.code);
}

TEST(VolumeTest, GrowMoveCompare)
{
    Volume v;
    EXPECT_TRUE(v.IsEmpty());
    XPoint3 A(3, -1, 2);
    // The new volume's origin is kept: (3, -1, 2) lowers only y and raises x and z.
    v.AddPoint3(&A);
    EXPECT_EQ(v.pMin, XPoint3(0, -1, 0));
    EXPECT_EQ(v.pMax, XPoint3(3, 0, 2));
    XVecteur3 d(1, 1, 1);
    v.Move(&d);
    EXPECT_EQ(v.pMin, XPoint3(1, 0, 1));
    EXPECT_EQ(v.pMax, XPoint3(4, 1, 3));

    Volume w = v;
    // The comparisons accept a pointer as well as a reference, and both forms compare the
    // contents.
    EXPECT_TRUE(w == &v);
    w.pMax.z += 1;  // differ only in pMax
    EXPECT_TRUE(w != &v);
    EXPECT_TRUE(w != v);
}
