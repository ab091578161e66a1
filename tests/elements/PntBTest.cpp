// Construction points: the constructions from history, picking, the box,
// the explosion and the screen drawing.
#include <gtest/gtest.h>

#include <cmath>

#include "BaseTextes.h"
#include "database/DessinEnregistreur.h"
#include "database/ProcAction.h"
#include "elements/PntB.h"
#include "geometry/TMatrice4.h"
#include "values/ParamServices.h"

using namespace elemtest;
using kiv::database::test::ConvertisseurInstalle;
using kiv::database::test::DessinEnregistreur;

namespace {

// Builds points both from replayed construction histories and freely, then checks where they land,
// how they are picked and bounded, and what they send to an explosion visitor or a screen
// recorder. Tests hand element numbers from step to step and turn them back into pointers when
// they need the element. Each fetch or creation locks the base and is paired with an unlock, and a
// new point's number is read before that unlock. A point's force acts as a radius: it sets the
// picking reach, the box and the length of the exploded strokes.
class Points : public BaseTextes {
protected:
    // The cast is unchecked, so the number must belong to a PntB.
    PntB* Pt(uint32_t id) {
        auto* p = static_cast<PntB*>(base->GetElem(id));
        base->Unlock();
        return p;
    }
    uint32_t Libre(XPoint3 p, double force) {
        PntB* e = base->Nouveau<PntB>();
        EXPECT_NE(e, nullptr);
        e->IPntB(p, base.get(), nullptr, force);
        EXPECT_EQ(base->AjouterElement(e, 0, 0), 0);
        const uint32_t id = e->GetID();
        base->Unlock();
        return id;
    }
};

TEST_F(Points, PositionsFromHistory) {
    struct Cas {
        uint32_t fonction;
        XPoint3 p2;
        double r2;
        XPoint3 attendu;
        int16_t code;
    };
    // The first point is the origin, so the expected place is the step itself: 25 % of 1000 is
    // 250, and a fraction of 4 gives 1000 / 4 = 250. When both points coincide there is no
    // direction to follow, and the point stays on the first one with code 0, not a failure.
    const Cas cas[] = {
        {PntB::kPourcentage, {1000, 0, 0}, 25, {250, 0, 0}, 0},
        {PntB::kPourcentage, {1000, 0, 0}, -25, {-250, 0, 0}, 0},
        {PntB::kDistance, {1000, 0, 0}, 300, {300, 0, 0}, 0},
        {PntB::kDistance, {0, 0, 0}, 300, {0, 0, 0}, 0},
        {PntB::kFraction, {1000, 0, 0}, 4, {250, 0, 0}, 0},
        {PntB::kFraction, {0, 0, 0}, 4, {0, 0, 0}, 0},
        // One zeroth of the way is refused; the point keeps its place.
        {PntB::kFraction, {1000, 0, 0}, 0, {0, 0, 0}, -1},
        {1905, {1000, 0, 0}, 4, {0, 0, 0}, -1},
    };
    for (const Cas& c : cas) {
        // 99 is neither expected answer, so a replay that leaves the code unwritten fails the
        // check.
        int16_t code = 99;
        const uint32_t id = Histo<PntB>(c.fonction, {Pnt::Libre({0, 0, 0}), Pnt::Libre(c.p2)}, {700, c.r2}, &code);
        EXPECT_EQ(code, c.code) << c.fonction << " " << c.r2;
        ExpectPoint(Pt(id)->GetPnt(), c.attendu.x, c.attendu.y, c.attendu.z);
        // The first parameter is the force, and it is kept even when the position is refused.
        EXPECT_DOUBLE_EQ(Pt(id)->GetForce(), 700);
    }
    int16_t code = 99;
    const uint32_t id = Histo<PntB>(PntB::kAuPoint, {Pnt::Libre({4, 5, 6})}, {20}, &code);
    EXPECT_EQ(code, 0);
    ExpectPoint(Pt(id)->GetPnt(), 4, 5, 6);
}

TEST_F(Points, PercentagesAlongSegmentsAndArcs) {
    const uint32_t plein = Arc({1000, 0, 0}, {0, 1000, 0}, {-1000, 0, 0}, true);
    const uint32_t arc = Arc({1000, 0, 0}, {0, 1000, 0}, {-1000, 0, 0});
    const uint32_t seg = Segment({0, 0, 0}, {0, 800, 0});
    const uint32_t texte = NouveauTexte(u"A", {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, 1);
    struct Cas {
        uint32_t element;
        double p;
        int16_t code;
    };
    const Cas cas[] = {{plein, 25, 0}, {arc, 100, 0}, {seg, 50, 0}, {texte, 50, -1}, {0, 50, -1}, {999, 50, -1}};
    std::vector<XPoint3> positions;
    for (const Cas& c : cas) {
        int16_t code = 99;
        const uint32_t id = Histo<PntB>(PntB::kSurElement, {Pnt::Sur(c.element, {0, 0, 0})}, {10, c.p}, &code);
        EXPECT_EQ(code, c.code) << c.element;
        positions.push_back(Pt(id)->GetPnt());
    }
    // A quarter turn from the circle's start; the arc's end; the middle.
    XPoint3 depart;
    Cer(plein)->GetPt(&depart, 0);
    base->Unlock();
    const XPoint3 quart = positions[0];
    EXPECT_NEAR(Distance(quart, {0, 0, 0}), 1000, 1e-6);
    // Perpendicular radii have a zero dot product. Both vectors are 1000 long, so 1e-3 out of a
    // possible 1e6 is a tight bound on the angle.
    EXPECT_NEAR((quart - XPoint3(0, 0, 0)) * (depart - XPoint3(0, 0, 0)), 0.0, 1e-3);
    ExpectPoint(positions[1], -1000, 0, 0);
    ExpectPoint(positions[2], 0, 400, 0);
    ExpectPoint(positions[3], 0, 0, 0);
}

TEST_F(Points, PickingBoxAndPoints) {
    PntB* p = Pt(Libre({100, 200, 300}, 500));
    XPoint3 pres(400, 200, 300);
    EXPECT_EQ(p->DistPtElem(&pres), 0.0);
    XPoint3 loin(700, 200, 300);
    // At 600, beyond the force of 500, the full distance to the centre comes back, not the 100
    // left outside the radius. The nearer point, at 300, is inside and gives 0.
    EXPECT_DOUBLE_EQ(p->DistPtElem(&loin), 600.0);
    XPoint3 lo, hi;
    EXPECT_EQ(p->GetEncombrement(&lo, &hi), 1);
    // The centre minus the force on each axis: 100 - 500, 200 - 500 and 300 - 500.
    ExpectPoint(lo, -400, -300, -200);
    ExpectPoint(hi, 600, 700, 800);
    XPoint3 out;
    EXPECT_EQ(p->GetPt(&out, 0), 0);
    ExpectPoint(out, 100, 200, 300);
    EXPECT_EQ(p->GetPt(&out, 1), -1);
    EXPECT_EQ(p->CoinProche(&loin), 0u);
    PntB* zero = Pt(Libre({1, 1, 1}, 0));
    zero->GetEncombrement(&lo, &hi);
    EXPECT_EQ(lo, hi);

    TMatrice4 m;
    m.InitTranslate(10, 0, 0);
    EXPECT_EQ(p->ModifierElem(&m, 0), 1);
    ExpectPoint(p->GetPnt(), 110, 200, 300);
}

TEST_F(Points, ExplosionUsesItsOwnColourTheScreenPaletteColourZero) {
    PntB* p = Pt(Libre({10, 20, 30}, 5));
    p->SetCouleur(0x00FF00);
    struct Releve : ProcAction {
        std::vector<std::pair<XPoint3, XPoint3>> segs;
        uint32_t couleur = 0;
        int16_t ActionPlume(uint32_t, uint32_t, uint32_t c, uint32_t) override {
            couleur = c;
            return 0;
        }
        int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override {
            segs.emplace_back(a, b);
            return 0;
        }
    } r;
    EXPECT_EQ(p->DoExplosion(r), 0);
    EXPECT_EQ(r.couleur, 0x00FF00u);
    ASSERT_EQ(r.segs.size(), 3u);
    // One stroke per axis, from centre minus force to centre plus force: x starts at 10 - 5, y
    // ends at 20 + 5, z starts at 30 - 5.
    ExpectPoint(r.segs[0].first, 5, 20, 30);
    ExpectPoint(r.segs[1].second, 10, 25, 30);
    ExpectPoint(r.segs[2].first, 10, 20, 25);

    ConvertisseurInstalle convertisseur;
    DessinEnregistreur dessin;
    p->Trace(dessin.AsTDessin());
    ASSERT_FALSE(dessin.appels.empty());
    EXPECT_EQ(dessin.penCouleur, kiv::values::CouleurPalette(0));
    EXPECT_EQ(dessin.Compte("marker (10,20,30) 1"), 1u);

    // Not drawable: nothing at all.
    p->FlagOFF(ElemFlag::kDansClip);
    Releve vide;
    p->DoExplosion(vide);
    EXPECT_TRUE(vide.segs.empty());
    // The recorder still holds the first drawing, so it is emptied before the second one is
    // judged.
    dessin.appels.clear();
    p->Trace(dessin.AsTDessin());
    EXPECT_TRUE(dessin.appels.empty());
}

}  // namespace
