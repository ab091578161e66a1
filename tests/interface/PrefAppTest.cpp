// The application's preference pages hosted in windows of their templates,
// and the keyboard-shortcut window: its sheet made from the menus' keys,
// its page buttons at both ends, its zoom, and the command that opens it
// once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QScreen>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "application/DocumentFixture.h"
#include "database/BaseDD.h"
#include "foundation/Alerte.h"
#include "fakes/LiaisonStricte.h"
#include "interface/BEditVal.h"
#include "interface/BSlider.h"
#include "interface/BPopMenu.h"
#include "interface/InterfaceAtLaunch.h"
#include "interface/PalKiVPref.h"
#include "interface/PrefApp.h"
#include "interface/TPdfView.h"
#include "platform/FourCharCode.h"
#include "platform/MacRoman.h"
#include "platform/qt/ImagesExternesQt.h"
#include "platform/qt/TWindow.h"
#include "values/PreferenceApp.h"

namespace {

using kiv::platform::FourCharCode;
using kiv::qt::TWindow;

uint32_t Code(const char* s) {
    return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 |
           uint32_t(uint8_t(s[3]));
}

class PrefAppTest : public DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        TInterface_AtLaunch();
        TPdfView::SetFeuilleRaccourcis(dir / "Raccourci.pdf");
    }
    void TearDown() override {
        delete DialFenetre();
        delete Prfa();
        TPdfView::SetFeuilleRaccourcis({});
        DocumentFixture::TearDown();
    }
    static TWindow* Prfa() { return TApplicationKiV::GetAppWindowByIdentifier(kFenetrePrefApp); }
    static TKiVListPrefView* Pages(TWindow* w) {
        return dynamic_cast<TKiVListPrefView*>(w->FindSubView(FourCharCode("LPRF")));
    }
    static TWindow* DialFenetre() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = dynamic_cast<TWindow*>(w); t != nullptr && t->Identifier() == kTemplateRaccourcis)
                return t;
        return nullptr;
    }
};

TEST_F(PrefAppTest, EveryPageFindsItsControls) {
    ASSERT_NE(gPref, nullptr);
    for (const TKiVListPrefView::Page& p : gPictPrefAppList) {
        SCOPED_TRACE(p.commande);
        LiaisonStricte stricte;
        std::unique_ptr<TWindow> w(TWindow::MakeFromTemplate(p.commande, nullptr));
        ASSERT_NE(w, nullptr);
        ASSERT_NE(GetPagePrefApp(p.commande), nullptr);
        GetPagePrefApp(p.commande)(*w, p.commande);
    }
}

// 'PRFA' belongs to the application: its page commands make it once, its
// rows and its pop-up open the pages (each binding every control it names),
// 32198 reopens the last one, and its frame is kept when it closes.
TEST_F(PrefAppTest, TheApplicationsWindowListsItsPagesAndOpensThem) {
    ASSERT_NE(gPref, nullptr);
    gPref->fCadrePartage = CLongRect_AC{};
    EXPECT_TRUE(app->DoMenuCommand(kCmdDernierePagePref));
    TWindow* w = Prfa();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetDocument(), nullptr);
    EXPECT_EQ(w->windowTitle().toStdString(), kiv::platform::MacRomanToUtf8(GetKivMessage(kTitrePrefApp)));
    TKiVListPrefView* pages = Pages(w);
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->GetNbRows(), kNbPagesPrefApp);
    EXPECT_EQ(pages->PageMontree(), kPageAppCouleurs);
    EXPECT_TRUE(PageMontree(*w)->FindSubView(FourCharCode("navi"))->isHidden());
    // Each page through its command, every bound control found.
    const uint32_t temoins[] = {FourCharCode("coul"), FourCharCode("appl"), FourCharCode("exvr"),
                                FourCharCode("rapp")};
    for (int i = 0; i < kNbPagesPrefApp; ++i) {
        const int16_t p = gPictPrefAppList[i].commande;
        SCOPED_TRACE(p);
        LiaisonStricte stricte;
        EXPECT_TRUE(app->DoMenuCommand(p));
        (*driver)->Drain();
        EXPECT_EQ(Prfa(), w) << "one window";
        EXPECT_EQ(pages->PageMontree(), p);
        EXPECT_EQ(pages->FirstSelectedCell(), i + 1);
        ASSERT_NE(PageMontree(*w), nullptr);
        EXPECT_NE(PageMontree(*w)->FindSubView(temoins[i]), nullptr);
    }
    // A row and the pop-up post the page to the application.
    (*driver)->Click(pages, pages->RowToVRect(2).center());
    (*driver)->Drain();
    EXPECT_EQ(pages->PageMontree(), kPageAppBibliotheques);
    EXPECT_EQ(app->DernierePagePreferences(), kPageAppBibliotheques);
    EXPECT_EQ(w->FindSubView(FourCharCode("rapp")), nullptr) << "the page before is gone";
    auto* menu = dynamic_cast<BPopMenu*>(w->FindSubView(FourCharCode("MPRF")));
    ASSERT_NE(menu, nullptr);
    menu->SetValue(3);
    menu->DoEvent(kiv::qt::kPopupHit);
    (*driver)->Drain();
    EXPECT_EQ(pages->PageMontree(), kPageAppDWGDXF);
    // Closed, it keeps its frame; 32198 brings the last page back there.
    w->show();
    w->setGeometry(QRect(130, 150, w->width(), w->height()));
    const QRect cadre = w->geometry();
    w->close();
    EXPECT_EQ(gPref->fCadrePartage.left, cadre.left());
    EXPECT_EQ(gPref->fCadrePartage.top, cadre.top());
    delete w;
    EXPECT_TRUE(app->DoMenuCommand(kCmdDernierePagePref));
    w = Prfa();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Pages(w)->PageMontree(), kPageAppDWGDXF);
    EXPECT_EQ(w->geometry(), cadre);
    // Documents come and go; the window stays.
    TKivDoc* doc = New();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetWindowByIdentifier(kFenetrePrefApp), nullptr);
    EXPECT_TRUE(app->FermerDocument(doc));
    (*driver)->Drain();
    EXPECT_EQ(Prfa(), w);
    // A number that is none of its pages opens nothing.
    EXPECT_EQ(SelectPalPrefApp(32113), nullptr);
}

// Return in a numeric field of the application's window commits the value
// there too, a drawing open or not, and the field keeps the keys; nonsense
// is refused.
TEST_F(PrefAppTest, ReturnCommitsAFieldOfTheApplicationsWindow) {
    ASSERT_NE(gPref, nullptr);
    ASSERT_NE(New(), nullptr);
    TWindow* w = SelectPalPrefApp(kPageAppCouleurs);
    ASSERT_NE(w, nullptr);
    auto* champ = dynamic_cast<BEditVal*>(w->FindSubView(FourCharCode("flus")));
    ASSERT_NE(champ, nullptr);
    gPref->fFlus.Set(1);
    champ->RestoreValue();
    champ->StartEdit(true);
    champ->Edit()->setText("12");
    (*driver)->Key(champ->Edit(), Qt::Key_Return);
    (*driver)->Drain();
    EXPECT_DOUBLE_EQ(gPref->fFlus.Get(), 12);
    auto& user = (*driver)->User();
    const size_t questions = user.questions.size();
    user.ScriptQuestion(kiv::platform::kCommandOK);
    champ->Edit()->setText("beaucoup");
    (*driver)->Key(champ->Edit(), Qt::Key_Return);
    (*driver)->Drain();
    ASSERT_EQ(user.questions.size(), questions + 1);
    EXPECT_DOUBLE_EQ(gPref->fFlus.Get(), 12);
}

TEST_F(PrefAppTest, NonsenseInANumericFieldChangesNothing) {
    ASSERT_NE(gPref, nullptr);
    struct Cas {
        int16_t page;
        const char* champ;
        EReel* valeur;
    };
    const Cas cas[] = {{kPageAppCouleurs, "flus", &gPref->fFlus}, {kPageAppImport, "rapp", &gPref->fImport->fRapport},
                       {kPageAppDWGDXF, "iprm", &gPref->fDWGDXF->fIprm}};
    auto& user = (*driver)->User();
    // Return commits a field and gives the keys back to the front drawing.
    TKivDoc* doc = New();
    ASSERT_NE(doc, nullptr);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.champ);
        std::unique_ptr<TWindow> w(TWindow::MakeFromTemplate(c.page, doc));
        ASSERT_NE(w, nullptr);
        GetPagePrefApp(c.page)(*w, c.page);
        w->show();
        auto* champ = dynamic_cast<BEditVal*>(w->FindSubView(Code(c.champ)));
        ASSERT_NE(champ, nullptr);
        const double avant = c.valeur->Get();
        const size_t questions = user.questions.size();
        user.ScriptQuestion(kiv::platform::kCommandOK);
        champ->StartEdit(true);
        champ->Edit()->setText("beaucoup");
        (*driver)->Key(champ->Edit(), Qt::Key_Return);
        (*driver)->Drain();
        ASSERT_EQ(user.questions.size(), questions + 1);
        EXPECT_NE(user.questions.back().text.find("beaucoup"), std::string::npos);
        EXPECT_DOUBLE_EQ(c.valeur->Get(), avant);
    }
}

TEST_F(PrefAppTest, TheBackgroundColourGoesToTheFrontDocument) {
    ASSERT_NE(gPref, nullptr);
    // No document: the preference alone.
    gPref->fCouleurFond.Set(0x102030);
    ActionBGColor(nullptr);
    TKivDoc* doc = New();
    ASSERT_NE(doc, nullptr);
    doc->GetBase()->Modified(0);
    gPref->fCouleurFond.Set(0x405060);
    ActionBGColor(nullptr);
    EXPECT_EQ(doc->GetBase()->GetCouleurFond(), 0x405060u);
    EXPECT_TRUE(doc->GetBase()->IsModified());
}

TEST_F(PrefAppTest, TheShortcutWindowShowsTheSheetAndStepsItsPages) {
    // Without a window, nothing.
    EXPECT_EQ(DialShortCut(), nullptr);
    TKivDoc* doc = New();
    ASSERT_NE(doc, nullptr);
    TWindow* w = nullptr;
    {
        LiaisonStricte stricte;
        w = DialShortCut();
    }
    ASSERT_NE(w, nullptr);
    // It opens centred on the screen, as its template asks, its title bar
    // on the screen.
    const QScreen* ecran = QGuiApplication::primaryScreen();
    ASSERT_NE(ecran, nullptr);
    const QRect zone = ecran->availableGeometry();
    EXPECT_NEAR(w->frameGeometry().center().x(), zone.center().x(), 2);
    EXPECT_NEAR(w->frameGeometry().center().y(), zone.center().y(), 2);
    // A second time brings the same window forward.
    EXPECT_EQ(DialShortCut(), w);
    auto* vue = dynamic_cast<TPdfView*>(w->FindSubView(FourCharCode("pdff")));
    ASSERT_NE(vue, nullptr);
    const int32_t n = vue->NbPages();
    ASSERT_GE(n, 1);
    // Its pages' media box is their crop box.
    double crop[4] = {}, media[4] = {};
    ASSERT_TRUE(kiv::qt::ImagesExternesQt::BoitesPDF(TPdfView::GetPDFDocument(), 1, crop, media));
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(crop[i], media[i]);
    const QSizeF t = vue->TailleMedia();
    EXPECT_EQ(vue->size(), QSize(int(std::lround(t.width())), int(std::lround(t.height()))));

    const auto clic = [&](const char* id) { ActionPage(w->FindSubView(Code(id))); };
    clic("<<<<");
    EXPECT_EQ(vue->GetPage(), 1);
    clic(">>>I");
    EXPECT_EQ(vue->GetPage(), n);
    clic(">>>>");
    EXPECT_EQ(vue->GetPage(), n);
    clic("I<<<");
    EXPECT_EQ(vue->GetPage(), 1);
    // Zoom 20 is twice the media box.
    auto* curseur = dynamic_cast<BSlider*>(w->FindSubView(FourCharCode("echl")));
    ASSERT_NE(curseur, nullptr);
    curseur->SetValue(20);
    EXPECT_EQ(vue->Zoom().Get(), 20);
    EXPECT_EQ(vue->size(), QSize(int(std::lround(2 * t.width())), int(std::lround(2 * t.height()))));
    // The page is drawn on white paper.
    QImage image(vue->size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    vue->render(&image);
    EXPECT_EQ(QColor(image.pixel(2, 2)), QColor(Qt::white));
    // Through the command.
    delete w;
    ASSERT_TRUE(TApplicationKiV::CommandeApplication(kCmdRaccourcisClavier));
    app->DoMenuCommand(kCmdRaccourcisClavier);
    EXPECT_NE(DialFenetre(), nullptr);
}

TEST_F(PrefAppTest, WithoutASheetThePageViewDrawsNothingAndThePageStays) {
    TPdfView::SetFeuilleRaccourcis({});
    TKivDoc* doc = New();
    ASSERT_NE(doc, nullptr);
    TWindow* w = DialShortCut();
    ASSERT_NE(w, nullptr);
    auto* vue = dynamic_cast<TPdfView*>(w->FindSubView(FourCharCode("pdff")));
    ASSERT_NE(vue, nullptr);
    EXPECT_EQ(vue->NbPages(), 0);
    ActionPage(w->FindSubView(Code(">>>I")));
    ActionPage(w->FindSubView(Code("<<<<")));
    EXPECT_EQ(vue->GetPage(), 1);
}

}  // namespace
