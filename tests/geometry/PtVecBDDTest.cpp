/*
 * Checks the free functions on points and vectors (extremes, centres, normals, bisectors,
 * alignment, four-corner faces, sorting), mostly on small cases with exact answers. Bad counts and
 * degenerate shapes give an empty or default result, and many of them also report an anomaly code.
 * A FakeAnomalies declared in the test collects those reports in call order; the whole list is
 * compared, so an extra report fails as surely as a lost one. The last test runs a long series of
 * reporting operations and requires that no two of them share a line and file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ExpectPoint.h"
#include "FakeAnomalies.h"
#include "Tolerances.h"
#include "geometry/Plan.h"
#include "geometry/PtVecBDD.h"

namespace {

// GoogleTest builds a new fixture for each TEST_F, so tolerances_ exists before the body starts
// and lives until it ends. The plain TEST at the end of the file runs without it.
class PtVecBDDTest : public ::testing::Test {
protected:
    TolerancesXMoteur tolerances_;
};

TEST_F(PtVecBDDTest, ShortestAndLongestVectors)
{
    // Lengths 5, 1, 3 and 4. Min and Max on vectors compare lengths and return one of the inputs
    // whole.
    const XVecteur3 v[] = {XVecteur3(5, 0, 0), XVecteur3(0, 1, 0), XVecteur3(0, 0, 3),
                           XVecteur3(4, 0, 0)};
    EXPECT_EQ(Min(v[0], v[1], v[2], v[3]), v[1]);
    EXPECT_EQ(Max(v[0], v[1], v[2], v[3]), v[0]);
    EXPECT_EQ(Min(v), v[1]);
    EXPECT_EQ(Max(v), v[0]);
    EXPECT_EQ(Min(v, 4), v[1]);
    EXPECT_EQ(Max(v, 4), v[0]);
    EXPECT_EQ(Max(v, 1), v[0]);
    // A count of zero or less gives the empty vector.
    EXPECT_TRUE(Max(v, 0).EstVide());
    EXPECT_TRUE(Min(v, -1).EstVide());

    // Equal lengths give the second argument.
    const XVecteur3 a(3, 4, 0), b(0, 0, 5);
    EXPECT_EQ(Max(a, b), b);
    EXPECT_EQ(Min(a, b), b);
    // Three-argument Min folds (a, c) first: with a and c the same length c wins,
    // then b only if strictly shorter.
    const XVecteur3 c(5, 0, 0);
    // a and c are both 5 long, so c wins the first step; the middle vector, 6 long, is not shorter
    // and c stays.
    EXPECT_EQ(Min(a, XVecteur3(0, 6, 0), c), c);
    EXPECT_EQ(Max(a, b, c), c);

    // The Lasso forms work on each component with its sign, not on length: y is 3, not -5. The
    // result need not be one of the inputs, as (5, 1, 3) from v below shows.
    EXPECT_EQ(MaxLasso(XVecteur3(1, -5, 2), XVecteur3(-1, 3, 2)), XVecteur3(1, 3, 2));
    EXPECT_EQ(MinLasso(v), XVecteur3(0, 0, 0));
    EXPECT_EQ(MaxLasso(v), XVecteur3(5, 1, 3));
    EXPECT_EQ(MaxLasso(v, 3), XVecteur3(5, 1, 3));

    FakeAnomalies anomalies;
    EXPECT_TRUE(MaxLasso(v, 0).EstVide());
    EXPECT_TRUE(MinLasso(v, 0).EstVide());
    // Two calls but one entry: MaxLasso on vectors reports 518, while MinLasso returns an empty
    // vector without a report. The ASSERT also protects the entries[0] reads that follow from an
    // empty list.
    ASSERT_EQ(anomalies.Codes(), std::vector<int32_t>{518});
    EXPECT_EQ(anomalies.entries[0].classe, "Fonc. Vec3");
    EXPECT_EQ(anomalies.entries[0].fichier, "PtVecBDD");
}

TEST_F(PtVecBDDTest, BoxCornersOfPoints)
{
    // On points, unlike vectors, plain Min and Max already work on each coordinate and give the
    // corners of the bounding box.
    EXPECT_EQ(Max(XPoint3(1, 5, 0), XPoint3(3, 2, 7)), XPoint3(3, 5, 7));
    EXPECT_EQ(Min(XPoint3(1, 5, 0), XPoint3(3, 2, 7)), XPoint3(1, 2, 0));
    const XPoint3 p[] = {XPoint3(1, 5, 0), XPoint3(3, 2, 7), XPoint3(-1, 9, 2), XPoint3(0, 0, -4)};
    EXPECT_EQ(MinLasso(p), XPoint3(-1, 0, -4));
    // Only the first three points count: x is the largest of 1, 3 and -1, y of 5, 2 and 9, z of 0,
    // 7 and 2.
    EXPECT_EQ(Max(p, 3), XPoint3(3, 9, 7));
    EXPECT_EQ(Min(p, 1), p[0]);

    FakeAnomalies anomalies;
    EXPECT_EQ(Min(p, 0), XPoint3());
    EXPECT_EQ(Max(p, 0), XPoint3());
    EXPECT_EQ(MinLasso(p, -2), XPoint3());
    EXPECT_EQ(MaxLasso(p, 0), XPoint3());
    // One code for each function, in the order of the four calls above; a negative count is
    // reported like zero.
    EXPECT_EQ(anomalies.Codes(), (std::vector<int32_t>{886, 887, 888, 889}));
    EXPECT_EQ(anomalies.entries[0].classe, "Fonc. Pnt3");
}

TEST_F(PtVecBDDTest, Centres)
{
    // The centre is the mean of the corners: (0 + 3 + 0) / 3 = 1 in x and in y.
    ExpectPoint(Milieu(XPoint3(0, 0, 0), XPoint3(3, 0, 0), XPoint3(0, 3, 0)), 1, 1, 0);
    const XPoint3 carre[] = {XPoint3(0, 0, 0), XPoint3(4, 0, 0), XPoint3(4, 4, 0), XPoint3(0, 4, 0)};
    ExpectPoint(Milieu(carre, 4), 2, 2, 0);
    ExpectPoint(Milieu(carre), 2, 2, 0);
    ExpectPoint(Milieu(carre, 1), 0, 0, 0);
    ExpectPoint(Milieu(carre[0], carre[2]), 2, 2, 0);

    FakeAnomalies anomalies;
    // With no points there is nothing to divide by, so the origin comes back along with a report.
    ExpectPoint(Milieu(carre, 0), 0, 0, 0);
    EXPECT_EQ(anomalies.Codes(), std::vector<int32_t>{885});
}

TEST_F(PtVecBDDTest, NormalsOfPolygons)
{
    // The first three points are aligned and only the fourth leaves the line. With 4 points a
    // normal is found, with 3 there is none (891), and with 2 there are too few points (890).
    const XPoint3 p[] = {XPoint3(0, 0, 0), XPoint3(1, 0, 0), XPoint3(2, 0, 0), XPoint3(2, 1, 0)};
    FakeAnomalies anomalies;
    EXPECT_EQ(GetNormal(p, 4), XVecteur3(0, 0, 1));
    EXPECT_TRUE(anomalies.Empty());
    EXPECT_TRUE(GetNormal(p, 3).EstVide());
    EXPECT_TRUE(GetNormal(p, 2).EstVide());
    ASSERT_EQ(anomalies.Codes(), (std::vector<int32_t>{891, 890}));
    EXPECT_EQ(anomalies.entries[0].classe, "Fonc. Pnt3");

    const XPoint3 q[] = {XPoint3(0, 0, 0), XPoint3(2, 0, 0), XPoint3(2, 2, 0), XPoint3(0, 2, 0)};
    // Normals are not brought to a fixed length: from three corners the cross product of two sides
    // of length 2 gives 4.
    EXPECT_EQ(GetNormal(q[0], q[1], q[2]), XVecteur3(0, 0, 4));
    EXPECT_EQ(GetNormal3(q), XVecteur3(0, 0, 4));
    EXPECT_EQ(GetNormal(q), XVecteur3(0, 0, 8));  // diagonals (2,2,0) × (−2,2,0)
    EXPECT_EQ(GetNormalGaranti(q[0], q[1], q[2], q[3]), XVecteur3(0, 0, 8));
    EXPECT_DOUBLE_EQ(Mixte(XVecteur3(1, 0, 0), XVecteur3(0, 2, 0), XVecteur3(0, 0, 3)), 6.0);

    XPlan plan;
    GetPlan(plan, q, 4);
    ExpectPoint(plan.fOrigine, 1, 1, 0);
    // GetPlan puts the origin at the centre of the corners and gives the normal a length of 1000,
    // whereas GetNormal returns 8 for the same square.
    EXPECT_EQ(plan.fNormal, XVecteur3(0, 0, 1000));
}

TEST_F(PtVecBDDTest, BisectorAndFractions)
{
    const double r = std::sqrt(0.5);
    const XVecteur3 b = GetDirBissectrice(XVecteur3(1, 0, 0), XVecteur3(0, 1, 0));
    EXPECT_NEAR(b.x, r, 1e-12);
    EXPECT_NEAR(b.y, r, 1e-12);
    // Beyond 90 degrees the outer bisector.
    const XVecteur3 d = GetDirBissectrice(XVecteur3(1, 0, 0), XVecteur3(-1, 0.1, 0));
    // Half the difference of the two vectors, (2, -0.1, 0) / 2. The second vector is slightly
    // longer than 1, so the exact bisector has y near -0.0498 where this gives -0.0499; the 1e-3
    // tolerance covers that gap.
    XVecteur3 attendu(1, -0.05, 0);
    attendu.Normer(1.0);
    EXPECT_NEAR(d.x, attendu.x, 1e-3);
    EXPECT_NEAR(d.y, attendu.y, 1e-3);
    EXPECT_LT(d.y, 0);

    // The last argument is a whole-number fraction of the way, with 1048576000 as the far end:
    // 524288000 is half of it, hence x = 5.
    ExpectPoint(Coupe(XPoint3(0, 0, 0), XPoint3(10, 0, 0), 524288000), 5, 0, 0);
    ExpectPoint(Coupe(XPoint3(0, 0, 0), XPoint3(10, 0, 0), 0), 0, 0, 0);
    ExpectPoint(Coupe(XPoint3(0, 0, 0), XPoint3(10, 0, 0), 1048576000), 10, 0, 0);

    // One shared coordinate is enough, and a gap of 1e-7 in y still counts as equal.
    EXPECT_TRUE(IsXYZCommun(XPoint3(1, 2, 3), XPoint3(4, 2.0000001, 6)));
    EXPECT_FALSE(IsXYZCommun(XPoint3(1, 2, 3), XPoint3(4, 5, 6)));
    EXPECT_TRUE(IsAligne(XPoint3(0, 0, 0), XPoint3(1, 1, 1), XPoint3(-2, -2, -2)));
    // IsAligne refuses a deviation of 1e-6. IsPresqueAligne below is looser: at 1000 from the
    // first point it accepts 0.0001 and refuses 0.01.
    EXPECT_FALSE(IsAligne(XPoint3(0, 0, 0), XPoint3(1, 1, 1), XPoint3(2, 2, 2.000001)));
    EXPECT_TRUE(IsPresqueAligne(XPoint3(0, 0, 0), XPoint3(1000, 0, 0), XPoint3(-1000, 0.0001, 0)));
    EXPECT_FALSE(IsPresqueAligne(XPoint3(0, 0, 0), XPoint3(1000, 0, 0), XPoint3(1000, 0.01, 0)));
    EXPECT_DOUBLE_EQ(Distance(XPoint2(1, 1), XPoint2(4, 5)), 5.0);
}

TEST_F(PtVecBDDTest, BowTies)
{
    // Sides p1-p2 and p3-p4 are the two diagonals of the unit square and cross. Exchanging p2 and
    // p3 in place undoes the crossing, and the answer 1 stands for that exchange.
    XPoint3 p1(0, 0, 0), p2(1, 1, 0), p3(1, 0, 0), p4(0, 1, 0);
    EXPECT_TRUE(EstPapillon(p1, p2, p3, p4));
    EXPECT_EQ(EnlevePapillon(p1, p2, p3, p4), 1);
    EXPECT_EQ(p2, XPoint3(1, 0, 0));
    EXPECT_EQ(p3, XPoint3(1, 1, 0));
    EXPECT_FALSE(EstPapillon(p1, p2, p3, p4));

    // Here the crossing sides are b-c and d-a, so c and d are exchanged and the answer is 3. A
    // second call finds no crossing, answers 0 and leaves the points alone.
    XPoint3 a(0, 0, 0), b(1, 0, 0), c(0, 1, 0), d(1, 1, 0);
    EXPECT_EQ(EnlevePapillon(a, b, c, d), 3);
    EXPECT_EQ(c, XPoint3(1, 1, 0));
    EXPECT_EQ(d, XPoint3(0, 1, 0));
    EXPECT_EQ(EnlevePapillon(a, b, c, d), 0);
    EXPECT_EQ(c, XPoint3(1, 1, 0));
}

TEST_F(PtVecBDDTest, ConcaveCorners)
{
    EXPECT_EQ(LigneConcave(XPoint3(0, 0, 0), XPoint3(2, 1, 0), XPoint3(4, 0, 0), XPoint3(2, 4, 0)), 1);
    // The same dart started one corner later: its dent (2, 1) moves from second to first place and
    // the answer from 1 to 2, so the answer is not the index of the corner. A convex face gives 0,
    // a bow tie -1 with a report.
    EXPECT_EQ(LigneConcave(XPoint3(2, 1, 0), XPoint3(4, 0, 0), XPoint3(2, 4, 0), XPoint3(0, 0, 0)), 2);
    EXPECT_EQ(LigneConcave(XPoint3(0, 0, 0), XPoint3(1, 0, 0), XPoint3(1, 1, 0), XPoint3(0, 1, 0)), 0);
    FakeAnomalies anomalies;
    EXPECT_EQ(LigneConcave(XPoint3(0, 0, 0), XPoint3(1, 1, 0), XPoint3(1, 0, 0), XPoint3(0, 1, 0)), -1);
    ASSERT_EQ(anomalies.Codes(), std::vector<int32_t>{893});
    EXPECT_EQ(anomalies.entries[0].classe, "Fonc. groupe XPnt3");
}

TEST_F(PtVecBDDTest, CoherentFaces)
{
    struct Cas {
        XPoint3 q[4];
        int32_t proches;
        bool coherent;
    };
    // proches counts short sides, not close pairs: in the second row three corners coincide, yet
    // only two sides have no length. A face is also refused when a corner is 5 off the plane (0.05
    // passes) or when it has a dent, as in the last row.
    const Cas cas[] = {
        {{XPoint3(0, 0, 0), XPoint3(100, 0, 0), XPoint3(100, 100, 0), XPoint3(0, 100, 0)}, 0, true},
        {{XPoint3(0, 0, 0), XPoint3(0, 0, 0), XPoint3(0, 0, 0), XPoint3(100, 100, 0)}, 2, false},
        {{XPoint3(0, 0, 0), XPoint3(1, 0, 0), XPoint3(1, 1, 0), XPoint3(0, 1, 0)}, 4, false},
        {{XPoint3(0, 0, 0), XPoint3(100, 0, 0), XPoint3(100, 100, 0), XPoint3(0, 100, 5)}, 0, false},
        {{XPoint3(0, 0, 0), XPoint3(100, 0, 0), XPoint3(100, 100, 0), XPoint3(0, 100, 0.05)}, 0, true},
        {{XPoint3(0, 0, 0), XPoint3(200, 100, 0), XPoint3(400, 0, 0), XPoint3(200, 400, 0)}, 0, false},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(GetNombreProche(c.q), c.proches);
        EXPECT_EQ(IsCoherent(c.q), c.coherent);
        EXPECT_EQ(IsCoherent(c.q[0], c.q[1], c.q[2], c.q[3]), c.coherent);
    }
    // Three aligned corners count as coplanar with anything.
    EXPECT_TRUE(EstPresqueCoplanaire(XPoint3(0, 0, 0), XPoint3(1, 0, 0), XPoint3(2, 0, 0),
                                     XPoint3(5, 5, 5)));
}

TEST_F(PtVecBDDTest, SortSegmentsByHeight)
{
    XPoint3 s[3][2] = {{XPoint3(0, 5, 0), XPoint3(0, 0, 0)},
                       {XPoint3(1, 1, 0), XPoint3(1, 9, 0)},
                       {XPoint3(2, 1, 0), XPoint3(2, 3, 0)}};
    // Segments move whole and keep the order of their ends: starting heights 5, 1, 1 become 1, 1,
    // 5, and the falling segment still runs from 5 to 0. Of the two that start at 1, the one
    // ending at 3 is expected first.
    TriSurY(s, 3);
    EXPECT_EQ(s[0][1].y, 3);
    EXPECT_EQ(s[0][0].x, 2);
    EXPECT_EQ(s[1][1].y, 9);
    EXPECT_EQ(s[2][0].y, 5);
    EXPECT_EQ(s[2][1].y, 0);

    XPoint3 a(1, 2, 3), b(4, 5, 6);
    Swap(a, b);
    EXPECT_EQ(a, XPoint3(4, 5, 6));
    XVecteur3 u(1, 0, 0), v(0, 1, 0);
    Swap(u, v);
    EXPECT_EQ(u, XVecteur3(0, 1, 0));
}

}  // namespace

namespace {

// The report keeps one entry per source position (line and file): two
// different anomalies must never share a position, or the second would be
// counted under the first.
TEST(AnomaliesOfTheDoubleKernel, EachOperationReportsFromItsOwnPosition)
{
    FakeAnomalies anomalies;
    const XPoint3 p3[] = {XPoint3(0, 0, 0), XPoint3(1, 0, 0), XPoint3(2, 0, 0)};
    const XVecteur3 v3[] = {XVecteur3(1, 0, 0)};
    const XPoint2 p2[] = {XPoint2(0, 0)};
    const XVecteur2 v2[] = {XVecteur2(1, 0)};
    const double w[] = {1.0};

    MaxLasso(v3, 0);
    Milieu(p3, 0);
    Min(p3, 0);
    Max(p3, 0);
    MinLasso(p3, 0);
    MaxLasso(p3, 0);
    GetNormal(p3, 2);
    GetNormal(p3, 3);
    LigneConcave(XPoint3(0, 0, 0), XPoint3(1, 1, 0), XPoint3(1, 0, 0), XPoint3(0, 1, 0));

    XPoint3 p;
    p.Barycentre(p3, w, 0);
    XVecteur3 b(5, 30, 0);
    b.Limiter(XVecteur3(0, 10, 10));
    // Adding a number to a vector, or subtracting one from the other, is reported as well, with a
    // separate code for each operator form.
    XVecteur3 v(1, 2, 3);
    (void)(v + 1.0);
    (void)(v - 1.0);
    v += 1.0;
    v -= 1.0;
    (void)(1.0 - v);

    XPoint2 q;
    q.Barycentre(p2, w, 0);
    Max(p2, 0);
    MinLasso(p2, 0);
    MaxLasso(p2, 0);
    Min(v2, 0);
    Max(v2, 0);
    MinLasso(v2, 0);
    MaxLasso(v2, 0);
    XVecteur2 u(1, 2);
    (void)(u - 1.0);
    (void)(u + 1.0);
    u -= 1.0;
    (void)(1.0 - u);
    (void)(1.0 + u);

    // These codes follow the order of the calls above, so a call added or moved there needs the
    // same change here.
    const std::vector<int32_t> attendus = {518, 885, 886, 887, 888, 889, 890, 891, 893,
                                           506, 517, 907, 614, 616, 617, 618,
                                           498, 499, 500, 501, 502, 503, 504, 505,
                                           609, 610, 611, 612, 613};
    ASSERT_EQ(anomalies.Codes(), attendus);
    // Each pair is compared once. The same line number in two different files is allowed; only
    // line and file together identify a position.
    for (size_t i = 0; i < anomalies.entries.size(); ++i) {
        for (size_t j = i + 1; j < anomalies.entries.size(); ++j) {
            const auto& a = anomalies.entries[i];
            const auto& c = anomalies.entries[j];
            EXPECT_FALSE(a.ligne == c.ligne && a.fichier == c.fichier)
                << a.code << " and " << c.code << " share " << a.fichier << ":" << a.ligne;
        }
    }
}

}  // namespace
