// The selection, view-state, projection and OpenGL palettes in a document
// driven headless: every control their builders bind is in their
// templates; the criteria select, add and remove as the check boxes ask;
// a saved view state is applied with the redraw its switches call for, and
// the working-environment pop-up hides the direction box.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QScreen>
#include <vector>

#include "DocumentElements.h"
#include "application/TCommandKiV.h"
#include "application/TPictButton.h"
#include "foundation/Alerte.h"
#include "interface/BPopMenu.h"
#include "interface/PalKiV.h"
#include "interface/PalKiVSelection.h"
#include "platform/qt/InputState.h"
#include "platform/qt/TControl.h"
#include "platform/qt/TEventHandler.h"
#include "values/PersParam.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"
#include "views/DListe.h"
#include "views/ElemD.h"
#include "views/EnvListe.h"
#include "views/EnvironnementTrv.h"
#include "views/TDessin.h"

namespace {

using kiv::platform::FourCharCode;
using kiv::qt::InputState;
using kiv::qt::TView;
using kiv::qt::TWindow;

std::vector<int32_t> gNiveaux;
void NoterNiveau(TKivDoc*, int32_t level) { gNiveaux.push_back(level); }

class PalettesSelection : public DocumentElements {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        OuvrirDocument();
        prefs = doc->GetPreferences();
        gNiveaux.clear();
        SetRetraceurPalettes(&NoterNiveau);
    }
    void TearDown() override {
        SetRetraceurPalettes(nullptr);
        InputState::Get().Reset();
        FermerDocument();
        DocumentFixture::TearDown();
    }
    PalKiV* Ouvrir(int16_t palette) {
        kiv::qt::CommandQueue::Get().Post(std::make_unique<TCmdOpenPalette>(
            kCmdOuvrirPalette, doc, palette, QPoint(200, 100), TCmdOpenPalette::kPleineTaille));
        (*driver)->Drain();
        return dynamic_cast<PalKiV*>(doc->GetPal(palette));
    }
    static void Choisir(BPopMenu* pop, int32_t item, bool option = false) {
        ASSERT_NE(pop, nullptr);
        kiv::qt::Modifiers m;
        m.option = option;
        InputState::Get().SetModifiers(m);
        pop->AboutToOpen();
        pop->SetValue(item);
        pop->DoEvent(kiv::qt::kPopupHit);
        InputState::Get().SetModifiers({});
    }
    static void Cliquer(TWindow& w, uint32_t id) {
        auto* b = dynamic_cast<kiv::qt::TControl*>(w.FindSubView(id));
        ASSERT_NE(b, nullptr) << LiaisonStricte::Code(id);
        b->DoEvent(kiv::qt::kButtonHit);
    }
    uint32_t Drawing(const char* nom) {
        auto* dessins = dynamic_cast<DListe*>(base->GetDrawingListe());
        ElemD d;
        d.IElemD(nom);
        const uint32_t id = dessins->AjouterDessin(d);
        dessins->Unlock();
        return id;
    }
    uint32_t Etat(const char* nom) {
        auto* etats = static_cast<EnvListe*>(base->GetListeEnvTrv());
        EnvironnementTrv e;
        e.IEnvironnementTrv(doc->GetDessin(), nom);
        const uint32_t id = etats->AjouterEnv(e);
        etats->Unlock();
        return id;
    }
    bool Selectionne(uint32_t id) { return Elem(id)->Is(ElemFlag::kSelection); }

    PreferenceDoc* prefs = nullptr;
};

TEST_F(PalettesSelection, EveryPaletteFindsItsControls) {
    LiaisonStricte stricte;
    for (int16_t n : {1010, 1026, 1025, 1015, 1019, 1065, 1068}) {
        SCOPED_TRACE(n);
        PalKiV* p = Ouvrir(n);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->windowTitle().toStdString(), std::string(GetKivMessage(PalKiV::TitleMessage(n))));
    }
}

// The criteria palette's three buttons, over a segment, a circle, a
// contour and a text, one of them hidden and one not selectable.
TEST_F(PalettesSelection, TheCriteriaSelectAddAndRemoveAsAsked) {
    const uint32_t seg = Segment({0, 0, 0}, {1000, 0, 0});
    const uint32_t cer = Arc({0, 0, 0}, {500, 500, 0}, {1000, 0, 0}, false);
    const uint32_t con = Contour4<Contour>(Contour::kFerme);
    const uint32_t txt = Text(u"a");
    const uint32_t cache = Segment({0, 0, 0}, {0, 1000, 0});
    Elem(cache)->FlagOFF(ElemFlag::kNonCache);
    Elem(cache)->FlagON(ElemFlag::kSelection);
    Drawing("plan");
    SelectParam& c = *prefs->fSelectParam;
    PalKiV* p = Ouvrir(1065);
    ASSERT_NE(p, nullptr);

    // No criterion, every drawing ignored: exactly the selectable shown ones.
    Cliquer(*p, Id("only"));
    for (uint32_t id : {seg, cer, con, txt})
        EXPECT_TRUE(Selectionne(id)) << id;
    EXPECT_FALSE(Selectionne(cache));
    ASSERT_EQ(gNiveaux, std::vector<int32_t>{3});

    // A text style: only the text matches; 'only' deselects the rest.
    c.fCriteres[4] = 1;
    c.fStyleTexte.Set(1);
    Cliquer(*p, Id("only"));
    EXPECT_TRUE(Selectionne(txt));
    for (uint32_t id : {seg, cer, con})
        EXPECT_FALSE(Selectionne(id)) << id;

    // 'adds' never deselects: the segment selected by hand stays.
    Elem(seg)->FlagON(ElemFlag::kSelection);
    Elem(txt)->FlagOFF(ElemFlag::kSelection);
    Cliquer(*p, Id("adds"));
    EXPECT_TRUE(Selectionne(seg));
    EXPECT_TRUE(Selectionne(txt));

    // 'subs' takes only the matching ones away.
    Cliquer(*p, Id("subs"));
    EXPECT_TRUE(Selectionne(seg));
    EXPECT_FALSE(Selectionne(txt));
}

TEST_F(PalettesSelection, LineAndDrawingCriteriaAndTheDisplayListsOfChangedElements) {
    const uint32_t seg = Segment({0, 0, 0}, {1000, 0, 0});
    const uint32_t autre = Segment({0, 0, 0}, {0, 1000, 0});
    const uint32_t con = Contour4<Contour>(Contour::kFerme);
    const uint32_t txt = Text(u"a");
    const uint32_t d = Drawing("plan");
    Elem(seg)->SetTexture(3);
    Elem(autre)->SetTexture(1);
    Elem(seg)->SetDrawingFlag(static_cast<uint16_t>(d), 1);
    for (uint32_t id : {seg, autre, con, txt})
        Elem(id)->FlagOFF(ElemFlag::kListeGL | ElemFlag::kListeGreenGL);
    SelectParam c = *prefs->fSelectParam;
    c.fCriteres[7] = 1;  // line type
    c.fTypeTrait.Set(3);
    // A contour without outline passes, a text fails.
    EXPECT_EQ(SelectionnerParCriteres(*base, c, ModeCriteres::kSeulement, nullptr, true), 2u);
    EXPECT_TRUE(Selectionne(seg));
    EXPECT_FALSE(Selectionne(autre));
    EXPECT_TRUE(Selectionne(con));
    EXPECT_FALSE(Selectionne(txt));
    // Through OpenGL only the changed elements build their lists again.
    EXPECT_TRUE(Elem(seg)->Is(0x60000));
    EXPECT_FALSE(Elem(autre)->Is(ElemFlag::kListeGL));
    // With the drawing's outline compared, the contour fails too.
    Elem(con)->FlagON(Contour::kTrace);
    Elem(con)->SetTexture(1);
    SelectionnerParCriteres(*base, c, ModeCriteres::kSeulement, nullptr, false);
    EXPECT_FALSE(Selectionne(con));
    // Membership of a drawing not ignored: only its members.
    c.fCriteres[7] = 0;
    c.fDessinsTous.SetOFF(d);
    c.fDessins.SetON(d);
    SelectionnerParCriteres(*base, c, ModeCriteres::kSeulement, nullptr, false);
    EXPECT_TRUE(Selectionne(seg));
    for (uint32_t id : {autre, con, txt})
        EXPECT_FALSE(Selectionne(id)) << id;
    // The working-volume criterion fails without a drawing context.
    c.fCriteres[0] = 1;
    EXPECT_EQ(SelectionnerParCriteres(*base, c, ModeCriteres::kAjouter, nullptr, false), 0u);
}

TEST_F(PalettesSelection, ApplyingASavedViewStateRedrawsAsItsSwitchesAsk) {
    const uint32_t id = Etat("Level 1");
    ASSERT_NE(id, 0u);
    PalKiV* p = Ouvrir(1015);
    ASSERT_NE(p, nullptr);
    auto* pop = dynamic_cast<BPopMenu*>(p->FindSubView(Id("popg")));
    ASSERT_NE(pop, nullptr);
    GreenParam& g = *prefs->fGreenParam;
    struct Cas {
        uint8_t uplt, uzoo;
        int32_t niveau;
    };
    for (Cas k : {Cas{0, 0, 3}, Cas{1, 0, 4}, Cas{1, 1, 3}, Cas{0, 1, 3}}) {
        SCOPED_TRACE(testing::Message() << int(k.uplt) << int(k.uzoo));
        g.fOptions[0] = k.uplt;
        g.fOptions[2] = k.uzoo;
        gNiveaux.clear();
        pop->RestoreValue();
        Choisir(pop, 3);
        EXPECT_EQ(gNiveaux, std::vector<int32_t>{k.niveau});
    }
    // The separator does nothing.
    gNiveaux.clear();
    Choisir(pop, 2);
    EXPECT_TRUE(gNiveaux.empty());
    // Alt asks what to do; Delete erases the state.
    (*driver)->User().ScriptQuestion(Id("dele"));
    Choisir(pop, 3, true);
    auto* etats = static_cast<EnvListe*>(base->GetListeEnvTrv());
    EnvironnementTrv* e = etats->GetEnv(id);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->EstEffacable());
    etats->Unlock();
    EXPECT_TRUE(gNiveaux.empty());
}

// Alt and Update capture the state again from the drawing, under its name;
// any other answer changes nothing.
TEST_F(PalettesSelection, UpdatingASavedViewStateKeepsItsNameAndTakesTheCurrentPlane) {
    const uint32_t id = Etat("Level 1");
    PalKiV* p = Ouvrir(1015);
    ASSERT_NE(p, nullptr);
    auto* pop = dynamic_cast<BPopMenu*>(p->FindSubView(Id("popg")));
    auto* etats = static_cast<EnvListe*>(base->GetListeEnvTrv());
    const XPoint3 avant = etats->GetEnv(id)->GetOriginePlan();
    etats->Unlock();
    doc->GetDessin()->SetPlanTravail(XPoint3(300000, 0, 5000), XVecteur3(0, 0, 1));
    (*driver)->User().ScriptQuestion(Id("cncl"));
    Choisir(pop, 3, true);
    EXPECT_EQ(etats->GetEnv(id)->GetOriginePlan(), avant);
    etats->Unlock();
    (*driver)->User().ScriptQuestion(Id("upda"));
    Choisir(pop, 3, true);
    EnvironnementTrv* e = etats->GetEnv(id);
    ASSERT_NE(e, nullptr);
    char nom[EnvironnementTrv::kTailleNom] = {};
    e->GetName(nom);
    EXPECT_STREQ(nom, "Level 1");
    EXPECT_EQ(e->GetOriginePlan().z, 5000);
    EXPECT_FALSE(e->EstEffacable());
    etats->Unlock();
    EXPECT_TRUE(gNiveaux.empty()) << "nothing is applied";
}

TEST_F(PalettesSelection, TheFirstEnvironmentItemClearsItAndHidesTheDirection) {
    const uint32_t id = Etat("Level 1");
    prefs->fPersParam->fPlan.Set(static_cast<uint16_t>(id));
    PalKiV* p = Ouvrir(1019);
    ASSERT_NE(p, nullptr);
    TView* sens = p->FindSubView(Id("sens"));
    ASSERT_NE(sens, nullptr);
    EXPECT_FALSE(sens->isHidden());
    Choisir(dynamic_cast<BPopMenu*>(p->FindSubView(Id("plan"))), 1);
    EXPECT_EQ(prefs->fPersParam->fPlan.Get(), 0);
    EXPECT_TRUE(sens->isHidden());
    // A state chosen again shows it.
    Choisir(dynamic_cast<BPopMenu*>(p->FindSubView(Id("plan"))), 3);
    EXPECT_EQ(prefs->fPersParam->fPlan.Get(), id);
    EXPECT_FALSE(sens->isHidden());
}

// Offscreen there is no OpenGL: the radios only store the mode.
TEST_F(PalettesSelection, WithoutOpenGLTheDisplayModeIsOnlyStored) {
    PalKiV* p = Ouvrir(1068);
    ASSERT_NE(p, nullptr);
    auto* faces = dynamic_cast<kiv::qt::TRadioButton*>(p->FindSubView(Id("face")));
    ASSERT_NE(faces, nullptr);
    faces->SetChecked(true);
    faces->DoEvent(kiv::qt::kRadioHit);
    EXPECT_EQ(prefs->fGreenParam->fModeAffichage, 2);
    EXPECT_TRUE(gNiveaux.empty());
    // The light's values redraw only while the mode is on.
    prefs->fGreenParam->fModeAffichage = 0;
    ActionRedrawOpenGL(p->FindSubView(Id("ambi")));
    EXPECT_TRUE(gNiveaux.empty());
    prefs->fGreenParam->fModeAffichage = 1;
    ActionRedrawOpenGL(p->FindSubView(Id("ambi")));
    EXPECT_EQ(gNiveaux, std::vector<int32_t>{3});
}

// The window menu's work-plane and OpenGL palettes, with the clip radios
// showing the drawing's clip.
TEST_F(PalettesSelection, TheWindowMenuOpensTheWorkPlaneAndOpenGLPalettes) {
    ASSERT_TRUE((*driver)->Command(32230));
    (*driver)->Drain();
    auto* p = dynamic_cast<PalKiV*>(doc->GetPal(1015));
    ASSERT_NE(p, nullptr);
    auto* sans = dynamic_cast<kiv::qt::TRadioButton*>(p->FindSubView(Id("clpn")));
    ASSERT_NE(sans, nullptr);
    EXPECT_TRUE(sans->Checked());
    ASSERT_TRUE((*driver)->Command(32126));
    (*driver)->Drain();
    EXPECT_NE(doc->GetPal(1068), nullptr);
}

// The edit menu opens the selection-criteria palette, and the tool palette's
// selection button opens the selection palette on a double click.
TEST_F(PalettesSelection, TheCriteriaAndSelectionPalettesOpenFromTheMenuAndTheTools) {
    EXPECT_EQ(doc->GetPal(1065), nullptr);
    ASSERT_TRUE((*driver)->Command(320));
    (*driver)->Drain();
    auto* criteres = dynamic_cast<PalKiV*>(doc->GetPal(1065));
    ASSERT_NE(criteres, nullptr);
    EXPECT_NE(criteres->FindSubView(Id("only")), nullptr);
    // Whole on the screen, and named in the message line.
    EXPECT_TRUE(criteres->screen()->availableGeometry().contains(criteres->frameGeometry()));
    EXPECT_EQ((*driver)->MessageLine(doc).find('?'), std::string::npos) << (*driver)->MessageLine(doc);
    TWindow* outils = doc->GetPal(1001);
    ASSERT_NE(outils, nullptr);
    TPictButton* selection = nullptr;
    for (QWidget* c : outils->findChildren<QWidget*>())
        if (auto* b = dynamic_cast<TPictButton*>(c); b != nullptr && b->PictureId() == 9998)
            selection = b;
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->GetPopViewID(), 1010);
    (*driver)->DoubleClick(selection, QPoint(5, 5));
    (*driver)->Drain();
    EXPECT_NE(doc->GetPal(1010), nullptr);
}

// The menu items of the selection's dialog, the criteria palette, the
// work-plane and OpenGL palettes are offered.
TEST_F(PalettesSelection, TheirMenuItemsAreOffered) {
    kiv::qt::CommandEnabler enabler;
    doc->DoSetupMenus(enabler);
    for (int32_t c : {319, 320, 32230, 32126})
        EXPECT_TRUE(enabler.IsEnabled(c)) << c;
}

}  // namespace
