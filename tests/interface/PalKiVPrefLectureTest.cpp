// The document's preference windows as the user meets them: every row of
// the page lists has its picture, a page that no row names leaves no row
// chosen, and the units page shows its unit system and its precision side
// by side.
#include <gtest/gtest.h>

#include <QMenuBar>

#include <filesystem>
#include <string>

#include "DocumentFixture.h"
#include "interface/BListElemListe.h"
#include "interface/InterfaceAtLaunch.h"
#include "interface/PalKiVPref.h"
#include "interface/StyleEdit.h"
#include "database/BaseDD.h"
#include "platform/Folders.h"
#include "platform/FourCharCode.h"
#include "platform/qt/TControl.h"
#include "platform/qt/TWindow.h"
#include "values/PreferenceApp.h"

namespace {

using kiv::platform::FourCharCode;
using kiv::qt::TView;
using kiv::qt::TWindow;

class PagesPrefLecture : public DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        TInterface_AtLaunch();
        doc = New();
        ASSERT_NE(doc, nullptr);
    }
    TWindow* Ouvrir(int16_t page) {
        (*driver)->PostCommand(page, doc);
        (*driver)->Drain();
        return doc->GetWindowByIdentifier(FourCharCode(PagePrefFenetre(page) == 1 ? "PRF1" : "PRF2"));
    }
    static TKiVListPrefView* Pages(TWindow* w) {
        return dynamic_cast<TKiVListPrefView*>(w->FindSubView(FourCharCode("LPRF")));
    }
    static kiv::qt::TRadioButton* Radio(TWindow* w, const char (&id)[5]) {
        TView* page = PageMontree(*w);
        return page != nullptr ? dynamic_cast<kiv::qt::TRadioButton*>(page->FindSubView(FourCharCode(id))) : nullptr;
    }

    TKivDoc* doc = nullptr;
};

TEST(PagesPrefImages, EveryRowOfTheDocumentListsHasItsPicture) {
    const struct {
        const TKiVListPrefView::Page* pages;
        int16_t n;
    } listes[] = {{gPictPref1DocList, gPictPref1DocCount},
                  {gPictPref2DocList, gPictPref2DocCount},
                  {gPictPref1DocLayoutList, gPictPref1DocLayoutCount},
                  {gPictPref2DocLayoutList, gPictPref2DocLayoutCount}};
    for (const auto& l : listes)
        for (int16_t i = 0; i < l.n; ++i) {
            const std::string nom = "pictures/" + std::to_string(l.pages[i].commande) + ".svg";
            EXPECT_TRUE(std::filesystem::exists(kiv::platform::ResourceFile(nom))) << nom;
        }
}

// The 2D library page and the page without settings are opened by their
// commands only: the row and the pop-up of the page shown before let go,
// and the page area shows the page asked for.
TEST_F(PagesPrefLecture, APageNoRowNamesLeavesNoRowChosen) {
    for (int16_t page : {kPageAcc2Lib, int16_t{32109}}) {
        SCOPED_TRACE(page);
        TWindow* w = Ouvrir(32117);
        ASSERT_NE(w, nullptr);
        TKiVListPrefView* pages = Pages(w);
        ASSERT_NE(pages, nullptr);
        ASSERT_NE(pages->FirstSelectedCell(), 0);
        ASSERT_EQ(Ouvrir(page), w);
        EXPECT_EQ(pages->FirstSelectedCell(), 0);
        auto* menu = dynamic_cast<kiv::qt::TPopup*>(w->FindSubView(FourCharCode("MPRF")));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->Value(), 0);
        EXPECT_EQ(pages->PageMontree(), page);
        EXPECT_NE(PageMontree(*w), nullptr);
        // A row brings its page back, chosen.
        ASSERT_EQ(Ouvrir(32117), w);
        EXPECT_EQ(pages->PageMontree(), 32117);
        EXPECT_NE(pages->FirstSelectedCell(), 0);
    }
}

// Opened for the first time, each preference window leaves the menus of the
// document's window free.
TEST_F(PagesPrefLecture, APreferenceWindowOpensClearOfTheMenus) {
    TWindow* main = doc->GetKiVWin();
    ASSERT_NE(main, nullptr);
    auto* barre = main->findChild<QMenuBar*>();
    ASSERT_NE(barre, nullptr);
    const QRect menus(barre->mapToGlobal(QPoint(0, 0)), barre->size());
    for (int16_t page : {int16_t{32100}, int16_t{32117}}) {
        TWindow* w = Ouvrir(page);
        ASSERT_NE(w, nullptr) << page;
        EXPECT_FALSE(w->frameGeometry().intersects(menus)) << page;
    }
}

// A style changed through its dialog from its page changes the document, so
// that closing it asks for the change to be saved; a cancelled one does not.
TEST_F(PagesPrefLecture, AStyleChangedFromItsPageMarksTheDocumentChanged) {
    TWindow* w = Ouvrir(32106);
    ASSERT_NE(w, nullptr);
    auto* l = dynamic_cast<BListElemListe*>(w->FindSubView(FourCharCode("LIST")));
    ASSERT_NE(l, nullptr);
    ASSERT_GE(l->GetNbRows(), 1);
    BaseDD* base = doc->GetBase();
    ASSERT_NE(base, nullptr);
    base->Modified(0);
    l->GetListe()->Modified(0);
    for (const uint32_t reponse : {FourCharCode("cncl"), FourCharCode("okok")}) {
        (*driver)->Dialogs().Script(kTemplateStyleTexteEdit, reponse, nullptr);
        (*driver)->DoubleClick(l, l->RowToVRect(1).center());
        (*driver)->Drain();
        EXPECT_EQ(base->IsModified(), reponse == FourCharCode("okok")) << reponse;
    }
    EXPECT_EQ((*driver)->Dialogs().Pending(), 0u);
}

// The unit system and the precision are two choices: each shows its own
// value, and choosing one leaves the other shown.
TEST_F(PagesPrefLecture, TheUnitsPageShowsTheSystemAndThePrecisionTogether) {
    ASSERT_NE(gPref, nullptr);
    const int32_t systeme = gPref->fSystemeUnites, precision = gPref->fOption4;
    gPref->fSystemeUnites = 1;
    gPref->fOption4 = 3;
    TWindow* w = Ouvrir(32113);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(Radio(w, "foo2") != nullptr && Radio(w, "pre3") != nullptr && Radio(w, "yar2") != nullptr);
    EXPECT_TRUE(Radio(w, "foo2")->Checked());
    EXPECT_TRUE(Radio(w, "pre3")->Checked());
    Radio(w, "yar2")->SetChecked(true);
    Radio(w, "yar2")->DoEvent(kiv::qt::kRadioHit);
    EXPECT_EQ(gPref->fSystemeUnites, 2);
    EXPECT_FALSE(Radio(w, "foo2")->Checked());
    EXPECT_TRUE(Radio(w, "pre3")->Checked());
    EXPECT_EQ(gPref->fOption4, 3);
    gPref->fSystemeUnites = systeme;
    gPref->fOption4 = precision;
}

}  // namespace
