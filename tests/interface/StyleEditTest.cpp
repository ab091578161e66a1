// The style dialogs: each binds its controls and only OK changes the style
// (no undo snapshot: styles are not elements); a confirmed text style
// redraws texts and dimensions; the dimension style's unit and text-style
// pop-ups; the hatch style's kind radios.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DocumentElements.h"
#include "elements/StyleCotation.h"
#include "elements/StyleHachure.h"
#include "elements/StyleTexte.h"
#include "interface/BPopMenu.h"
#include "interface/BRadio.h"
#include "interface/StyleEdit.h"
#include "platform/qt/TCommand.h"
#include "values/ElemParam.h"
#include "values/PreferenceDoc.h"

namespace {

using kiv::platform::FourCharCode;
using kiv::qt::TWindow;

// Fixture that gives each test a newly opened document and an empty command queue. A test scripts
// a dialog, naming its template, the button that ends it and a function to run on its window. It
// then calls Edit, and looks the style up again by identifier to see what was stored.
class DialoguesStyles : public DocumentElements {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        OuvrirDocument();
        OublierEmplacementsStyles();
        // The queue is shared through Get(), so a command left from opening the document or from
        // an earlier test would be taken by DerniereCommande for the dialog's own.
        kiv::qt::CommandQueue::Get().Clear();
    }
    void TearDown() override {
        kiv::qt::CommandQueue::Get().Clear();
        FermerDocument();
        DocumentFixture::TearDown();
    }
    template <class S>
    S* Style(ListeTrier* liste, uint32_t id) {
        // The cast is unchecked, so S must be the class that the list holds. Unlock balances the
        // lookup. Each call searches the list again, so a test reads the style as it stands after
        // the dialog.
        auto* s = static_cast<S*>(liste->GetElementFast(id));
        liste->Unlock();
        return s;
    }
    StyleTexte* Texte1() { return Style<StyleTexte>(base->GetListeStyleTxt(), 1); }
    StyleCotation* Cote1() { return Style<StyleCotation>(base->GetListeStyleCot(), 1); }
    StyleHachure* Hachure(uint32_t id) { return Style<StyleHachure>(base->GetListeHachure(), id); }
    template <class S>
    static std::vector<unsigned char> OctetsDe(S* s) {
        // Copies the object's raw bytes for a before-and-after comparison. The size comes from the
        // static type, so a pointer to a base class would cover only the base part. Data that the
        // object merely points to is not compared.
        std::vector<unsigned char> v(sizeof(S));
        std::memcpy(v.data(), static_cast<const void*>(s), v.size());
        return v;
    }
    static int32_t DerniereCommande() {
        const kiv::qt::TCommand* c = kiv::qt::CommandQueue::Get().Dernier();
        // An empty queue answers 0, which the tests read as no command posted.
        return c != nullptr ? c->Number() : 0;
    }
    // Sets the item before sending the hit, so that the pop-up's handler finds the new choice. The
    // ASSERT leaves only this helper: after a failure the calling script still runs on.
    static void Choisir(TWindow& w, uint32_t id, int item) {
        auto* pop = dynamic_cast<BPopMenu*>(w.FindSubView(id));
        ASSERT_NE(pop, nullptr);
        pop->SetValue(item);
        pop->DoEvent(kiv::qt::kPopupHit);
    }
};

// Each dialog finds its controls; Cancel leaves the style as it was; OK
// stores the typed name.
TEST_F(DialoguesStyles, EveryStyleDialogBindsItsControlsAndOnlyOkChangesTheStyle) {
    // While this object lives, a binding that finds no control of the expected class fails the
    // test, so merely opening a dialog checks its identifiers.
    LiaisonStricte stricte;
    struct Cas {
        const char* nom;
        int16_t modele;
        // The style is fetched through a function each time rather than held as a pointer. The
        // bytes need a second function because this one returns an ElemListe, whose size would not
        // cover the whole style.
        std::function<ElemListe*()> style;
        std::function<std::vector<unsigned char>()> octets;
    };
    const Cas cas[] = {
        {"text", kTemplateStyleTexteEdit, [&] { return Texte1(); }, [&] { return OctetsDe(Texte1()); }},
        {"dimension", kTemplateStyleCotationEdit, [&] { return Cote1(); }, [&] { return OctetsDe(Cote1()); }},
        {"hatch", kTemplateStyleHachureEdit, [&] { return Hachure(1); }, [&] { return OctetsDe(Hachure(1)); }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::vector<unsigned char> avant = c.octets();
        Liste* undo = base->GetUndo(0);
        (*driver)->Dialogs().Script(c.modele, kCancel, [&](TWindow& w) { Taper(w, Id("name"), "Renamed"); });
        EXPECT_FALSE(c.style()->Edit(doc));
        // A new name was typed before Cancel, so equal bytes mean that the edit was dropped, not
        // that nothing was entered.
        EXPECT_EQ(c.octets(), avant);
        (*driver)->Dialogs().Script(c.modele, kOK, [&](TWindow& w) { Taper(w, Id("name"), "Renamed"); });
        EXPECT_TRUE(c.style()->Edit(doc));
        char nom[64] = {};
        c.style()->GetName(nom);
        EXPECT_STREQ(nom, "Renamed");
        // Counted after both runs, so neither the cancelled nor the confirmed dialog may have left
        // a snapshot.
        EXPECT_EQ(Instantanes(undo), 0);
    }
    // The vector pattern's editor, which no command opens.
    StyleHachure* h = Hachure(1);
    (*driver)->Dialogs().Script(kTemplateStylePatVecEdit, kOK, [&](TWindow& w) {
        Taper(w, Id("nbsg"), "2");
        // EnUnite writes 5000 as text in the unit the field reads, so the stored coordinate should
        // come back as 5000. The small tolerance below allows for rounding on the way.
        Taper(w, Id("pbx1"), EnUnite(5000).c_str());
    });
    EXPECT_TRUE(StyleHachureEditPatVec(doc, *h));
    EXPECT_EQ(Hachure(1)->GetNbSegments(), 2);
    EXPECT_NEAR(Hachure(1)->GetSegment(1, 1).x, 5000.0, 1e-6);
    // Three styles opened twice plus the pattern editor make seven scripts. One still pending
    // would mean that a dialog never opened.
    EXPECT_EQ((*driver)->Dialogs().Pending(), 0u);
}

// Confirming a text style marks texts and dimensions modified and asks for
// a redraw; a drawing without elements is not redrawn.
TEST_F(DialoguesStyles, AConfirmedTextStyleRedrawsTextsAndDimensions) {
    (*driver)->Dialogs().Script(kTemplateStyleTexteEdit, kOK, nullptr);
    EXPECT_TRUE(Texte1()->Edit(doc));
    EXPECT_EQ(DerniereCommande(), 0);

    const uint32_t t = Text(u"Hall");
    const uint32_t s = Segment({0, 0, 0}, {1000, 0, 0});
    // Both flags are cleared by hand after creation, so a flag found set later comes from
    // confirming the dialog.
    Elem(t)->FlagOFF(ElemFlag::kModifie);
    Elem(s)->FlagOFF(ElemFlag::kModifie);
    std::string police;
    (*driver)->Dialogs().Script(kTemplateStyleTexteEdit, kOK, [&](TWindow& w) {
        auto* gras = dynamic_cast<BCheckBoxField*>(w.FindSubView(Id("bold")));
        ASSERT_NE(gras, nullptr);
        gras->SetChecked(true);
        gras->DoEvent(kiv::qt::kCheckBoxHit);
        // Read inside the script because the window is there only while the dialog runs. It is
        // compared below with the font name stored in the style.
        police = Lu(w, Id("pol1"));
    });
    EXPECT_TRUE(Texte1()->Edit(doc));
    // The mask takes bits 0x20000 and 0x40000 out of kModifie, so their state does not decide the
    // result. The segment carries no text and must stay unmarked.
    EXPECT_TRUE(Elem(t)->Is(ElemFlag::kModifie & ~0x60000u));
    EXPECT_FALSE(Elem(s)->Is(ElemFlag::kModifie & ~0x60000u));
    EXPECT_EQ(DerniereCommande(), 32228);
    EXPECT_EQ(Texte1()->GetFace() & 1, 1);
    // Without this check two empty names would pass as a match. The style keeps its font name in
    // MacRoman, hence the conversion before comparing it with the dialog's UTF-8 text.
    EXPECT_FALSE(police.empty());
    EXPECT_EQ(kiv::platform::MacRomanToUtf8(Texte1()->GetPoliceName()), police);
}

// The sample text is kept from one opening to the next, also after Cancel.
TEST_F(DialoguesStyles, TheSampleTextIsKept) {
    std::string premier, second;
    (*driver)->Dialogs().Script(kTemplateStyleTexteEdit, kCancel, [&](TWindow& w) {
        premier = Lu(w, Id("text"));
        Taper(w, Id("text"), "Sample");
        // Stores the typed text explicitly, so the test does not depend on Cancel or a change of
        // focus to do so.
        dynamic_cast<BEditVal*>(w.FindSubView(Id("text")))->StoreValue();
    });
    EXPECT_FALSE(Texte1()->Edit(doc));
    (*driver)->Dialogs().Script(kTemplateStyleTexteEdit, kCancel, [&](TWindow& w) { second = Lu(w, Id("text")); });
    EXPECT_FALSE(Texte1()->Edit(doc));
    EXPECT_FALSE(premier.empty());
    EXPECT_EQ(second, "Sample");
}

// The current-unit item stores unit 0; a text style whose creation is
// cancelled makes style 1 the document's default.
TEST_F(DialoguesStyles, TheDimensionStylesUnitAndTextStylePopups) {
    // Starts from a unit other than 0, so that the 0 read afterwards must have been stored by the
    // pop-up's item 1.
    Cote1()->SetUniteIndex(3);
    (*driver)->Dialogs().Script(kTemplateStyleCotationEdit, kOK, [&](TWindow& w) { Choisir(w, Id("unit"), 1); });
    EXPECT_TRUE(Cote1()->Edit(doc));
    EXPECT_EQ(Cote1()->GetUniteIndex(), 0);

    PreferenceDoc* prefs = doc->GetPreferences();
    // Starts from style 2, so that the change to 1 can be seen.
    prefs->fTexteParam->fStyle.Set(2u);
    (*driver)->Dialogs().Script(kTemplateStyleCotationEdit, kCancel, [&](TWindow& w) {
        (*driver)->Dialogs().Script(kTemplateStyleTexteEdit, kCancel, nullptr);
        // Choosing this item opens the text style dialog within the hit itself, so the inner
        // script has to be queued just before it.
        Choisir(w, Id("styl"), 1);
    });
    EXPECT_FALSE(Cote1()->Edit(doc));
    // Both dialogs were cancelled, yet the preference has gone from 2 to 1: cancelling the
    // dimension style does not restore it.
    EXPECT_EQ(prefs->fTexteParam->fStyle.Get(), 1u);
    EXPECT_EQ((*driver)->Dialogs().Pending(), 0u);
}

// A fill-pattern style shows only the fill picker; choosing lines shows the
// angle, spacing and offset and hides the picker.
TEST_F(DialoguesStyles, TheHatchKindRadios) {
    auto* liste = static_cast<SHachureListe*>(base->GetListeHachure());
    const uint32_t id = liste->AddStyleHachure(0, StyleHachure::kMotif, "Pattern", 0, 1000, 0, 0, 1, 0, 5, "", 0,
                                               nullptr, 0, nullptr);
    liste->Unlock();
    ASSERT_NE(id, 0u);
    // The order matters, since the results are compared by position: six entries for angle,
    // spacing and offset, then the fill picker last.
    const std::vector<uint32_t> champs = {Id("staa"), Id("angl"), Id("stap"), Id("pas_"),
                                          Id("stad"), Id("deca"), Id("bros")};
    std::vector<bool> avant, apres;
    (*driver)->Dialogs().Script(kTemplateStyleHachureEdit, kOK, [&](TWindow& w) {
        for (uint32_t c : champs)
            avant.push_back(Visible(w, c));
        auto* hach = dynamic_cast<BRadio*>(w.FindSubView(Id("hach")));
        ASSERT_NE(hach, nullptr);
        hach->SetChecked(true);
        hach->DoEvent(kiv::qt::kRadioHit);
        for (uint32_t c : champs)
            apres.push_back(Visible(w, c));
    });
    EXPECT_TRUE(Hachure(id)->Edit(doc));
    EXPECT_EQ(avant, (std::vector<bool>{false, false, false, false, false, false, true}));
    EXPECT_EQ(apres, (std::vector<bool>{true, true, true, true, true, true, false}));
    EXPECT_EQ(Hachure(id)->GetGenre(), StyleHachure::kHachure);
}

}  // namespace
