// The palettes of the drafting and building tools of a new drawing, at
// their full size, as the window system shows them, compared with their
// references (data/pal-<number>.png); and the default-attribute dialog.
#include <gtest/gtest.h>

#include <QScreen>

#include <memory>
#include <string>

#include "Capture.h"
#include "CaptureDocument.h"
#include "application/DocumentFixture.h"
#include "application/TCommandKiV.h"
#include "fakes/ImageReference.h"
#include "interface/ElemParamEdit.h"
#include "interface/PalKiV.h"
#include "platform/FourCharCode.h"
#include "platform/qt/TWindow.h"
#include "tools/OutilsAtLaunch.h"
#include "values/PreferenceDoc.h"

namespace {

using CapturePalettesDessin = CaptureDocument;

// Palettes are opened by the same command the application would run: it is posted to the queue,
// drained, and the document is then asked for the palette by number. The dialog test works the
// other way round, with a script registered before the call that opens the dialog, because the
// picture has to be taken while the dialog is up.
TEST_F(CapturePalettesDessin, EachPaletteMatchesItsReference) {
    for (int16_t n : {1003, 1004, 1008, 1064, 1012, 1013, 1014, 1018, 1023, 1047, 1048}) {
        SCOPED_TRACE(n);
        kiv::qt::CommandQueue::Get().Post(std::make_unique<TCmdOpenPalette>(
            kCmdOuvrirPalette, doc, n, QPoint(100, 100), TCmdOpenPalette::kPleineTaille));
        (*driver)->Drain();
        // Post only queues the command, so the palette is looked up after Drain.
        auto* p = dynamic_cast<PalKiV*>(doc->GetPal(n));
        ASSERT_NE(p, nullptr);
        const QImage capture = CapturerFenetre(*p);
        // Equality with FullSize shows that kPleineTaille took effect.
        ASSERT_EQ(capture.size(), p->FullSize());
        ComparerImageReference(capture, KIV_TEST_DATA_DIR, "pal-" + std::to_string(n), 0.01);
        // All the palettes open at (100, 100); hiding this one keeps it from lying over the next.
        p->hide();
    }
}

TEST_F(CapturePalettesDessin, TheDefaultAttributeDialogMatchesItsReference) {
    QImage capture;
    (*driver)->Dialogs().Script(kTemplateElemParam, kiv::platform::FourCharCode("cncl"),
                                [&](kiv::qt::TWindow& w) { capture = CapturerFenetre(w); });
    // Edit runs the scripted dialog, whose callback fills capture before "cncl" ends it, hence the
    // false result. A dialog that never opened would leave capture null.
    EXPECT_FALSE(doc->GetPreferences()->fSegParam->Edit(doc));
    ASSERT_FALSE(capture.isNull());
    ComparerImageReference(capture, KIV_TEST_DATA_DIR, "1049", 0.01);
}

}  // namespace
