// The program's own launch: every hook a lower library declares and whose
// real side exists is installed by TKivDoc_AtLaunch, and removed again by
// TKivDoc_AtExit. Each test below runs the real launch, never a fake.
#include <gtest/gtest.h>

#include "application/AtLaunch.h"
#include "geometry/Anomalie.h"
#include "perspective/BilanPers.h"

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

}  // namespace

// The segment and circle kinds and their services.
#include <memory>

#include "database/BaseDD.h"
#include "database/CleanUp.h"
#include "database/ElemFabrique.h"
#include "database/PntC.h"
#include "database/ServicesElements.h"
#include "elements/Cercle.h"
#include "elements/Segment3.h"

namespace {

class LaunchElements : public Launch {
protected:
    void SetUp() override {
        Launch::SetUp();
        base = std::make_unique<BaseDD>();
        ASSERT_EQ(base->IBaseDD(nullptr, 0, 1), 0);
    }
    void TearDown() override {
        base.reset();
        Launch::TearDown();
    }
    template <class K>
    K* Nouveau() {
        K* e = base->Nouveau<K>();
        e->IElemBase(base.get(), nullptr);
        return e;
    }
    std::unique_ptr<BaseDD> base;
};

TEST_F(LaunchElements, SegmentsAndCirclesAreRegisteredKinds) {
    const GenreElem* s = ElemFabrique::Trouver(ElemType::kSegment3);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->taille, sizeof(Segment3));
    EXPECT_EQ(s->tailleOrigine, 204u);
    const GenreElem* c = ElemFabrique::Trouver(ElemType::kCercle);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->tailleOrigine, 236u);
}

TEST_F(LaunchElements, ElementServicesReachSegmentsAndCircles) {
    Segment3* s = Nouveau<Segment3>();
    auto& services = kiv::database::GetServicesElements();
    services.SetExtremites(s, XPoint3(1, 2, 3), XPoint3(4, 5, 6));
    XPoint3 a, b;
    ASSERT_TRUE(services.GetExtremites(s, a, b));
    EXPECT_EQ(b, XPoint3(4, 5, 6));
    Cercle c;
    services.SetPointsCercle(&c, XPoint3(1, 0, 0), XPoint3(-1, 0, 0), XPoint3(0, 1, 0));
    XPoint3 d, f, i;
    ASSERT_TRUE(services.GetPointsCercle(&c, d, f, i));
    EXPECT_EQ(i, XPoint3(0, 1, 0));
    base->Unlock();
}

TEST_F(LaunchElements, CleanUpChecksSegmentsAndCircles) {
    auto& v = kiv::database::GetVerificationsCleanUp();
    Segment3 s;
    EXPECT_FALSE(v.SegmentCoherent(&s));
    s.SetPt2(XPoint3(1, 0, 0));
    EXPECT_TRUE(v.SegmentCoherent(&s));
    Cercle c;
    c.SetPDep(XPoint3(1, 0, 0));
    c.SetPInter(XPoint3(0, 1, 0));
    c.SetPFin(XPoint3(0, 1e21, 0));
    EXPECT_FALSE(v.CercleCoherent(&c));
}

TEST_F(LaunchElements, IntersectionOfElementsIsInstalled) {
    Segment3* a = Nouveau<Segment3>();
    a->SetPt2(XPoint3(100, 0, 0));
    Segment3 b;
    b.SetPt1(XPoint3(50, -10, 0));
    b.SetPt2(XPoint3(50, 10, 0));
    XPoint3 p(1, 2, 3);
    EXPECT_EQ(IntersectionElement(a, &b, &p), 0);
    EXPECT_EQ(p, XPoint3(50, 0, 0));
    base->Unlock();
}

}  // namespace
