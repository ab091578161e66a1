// After a modal dialog, whichever way it was closed, the windows take the
// mouse again through the window system (which drops input for windows a
// modal window blocks): the real modal loop poses the named-drawing dialog,
// the perspective viewpoint dialog and the "could not be opened" alert, then
// a palette button and two clicks into the drawing make a segment.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>
#include <string>
#include <vector>

#include "platform/qt/ModalDialogs.h"
#include "platform/qt/QtUserInteraction.h"
#include "platform/qt/TControl.h"
#include "platform/qt/TWindow.h"
#include "platform/qt/WindowIds.h"
#include "tools/SegmentHarness.h"

namespace {

using kiv::qt::TWindow;

class DialoguesModaux : public SegmentHarness {
protected:
    void SetUp() override {
        SegmentHarness::SetUp();
        // The real modal loop and the real alerts, as in the program.
        kiv::qt::SetModalDialogs(nullptr);
        kiv::platform::SetUserInteraction(&qt);
    }
    void TearDown() override {
        kiv::platform::SetUserInteraction(&(*driver)->User());
        kiv::qt::SetModalDialogs(&(*driver)->Dialogs());
        SegmentHarness::TearDown();
    }

    // Runs `ouvrir`, which poses dialogs; each one, once it is up, is closed
    // by its button `bouton` (0: its close box). Returns the templates of
    // the dialogs that were posed.
    std::vector<int16_t> FermerPar(uint32_t bouton, const std::function<void()>& ouvrir) {
        std::vector<int16_t> poses;
        // Fires on every turn of whichever event loop runs, the modal one
        // included, before the driver's watch would call the dialog
        // unexpected.
        QTimer guet;
        guet.setInterval(0);
        QObject::connect(&guet, &QTimer::timeout, [&poses, bouton] {
            auto* w = dynamic_cast<TWindow*>(QApplication::activeModalWidget());
            if (w == nullptr || !w->IsPosedModally() || w->Dismisser() != 0 || w->isHidden())
                return;
            poses.push_back(w->TemplateNumber());
            auto* b = dynamic_cast<kiv::qt::TButton*>(w->FindSubView(bouton));
            if (b != nullptr)
                b->Button()->click();
            else
                w->close();
        });
        guet.start();
        // This test answers the dialogs itself: the driver's own watch,
        // on a timer of its own, could otherwise reach one first on a busy
        // machine and call it unexpected.
        (*driver)->Watch(false);
        ouvrir();
        (*driver)->Drain();
        (*driver)->Watch(true);
        return poses;
    }

    // A click through the window system at `q` of `widget`.
    static void Clic(QWidget* widget, QPoint q) {
        QWidget* fenetre = widget->window();
        const QPoint p = widget->mapTo(fenetre, q);
        QTest::mouseMove(fenetre->windowHandle(), p);
        QTest::mouseClick(fenetre->windowHandle(), Qt::LeftButton, Qt::NoModifier, p);
    }

    // The idle tool's palette button, then the segment tool and two clicks
    // into the drawing: one segment more.
    void LesFenetresPrennentLaSouris(const std::string& quoi) {
        ASSERT_EQ(QApplication::activeModalWidget(), nullptr) << quoi;
        ASSERT_TRUE((*driver)->Command(1200));
        (*driver)->Drain();
        TWindow* palette = doc->GetPal(kPalOutils);
        ASSERT_NE(palette, nullptr);
        QWidget* idle = nullptr;
        for (auto* b : palette->findChildren<kiv::qt::TView*>())
            if (b->CommandNumber() == 9998)
                idle = b;
        ASSERT_NE(idle, nullptr);
        Clic(idle, {10, 10});
        (*driver)->Drain();
        EXPECT_EQ(doc->ActiveToolCommand(), 9998) << quoi << ": the palette takes clicks";

        ASSERT_TRUE((*driver)->Command(1200));
        (*driver)->Drain();
        const size_t avant = Segments().size();
        for (QPoint q : {QPoint(300, 200), QPoint(420, 260)}) {
            ASSERT_TRUE(DocumentFixture::Vue(doc)->PointUtilisable(q));
            Clic(Vue(), q);
            (*driver)->Drain();
        }
        EXPECT_EQ(Segments().size(), avant + 1) << quoi << ": the drawing takes clicks";
    }

    kiv::qt::QtUserInteraction qt;
};

TEST_F(DialoguesModaux, AfterEachDialogTheToolsAndTheDrawingTakeClicks) {
    LesFenetresPrennentLaSouris("before any dialog");
    struct Cas {
        const char* quoi;
        uint32_t bouton;
    };
    for (const Cas& c : {Cas{"OK", kiv::qt::kButtonOK}, Cas{"Cancel", kiv::qt::kButtonCancel}, Cas{"close box", 0}}) {
        // Keep the view as a named drawing.
        EXPECT_EQ(FermerPar(c.bouton, [this] { (*driver)->Command(27014); }),
                  std::vector<int16_t>{kiv::qt::kDrawingShortTemplate})
            << c.quoi;
        LesFenetresPrennentLaSouris(std::string("named drawing, ") + c.quoi);
    }
    // The perspective viewpoint: a target and an eye, then its dialog.
    for (const Cas& c : {Cas{"OK", kiv::qt::kButtonOK}, Cas{"close box", 0}}) {
        EXPECT_EQ(FermerPar(c.bouton,
                            [this] {
                                (*driver)->Command(27000);
                                (*driver)->Drain();
                                Clic(Vue(), {400, 300});
                                (*driver)->Drain();
                                Clic(Vue(), {400, 500});
                            }),
                  std::vector<int16_t>{kiv::qt::kViewpointTemplate})
            << c.quoi;
        LesFenetresPrennentLaSouris(std::string("viewpoint, ") + c.quoi);
        (*driver)->Command(32200);  // back to the plan
        (*driver)->Drain();
    }
    // A file that cannot be opened.
    EXPECT_FALSE(FermerPar(kiv::qt::kButtonOK, [this] { app->OuvrirDocuments({dir / "missing.kiv"}); }).empty());
    LesFenetresPrennentLaSouris("could not be opened");
}

}  // namespace
