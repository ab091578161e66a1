// The clips of library drawings on a page layout: added, moved whole or by
// a corner or a side, the drawing fitted to its clip and slid inside it.
#include <gtest/gtest.h>

#include "application/ServicesBDDKiv.h"
#include "foundation/Alerte.h"
#include "platform/qt/InputState.h"
#include "tools/FonctionMoveClipAccessoire2D.h"
#include "geometry/PtVecBDD.h"
#include "tools/InsertHarness.h"

namespace {

class Clips : public InsertHarness {
protected:
    // The fitted drawing of the tests: clip (0, 0)-(1000, 500).
    uint32_t Rectangle() { return Ajuste({0, 0, 0}, {1000, 500, 0}); }
    // A drag of tool `commande` hovering and pressing at a, released at b.
    int16_t Deplacer(int16_t commande, const XPoint3& a, const XPoint3& b) {
        Outil<FonctionT>(commande);
        Viser(a);
        return Glisser(a, b);
    }
    XPoint3 Origine(uint32_t id) {
        XPoint3 o;
        Insert(id).GetOrigine(&o);
        return o;
    }
};

// A clip added to a drawing that has none grows its record and sits in
// front of its history, which still replays; added again, it replaces the
// outline in the same record. Nothing at the first click: message 5.
TEST_F(Clips, AddingAClip) {
    Historiques(true);
    Outil<FonctionT>(2100);
    ASSERT_EQ(Clic(XPoint3(1000, 500, 0)), 0);
    const uint32_t a = Inserts().at(0);
    const uint32_t avant = Insert(a).GetTailleMax();
    Outil<FonctionAddClipAccessoire2D>(2101);
    EXPECT_EQ(Clic(XPoint3(1000, 500, 0)), 0);
    EXPECT_EQ(Clic(XPoint3(0, 0, 0)), 0);
    EXPECT_EQ(Clic(XPoint3(800, 400, 0)), 0);
    ExpectClip(a, {{0, 0, 0}, {0, 400, 0}, {800, 400, 0}, {800, 0, 0}});
    EXPECT_EQ(Insert(a).GetTailleMax(), avant + sizeof(ClipAccessoire2D));
    EXPECT_EQ(NumFonction(a), 2100u);
    EXPECT_DOUBLE_EQ(Valeur(a, 1), 1000.0);
    EXPECT_EQ(BaseDD::GetRegeneration()(base), 0);
    ExpectClip(a, {{0, 0, 0}, {0, 400, 0}, {800, 400, 0}, {800, 0, 0}});

    const uint32_t grandi = Insert(a).GetTailleMax();
    EXPECT_EQ(Clic(XPoint3(500, 200, 0)), 0);
    EXPECT_EQ(Clic(XPoint3(100, 100, 0)), 0);
    EXPECT_EQ(Clic(XPoint3(300, 200, 0)), 0);
    ExpectClip(a, {{100, 100, 0}, {100, 200, 0}, {300, 200, 0}, {300, 100, 0}});
    EXPECT_EQ(Insert(a).GetTailleMax(), grandi);
    Annuler();
    ExpectClip(a, {{0, 0, 0}, {0, 400, 0}, {800, 400, 0}, {800, 0, 0}});

    EXPECT_EQ(Clic(XPoint3(9e7, 9e7, 0)), 0);
    EXPECT_EQ(Clic(XPoint3(0, 0, 0)), 0);
    EXPECT_EQ(Clic(XPoint3(10, 10, 0)), -1);
    EXPECT_EQ(Message(), GetKivMessage(5));
}

// A corner dragged onto the opposite corner leaves the clip as it was; to
// a free point it moves alone. Each move is one undo step.
TEST_F(Clips, MovingACorner) {
    const uint32_t a = Rectangle();
    EXPECT_EQ(Deplacer(2108, {0, 0, 0}, {1000, 500, 0}), 0);
    ExpectClip(a, {{0, 0, 0}, {0, 500, 0}, {1000, 500, 0}, {1000, 0, 0}});
    EXPECT_EQ(Deplacer(2108, {5, 5, 0}, {-100, -50, 0}), 0);
    ExpectClip(a, {{-100, -50, 0}, {0, 500, 0}, {1000, 500, 0}, {1000, 0, 0}});
    Annuler();
    ExpectClip(a, {{0, 0, 0}, {0, 500, 0}, {1000, 500, 0}, {1000, 0, 0}});
}

// A side slides parallel to itself, its ends square to it: the rectangle
// stays one. Onto the opposite side the outline would collapse: refused.
TEST_F(Clips, MovingASide) {
    const uint32_t a = Rectangle();
    EXPECT_EQ(Deplacer(2107, {1000, 250, 0}, {1300, 100, 0}), 0);
    ExpectClip(a, {{0, 0, 0}, {0, 500, 0}, {1300, 500, 0}, {1300, 0, 0}});
    EXPECT_EQ(Deplacer(2107, {1300, 250, 0}, {0, 250, 0}), 0);
    ExpectClip(a, {{0, 0, 0}, {0, 500, 0}, {1300, 500, 0}, {1300, 0, 0}});

    XPoint3 q[4] = {{0, 0, 0}, {0, 500, 0}, {1000, 500, 0}, {1000, 0, 0}};
    FonctionMoveCoteClipAcc2::DeplacerCote(q, 0, XPoint3(-300, 77, 0));
    ExpectPt(q[0], {-300, 0, 0});
    ExpectPt(q[1], {-300, 500, 0});
    FonctionMoveCoteClipAcc2::DeplacerCote(q, 0, XPoint3(1000, 0, 0));
    EXPECT_FALSE(IsCoherent(q));

    // The rubber band of a side dragged onto the opposite one shows the clip
    // as it stays; a side dragged outwards shows the moved rectangle.
    const XPoint3 c[4] = {{0, 0, 0}, {0, 500, 0}, {1000, 500, 0}, {1000, 0, 0}};
    XPoint3 r[4];
    FonctionMoveCoteClipAcc2::Apercu(c, 2, XPoint3(0, 250, 0), r);
    for (int i = 0; i < 4; ++i) ExpectPt(r[i], c[i]);
    FonctionMoveCoteClipAcc2::Apercu(c, 2, XPoint3(1200, 250, 0), r);
    ExpectPt(r[2], {1200, 500, 0});
    ExpectPt(r[3], {1200, 0, 0});
    ExpectPt(r[0], c[0]);
}

// Option held while hovering moves the nearest corner only; without it the
// whole clip follows the drag and the drawing stays.
TEST_F(Clips, MovingTheWholeClipOrACorner) {
    const uint32_t a = Rectangle();
    const XPoint3 o = Origine(a);
    Outil<FonctionMoveClipAccessoire2D>(2102);
    kiv::qt::InputState::Get().SetModifiers({.option = true});
    Viser({990, 490, 0});
    kiv::qt::InputState::Get().Reset();
    EXPECT_EQ(Glisser({990, 490, 0}, {1200, 600, 0}), 0);
    ExpectClip(a, {{0, 0, 0}, {0, 500, 0}, {1200, 600, 0}, {1000, 0, 0}});

    Viser({10, 10, 0});
    EXPECT_EQ(Glisser({10, 10, 0}, {110, 60, 0}), 0);
    ExpectClip(a, {{100, 50, 0}, {100, 550, 0}, {1300, 650, 0}, {1100, 50, 0}});
    ExpectPt(Origine(a), o);
}

// With no drawing hovered, the press of 2102, 2107 and 2108 is cancelled
// with message 158.
TEST_F(Clips, NoTargetIsRefusedAtThePress) {
    for (int16_t c : {2102, 2107, 2108}) {
        SCOPED_TRACE(c);
        auto* t = Outil<FonctionClipAcc2>(c);
        Viser({9e7, 9e7, 0});
        EXPECT_EQ(t->fAccID, 0u);
        EXPECT_EQ(Clic(XPoint3(9e7, 9e7, 0)), 0);
        EXPECT_EQ(t->GetNbClics(), 0);
        EXPECT_EQ(Message(), GetKivMessage(158));
    }
}

// 2103 fits the drawing's scale to a clip changed since; a drawing without
// clip says 5.
TEST_F(Clips, FittingTheScale) {
    const uint32_t a = Rectangle();
    EXPECT_EQ(Deplacer(2107, {1000, 250, 0}, {2000, 250, 0}), 0);
    EXPECT_NEAR(Insert(a).GetEchelle(), 0.5, 1e-9);
    Outil<FonctionFitToClipAccessoire2D>(2103);
    Viser({100, 100, 0});
    EXPECT_EQ(Clic(XPoint3(100, 100, 0)), 0);
    EXPECT_NEAR(Insert(a).GetEchelle(), 0.5, 1e-9);
    EXPECT_EQ(Deplacer(2108, {2000, 500, 0}, {2000, 1000, 0}), 0);
    Outil<FonctionFitToClipAccessoire2D>(2103);
    Viser({100, 100, 0});
    EXPECT_EQ(Clic(XPoint3(100, 100, 0)), 0);
    EXPECT_NEAR(Insert(a).GetEchelle(), 1.0, 1e-9);

    Outil<FonctionT>(2100);
    ASSERT_EQ(Clic(XPoint3(50000, 50000, 0)), 0);
    Outil<FonctionFitToClipAccessoire2D>(2103);
    Viser({50000, 50000, 0});
    EXPECT_EQ(Clic(XPoint3(50000, 50000, 0)), -1);
    EXPECT_EQ(Message(), GetKivMessage(5));
}

// An outline of other than four points (as a file could hold) is never
// edited: message 5, and nothing written beyond its points.
TEST_F(Clips, AnOutlineOfThreePointsIsRefused) {
    const uint32_t a = Rectangle();
    const XPoint3 trois[3] = {{0, 0, 0}, {0, 500, 0}, {1000, 500, 0}};
    Insert(a).GetClipAccessoire2D()->IClipAccessoire2D(3, trois);
    const double echelle = Insert(a).GetEchelle();
    for (int16_t c : {2102, 2107, 2108}) {
        SCOPED_TRACE(c);
        EXPECT_EQ(Deplacer(c, {0, 0, 0}, {-100, -100, 0}), -1);
        EXPECT_EQ(Message(), GetKivMessage(5));
        EXPECT_EQ(Insert(a).GetClipAccessoire2D()->GetNbPt(), 3u);
        ExpectPt(Insert(a).GetClipAccessoire2D()->GetPt(3), {0, 0, 0});
    }
    Outil<FonctionFitToClipAccessoire2D>(2103);
    Viser({100, 100, 0});
    EXPECT_EQ(Clic(XPoint3(100, 100, 0)), -1);
    EXPECT_EQ(Insert(a).GetEchelle(), echelle);
}

// A fitted drawing with its history: a clip edit drops the history, so that
// the next regeneration keeps the edit.
TEST_F(Clips, AnEditSurvivesTheRegeneration) {
    Historiques(true);
    const uint32_t a = Rectangle();
    EXPECT_EQ(NumFonction(a), 2105u);
    EXPECT_EQ(Deplacer(2108, {5, 5, 0}, {-100, -50, 0}), 0);
    EXPECT_FALSE(Insert(a).HasHistorique());
    EXPECT_EQ(BaseDD::GetRegeneration()(base), 0);
    ExpectClip(a, {{-100, -50, 0}, {0, 500, 0}, {1000, 500, 0}, {1000, 0, 0}});
    Annuler();
    EXPECT_EQ(NumFonction(a), 2105u);
}

// A slide of a fitted drawing that keeps its history drops the history, so
// that the regeneration does not bring the drawing back; a drawing placed
// at a point keeps its history, whose point takes the slide.
TEST_F(Clips, ASlideSurvivesTheRegeneration) {
    Historiques(true);
    const uint32_t a = Rectangle();
    const XPoint3 o = Origine(a);
    Outil<FonctionMoveInClipAccessoire2D>(2104);
    EXPECT_EQ(Clic(XPoint3(100, 100, 0)), 0);
    EXPECT_EQ(Clic(XPoint3(300, 150, 0)), 0);
    EXPECT_FALSE(Insert(a).HasHistorique());
    EXPECT_EQ(BaseDD::GetRegeneration()(base), 0);
    ExpectPt(Origine(a), {o.x + 200, o.y + 50, o.z});
    ExpectClip(a, {{0, 0, 0}, {0, 500, 0}, {1000, 500, 0}, {1000, 0, 0}});
    Annuler();
    EXPECT_EQ(NumFonction(a), 2105u);
    ExpectPt(Origine(a), o);

    Outil<FonctionT>(2100);
    ASSERT_EQ(Clic(XPoint3(50000, 50000, 0)), 0);
    const uint32_t b = Inserts().back();
    ASSERT_NE(b, a);
    Outil<FonctionMoveInClipAccessoire2D>(2104);
    EXPECT_EQ(Clic(XPoint3(50000, 50000, 0)), 0);
    EXPECT_EQ(Clic(XPoint3(50100, 49900, 0)), 0);
    EXPECT_EQ(NumFonction(b), 2100u);
    EXPECT_EQ(BaseDD::GetRegeneration()(base), 0);
    ExpectPt(Origine(b), {50100, 49900, 0});
}

// The property dialog of a drawing, counted.
struct Proprietes : ServicesBDDKiv {
    bool EditElement(TKivDoc*, ElemBase& e) override {
        ++fois;
        type = e.GetType();
        return false;
    }
    int fois = 0;
    int32_t type = 0;
};

// 2104: a second click on the first one's point is ignored, a double click
// opens the drawing's properties and moves nothing, a move slides the
// drawing and not its clip.
TEST_F(Clips, SlidingInsideTheClip) {
    const uint32_t a = Rectangle();
    const XPoint3 o = Origine(a);
    auto* t = Outil<FonctionMoveInClipAccessoire2D>(2104);
    EXPECT_EQ(Clic(XPoint3(100, 100, 0)), 0);
    EXPECT_EQ(t->fAccID, a);
    EXPECT_EQ(Clic(XPoint3(100, 100, 0)), 0);
    EXPECT_EQ(t->GetNbClics(), 1);

    Proprietes proprietes;
    kiv::database::SetServicesBDD(&proprietes);
    kiv::qt::InputState::Get().SetDoubleClick(true);
    EXPECT_EQ(Clic(XPoint3(100, 100, 0), true), 0);
    kiv::qt::InputState::Get().Reset();
    kiv::database::SetServicesBDD(&GetServicesBDDKiv());
    EXPECT_EQ(proprietes.fois, 1);
    EXPECT_EQ(proprietes.type, ElemType::kAccessoire2D);
    EXPECT_EQ(t->GetNbClics(), 0);
    ExpectPt(Origine(a), o);

    kiv::qt::InputState::Get().SetDoubleClick(false);
    EXPECT_EQ(Clic(XPoint3(100, 100, 0)), 0);
    EXPECT_EQ(Clic(XPoint3(150, 80, 0)), 0);
    ExpectPt(Origine(a), {o.x + 50, o.y - 20, o.z});
    ExpectClip(a, {{0, 0, 0}, {0, 500, 0}, {1000, 500, 0}, {1000, 0, 0}});
    Annuler();
    ExpectPt(Origine(a), o);
}

// Begun away from any drawing, 2104 places a fitted one between its clicks.
TEST_F(Clips, SlidingFromNowherePlacesAFittedDrawing) {
    Historiques(true);
    Outil<FonctionMoveInClipAccessoire2D>(2104);
    EXPECT_EQ(Clic(XPoint3(5000, 5000, 0)), 0);
    EXPECT_EQ(Clic(XPoint3(7000, 6000, 0)), 0);
    ASSERT_EQ(Inserts().size(), 1u);
    const uint32_t a = Inserts()[0];
    EXPECT_EQ(NumFonction(a), 2105u);
    ExpectClip(a, {{5000, 5000, 0}, {5000, 6000, 0}, {7000, 6000, 0}, {7000, 5000, 0}});
    EXPECT_NEAR(Insert(a).GetEchelle(), 1.0, 1e-9);
}

}  // namespace
