/*
 * Checks how perspective results become database elements: segments, points, circles, outlines,
 * roofs and merged facets. The fixture builds on a database that can hold walls; a test calls one
 * function with the shared attribute, then reads back the last element and compares the element
 * count with the one taken before. Roofs also depend on a set of services installed globally,
 * which the tests leave out, install or replace with one that refuses facets. Anomalies go to the
 * global report, which is emptied around each test so that a reference found there belongs to the
 * test that looks for it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../elements/BaseOuvertures.h"
#include "MoteurPers.h"
#include "elements/Contour.h"
#include "elements/MultiFace.h"
#include "elements/PntB.h"
#include "perspective/ActionSF.h"
#include "perspective/Attribut.h"
#include "perspective/BaseDDPers.h"
#include "perspective/BilanPers.h"
#include "perspective/ServicesBDDPersKiv.h"
#include "values/ElemParam.h"

namespace {

using namespace kiv::perspective;

constexpr double kPi = 3.14159265358979323846;

class BaseDDPersTest : public elemtest::BaseOuvertures {
protected:
    void SetUp() override {
        BaseOuvertures::SetUp();
        // Points whose coordinates differ by no more than 2 count as one in the tests below.
        PVX::InitEpsilon(2.0);
        XPlan::InitEcart(0.1);
        gBilanPers.RAZGenerale();
        attribut.Init();
        // The two colours differ so that a test can tell which one an element took: a segment gets
        // the first, a multi-face the second.
        attribut.SetCouleurSeg(0x112233);
        attribut.SetCouleurFac(0x445566);
    }
    void TearDown() override {
        // The installed services may be a local object of the test body, already destroyed here,
        // so the pointer is dropped before anything else runs.
        SetServicesBDDPers(nullptr);
        gBilanPers.RAZGenerale();
        BaseOuvertures::TearDown();
    }
    template <class K>
    K* Dernier() {
        // The last element's number equals the element count. The cast is unchecked, so the caller
        // must know what was just added; several tests compare GetType for that reason.
        auto* e = static_cast<K*>(base->GetElem(base->GetNbElem()));
        base->Unlock();
        return e;
    }
    // Four walls 200 thick and 3000 high on the lines of the square
    // (0,0)-(4000,4000): the room inside is (100,100)-(3900,3900).
    void Piece() {
        Mur({0, 0, 0}, {4000, 0, 0});
        Mur({4000, 0, 0}, {4000, 4000, 0});
        Mur({4000, 4000, 0}, {0, 4000, 0});
        Mur({0, 4000, 0}, {0, 0, 0});
    }
    Attribut attribut;
};

TEST_F(BaseDDPersTest, SegmentsAreMadeUnlessTheirEndsMeet) {
    const uint32_t avant = base->GetNbElem();
    ElemParam p;
    // The ends are about 3.2 apart, but no coordinate differs by more than 2, so they meet. The
    // answer is still 1: dropping such a segment is not a failure, and only the element count
    // shows it.
    EXPECT_EQ(AjouteSeg(*base, {0, 0, 0}, {2, -2, 1.5}, attribut, &p), 1);
    EXPECT_EQ(base->GetNbElem(), avant);
    EXPECT_EQ(AjouteSeg(*base, {0, 0, 0}, {100, 0, 0}, attribut, &p), 1);
    ASSERT_EQ(base->GetNbElem(), avant + 1);
    auto* s = Dernier<Segment3>();
    EXPECT_EQ(s->GetType(), Segment3().GetType());
    ExpectPoint(s->GetPt2Stocke(), 100, 0, 0);
    EXPECT_EQ(s->GetCouleur(1), 0x112233u);
}

TEST_F(BaseDDPersTest, PointsAndCirclesTakeTheirValues) {
    ElemParam p;
    EXPECT_EQ(AjoutePntB(*base, {10, 20, 30}, 5.0, attribut, p), 1);
    auto* b = Dernier<PntB>();
    EXPECT_EQ(b->GetType(), PntB().GetType());
    // The points lie on the circle of radius 100 around the origin; the third is kept as the end
    // of the arc, whether or not the flag asks for the full circle.
    const XPoint3 trois[3] = {{100, 0, 0}, {0, 100, 0}, {-100, 0, 0}};
    for (unsigned char flag : {0, 1}) {
        EXPECT_EQ(AjouteCercle(*base, trois, flag, attribut, p), 1);
        auto* c = Dernier<Cercle>();
        EXPECT_EQ(c->Is(ElemFlag::kPleinCercle), flag == 1);
        EXPECT_NEAR(c->GetRayon(), 100, 1e-9);
        ExpectPoint(c->GetPFinStocke(), -100, 0, 0);
    }
}

TEST_F(BaseDDPersTest, QuadrilateralsDropRepeatedCorners) {
    // A2 is within the tolerance of A, so the two count as the same corner.
    const XPoint3 A{0, 0, 0}, B{1000, 0, 0}, C{1000, 1000, 0}, D{0, 1000, 0}, A2{1, 1, 0};
    struct Cas {
        std::vector<XPoint3> quatre;
        int32_t points;  // 0: refused
    };
    // A corner is dropped when it meets its neighbour, the last being a neighbour of the first: A,
    // B, C, A2 keeps three. A, A, A2, B and A, B, B, A2 keep two, which make no face, and are
    // refused.
    const Cas cas[] = {
        {{A, B, C, D}, 4}, {{A, A2, B, C}, 3}, {{A, B, C, A2}, 3}, {{A, A, A2, B}, 0}, {{A, B, B, A2}, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.points);
        // Emptied for each case, so that anomaly 675 can only come from the case at hand.
        gBilanPers.RAZGenerale();
        const uint32_t avant = base->GetNbElem();
        const int32_t r = AjouterContour34(*base, c.quatre.data(), attribut, 7);
        if (c.points == 0) {
            EXPECT_EQ(r, 0);
            EXPECT_TRUE(Signale(675));
            EXPECT_EQ(base->GetNbElem(), avant);
            continue;
        }
        ASSERT_EQ(r, 1);
        auto* o = Dernier<Contour>();
        EXPECT_EQ(o->GetNbPt(), c.points);
        EXPECT_TRUE(o->Is(Contour::kFerme | Contour::kRempli | Contour::kFace));
        EXPECT_FALSE(o->Is(Contour::kTrace));
        XPoint3 p;
        // Index 1 is the second point. It is B in the three accepted cases, which shows that A2
        // was dropped and not kept in its place.
        o->GetPt(&p, 1);
        ExpectPoint(p, 1000, 0, 0);
        // Its box is known at once, for the searches and the redraw.
        XPoint3 lo, hi;
        o->GetEncombrement(&lo, &hi);
        EXPECT_NEAR(hi.x - lo.x, 1000, 2);
        EXPECT_NEAR(hi.y - lo.y, 1000, 2);
    }
}

TEST_F(BaseDDPersTest, RoomDetectorFindsTheRoomAroundTheClick) {
    Piece();
    XPoint3 out[100];
    double aire = 0;
    // The third vector gives half the sides of the search rectangle, here 8000 each way from the
    // click, enough to take in all four walls. 100 is the room available in the output array.
    const int32_t n = GenererSurface(*base, {2000, 1500, 1000}, {0, 0, 1}, {8000, 8000, 0}, 100, out, &aire);
    ASSERT_EQ(n, 4);
    // The allowance, 3800 * 4, amounts to an error of one unit along each of the four sides.
    EXPECT_NEAR(aire, 3800.0 * 3800.0, 3800.0 * 4);
    for (int32_t i = 0; i < n; ++i) {
        EXPECT_NEAR(std::min(std::abs(out[i].x - 100), std::abs(out[i].x - 3900)), 0, 2);
        EXPECT_NEAR(std::min(std::abs(out[i].y - 100), std::abs(out[i].y - 3900)), 0, 2);
        EXPECT_NEAR(out[i].z, 1000, 1e-6);
    }
    // Outside every room: the search rectangle itself.
    const int32_t m = GenererSurface(*base, {20000, 20000, 1000}, {0, 0, 1}, {500, 300, 0}, 100, out, &aire);
    EXPECT_EQ(m, 4);
    // Half sides of 500 and 300 give a rectangle of 1000 by 600.
    EXPECT_NEAR(aire, 1000.0 * 600.0, 1);
}

TEST_F(BaseDDPersTest, RoofWithoutAMultiFaceAnswersAFailure) {
    Piece();
    const uint32_t avant = base->GetNbElem();
    // 512 is the answer when no services are installed to create the multi-face; the walls alone
    // are not enough.
    EXPECT_EQ(GenererRoof(*base, {2000, 2000, 1000}, {0, 0, 1}, {8000, 8000, 0}, kPi / 4, 0), 512);
    EXPECT_EQ(base->GetNbElem(), avant);
}

TEST_F(BaseDDPersTest, RoofCoversTheRoomWithOneMultiFace) {
    Piece();
    SetServicesBDDPers(&GetServicesBDDPersKiv());
    const uint32_t avant = base->GetNbElem();
    const uint32_t op = base->GetNOFonc();
    // The last argument widens the room by 100 on each side, from 3800 to 4000. At 45 degrees the
    // roof rises as much as it runs inwards, so half the width, 2000, is also its height.
    ASSERT_EQ(GenererRoof(*base, {2000, 2000, 1000}, {0, 0, 1}, {8000, 8000, 0}, kPi / 4, 100), 0);
    ASSERT_EQ(base->GetNbElem(), avant + 1);
    auto* m = Dernier<MultiFace>();
    EXPECT_EQ(m->GetType(), MultiFace().GetType());
    // A square room of 4000 once widened: four triangles up to its centre,
    // 2000 above the room's plane.
    EXPECT_EQ(m->GetNbFacette3() + m->GetNbFacette4(), 4u);
    // Four corners and one summit: the triangles share their points instead of holding three each.
    EXPECT_EQ(m->GetNbPoint(), 5u);
    double haut = 0;
    for (uint32_t i = 0; i < m->GetNbPoint(); ++i)
        haut = std::max(haut, m->GetPointStocke(i).z);
    // The click's plane at 1000 plus the rise of 2000.
    EXPECT_NEAR(haut, 3000, 0.1);
    EXPECT_GT(base->GetNOFonc(), op);
    EXPECT_TRUE(m->IsCoherent());
}

// Refuses every quadrilateral: a roof whose mesh fills up.
class MaillagePlein : public ServicesBDDPersKiv {
public:
    // The roof of the square room passes through this call even though its panels are triangles,
    // so refusing it is enough to make the roof fail.
    bool AjouterFacette4(MultiFace*, const XPoint3*) override { return false; }
};

TEST_F(BaseDDPersTest, RoofWhoseMeshFillsReportsIt) {
    Piece();
    MaillagePlein plein;
    SetServicesBDDPers(&plein);
    EXPECT_NE(GenererRoof(*base, {2000, 2000, 1000}, {0, 0, 1}, {8000, 8000, 0}, kPi / 4, 0), 0);
    EXPECT_GT(gBilanPers.GetNbBug(), 0);
}

TEST_F(BaseDDPersTest, SubFacetsBecomeOneMultiFace) {
    const uint32_t avant = base->GetNbElem();
    ActionSFMultiFace action;
    ASSERT_TRUE(action.Init(base.get(), attribut, 3));
    for (int k = 0; k < 3; ++k) {
        // The squares are 1000 wide and start 2000 apart, so no corners coincide and the mesh ends
        // up with 3 * 4 = 12 points.
        const double x = 2000.0 * k;
        XPoint3 q[4] = {{x, 0, 0}, {x + 1000, 0, 0}, {x + 1000, 1000, 0}, {x, 1000, 0}};
        EXPECT_TRUE(action.ActionFace4(q));
    }
    action.Termine();
    ASSERT_EQ(base->GetNbElem(), avant + 1);
    auto* m = Dernier<MultiFace>();
    EXPECT_EQ(m->GetNbPoint(), 12u);
    EXPECT_EQ(m->GetNbFacette4(), 3u);
    EXPECT_EQ(m->GetCouleur(1), 0x445566u);
    // Nothing to register a second time.
    action.Termine();
    EXPECT_TRUE(Signale(816));
    EXPECT_EQ(base->GetNbElem(), avant + 1);
}

TEST_F(BaseDDPersTest, HatchVisitorMakesOneOutlinePerSubFacet) {
    const uint32_t avant = base->GetNbElem();
    ActionSFHachure action;
    action.Init(base.get(), attribut, 3);
    // The last corner is doubled, so the outline is a triangle and is accepted.
    XPoint3 q[4] = {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {1000, 1000, 0}};
    EXPECT_TRUE(action.ActionFace4(q));
    // The four points lie within the tolerance of one another and no face remains. The visitor
    // answers false, with 675 as for a refused quadrilateral and 813 besides.
    XPoint3 plat[4] = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    EXPECT_FALSE(action.ActionFace4(plat));
    EXPECT_TRUE(Signale(675));
    EXPECT_TRUE(Signale(813));
    // The added element is the first outline. Unlike the multi-face visitor, this one needs no
    // closing call to put it in the database.
    EXPECT_EQ(base->GetNbElem(), avant + 1);
}

}  // namespace
