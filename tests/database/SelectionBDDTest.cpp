/*
 * Runs the commands that select, group, hide, move between layers and filter by drawing, then
 * checks the flags, links and counts they leave on the elements. The fixture provides the
 * database, the element builders and a drawing surface that records its calls, so a test can tell
 * what was erased, drawn or left alone. Many commands take their input from the kSelection flag,
 * which the tests set by hand. Steps within a test build on the flags and layer states left by the
 * previous ones, so their order matters.
 */
#include <gtest/gtest.h>

#include "database/ECalque.h"
#include "database/EReglageCalque.h"
#include "database/ElemRelation.h"
#include "database/FakeFamilles.h"
#include "database/SelectionBDD.h"
#include "foundation/DFlag.h"

namespace visittest {
namespace {

namespace db = kiv::database;

// A named drawing that remembers being erased.
class DessinTest : public dbtest::NomTest {
public:
    // The sizes are set again here so that the record also counts the two fields this class adds.
    DessinTest() { taille = tailleMax = sizeof(DessinTest); }
    // Only marks the drawing, so a test can still read it from the list after it has been erased.
    int16_t Effacer() override {
        efface = 1;
        return 1;
    }
    bool EstEffacable() override { return efface != 0; }
    unsigned char efface = 0;
    // Stays at -1 until a size is given, which keeps "never told" apart from a total of 0.
    int32_t tailleElem = -1;
};

class ListeDessins : public dbtest::ListeTest {
public:
    // Builds the drawing first and then has the list take it in; answers 0 if construction failed.
    // The lock is released on both paths.
    uint32_t AjouterDessin() {
        DessinTest* d = Construire<DessinTest>();
        uint32_t id = d != nullptr ? AjouterNouveau() : 0;
        Unlock();
        return id;
    }
};

class SelectionTest : public FamilleTest {
protected:
    uint32_t Seg() { return Segment(XPoint3(0, 0, 0), XPoint3(1, 0, 0)); }
    bool Sel(uint32_t id) { return E(id)->Is(ElemFlag::kSelection); }
    // The lock is released before the pointer is returned, so use it at once and call again
    // instead of keeping it.
    ECalque* Calque(uint16_t n) {
        ECalque* c = base->GetListeCalque()->GetCalque(n);
        base->GetListeCalque()->Unlock();
        return c;
    }
};

TEST_F(SelectionTest, SelectAllAndDeselectAllRedrawThroughTheDocumentsView) {
    uint32_t a = Seg();
    uint32_t b = Seg();
    uint32_t c = Seg();
    E(c)->FlagOFF(ElemFlag::kIndependant);  // not selectable by itself
    db::SelectAll(base, Doc());
    EXPECT_TRUE(Sel(a));
    EXPECT_TRUE(Sel(b));
    EXPECT_FALSE(Sel(c));
    EXPECT_EQ(dessin.appels.front(), "begin 0");
    EXPECT_EQ(dessin.appels.back(), "enddrawing");
    // Erased (write mode 2) then drawn.
    EXPECT_EQ(dessin.Compte("wrmode 2"), 2u);
    EXPECT_EQ(E<SegF>(a)->traces, 2);
    dessin.appels.clear();
    // With false as last argument the selection is cleared without opening a drawing, and the
    // elements have kListeGL on afterwards.
    db::DeselectAll(base, Doc(), false);
    EXPECT_FALSE(Sel(a));
    EXPECT_FALSE(Sel(b));
    EXPECT_TRUE(E(a)->Is(ElemFlag::kListeGL));
    EXPECT_EQ(dessin.Compte("begin"), 0u);
    // No document: no drawing at all.
    dessin.appels.clear();
    db::SelectAll(base, nullptr);
    EXPECT_TRUE(Sel(a));
    EXPECT_TRUE(dessin.appels.empty());
    // With OpenGL nothing is erased.
    dessin.openGL = true;
    db::DeselectAll(base, Doc(), true);
    EXPECT_EQ(dessin.Compte("wrmode"), 0u);
    EXPECT_FALSE(base->IsLocked());
}

TEST_F(SelectionTest, SelectConjointSelectsTheOtherWallOfAJunction) {
    uint32_t p = Mur();
    uint32_t m = Mur();
    uint32_t autre = Mur();
    auto* r = base->Nouveau<RaccordT>();
    r->IRaccordT(base, nullptr, p, m, 1, 2);
    ASSERT_EQ(base->AjouterElement(r, 0, 0), 0);
    base->Unlock();
    // Both walls refresh their family after the junction has been added; done earlier, there would
    // be no junction to take into account.
    E(p)->MiseAJourFamille(0);
    E(m)->MiseAJourFamille(0);
    E(p)->FlagON(ElemFlag::kSelection);
    db::SelectConjoint(base, Doc());
    EXPECT_TRUE(Sel(m));
    EXPECT_FALSE(Sel(autre));
    // The propagation mark is working state of the command and must be off again when it returns.
    EXPECT_FALSE(E(m)->Is(ElemFlag::kMarquePropagation));
    // From the mother's side too.
    db::DeselectAll(base, nullptr, false);
    E(m)->FlagON(ElemFlag::kSelection);
    db::SelectConjoint(base, nullptr);
    EXPECT_TRUE(Sel(p));
}

TEST_F(SelectionTest, SelectDependantFindsOnlyDirectDependents) {
    uint32_t mur = Ajoute({0, 0, 0}, {100, 0, 0});
    // Each pair names an element and one of its points, so cote rests on both ends of mur and
    // cote2 on cote. The pair {0, 0} refers to nothing.
    uint32_t cote = Ajoute({0, 0, 0}, {0, 0, 0}, {{mur, 1}, {mur, 2}});
    uint32_t cote2 = Ajoute({0, 0, 0}, {0, 0, 0}, {{cote, 1}, {0, 0}});
    uint32_t libre = Ajoute({5, 5, 0}, {6, 6, 0});
    E(mur)->FlagON(ElemFlag::kSelection);
    db::SelectDependant(base, Doc());
    EXPECT_TRUE(Sel(cote));
    // cote2 depends on mur only through cote, so it is two steps away and the command stops after
    // one.
    EXPECT_FALSE(Sel(cote2));
    EXPECT_FALSE(Sel(libre));
    EXPECT_FALSE(E(cote2)->Is(ElemFlag::kMarquePropagation));
}

TEST_F(SelectionTest, SelectAntecedantSkipsElementsOnAnInactiveLayer) {
    uint32_t a = Ajoute({0, 0, 0}, {100, 0, 0});
    uint32_t b = Ajoute({0, 0, 0}, {0, 100, 0});
    uint32_t c = Ajoute({0, 0, 0}, {0, 0, 0}, {{a, 1}, {b, 2}});
    // The layer is made visible but not active before b is put on it, because b takes its
    // kCalqueActif flag from the layer's state when SetCalque is called.
    Calque(2)->SetState(ECalque::kVisible);
    E(b)->SetCalque(2);
    EXPECT_FALSE(E(b)->Is(ElemFlag::kCalqueActif));
    E(c)->FlagON(ElemFlag::kSelection);
    db::SelectAntecedant(base, Doc());
    EXPECT_TRUE(Sel(a));
    EXPECT_FALSE(Sel(b));
    EXPECT_FALSE(E(b)->Is(ElemFlag::kMarquePropagation));
    EXPECT_EQ(db::PremierSelectionner(base, dbtest::kTypeSeg), E(a));
    base->Unlock();
    // A type no element has gives null. The base is unlocked after this lookup as well as after
    // the successful one.
    EXPECT_EQ(db::PremierSelectionner(base, 12345), nullptr);
    base->Unlock();
}

TEST_F(SelectionTest, GroupingAndUngrouping) {
    uint32_t a = Seg();
    uint32_t b = Seg();
    uint32_t c = Seg();
    // One selected element and all off: nothing is made.
    E(a)->FlagON(ElemFlag::kSelection);
    const uint32_t n = base->GetNbElem();
    EXPECT_EQ(db::Grouper(base, nullptr, true, 1, 1, false), 0u);
    EXPECT_EQ(base->GetNbElem(), n);
    E(c)->FlagON(ElemFlag::kSelection);
    // Grouping opens one operation of its own, so the number read here must have gone up by
    // exactly one afterwards.
    const uint32_t op = base->GetNOFonc();
    uint32_t g = db::Grouper(base, nullptr, true, 1, 1, false);
    ASSERT_EQ(g, n + 1);
    EXPECT_EQ(base->GetNOFonc(), op + 1);
    EXPECT_TRUE(E(g)->Is(0x87E3));
    // The links run from g to a, from a to c, then 0. Element b lies between them by identifier
    // but was not selected, so the chain passes over it.
    EXPECT_EQ(E(g)->GetIDFils(), a);
    EXPECT_EQ(E(a)->GetIDFrereP(), c);
    EXPECT_EQ(E(c)->GetIDFrereP(), 0u);
    EXPECT_EQ(E(a)->GetIDPere(), g);
    EXPECT_FALSE(E(a)->Is(ElemFlag::kSelection));
    // A member loses its independence and its active layer flag along with its selection, so it
    // can no longer be picked apart from the group.
    EXPECT_FALSE(E(a)->Is(ElemFlag::kIndependant));
    EXPECT_FALSE(E(a)->Is(ElemFlag::kCalqueActif));
    EXPECT_EQ(E(b)->GetIDPere(), 0u);
    // The family counts the group itself plus its two children.
    EXPECT_EQ(E(g)->GetNbElemFamille(), 3u);
    // Ungrouping: the children come back selected and pickable one by one.
    db::Degrouper(base);
    EXPECT_EQ(base->GetNbElem(), n);
    for (uint32_t id : {a, c}) {
        EXPECT_TRUE(E(id)->Is(0x87E3)) << id;
        EXPECT_EQ(E(id)->GetIDPere(), 0u);
        EXPECT_EQ(E(id)->GetIDFrereP(), 0u);
    }
    EXPECT_FALSE(Sel(b));
}

TEST_F(SelectionTest, GroupingEveryIndependentElementFromAnIdentifierOn) {
    uint32_t a = Seg();
    uint32_t b = Seg();
    uint32_t c = Seg();
    uint32_t mort = Seg();
    E(mort)->Tuer(base->GetNOFonc());
    // With false as third argument the selection is ignored; nothing is selected here. Elements
    // are taken from identifier b upwards, which leaves out a, and the dead one is passed over
    // although its identifier is in range.
    uint32_t g = db::Grouper(base, nullptr, false, b, 0, true);
    ASSERT_NE(g, 0u);
    EXPECT_EQ(E(a)->GetIDPere(), 0u);
    EXPECT_EQ(E(b)->GetIDPere(), g);
    EXPECT_EQ(E(c)->GetIDPere(), g);
    EXPECT_EQ(E(mort)->GetIDPere(), 0u);
    EXPECT_FALSE(Sel(g));
}

TEST_F(SelectionTest, HidingIsolatingAndShowingAgain) {
    uint32_t a = Seg();
    uint32_t b = Seg();
    uint32_t enfant = Seg();
    Attache(enfant, b);
    E(a)->FlagON(ElemFlag::kSelection);
    db::Isoler(base);
    EXPECT_TRUE(E(a)->Is(ElemFlag::kNonCache));
    // Hiding b clears the flag on b alone. The child's own flag stays on, so reading it does not
    // tell whether the child can be seen.
    EXPECT_FALSE(E(b)->Is(ElemFlag::kNonCache));
    EXPECT_TRUE(E(enfant)->Is(ElemFlag::kNonCache));  // a child follows its father
    db::AnnulerCacher(base);
    for (uint32_t id : {a, b, enfant}) EXPECT_TRUE(E(id)->Is(ElemFlag::kNonCache));
    // Element a is still selected from the start of the test, so this hides a and leaves b shown.
    db::Cacher(base);
    EXPECT_FALSE(E(a)->Is(ElemFlag::kNonCache));
    EXPECT_TRUE(E(b)->Is(ElemFlag::kNonCache));
    db::InverserCacher(base);
    EXPECT_TRUE(E(a)->Is(ElemFlag::kNonCache));
    EXPECT_FALSE(E(b)->Is(ElemFlag::kNonCache));
    EXPECT_TRUE(E(enfant)->Is(ElemFlag::kNonCache));
    // Layers hide by their state.
    Calque(1)->SetState(ECalque::kCache);
    db::CacherParCalque(base);
    EXPECT_FALSE(E(a)->Is(ElemFlag::kCalqueAffiche));
    EXPECT_FALSE(Sel(a));
}

TEST_F(SelectionTest, MovingTheSelectionToALayer) {
    uint32_t a = Seg();
    uint32_t b = Seg();
    uint32_t enfant = Seg();
    Attache(enfant, a);
    E(enfant)->SetCalque(1);
    E(a)->FlagON(ElemFlag::kSelection);
    Calque(2)->SetState(ECalque::kCache);
    // The answer counts the selected elements moved, not their children: it is 1 although enfant
    // changes layer too, carried along by the last argument.
    EXPECT_EQ(db::Selection2Calque(base, Doc(), 2, true), 1u);
    EXPECT_EQ(E(a)->GetCalquePropre(), 2);
    EXPECT_EQ(E(enfant)->GetCalquePropre(), 2);
    EXPECT_EQ(E(b)->GetCalquePropre(), 1);
    // Moved onto a hidden layer: erased, no longer shown nor selected.
    EXPECT_EQ(dessin.Compte("wrmode 2"), 1u);
    EXPECT_FALSE(E(a)->Is(ElemFlag::kCalqueAffiche));
    EXPECT_FALSE(Sel(a));
    // The element alone.
    E(b)->FlagON(ElemFlag::kSelection);
    uint32_t enfantB = Seg();
    Attache(enfantB, b);
    E(enfantB)->SetCalque(1);
    Calque(2)->SetState(ECalque::kActif);
    // Element a lost its selection when it went to the hidden layer, so b is the only one moved.
    // With false its child stays on layer 1.
    EXPECT_EQ(db::Selection2Calque(base, nullptr, 2, false), 1u);
    EXPECT_EQ(E(b)->GetCalquePropre(), 2);
    EXPECT_EQ(E(enfantB)->GetCalquePropre(), 1);
}

TEST_F(SelectionTest, ShowOnlyDrawingAndLayerWithAMissingSettingShowsEveryLayerAndDeselects) {
    uint32_t a = Seg();
    uint32_t b = Seg();
    E(b)->SetCalque(2);
    E(a)->SetDrawingFlag(3, 1);
    E(a)->FlagON(ElemFlag::kSelection);
    Calque(2)->SetState(ECalque::kCache);
    // Changing a layer's state does not update the elements already on it, so the flag is turned
    // off by hand to match.
    E(b)->FlagOFF(ElemFlag::kCalqueAffiche);
    // No setting 77 exists, so every layer is made active instead of the command giving up.
    db::ShowOnlyDrawingAndLayer(base, 3, 77);
    EXPECT_EQ(Calque(2)->GetState(), ECalque::kActif);
    EXPECT_TRUE(E(a)->Is(0x7E0));
    // Drawing and layer are separate conditions: b is on a layer that is shown again but does not
    // belong to drawing 3.
    EXPECT_FALSE(E(b)->Is(ElemFlag::kDansDessin));
    EXPECT_TRUE(E(b)->Is(ElemFlag::kCalqueAffiche));
    EXPECT_FALSE(Sel(a));
}

// Display modes by kind: full, simplified, hidden; each rebuilds the
// element's display list. Another mode, or a kind no element has, answers 1.
TEST_F(SelectionTest, DisplayModesByKind) {
    const uint32_t a = Seg();
    const int32_t genre = E(a)->GetType();
    struct Cas {
        int32_t mode;
        bool simplifie;
        bool affiche;
    };
    // Runs from hidden (3) through simplified (2) to full (1), so the element ends up displayed,
    // which the last check of the test relies on.
    for (const Cas c : {Cas{3, false, false}, Cas{2, true, true}, Cas{1, false, true}}) {
        // Turned off before each mode, so that finding it on again is the work of this call and
        // not left from the previous one.
        E(a)->FlagOFF(ElemFlag::kListeGL);
        EXPECT_EQ(db::UpdateFlagAffichageBDD(base, genre, c.mode), 0);
        EXPECT_EQ(E(a)->Is(ElemFlag::kSimplifie), c.simplifie) << c.mode;
        EXPECT_EQ(E(a)->Is(ElemFlag::kGenreAffiche), c.affiche) << c.mode;
        EXPECT_TRUE(E(a)->Is(ElemFlag::kListeGL)) << c.mode;
    }
    // A refused call changes nothing: after both of them the element is still displayed, as mode 1
    // left it.
    EXPECT_EQ(db::UpdateFlagAffichageBDD(base, genre, 4), 1);
    EXPECT_EQ(db::UpdateFlagAffichageBDD(base, genre + 1, 3), 1);
    EXPECT_TRUE(E(a)->Is(ElemFlag::kGenreAffiche));
}

TEST_F(SelectionTest, ShowOnlyDrawingAndLayerAppliesALayerSetting) {
    uint32_t a = Seg();
    uint32_t b = Seg();
    uint32_t pnt = Nouveau<MultiFaceF>([](MultiFaceF&) {});
    E(b)->SetCalque(2);
    // A setting with layer 1 visible and layer 2 hidden.
    Calque(2)->SetState(ECalque::kCache);
    // Creating a setting goes through a dialog, which the test services answer with OK.
    servicesBDD.settingDialogOK = true;
    ASSERT_EQ(base->GetReglageCalque()->AddNewLCalque(nullptr, base->GetListeCalque()), 1);
    // The live state is changed after the setting has been stored, so the kCache found at the end
    // can only come from the setting.
    Calque(2)->SetState(ECalque::kActif);
    db::ShowOnlyDrawingAndLayer(base, 1, 1);
    EXPECT_EQ(Calque(2)->GetState(), ECalque::kCache);
    EXPECT_TRUE(E(a)->Is(ElemFlag::kCalqueAffiche));
    EXPECT_FALSE(E(b)->Is(ElemFlag::kCalqueAffiche));
    // Every element is in drawing 1 by default.
    EXPECT_TRUE(E(a)->Is(ElemFlag::kDansDessin));
    EXPECT_TRUE(E(pnt)->Is(ElemFlag::kGenreAffiche));
}

TEST_F(SelectionTest, ShowOnlyDrawingAndLayerLeavesALayerThatIsNotDisplayableOff) {
    uint32_t a = Seg();
    uint32_t b = Seg();
    E(b)->SetCalque(2);
    // Layer 2 active but not displayable: the setting stores 1 + 8.
    Calque(2)->SetState(ECalque::kActif);
    Calque(2)->Affichable(0);
    servicesBDD.settingDialogOK = true;
    ASSERT_EQ(base->GetReglageCalque()->AddNewLCalque(nullptr, base->GetListeCalque()), 1);
    EReglageCalque* r = static_cast<EReglageCalque*>(base->GetReglageCalque()->GetElementFast(1));
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->GetCalquePos(2), nullptr);
    // The stored state is a sum, so comparing it with kActif alone would fail for this layer even
    // though it is active.
    EXPECT_EQ(*r->GetCalquePos(2), ECalque::kActif + ECalque::kNonAffichable);
    // Released only now, because r points into the list of settings and is read up to the line
    // above.
    base->GetReglageCalque()->Unlock();
    db::ShowOnlyDrawingAndLayer(base, 1, 1);
    EXPECT_TRUE(E(a)->Is(ElemFlag::kCalqueAffiche));
    EXPECT_FALSE(E(b)->Is(ElemFlag::kCalqueAffiche));
}

TEST_F(SelectionTest, DrawingWalkActions) {
    uint32_t a = Seg();
    uint32_t b = Seg();
    E(a)->SetDrawingFlag(5, 1);
    // Each walk action reads its own kind of argument through the pointer: a 32-bit drawing number
    // here, then a DFlag, a 16-bit layer number and an array of counters. The variable's type must
    // match what the action expects.
    uint32_t n = 5;
    base->DoToAll(&db::ShowOnlyDrawing, &n);
    EXPECT_TRUE(E(a)->Is(ElemFlag::kDansDessin));
    EXPECT_FALSE(E(b)->Is(ElemFlag::kDansDessin));
    base->DoToAll(&db::ShowAllDrawing, nullptr);
    EXPECT_TRUE(E(b)->Is(ElemFlag::kDansDessin));
    E(b)->FlagON(ElemFlag::kSelection);
    DFlag set;
    set.SetOFF(1);
    set.SetON(9);
    // Only the selected element, b, is changed: it leaves drawing 1 and enters 9.
    base->DoToAll(&db::ActionSetDFlag, &set);
    EXPECT_TRUE(E(b)->GetDrawingFlag().IsOn(9));
    EXPECT_FALSE(E(a)->GetDrawingFlag().IsOn(9));
    uint16_t calque = 2;
    base->DoToAll(&db::ActionSetCalque, &calque);
    EXPECT_EQ(E(b)->GetCalquePropre(), 2);
    EXPECT_EQ(E(a)->GetCalquePropre(), 1);
    // The drawing number is the index, so 129 entries reach up to drawing 128. They start at zero
    // because the action adds to them.
    uint32_t compte[129] = {};
    base->DoToAll(&db::ActionCompterDrawing, compte);
    // Element a is in drawings 1 and 5, b only in 9 since the change above, so each of the three
    // counters holds 1.
    EXPECT_EQ(compte[1], 1u);
    EXPECT_EQ(compte[5], 1u);
    EXPECT_EQ(compte[9], 1u);
    E(a)->FlagOFF(ElemFlag::kDansClip);
    base->DoToAll(&db::Action, nullptr);
    EXPECT_TRUE(E(a)->Is(ElemFlag::kDansClip));
}

TEST_F(SelectionTest, CompacteListeKeepsDrawingsWithAnyElementEvenDeadAndSizesThem) {
    auto* dessins = new ListeDessins;
    ASSERT_EQ(dessins->IListe(0x44524157, nullptr, 10), 0);
    for (int i = 0; i < 3; ++i) ASSERT_NE(dessins->AjouterDessin(), 0u);
    base->SetAnnexe(Annexe::kDrawing, dessins);
    uint32_t a = Seg();
    uint32_t mort = Seg();
    E(a)->SetDrawingFlag(1, 1);
    // The dead element is taken out of drawing 1 and put in 2, so that drawing 2 is held by a dead
    // element only and drawing 3 by none.
    E(mort)->SetDrawingFlag(1, 0);
    E(mort)->SetDrawingFlag(2, 1);
    E(mort)->Tuer(base->GetNOFonc());
    db::CompacteListe(base);
    auto dessin = [&](uint32_t i) { return static_cast<DessinTest*>(dessins->GetElementFast(i)); };
    EXPECT_EQ(dessin(1)->efface, 0);
    EXPECT_EQ(dessin(2)->efface, 0);
    EXPECT_EQ(dessin(3)->efface, 1);
    dessins->Unlock();
    // Without a kind that gives sizes, nothing is given.
    db::MAJListeElemD(base);
    EXPECT_EQ(dessin(1)->tailleElem, -1);
    dessins->Unlock();
    // The drawing list's kind gives each drawing its total.
    GenreAnnexe genre = *ListeAnnexe::Genre(Annexe::kDrawing);
    genre.fixerTaille = [](ElemListe* d, int32_t t) { static_cast<DessinTest*>(d)->tailleElem = t; };
    ASSERT_TRUE(ListeAnnexe::Enregistrer(Annexe::kDrawing, genre));
    db::MAJListeElemD(base);
    EXPECT_EQ(dessin(1)->tailleElem, int32_t(E(a)->GetTaille()));
    // The dead element's size counts towards drawing 2. Drawing 3 is given 0 and no longer holds
    // -1, so an empty drawing is told its total as well.
    EXPECT_EQ(dessin(2)->tailleElem, int32_t(E(mort)->GetTaille()));
    EXPECT_EQ(dessin(3)->tailleElem, 0);
    dessins->Unlock();
}

}  // namespace
}  // namespace visittest
