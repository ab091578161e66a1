// The dialog of a selection of several elements: it binds every control it
// names, writes only the attributes whose box is on, into the kinds they
// belong to, keeps the drawings whose state is mixed, and leaves every
// element byte for byte as it was on Cancel, without an undo step.
#include <gtest/gtest.h>

#include <vector>

#include "DocumentElements.h"
#include "database/ECalque.h"
#include "elements/Bloc.h"
#include "elements/Ouv.h"
#include "interface/BPopMenu.h"
#include "interface/EditAllP.h"
#include "views/DListe.h"
#include "views/ElemD.h"

namespace {

using kiv::platform::FourCharCode;
using kiv::qt::TWindow;

class SelectionMultiple : public DocumentElements {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        OuvrirDocument();
    }
    void TearDown() override {
        FermerDocument();
        DocumentFixture::TearDown();
    }
    void Selectionner(std::initializer_list<uint32_t> ids) {
        for (uint32_t id : ids)
            Elem(id)->FlagON(ElemFlag::kSelection);
    }
    uint32_t Drawing(const char* nom) {
        auto* dessins = dynamic_cast<DListe*>(base->GetDrawingListe());
        ElemD d;
        d.IElemD(nom);
        const uint32_t id = dessins->AjouterDessin(d);
        dessins->Unlock();
        return id;
    }
    // Runs the dialog with `fill` and the answer; what EditAll answered.
    bool Editer(uint32_t reponse, std::function<void(TWindow&)> fill, bool points = false) {
        (*driver)->Dialogs().Script(points ? kTemplateEditAllPntB : kTemplateEditAll, reponse, std::move(fill));
        return points ? base->EditAllPntB(doc) : base->EditAll(doc);
    }
};

TEST_F(SelectionMultiple, BothDialogsFindTheirControlsAndNothingSelectedOpensNone) {
    const uint32_t a = Segment({0, 0, 0}, {1000, 0, 0});
    const uint32_t p = Point(0, 5.0, 0.0);
    // No selection: no window (an unexpected one would fail the test).
    EXPECT_FALSE(base->EditAll(doc));
    EXPECT_FALSE(base->EditAllPntB(doc));
    Selectionner({a, p});
    LiaisonStricte stricte;
    EXPECT_FALSE(Editer(kCancel, {}));
    EXPECT_FALSE(Editer(kCancel, {}, true));
}

TEST_F(SelectionMultiple, CancelLeavesEveryElementAsItWasWithoutUndo) {
    const uint32_t a = Segment({0, 0, 0}, {1000, 0, 0});
    const uint32_t t = Text(u"t");
    Selectionner({a, t});
    const auto avantA = Octets(Elem(a)), avantT = Octets(Elem(t));
    Liste* undo = base->GetUndo(0);
    EXPECT_FALSE(Editer(kCancel, [&](TWindow& w) {
        Cocher(w, Id("bcou"), true);
        Cocher(w, Id("hist"), true);
    }));
    EXPECT_EQ(Octets(Elem(a)), avantA);
    EXPECT_EQ(Octets(Elem(t)), avantT);
    EXPECT_EQ(Instantanes(undo), 0);
}

TEST_F(SelectionMultiple, TheColourAloneChangesOnlyColoursAndKeepsMixedDrawings) {
    const uint32_t d = Drawing("plan");
    const uint32_t a = Segment({0, 0, 0}, {1000, 0, 0});
    const uint32_t b = Segment({0, 0, 0}, {0, 1000, 0});
    Elem(a)->SetDrawingFlag(static_cast<uint16_t>(d), 1);
    Elem(b)->SetReference(77);
    // The dialog shows the first element's colour: its box alone applies it.
    Elem(a)->SetCouleur(0x00FF00);
    Elem(b)->SetCouleur(0x0000FF);
    Selectionner({a, b});
    Liste* undo = base->GetUndo(0);
    EXPECT_TRUE(Editer(kOK, [&](TWindow& w) { Cocher(w, Id("bcou"), true); }));
    EXPECT_EQ(Instantanes(undo), 1);
    EXPECT_EQ(Elem(a)->GetCouleur(1), 0x00FF00u);
    EXPECT_EQ(Elem(b)->GetCouleur(1), 0x00FF00u);
    EXPECT_TRUE(Elem(a)->GetDrawingFlagPtr()->IsOn(d));
    EXPECT_FALSE(Elem(b)->GetDrawingFlagPtr()->IsOn(d));
    EXPECT_EQ(Elem(b)->GetReference(), 77);
    EXPECT_EQ(Elem(a)->GetReference(), 0);
}

TEST_F(SelectionMultiple, ATextStyleReachesTextsOnlyAndHistAloneDropsHistories) {
    const uint32_t t = Text(u"t", true);
    const uint32_t s = Segment({0, 0, 0}, {1000, 0, 0});
    Selectionner({t, s});
    const auto avantS = Octets(Elem(s));
    ASSERT_TRUE(Elem(t)->HasHistorique());
    EXPECT_TRUE(Editer(kOK, [&](TWindow& w) {
        Cocher(w, Id("btxt"), true);
        auto* tsty = dynamic_cast<BPopMenu*>(w.FindSubView(Id("tsty")));
        ASSERT_NE(tsty, nullptr);
        tsty->SetVal(2);
    }));
    EXPECT_EQ(E<Texte>(t)->GetStyleIndex(), 2u);
    EXPECT_EQ(Octets(Elem(s)), avantS);
    const uint32_t couleur = Elem(t)->GetCouleur(1);
    EXPECT_TRUE(Editer(kOK, [&](TWindow& w) { Cocher(w, Id("hist"), true); }));
    EXPECT_FALSE(Elem(t)->HasHistorique());
    EXPECT_EQ(Elem(t)->GetCouleur(1), couleur);
    EXPECT_EQ(E<Texte>(t)->GetStyleIndex(), 2u);
}

TEST_F(SelectionMultiple, PointsKeepTheirForceUnlessItsBoxIsOn) {
    const uint32_t p = Point(0, 5.0, 0.0);
    const uint32_t q = Point(0, 9.0, 0.0);
    Selectionner({p, q});
    EXPECT_TRUE(Editer(kOK, [&](TWindow& w) { Taper(w, Id("forc"), "12"); }, true));
    EXPECT_EQ(E<PntB>(p)->GetForce(), 5.0);
    EXPECT_EQ(E<PntB>(q)->GetForce(), 9.0);
    EXPECT_TRUE(Editer(kOK, [&](TWindow& w) { Cocher(w, Id("bfrc"), true); }, true));
    EXPECT_EQ(E<PntB>(q)->GetForce(), 5.0);
}

// With 'celm' off and 'couv' on only the openings of the selected walls
// take the colour; the walls and the other selected elements keep theirs.
TEST_F(SelectionMultiple, OpeningsAloneWhenTheElementsBoxIsOff) {
    const uint32_t s = Segment({0, 0, 0}, {1000, 0, 0});
    auto* mur = base->Nouveau<Bloc>();
    mur->IElemBase(base, nullptr);
    const uint32_t m = Ajouter(mur);
    auto* ouv = base->Nouveau<Ouv>();
    ouv->IElemBase(base, nullptr);
    const uint32_t o = Ajouter(ouv);
    Elem(o)->SetIDPere(m);
    Elem(m)->SetIDFils(o);
    Elem(s)->SetCouleur(0x112233);
    Elem(m)->SetCouleur(0x445566);
    Elem(o)->SetCouleur(0x778899);
    Selectionner({s, m});
    EXPECT_TRUE(Editer(kOK, [&](TWindow& w) {
        Cocher(w, Id("bcou"), true);
        Cocher(w, Id("celm"), false);
        Cocher(w, Id("chui"), false);
    }));
    EXPECT_EQ(Elem(s)->GetCouleur(1), 0x112233u);
    EXPECT_EQ(Elem(m)->GetCouleur(1), 0x445566u);
    EXPECT_EQ(Elem(o)->GetCouleur(1), 0x112233u);
}

// A reference that does not read gets the field's message and keeps the
// value shown: with its box on, the first element's reference is written.
TEST_F(SelectionMultiple, NonsenseInANumericFieldChangesNothing) {
    const uint32_t a = Segment({0, 0, 0}, {1000, 0, 0});
    const uint32_t b = Segment({0, 0, 0}, {0, 1000, 0});
    Elem(a)->SetReference(5);
    Selectionner({a, b});
    (*driver)->User().ScriptQuestion(kOK);
    EXPECT_TRUE(Editer(kOK, [&](TWindow& w) {
        Cocher(w, Id("bref"), true);
        Taper(w, Id("refe"), "douze");
    }));
    (*driver)->Drain();
    EXPECT_EQ(Elem(a)->GetReference(), 5);
    EXPECT_EQ(Elem(b)->GetReference(), 5);
    ASSERT_EQ((*driver)->User().questions.size(), 1u);
    EXPECT_NE((*driver)->User().questions[0].text.find("douze"), std::string::npos);
}

}  // namespace
