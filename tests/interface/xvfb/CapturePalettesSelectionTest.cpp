// The selection, view-state, projection, criteria and OpenGL palettes of a
// new drawing at their full size, and the dialogs of a selection of several
// elements and of several points the perspective dialog and the named-drawing dialogs, compared with their references
// (data/pal-<number>.png, data/<number>.png).
#include <gtest/gtest.h>

#include <QScreen>

#include <memory>
#include <string>

#include "Capture.h"
#include "CaptureDocument.h"
#include "application/DocumentFixture.h"
#include "application/TCommandKiV.h"
#include "database/BaseDD.h"
#include "elements/PntB.h"
#include "elements/Segment3.h"
#include "fakes/ImageReference.h"
#include "interface/EditAllP.h"
#include "interface/FoncPersEdit.h"
#include "interface/ElemDEdit.h"
#include "views/DListe.h"
#include "views/SurfaceGL.h"
#include "views/TDessin.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"
#include "platform/qt/TControl.h"
#include "views/ElemD.h"
#include "interface/PalKiV.h"
#include "platform/FourCharCode.h"
#include "platform/qt/TWindow.h"
#include "tools/OutilsAtLaunch.h"

namespace {

// Palettes are opened through the command queue and fetched from the document by number, while
// dialogs are captured from a script that takes the picture and then cancels. AjouterSelectionne
// gives the document elements that are already selected, which the selection dialogs and the
// display-mode test build on. A script has to be registered before the call that opens its dialog.
class CapturePalettesSelection : public CaptureDocument {
protected:
    template <class K>
    void AjouterSelectionne() {
        BaseDD& base = *doc->GetBase();
        K* e = base.Nouveau<K>();
        e->IElemBase(&base, nullptr);
        // The flag is set before AjouterElement, so the element is already selected when it enters
        // the database.
        e->FlagON(ElemFlag::kSelection);
        base.AjouterElement(e, 0, 0);
        base.Unlock();
    }
};

TEST_F(CapturePalettesSelection, EachPaletteMatchesItsReference) {
    for (int16_t n : {1010, 1026, 1025, 1015, 1019, 1065, 1068}) {
        SCOPED_TRACE(n);
        kiv::qt::CommandQueue::Get().Post(std::make_unique<TCmdOpenPalette>(
            kCmdOuvrirPalette, doc, n, QPoint(100, 100), TCmdOpenPalette::kPleineTaille));
        (*driver)->Drain();
        // The document is asked for the palette only after Drain has run the posted command. The
        // pointer is borrowed: the palette is hidden at the end of the pass, not deleted.
        auto* p = dynamic_cast<PalKiV*>(doc->GetPal(n));
        ASSERT_NE(p, nullptr);
        const QImage capture = CapturerFenetre(*p);
        ASSERT_EQ(capture.size(), p->FullSize());
        ComparerImageReference(capture, KIV_TEST_DATA_DIR, "pal-" + std::to_string(n), 0.01);
        p->hide();
    }
}

TEST_F(CapturePalettesSelection, TheSelectionDialogsMatchTheirReferences) {
    AjouterSelectionne<Segment3>();
    AjouterSelectionne<PntB>();
    for (bool points : {false, true}) {
        // A fresh image for each pass: if the second dialog failed to open, the null check would
        // catch it instead of comparing the first dialog's picture again.
        QImage capture;
        // The scripted template and the call below must go together: with points true,
        // kTemplateEditAllPntB is scripted and EditAllPntB is called. The same number names the
        // reference.
        const int16_t modele = points ? kTemplateEditAllPntB : kTemplateEditAll;
        (*driver)->Dialogs().Script(modele, kiv::platform::FourCharCode("cncl"),
                                    [&](kiv::qt::TWindow& w) { capture = CapturerFenetre(w); });
        // Cancelling makes both calls return false, so the two elements serve the second pass as
        // they served the first.
        EXPECT_FALSE(points ? doc->GetBase()->EditAllPntB(doc) : doc->GetBase()->EditAll(doc));
        ASSERT_FALSE(capture.isNull());
        ComparerImageReference(capture, KIV_TEST_DATA_DIR, std::to_string(modele), 0.01);
    }
}

TEST_F(CapturePalettesSelection, ThePerspectiveDialogMatchesItsReference) {
    QImage capture;
    (*driver)->Dialogs().Script(kTemplatePersEdit, kiv::platform::FourCharCode("cncl"),
                                [&](kiv::qt::TWindow& w) { capture = CapturerFenetre(w); });
    // Nothing is returned to check here; the filled capture is what proves that the dialog opened.
    EditerPers(doc, doc->GetDessin());
    ASSERT_FALSE(capture.isNull());
    ComparerImageReference(capture, KIV_TEST_DATA_DIR, std::to_string(kTemplatePersEdit), 0.01);
}

TEST_F(CapturePalettesSelection, TheNamedDrawingDialogsMatchTheirReferences) {
    auto* dessins = dynamic_cast<DListe*>(doc->GetBase()->GetDrawingListe());
    ASSERT_NE(dessins, nullptr);
    ElemD modele;
    modele.IElemD("Ground floor");
    const uint32_t id = dessins->AjouterDessin(modele);
    // The dialogs are opened on the list's own record, found by its id, and not on the local
    // modele it was added from.
    ElemD* dessin = dessins->GetDessin(id);
    dessins->Unlock();
    ASSERT_NE(dessin, nullptr);
    for (int16_t n : {kTemplateElemDEdit, kTemplateElemDEdit2}) {
        QImage capture;
        (*driver)->Dialogs().Script(n, kiv::platform::FourCharCode("cncl"),
                                    [&](kiv::qt::TWindow& w) { capture = CapturerFenetre(w); });
        // Both dialogs edit the same drawing; since each is cancelled, the second still shows the
        // name "Ground floor".
        EXPECT_FALSE(n == kTemplateElemDEdit ? dessin->Edit(doc) : dessin->Edit2(doc));
        ASSERT_FALSE(capture.isNull());
        ComparerImageReference(capture, KIV_TEST_DATA_DIR, std::to_string(n), 0.01);
    }
}

// With OpenGL the display-mode radios switch the drawing's display.
TEST_F(CapturePalettesSelection, TheDisplayModeRadiosSwitchTheOpenGLDisplay) {
    if (!HasOpenGL())
        GTEST_SKIP() << "no OpenGL";
    AjouterSelectionne<Segment3>();
    kiv::qt::CommandQueue::Get().Post(std::make_unique<TCmdOpenPalette>(
        kCmdOuvrirPalette, doc, 1068, QPoint(100, 100), TCmdOpenPalette::kPleineTaille));
    (*driver)->Drain();
    auto* p = dynamic_cast<PalKiV*>(doc->GetPal(1068));
    ASSERT_NE(p, nullptr);
    // The parameter takes exactly four characters and the terminator, so an identifier of another
    // length does not compile. A failed ASSERT leaves only the lambda.
    auto choisir = [&](const char (&id)[5]) {
        auto* r = dynamic_cast<kiv::qt::TRadioButton*>(p->FindSubView(kiv::platform::FourCharCode(id)));
        ASSERT_NE(r, nullptr);
        // The button is checked first and the hit is sent by hand afterwards, in place of a mouse
        // click.
        r->SetChecked(true);
        r->DoEvent(kiv::qt::kRadioHit);
    };
    // "face" must give mode 2 with OpenGL in use; "nogl" must then bring back mode 0 without it,
    // so the switch is tested both ways.
    choisir("face");
    EXPECT_EQ(doc->GetPreferences()->fGreenParam->fModeAffichage, 2);
    EXPECT_TRUE(doc->GetDessin()->UseOpenGL());
    choisir("nogl");
    EXPECT_EQ(doc->GetPreferences()->fGreenParam->fModeAffichage, 0);
    EXPECT_FALSE(doc->GetDessin()->UseOpenGL());
}

}  // namespace
