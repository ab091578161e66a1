// The layer page of a new drawing with three layers, the application's
// four preference pages and the keyboard-shortcut window on its first page,
// as the window system shows them, compared with their references
// (data/page-<number>.png).
#include <gtest/gtest.h>

#include <QScreen>

#include <memory>
#include <string>

#include "Capture.h"
#include "application/DocumentFixture.h"
#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "fakes/ImageReference.h"
#include "interface/PrefApp.h"
#include "interface/PrefLayer.h"
#include "interface/TPdfView.h"
#include "platform/qt/TWindow.h"

namespace {

// Each page is made as a window of its own from its template, filled by its page function and
// handed to Comparer, which shows, grabs and compares it. The page number serves three times: as
// template, as argument of the page function and in the name of the reference. The shortcut window
// comes ready from DialShortCut and needs no page function.
class CapturePagesCalques : public DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        if (!PreparerCapture())
            GTEST_SKIP() << "no X server";
        // The sheet's path is set on the class and not on one view, so it has to be in place
        // before DialShortCut builds its window.
        TPdfView::SetFeuilleRaccourcis(dir / "Raccourci.pdf");
        doc = New();
        ASSERT_NE(doc, nullptr);
    }
    void TearDown() override {
        // GoogleTest runs TearDown after a skipped SetUp too, so the path is emptied in either
        // case and does not reach the next test.
        TPdfView::SetFeuilleRaccourcis({});
        DocumentFixture::TearDown();
    }
    // A failed ASSERT here leaves only this method; the loop over the pages goes on to the next
    // one.
    void Comparer(kiv::qt::TWindow& w, int16_t numero) {
        w.Select();
        Attendre(300);
        ASSERT_TRUE(w.isVisible());
        const QImage capture = w.screen()->grabWindow(w.winId()).toImage();
        ComparerImageReference(capture, KIV_TEST_DATA_DIR, "page-" + std::to_string(numero), 0.01);
    }
    TKivDoc* doc = nullptr;
};

TEST_F(CapturePagesCalques, TheLayerPageMatchesItsReference) {
    LCalque* calques = doc->GetBase()->GetListeCalque();
    // The list is emptied first so that the page shows just the three layers added below, whatever
    // a new drawing starts with.
    calques->Vider();
    const struct {
        const char* nom;
        int16_t etat;
    } couches[] = {{"Walls", 1}, {"Furniture", 2}, {"Site", 3}};
    for (const auto& c : couches) {
        const uint32_t id = calques->AddECalque(c.nom);
        calques->GetCalque(id)->SetState(c.etat);
    }
    calques->Unlock();
    std::unique_ptr<kiv::qt::TWindow> w(kiv::qt::TWindow::MakeFromTemplate(kPageCalques, doc));
    ASSERT_NE(w, nullptr);
    PageCalques(*doc, *w, kPageCalques);
    Comparer(*w, kPageCalques);
}

TEST_F(CapturePagesCalques, TheApplicationPagesAndTheShortcutWindowMatchTheirReferences) {
    for (const TKiVListPrefView::Page& p : gPictPrefAppList) {
        SCOPED_TRACE(p.commande);
        std::unique_ptr<kiv::qt::TWindow> w(kiv::qt::TWindow::MakeFromTemplate(p.commande, nullptr));
        ASSERT_NE(w, nullptr);
        GetPagePrefApp(p.commande)(*w, p.commande);
        Comparer(*w, p.commande);
    }
    std::unique_ptr<kiv::qt::TWindow> w(DialShortCut());
    ASSERT_NE(w, nullptr);
    Comparer(*w, kTemplateRaccourcis);
}

}  // namespace
