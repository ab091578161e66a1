// The pages of the document's preference windows 'PRF1' and 'PRF2' of a new
// drawing and of a new page layout, and the pages of the application's
// window 'PRFA', each shown in its window as the window system shows it,
// compared with their references (data/pref-<page>.png, data/prefly-<page>.png
// for the page layout's, data/prefa-<page>.png for the application's).
#include <gtest/gtest.h>

#include <QScreen>

#include <memory>
#include <string>

#include "Capture.h"
#include "application/DocumentFixture.h"
#include "fakes/ImageReference.h"
#include "application/TApplicationKiV.h"
#include "interface/PalKiVPref.h"
#include "interface/PrefApp.h"
#include "platform/FourCharCode.h"
#include "platform/qt/TWindow.h"

namespace {

class CapturePagesPref : public DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        if (!PreparerCapture())
            GTEST_SKIP() << "no X server";
    }
    void TearDown() override {
        delete TApplicationKiV::GetAppWindowByIdentifier(kFenetrePrefApp);
        DocumentFixture::TearDown();
    }
    void Pages(TKivDoc* doc, const TKiVListPrefView::Page* pages, int16_t n, const std::string& prefixe) {
        for (int16_t i = 0; i < n; ++i) {
            const int16_t page = pages[i].commande;
            if (GetPagePref(page) == nullptr) continue;  // a page built elsewhere
            SCOPED_TRACE(page);
            (*driver)->PostCommand(page, doc);
            (*driver)->Drain();
            const uint32_t id = kiv::platform::FourCharCode(PagePrefFenetre(page) == 1 ? "PRF1" : "PRF2");
            kiv::qt::TWindow* w = doc->GetWindowByIdentifier(id);
            ASSERT_NE(w, nullptr);
            w->move(100, 100);
            ComparerImageReference(CapturerFenetre(*w), KIV_TEST_DATA_DIR, prefixe + std::to_string(page), 0.01);
        }
    }
};

TEST_F(CapturePagesPref, EveryPageMatchesItsReference) {
    TKivDoc* doc = New();
    ASSERT_NE(doc, nullptr);
    Pages(doc, gPictPref1DocList, gPictPref1DocCount, "pref-");
    Pages(doc, gPictPref2DocList, gPictPref2DocCount, "pref-");
    const TKiVListPrefView::Page bibliotheque2D[] = {{kPageAcc2Lib, 0}};
    Pages(doc, bibliotheque2D, 1, "pref-");
    auto* layout = dynamic_cast<TKivDoc*>((*driver)->NewDocument(kCmdNouveauLayout));
    ASSERT_NE(layout, nullptr);
    (*driver)->Drain();
    // The display page shows the 2D inserts' row in a page layout.
    const TKiVListPrefView::Page affichage[] = {{32100, 251}};
    Pages(layout, affichage, 1, "prefly-");
}

TEST_F(CapturePagesPref, TheApplicationsPagesMatchTheirReferences) {
    for (const TKiVListPrefView::Page& p : gPictPrefAppList) {
        SCOPED_TRACE(p.commande);
        EXPECT_TRUE(app->DoMenuCommand(p.commande));
        (*driver)->Drain();
        kiv::qt::TWindow* w = TApplicationKiV::GetAppWindowByIdentifier(kFenetrePrefApp);
        ASSERT_NE(w, nullptr);
        w->move(100, 100);
        ComparerImageReference(CapturerFenetre(*w), KIV_TEST_DATA_DIR, "prefa-" + std::to_string(p.commande), 0.01);
    }
}

}  // namespace
