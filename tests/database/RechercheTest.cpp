#include "database/Recherche.h"

#include <gtest/gtest.h>

#include <vector>

#include "FakeSnap.h"
#include "database/ServicesBDD.h"
#include "geometry/Plan.h"
#include "values/PrefSnap.h"

using namespace snaptest;

namespace {

// Intersection of two fake segments in plan (z of the first).
int16_t Intersection(ElemBase* ea, ElemBase* eb, XPoint3* out) {
    auto* s = static_cast<FakeSeg*>(ea);
    auto* t = static_cast<FakeSeg*>(eb);
    const double dx1 = s->b.x - s->a.x, dy1 = s->b.y - s->a.y;
    const double dx2 = t->b.x - t->a.x, dy2 = t->b.y - t->a.y;
    const double det = dx1 * dy2 - dy1 * dx2;
    if (det == 0.0) return -1;
    const double u = ((t->a.x - s->a.x) * dy2 - (t->a.y - s->a.y) * dx2) / det;
    *out = XPoint3(s->a.x + u * dx1, s->a.y + u * dy1, s->a.z);
    return 0;
}

class RechercheTest : public ::testing::Test {
protected:
    void SetUp() override {
        base = NouvelleBase();
        kiv::database::SetConvertisseurVueSnap(&Convertir);
        SetIntersectionElement(&Intersection);
        for (uint8_t& s : sw.fSwitch) s = 0;
        sw.fSwitch[PrefSnap::kSnap] = 1;
    }
    void TearDown() override {
        SetIntersectionElement(nullptr);
        kiv::database::SetConvertisseurVueSnap(nullptr);
        delete base;
    }
    int16_t Snap(XPoint3 c, PntC* r, double rayon = 100.0) {
        return ChercherPntC(base, Dessin(&vue), &c, r, &sw, rayon, ElemFlag::kAffichageEcran, 0, nullptr);
    }
    XPoint3 Resolu(const PntC& p) {
        XPoint3 q = p.GetPtStocke();
        EXPECT_EQ(p.GetPt(&q, base), 0);
        return q;
    }

    BaseDD* base = nullptr;
    VuePlan vue;
    PrefSnap sw;
};

TEST_F(RechercheTest, NearestElementTiesGoToTheLaterOneAndTheFirstOfTwoStaysTheEarlier) {
    ASSERT_EQ(AjouterSeg(base, {0, -50, 0}, {1000, -50, 0}), 1u);
    ASSERT_EQ(AjouterSeg(base, {0, 50, 0}, {1000, 50, 0}), 2u);
    XPoint3 p(500, 0, 0);
    ElemBase* e = ChercherUn(base, &p, 100, 0, nullptr);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetID(), 2u);
    EXPECT_TRUE(base->IsLocked());  // the caller unlocks
    base->Unlock();
    ElemBase* a = nullptr;
    ElemBase* b = nullptr;
    ChercherDeuxSegCer(base, &p, &a, &b, 100, 0);
    base->Unlock();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->GetID(), 1u);
    EXPECT_EQ(b->GetID(), 2u);
    // Strictly closer than the radius for the pair; at most for the one.
    ChercherDeuxSegCer(base, &p, &a, &b, 50, 0);
    base->Unlock();
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
    e = ChercherUn(base, &p, 50, 0, nullptr);
    ASSERT_NE(e, nullptr);
    base->Unlock();
}

TEST_F(RechercheTest, FiltersMasksAndBoxesLimitTheSearch) {
    ASSERT_EQ(AjouterSeg(base, {0, 0, 0}, {1000, 0, 0}), 1u);
    ASSERT_EQ((AjouterBoite<FakeBloc>(base, {0, 10, 0}, {1000, 30, 300})), 2u);
    XPoint3 p(500, 5, 0);
    ElemBase* e = ChercherUn(base, &p, 100, 0, &BlocSeul);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetID(), 2u);
    base->Unlock();
    e = ChercherUn(base, &p, 100, 0, &SegmentSeul);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetID(), 1u);
    base->Unlock();
    // A mask bit the segment lacks.
    E(base, 1)->FlagOFF(ElemFlag::kCalqueActif);
    EXPECT_EQ(ChercherUn(base, &p, 100, ElemFlag::kCalqueActif, &SegmentSeul), nullptr);
    EXPECT_FALSE(base->IsLocked());
    // Out of the box grown by the radius: never measured.
    XPoint3 loin(500, 500, 0);
    EXPECT_EQ(ChercherUn(base, &loin, 100, 0, nullptr), nullptr);
    // The filters' kinds.
    EXPECT_FALSE(SegmentOuCercle(E(base, 1)));
    EXPECT_TRUE(SegmentOuCercle(E(base, 2)));
    EXPECT_FALSE(SegmentBlocCercle(E(base, 2)));
    EXPECT_TRUE(ElementAvecPlan(E(base, 2)));
    EXPECT_FALSE(ElementAvecPlan(E(base, 1)));
    EXPECT_FALSE(Visible(E(base, 2)));
    E(base, 2)->FlagOFF(ElemFlag::kDansClip);
    EXPECT_TRUE(Visible(E(base, 2)));
}

// An element of any type code.
class FakeType : public Element3D {
public:
    int32_t GetType() override { return type; }
    int32_t type = 0;
};

TEST_F(RechercheTest, EachFilterKeepsExactlyItsKinds) {
    struct Genre {
        int32_t type;
        uint32_t flags;  // set on top of a new element's
    };
    const Genre genres[] = {
        {ElemType::kBloc, 0},          {ElemType::kSegment3, 0},     {ElemType::kAccessoire3D, 0},
        {ElemType::kAccessoire3D, ElemFlag::kPleinCercle},          {ElemType::kOuv, 0},
        {ElemType::kCercle, 0},        {ElemType::kContourPiece, 0}, {ElemType::kContour, 0},
        {ElemType::kAccessoire2D, 0},  {ElemType::kCotationL, 0},    {ElemType::kCotationA, 0},
        {ElemType::kTexte, 0},         {ElemType::kMultiFace, 0},    {0x0C, 0},
    };
    std::vector<uint32_t> ids;
    for (const Genre& g : genres) {
        FakeType* e = base->Nouveau<FakeType>();
        ASSERT_NE(e, nullptr);
        e->IElemBase(base, nullptr);
        e->type = g.type;
        e->FlagON(g.flags);
        ASSERT_EQ(base->AjouterElement(e, 0, 0), 0);
        base->Unlock();
        ids.push_back(base->GetNbElem());
    }
    auto garde = [&](std::initializer_list<int> rangs) {
        std::vector<bool> v(std::size(genres), false);
        for (int r : rangs) v[static_cast<size_t>(r)] = true;
        return v;
    };
    // Ranks in `genres`: 0 block, 1 segment, 2 3D accessory, 3 3D accessory
    // with 0x80000000, 4 opening, 5 circle, 6 room, 7 contour, 8 2D
    // accessory, 9 linear dimension, 10 angular dimension, 11 text, 12 face
    // mesh, 13 another dimension.
    const struct {
        const char* nom;
        FiltreElem filtre;
        std::vector<bool> garde;
    } cas[] = {
        {"BlocSeul", &BlocSeul, garde({0})},
        {"ContourSeul", &ContourSeul, garde({6, 7})},
        {"ContourPieceSeul", &ContourPieceSeul, garde({6})},
        {"Acc2DSeul", &Acc2DSeul, garde({8})},
        {"Acc3DSeul", &Acc3DSeul, garde({2})},
        {"CercleSeul", &CercleSeul, garde({5})},
        {"SegmentSeul", &SegmentSeul, garde({1})},
        {"SegmentOuCercle", &SegmentOuCercle, garde({1, 5})},
        {"SegmentBlocCercle", &SegmentBlocCercle, garde({0, 1, 5})},
        {"ElementAvecPlan", &ElementAvecPlan, garde({1, 2, 3, 4, 6, 8, 12, 13})},
        {"UneCotation", &UneCotation, garde({9, 10, 13})},
        {"UneCotationL", &UneCotationL, garde({9})},
        {"Visible", &Visible, garde({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13})},
    };
    for (const auto& c : cas) {
        for (size_t r = 0; r < ids.size(); ++r) {
            EXPECT_EQ(!c.filtre(E(base, ids[r])), c.garde[r]) << c.nom << " rank " << r;
        }
    }
    // Visible: an opening always; anything else only without a father and
    // with all six display bits.
    Lier(base, ids[4], ids[0]);
    Lier(base, ids[1], ids[0]);
    EXPECT_FALSE(Visible(E(base, ids[4])));
    EXPECT_TRUE(Visible(E(base, ids[1])));
    E(base, ids[4])->FlagOFF(ElemFlag::kAffichageEcran);
    EXPECT_FALSE(Visible(E(base, ids[4])));
    for (uint32_t bit = 0x20; bit <= 0x400; bit <<= 1) {
        E(base, ids[5])->FlagOFF(bit);
        EXPECT_TRUE(Visible(E(base, ids[5]))) << bit;
        E(base, ids[5])->FlagON(bit);
    }
}

TEST_F(RechercheTest, ChildNearestThePoint) {
    ASSERT_EQ((AjouterBoite<FakeBloc>(base, {0, 0, 0}, {1000, 20, 300})), 1u);
    ASSERT_EQ((AjouterBoite<FakeOuv>(base, {100, 0, 0}, {200, 20, 200})), 2u);
    ASSERT_EQ((AjouterBoite<FakeOuv>(base, {600, 0, 0}, {700, 20, 200})), 3u);
    Lier(base, 2, 1);
    Lier(base, 3, 1);
    XPoint3 p(640, 10, 0);
    ElemBase* c = ChercherEnfant(E(base, 1), &p, 0, 1000);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetID(), 3u);
    base->Unlock();
    EXPECT_EQ(ChercherEnfant(E(base, 1), &p, 0, 5), nullptr);
    E(base, 3)->FlagOFF(ElemFlag::kCalqueActif);
    c = ChercherEnfant(E(base, 1), &p, ElemFlag::kCalqueActif, 1000);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetID(), 2u);
    base->Unlock();
}

TEST_F(RechercheTest, SnappingOffOrNoModeGivesAFreePointAtTheCursor) {
    ASSERT_EQ(AjouterSeg(base, {0, 0, 0}, {1000, 0, 0}), 1u);
    PntC r;
    EXPECT_EQ(Snap({10, 5, 0}, &r), 0);
    EXPECT_TRUE(r.ALaVole());
    EXPECT_EQ(r.GetPtStocke(), XPoint3(10, 5, 0));
    sw.fSwitch[PrefSnap::kSnap] = 0;
    sw.fSwitch[PrefSnap::kSnapExtremite] = 1;
    EXPECT_EQ(Snap({10, 5, 0}, &r), 0);
    EXPECT_TRUE(r.ALaVole());
    EXPECT_FALSE(base->IsLocked());
}

TEST_F(RechercheTest, PointOnTheElementUnderTheCursorBeatsAFartherEndPoint) {
    ASSERT_EQ(AjouterSeg(base, {0, 0, 0}, {1000, 0, 0}), 1u);
    sw.fSwitch[PrefSnap::kOSnap] = 1;
    sw.fSwitch[PrefSnap::kSnapExtremite] = 1;
    PntC r;
    // The end point lies 0.9 radius away; the point on the segment under the
    // cursor is nearer.
    ASSERT_EQ(Snap({90, 0, 0}, &r), 1);
    EXPECT_EQ(r.GetType(), ePointProche);
    EXPECT_EQ(r.GetId1(), 1u);
    EXPECT_EQ(r.GetMod1(), -2);
    EXPECT_EQ(Resolu(r), XPoint3(90, 0, 0));
    // Without the point on the element, the end point.
    sw.fSwitch[PrefSnap::kOSnap] = 0;
    ASSERT_EQ(Snap({90, 0, 0}, &r), 1);
    EXPECT_EQ(r.GetType(), ePointNumero);
    EXPECT_EQ(r.GetMod1(), 0);
    EXPECT_EQ(Resolu(r), XPoint3(0, 0, 0));
    EXPECT_FALSE(base->IsLocked());
}

TEST_F(RechercheTest, IntersectionOfTheTwoNearestSegments) {
    ASSERT_EQ(AjouterSeg(base, {-1000, 0, 0}, {1000, 0, 0}), 1u);
    ASSERT_EQ(AjouterSeg(base, {0, -1000, 0}, {0, 1000, 0}), 2u);
    sw.fSwitch[PrefSnap::kXSnap] = 1;
    PntC r;
    ASSERT_EQ(Snap({30, 20, 0}, &r), 1);
    EXPECT_EQ(r.GetType(), eIntersection);
    EXPECT_EQ(r.GetId1(), 1u);  // the nearer first
    EXPECT_EQ(r.GetId2(), 2u);
    EXPECT_EQ(Resolu(r), XPoint3(0, 0, 0));
    // Beyond the radius in the view the intersection is refused.
    EXPECT_EQ(Snap({30, 20, 0}, &r, 35.0), 0);
    // In a conic view looking up from below the plane, the intersection lies
    // behind the eye and is never taken.
    vue.conique = true;
    vue.oeil = XPoint3(0, 0, 1000);
    vue.direction = XVecteur3(0, 0, 1000);
    EXPECT_EQ(Snap({30, 20, 0}, &r), 0);
    vue.direction = XVecteur3(0, 0, -1000);
    EXPECT_EQ(Snap({30, 20, 0}, &r), 1);
}

TEST_F(RechercheTest, NumberedPointAboveTheWorkPlaneIsOfferedAtItsFoot) {
    ASSERT_EQ(AjouterSeg(base, {0, 0, 300000}, {1000, 0, 300000}), 1u);  // 3 m up
    sw.fSwitch[PrefSnap::kPSnap] = 1;
    sw.fSwitch[PrefSnap::kZSnap] = 1;
    PntC r;
    ASSERT_EQ(Snap({995, 5, 0}, &r), 1);
    EXPECT_EQ(r.GetType(), ePointNumero);
    EXPECT_EQ(r.GetId1(), 1u);
    EXPECT_EQ(r.GetMod1(), 1);
    EXPECT_EQ(r.GetPtStocke(), XPoint3(1000, 0, 0));
    EXPECT_EQ(r.GetProjection(), PntC::kProjeter);
    XVecteur3 n;
    r.GetVec(&n);
    EXPECT_EQ(n, XVecteur3(0, 0, 1000));
    // Vertically onto a sloping plane.
    vue.normale = XVecteur3(0, 1000, 1000);
    sw.fSwitch[PrefSnap::kVSnap] = 1;
    ASSERT_EQ(Snap({995, 5, 0}, &r), 1);
    EXPECT_EQ(r.GetProjection(), PntC::kProjeter | PntC::kVerticale);
    EXPECT_EQ(r.GetPtStocke(), XPoint3(1000, 0, 0));
    // Without the switch the point keeps its height.
    vue.normale = XVecteur3(0, 0, 1000);
    sw.fSwitch[PrefSnap::kZSnap] = 0;
    sw.fSwitch[PrefSnap::kVSnap] = 0;
    ASSERT_EQ(Snap({995, 5, 0}, &r), 1);
    EXPECT_EQ(r.GetPtStocke(), XPoint3(1000, 0, 300000));
    // Nothing near the cursor in the view.
    EXPECT_EQ(Snap({5000, 5000, 0}, &r), 0);
}

TEST_F(RechercheTest, NumberedPointsSkipHiddenChildrenAndGeneratedParts) {
    ASSERT_EQ(AjouterSeg(base, {0, 0, 0}, {1000, 0, 0}), 1u);
    ASSERT_EQ(AjouterSeg(base, {500, 500, 0}, {500, 600, 0}), 2u);
    Lier(base, 2, 1);
    XPoint3 c(505, 498, 0), pt;
    uint32_t id = 0, num = 0;
    ASSERT_TRUE(ChercherPt(base, &c, Dessin(&vue), &pt, &id, &num, 100));
    EXPECT_EQ(id, 2u);
    EXPECT_EQ(num, 0u);
    E(base, 2)->FlagON(ElemFlag::kPartieGeneree);
    EXPECT_FALSE(ChercherPt(base, &c, Dessin(&vue), &pt, &id, &num, 100));
    EXPECT_EQ(pt, c);  // the point out starts as the cursor
    // Without a view nothing is found.
    EXPECT_FALSE(ChercherPt(base, &c, nullptr, &pt, &id, &num, 100));
}

// The working plane of the fake view, as the element operations ask it.
class PlanDeLaVue : public kiv::database::HeadlessServicesBDD {
public:
    bool PlanTravail(TDessin*, XPlan& plan) override {
        plan = XPlan(XPoint3(0, 0, 0), XVecteur3(0, 0, 1000));
        return true;
    }
};

TEST_F(RechercheTest, WorkPlaneCutsCarryThePlaneNormal) {
    PlanDeLaVue services;
    kiv::database::SetServicesBDD(&services);
    ASSERT_EQ(AjouterSeg(base, {0, 0, -100}, {0, 0, 100}), 1u);
    sw.fSwitch[PrefSnap::kSnapGreen1] = 1;
    vue.normale = XVecteur3(0, 0, 1000);
    PntC r;
    ASSERT_EQ(Snap({3, 4, 0}, &r), 1);
    EXPECT_EQ(r.GetType(), eCoupeSegment);
    EXPECT_EQ(r.GetMod1(), 0);
    const XPoint3 q = Resolu(r);
    EXPECT_NEAR(q.x, 0, 1e-9);
    EXPECT_NEAR(q.z, 0, 1e-9);
    XVecteur3 n;
    r.GetVec(&n);
    EXPECT_EQ(n, XVecteur3(0, 0, 1000));
    kiv::database::SetServicesBDD(nullptr);
}

TEST_F(RechercheTest, PointUnderTheCursorKeepsTheEarlierElementAtTheSameRatio) {
    // A contour and a later segment at the same lateral distance and depth.
    FakeContour* c = base->Nouveau<FakeContour>();
    c->IElemBase(base, nullptr);
    c->Pose({0, 10, 0}, {1000, 10, 0});
    ASSERT_EQ(base->AjouterElement(c, 0, 0), 0);
    base->Unlock();
    ASSERT_EQ(AjouterSeg(base, {0, -10, 0}, {1000, -10, 0}), 2u);
    XPoint3 curseur(500, 0, 0), p;
    uint32_t id = 0;
    int32_t face = -1, seg = -1;
    ASSERT_TRUE(GetPtOnObj(base, &curseur, Dessin(&vue), &p, &id, &face, &seg, 100, nullptr));
    EXPECT_EQ(id, 1u);
    EXPECT_EQ(p, XPoint3(500, 10, 0));
    EXPECT_EQ(face, 0);
    EXPECT_EQ(seg, 0);
    // A strictly smaller ratio wins; the filter and the radius limit.
    curseur = XPoint3(500, -1, 0);
    ASSERT_TRUE(GetPtOnObj(base, &curseur, Dessin(&vue), &p, &id, &face, &seg, 100, nullptr));
    EXPECT_EQ(id, 2u);
    ASSERT_TRUE(GetPtOnObj(base, &curseur, Dessin(&vue), &p, &id, &face, &seg, 100, &ContourSeul));
    EXPECT_EQ(id, 1u);
    EXPECT_FALSE(GetPtOnObj(base, &curseur, Dessin(&vue), &p, &id, &face, &seg, 5, nullptr));
    EXPECT_FALSE(base->IsLocked());
    // Through the snap engine: a point on the element, projected on the
    // work plane when asked.
    sw.fSwitch[PrefSnap::kLSnap] = 1;
    PntC r;
    ASSERT_EQ(Snap({500, -1, 0}, &r), 1);
    EXPECT_EQ(r.GetType(), ePointProche);
    EXPECT_EQ(r.GetId1(), 2u);
    EXPECT_EQ(r.GetMod1(), 0);
}

}  // namespace

namespace {

// Openings as boxes: the segment's entries and exits, as distances from its
// start; IsInStone answers what the test sets per opening.
class BlocsDeTest : public BlocOuverture {
public:
    int32_t InterSegment(ElemBase* o, XPoint3& a, XPoint3& b, double* t, int32_t max, PrmPers*) override {
        auto* box = static_cast<FakeOuv*>(o);
        const double l = Distance(a, b);
        // The whole line through a and b: parameters may be negative.
        double t0 = -1e300, t1 = 1e300;
        const double pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z};
        const double mn[3] = {box->mn.x, box->mn.y, box->mn.z}, mx[3] = {box->mx.x, box->mx.y, box->mx.z};
        for (int k = 0; k < 3; ++k) {
            const double d = pb[k] - pa[k];
            if (d == 0.0) {
                if (pa[k] < mn[k] || pa[k] > mx[k]) return 0;
                continue;
            }
            double u = (mn[k] - pa[k]) / d, v = (mx[k] - pa[k]) / d;
            if (u > v) std::swap(u, v);
            t0 = std::fmax(t0, u);
            t1 = std::fmin(t1, v);
        }
        if (t0 > t1 || max < 2) return 0;
        t[0] = t1 * l;  // the exit first: the order is the kind's own
        t[1] = t0 * l;
        return 2;
    }
    int32_t IsInStone(ElemBase* o, const XPoint3&) override { return o->GetID() == creux ? kCA : kVI; }
    uint32_t creux = 0;
};

}  // namespace

TEST_F(RechercheTest, OpeningUnderTheCursorIsTheOneNearestTheEye) {
    ASSERT_EQ((AjouterBoite<FakeBloc>(base, {0, 0, 0}, {1000, 20, 600})), 1u);
    ASSERT_EQ((AjouterBoite<FakeOuv>(base, {100, 0, 0}, {200, 20, 200})), 2u);
    ASSERT_EQ((AjouterBoite<FakeOuv>(base, {100, 0, 0}, {200, 20, 500})), 3u);
    ASSERT_EQ((AjouterBoite<FakeOuv>(base, {100, 0, 0}, {200, 20, 550})), 4u);
    Lier(base, 2, 1);
    Lier(base, 3, 1);
    Lier(base, 4, 1);
    E(base, 4)->FlagOFF(ElemFlag::kCalqueActif);  // not on the active layer
    XPoint3 c(150, 10, 0), p;
    uint32_t id = 0;
    int32_t face = -1, seg = -1;
    // Without the openings' blocks nothing is found.
    EXPECT_FALSE(GetPtOnOuv(base, &c, Dessin(&vue), &p, &id, &face, &seg, 10, 0));
    BlocsDeTest blocs;
    SetBlocOuverture(&blocs);
    ASSERT_TRUE(GetPtOnOuv(base, &c, Dessin(&vue), &p, &id, &face, &seg, 10, 0));
    EXPECT_FALSE(base->IsLocked());
    EXPECT_EQ(id, 3u);
    EXPECT_NEAR(p.z, 500.0, 1e-6);
    EXPECT_EQ(p.x, 150.0);
    EXPECT_EQ(face, -1);  // the kind's own answers (none for the fake)
    EXPECT_EQ(seg, -1);
    // With the containment test, an opening whose block leaves the cursor in
    // its hole ends the search.
    blocs.creux = 2;
    ASSERT_TRUE(GetPtOnOuv(base, &c, Dessin(&vue), &p, &id, &face, &seg, 10, 1));
    EXPECT_EQ(id, 2u);
    EXPECT_NEAR(p.z, 200.0, 1e-6);
    // Without the test the answer does not change.
    ASSERT_TRUE(GetPtOnOuv(base, &c, Dessin(&vue), &p, &id, &face, &seg, 10, 0));
    EXPECT_EQ(id, 3u);
    // Through the snap engine: a point on the opening.
    blocs.creux = 0;
    sw.fSwitch[PrefSnap::kSnap11] = 1;
    PntC r;
    ASSERT_EQ(Snap(c, &r), 1);
    EXPECT_EQ(r.GetType(), ePointProche);
    EXPECT_EQ(r.GetId1(), 3u);
    EXPECT_EQ(r.GetMod1(), -1 * 65536 - 1);
    // The father hidden: its openings are not offered.
    E(base, 1)->FlagOFF(ElemFlag::kCalqueAffiche);
    EXPECT_FALSE(GetPtOnOuv(base, &c, Dessin(&vue), &p, &id, &face, &seg, 10, 0));
    E(base, 1)->FlagON(ElemFlag::kCalqueAffiche);
    // In a conic view an opening behind the eye is never taken.
    vue.conique = true;
    vue.oeil = XPoint3(150, 10, 300);  // inside opening 3, above opening 2
    ASSERT_TRUE(GetPtOnOuv(base, &c, Dessin(&vue), &p, &id, &face, &seg, 10, 0));
    EXPECT_EQ(id, 2u);  // opening 3's top lies behind the eye
    EXPECT_NEAR(p.z, 200.0, 1e-6);
    SetBlocOuverture(nullptr);
}
