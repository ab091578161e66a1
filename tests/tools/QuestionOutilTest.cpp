// A tool's question is asked inside a click, through the real modal dialog:
// while it is up, a command posted meanwhile waits, a press that reaches the
// document is not a click of the tool and the cursor does not redraw the
// tool's rubber band; once it is answered, everything goes on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <stdexcept>

#include "platform/qt/ModalDialogs.h"
#include "platform/qt/QtUserInteraction.h"
#include "platform/qt/TCommand.h"
#include "platform/qt/TControl.h"
#include "platform/qt/TWindow.h"
#include "platform/qt/WindowIds.h"
#include "tools/ContourHarness.h"
#include "tools/FoncCrContour.h"

namespace {

using kiv::qt::TWindow;

class QuestionOutil : public ContourHarness {
protected:
    void SetUp() override {
        ContourHarness::SetUp();
        kiv::qt::SetModalDialogs(nullptr);
        kiv::platform::SetUserInteraction(&qt);
    }
    void TearDown() override {
        kiv::platform::SetUserInteraction(&(*driver)->User());
        kiv::qt::SetModalDialogs(&(*driver)->Dialogs());
        ContourHarness::TearDown();
    }
    kiv::qt::QtUserInteraction qt;
};

TEST_F(QuestionOutil, NothingReachesTheToolWhileItsQuestionIsUp) {
    auto* outil = Outil<FoncCrContour>(1600);
    const XPoint3 A(0, 0, 0), B(100000, 0, 0), C(100000, 100000, 0), haut(50000, 50000, 30000);
    Clic(A);
    Clic(B);
    Clic(C);
    struct Vu {
        int16_t modele = 0;
        int32_t outil = 0;
        size_t commandes = 99;
        int32_t clics = -1;
        bool enQuestion = false;
    } vu;
    QTimer guet;
    guet.setInterval(0);
    QObject::connect(&guet, &QTimer::timeout, [&] {
        auto* w = dynamic_cast<TWindow*>(QApplication::activeModalWidget());
        if (w == nullptr || !w->IsPosedModally() || w->Dismisser() != 0 || w->isHidden() || vu.modele != 0)
            return;
        vu.modele = w->TemplateNumber();
        vu.enQuestion = outil->EnQuestion();
        // Another tool chosen meanwhile waits for the answer.
        doc->PostCommand(1200);
        vu.commandes = kiv::qt::CommandQueue::Get().Drain();
        vu.outil = doc->ActiveToolCommand();
        // A press reaching the document is no click of the tool; the cursor
        // moving draws nothing of it.
        const int32_t avant = outil->GetNbClics();
        doc->DoTrackMouse(XPoint3(0, 100000, 0), 0);
        doc->DoTrackMouse(XPoint3(0, 100000, 0), 2);
        vu.clics = outil->GetNbClics() - avant;
        DocumentFixture::Vue(doc)->SendMouseMovedEvent();
        if (auto* b = dynamic_cast<kiv::qt::TButton*>(w->FindSubView(kiv::qt::kButtonCancel))) b->Button()->click();
    });
    guet.start();
    (*driver)->Watch(false);
    Clic(haut);
    guet.stop();
    (*driver)->Watch(true);
    EXPECT_EQ(vu.modele, 1055);
    EXPECT_TRUE(vu.enQuestion);
    EXPECT_EQ(vu.commandes, 0u);
    EXPECT_EQ(vu.outil, 1600);
    EXPECT_EQ(vu.clics, 0);
    EXPECT_FALSE(outil->EnQuestion());
    // Cancel took the vertex back; then the waiting command replaces the
    // tool, which keeps its contour of three vertices.
    EXPECT_EQ(outil->GetNbSommets(), 3u);
    (*driver)->Drain();
    EXPECT_EQ(doc->ActiveToolCommand(), 1200);
    const auto c = Contours();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(Sommets(c[0]).size(), 3u);
}

// A failure raised while the question is up goes on to the caller; the
// commands posted afterwards are not held and the tool asks no more.
TEST_F(QuestionOutil, AFailureDuringTheQuestionReleasesTheCommands) {
    auto* outil = Outil<FoncCrContour>(1600);
    kiv::qt::SetModalDialogs(&(*driver)->Dialogs());
    (*driver)->Dialogs().Script(0, kiv::platform::kCommandOK,
                                [](TWindow&) { throw std::runtime_error("callback failed"); });
    EXPECT_THROW(outil->Demander(1055, 1), std::runtime_error);
    EXPECT_FALSE(outil->EnQuestion());
    EXPECT_FALSE(kiv::qt::CommandQueue::Get().Blocked());
    EXPECT_FALSE(TWindow::InModalState());
    doc->PostCommand(1200);
    (*driver)->Drain();
    EXPECT_EQ(doc->ActiveToolCommand(), 1200);
}

}  // namespace
