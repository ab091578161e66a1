// The application's preference pages hosted in windows of their templates,
// and the keyboard-shortcut window: its sheet made from the menus' keys,
// its page buttons at both ends, its zoom, and the command that opens it
// once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "application/DocumentFixture.h"
#include "database/BaseDD.h"
#include "fakes/LiaisonStricte.h"
#include "interface/BEditVal.h"
#include "interface/BSlider.h"
#include "interface/InterfaceAtLaunch.h"
#include "interface/PrefApp.h"
#include "interface/TPdfView.h"
#include "platform/FourCharCode.h"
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
        TPdfView::SetFeuilleRaccourcis({});
        DocumentFixture::TearDown();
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
    for (const PageApp& p : gPictPrefAppList) {
        SCOPED_TRACE(p.commande);
        LiaisonStricte stricte;
        std::unique_ptr<TWindow> w(TWindow::MakeFromTemplate(p.commande, nullptr));
        ASSERT_NE(w, nullptr);
        ASSERT_NE(GetPagePrefApp(p.commande), nullptr);
        GetPagePrefApp(p.commande)(*w, p.commande);
    }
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
