// The one rule every dialog is posed by: the modal state lasts until the
// outermost dialog ends, menus allow nothing behind a dialog (Quit never),
// a dialog opens centred across its front window and one third down, the
// keyboard goes to its first text view, then its first edit field; and the
// menus' Enter and space-bar shortcuts.
#include "TestShell.h"
#include "fakes/DrivenTest.h"
#include "platform/ViewTemplate.h"
#include "platform/qt/CommandMenus.h"
#include "platform/qt/ModalDialogs.h"
#include "platform/qt/QtUserInteraction.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace kiv::qt;
using kiv::platform::kCommandCancel;
using kiv::platform::kCommandOK;
using test_shell::FourCharCode;

namespace {

// A window of the framework made from a template text.
std::unique_ptr<TWindow> Fenetre(const std::string& texte) {
    test_shell::RegisterClasses();
    static bool enregistre = false;
    if (!enregistre) {
        // A text view and a multi-line text of the framework, as far as
        // the focus is concerned.
        ClassRegistry::Get().Register(FourCharCode("tevw"), [] { return new TEditText(); });
        ClassRegistry::Get().Register(FourCharCode("mlte"), [] { return new TView(); });
        enregistre = true;
    }
    kiv::platform::ViewTemplate t;
    EXPECT_TRUE(kiv::platform::ParseViewTemplate(texte, t).ok());
    return std::unique_ptr<TWindow>(TWindow::MakeFromTemplate(t, nullptr));
}

std::string Dialogue(int numero, int largeur, int hauteur, const std::string& vues = {}) {
    return "template " + std::to_string(numero) + " 'dial' 'wind' 0 0 " + std::to_string(largeur) +
           " " + std::to_string(hauteur) + " text \"Dialog\" centre\n" + vues;
}

// Nested dialogs keep the modal state until the outer one ends, the menus
// disable Quit meanwhile, and each level gives the target back.
TEST(PoseModally, NestedDialogsKeepTheModalStateUntilTheOuterOneEnds) {
    test_shell::Application app;
    DrivenTest driver;
    TDocument* doc = app.NewDocument(10);
    ASSERT_NE(doc, nullptr);
    TEventHandler* avant = app.GetTarget();
    auto externe = Fenetre(Dialogue(9101, 300, 200));
    auto interne = Fenetre(Dialogue(9102, 200, 100));
    std::vector<bool> etats;
    bool quitte = true, fermer = true, autre = true;
    driver->Dialogs().Script(9101, kCommandOK, [&](TWindow&) {
        etats.push_back(gModalDialogOpen);
        EXPECT_EQ(interne->PoseModally(), kCommandCancel);
        etats.push_back(gModalDialogOpen);
        CommandEnabler menus;
        app.SetupMenus(menus);
        quitte = menus.IsEnabled(kCommandQuit);
        fermer = menus.IsEnabled(kCommandClose);
        autre = menus.IsEnabled(100);
    });
    driver->Dialogs().Script(9102, kCommandCancel, [&](TWindow&) {
        etats.push_back(gModalDialogOpen);
        EXPECT_TRUE(TWindow::InModalState());
    });
    EXPECT_FALSE(gModalDialogOpen);
    EXPECT_EQ(externe->PoseModally(), kCommandOK);
    EXPECT_EQ(etats, (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(gModalDialogOpen);
    EXPECT_FALSE(quitte);
    EXPECT_FALSE(fermer);
    EXPECT_FALSE(autre);  // the document's commands do not reach behind the dialog
    EXPECT_EQ(app.GetTarget(), avant);
    // Once dismissed, the window's menus are its own again.
    CommandEnabler menus;
    externe->DoSetupMenus(menus);
    EXPECT_TRUE(menus.IsEnabled(kCommandClose));
    externe->SetClosable(false);
    menus.Clear();
    externe->DoSetupMenus(menus);
    EXPECT_FALSE(menus.IsEnabled(kCommandClose));
}

// A target that goes away while the dialog is posed is not given back.
TEST(PoseModally, ATargetGoneMeanwhileIsNotGivenBack) {
    test_shell::Application app;
    DrivenTest driver;
    auto w = Fenetre(Dialogue(9104, 200, 100));
    auto* vue = new TView();
    vue->BecomeTarget();
    driver->Dialogs().Script(9104, kCommandOK, [&](TWindow&) { delete vue; });
    w->PoseModally();
    EXPECT_EQ(app.GetTarget(), &app);
}

// A failure raised inside the dialog ends it: the modal state and the
// window's pose are restored and the failure goes on.
TEST(PoseModally, AFailureInsideTheDialogRestoresTheModalState) {
    DrivenTest driver;
    auto w = Fenetre(Dialogue(9103, 200, 100));
    driver->Dialogs().Script(9103, kCommandOK,
                             [](TWindow&) { throw std::runtime_error("callback failed"); });
    EXPECT_THROW(w->PoseModally(), std::runtime_error);
    EXPECT_FALSE(gModalDialogOpen);
    EXPECT_FALSE(w->IsPosedModally());
    EXPECT_TRUE(w->isHidden());
}

// The same failure raised by a control's callback inside the real modal
// loop: the window is no longer modal, so shown again without a pose it
// blocks nothing, and it can be posed again.
TEST(PoseModally, AFailureInTheRealLoopLeavesTheWindowModeless) {
    DrivenTest driver;
    SetModalDialogs(nullptr);
    auto w = Fenetre(Dialogue(9105, 200, 100));
    QTimer::singleShot(0, w.get(), [] { throw std::runtime_error("callback failed"); });
    EXPECT_THROW(w->PoseModally(), std::runtime_error);
    EXPECT_FALSE(gModalDialogOpen);
    EXPECT_FALSE(w->IsPosedModally());
    EXPECT_EQ(w->windowModality(), Qt::NonModal);
    w->show();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    w->hide();
    QTimer::singleShot(0, w.get(), [&w] { w->Dismiss(kCommandOK); });
    EXPECT_EQ(w->PoseModally(), kCommandOK);
    EXPECT_EQ(w->windowModality(), Qt::NonModal);
    SetModalDialogs(&driver->Dialogs());
}

// Where a dialog opens: across, the middle of its front window; down, one
// third of the free height (negative when the dialog is taller); without a
// front window the same on the screen; a centred window that is no dialog
// sits in the middle of the screen both ways; a window the caller placed
// stays there.
TEST(PoseModally, ADialogOpensCentredAcrossItsFrontWindowAndOneThirdDown) {
    test_shell::Application app;
    DrivenTest driver;
    const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
    auto devant = Fenetre("template 9110 'fron' 'wind' 0 0 600 400 text \"Front\"\n");
    devant->setGeometry(100, 120, 600, 400);
    devant->Select();
    const struct {
        int largeur, hauteur;
        QPoint attendu;
    } cas[] = {
        {300, 120, {100 + 150, 120 + (400 - 120) / 3}},
        {700, 460, {100 - 50, 120 - 20}},  // larger: starts above and left
        {601, 403, {100 + (600 - 601) / 2, 120 + (400 - 403) / 3}},  // truncated toward zero
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::Message() << c.largeur << "x" << c.hauteur);
        auto d = Fenetre(Dialogue(9111, c.largeur, c.hauteur));
        QPoint vu;
        driver->Dialogs().Script(9111, kCommandOK,
                                 [&](TWindow& w) { vu = w.geometry().topLeft(); });
        d->PoseModally();
        EXPECT_EQ(vu, c.attendu);
    }
    // A dialog over a dialog is centred over the outer one.
    auto externe = Fenetre(Dialogue(9112, 400, 300));
    auto interne = Fenetre(Dialogue(9113, 200, 90));
    QPoint vuInterne;
    QRect dehors;
    driver->Dialogs().Script(9112, kCommandOK, [&](TWindow& w) {
        w.Select();
        dehors = w.geometry();
        interne->PoseModally();
        w.hide();
    });
    driver->Dialogs().Script(9113, kCommandOK,
                             [&](TWindow& w) { vuInterne = w.geometry().topLeft(); });
    externe->PoseModally();
    EXPECT_EQ(dehors.size(), QSize(400, 300));
    EXPECT_EQ(vuInterne, QPoint(dehors.left() + 100, dehors.top() + (300 - 90) / 3));

    // A placed window is not centred again.
    auto place = Fenetre(Dialogue(9114, 200, 100));
    place->Locate(QPoint(33, 44));
    QPoint vuPlace;
    driver->Dialogs().Script(9114, kCommandOK, [&](TWindow& w) { vuPlace = w.pos(); });
    place->PoseModally();
    EXPECT_EQ(vuPlace, QPoint(33, 44));

    devant->hide();
    auto seul = Fenetre(Dialogue(9115, 300, 120));
    QPoint vuSeul;
    driver->Dialogs().Script(9115, kCommandOK,
                             [&](TWindow& w) { vuSeul = w.geometry().topLeft(); });
    seul->PoseModally();
    EXPECT_EQ(vuSeul, QPoint(ecran.left() + (ecran.width() - 300) / 2,
                             ecran.top() + (ecran.height() - 120) / 3));

    auto fenetre = Fenetre(Dialogue(9116, 300, 120));
    fenetre->Open();
    EXPECT_EQ(fenetre->geometry().topLeft(), QPoint(ecran.left() + (ecran.width() - 300) / 2,
                                                    ecran.top() + (ecran.height() - 120) / 2));
    // Only the directions asked for.
    auto travers = Fenetre("template 9117 'trav' 'wind' 5 7 300 120 text \"Across\" hcentre\n");
    travers->Open();
    EXPECT_EQ(travers->geometry().topLeft(), QPoint(ecran.left() + (ecran.width() - 300) / 2, 7));
}

// A dialog centred over a front window at an edge of the screen (a palette
// pushed to the right) stays whole on the screen, its buttons included.
TEST(PoseModally, ADialogCentredOverAWindowAtTheEdgeStaysOnTheScreen) {
    test_shell::Application app;
    DrivenTest driver;
    const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
    auto devant = Fenetre("template 9118 'edge' 'wind' 0 0 200 220 text \"Palette\"\n");
    const struct {
        QPoint ou;  // the front window's top-left
    } cas[] = {{{ecran.right() - 190, ecran.top() + 100}}, {{ecran.left() - 120, ecran.top() + 100}},
               {{ecran.left() + 100, ecran.bottom() - 40}}};
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::Message() << c.ou.x() << "," << c.ou.y());
        devant->setGeometry(QRect(c.ou, QSize(200, 220)));
        devant->Select();
        auto d = Fenetre(Dialogue(9119, 360, 120));
        QRect vu;
        driver->Dialogs().Script(9119, kCommandOK, [&](TWindow& w) { vu = w.frameGeometry(); });
        d->PoseModally();
        EXPECT_TRUE(ecran.contains(vu)) << vu.x() << "," << vu.y() << " " << vu.width() << "x" << vu.height();
    }
    devant->hide();
}

// The keyboard goes to the first text view, else the first edit field
// (searched into groups, a disabled or hidden one skipped with what it
// holds), else nowhere: the window keeps it.
TEST(PoseModally, TheFocusGoesToATextViewBeforeAnEditField) {
    test_shell::Application app;
    DrivenTest driver;
    const struct {
        const char* vues;
        const char attendu[5];  // "" : the window itself
    } cas[] = {
        {"view 'fld1' 'edit' 4 4 100 20\nview 'txtv' 'tevw' 4 30 100 60\n", "txtv"},
        {"view 'fld1' 'edit' 4 4 100 20\nview 'mult' 'mlte' 4 30 100 60\n", "mult"},
        {"view 'grp1' 'view' 0 0 200 100\nview 'fld1' 'edit' 4 4 100 20 in 'grp1'\n", "fld1"},
        {"view 'off1' 'edit' 4 4 100 20 disabled\nview 'in01' 'edit' 0 0 50 20 in 'off1'\n"
         "view 'fld2' 'edit' 4 40 100 20\n",
         "fld2"},
        {"view 'grp1' 'view' 0 0 200 100 hidden\nview 'fld1' 'edit' 4 4 100 20 in 'grp1'\n", ""},
        {"view 'fld1' 'edit' 4 4 100 20 hidden\nview 'okok' 'butn' 4 40 80 22 text \"OK\"\n", ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.vues);
        auto w = Fenetre(Dialogue(9120, 300, 120, c.vues));
        TView* attendu = *c.attendu != 0 ? w->FindSubView(FourCharCode(c.attendu))
                                         : static_cast<TView*>(w.get());
        ASSERT_NE(attendu, nullptr);
        bool cible = false;
        QWidget* focus = nullptr;
        driver->Dialogs().Script(9120, kCommandOK, [&](TWindow& d) {
            cible = attendu->IsTarget();
            focus = d.focusWidget();
        });
        w->PoseModally();
        EXPECT_TRUE(cible);
        if (auto* e = dynamic_cast<TEditText*>(attendu))
            EXPECT_EQ(focus, static_cast<QWidget*>(e->Edit()));
        else
            EXPECT_EQ(focus, static_cast<QWidget*>(attendu));
    }
    // The searches themselves.
    auto w = Fenetre(
        Dialogue(9121, 300, 120,
                 "view 'grp1' 'view' 0 0 200 100\nview 'fld1' 'edit' 4 4 100 20 in 'grp1'\n"));
    EXPECT_EQ(GetFirstBEditVal(w.get()), w->FindSubView(FourCharCode("fld1")));
    EXPECT_EQ(GetFirstTTEView(w.get()), nullptr);
    EXPECT_EQ(GetFirstMLTEView(nullptr), nullptr);
}

// A shortcut on the Enter key or the space bar shows its glyph; Enter
// answers Return too.
TEST(CommandMenus, EnterAndSpaceShortcutsShowTheirGlyphs) {
    TestQApplication();
    QMenuBar barre;
    CommandMenus menus(&barre);
    QMenu* m = menus.AddMenu("Tools");
    QAction* entree = menus.AddItem(m, "Finish", 1400, QKeySequence("Ctrl+Enter"));
    QAction* espace = menus.AddItem(m, "Pan", 1401, QKeySequence("Ctrl+Space"));
    QAction* simple = menus.AddItem(m, "Save", 30, QKeySequence("Ctrl+S"));
    EXPECT_EQ(entree->text(), QString("Finish\t") + ShortcutLabel(QKeySequence("Ctrl+Enter")));
    EXPECT_TRUE(ShortcutLabel(QKeySequence("Ctrl+Enter")).endsWith(QChar(0x2324)));
    EXPECT_TRUE(ShortcutLabel(QKeySequence("Ctrl+Space")).endsWith(QChar(0x2423)));
    EXPECT_TRUE(
        ShortcutLabel(QKeySequence("Ctrl+Space"))
            .startsWith(QKeySequence("Ctrl+S").toString(QKeySequence::NativeText).chopped(1)));
    EXPECT_EQ(entree->shortcuts(),
              (QList<QKeySequence>{QKeySequence("Ctrl+Enter"), QKeySequence("Ctrl+Return")}));
    EXPECT_EQ(espace->shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+Space")});
    EXPECT_EQ(simple->text(), QString("Save"));
    EXPECT_EQ(simple->shortcut(), QKeySequence("Ctrl+S"));
}

}  // namespace

namespace {

// After the standard alert the window that was in front is active again,
// whatever the alert's closing activated.
TEST(StdAlert, TheFrontWindowTakesTheKeysAgain) {
    test_shell::Application app;
    DrivenTest driver;
    TDocument* doc = app.NewDocument(10);
    ASSERT_NE(doc, nullptr);
    TWindow* devant = app.FrontWindow();
    ASSERT_NE(devant, nullptr);
    auto autre = Fenetre("template 9130 'autr' 'wind' 300 300 200 100 text \"Other\"\n");
    bool vu = false;
    driver->Dialogs().Script(kQuestionTemplate, kCommandOK, [&](TWindow& w) {
        vu = w.FindSubView(FourCharCode("stat"))->Text() == "Done.";
        // Something else gets the keys meanwhile.
        autre->show();
        autre->activateWindow();
    });
    StdAlert(129, "Done.");
    QApplication::processEvents();
    EXPECT_TRUE(vu);
    EXPECT_EQ(QApplication::activeWindow(), devant);
}

}  // namespace
