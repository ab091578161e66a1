/*
 * Checks the point-in-polygon test, as a yes or no and as a code, against outlines worked by hand
 * and then against an independent ray casting. Code 0x10 means inside or on the outline; 0x1, 0x2,
 * 0x4 and 0x8 mean left of, right of, below and above the bounding box, and can combine; 0 means
 * within the box but outside the outline. Small wrappers turn a vertex vector into the pointer and
 * count the functions take, and tables of points hold both expected answers. The random comparison
 * skips points near the outline, where the two methods may differ.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "geometry/PtInOnRgn.h"

namespace {

const std::vector<XPoint2> kCarre = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const std::vector<XPoint2> kL = {{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}};

bool Dans(const std::vector<XPoint2>& poly, double x, double y)
{
    XPoint2 P(x, y);
    // The count is 16 bits wide, so a test outline must not exceed 65535 vertices.
    return PtInOnRgn(&P, poly.data(), static_cast<uint16_t>(poly.size()));
}

uint16_t Code(const std::vector<XPoint2>& poly, double x, double y)
{
    XPoint2 P(x, y);
    return PtOutRgn(&P, poly.data(), static_cast<uint16_t>(poly.size()));
}

// dans is the answer expected from PtInOnRgn and code the one from PtOutRgn; in the tables dans is
// true exactly where code is 0x10.
struct Cas {
    double x, y;
    bool dans;
    uint16_t code;
};

}  // namespace

TEST(PtInOnRgnTest, SquareInsideEdgesVerticesAndBox)
{
    // (-1, 11) is left of x = 0 and above y = 10, so its code is 0x1 | 0x8 = 0x9. (10.5, 5) is
    // only half a unit from an edge but fails the box test: the margin that accepts (9.4, 9.6)
    // does not reach outside the box.
    const Cas cas[] = {
        {5, 5, true, 0x10},
        {10, 5, true, 0x10},    // on an edge
        {5, 0, true, 0x10},
        {0, 0, true, 0x10},     // on a vertex
        {10, 10, true, 0x10},
        {9.4, 9.6, true, 0x10}, // less than a unit from (10, 10): on it
        {10.5, 5, false, 0x2},  // box test
        {-1, 11, false, 0x9},
        {5, -3, false, 0x4},
        {20, 20, false, 0xA},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(Dans(kCarre, c.x, c.y), c.dans) << c.x << "," << c.y;
        EXPECT_EQ(Code(kCarre, c.x, c.y), c.code) << c.x << "," << c.y;
    }
}

TEST(PtInOnRgnTest, ARepeatedClosingVertexIsIgnored)
{
    std::vector<XPoint2> ferme = kCarre;
    ferme.push_back(XPoint2(0, 0));
    // The closing edge from (0, 0) to itself has no length and must change neither answer, whether
    // the point is on a corner, on an edge, inside or outside.
    for (double x : {-1.0, 0.0, 3.0, 5.0, 10.0}) {
        for (double y : {0.0, 5.0, 9.9, 10.0, 12.0}) {
            EXPECT_EQ(Dans(ferme, x, y), Dans(kCarre, x, y)) << x << "," << y;
            EXPECT_EQ(Code(ferme, x, y), Code(kCarre, x, y)) << x << "," << y;
        }
    }
}

TEST(PtInOnRgnTest, LShapeConcaveCorner)
{
    const Cas cas[] = {
        {7, 7, false, 0},       // inside the box, outside the outline
        {2, 8, true, 0x10},
        {4, 7, true, 0x10},     // on the inner edges
        {7, 4, true, 0x10},
        {4, 4, true, 0x10},     // on the inner vertex
        {2, 2, true, 0x10},
        {8, 2, true, 0x10},
        {4.5, 4.5, true, 0x10}, // less than a unit from (4, 4)
        {5.5, 5.5, false, 0},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(Dans(kL, c.x, c.y), c.dans) << c.x << "," << c.y;
        EXPECT_EQ(Code(kL, c.x, c.y), c.code) << c.x << "," << c.y;
    }
}

TEST(PtInOnRgnTest, DiagonalEdgesCrossTwoHalfAxes)
{
    // A diamond: every edge jumps between opposite quadrants of its centre.
    const std::vector<XPoint2> losange = {{10, 0}, {20, 10}, {10, 20}, {0, 10}};
    // (3, 10) and (17, 10) are level with the vertices (0, 10) and (20, 10), where a crossing
    // could be missed or counted twice. (3, 3) passes the box test, so only the outline rejects it
    // and the code is 0.
    const Cas cas[] = {
        {10, 10, true, 0x10},
        {14, 11, true, 0x10},
        {15, 5, true, 0x10},    // on the edge (10, 0)-(20, 10)
        {3, 10, true, 0x10},    // level with two vertices
        {17, 10, true, 0x10},
        {5, 15, true, 0x10},    // on the edge (10, 20)-(0, 10)
        {3, 3, false, 0},
        {17, 17, false, 0},
        {18, 3, false, 0},
        {2, 17, false, 0},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(Dans(losange, c.x, c.y), c.dans) << c.x << "," << c.y;
        EXPECT_EQ(Code(losange, c.x, c.y), c.code) << c.x << "," << c.y;
    }
}

TEST(PtInOnRgnTest, ClockwiseOutlineAndCallerBox)
{
    // The same vertices in reverse order: the answers must not depend on the direction of the
    // outline.
    std::vector<XPoint2> horaire(kL.rbegin(), kL.rend());
    EXPECT_TRUE(Dans(horaire, 2, 8));
    EXPECT_FALSE(Dans(horaire, 7, 7));
    EXPECT_TRUE(Dans(horaire, 4, 7));

    // The five-argument forms trust the caller's box.
    XPoint2 P(5, 5), lo(0, 0), hi(4, 4);
    // (5, 5) is inside the square but beyond hi in both x and y, so the box alone decides and both
    // bits are set.
    EXPECT_FALSE(PtInOnRgn(&P, kCarre.data(), 4, &lo, &hi));
    EXPECT_EQ(PtOutRgn(&P, kCarre.data(), 4, &lo, &hi), 0x2 | 0x8);
    XPoint2 Q(2, 2);
    EXPECT_TRUE(PtInOnRgn(&Q, kCarre.data(), 4, &lo, &hi));
    EXPECT_EQ(PtOutRgn(&Q, kCarre.data(), 4, &lo, &hi), 0x10);
}

TEST(PtInOnRgnTest, TwoVerticesHoldOnlyTheirEdge)
{
    const std::vector<XPoint2> segment = {{0, 0}, {10, 10}};
    EXPECT_TRUE(Dans(segment, 5, 5));
    EXPECT_TRUE(Dans(segment, 0, 0));
    EXPECT_TRUE(Dans(segment, 10, 10));
    // (7, 2) is within the box, so the edge itself has to reject it.
    EXPECT_FALSE(Dans(segment, 7, 2));
    const std::vector<XPoint2> horizontal = {{0, 0}, {10, 0}};
    EXPECT_TRUE(Dans(horizontal, 3, 0));
}

TEST(PtInOnRgnTest, DegenerateOutlinesHoldOnlyTheirPoint)
{
    const std::vector<XPoint2> un = {{3, 3}};
    EXPECT_TRUE(Dans(un, 3, 3));
    EXPECT_FALSE(Dans(un, 3.5, 3.5));  // outside the one-point box
    EXPECT_FALSE(Dans(un, 4, 3));
    EXPECT_EQ(Code(un, 3, 3), 0x10);
    EXPECT_EQ(Code(un, 4, 3), 0x2);

    const std::vector<XPoint2> deux = {{3, 3}, {3, 3}};
    EXPECT_TRUE(Dans(deux, 3, 3));
    EXPECT_EQ(Code(deux, 3, 4), 0x8);

    XPoint2 P(0, 0);
    EXPECT_FALSE(PtInOnRgn(&P, nullptr, 0));
    // An empty outline gives 0, the same code as a point in the box but outside the outline, so 0
    // alone does not tell them apart.
    EXPECT_EQ(PtOutRgn(&P, nullptr, 0), 0);
}

TEST(PtInOnRgnTest, FarCoordinatesDoNotOverflowTheOffsets)
{
    // 1e15 is past the 32-bit range, and the product of two such offsets, 1e30, is past the 64-bit
    // one.
    const std::vector<XPoint2> grand = {{-1e15, -1e15}, {1e15, -1e15}, {1e15, 1e15}, {-1e15, 1e15}};
    EXPECT_TRUE(Dans(grand, 0, 0));
    EXPECT_TRUE(Dans(grand, 123456789.0, -987654321.0));
}

namespace {

// Even-odd ray casting towards +x, for points well away from the outline.
bool RayonPair(const std::vector<XPoint2>& poly, const XPoint2& P)
{
    bool dedans = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const XPoint2& a = poly[i];
        const XPoint2& b = poly[j];
        // A vertex level with P counts as below it for both of its edges, so an outline passing
        // through that height is crossed once. A horizontal edge never gets in, which keeps the
        // division below from having a zero divisor.
        if ((a.y > P.y) != (b.y > P.y)) {
            const double x = a.x + (P.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (x > P.x) dedans = !dedans;
        }
    }
    return dedans;
}

double DistanceAuBord(const std::vector<XPoint2>& poly, const XPoint2& P)
{
    double d = 1e300;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const double ux = poly[i].x - poly[j].x, uy = poly[i].y - poly[j].y;
        const double vx = P.x - poly[j].x, vy = P.y - poly[j].y;
        // t places the foot of the perpendicular on the edge, 0 at poly[j] and 1 at poly[i]; the
        // clamp then picks the nearer end when the foot falls beyond it. Neighbouring vertices
        // must differ, or this divides zero by zero.
        double t = (ux * vx + uy * vy) / (ux * ux + uy * uy);
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        d = std::fmin(d, std::hypot(vx - t * ux, vy - t * uy));
    }
    return d;
}

}  // namespace

TEST(PtInOnRgnTest, AgreesWithRayCastingAwayFromTheOutline)
{
    // Star-shaped outlines of integer vertices with random radii: concave
    // corners and edges in every direction. Truncating the offsets moves
    // each vertex by less than a unit, so points two units or more from the
    // outline keep their answer.
    std::mt19937 gen(12345);
    std::uniform_real_distribution<double> rayon(100.0, 1000.0);
    std::uniform_real_distribution<double> coord(-1100.0, 1100.0);
    int compares = 0;
    for (int k = 0; k < 40; ++k) {
        const int n = 3 + k % 25;
        std::vector<XPoint2> poly;
        for (int i = 0; i < n; ++i) {
            const double a = 2.0 * 3.141592653589793 * i / n;
            const double r = rayon(gen);
            poly.emplace_back(std::round(r * std::cos(a)), std::round(r * std::sin(a)));
        }
        for (int q = 0; q < 300; ++q) {
            const XPoint2 P(coord(gen), coord(gen));
            if (DistanceAuBord(poly, P) < 2.0) continue;
            ++compares;
            ASSERT_EQ(PtInOnRgn(&P, poly.data(), static_cast<uint16_t>(n)), RayonPair(poly, P))
                << "outline " << k << " point " << P.x << "," << P.y;
        }
    }
    // 40 outlines of 300 points make 12000 tries. Skipping 2000 or more fails here, so the test
    // cannot pass by comparing almost nothing.
    EXPECT_GT(compares, 10000);
}
