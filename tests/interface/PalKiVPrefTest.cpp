// The document's preference windows 'PRF1' and 'PRF2': their page lists,
// how a page is chosen and remembered, the window frames, what every page
// binds, and what the pages' callbacks do to the document.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "DocumentFixture.h"
#include "application/TPictButton.h"
#include "database/BaseDD.h"
#include "database/DocumentBDD.h"
#include "database/ElemBase.h"
#include "database/Element3D.h"
#include "elements/Segment3.h"
#include "fakes/LiaisonStricte.h"
#include "foundation/Alerte.h"
#include "foundation/ListeTrier.h"
#include "interface/BEditVal.h"
#include "interface/BListElemListe.h"
#include "interface/BPopMenu.h"
#include "interface/InterfaceAtLaunch.h"
#include "interface/PalKiVPref.h"
#include "interface/TKiVDrawingFlagList.h"
#include "platform/FourCharCode.h"
#include "platform/MacRoman.h"
#include "platform/qt/InputState.h"
#include "platform/qt/TControl.h"
#include "platform/qt/TWindow.h"
#include "values/PersParam.h"
#include "values/PrefSnap.h"
#include "values/PreferenceApp.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"
#include "values/Trame.h"
#include "application/InterfaceFonction.h"
#include "tools/FabriqueFonctionsKiv.h"
#include "tools/FoncDefBoite.h"
#include "views/DListe.h"

namespace {

using kiv::platform::FourCharCode;
using kiv::qt::TView;
using kiv::qt::TWindow;

constexpr uint32_t kPRF1 = FourCharCode("PRF1");
constexpr uint32_t kPRF2 = FourCharCode("PRF2");

class PagesPref : public DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        TInterface_AtLaunch();
        doc = New();
        ASSERT_NE(doc, nullptr);
        base = doc->GetBase();
    }
    void TearDown() override {
        kiv::qt::InputState::Get().Reset();
        DocumentFixture::TearDown();
    }
    // The page `page` through its command; the window showing it.
    TWindow* Ouvrir(int16_t page, TKivDoc* d = nullptr) {
        (*driver)->PostCommand(page, d != nullptr ? d : doc);
        (*driver)->Drain();
        return (d != nullptr ? d : doc)->GetWindowByIdentifier(PagePrefFenetre(page) == 1 ? kPRF1 : kPRF2);
    }
    static TKiVListPrefView* Pages(TWindow* w) {
        return dynamic_cast<TKiVListPrefView*>(w->FindSubView(FourCharCode("LPRF")));
    }
    static TView* Vue(TWindow* w, uint32_t id) {
        TView* page = PageMontree(*w);
        return page != nullptr ? page->FindSubView(id) : nullptr;
    }
    static TView* Vue(TWindow* w, const char (&id)[5]) { return Vue(w, FourCharCode(id)); }
    void Cliquer(TView* v) {
        ASSERT_NE(v, nullptr);
        (*driver)->Click(v, v->rect().center());
        (*driver)->Drain();
    }
    // A check box or a radio button clicked, as the user does.
    static void Cocher(TView* v) {
        ASSERT_NE(v, nullptr);
        if (auto* c = dynamic_cast<kiv::qt::TCheckBox*>(v)) {
            c->SetChecked(!c->Checked());
            c->DoEvent(kiv::qt::kCheckBoxHit);
        } else if (auto* r = dynamic_cast<kiv::qt::TRadioButton*>(v)) {
            r->SetChecked(true);
            r->DoEvent(kiv::qt::kRadioHit);
        } else {
            ADD_FAILURE() << "not a box";
        }
    }
    static void Choisir(TView* v, int32_t item) {
        auto* pop = dynamic_cast<BPopMenu*>(v);
        ASSERT_NE(pop, nullptr);
        pop->SetValue(item);
        pop->DoEvent(kiv::qt::kPopupHit);
    }
    // A segment of the database, shown in full.
    uint32_t Segment() {
        void* place = base->GetNouveau(sizeof(Segment3));
        auto* s = ::new (place) Segment3();
        s->SetTaille(sizeof(Segment3));
        s->SetTailleMax(sizeof(Segment3));
        s->IElemBase(base, nullptr);
        s->FlagON(ElemFlag::kInitial);
        s->FlagOFF(ElemFlag::kSelection);
        EXPECT_GE(base->AjouterElement(s, 0, 0), 0);
        const uint32_t id = s->GetID();
        base->Unlock();
        return id;
    }
    std::vector<char> Octets() {
        const std::filesystem::path f = dir / "octets.kiv";
        EXPECT_EQ(DocumentBDD::SaveDocument(*base, f, doc->IsLayout()), 0);
        std::ifstream in(f, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    TKivDoc* doc = nullptr;
    BaseDD* base = nullptr;
};

// The lists of a drawing and of a page layout, a row and the pop-up open
// their page, and 32189 and 32199 reopen the last page of each window.
TEST_F(PagesPref, ThePageListsOpenTheirPagesAndTheLastPagesComeBack) {
    TWindow* prf1 = Ouvrir(32100);
    ASSERT_NE(prf1, nullptr);
    TKiVListPrefView* pages = Pages(prf1);
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->GetNbRows(), gPictPref1DocCount);
    EXPECT_EQ(pages->PageMontree(), 32100);
    EXPECT_EQ(prf1->windowTitle().toStdString(), kiv::platform::MacRomanToUtf8(GetKivMessage(249)));
    // A click on the row of the grid.
    const QPointer<QWidget> redessiner = Vue(prf1, "redr");
    ASSERT_FALSE(redessiner.isNull());
    (*driver)->Click(pages, pages->RowToVRect(2).center());
    (*driver)->Drain();
    EXPECT_TRUE(redessiner.isNull() || !redessiner->isVisible()) << "the display page still shows";
    EXPECT_EQ(pages->PageMontree(), 32101);
    EXPECT_NE(Vue(prf1, "grdx"), nullptr);
    EXPECT_EQ(Vue(prf1, "full"), nullptr) << "the page before is gone";
    // The pop-up: OpenGL, fourth.
    Choisir(prf1->FindSubView(FourCharCode("MPRF")), 4);
    (*driver)->Drain();
    EXPECT_EQ(pages->PageMontree(), 32123);
    EXPECT_EQ(pages->FirstSelectedCell(), 4);

    TWindow* prf2 = Ouvrir(32113);
    ASSERT_NE(prf2, nullptr);
    EXPECT_EQ(Pages(prf2)->GetNbRows(), gPictPref2DocCount);
    EXPECT_EQ(Pages(prf2)->PageMontree(), 32113);
    Ouvrir(32100);
    (*driver)->PostCommand(32189, doc);
    (*driver)->PostCommand(32199, doc);
    (*driver)->Drain();
    EXPECT_EQ(pages->PageMontree(), 32100);
    EXPECT_EQ(Pages(prf2)->PageMontree(), 32113);
    Ouvrir(32104);
    EXPECT_EQ(TKivDoc::DernierePageListe(), 32104);
    EXPECT_EQ(TKivDoc::DernierePageDoc(), 32100);

    // A page layout lists fewer pages, units first in the second window.
    auto* layout = dynamic_cast<TKivDoc*>((*driver)->NewDocument(kCmdNouveauLayout));
    ASSERT_NE(layout, nullptr);
    (*driver)->Drain();
    TWindow* l1 = Ouvrir(32101, layout);
    TWindow* l2 = Ouvrir(32113, layout);
    ASSERT_TRUE(l1 != nullptr && l2 != nullptr);
    EXPECT_NE(l1, prf1);
    EXPECT_EQ(Pages(l1)->GetNbRows(), gPictPref1DocLayoutCount);
    EXPECT_EQ(Pages(l2)->GetNbRows(), gPictPref2DocLayoutCount);
    EXPECT_EQ(Pages(l2)->FirstSelectedCell(), 1);
}

// Each window's frame is kept in the document and the window comes back
// there, on the screen.
TEST_F(PagesPref, EachWindowsFrameIsKeptInTheDocumentAndComesBack) {
    TWindow* prf1 = Ouvrir(32101);
    TWindow* prf2 = Ouvrir(32106);
    ASSERT_TRUE(prf1 != nullptr && prf2 != nullptr);
    prf1->setGeometry(QRect(120, 140, prf1->width(), prf1->height()));
    prf2->setGeometry(QRect(160, 200, prf2->width(), prf2->height()));
    const QRect un = prf1->geometry(), deux = prf2->geometry();
    doc->SetPalPrefsKiv();
    const WindowParam& wp = *doc->GetPreferences()->fWindowParam;
    EXPECT_EQ(wp.fCadres[4].left, 120);
    EXPECT_EQ(wp.fCadres[5].top, 200);
    delete prf1;
    delete prf2;
    prf1 = Ouvrir(32101);
    prf2 = Ouvrir(32106);
    ASSERT_TRUE(prf1 != nullptr && prf2 != nullptr);
    EXPECT_EQ(prf1->geometry(), un);
    EXPECT_EQ(prf2->geometry(), deux);
    // A frame off every screen comes back on one.
    delete prf1;
    doc->GetPreferences()->fWindowParam->fCadres[4] = CLongRect_AC{-5000, -5000, -4600, -4500};
    prf1 = Ouvrir(32101);
    ASSERT_NE(prf1, nullptr);
    const QScreen* ecran = QGuiApplication::primaryScreen();
    ASSERT_NE(ecran, nullptr);
    EXPECT_TRUE(ecran->availableGeometry().intersects(prf1->geometry()));
}

// A preference window closed by its close box stays closed when its
// document comes forward again, and opens again where it was closed.
TEST_F(PagesPref, AClosedWindowStaysClosedAndReopensWhereItWasLeft) {
    for (int16_t page : {int16_t(32101), int16_t(32114)}) {
        SCOPED_TRACE(page);
        TWindow* w = Ouvrir(page);
        ASSERT_NE(w, nullptr);
        const uint32_t id = w->Identifier();
        w->setGeometry(QRect(130, 150, w->width(), w->height()));
        const QRect ici = w->geometry();
        EXPECT_TRUE(w->close());
        (*driver)->Drain();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        doc->ActivateFloatWindow(doc->GetKiVWin());
        TWindow* reste = doc->GetWindowByIdentifier(id);
        EXPECT_TRUE(reste == nullptr || !reste->isVisible()) << "the closed window comes back with its document";
        w = Ouvrir(page);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->geometry(), ici);
        w->close();
        (*driver)->Drain();
    }
}

// Display: 'hide' hides the twelve kinds, the counts say so; a row button
// changes its kind alone and leaves the stored modes.
TEST_F(PagesPref, TheDisplayPageHidesKindsAndCountsThem) {
    for (int i = 0; i < 12; ++i) Segment();
    TWindow* w = Ouvrir(32100);
    ASSERT_NE(w, nullptr);
    // Segments are the fourth row.
    EXPECT_EQ(Vue(w, 43)->Text(), "12 + 0 + 0 = 12");
    EXPECT_EQ(Vue(w, 13)->Text(), "0 + 0 + 0 = 0");
    Cliquer(Vue(w, "hide"));
    EXPECT_EQ(Vue(w, 43)->Text(), "0 + 0 + 12 = 12");
    const PrefAff& aff = *doc->GetPreferences()->fPrefAff;
    for (int32_t m : aff.fEntiers) EXPECT_EQ(m, 2);
    for (uint32_t id = 1; id <= base->GetNbElem(); ++id) {
        ElemBase* e = base->GetElem(id);
        EXPECT_FALSE(e->Is(ElemFlag::kGenreAffiche));
        EXPECT_TRUE(e->Is(ElemFlag::kListeGL));
    }
    base->Unlock();
    // The simplified button of the segments' row.
    Cliquer(Vue(w, 41));
    EXPECT_EQ(Vue(w, 43)->Text(), "0 + 12 + 0 = 12");
    for (int32_t m : aff.fEntiers) EXPECT_EQ(m, 2) << "a row button leaves the stored modes";
    Cliquer(Vue(w, 40));
    EXPECT_EQ(Vue(w, 43)->Text(), "12 + 0 + 0 = 12");
    // In a drawing the 2D inserts' row is hidden; a page layout shows it.
    for (uint32_t id : {FourCharCode("drat"), FourCharCode("dras"), 120u, 121u, 122u, 123u})
        EXPECT_TRUE(Vue(w, id)->isHidden()) << id;
    auto* layout = dynamic_cast<TKivDoc*>((*driver)->NewDocument(kCmdNouveauLayout));
    ASSERT_NE(layout, nullptr);
    (*driver)->Drain();
    TWindow* lw = Ouvrir(32100, layout);
    ASSERT_NE(lw, nullptr);
    for (uint32_t id : {FourCharCode("drat"), 120u, 123u}) EXPECT_FALSE(Vue(lw, id)->isHidden()) << id;
    EXPECT_EQ(Vue(lw, 123)->Text(), "0 + 0 + 0 = 0");
}

TEST(PagesPrefTextes, PrintScalesAndSearches) {
    const struct {
        const char* texte;
        bool lu;
        double echelle;
    } echelles[] = {{"1/100", true, 100}, {"1:100", false, 0}, {"2/5", true, 2.5}, {"1/", false, 0},
                    {"0/50", false, 0},   {"1/0", false, 0},   {"", false, 0}};
    for (const auto& c : echelles) {
        double e = 0;
        EXPECT_EQ(EchelleDeTexte(c.texte, e), c.lu) << c.texte;
        if (c.lu) {
            EXPECT_EQ(e, c.echelle) << c.texte;
        }
    }
    const char* noms[] = {"AA", "ABC", "B"};
    EXPECT_EQ(RangRecherche(noms, 3, "ab"), 2);
    EXPECT_EQ(RangRecherche(noms, 3, "az"), 2);
    EXPECT_EQ(RangRecherche(noms, 3, "b"), 3);
    EXPECT_EQ(RangRecherche(noms, 3, "0"), 0);
    EXPECT_EQ(RangRecherche(noms, 3, "zz"), 3);
}

// Printing: the item 1/100 sets the scale to 100; an item 1:100 changes
// nothing. Typed nonsense in a numeric field gets its message.
TEST_F(PagesPref, ThePrintScalePopUpAndNonsenseInAField) {
    TWindow* w = Ouvrir(32111);
    ASSERT_NE(w, nullptr);
    auto* scal = dynamic_cast<BPopMenu*>(Vue(w, "scal"));
    ASSERT_NE(scal, nullptr);
    int32_t cent = 0;
    for (int32_t i = 1; i <= scal->CountItems(); ++i)
        if (scal->ItemText(i) == "1/100") cent = i;
    ASSERT_NE(cent, 0);
    base->echelleImpression.Set(1);
    Choisir(scal, cent);
    EXPECT_EQ(base->echelleImpression.Get(), 100);
    auto* echl = dynamic_cast<BEditVal*>(Vue(w, "echl"));
    ASSERT_NE(echl, nullptr);
    EXPECT_EQ(echl->Edit()->text().toStdString().substr(0, 3), "100");
    scal->AppendItem("1:100");
    base->echelleImpression.Set(50);
    Choisir(scal, scal->CountItems());
    EXPECT_EQ(base->echelleImpression.Get(), 50);

    const std::vector<char> avant = Octets();
    echl->Edit()->setText("abc");
    (*driver)->User().ScriptQuestion(kiv::platform::kCommandOK);
    EXPECT_EQ(echl->StoreValue(), 0);
    (*driver)->Drain();
    ASSERT_FALSE((*driver)->User().questions.empty());
    EXPECT_NE((*driver)->User().questions.back().text.find("\"abc\""), std::string::npos);
    EXPECT_EQ(base->echelleImpression.Get(), 50);
    EXPECT_EQ(Octets(), avant);
}

// Units: a click at h 12 or more leaves the unit; at 11 or less it sets
// it, the document's length unit with it, and the palettes' fields show it.
TEST_F(PagesPref, AUnitClickInTheCheckColumnSetsTheUnitEverywhere) {
    ASSERT_NE(gPref, nullptr);
    TWindow* w = Ouvrir(32113);
    ASSERT_NE(w, nullptr);
    auto* l = dynamic_cast<BListElemListe*>(Vue(w, "LIST"));
    ASSERT_NE(l, nullptr);
    ASSERT_GE(l->GetNbRows(), 2);
    const uint32_t avant = gPref->fUniteCourante.Get();
    const int32_t autre = l->RowOf(avant) == 1 ? 2 : 1;
    ElemListe* r = l->RecordAt(autre);
    ASSERT_NE(r, nullptr);
    const uint32_t idAutre = r->GetID();
    l->GetListe()->Unlock();
    // A field of another window of the document, bound to a length.
    TWindow* prf1 = Ouvrir(32110);
    ASSERT_NE(prf1, nullptr);
    doc->GetPreferences()->fBaseParam->fXMax.Set(100000);
    UpdateValue(prf1, 0);
    auto* champ = dynamic_cast<BEditVal*>(Vue(prf1, "xMax"));
    ASSERT_NE(champ, nullptr);
    const QString texteAvant = champ->Edit()->text();

    (*driver)->Click(l, l->RowToVRect(autre).topLeft() + QPoint(12, 4));
    (*driver)->Drain();
    EXPECT_EQ(gPref->fUniteCourante.Get(), avant);
    EXPECT_EQ(champ->Edit()->text(), texteAvant);
    // Another row between, so that the next click is no double click.
    (*driver)->Click(l, l->RowToVRect(l->RowOf(avant)).topLeft() + QPoint(30, 4));
    (*driver)->Click(l, l->RowToVRect(autre).topLeft() + QPoint(11, 4));
    (*driver)->Drain();
    EXPECT_EQ(gPref->fUniteCourante.Get(), idAutre);
    EXPECT_EQ(base->GetUniteLongeurIndex(), idAutre);
    EXPECT_NE(champ->Edit()->text(), texteAvant);
    // Back as it was for the other tests.
    (*driver)->Click(l, l->RowToVRect(l->RowOf(avant)).topLeft() + QPoint(4, 4));
    (*driver)->Drain();
    EXPECT_EQ(gPref->fUniteCourante.Get(), avant);
}

// Named drawings: "ab" and "az" both select ABC among AA, ABC and B.
TEST_F(PagesPref, SearchingTheNamedDrawingsSelectsTheNameThatBeginsOrTheLastBefore) {
    auto* dessins = dynamic_cast<DListe*>(base->GetDrawingListe());
    ASSERT_NE(dessins, nullptr);
    for (const char* n : {"B", "AA", "ABC"}) {
        ElemD d;
        d.IElemD(n);
        ASSERT_NE(dessins->AjouterDessin(d), 0u);
    }
    TWindow* w = Ouvrir(32108);
    ASSERT_NE(w, nullptr);
    auto* l = dynamic_cast<TKiVDrawingFlagList0*>(Vue(w, "LIST"));
    auto* golt = dynamic_cast<BEditVal*>(Vue(w, "golt"));
    ASSERT_TRUE(l != nullptr && golt != nullptr);
    for (const char* texte : {"ab", "az"}) {
        SCOPED_TRACE(texte);
        l->SetEmptySelection();
        golt->Edit()->setText(texte);
        Cliquer(Vue(w, "gogo"));
        ASSERT_EQ(l->NbSelected(), 1);
        ElemListe* r = l->RecordAt(l->FirstSelectedCell());
        ASSERT_NE(r, nullptr);
        char nom[kTailleNomElem] = {};
        r->GetName(nom);
        dessins->Unlock();
        EXPECT_STREQ(nom, "ABC");
    }
}

// Perspective: with faces on, shadow item 3 sets mode 2, shows 'omb1' and
// hides 'omb2'; the edges box shows 'segn' while set.
TEST_F(PagesPref, TheShadowPopUpSetsTheModeAndShowsItsSettings) {
    PersParam& p = *doc->GetPreferences()->fPersParam;
    p.fFace = 1;
    p.fModeOmbre = 0;
    p.fSegm = 0;
    TWindow* w = Ouvrir(32121);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(Vue(w, "segn")->isHidden());
    EXPECT_FALSE(Vue(w, "facf")->isHidden());
    EXPECT_TRUE(Vue(w, "omb1")->isHidden());
    EXPECT_EQ(p.fMenuOmbre.Get(), 1);
    Choisir(Vue(w, "ombr"), 3);
    EXPECT_EQ(p.fModeOmbre, 2);
    EXPECT_FALSE(Vue(w, "omb1")->isHidden());
    EXPECT_TRUE(Vue(w, "omb2")->isHidden());
    Choisir(Vue(w, "ombr"), 2);
    EXPECT_EQ(p.fModeOmbre, 1);
    EXPECT_FALSE(Vue(w, "omb2")->isHidden());
    Cocher(Vue(w, "segm"));
    EXPECT_EQ(p.fSegm, 1);
    EXPECT_FALSE(Vue(w, "segn")->isHidden());
    Cocher(Vue(w, "face"));
    EXPECT_EQ(p.fFace, 0);
    EXPECT_TRUE(Vue(w, "facf")->isHidden());
}

// Grid: 'gri4' reads the chosen point file and shows its name; the special
// page shows the world box the database holds when it opens.
TEST_F(PagesPref, ThePointGridAndTheWorldBox) {
    TWindow* w = Ouvrir(32101);
    ASSERT_NE(w, nullptr);
    const std::filesystem::path fichier = dir / "points.txt";
    std::ofstream(fichier) << "10 20 30\n40 50 60\n";
    (*driver)->User().fileDialogs = true;
    (*driver)->User().ScriptOpen(fichier);
    Cocher(Vue(w, "gri4"));
    const Trame& t = *doc->GetPreferences()->fTrame;
    EXPECT_EQ(t.fGenre, Trame::kListePoints);
    EXPECT_EQ(t.fPoints.GetNbElem(), 2u);
    EXPECT_EQ(Vue(w, "name")->Text(), "points.txt");

    // As the box tool leaves it.
    base->boiteAccVisible = 1;
    base->boiteAccMax = XPoint3(500000, 0, 0);
    TWindow* s = Ouvrir(32110);
    ASSERT_NE(s, nullptr);
    const BaseParam& bp = *doc->GetPreferences()->fBaseParam;
    EXPECT_EQ(bp.fXMax.Get(), 500000);
    EXPECT_EQ(bp.fVisible, 1);
    auto* xmin = dynamic_cast<BEditVal*>(Vue(s, "xMin"));
    ASSERT_NE(xmin, nullptr);
    xmin->Edit()->setText("-20");
    xmin->StoreValue();
    ActionBoiteVal(xmin);
    EXPECT_LT(base->boiteAccMin.x, 0);
}

// 'impo' takes the cut settings of the document chosen; a document that
// cannot be read changes none and says why.
TEST_F(PagesPref, ImportingCutSettingsFromADocumentThatFailsChangesNothing) {
    TWindow* w = Ouvrir(32120);
    ASSERT_NE(w, nullptr);
    ListeTrier* coupes = base->GetCoupeListe();
    ASSERT_NE(coupes, nullptr);
    const uint32_t avant = coupes->GetNbElem();
    const std::filesystem::path abime = dir / "abime.kiv";
    std::ofstream(abime, std::ios::binary) << "KF01KIV1DATA garbage";
    (*driver)->User().fileDialogs = true;
    (*driver)->User().ScriptOpen(abime);
    const bool modifie = base->IsModified();
    ActionImportPrefPersSection(Vue(w, "impo"));
    (*driver)->Drain();
    EXPECT_EQ(base->GetCoupeListe(), coupes);
    EXPECT_EQ(coupes->GetNbElem(), avant);
    EXPECT_EQ(base->IsModified(), modifie);
    EXPECT_NE((*driver)->MessageLine(doc).find("abime.kiv"), std::string::npos) << (*driver)->MessageLine(doc);
    // A document that reads gives its settings.
    const std::filesystem::path bon = dir / "bon.kiv";
    ASSERT_EQ(DocumentBDD::SaveDocument(*base, bon, false), 0);
    (*driver)->User().ScriptOpen(bon);
    ActionImportPrefPersSection(Vue(w, "impo"));
    (*driver)->Drain();
    ASSERT_NE(base->GetCoupeListe(), nullptr);
    EXPECT_EQ(base->GetCoupeListe()->GetNbElem(), avant);
}

// Every page of both windows, of a drawing and of a page layout, finds
// every control it binds; opening and closing them leaves the document's
// bytes and its undo ring as they were.
TEST_F(PagesPref, EveryPageFindsEveryBoundControlAndLeavesTheDocumentAlone) {
    auto* layout = dynamic_cast<TKivDoc*>((*driver)->NewDocument(kCmdNouveauLayout));
    ASSERT_NE(layout, nullptr);
    (*driver)->Drain();
    const std::vector<char> avant = Octets();
    const int32_t undo = base->GetNbUndo(), redo = base->GetNbRedo();
    LiaisonStricte stricte;
    struct Liste {
        TKivDoc* d;
        const TKiVListPrefView::Page* pages;
        int16_t n;
    } listes[] = {{doc, gPictPref1DocList, gPictPref1DocCount},
                  {doc, gPictPref2DocList, gPictPref2DocCount},
                  {layout, gPictPref1DocLayoutList, gPictPref1DocLayoutCount},
                  {layout, gPictPref2DocLayoutList, gPictPref2DocLayoutCount}};
    for (const Liste& l : listes)
        for (int16_t i = 0; i < l.n; ++i) {
            const int16_t page = l.pages[i].commande;
            SCOPED_TRACE(page);
            TWindow* w = Ouvrir(page, l.d);
            ASSERT_NE(w, nullptr);
            if (GetPagePref(page) == nullptr) continue;  // a page built elsewhere
            EXPECT_EQ(Pages(w)->PageMontree(), page);
            EXPECT_NE(PageMontree(*w), nullptr);
        }
    TWindow* w = Ouvrir(kPageAcc2Lib);
    ASSERT_NE(w, nullptr);
    EXPECT_NE(Vue(w, "LIST"), nullptr);
    for (uint32_t id : {kPRF1, kPRF2}) doc->GetWindowByIdentifier(id)->close();
    (*driver)->Drain();
    EXPECT_EQ(base->GetNbUndo(), undo);
    EXPECT_EQ(base->GetNbRedo(), redo);
    EXPECT_EQ(Octets(), avant);
}

// A style edited from its page and cancelled is left byte for byte.
TEST_F(PagesPref, AStyleEditedFromItsPageAndCancelledStaysAsItWas) {
    TWindow* w = Ouvrir(32106);
    ASSERT_NE(w, nullptr);
    auto* l = dynamic_cast<BListElemListe*>(Vue(w, "LIST"));
    ASSERT_NE(l, nullptr);
    ASSERT_GE(l->GetNbRows(), 1);
    auto octets = [&] {
        ElemListe* r = l->RecordAt(1);
        const auto* p = reinterpret_cast<const char*>(r);
        std::vector<char> v(p, p + r->GetTaille());
        l->GetListe()->Unlock();
        return v;
    };
    const std::vector<char> avant = octets();
    // Whatever dialog the style has is cancelled.
    auto avertir = (*driver)->Dialogs().onUnscripted;
    (*driver)->Dialogs().onUnscripted = [](const std::string&) {};
    (*driver)->DoubleClick(l, l->RowToVRect(1).center());
    (*driver)->Drain();
    (*driver)->Dialogs().onUnscripted = avertir;
    EXPECT_EQ(octets(), avant);
}

}  // namespace

namespace {

// The special page follows the box tool: the corners it takes show at once.
TEST_F(PagesPref, TheSpecialPageFollowsTheBoxTool) {
    TWindow* w = Ouvrir(32110);
    ASSERT_NE(w, nullptr);
    FabriqueFonctions* avant = GetFabriqueFonctions();
    SetFabriqueFonctions(&GetFabriqueFonctionsKiv());
    EXPECT_TRUE((*driver)->Command(32208));
    (*driver)->Drain();
    auto* outil = dynamic_cast<FoncDefBoite*>(doc->FonctionActive());
    ASSERT_NE(outil, nullptr);
    EXPECT_TRUE(dynamic_cast<kiv::qt::TCheckBox*>(Vue(w, "bvis"))->Checked());
    auto* xmax = dynamic_cast<BEditVal*>(Vue(w, "xMax"));
    ASSERT_NE(xmax, nullptr);
    const QString texte = xmax->Edit()->text();
    outil->SetLastPntS(XPoint2(1, 0), XPoint3(0, 0, 0), base, nullptr);
    outil->DoMouseDown();
    outil->SetLastPntS(XPoint2(2, 0), XPoint3(700000, 300000, 100000), base, nullptr);
    EXPECT_EQ(outil->DoMouseDown(), 0);
    EXPECT_NE(xmax->Edit()->text(), texte);
    char attendu[64];
    doc->GetPreferences()->fBaseParam->fXMax.Get(attendu, sizeof attendu);
    EXPECT_EQ(xmax->Edit()->text().toStdString(), kiv::platform::MacRomanToUtf8(attendu));
    SetFabriqueFonctions(avant);
}

}  // namespace

namespace {

// Named drawings: deleting asks first, a sort is kept in the document's
// sort settings, and "show all" puts every element back in view.
TEST_F(PagesPref, TheNamedDrawingButtonsAskSortAndShowAll) {
    auto* dessins = dynamic_cast<DListe*>(base->GetDrawingListe());
    ASSERT_NE(dessins, nullptr);
    for (const char* n : {"plan", "coupe"}) {
        ElemD d;
        d.IElemD(n);
        ASSERT_NE(dessins->AjouterDessin(d), 0u);
    }
    const uint32_t s = Segment();
    TWindow* w = Ouvrir(32108);
    ASSERT_NE(w, nullptr);
    auto* l = dynamic_cast<TKiVDrawingFlagList0*>(Vue(w, "LIST"));
    ASSERT_NE(l, nullptr);
    const int32_t rangs = l->GetNbRows();
    l->SelectCell(rangs, false, true, true);
    (*driver)->User().ScriptQuestion(kiv::platform::kCommandCancel);
    Cliquer(Vue(w, "dele"));
    ASSERT_FALSE((*driver)->User().questions.empty());
    EXPECT_EQ((*driver)->User().questions.back().text, GetKivMessage(235));
    EXPECT_EQ(l->GetNbRows(), rangs);

    Cliquer(Vue(w, "tric"));
    EXPECT_EQ(doc->GetPreferences()->fTriParam->fTriDessins, 1);
    Cliquer(Vue(w, "ntri"));
    EXPECT_EQ(doc->GetPreferences()->fTriParam->fTriDessins, 0);

    ElemBase* e = base->GetElem(s);
    e->FlagOFF(ElemFlag::kDansDessin);
    base->Unlock();
    const int32_t selecteur = base->dessinCourant;
    Cliquer(Vue(w, "shal"));
    EXPECT_EQ(base->dessinCourant, -selecteur);
    e = base->GetElem(s);
    EXPECT_TRUE(e->Is(ElemFlag::kDansDessin));
    base->Unlock();
    for (int32_t r = 1; r <= l->GetNbRows(); ++r) EXPECT_TRUE(l->GetFlags()->IsOn(l->DessinAt(r))) << r;
}

// The list buttons: every, none and the others selected.
TEST_F(PagesPref, TheListButtonsSelectAllNoneAndTheOthers) {
    TWindow* w = Ouvrir(32113);
    ASSERT_NE(w, nullptr);
    auto* l = dynamic_cast<BListElemListe*>(Vue(w, "LIST"));
    ASSERT_NE(l, nullptr);
    ASSERT_GE(l->GetNbRows(), 3);
    // The buttons the list pages share, put on the page as another page
    // would have them.
    auto bouton = [&](const char (&id)[5]) {
        auto* b = new TPictButton(PageMontree(*w));
        b->SetIdentifier(FourCharCode(id));
        return b;
    };
    l->SelectCell(2, false, true, true);
    ActionListe(bouton("soth"));
    EXPECT_FALSE(l->IsCellSelected(2));
    EXPECT_EQ(l->NbSelected(), l->GetNbRows() - 1);
    ActionListe(bouton("snon"));
    EXPECT_EQ(l->NbSelected(), 0);
    ActionListe(bouton("sall"));
    EXPECT_EQ(l->NbSelected(), l->GetNbRows());
}

}  // namespace

namespace {

// An element of any kind, to stand for each of the twelve.
class ElemGenre : public ElementTE {
public:
    ElemGenre() { taille = tailleMax = sizeof(ElemGenre); }
    int32_t GetType() override { return type; }
    int32_t type = 0;
};

// 'hide' reaches every one of the twelve kinds, and only those.
TEST_F(PagesPref, HideReachesEachOfTheTwelveKinds) {
    for (int32_t genre : kGenresAffichage) {
        ElemGenre* e = base->Nouveau<ElemGenre>();
        e->IElemBase(base, nullptr);
        e->type = 0x7E00 | genre;
        e->FlagON(ElemFlag::kGenreAffiche);
        ASSERT_GE(base->AjouterElement(e, 0, 0), 0);
        base->Unlock();
    }
    ElemGenre* autre = base->Nouveau<ElemGenre>();
    autre->IElemBase(base, nullptr);
    autre->type = 0x7E20;
    autre->FlagON(ElemFlag::kGenreAffiche);
    ASSERT_GE(base->AjouterElement(autre, 0, 0), 0);
    const uint32_t idAutre = autre->GetID();
    base->Unlock();
    // The twelfth row, the 2D inserts', is a page layout's: the drawing hides it.
    TWindow* w = Ouvrir(32100);
    ASSERT_NE(w, nullptr);
    for (uint32_t rang = 1; rang <= 11; ++rang) EXPECT_EQ(Vue(w, rang * 10 + 3)->Text(), "1 + 0 + 0 = 1") << rang;
    Cliquer(Vue(w, "hide"));
    for (uint32_t rang = 1; rang <= 11; ++rang) EXPECT_EQ(Vue(w, rang * 10 + 3)->Text(), "0 + 0 + 1 = 1") << rang;
    for (uint32_t id = 1; id <= base->GetNbElem(); ++id)
        EXPECT_EQ(base->GetElem(id)->Is(ElemFlag::kGenreAffiche), id == idAutre) << id;
    base->Unlock();
    Cliquer(Vue(w, "simp"));
    for (uint32_t rang = 1; rang <= 11; ++rang) EXPECT_EQ(Vue(w, rang * 10 + 3)->Text(), "0 + 1 + 0 = 1") << rang;
}

}  // namespace
