// Projected copies of texts and dimensions into another database, and the
// element services the consistency check takes segment and circle points
// from.
#include <gtest/gtest.h>

#include "FakeSnap.h"
#include "database/CleanUp.h"
#include "database/CopieBDD.h"
#include "database/ElemFabrique.h"
#include "database/ProcAction.h"
#include "database/ServicesElements.h"
#include "foundation/DFlag.h"

using namespace snaptest;

namespace {

// A text or a dimension that explodes into one segment between its box
// corners.
template <int32_t kType>
class FakeExplose : public FakeBoite<kType> {
public:
    int16_t DoExplosion(ProcAction& v) override {
        v.ActionSeg(this->mn, this->mx);
        return 0;
    }
};
using FakeTexte = FakeExplose<ElemType::kTexte>;
using FakeCotL = FakeExplose<ElemType::kCotationL>;
using FakeSegExplose = FakeExplose<ElemType::kSegment3>;

// Segment ends through the fake segment; a circle is a box whose corners
// are its start and end, the intermediate point its middle.
class Elements : public kiv::database::HeadlessServicesElements {
public:
    bool GetExtremites(ElemBase* e, XPoint3& p, XPoint3& q) override {
        auto* s = static_cast<FakeSeg*>(e);
        p = s->a;
        q = s->b;
        return true;
    }
    void SetExtremites(ElemBase* e, const XPoint3& p, const XPoint3& q) override {
        static_cast<FakeSeg*>(e)->Pose(p, q);
    }
    bool GetPointsCercle(ElemBase* e, XPoint3& d, XPoint3& f, XPoint3& i) override {
        auto* c = static_cast<FakeBoite<ElemType::kCercle>*>(e);
        d = c->mn;
        f = c->mx;
        i = XPoint3((d.x + f.x) / 2, (d.y + f.y) / 2, (d.z + f.z) / 2);
        return true;
    }
};

class CopieProjeteeTest : public ::testing::Test {
protected:
    void SetUp() override {
        kiv::database::SetServicesElements(&services);
        ElemFabrique::Enregistrer({ElemType::kSegment3, sizeof(FakeSeg), 204, &ElemFabrique::Construire<FakeSeg>});
        a = NouvelleBase();
        b = NouvelleBase();
    }
    void TearDown() override {
        delete a;
        delete b;
        ElemFabrique::Retirer(ElemType::kSegment3);
        kiv::database::SetServicesElements(nullptr);
        SetCopieCotationProjetee(nullptr);
    }
    Elements services;
    BaseDD* a = nullptr;
    BaseDD* b = nullptr;
};

int gCopiesEntieres = 0;
int16_t CopieEntiere(BaseDD*, ElemBase*, Projection*) {
    ++gCopiesEntieres;
    return 1;
}

TEST_F(CopieProjeteeTest, TextsAndDimensionsOfTheChosenDrawingsAreExplodedIntoTheResult) {
    VuePlan vue;
    ASSERT_EQ(AjouterBoite<FakeTexte>(a, {0, 0, 500}, {100, 0, 500}), 1u);
    ASSERT_EQ(AjouterBoite<FakeCotL>(a, {0, 10, 0}, {100, 10, 0}), 2u);
    ASSERT_EQ(AjouterBoite<FakeSegExplose>(a, {0, 20, 0}, {100, 20, 0}), 3u);  // not a text
    ASSERT_EQ(AjouterBoite<FakeTexte>(a, {0, 30, 0}, {100, 30, 0}), 4u);
    // Element 4 belongs to drawing 2 only.
    E(a, 4)->GetDrawingFlagPtr()->SetOFF(1);
    E(a, 4)->GetDrawingFlagPtr()->SetON(2);
    DFlag dessins;  // drawing 1
    GetDrawingAdd(b, a, dessins, vue.GetProj());
    ASSERT_EQ(b->GetNbElem(), 2u);
    EXPECT_EQ(static_cast<FakeSeg*>(E(b, 1))->a, XPoint3(0, 0, 0));  // flattened
    EXPECT_EQ(static_cast<FakeSeg*>(E(b, 2))->b, XPoint3(100, 10, 0));
    // A dimension the kinds copy whole is not exploded.
    SetCopieCotationProjetee(&CopieEntiere);
    gCopiesEntieres = 0;
    EXPECT_EQ(CreerCotaL(b, E(a, 2), vue.GetProj()), 0);
    EXPECT_EQ(gCopiesEntieres, 1);
    EXPECT_EQ(b->GetNbElem(), 2u);
    EXPECT_EQ(CreerTexte(b, E(a, 4), vue.GetProj()), 0);
    EXPECT_EQ(b->GetNbElem(), 3u);
}

TEST_F(CopieProjeteeTest, ConsistencyCheckTakesSegmentAndCirclePointsFromTheElementServices) {
    ASSERT_EQ(AjouterSeg(a, {5, 5, 0}, {5, 5, 0}), 1u);
    ASSERT_EQ((AjouterBoite<FakeBoite<ElemType::kCercle>>(a, {0, 0, 0}, {0, 0, 0})), 2u);
    ASSERT_EQ((AjouterBoite<FakeBoite<ElemType::kCercle>>(a, {0, 0, 0}, {10, 0, 0})), 3u);
    ASSERT_EQ((AjouterBoite<FakeBoite<ElemType::kCercle>>(a, {0, 0, 0}, {1e21, 0, 0})), 4u);
    CleanUp(a);
    EXPECT_TRUE(E(a, 1)->Is(ElemFlag::kMort));
    EXPECT_TRUE(E(a, 2)->Is(ElemFlag::kMort));
    EXPECT_FALSE(E(a, 3)->Is(ElemFlag::kMort));
    EXPECT_TRUE(E(a, 4)->Is(ElemFlag::kMort));
}

}  // namespace
