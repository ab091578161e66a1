// Picking asks the sight volume about circles, contours and dimensions by
// their own geometry, not by their bounding boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <vector>

#include "../elements/BaseCotations.h"
#include "elements/Contour.h"
#include "perspective/BilanPers.h"
#include "perspective/CotationPers.h"
#include "perspective/PCercle.h"
#include "views/ServicesViseurKiv.h"
#include "views/Viseur.h"

namespace {

using kiv::views::GetServicesViseurKiv;

class ServicesViseurKivTest : public elemtest::BaseCotations {
protected:
    void SetUp() override {
        elemtest::BaseCotations::SetUp();
        PVX::InitEpsilon(2.0);
        XPlan::InitEcart(0.1);
        gBilanPers.RAZGenerale();
    }
    void TearDown() override {
        gBilanPers.RAZGenerale();
        elemtest::BaseCotations::TearDown();
    }

    // A square prism of half-side 10 round the vertical through (x, y),
    // seen from above.
    static Viseur Prisme(double x, double y) {
        Viseur v;
        v.Init();
        v.SetAxoInfinie(XPoint3(x, y, 1000), XPoint3(x, y, 0), 10.0);
        v.CalculMasque();
        return v;
    }

    // A closed, outlined planar contour; its element.
    Contour* Polygone(const std::vector<XPoint3>& pts) {
        const uint32_t taille = uint32_t(sizeof(Contour)) + 4 + 24 * uint32_t(pts.size());
        void* place = base->GetNouveau(taille);
        EXPECT_NE(place, nullptr);
        auto* c = ::new (place) Contour();
        c->SetTaille(taille);
        c->SetTailleMax(taille);
        c->IElemBase(base.get(), nullptr);
        c->FlagON(Contour::kFerme | Contour::kTrace);
        EXPECT_EQ(c->AddNewType(Contour::kPoints, int16_t(pts.size())), 0);
        for (const XPoint3& p : pts)
            EXPECT_EQ(c->AddPt(p), 0);
        c->CalculEncombrement();
        c->CalculNormal();
        EXPECT_EQ(base->AjouterElement(c, 0, 0), 0);
        const uint32_t id = c->GetID();
        base->Unlock();
        return static_cast<Contour*>(Elem(id));
    }
    ElemBase* Elem(uint32_t id) {
        ElemBase* e = base->GetElem(id);
        base->Unlock();
        return e;
    }
};

TEST_F(ServicesViseurKivTest, CirclesAreAskedByTheirArc) {
    auto& s = GetServicesViseurKiv();
    // The upper half of a circle of radius 100 round the origin: its box
    // holds the sight line through (0, 30), the arc passes 70 from it.
    ElemBase* demi = Elem(Arc({100, 0, 0}, {0, 100, 0}, {-100, 0, 0}));
    Viseur dedans = Prisme(0, 30);
    ASSERT_TRUE(dedans.IsReady());
    EXPECT_EQ(s.IsInSight(*demi, dedans), 0);
    EXPECT_NEAR(s.DistanceLat(*demi, dedans), 70.0, 1e-6);
    ExpectPoint(s.GetPointProche(*demi, dedans), 0, 100, 0, 1e-6);
    Viseur v = Prisme(0, 0);
    // A whole circle through the sight line is in sight there.
    ElemBase* entier = Elem(Arc({0, 0, 0}, {100, 100, 0}, {200, 0, 0}, true));
    EXPECT_EQ(s.IsInSight(*entier, v), 1);
    ExpectPoint(s.GetPointProche(*entier, v), 0, 0, 0, 1e-6);
    // Beside the line, the nearest point is the arc's, not the box's.
    ElemBase* loin = Elem(Arc({100, 100, 0}, {200, 0, 0}, {100, -100, 0}));
    EXPECT_EQ(s.IsInSight(*loin, v), 0);
    EXPECT_NEAR(s.DistanceLat(*loin, v), std::sqrt(2.0) * 100.0, 1e-6);
    EXPECT_NEAR(s.DistanceOeil(*loin, v), 1000.0, 1e-6);
}

TEST_F(ServicesViseurKivTest, ContoursAreAskedByTheirInsideOrTheirOutline) {
    auto& s = GetServicesViseurKiv();
    Viseur v = Prisme(0, 0);
    ASSERT_TRUE(v.IsReady());
    // Holding the sight line: the point of its plane on the line.
    Contour* autour = Polygone({{-50, -50, 0}, {50, -50, 0}, {50, 50, 0}, {-50, 50, 0}});
    EXPECT_EQ(s.IsInSight(*autour, v), 1);
    ExpectPoint(s.GetPointProche(*autour, v), 0, 0, 0, 1e-6);
    EXPECT_NEAR(s.DistanceLat(*autour, v), 0.0, 1e-6);
    // Beside it: the nearest point of the outline, 20 away, out of sight,
    // though the contour's box would come within its radius of the line.
    Contour* cote = Polygone({{20, -50, 0}, {120, -50, 0}, {120, 50, 0}, {20, 50, 0}});
    EXPECT_EQ(s.IsInSight(*cote, v), 0);
    ExpectPoint(s.GetPointProche(*cote, v), 20, 0, 0, 1e-6);
    EXPECT_NEAR(s.DistanceLat(*cote, v), 20.0, 1e-6);
    EXPECT_NEAR(s.DistanceOeil(*cote, v), 1000.0, 1e-6);
    // Beside it, with an edge inside the volume.
    Contour* bord = Polygone({{5, -50, 0}, {120, -50, 0}, {120, 50, 0}, {5, 50, 0}});
    EXPECT_EQ(s.IsInSight(*bord, v), 1);
}

TEST_F(ServicesViseurKivTest, DimensionsAreAskedByTheirLineOrArc) {
    auto& s = GetServicesViseurKiv();
    // A linear dimension from (-500, 30) to (500, 30): the point facing the
    // sight line, 30 from it.
    ElemBase* lineaire = Elem(Chaine({-500, 30, 0}, {1000}));
    Viseur v = Prisme(0, 0);
    ASSERT_TRUE(v.IsReady());
    XPoint3 premier, dernier;
    ASSERT_EQ(static_cast<CotationL*>(lineaire)->GetPt(&premier, 0), 0);
    ASSERT_EQ(static_cast<CotationL*>(lineaire)->GetPt(&dernier, 1), 0);
    ExpectPoint(s.GetPointProche(*lineaire, v), 0, premier.y, 0, 1e-6);
    EXPECT_NEAR(s.DistanceLat(*lineaire, v), std::fabs(premier.y), 1e-6);
    EXPECT_EQ(s.IsInSight(*lineaire, v), std::fabs(premier.y) <= 10.0 ? 1 : 0);
    Viseur dessus = Prisme(0, premier.y);
    EXPECT_EQ(s.IsInSight(*lineaire, dessus), 1);

    // An angular dimension: the nearest point lies on its arc.
    int16_t code = 0;
    ElemBase* angle = Elem(Angulaire({0, 0, 0}, {1000, 0, 0}, {0, 1000, 0}, {700, 700, 0}, &code));
    ASSERT_EQ(code, 0);
    PCercle arc;
    kiv::perspective::CotationPers::GetSupportArc(*static_cast<CotationA*>(angle), arc);
    ASSERT_GT(arc.GetRayon(), 0.0);
    const XPoint3 milieu = arc.GetMilieuArc();
    Viseur surArc = Prisme(milieu.x, milieu.y);
    EXPECT_EQ(s.IsInSight(*angle, surArc), 1);
    EXPECT_NEAR(s.DistanceLat(*angle, surArc), 0.0, 1e-6);
    // Far from it, the nearest point is still one of the arc's.
    Viseur loin = Prisme(3000, -3000);
    const XPoint3 p = s.GetPointProche(*angle, loin);
    EXPECT_NEAR((p - arc.GetCentre()).Norme(), arc.GetRayon(), 1e-6);
    EXPECT_NEAR(p.z, 0.0, 1e-6);
}

}  // namespace
