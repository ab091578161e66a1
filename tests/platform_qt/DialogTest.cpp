/*
 * Poses the Qt dialogs and checks what they answer, which controls they show and that the program
 * is usable afterwards. Most tests create a DrivenTest first: it answers dialogs from a script
 * given beforehand and turns a dialog nobody scripted into a test failure. Others run the real
 * modal loop instead; they queue an action with a timer before posing, since posing blocks until
 * the dialog closes. Script and timer must therefore be set before the call that poses, and the
 * window state is checked after it returns.
 */
#include "TestShell.h"
#include "fakes/DrivenTest.h"
#include "platform/qt/ModalDialogs.h"
#include "platform/qt/PrintService.h"
#include "platform/qt/QtUserInteraction.h"

#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrinter>
#include <QTimer>
#include <QtTest/QTest>
#include <QWheelEvent>
#include <QtTest/QTest>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace kiv::qt;
using kiv::platform::kCommandCancel;
using kiv::platform::kCommandNo;
using kiv::platform::kCommandOK;
using test_shell::FourCharCode;

TEST(Dialogs, AScriptedDialogAnswersAfterItsControlsAreSet) {
    DrivenTest driver;
    QtUserInteraction ui;
    std::string shown;
    // The callback runs while the dialog is posed, after the question's text has been put in. It
    // copies the text because the window may be gone by the time the check is made.
    driver->Dialogs().Script(kQuestionTextTemplate, kCommandOK,
                             [&shown](TWindow& w) { shown = w.FindSubView(FourCharCode("stat"))->Text(); });
    kiv::platform::DialogLocation closedAt;
    EXPECT_EQ(ui.Question(kQuestionTextTemplate, "Save changes?", kiv::platform::DialogLocation{30, 40}, closedAt),
              kCommandOK);
    EXPECT_EQ(shown, "Save changes?");
    // The location passed in comes back as the place where the dialog closed, as the script does
    // not move it.
    EXPECT_EQ(closedAt, (kiv::platform::DialogLocation{30, 40}));
    EXPECT_EQ(driver->Dialogs().posed, std::vector<int16_t>{kQuestionTextTemplate});

    // Alerts and questions of the core answer from the headless script.
    driver->User().ScriptQuestion(kCommandNo);
    // This goes through the global service rather than the Qt object above, so its answer must be
    // queued with User() and not with Dialogs().
    EXPECT_EQ(kiv::platform::GetUserInteraction().Question(1057, "Replace?", std::nullopt, closedAt), kCommandNo);
}

// Alerts 129 and 1000 are alert layouts, not window templates: neither
// poses the document window 1000.
// A text longer than the dialog's box wraps, and the dialog grows so that
// all of it shows above the buttons.
TEST(Dialogs, ALongTextShowsWholeAboveTheButtons) {
    DrivenTest driver;
    QtUserInteraction ui;
    // One word of 40 letters offers no space to break at, while the text built below has many; the
    // dialog has to cope with both.
    const std::string texte(40, 'w');
    std::string long_;
    for (int i = 0; i < 12; ++i)
        long_ += "Some door and window frame libraries could not be found. ";
    for (const std::string& t : {texte, long_}) {
        bool vu = false;
        // An ASSERT inside the callback leaves only the callback. The flag set on its last line
        // proves that the callback ran to its end.
        driver->Dialogs().Script(kQuestionTextTemplate, kCommandOK, [&](TWindow& w) {
            auto* stat = dynamic_cast<TStaticText*>(w.FindSubView(FourCharCode("stat")));
            ASSERT_NE(stat, nullptr);
            QLabel* l = stat->Label();
            EXPECT_TRUE(l->wordWrap());
            // heightForWidth is the height the wrapped text needs at the box's present width, so a
            // box that did not grow fails here.
            EXPECT_GE(stat->height(), l->heightForWidth(stat->width()));
            const QWidget* ok = w.FindSubView(kButtonOK);
            EXPECT_GT(ok->geometry().top(), stat->geometry().bottom());
            EXPECT_LE(ok->geometry().bottom(), w.height());
            vu = true;
        });
        kiv::platform::DialogLocation closedAt;
        EXPECT_EQ(ui.Question(kQuestionTextTemplate, t, std::nullopt, closedAt), kCommandOK);
        EXPECT_TRUE(vu);
    }
}

TEST(Dialogs, AnAlertIsTheOneButtonMessageDialog) {
    test_shell::Application app;
    DrivenTest driver;
    QtUserInteraction ui;
    std::vector<std::string> shown;
    // Neither number is used as a template: both alerts pose kQuestionTemplate with the message in
    // its text control, and the script accepts them for that reason.
    for (int16_t alert : {int16_t{1000}, int16_t{129}}) {
        driver->Dialogs().Script(kQuestionTemplate, kCommandOK,
                                 [&shown](TWindow& w) { shown.push_back(w.FindSubView(kDialogText)->Text()); });
        ui.Alert(alert, "Disk full " + std::to_string(alert));
    }
    EXPECT_EQ(driver->Dialogs().posed, (std::vector<int16_t>{kQuestionTemplate, kQuestionTemplate}));
    EXPECT_EQ(shown, (std::vector<std::string>{"Disk full 1000", "Disk full 129"}));
}

TEST(Dialogs, TheRealModalLoopReturnsTheButtonThatClosedIt) {
    TestQApplication();
    // `button` is clicked; 0 sends the key or the close box of `how`.
    struct Case {
        // The values of how other than "click" ignore the button. The expected value is a button's
        // command code, except where the dialog is cancelled.
        int16_t dialog;
        const char* how;
        uint32_t button;
        // Escape and the close box need not agree: for a missing library Escape answers "stop" but
        // the close box cancels. When accessories are to be removed, Enter cancels, so the default
        // key does not remove anything.
        uint32_t expected;
    } cases[] = {{kQuestionTextTemplate, "click", kButtonOK, kCommandOK},
                 {kQuestionTextTemplate, "Escape", 0, kCommandCancel},
                 {kQuestionTextTemplate, "Enter", 0, kCommandOK},
                 {kQuestionTextTemplate, "close box", 0, kCommandCancel},
                 {kQuestionYesNoTemplate, "click", kButtonYes, FourCharCode("yes-")},
                 {kQuestionYesNoTemplate, "click", kButtonNo, kCommandNo},
                 {kQuestionYesNoTemplate, "Enter", 0, FourCharCode("yes-")},
                 {kQuestionYesNoTemplate, "Escape", 0, kCommandCancel},
                 // A missing library: each button answers its own code;
                 // Escape and the close box never remove anything.
                 {kMissingLibraryTemplate, "click", kButtonLocate, FourCharCode("repl")},
                 {kMissingLibraryTemplate, "click", kButtonRemove, FourCharCode("remo")},
                 {kMissingLibraryTemplate, "click", kButtonSkip, FourCharCode("skip")},
                 {kMissingLibraryTemplate, "click", kButtonStop, FourCharCode("stop")},
                 {kMissingLibraryTemplate, "Enter", 0, FourCharCode("repl")},
                 {kMissingLibraryTemplate, "Escape", 0, FourCharCode("stop")},
                 {kMissingLibraryTemplate, "close box", 0, kCommandCancel},
                 {kRemoveAccessoriesTemplate, "click", kButtonRemove, FourCharCode("remo")},
                 {kRemoveAccessoriesTemplate, "click", kButtonCancel, kCommandCancel},
                 {kRemoveAccessoriesTemplate, "Enter", 0, kCommandCancel},
                 {kRemoveAccessoriesTemplate, "Escape", 0, kCommandCancel}};
    for (const Case& c : cases) {
        std::unique_ptr<TWindow> w(TWindow::MakeFromTemplate(c.dialog, nullptr));
        ASSERT_NE(w, nullptr) << c.dialog;
        EXPECT_FALSE(TWindow::InModalState());
        const std::string how = c.how;
        bool wasModal = false;
        // Fires once the modal loop runs, so it sees the window while it is posed. Capturing by
        // reference works because PoseModally does not return before the loop ends. The window as
        // context drops the timer if the window dies first.
        QTimer::singleShot(0, w.get(), [&, window = w.get()] {
            wasModal = TWindow::InModalState() && window->IsPosedModally();
            if (how == "click") {
                if (auto* button = dynamic_cast<TButton*>(window->FindSubView(c.button)))
                    button->Button()->click();
                else
                    window->close();  // no such button: the case fails as a cancel
            } else if (how == "close box") {
                window->close();
            } else {
                // sendEvent delivers at once and does not take ownership, so the event can live on
                // the stack.
                QKeyEvent key(QEvent::KeyPress, how == "Escape" ? Qt::Key_Escape : Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(window, &key);
            }
        });
        EXPECT_EQ(w->PoseModally(), c.expected) << c.dialog << " " << c.how;
        EXPECT_TRUE(wasModal) << c.how;
        // The modal state must be undone on each way out, or the next case would start as if a
        // dialog were still open.
        EXPECT_FALSE(TWindow::InModalState());
        EXPECT_FALSE(w->IsPosedModally());
    }
}

namespace {

// A top-level window that counts the clicks the window system lets through
// to it (it drops them for a window that a modal window blocks).
class Cible : public QWidget {
public:
    int clics = 0;

    // The click goes to the native window handle, not to the widget, so that it passes the
    // blocking by modal windows; sent to the widget it would arrive regardless. The handle exists
    // only once the window has been shown. True means exactly one click came through.
    bool PrendLesClics() {
        const int avant = clics;
        QTest::mouseClick(windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        return clics == avant + 1;
    }

protected:
    void mousePressEvent(QMouseEvent*) override { ++clics; }
};

}  // namespace

// Once a dialog is dismissed, however it was (and also when it is posed
// again or deleted while posed), the other windows take clicks again.
TEST(Dialogs, EveryWindowTakesClicksAgainAfterADialog) {
    TestQApplication();
    Cible cible;
    cible.resize(200, 200);
    cible.show();
    // Without a dialog the click has to arrive; otherwise a later "blocked" result would prove
    // nothing.
    ASSERT_TRUE(cible.PrendLesClics());
    const char* const manieres[] = {"click OK", "click Cancel", "Escape", "close box", "posed twice", "deleted"};
    for (const std::string how : manieres) {
        // A plain pointer, because in the "deleted" case the window is destroyed inside its own
        // modal loop and an owning pointer would delete it again.
        TWindow* w = TWindow::MakeFromTemplate(kQuestionTextTemplate, nullptr);
        ASSERT_NE(w, nullptr);
        bool bloquee = false;
        int poses = how == "posed twice" ? 2 : 1;
        for (int i = 0; i < poses; ++i) {
            QTimer::singleShot(0, w, [&, w] {
                // Tried from inside the loop, before the dialog is dismissed: the click must not
                // reach the other window.
                bloquee = !cible.PrendLesClics();
                if (how == "click OK" || how == "posed twice")
                    dynamic_cast<TButton*>(w->FindSubView(kButtonOK))->Button()->click();
                else if (how == "click Cancel")
                    dynamic_cast<TButton*>(w->FindSubView(kButtonCancel))->Button()->click();
                else if (how == "close box")
                    w->close();
                else if (how == "deleted")
                    delete w;
                else {
                    QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    QApplication::sendEvent(w, &key);
                }
            });
            w->PoseModally();
            EXPECT_TRUE(bloquee) << how << ": the dialog blocks the other windows while it is posed";
        }
        EXPECT_TRUE(cible.PrendLesClics()) << how;
        // After "deleted" the pointer is dangling and must not be touched. In the other cases the
        // window is hidden but still exists, and deleting it must not block the clicks again, as
        // the last check shows.
        if (how != "deleted") {
            EXPECT_TRUE(w->isHidden()) << how;
            delete w;
        }
        EXPECT_TRUE(cible.PrendLesClics()) << how << ", then deleted";
    }
}

// The save dialog of a kind of file: a filter of that kind, chosen, then
// "All files"; a name typed without an extension gets the kind's.
TEST(Dialogs, TheSaveDialogFiltersTheKindAndAddsItsExtension) {
    TestQApplication();
    const std::filesystem::path dossier = std::filesystem::temp_directory_path() / "kiv-save-kind";
    std::filesystem::create_directories(dossier);
    QStringList filtres;
    QString choisi;
    QTimer guet;
    // With interval 0 the timer fires on each pass of the event loop and looks for the file
    // dialog, which does not exist until SaveFileOfKind opens it. Passes before it is visible
    // return without effect.
    guet.setInterval(0);
    QObject::connect(&guet, &QTimer::timeout, [&] {
        auto* d = dynamic_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (d == nullptr || !d->isVisible())
            return;
        // Stopped first, so the dialog is filled in and accepted only once.
        guet.stop();
        filtres = d->nameFilters();
        choisi = d->selectedNameFilter();
        d->setDirectory(QString::fromStdString(dossier.string()));
        d->selectFile("maison");
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so
        // QFileDialog's own checks still run.
        static_cast<QDialog*>(d)->accept();  // as the Save button does
    });
    guet.start();
    std::filesystem::path chosen;
    EXPECT_EQ(QtUserInteraction().SaveFileOfKind("Save the document as:", "Untitled.kiv",
                                                 {"KiV drawings", ".kiv"}, chosen),
              kiv::platform::DialogResult::Chosen);
    EXPECT_EQ(filtres, (QStringList{"KiV drawings (*.kiv)", "All files (*)"}));
    EXPECT_EQ(choisi, "KiV drawings (*.kiv)");
    // "maison" was typed without an extension, and the chosen kind adds ".kiv".
    EXPECT_EQ(chosen.filename(), "maison.kiv");
    std::filesystem::remove_all(dossier);
}

TEST(Dialogs, AWindowDeletedWhileItIsPosedEndsThePoseAsCancel) {
    TestQApplication();
    TWindow* w = TWindow::MakeFromTemplate(kQuestionTextTemplate, nullptr);
    ASSERT_NE(w, nullptr);
    // The window disappears while its own PoseModally is still running, so that call must not use
    // its members after the loop ends. From here on the test does not touch the pointer either;
    // InModalState is static.
    QTimer::singleShot(0, [w] { delete w; });
    EXPECT_EQ(w->PoseModally(), kCommandCancel);
    EXPECT_FALSE(TWindow::InModalState());
}

TEST(Dialogs, AnUnexpectedModalFailsTheTest) {
    test_shell::Application app;
    // The failure is captured here so that this test itself passes.
    EXPECT_NONFATAL_FAILURE(
        {
            DrivenTest driver;
            std::unique_ptr<TWindow> w(TWindow::MakeFromTemplate(kQuestionTemplate, nullptr));
            EXPECT_EQ(w->PoseModally(), kCommandCancel);
        },
        "unscripted modal dialog 1056");
    // Each block makes its own driver, so failures raised when it is destroyed are captured too.
    // The macro wants exactly one failure with the given text: if an inner EXPECT failed as well,
    // the count would be wrong and the outer test would fail.
    EXPECT_NONFATAL_FAILURE(
        {
            DrivenTest driver;
            kiv::platform::GetUserInteraction().Alert(7, "System too old");
        },
        "unscripted alert: System too old");
    // A dialog that bypasses the services is closed by the driver's watch.
    EXPECT_NONFATAL_FAILURE(
        {
            DrivenTest driver;
            QMessageBox::warning(nullptr, "Unexpected", "box");
        },
        "unexpected modal window \"Unexpected\"");
    // So are Qt's file and printer dialogs.
    EXPECT_NONFATAL_FAILURE(
        {
            DrivenTest driver;
            std::filesystem::path chosen;
            EXPECT_EQ(QtUserInteraction().OpenFile("Open a drawing", {}, chosen),
                      kiv::platform::DialogResult::Cancelled);
        },
        "unexpected modal window");
    // The driver closes the dialog, and SaveFile has to report that as a cancel.
    EXPECT_NONFATAL_FAILURE(
        {
            DrivenTest driver;
            std::filesystem::path chosen;
            EXPECT_EQ(QtUserInteraction().SaveFile("Save as", "Plan", chosen), kiv::platform::DialogResult::Cancelled);
        },
        "unexpected modal window");
    EXPECT_NONFATAL_FAILURE(
        {
            DrivenTest driver;
            QPrinter printer;
            EXPECT_FALSE(PrintService::ChoosePrinter(printer));
        },
        "unexpected modal window");
    // The wrong dialog for the script is refused, and unused answers fail.
    EXPECT_NONFATAL_FAILURE(
        {
            DrivenTest driver;
            driver->Dialogs().Script(1057, kCommandOK);
            std::unique_ptr<TWindow> w(TWindow::MakeFromTemplate(kQuestionTemplate, nullptr));
            w->PoseModally();
            std::unique_ptr<TWindow> expected(TWindow::MakeFromTemplate(kQuestionYesNoTemplate, nullptr));
            EXPECT_EQ(expected->PoseModally(), kCommandOK) << "the answer waits for its dialog";
        },
        "the script expected dialog 1057");
    // No alert follows the scripted one, so the failure comes when the driver goes out of scope at
    // the end of the block.
    EXPECT_NONFATAL_FAILURE(
        {
            DrivenTest driver;
            driver->User().ScriptAlert();
        },
        "left unused");
}
