// The layer page hosted in a window of its template, driven headless: every
// control it binds is in the template; the state buttons, the inversion,
// the settings pop-up with and without Option, the session file's read and
// write with the question that asks how, and what Cancel leaves.
#include <gtest/gtest.h>

#include <QLineEdit>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "application/DocumentFixture.h"
#include "database/BaseDD.h"
#include "database/DocumentBDD.h"
#include "database/ECalque.h"
#include "database/EReglageCalque.h"
#include "fakes/LiaisonStricte.h"
#include "interface/BEditVal.h"
#include "interface/BListElemListe.h"
#include "interface/BPopMenu.h"
#include "interface/FichierCalques.h"
#include "interface/InterfaceAtLaunch.h"
#include "interface/PalKiVPref.h"
#include "interface/PrefLayer.h"
#include "interface/TKiVCalqueList.h"
#include "platform/FourCharCode.h"
#include "platform/qt/InputState.h"
#include "platform/qt/TWindow.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"

namespace {

using kiv::platform::FourCharCode;
using kiv::qt::InputState;
using kiv::qt::TWindow;

uint32_t Code(const char* s) {
    return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 |
           uint32_t(uint8_t(s[3]));
}

class PageCalquesTest : public DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        TInterface_AtLaunch();
        doc = New();
        ASSERT_NE(doc, nullptr);
        base = doc->GetBase();
        calques = base->GetListeCalque();
        calques->Vider();
        for (const char* nom : {"A", "B", "C"})
            calques->AddECalque(nom);
        calques->GetCalque(2)->SetState(ECalque::kVisible);
        calques->GetCalque(3)->SetState(ECalque::kCache);
        calques->Unlock();
        base->Modified(0);
        Ouvrir();
    }
    void TearDown() override {
        InputState::Get().Reset();
        page.reset();
        DocumentFixture::TearDown();
    }
    void Ouvrir() {
        LiaisonStricte stricte;
        page.reset(TWindow::MakeFromTemplate(kPageCalques, doc));
        ASSERT_NE(page, nullptr);
        PageCalques(*doc, *page, kPageCalques);
        liste = dynamic_cast<TKiVCalqueList*>(page->FindSubView(FourCharCode("LIST")));
        ASSERT_NE(liste, nullptr);
    }
    void Clic(const char* id, kiv::qt::Modifiers m = {}) {
        InputState::Get().SetModifiers(m);
        kiv::qt::TView* v = page->FindSubView(Code(id));
        ASSERT_NE(v, nullptr) << id;
        if (auto* b = dynamic_cast<BPopMenu*>(v))
            ActionReglageCalque(b);
        else if (std::string(id) == "pinv")
            ActionLayerInverseVisibleCache(v);
        else if (std::string(id) == "pact" || std::string(id) == "psho" || std::string(id) == "phid")
            ActionLayerOnAll(v);
        else if (std::string(id) == "read" || std::string(id) == "writ" || std::string(id) == "redr")
            ActionLayer(v);
        else if (std::string(id) == "sall" || std::string(id) == "snon" || std::string(id) == "soth")
            ActionLayerSelect(v);
        else
            ActionTrierCalque(v);
        InputState::Get().SetModifiers({});
    }
    std::string Etats() {
        std::string s;
        for (uint32_t i = 1; i <= calques->GetNbElem(); ++i)
            s += std::to_string(calques->GetCalque(i)->GetState());
        calques->Unlock();
        return s;
    }
    std::string Octets() {
        const auto f = dir / "etat.kiv";
        EXPECT_EQ(DocumentBDD::SaveDocument(*base, f, false), 0);
        base->Modified(0);
        std::ifstream in(f, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void AjouterReglage(const char* nom) {
        const uint32_t n = calques->GetNbElem();
        void* place = base->GetReglageCalque()->GetNouveau(EReglageCalque::TailleMemoire(n));
        auto* r = ::new (place) EReglageCalque();
        r->SetTailleMax(EReglageCalque::TailleMemoire(n));
        ASSERT_EQ(r->IEReglageCalque(nom, calques), 0);
        base->GetReglageCalque()->AjouterNouveau();
        base->GetReglageCalque()->Unlock();
    }

    TKivDoc* doc = nullptr;
    BaseDD* base = nullptr;
    LCalque* calques = nullptr;
    std::unique_ptr<TWindow> page;
    TKiVCalqueList* liste = nullptr;
};

TEST_F(PageCalquesTest, OpeningAndClosingThePageChangesNothing) {
    const std::string avant = Octets();
    page.reset();
    Ouvrir();
    page.reset();
    EXPECT_FALSE(base->IsModified());
    EXPECT_EQ(Octets(), avant);
    EXPECT_EQ(liste == nullptr, false);
}

// The page joins the document's second preference window: through its
// command, its row and 32199, with its controls bound there.
TEST_F(PageCalquesTest, ThePageOpensInTheSecondPreferenceWindow) {
    page.reset();
    const uint32_t kPRF2 = FourCharCode("PRF2");
    {
        LiaisonStricte stricte;
        (*driver)->PostCommand(kPageCalques, doc);
        (*driver)->Drain();
    }
    TWindow* w = doc->GetWindowByIdentifier(kPRF2);
    ASSERT_NE(w, nullptr);
    auto* pages = dynamic_cast<TKiVListPrefView*>(w->FindSubView(FourCharCode("LPRF")));
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->PageMontree(), kPageCalques);
    EXPECT_EQ(pages->FirstSelectedCell(), 1);
    const auto calquesDe = [&] {
        kiv::qt::TView* montree = PageMontree(*w);
        return montree != nullptr ? dynamic_cast<TKiVCalqueList*>(montree->FindSubView(FourCharCode("LIST")))
                                  : nullptr;
    };
    ASSERT_NE(calquesDe(), nullptr);
    EXPECT_EQ(calquesDe()->GetNbRows(), 3);
    // Its buttons work there: the inversion turns 1, 2, 3 into 3, 2, 1.
    auto* inverser = PageMontree(*w)->FindSubView(FourCharCode("pinv"));
    ASSERT_NE(inverser, nullptr);
    (*driver)->Click(inverser, inverser->rect().center());
    (*driver)->Drain();
    EXPECT_EQ(Etats(), "321");
    // Another page, then the row of the layers.
    (*driver)->PostCommand(32108, doc);
    (*driver)->Drain();
    EXPECT_EQ(pages->PageMontree(), 32108);
    EXPECT_EQ(calquesDe(), nullptr);
    (*driver)->Click(pages, pages->RowToVRect(1).center());
    (*driver)->Drain();
    EXPECT_EQ(pages->PageMontree(), kPageCalques);
    ASSERT_NE(calquesDe(), nullptr);
    (*driver)->PostCommand(32113, doc);
    (*driver)->PostCommand(kPageCalques, doc);
    (*driver)->PostCommand(32199, doc);
    (*driver)->Drain();
    EXPECT_EQ(pages->PageMontree(), kPageCalques);
}

TEST_F(PageCalquesTest, StateButtonsAndInversion) {
    ASSERT_EQ(liste->GetNbRows(), 3);
    Clic("pinv");
    EXPECT_EQ(Etats(), "321");
    Clic("pinv");
    EXPECT_EQ(Etats(), "123");
    // One selected layer alone, then with Option every listed one.
    liste->SelectCell(3, false, true, true);
    Clic("pact");
    EXPECT_EQ(Etats(), "121");
    Clic("phid", {.option = true});
    EXPECT_EQ(Etats(), "333");
    Clic("psho");
    EXPECT_EQ(Etats(), "332");
    // Selection commands.
    Clic("sall");
    EXPECT_EQ(liste->NbSelected(), 3);
    Clic("snon");
    EXPECT_EQ(liste->NbSelected(), 0);
    liste->SelectCell(1, false, true, true);
    Clic("soth");
    EXPECT_FALSE(liste->IsCellSelected(1));
    EXPECT_TRUE(liste->IsCellSelected(2) && liste->IsCellSelected(3));
    // Nothing selected: deleting only says so.
    Clic("snon");
    (*driver)->User().ScriptQuestion(kiv::platform::kCommandOK);
    Clic("dele");
    EXPECT_EQ(calques->GetNbElem(), 3u);
    // The sort order goes to the document.
    Clic("trid");
    EXPECT_EQ(doc->GetPreferences()->fTriParam->fTriCalques, 2);
    Clic("tric", {.option = true});
    EXPECT_EQ(doc->GetPreferences()->fTriParam->fTriCalques, 4);
}

TEST_F(PageCalquesTest, HidingListingAndSearching) {
    // The selected layer leaves the list; 'afft' lists every layer again.
    liste->SelectCell(2, false, true, true);
    Clic("hsel");
    EXPECT_EQ(liste->GetNbRows(), 2);
    Clic("afft");
    EXPECT_EQ(liste->GetNbRows(), 3);
    // With Option the listed flags are inverted: none stays listed.
    Clic("afft", {.option = true});
    EXPECT_EQ(liste->GetNbRows(), 0);
    Clic("afft");
    EXPECT_EQ(liste->GetNbRows(), 3);
    // The search text lists only the names that hold it.
    TexteRechercheCalques().SetStr("B");
    ActionText(page->FindSubView(FourCharCode("golt")));
    EXPECT_EQ(liste->GetNbRows(), 1);
    Clic("afft");
    TexteRechercheCalques().SetStr("");
    // 'gogo' sorts by name and selects the first name that begins with the
    // field's text, else the last name before it.
    calques->AddECalque("AB");
    liste->MAJAffichable();
    auto* golt = dynamic_cast<BEditVal*>(page->FindSubView(FourCharCode("golt")));
    ASSERT_NE(golt, nullptr);
    for (const auto& [texte, attendu] : {std::pair{"c", "C"}, {"a", "AB"}, {"az", "AB"}, {"bz", "B"}}) {
        SCOPED_TRACE(texte);
        liste->SetEmptySelection();
        golt->Edit()->setText(texte);
        ActionSearchInListe(page->FindSubView(FourCharCode("gogo")));
        ASSERT_EQ(liste->NbSelected(), 1);
        ECalque* c = liste->CalqueAt(liste->FirstSelectedCell());
        ASSERT_NE(c, nullptr);
        char nom[ECalque::kTailleNom] = {};
        c->GetName(nom);
        calques->Unlock();
        EXPECT_STREQ(nom, attendu);
    }
}

TEST_F(PageCalquesTest, LayerSettingsApplyAndAnswerTheOptionQuestion) {
    AjouterReglage("ALL");
    page.reset();
    Ouvrir();
    auto* menu = dynamic_cast<BPopMenu*>(page->FindSubView(FourCharCode("rcal")));
    ASSERT_NE(menu, nullptr);
    menu->RestoreValue();
    // The layers change, then the setting brings them back.
    Clic("phid", {.option = true});
    ASSERT_EQ(Etats(), "333");
    menu->SetValue(3);
    Clic("rcal");
    EXPECT_EQ(Etats(), "123");
    EXPECT_TRUE(base->IsModified());
    // Option: update records the current states, here after a new layer.
    calques->AddECalque("D");
    calques->Trier(3);
    calques->Unlock();
    page.reset();
    Ouvrir();
    menu = dynamic_cast<BPopMenu*>(page->FindSubView(FourCharCode("rcal")));
    menu->RestoreValue();
    Clic("phid", {.option = true});
    (*driver)->User().ScriptQuestion(FourCharCode("upda"));
    menu->SetValue(3);
    Clic("rcal", {.option = true});
    auto* r = static_cast<EReglageCalque*>(base->GetReglageCalque()->GetElement(1));
    EXPECT_EQ(r->GetNbCalque(), 4u);
    EXPECT_EQ(*r->GetCalquePos(4), 3);
    base->GetReglageCalque()->Unlock();
    // Cancel leaves everything; delete erases the setting.
    (*driver)->User().ScriptQuestion(kiv::platform::kCommandCancel);
    menu->SetValue(3);
    Clic("rcal", {.option = true});
    EXPECT_EQ(base->GetReglageCalque()->GetNbElem(), 1u);
    // Deleting the first of two settings: the pop-up's next item is the
    // second one.
    Clic("pact", {.option = true});
    AjouterReglage("SECOND");
    menu->RestoreValue();
    (*driver)->User().ScriptQuestion(FourCharCode("dele"));
    menu->SetValue(3);
    Clic("rcal", {.option = true});
    menu->RestoreValue();
    Clic("phid", {.option = true});
    menu->SetValue(3);
    Clic("rcal");
    EXPECT_EQ(Etats(), "1111") << "SECOND was recorded with every layer active";
    (*driver)->User().ScriptQuestion(FourCharCode("dele"));
    menu->SetValue(3);
    Clic("rcal", {.option = true});
    EXPECT_EQ(base->GetReglageCalque()->GetNbElem(), 0u);
}

TEST_F(PageCalquesTest, SessionFileThroughTheButtons) {
    auto& user = (*driver)->User();
    user.fileDialogs = true;
    const auto f = dir / "session.txt";
    user.ScriptSave(f);
    Clic("writ");
    ASSERT_TRUE(std::filesystem::exists(f));

    // Cancel at the question: byte for byte the same document.
    const std::string avant = Octets();
    user.ScriptQuestion(kiv::platform::kCommandCancel);
    Clic("read");
    EXPECT_FALSE(base->IsModified());
    EXPECT_EQ(Octets(), avant);

    // Add: the layers read come after the others, and the list shows them.
    user.ScriptQuestion(FourCharCode("addi"));
    user.ScriptOpen(f);
    Clic("read");
    EXPECT_EQ(Etats(), "123123");
    EXPECT_EQ(liste->GetNbRows(), 6);
    EXPECT_TRUE(base->IsModified());
    // Replace from a native document's layers.
    const auto autre = dir / "autre.kiv";
    calques->Vider();
    calques->AddECalque("ONLY");
    calques->Unlock();
    ASSERT_EQ(DocumentBDD::SaveDocument(*base, autre, false), 0);
    user.ScriptQuestion(FourCharCode("repl"));
    user.ScriptOpen(autre);
    Clic("read");
    EXPECT_EQ(Etats(), "1");
    EXPECT_EQ(liste->GetNbRows(), 1);

    // A document that fails to read changes nothing and says why.
    std::string octets;
    {
        std::ifstream in(autre, std::ios::binary);
        octets.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::ofstream(autre, std::ios::binary | std::ios::trunc) << octets.substr(0, octets.size() - 6);
    const size_t questions = user.questions.size();
    user.ScriptQuestion(FourCharCode("repl"));
    user.ScriptOpen(autre);
    user.ScriptQuestion(kiv::platform::kCommandOK);
    Clic("read");
    EXPECT_EQ(Etats(), "1");
    ASSERT_EQ(user.questions.size(), questions + 2);
    EXPECT_NE(user.questions.back().text.find("autre.kiv"), std::string::npos);
}

}  // namespace
