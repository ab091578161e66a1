// The palettes as the window system shows them: the tool palettes of
// drawings (1001) and of page layouts (1017) made as the document makes
// them, and a palette of buttons and controls (data/9050.txt) at its
// minimal and its full size, compared with their references.
#include <gtest/gtest.h>

#include <QScreen>

#include <memory>
#include <string>

#include "Capture.h"
#include "application/TApplicationKiV.h"
#include "application/TPictButton.h"
#include "fakes/ImageReference.h"
#include "interface/BCheckBox.h"
#include "interface/PalKiV.h"
#include "interface/UBItem.h"
#include "platform/FourCharCode.h"
#include "platform/qt/TWindow.h"

namespace {

using kiv::platform::FourCharCode;


TEST(CapturePalettes, TheToolPalettesMatchTheirReferences) {
    InitUClassesKiV();
    ASSERT_TRUE(PreparerCapture());
    for (int16_t numero : {int16_t{1001}, int16_t{1017}}) {
        SCOPED_TRACE(numero);
        std::unique_ptr<kiv::qt::TWindow> w(CreatePal(kTemplatePalette, numero, nullptr, QPoint(100, 100)));
        ASSERT_NE(w, nullptr);
        auto* p = dynamic_cast<PalKiV*>(w.get());
        ASSERT_NE(p, nullptr);
        p->InitPalKiV(numero);
        p->MaxSize();
        const QImage capture = CapturerFenetre(*w);
        ASSERT_EQ(capture.size(), p->FullSize());
        ComparerImageReference(capture, KIV_TEST_DATA_DIR, std::to_string(numero), 0.01);
    }
}

// The library palettes, the views' palettes and the dialog of a library
// entry, as their templates lay them out.
TEST(CapturePalettes, TheLibraryAndViewPalettesMatchTheirReferences) {
    InitUClassesKiV();
    ASSERT_TRUE(PreparerCapture());
    for (int16_t numero : {int16_t{1020}, int16_t{1021}, int16_t{1022}, int16_t{1039}, int16_t{1077}}) {
        SCOPED_TRACE(numero);
        std::unique_ptr<kiv::qt::TWindow> w(CreatePal(kTemplatePalette, numero, nullptr, QPoint(100, 100)));
        ASSERT_NE(w, nullptr);
        auto* p = dynamic_cast<PalKiV*>(w.get());
        ASSERT_NE(p, nullptr);
        p->InitPalKiV(numero);
        p->MaxSize();
        const QImage capture = CapturerFenetre(*w);
        ASSERT_EQ(capture.size(), p->FullSize());
        ComparerImageReference(capture, KIV_TEST_DATA_DIR, std::to_string(numero), 0.01);
    }
    std::unique_ptr<kiv::qt::TWindow> dialogue(kiv::qt::TWindow::MakeFromTemplate(1058, nullptr));
    ASSERT_NE(dialogue, nullptr);
    // As for a document never saved: its note in place of the radio button.
    dialogue->FindSubView(FourCharCode("file"))->hide();
    IStatic(dialogue.get(), FourCharCode("stat"), "Accessory library:");
    IStatic(dialogue.get(), FourCharCode("name"), " chaise.kiv");
    IStatic(dialogue.get(), FourCharCode("lnam"), "Mobilier:Salon:chaise.kiv");
    dialogue->show();
    ComparerImageReference(CapturerFenetre(*dialogue), KIV_TEST_DATA_DIR, "1058", 0.01);
}

TEST(CapturePalettes, APaletteAtItsMinimalAndItsFullSize) {
    InitUClassesKiV();
    ASSERT_TRUE(PreparerCapture());
    std::unique_ptr<kiv::qt::TWindow> w = FenetreDeTest(9050);
    ASSERT_NE(w, nullptr);
    auto* p = dynamic_cast<PalKiV*>(w.get());
    ASSERT_NE(p, nullptr);
    unsigned char automatique = 1;
    ASSERT_EQ(IBCheckBox(w.get(), FourCharCode("auto"), &automatique, nullptr), 0);
    p->IPalKiV(true);
    QImage capture = CapturerFenetre(*w);
    ASSERT_EQ(capture.size(), p->MinimalSize());
    ComparerImageReference(capture, KIV_TEST_DATA_DIR, "9050-min", 0.01);
    p->SwapSize();
    Attendre(300);
    capture = CapturerFenetre(*w);
    ASSERT_EQ(capture.size(), p->FullSize());
    ComparerImageReference(capture, KIV_TEST_DATA_DIR, "9050-full", 0.01);
}

}  // namespace
