#include "views/Photo.h"

#include <gtest/gtest.h>

#include <memory>

#include "fakes/FichierChunk.h"
#include "geometry/Plan.h"
#include "geometry/Projection.h"

namespace {

using PhotoTest = FichierChunk;

TEST_F(PhotoTest, DefaultWritesItsSeventyTwoBytesAndReadsBack) {
    Photo p;
    int32_t size = 0;
    p.DoNeedDiskSpace(size);
    EXPECT_EQ(size, 72);
    {
        TKivFile f;
        Nouveau(f);
        EXPECT_EQ(p.Write(&f), 0);
        f.CloseDataFork();
    }
    auto b = Octets();
    ASSERT_EQ(b.size(), 72u);
    for (size_t i = 0; i < 48; ++i)
        EXPECT_EQ(b[i], 0) << i;
    EXPECT_EQ(Mot(b, 48), 1u);
    EXPECT_EQ(Mot(b, 52), 5000u);
    for (size_t i = 56; i < 72; ++i)
        EXPECT_EQ(b[i], 0) << i;

    Photo q(XPoint3(9, 9, 9), XPoint3(8, 8, 8), 3, 4, XPoint2(7, 7));
    TKivFile f;
    Ouvre(f);
    EXPECT_EQ(q.Read(&f), 0);
    EXPECT_TRUE(q == p);
}

TEST_F(PhotoTest, ValuesRoundTripAndShortRecordFails) {
    Photo p(XPoint3(1.5, -2, 3), XPoint3(10, 20, 30.25), 1, 100, XPoint2(-4, 5.5));
    {
        TKivFile f;
        Nouveau(f);
        EXPECT_EQ(p.Write(&f), 0);
    }
    {
        Photo q;
        TKivFile f;
        Ouvre(f);
        EXPECT_EQ(q.Read(&f), 0);
        EXPECT_TRUE(q == p);
        EXPECT_EQ(q.GetObs().z, 30.25);
        EXPECT_EQ(q.GetDenominateur(), 100);
    }
    Tronque(60);
    Photo q;
    TKivFile f;
    Ouvre(f);
    EXPECT_NE(q.Read(&f), 0);
    EXPECT_EQ(q.GetNumerateur(), 1);  // the fields before the failure were read
    EXPECT_EQ(q.GetCible().x, 1.5);
}

}  // namespace

namespace {

// Eye coordinates of a world point under a column-major matrix.
XPoint3 Applique(const double m[16], double x, double y, double z) {
    return XPoint3(m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
                   m[2] * x + m[6] * y + m[10] * z + m[14]);
}

TEST(PhotoMatrices, PlanViewScalesAndLooksDown) {
    Photo p;  // 1/5000
    double m[16];
    ASSERT_TRUE(p.MatriceVue(0, m));
    EXPECT_DOUBLE_EQ(m[0], 0.0004);
    EXPECT_DOUBLE_EQ(m[5], 0.0004);
    EXPECT_DOUBLE_EQ(m[10], 0.0004);
    EXPECT_DOUBLE_EQ(m[14], -40.0);  // the eye 100000 above
    EXPECT_EQ(m[15], 1.0);
}

TEST(PhotoMatrices, SightsShowTheViewAsItsDrawing) {
    double m[16];
    // Looking along -X at the origin: world Y to the right, Z up.
    Photo cote(XPoint3(0, 0, 0), XPoint3(1000, 0, 0), 1, 2, XPoint2());
    ASSERT_TRUE(cote.MatriceVue(1, m));
    EXPECT_GT(Applique(m, 0, 10, 0).x, 0);
    EXPECT_GT(Applique(m, 0, 0, 10).y, 0);
    EXPECT_LT(Applique(m, 0, 0, 0).z, 0);  // the target lies ahead
    // Straight down: X to the right, Y up.
    Photo bas(XPoint3(0, 0, 0), XPoint3(0, 0, 500), 1, 2, XPoint2());
    ASSERT_TRUE(bas.MatriceVue(3, m));
    EXPECT_GT(Applique(m, 10, 0, 0).x, 0);
    EXPECT_GT(Applique(m, 0, 10, 0).y, 0);
    // Straight up: -X to the right, Y up, as the drawing of that view.
    Photo haut(XPoint3(0, 0, 500), XPoint3(0, 0, 0), 1, 2, XPoint2());
    ASSERT_TRUE(haut.MatriceVue(3, m));
    EXPECT_GT(Applique(m, -10, 0, 0).x, 0);
    EXPECT_GT(Applique(m, 0, 10, 0).y, 0);
    // No sight at all.
    Photo rien(XPoint3(1, 1, 1), XPoint3(1, 1, 1), 1, 2, XPoint2());
    EXPECT_FALSE(rien.MatriceVue(1, m));
    EXPECT_EQ(m[0], 1.0);
    EXPECT_EQ(m[12], 0.0);
}

// The OpenGL picture of a parallel view is its 2D drawing scaled: the eye
// coordinates of a point are the scale times the view coordinates that the
// viewpoint's own projection gives it.
TEST(PhotoMatrices, ParallelViewMatchesItsProjection) {
    const XPoint3 cible(100, -200, 50);
    const XPoint3 obs[] = {{4000, -3000, 2500}, {100, -200, 900}, {100, -200, -900}, {-700, -200, 50}};
    XPlan plan;
    plan.Init(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));
    for (const XPoint3& o : obs) {
        Photo p(cible, o, 1, 50, XPoint2());
        double m[16];
        ASSERT_TRUE(p.MatriceVue(1, m));
        std::unique_ptr<Projection> proj = p.InitProjection(1, plan);
        ASSERT_NE(proj, nullptr);
        for (const XPoint3& P : {XPoint3(130, -180, 60), XPoint3(-900, 40, 0), XPoint3(0, 0, 700)}) {
            const XPoint2 q = proj->Projette(P);
            const XPoint3 e = Applique(m, P.x, P.y, P.z);
            EXPECT_NEAR(e.x, 2.0 / 50 * q.x, 1e-9) << o.x << " " << o.y << " " << o.z;
            EXPECT_NEAR(e.y, 2.0 / 50 * q.y, 1e-9) << o.x << " " << o.y << " " << o.z;
        }
    }
}

TEST(PhotoMatrices, ConicDepthRangeAndFrustum) {
    // Eye 1000 from the target along +Y, scale 1/10 (h = 0.1).
    Photo p(XPoint3(0, 0, 0), XPoint3(0, -1000, 0), 1, 10, XPoint2(0, 0));
    double m[16];
    VolumeGL v;
    // A box from 500 to 1500 in front of the eye.
    ASSERT_TRUE(p.MatriceProjection(2, 200, 100, XPoint3(-10, -500, -10), XPoint3(10, 500, 10), m, &v));
    EXPECT_TRUE(v.conique);
    EXPECT_NEAR(v.proche, 2 * 0.1 * 500 - 1, 1e-9);
    EXPECT_NEAR(v.loin, 1 + 2 * 0.1 * 1500, 1e-9);
    EXPECT_NEAR(v.droite, 0.5 * 200 / 0.1 / 1000 * v.proche, 1e-9);
    EXPECT_NEAR(v.bas, -0.5 * 100 / 0.1 / 1000 * v.proche, 1e-9);
    EXPECT_EQ(m[11], -1.0);
    // A box entirely behind the eye: the near plane is 10.
    ASSERT_TRUE(p.MatriceProjection(2, 200, 100, XPoint3(-10, -3000, -10), XPoint3(10, -2000, 10), m, &v));
    EXPECT_EQ(v.proche, 10.0);
    // Beyond the target the near depth stays the target's.
    ASSERT_TRUE(p.MatriceProjection(2, 200, 100, XPoint3(-10, 2000, -10), XPoint3(10, 3000, 10), m, &v));
    EXPECT_NEAR(v.proche, 2 * 0.1 * 1000 - 1, 1e-9);
}

TEST(PhotoMatrices, ParallelVolumeAroundTheWindowOrigin) {
    Photo p(XPoint3(0, 0, 0), XPoint3(0, 0, 1000), 1, 4, XPoint2(40, -8));
    double m[16];
    VolumeGL v;
    ASSERT_TRUE(p.MatriceProjection(0, 101, 51, XPoint3(-100, -100, -50), XPoint3(100, 100, 50), m, &v));
    EXPECT_FALSE(v.conique);
    EXPECT_DOUBLE_EQ(v.gauche, 2 * (0.25 * 40 - 50));
    EXPECT_DOUBLE_EQ(v.droite, 2 * (0.25 * 40 + 50));
    EXPECT_DOUBLE_EQ(v.bas, 2 * (0.25 * -8 - 25));
    EXPECT_DOUBLE_EQ(v.haut, 2 * (0.25 * -8 + 25));
    // The plan's eye stands 100000 above the origin.
    EXPECT_NEAR(v.proche, 2 * 0.25 * (100000 - 50) - 1, 1e-6);
    EXPECT_NEAR(v.loin, 1 + 2 * 0.25 * (100000 + 50), 1e-6);
    EXPECT_EQ(m[15], 1.0);
    EXPECT_FALSE(p.MatriceProjection(1, 0, 51, XPoint3(), XPoint3(), m));  // no width
    Photo zero(XPoint3(), XPoint3(0, 0, 1), 0, 4, XPoint2());
    EXPECT_FALSE(zero.MatriceProjection(1, 10, 10, XPoint3(), XPoint3(), m));
}

}  // namespace
