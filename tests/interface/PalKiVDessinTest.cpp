// The palettes of the drafting and building tools in a document driven
// headless: every control their builders bind is in their templates, the
// opening's computed height, the contour and text palettes' shown
// controls and sample, the style pop-ups' add, dialog and deletion, the
// layer pop-up's default-attribute dialog, and the palettes the tools
// refresh after their keys and commands.
#include <gtest/gtest.h>

#include <QLineEdit>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "application/DocumentFixture.h"
#include "application/TCommandKiV.h"
#include "application/TPictButton.h"
#include "database/BaseDD.h"
#include "elements/StyleCotation.h"
#include "elements/StyleTexte.h"
#include "fakes/LiaisonStricte.h"
#include "foundation/Alerte.h"
#include "interface/BCheckBox.h"
#include "interface/BEditVal.h"
#include "interface/BPopMenu.h"
#include "interface/ElemParamEdit.h"
#include "interface/InterfaceAtLaunch.h"
#include "interface/PalKiV.h"
#include "interface/PalKiVDessin.h"
#include "platform/FourCharCode.h"
#include "platform/MacRoman.h"
#include "platform/qt/InputState.h"
#include "platform/qt/TControl.h"
#include "platform/qt/TWindow.h"
#include "tools/OuvertureHarness.h"
#include "tools/OutilsAtLaunch.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"

namespace {

using kiv::platform::FourCharCode;
using kiv::qt::InputState;
using kiv::qt::TWindow;

constexpr uint32_t kOK = FourCharCode("okok");

// The four-letter identifier spelt by `s`.
uint32_t Code(const char* s) {
    return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 |
           uint32_t(uint8_t(s[3]));
}
constexpr uint32_t kCancel = FourCharCode("cncl");

class PalettesDessin : public DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        TInterface_AtLaunch();
        TOutils_AtLaunch();
        doc = New();
        ASSERT_NE(doc, nullptr);
        prefs = doc->GetPreferences();
    }
    void TearDown() override {
        InputState::Get().Reset();
        driver.reset();
        app.reset();
        TOutils_AtExit();
        DocumentFixture::TearDown();
    }
    PalKiV* Ouvrir(int16_t palette) {
        kiv::qt::CommandQueue::Get().Post(std::make_unique<TCmdOpenPalette>(
            kCmdOuvrirPalette, doc, palette, QPoint(200, 100), TCmdOpenPalette::kPleineTaille));
        (*driver)->Drain();
        return dynamic_cast<PalKiV*>(doc->GetPal(palette));
    }
    template <class V>
    static V* Vue(const TWindow& w, const char* id) {
        return dynamic_cast<V*>(w.FindSubView(Code(id)));
    }
    // Types `text` into a field and commits it with Return.
    void Taper(BEditVal* champ, const std::string& text) {
        ASSERT_NE(champ, nullptr);
        champ->StartEdit(true);
        champ->Edit()->setText(QString::fromStdString(text));
        (*driver)->Key(champ->Edit(), Qt::Key_Return);
    }
    // A length as the field shows it in the current unit.
    static std::string Longueur(double l) {
        ELBDD v(l);
        char texte[128] = {};
        v.Get(texte, sizeof texte);
        return kiv::platform::MacRomanToUtf8(texte);
    }
    // Chooses item `item` of a pop-up as a user would, with the modifiers.
    static void Choisir(BPopMenu* pop, int32_t item, bool option = false, bool shift = false) {
        ASSERT_NE(pop, nullptr);
        kiv::qt::Modifiers m;
        m.option = option;
        m.shift = shift;
        InputState::Get().SetModifiers(m);
        pop->AboutToOpen();
        pop->SetValue(item);
        pop->DoEvent(kiv::qt::kPopupHit);
        InputState::Get().SetModifiers({});
    }
    // The item of the pop-up that shows record `id` of its list.
    static int32_t ItemDe(BPopMenu* pop, uint32_t id) {
        const uint32_t avant = pop->GetVal();
        pop->SetVal(id);
        pop->RestoreValue();
        const int32_t item = pop->Value();
        pop->SetVal(avant);
        pop->RestoreValue();
        return item;
    }
    kiv::qt::ScriptedModalDialogs& Dialogues() { return (*driver)->Dialogs(); }

    TKivDoc* doc = nullptr;
    PreferenceDoc* prefs = nullptr;
};

// Every palette opens from its number with its title, and every control its
// builder binds is found in its template with the class it needs; the
// default-attribute dialog the same.
TEST_F(PalettesDessin, EveryPaletteAndTheAttributeDialogFindTheirControls) {
    LiaisonStricte stricte;
    for (int16_t n : {1003, 1004, 1008, 1064, 1012, 1013, 1014, 1018, 1023, 1047, 1048}) {
        SCOPED_TRACE(n);
        PalKiV* p = Ouvrir(n);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->isVisible());
        EXPECT_EQ(p->windowTitle().toStdString(), kiv::platform::MacRomanToUtf8(GetKivMessage(PalKiV::TitleMessage(n))));
        EXPECT_EQ(p->size(), p->FullSize());
    }
    int vus = 0;
    Dialogues().Script(kTemplateElemParam, kCancel, [&](TWindow& w) {
        ++vus;
        auto* stat = w.FindSubView(FourCharCode("stat"));
        ASSERT_NE(stat, nullptr);
        EXPECT_EQ(stat->Text(), kiv::platform::MacRomanToUtf8(GetKivMessage(356)));
    });
    EXPECT_FALSE(prefs->fOuvParam->Edit(doc));
    EXPECT_EQ(vus, 1);
}

// The computed one of sill, height and lintel follows the two others, and
// its field cannot be edited.
TEST_F(PalettesDessin, OpeningHeightsFollowTheComputationMode) {
    const struct {
        const char* radio;
        const char* champ;  // the field typed into
        double tape;
        double allege, hauteur, linteau;  // before
        double attendu[3];                // sill, height, lintel after
        const char* calcule;
    } cas[] = {
        {"call", "haut", 130000, 80000, 120000, 200000, {80000, 130000, 210000}, "lint"},
        {"cala", "haut", 130000, 80000, 120000, 200000, {70000, 130000, 200000}, "aleg"},
        {"calh", "aleg", 90000, 80000, 120000, 200000, {90000, 110000, 200000}, "haut"},
        // A lintel below the sill: the height stays at its least value.
        {"calh", "lint", 50000, 80000, 120000, 200000, {80000, 1, 50000}, "haut"},
    };
    PalKiV* p = Ouvrir(1004);
    ASSERT_NE(p, nullptr);
    OuvParam* o = prefs->fOuvParam;
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.radio) + " " + c.champ);
        o->fAllege.Set(c.allege);
        o->fHauteur.Set(c.hauteur);
        o->fLinteau.Set(c.linteau);
        doc->UpdatePalKiV(1004, 0);
        auto* radio = Vue<TPictRadio>(*p, c.radio);
        ASSERT_NE(radio, nullptr);
        (*driver)->Click(radio, QPoint(5, 5));
        for (const char* id : {"aleg", "haut", "lint"}) {
            auto* f = Vue<BEditVal>(*p, id);
            ASSERT_NE(f, nullptr);
            const bool calcule = std::strcmp(id, c.calcule) == 0;
            EXPECT_EQ(f->isEnabled(), !calcule) << id;
            EXPECT_EQ(f->EnablePermission(), calcule ? 0 : 1) << id;
        }
        for (const char* id : {"cala", "calh", "call"})
            EXPECT_EQ(Vue<TPictRadio>(*p, id)->PictureId(),
                      std::strcmp(id, c.radio) == 0 ? kPictureCalculChoisi : kPictureCalculAutre)
                << id;
        Taper(Vue<BEditVal>(*p, c.champ), Longueur(c.tape));
        EXPECT_DOUBLE_EQ(o->fAllege.Get(), c.attendu[0]);
        EXPECT_DOUBLE_EQ(o->fHauteur.Get(), c.attendu[1]);
        EXPECT_DOUBLE_EQ(o->fLinteau.Get(), c.attendu[2]);
        EXPECT_EQ(Vue<BEditVal>(*p, c.calcule)->Edit()->text().toStdString(),
                  Longueur(c.calcule[0] == 'a' ? c.attendu[0] : c.calcule[0] == 'h' ? c.attendu[1] : c.attendu[2]))
            << "the computed field shows its new value";
    }
}

// The mode stored in the block chooses the computed field when the palette
// opens.
TEST_F(PalettesDessin, TheStoredModeDisablesItsFieldAtOpening) {
    prefs->fOuvParam->fCalcul = 0;
    PalKiV* p = Ouvrir(1004);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(Vue<BEditVal>(*p, "aleg")->isEnabled());
    EXPECT_TRUE(Vue<BEditVal>(*p, "haut")->isEnabled());
    EXPECT_TRUE(Vue<BEditVal>(*p, "lint")->isEnabled());
    EXPECT_EQ(Vue<TPictRadio>(*p, "cala")->PictureId(), kPictureCalculChoisi);
}

// Typed nonsense in a numeric field is refused with the field's message and
// changes nothing.
TEST_F(PalettesDessin, NonsenseInANumericFieldChangesNothing) {
    PalKiV* p = Ouvrir(1004);
    ASSERT_NE(p, nullptr);
    OuvParam* o = prefs->fOuvParam;
    const double avant[3] = {o->fAllege.Get(), o->fHauteur.Get(), o->fLinteau.Get()};
    auto& user = (*driver)->User();
    const size_t questions = user.questions.size();
    user.ScriptQuestion(kOK);
    Taper(Vue<BEditVal>(*p, "haut"), "beaucoup");
    (*driver)->Drain();
    ASSERT_EQ(user.questions.size(), questions + 1);
    EXPECT_NE(user.questions.back().text.find("beaucoup"), std::string::npos) << user.questions.back().text;
    EXPECT_DOUBLE_EQ(o->fAllege.Get(), avant[0]);
    EXPECT_DOUBLE_EQ(o->fHauteur.Get(), avant[1]);
    EXPECT_DOUBLE_EQ(o->fLinteau.Get(), avant[2]);
}

// 'uni ' shows the interior colour instead of the hatch pop-up; 'hau0'
// shows 'hau1' only while checked.
TEST_F(PalettesDessin, CheckBoxesShowAndHideTheirControls) {
    const struct {
        int16_t palette;
        const char* boite;
        const char* montre;   // shown while checked
        const char* cache;    // hidden while checked (none: "")
    } cas[] = {
        {1048, "uni ", "cint", "hach"},
        {1023, "hau0", "hau1", ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.boite);
        PalKiV* p = Ouvrir(c.palette);
        ASSERT_NE(p, nullptr);
        auto* boite = dynamic_cast<BCheckBox*>(p->FindSubView(Code(c.boite)));
        ASSERT_NE(boite, nullptr);
        for (int fois = 0; fois < 2; ++fois) {
            (*driver)->Click(boite, QPoint(4, 4));
            const bool coche = *boite->GetFlag() != 0;
            EXPECT_EQ(p->FindSubView(Code(c.montre))->isVisibleTo(p), coche);
            if (*c.cache != '\0') {
                EXPECT_EQ(p->FindSubView(Code(c.cache))->isVisibleTo(p), !coche);
            }
        }
    }
}

TEST_F(PalettesDessin, TheTextSampleTakesTheChosenStylesFontAndFace) {
    auto* styles = static_cast<STxtListe*>(doc->GetBase()->GetListeStyleTxt());
    ASSERT_NE(styles, nullptr);
    const uint32_t gras = styles->AddStyleTexte(0, "Sample bold", 20000, 5000, 1, 1 | 2, 1, 1, "Liberation Serif", "");
    const uint32_t simple = styles->AddStyleTexte(0, "Sample plain", 20000, 5000, 1, 0, 1, 1, "Times", "");
    styles->Unlock();
    ASSERT_NE(gras, 0u);
    PalKiV* p = Ouvrir(1023);
    ASSERT_NE(p, nullptr);
    auto* pop = Vue<BPopMenu>(*p, "styl");
    auto* texte = Vue<BEditVal>(*p, "text");
    ASSERT_NE(texte, nullptr);
    Choisir(pop, ItemDe(pop, gras));
    EXPECT_EQ(prefs->fTexteParam->fStyle.Get(), gras);
    EXPECT_TRUE(texte->font().bold());
    EXPECT_TRUE(texte->font().italic());
    Choisir(pop, ItemDe(pop, simple));
    EXPECT_EQ(prefs->fTexteParam->fStyle.Get(), simple);
    EXPECT_FALSE(texte->font().bold());
    EXPECT_FALSE(texte->font().italic());
}

// Alt-Shift on a style: refused with 234 while something uses it; else,
// after 233, the style is erased and the value becomes the first style
// left. Alt alone opens the style's own dialog.
TEST_F(PalettesDessin, AltShiftDeletesOnlyAStyleNothingUses) {
    BaseDD* base = doc->GetBase();
    auto* styles = static_cast<STxtListe*>(base->GetListeStyleTxt());
    auto* cotations = static_cast<SCotListe*>(base->GetListeStyleCot());
    const uint32_t utilise = styles->AddStyleTexte(0, "Used by a dimension", 20000, 5000, 1, 0, 1, 1, "Times", "");
    const uint32_t libre = styles->AddStyleTexte(0, "Aa unused", 20000, 5000, 1, 0, 1, 1, "Times", "");
    styles->Unlock();
    ASSERT_NE(cotations->AddStyleCotation(0, "Dim with it", utilise, 1, 1, 100, 0), 0u);
    cotations->Unlock();
    EXPECT_EQ(CompterStyleTexteCotation(cotations, utilise), 1u);
    EXPECT_EQ(CompterStyleTexteCotation(cotations, libre), 0u);
    PalKiV* p = Ouvrir(1023);
    ASSERT_NE(p, nullptr);
    auto* pop = Vue<BPopMenu>(*p, "styl");
    const int32_t nombreAvant = pop->CountItems();

    auto& user = (*driver)->User();
    auto question = [&](int16_t modele, int16_t message) {
        ASSERT_FALSE(user.questions.empty());
        EXPECT_EQ(user.questions.back().templateId, modele);
        EXPECT_EQ(user.questions.back().text, kiv::platform::MacRomanToUtf8(GetKivMessage(message)));
        EXPECT_EQ(user.PendingAnswers(), 0u);
    };
    // In use: 234, nothing deleted.
    user.ScriptQuestion(kOK);
    Choisir(pop, ItemDe(pop, utilise), true, true);
    question(kQuestion1Template, 234);
    EXPECT_FALSE(styles->GetElement(utilise)->EstEffacable());
    styles->Unlock();
    EXPECT_EQ(pop->CountItems(), nombreAvant);

    // Unused, the question cancelled: kept.
    user.ScriptQuestion(kCancel);
    Choisir(pop, ItemDe(pop, libre), true, true);
    question(kQuestion2Template, 233);
    EXPECT_FALSE(styles->GetElement(libre)->EstEffacable());
    styles->Unlock();

    // Unused and confirmed: erased, the value the first style left.
    user.ScriptQuestion(kOK);
    Choisir(pop, ItemDe(pop, libre), true, true);
    question(kQuestion2Template, 233);
    EXPECT_TRUE(styles->GetElement(libre)->EstEffacable());
    styles->Unlock();
    EXPECT_EQ(pop->CountItems(), nombreAvant - 1);
    EXPECT_EQ(pop->Value(), 3) << "the first entry after the add item and the separator";
    uint32_t premier = 0;
    for (uint32_t r = 1; r <= styles->GetNbElemTrier() && premier == 0; ++r)
        if (ElemListe* e = styles->GetElementTrier(r); e != nullptr && !e->EstEffacable())
            premier = e->GetID();
    styles->Unlock();
    EXPECT_NE(premier, libre);
    EXPECT_EQ(prefs->fTexteParam->fStyle.Get(), premier);
    EXPECT_FALSE(styles->IsLocked());

    // Alt alone: the style's dialog, through the style dialogs' hook.
    // After the deletion the erased style is no longer listed: the entry
    // is the one shown, not the one at that rank of the sorted list.
    static int editions = 0;
    static std::string edite;
    editions = 0;
    const auto avant = kiv::elements::GetEditeurStyleTexte();
    kiv::elements::SetEditeurStyleTexte([](TKivDoc*, StyleTexte& style) {
        ++editions;
        edite = style.GetNom();
        return true;
    });
    Choisir(pop, ItemDe(pop, utilise), true, false);
    kiv::elements::SetEditeurStyleTexte(avant);
    EXPECT_EQ(editions, 1);
    EXPECT_EQ(edite, "Used by a dimension");
    EXPECT_EQ(prefs->fTexteParam->fStyle.Get(), utilise);
}

// The add item makes a new style through the list's dialog; cancelled, the
// style chosen before stays (the item itself names no style).
TEST_F(PalettesDessin, TheAddItemKeepsTheStyleWhenCancelled) {
    PalKiV* p = Ouvrir(1014);
    ASSERT_NE(p, nullptr);
    auto* pop = Vue<BPopMenu>(*p, "styl");
    const uint32_t avant = prefs->fCotaParam->fStyle.Get();
    ASSERT_NE(avant, 0u);
    for (int32_t item : {1, 2}) {
        SCOPED_TRACE(item);
        // The new style's dialog, cancelled.
        (*driver)->Dialogs().Script(1044, kiv::platform::FourCharCode("cncl"), nullptr);
        Choisir(pop, item);
        EXPECT_EQ(prefs->fCotaParam->fStyle.Get(), avant);
        EXPECT_EQ(pop->GetVal(), avant);
    }
    // The hatch pop-up: item 2 does nothing at all.
    PalKiV* c = Ouvrir(1048);
    auto* hach = Vue<BPopMenu>(*c, "hach");
    const uint32_t hachure = prefs->fContourParam->fHachure.Get();
    Choisir(hach, 2);
    EXPECT_EQ(prefs->fContourParam->fHachure.Get(), hachure);
}

// The layer pop-up's first item opens the block's default-attribute
// dialog; the layer stays. OK stores the reference, Cancel leaves the block
// byte for byte as it was, and neither takes an undo snapshot.
TEST_F(PalettesDessin, TheLayerPopUpOpensTheDefaultAttributeDialog) {
    PalKiV* p = Ouvrir(1012);
    ASSERT_NE(p, nullptr);
    auto* lmnu = Vue<BPopMenu>(*p, "lmnu");
    ASSERT_NE(lmnu, nullptr);
    SegParam* s = prefs->fSegParam;
    const uint16_t calque = static_cast<uint16_t>(s->fCalque.Get());
    const int32_t undo = doc->GetBase()->GetNbUndo();
    std::vector<unsigned char> avant(sizeof(SegParam));
    std::memcpy(avant.data(), static_cast<void*>(s), sizeof(SegParam));

    Dialogues().Script(kTemplateElemParam, kCancel, [&](TWindow& w) {
        auto* refe = dynamic_cast<BEditVal*>(w.FindSubView(FourCharCode("refe")));
        ASSERT_NE(refe, nullptr);
        refe->Edit()->setText("77");
    });
    Choisir(lmnu, 1);
    EXPECT_EQ(std::memcmp(avant.data(), static_cast<void*>(s), sizeof(SegParam)), 0);
    EXPECT_EQ(lmnu->Value(), ItemDe(lmnu, calque));

    Dialogues().Script(kTemplateElemParam, kOK, [&](TWindow& w) {
        auto* refe = dynamic_cast<BEditVal*>(w.FindSubView(FourCharCode("refe")));
        ASSERT_NE(refe, nullptr);
        refe->StartEdit(true);
        refe->Edit()->setText("77");
    });
    Choisir(lmnu, 1);
    EXPECT_EQ(s->fReference.Get(), 77);
    EXPECT_EQ(s->fCalque.Get(), calque);
    EXPECT_EQ(doc->GetBase()->GetNbUndo(), undo);
    EXPECT_EQ(Dialogues().Pending(), 0u);
}

// The tools' keys and the taking back of an opening's sizes show at once in
// their open palettes.
TEST_F(PalettesDessin, ToolsRefreshTheirOpenPalettes) {
    PalKiV* segments = Ouvrir(1012);
    PalKiV* blocs = Ouvrir(1003);
    ASSERT_NE(segments, nullptr);
    ASSERT_NE(blocs, nullptr);
    const struct {
        int16_t commande;
        PalKiV* palette;
        const char* radio;  // the radio the key moves to
    } cas[] = {
        {1200, segments, "typd"},
        {1000, blocs, "droi"},
    };
    prefs->fSegParam->fTypeConstruction = 2;
    prefs->fBlocParam->fAlignement = 2;
    doc->UpdatePalKiV(1012, 0);
    doc->UpdatePalKiV(1003, 0);
    for (const auto& c : cas) {
        SCOPED_TRACE(c.commande);
        ASSERT_TRUE((*driver)->Command(c.commande));
        // The drawing has the keyboard, as after a click in it.
        doc->GetKiVView()->BecomeTarget();
        (*driver)->Key(doc->GetKiVView(), Qt::Key_A, {}, "A");
        (*driver)->Drain();
        auto* radio = dynamic_cast<kiv::qt::TRadioButton*>(c.palette->FindSubView(Code(c.radio)));
        ASSERT_NE(radio, nullptr);
        EXPECT_TRUE(radio->Checked());
    }
}

// The opening tools with the palettes of the interface.
class PalettesOuverture : public OuvertureHarness {
protected:
    void SetUp() override {
        OuvertureHarness::SetUp();
        TInterface_AtLaunch();
    }
};

// Taking an opening's sizes back (1106) shows them at once in the open
// opening palette.
TEST_F(PalettesOuverture, TakingBackAnOpeningsSizesRefreshesItsOpenPalette) {
    Mur({0, 0, -100000}, {500000, 0, -100000});
    Reglages().fAllege.Set(50000.0);
    Reglages().fLargeur.Set(120000.0);
    const uint32_t o = Ouverture(250000);
    ASSERT_NE(o, 0u);
    kiv::qt::CommandQueue::Get().Post(std::make_unique<TCmdOpenPalette>(
        kCmdOuvrirPalette, doc, 1004, QPoint(200, 100), TCmdOpenPalette::kPleineTaille));
    (*driver)->Drain();
    auto* p = dynamic_cast<PalKiV*>(doc->GetPal(1004));
    ASSERT_NE(p, nullptr);
    auto* largeur = dynamic_cast<BEditVal*>(p->FindSubView(Code("larg")));
    ASSERT_NE(largeur, nullptr);
    const auto texte = [](double l) {
        ELBDD v(l);
        char t[128] = {};
        v.Get(t, sizeof t);
        return kiv::platform::MacRomanToUtf8(t);
    };
    Reglages().fLargeur.Set(1000.0);
    doc->UpdatePalKiV(1004, 0);
    EXPECT_EQ(largeur->Edit()->text().toStdString(), texte(1000.0));
    Outil<InterfaceFonction>(1106);
    EXPECT_EQ(Choisir(o), 0);
    EXPECT_EQ(Reglages().fLargeur.Get(), 120000.0);
    EXPECT_EQ(largeur->Edit()->text().toStdString(), texte(120000.0));
}

// Each palette opens from its button in the tool palette: a double click
// opens it at full size, a click runs the button's tool command.
TEST_F(PalettesDessin, TheToolPaletteButtonsOpenThePalettesAndRunTheirTools) {
    TWindow* outils = doc->GetPal(kPalOutils);
    ASSERT_NE(outils, nullptr);
    const struct {
        int16_t palette;
        int16_t commande;
    } cas[] = {{1003, 1000}, {1004, 1100}, {1012, 1200}, {1013, 1300}, {1014, 1500},
               {1023, 1400}, {1047, 1900}, {1048, 1600}, {1008, 330},  {1064, 1210}, {1018, 1007}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.palette);
        TPictButton* bouton = nullptr;
        for (QWidget* enfant : outils->findChildren<QWidget*>())
            if (auto* b = dynamic_cast<TPictButton*>(enfant); b != nullptr && b->GetPopViewID() == c.palette)
                bouton = b;
        ASSERT_NE(bouton, nullptr);
        EXPECT_EQ(bouton->PictureId(), c.commande);
        EXPECT_TRUE(bouton->HasPicture());
        (*driver)->DoubleClick(bouton, QPoint(5, 5));
        (*driver)->Drain();
        auto* p = dynamic_cast<PalKiV*>(doc->GetPal(c.palette));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->size(), p->FullSize());
        doc->FermerPalette(p);
        (*driver)->Drain();
    }
    // A tool that has landed becomes the active one.
    for (int16_t commande : {1000, 1100, 1200, 1300, 1500, 1400, 1900, 330}) {
        SCOPED_TRACE(commande);
        (*driver)->PostCommand(commande, doc);
        (*driver)->Drain();
        EXPECT_EQ(doc->ActiveToolCommand(), commande);
    }
}

}  // namespace
