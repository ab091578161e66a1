// The launch's hooks of results turned back into elements, the room
// detector, and the openings' block for snapping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LaunchFixture.h"
#include "database/Recherche.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "elements/Bloc.h"
#include "elements/ContourSalle.h"
#include "elements/Ouv.h"
#include "elements/Segment3.h"
#include "elements/ServicesContour.h"
#include "perspective/Attribut.h"
#include "perspective/BlocOuvertureKiv.h"
#include "perspective/ServicesBDDPersKiv.h"

namespace {

using kiv::tests::LaunchElements;

// Lengths are in units of which 100000 make a metre, so the 300000 passed as height is 3 m.
class LaunchToit : public LaunchElements {
protected:
    // A box wall from (x0, y0) to (x1, y1), 3 m high.
    uint32_t Mur(double x0, double y0, double x1, double y1) { return MurDroit(x0, y0, x1, y1, 300000); }
};

TEST_F(LaunchToit, ResultsBecomeDatabaseElements) {
    ASSERT_EQ(GetServicesBDDPers(), &GetServicesBDDPersKiv());
    Attribut a;
    const uint32_t avant = base->GetNbElem();
    EXPECT_TRUE(GetServicesBDDPers()->AjouteSeg(base.get(), {0, 0, 0}, {100000, 0, 0}, a));
    ASSERT_EQ(base->GetNbElem(), avant + 1);
    // Element numbers start at 1, so the count after the addition is also the new element's
    // number.
    ElemBase* e = base->GetElem(base->GetNbElem());
    EXPECT_EQ(e->GetType(), ElemType::kSegment3);
    base->Unlock();
}

TEST_F(LaunchToit, RoomDetectorFindsTheRoomRoundTheClick) {
    // A room 4 m by 3 m inside walls 20 cm thick.
    Mur(-20000, -20000, 420000, 0);
    // The side walls fit between the two long ones, which cover the corners. The inner faces
    // therefore enclose x from 0 to 400000 and y from 0 to 300000.
    Mur(400000, 0, 420000, 300000);
    Mur(-20000, 300000, 420000, 320000);
    Mur(-20000, 0, 0, 300000);
    XPoint3 pts[100];
    double aire = 0;
    // The limit of 100 must match the size of pts; the return value is the number of outline
    // points and aire receives the area in square units.
    const int32_t n = kiv::elements::GetServicesContour().GenererSurface(
        base.get(), {200000, 100000, 100000}, {0, 0, 1}, {1000000, 1000000, 0}, 100, pts, &aire);
    EXPECT_EQ(n, 4);
    EXPECT_NEAR(aire, 400000.0 * 300000.0, 400000.0 * 300000.0 * 1e-4);

    // A room made by a click inside: its outline is the room's, and its
    // label gives its area.
    const uint32_t histo = Historique::TailleMemoire(3, 0);
    // One block holds the object, 24 bytes for each of kMaxPointsAuto points, and the three-point
    // history, so it must be sized for the largest automatic outline before anything is built in
    // it.
    const uint32_t taille = uint32_t(sizeof(ContourPiece)) + 4 + 24 * ContourPiece::kMaxPointsAuto + 4 + histo;
    void* place = base->GetNouveau(taille);
    ASSERT_NE(place, nullptr);
    auto* piece = ::new (place) ContourPiece();
    piece->SetTaille(taille);
    piece->SetTailleMax(taille);
    piece->IElemBase(base.get(), nullptr);
    piece->FlagON(::Contour::kFerme | ::Contour::kTrace);
    piece->SetTexteBase("^S");
    Historique* h = nullptr;
    ASSERT_EQ(piece->GetNewHistorique(&h, ContourPiece::kAuto, 3, 0), 0);
    XVecteur3 normale(0, 0, 1);
    XPoint3 clic(200000, 100000, 100000), autre(1200000, 1100000, 100000);
    PntC c1, c2, c3;
    c1.Init(&normale);
    c2.Init(&clic);
    c3.Init(&autre);
    // History points are numbered from 1: normal, click, then autre, which is the click plus the
    // (1000000, 1000000, 0) given to the direct call above.
    h->SetPntC(c1, 1);
    h->SetPntC(c2, 2);
    h->SetPntC(c3, 3);
    // Running the history computes the outline; the test never sets the contour's points itself.
    ASSERT_EQ(piece->ExecuteHistos(), 0);
    EXPECT_EQ(piece->GetNbPt(), 4);
    // GetSurface answers in square metres: 400000 by 300000 units is 4 m by 3 m, hence 12.
    EXPECT_NEAR(piece->GetSurface(nullptr), 12.0, 1e-2);
    char label[ContourPiece::kTailleTexte] = "";
    piece->GenererTexte(label);
    EXPECT_NE(std::string(label).find("12"), std::string::npos) << label;
    base->Unlock();
}

TEST_F(LaunchToit, OpeningsSnapOntoTheirBlock) {
    ASSERT_EQ(GetBlocOuverture(), &GetBlocOuvertureKiv());
    const uint32_t mur = Mur(0, 0, 100000, 20000);
    Ouv* o = base->Nouveau<Ouv>();
    // Front corners on the face y = 0, back corners on the face y = 20000.
    const std::vector<XPoint3> bas = {{40000, 0, 10000}, {60000, 0, 10000}, {60000, 20000, 10000},
                                      {40000, 20000, 10000}};
    const std::vector<XPoint3> haut = {{40000, 0, 200000}, {60000, 0, 200000}, {60000, 20000, 200000},
                                       {40000, 20000, 200000}};
    o->IOuv(bas.data(), haut.data(), base.get(), nullptr, 0, mur);
    ASSERT_EQ(base->AjouterElement(o, 0, 0), 0);
    const uint32_t id = o->GetID();
    base->Unlock();
    // The wall is updated only once the opening, which names it as its host, is in the base.
    if (ElemBase* p = base->GetElem(mur))
        p->MiseAJourFamille(0);
    base->Unlock();
    ElemBase* ouv = base->GetElem(id);
    base->Unlock();
    XPoint3 a(20000, -50000, 100000), b(20000, 70000, 100000);
    double t[8];
    // The segment passes beside the opening, at x = 20000, and cuts the wall's two faces. The
    // results are distances from a, not fractions: from y = -50000 to the face y = 0 is 50000, and
    // to the face y = 20000 is 70000.
    ASSERT_EQ(GetBlocOuverture()->InterSegment(ouv, a, b, t, 8, nullptr), 2);
    EXPECT_NEAR(t[0], 50000, 1);
    EXPECT_NEAR(t[1], 70000, 1);
    // Although ouv is the opening, the answer concerns its wall: y = 10000 lies within the 20000
    // thickness, y = 50000 beyond it.
    EXPECT_EQ(GetBlocOuverture()->IsInStone(ouv, {20000, 10000, 100000}), kCA);
    EXPECT_EQ(GetBlocOuverture()->IsInStone(ouv, {20000, 50000, 100000}), kVI);
    // The opening's own hole is not the wall's material.
    EXPECT_EQ(GetBlocOuverture()->IsInStone(ouv, {50000, 10000, 100000}), kVI);
}

}  // namespace
