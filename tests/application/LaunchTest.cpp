// The program's own launch: every hook a lower library declares and whose
// real side exists is installed by TKivDoc_AtLaunch, and removed again by
// TKivDoc_AtExit. Each test below runs the real launch, never a fake.
#include <gtest/gtest.h>

#include "application/AtLaunch.h"
#include "database/BaseDD.h"
#include "geometry/Anomalie.h"
#include "geometry/Projection.h"
#include "perspective/BilanPers.h"
#include "views/ProjAxo.h"

namespace {

class Launch : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(TKivDoc_AtLaunch(), 0); }
    void TearDown() override { EXPECT_EQ(TKivDoc_AtExit(), 0); }
};

TEST_F(Launch, GeometryAnomaliesGoToThePerspectiveReport) {
    gBilanPers.Init();
    SignalerAnomalie(417, 12, "Launch", "Test");
    EXPECT_EQ(gBilanPers.GetNbBug(), 1);
}

TEST_F(Launch, ProjectionServiceIsTheViewsParallelProjection) {
    ServiceProjection* service = GetServiceProjection();
    ASSERT_NE(service, nullptr);
    const XVecteur3 dir(1000000, -1000000, 1000000);
    const XPoint3 cible(0, 0, 100000);
    const XPoint3 P(1000, 1000, 100000);
    XPoint2 q;
    service->ProjetteAxo(dir, cible, &P, &q, 1);
    ProjectionAxo axo;
    axo.Init(dir, cible);
    axo.InitTravail(cible, dir);
    EXPECT_EQ(q.x, axo.Projette(P).x);
    EXPECT_EQ(q.y, axo.Projette(P).y);
    XPoint3 retour;
    service->SaisieAxo(dir, cible, &q, &retour, 1);
    EXPECT_NEAR(retour.x, 1000, 1e-6);
    EXPECT_NEAR(retour.y, 1000, 1e-6);
    EXPECT_NEAR(retour.z, 100000, 1e-6);
}

TEST_F(Launch, DatabaseFlattensItsPointsThroughItsProjection) {
    BaseDD base;
    ASSERT_EQ(base.IBaseDD(nullptr, 0, 1), 0);
    ProjX elevation;
    base.SetProjection(&elevation, 1);
    XPoint3 p(10, 20, 30);
    base.TransformePt(&p);
    EXPECT_EQ(p, XPoint3(elevation.BDDToProj2Z0(XPoint3(10, 20, 30))));
    EXPECT_EQ(p, XPoint3(-20, 30, 0));
}

}  // namespace
