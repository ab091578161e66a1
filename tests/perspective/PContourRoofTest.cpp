/*
 * Roofs small polygons and checks the limits, panes and return codes that come out. A test gives
 * Init an outline and an inner array of the same length, may ask GetLimite for the offset at which
 * an edge or a pair of edges closes up, then lets GetToutPan build the roof. The panes reach the
 * test through a recording service, which the fixture installs globally before each test and
 * removes after it. The roofs use a slope of 45 degrees, so height equals inward offset and the
 * expected apexes can be read off the plan.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "perspective/Attribut.h"
#include "perspective/BilanPers.h"
#include "perspective/PContourRoof.h"
#include "perspective/ServicesBDDPers.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// One unit of the cases below, well above the point tolerance.
constexpr double U = 1000;

XPoint3 P(double x, double y, double z = 0) {
    return XPoint3(x * U, y * U, z * U);
}

// Collects the panes and edges of a roof; refuses panes past a capacity.
class Toit : public ServicesBDDPers {
public:
    uint32_t TailleSeg() override { return 0; }
    uint32_t TaillePntB() override { return 0; }
    uint32_t TailleMultiFace(int32_t, int32_t, int32_t, int32_t) override { return 0; }
    bool AjouteSeg(BaseDD*, const XPoint3&, const XPoint3&, const Attribut&) override { return true; }
    bool AjoutePntB(BaseDD*, const XPoint3&, double, const Attribut&) override { return true; }
    // A null mesh is enough because the Ajouter methods here ignore the pointer they are given.
    MultiFace* GetMultiFace(BaseDD*, uint32_t, const Attribut&) override { return nullptr; }
    int32_t SetNbPSFMini(MultiFace*) override { return 0; }
    void AjouterSegment(MultiFace*, const XPoint3& a, const XPoint3& b) override { segments.push_back({a, b}); }
    // Returning false stands for a full mesh: with capacite at 2, the third pane is refused and
    // not stored.
    bool AjouterFacette4(MultiFace*, const XPoint3* q) override {
        if (static_cast<int32_t>(pans.size()) >= capacite)
            return false;
        pans.push_back({q[0], q[1], q[2], q[3]});
        return true;
    }
    void AjouterMultiFace(BaseDD*, MultiFace*, const Attribut&) override {}

    struct Pan {
        XPoint3 p[4];
    };
    struct Seg {
        XPoint3 a, b;
    };
    std::vector<Pan> pans;
    std::vector<Seg> segments;
    int32_t capacite = 1000;
};

class PContourRoofTest : public ::testing::Test {
protected:
    // The services pointer is global, so TearDown clears it before toit is destroyed with the
    // fixture.
    void SetUp() override { SetServicesBDDPers(&toit); }
    void TearDown() override { SetServicesBDDPers(nullptr); }
    Toit toit;
};

void ExpectPres(const XPoint3& a, const XPoint3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-6 * U);
    EXPECT_NEAR(a.y, b.y, 1e-6 * U);
    EXPECT_NEAR(a.z, b.z, 1e-6 * U);
}

bool Distincts(const XPoint3& a, const XPoint3& b) {
    return Distance(a, b) > 1e-6 * U;
}

// Compares each corner with the one before it, and the last one also with the first. When the two
// upper corners meet at an apex the result is 3: corners 1 and 2 each add one to the initial 1,
// and corner 3 equals corner 2 and adds none.
int NbCoinsDistincts(const Toit::Pan& p) {
    int n = 1;
    for (int i = 1; i < 4; ++i)
        if (Distincts(p.p[i], p.p[i - 1]) && (i < 3 || Distincts(p.p[3], p.p[0])))
            ++n;
    return n;
}

TEST_F(PContourRoofTest, SquareGivesFourTrianglesMeetingAtTheCentre) {
    for (bool trigo : {true, false}) {
        // The recorder outlives one pass of the loop, so the panes of the first sense would
        // otherwise be counted with the second.
        toit.pans.clear();
        std::vector<XPoint3> pts = trigo ? std::vector<XPoint3>{P(0, 0), P(2, 0), P(2, 2), P(0, 2)}
                                         : std::vector<XPoint3>{P(0, 0), P(0, 2), P(2, 2), P(2, 0)};
        XPoint3 interne[4];
        PContourRoof roof;
        roof.Init(pts.data(), interne, 4);
        EXPECT_NEAR(roof.GetLimite(), 1 * U, 1e-6 * U);
        EXPECT_EQ(roof.GetToutPan(nullptr, kPi / 4), PContourRoof::kFait);
        ASSERT_EQ(toit.pans.size(), 4u) << trigo;
        for (const auto& pan : toit.pans) {
            EXPECT_EQ(NbCoinsDistincts(pan), 3);
            // A triangular pane is still stored as four corners, with the apex given twice.
            ExpectPres(pan.p[2], P(1, 1, 1));
            ExpectPres(pan.p[3], P(1, 1, 1));
            EXPECT_EQ(pan.p[0].z, 0);
        }
        EXPECT_EQ(toit.segments.size() % 3, 0u);
    }
}

TEST_F(PContourRoofTest, RectangleRidgeRunsAlongTheMiddle) {
    XPoint3 pts[4] = {P(0, 0), P(4, 0), P(4, 2), P(0, 2)};
    XPoint3 interne[4];
    PContourRoof roof;
    roof.Init(pts, interne, 4);
    // The short edges vanish at 1, the panes of the long ones meet there.
    EXPECT_NEAR(roof.GetLimite(1), 1 * U, 1e-6 * U);
    // At right-angled corners an edge loses twice the offset, so the edge of length 4 lasts until
    // 2 and the one of length 2 until 1.
    EXPECT_NEAR(roof.GetLimite(0), 2 * U, 1e-6 * U);
    // With two indices the question is about a pair of edges: the long sides are 2 apart and each
    // moves in by 1.
    EXPECT_NEAR(roof.GetLimite(2, 0), 1 * U, 1e-6 * U);
    EXPECT_EQ(roof.GetToutPan(nullptr, kPi / 4), PContourRoof::kFait);
    ASSERT_EQ(toit.pans.size(), 4u);
    int triangles = 0, trapezes = 0;
    for (const auto& pan : toit.pans)
        (NbCoinsDistincts(pan) == 3 ? triangles : trapezes)++;
    EXPECT_EQ(triangles, 2);
    EXPECT_EQ(trapezes, 2);
    // The pane of the first long edge rises to the ridge (3,1)-(1,1).
    ExpectPres(toit.pans[0].p[2], P(3, 1, 1));
    // Corner 2 stands over the end of the edge and corner 3 over its start, so the four corners go
    // round the pane without crossing.
    ExpectPres(toit.pans[0].p[3], P(1, 1, 1));
    // Nothing of the inner outline is left to roof.
    EXPECT_LT(roof.GetNbPoint(), 3);
}

TEST_F(PContourRoofTest, TriangleRisesToItsIncentre) {
    // The first and the last edge of a pass are neighbours: their panes
    // share a hip and do not end the pass where they start.
    const std::vector<std::vector<XPoint3>> triangles = {
        {P(0, 0), P(4, 0), P(0, 3)},
        {P(0, 0), P(3, 0), P(1.5, 2.6)},
        {P(0, 0), P(2, 0), P(1, std::sqrt(3.0))},
    };
    for (const auto& t : triangles) {
        // The incentre, weighted by the opposite sides, and the inradius.
        const double a = Distance(t[1], t[2]), b = Distance(t[2], t[0]), c = Distance(t[0], t[1]);
        // This is the whole perimeter, hence the factor 2 in r. For the first triangle, in units
        // of U, the sides a, b and c are 5, 3 and 4, s is 12 and the area 6, which gives the
        // centre (1, 1) and r = 1.
        const double s = a + b + c;
        const XPoint3 centre((a * t[0].x + b * t[1].x + c * t[2].x) / s, (a * t[0].y + b * t[1].y + c * t[2].y) / s,
                             0);
        const double aire = 0.5 * std::fabs((t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y));
        const double r = 2 * aire / s;
        for (bool inverse : {false, true}) {
            SCOPED_TRACE(testing::Message() << t[2].x << " " << t[2].y << " " << inverse);
            toit.pans.clear();
            std::vector<XPoint3> pts = t;
            if (inverse)
                std::swap(pts[0], pts[2]);
            XPoint3 interne[3];
            PContourRoof roof;
            roof.Init(pts.data(), interne, 3);
            EXPECT_NEAR(roof.GetLimite(), r, 1e-3 * U);
            EXPECT_EQ(roof.GetToutPan(nullptr, kPi / 4), PContourRoof::kFait);
            ASSERT_EQ(toit.pans.size(), 3u);
            for (const auto& pan : toit.pans) {
                EXPECT_EQ(NbCoinsDistincts(pan), 3);
                ExpectPres(pan.p[2], XPoint3(centre.x, centre.y, r));
            }
        }
    }
}

TEST_F(PContourRoofTest, ElargirGrowsTheOutlineAroundTheSameCentre) {
    XPoint3 pts[4] = {P(0, 0), P(2, 0), P(2, 2), P(0, 2)};
    XPoint3 interne[4];
    PContourRoof roof;
    roof.Init(pts, interne, 4);
    // Elargir moves the corners in the caller's own array, which is why pts is read afterwards.
    // Each side goes out by 0.5, taking 0 to -0.5 and 2 to 2.5.
    roof.Elargir(0.5 * U);
    ExpectPres(pts[0], P(-0.5, -0.5));
    ExpectPres(pts[1], P(2.5, -0.5));
    ExpectPres(pts[2], P(2.5, 2.5));
    ExpectPres(pts[3], P(-0.5, 2.5));
}

TEST_F(PContourRoofTest, InnerPointOfAConvexCornerIsInsideForBothSenses) {
    XPoint3 a[5] = {P(0, 0), P(4, 0), P(4, 3), P(2, 1), P(0, 3)};  // corner 3 reflex
    // The same outline backwards: corner i of a is corner 4 - i of b, so 0 pairs with 4 and the
    // reflex corner 3 with 1.
    XPoint3 b[5] = {P(0, 3), P(2, 1), P(4, 3), P(4, 0), P(0, 0)};
    XPoint3 ia[5], ib[5];
    PContourRoof ra, rb;
    ra.Init(a, ia, 5);
    rb.Init(b, ib, 5);
    ExpectPres(ra.GetPointInterne(0, 0.5 * U, 0), P(0.5, 0.5));
    ExpectPres(rb.GetPointInterne(4, 0.5 * U, 0), P(0.5, 0.5));
    // The reflex corner moves away from the notch, into the polygon.
    EXPECT_LT(ra.GetPointInterne(3, 0.5 * U, 0).y, 1 * U);
    EXPECT_LT(rb.GetPointInterne(1, 0.5 * U, 0).y, 1 * U);
}

TEST_F(PContourRoofTest, CollinearOutlineYieldsNoPane) {
    XPoint3 pts[3] = {P(0, 0), P(1, 0), P(2, 0)};
    XPoint3 interne[3];
    PContourRoof roof;
    roof.Init(pts, interne, 3);
    // A degenerate outline ends with the same code as a finished roof; the empty pane list is what
    // tells them apart.
    EXPECT_EQ(roof.GetToutPan(nullptr, kPi / 4), PContourRoof::kFait);
    EXPECT_TRUE(toit.pans.empty());
}

TEST_F(PContourRoofTest, LShapeIsRoofedWhole) {
    // The reflex corner (2, 2) moves in along the diagonal and meets the bisector of (0, 0) at (1,
    // 1), so the height stops at 1 there, as it does in the wings.
    XPoint3 pts[6] = {P(0, 0), P(6, 0), P(6, 2), P(2, 2), P(2, 6), P(0, 6)};
    XPoint3 interne[6];
    PContourRoof roof;
    roof.Init(pts, interne, 6);
    EXPECT_EQ(roof.GetToutPan(nullptr, kPi / 4), PContourRoof::kFait);
    // Every edge carries a pane, and every pane stays within the outline's
    // box and rises no higher than half the wing's width.
    ASSERT_GE(toit.pans.size(), 6u);
    for (const auto& pan : toit.pans)
        for (const auto& p : pan.p) {
            EXPECT_GE(p.x, -1e-6 * U);
            EXPECT_LE(p.x, 6 * U + 1e-6 * U);
            EXPECT_LE(p.z, 1 * U + 1e-6 * U);
        }
}

TEST_F(PContourRoofTest, FullMeshEndsTheRoofWithANonZeroCode) {
    // The rectangle needs four panes, so the mesh fills up halfway through the roof.
    toit.capacite = 2;
    XPoint3 pts[4] = {P(0, 0), P(4, 0), P(4, 2), P(0, 2)};
    XPoint3 interne[4];
    PContourRoof roof;
    roof.Init(pts, interne, 4);
    EXPECT_EQ(roof.GetToutPan(nullptr, kPi / 4), PContourRoof::kPlein);
}

}  // namespace

