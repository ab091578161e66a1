#include "TestShell.h"
#include "database/KbArret.h"
#include "fakes/DrivenTest.h"
#include "platform/qt/KeyboardStopPump.h"
#include "platform/qt/TCommand.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QExposeEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <utility>

#include <gtest/gtest.h>

using namespace kiv::qt;

namespace {

double NoWait() { return 0.0; }

struct Pump : ::testing::Test {
    DrivenTest driver;
    test_shell::Application app;
    KeyboardStopPump pump;
    test_shell::DrawingView* view = nullptr;

    void SetUp() override {
        kiv::platform::SetKeyboard(&pump);
        SetKbArretIntervalleSource(&NoWait);
        view = test_shell::DrawingViewOf(driver->NewDocument());
        ASSERT_NE(view, nullptr);
        driver->Drain();
    }
    void TearDown() override {
        while (gKbArretStartCount > 0)
            KbArretEnd();
        SetKbArretIntervalleSource(nullptr);
        kiv::platform::SetKeyboard(nullptr);
        CommandQueue::Get().Clear();
    }
    void PostKey(int key) {
        QCoreApplication::postEvent(view, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
        QCoreApplication::postEvent(view, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
    }
    void PostPress(QPoint p) {
        QCoreApplication::postEvent(view, new QMouseEvent(QEvent::MouseButtonPress, p, view->mapToGlobal(p),
                                                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    }
};

class Counter : public TEventHandler {
public:
    bool DoMenuCommand(int32_t c) override {
        ran.push_back({c, KeyboardStopPump::Polling()});
        return true;
    }
    std::vector<std::pair<int32_t, bool>> ran;
};

}  // namespace

TEST_F(Pump, EscapeStopsALongWalkAndArrowsOnlyWhenAsked) {
    struct Case {
        int key;
        int32_t arrows;
        uint8_t stops;
    } cases[] = {{Qt::Key_Escape, 0, 1}, {Qt::Key_Left, 1, 1}, {Qt::Key_Up, 1, 1},
                 {Qt::Key_Down, 0, 0},   {Qt::Key_A, 1, 0}};
    for (const Case& c : cases) {
        KbArretStart(c.arrows);
        EXPECT_EQ(KbArret(), 0) << "nothing pressed yet";
        // A key press and its release both arrive between two polls.
        PostKey(c.key);
        uint8_t stop = 0;
        for (int i = 0; i < 3 && stop == 0; ++i)
            stop = KbArret();
        EXPECT_EQ(stop, c.stops) << "key " << c.key;
        EXPECT_TRUE(view->keys.empty()) << "the key waits for the end of the walk";
        KbArretEnd();
        driver->Drain();
        // Then it does what it does outside a walk (an arrow turns the view,
        // its release redraws).
        EXPECT_EQ(view->keys, (std::vector<std::pair<int, bool>>{{c.key, true}, {c.key, false}})) << c.key;
        view->keys.clear();
    }
}

TEST_F(Pump, OtherInputWaitsForTheEndOfTheWalk) {
    view->track = false;
    KbArretStart(0);
    PostPress({3, 4});
    PostKey(Qt::Key_B);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(KbArret(), 0);
    EXPECT_EQ(view->presses, 0) << "the press waits";
    EXPECT_EQ(pump.Waiting(), 3u);
    KbArretEnd();
    driver->Drain();
    EXPECT_EQ(view->presses, 1);
    EXPECT_EQ(pump.Waiting(), 0u);
}

TEST_F(Pump, PostedCommandsNeverRunInsideAPoll) {
    Counter handler;
    KbArretStart(0);
    CommandQueue::Get().Post(1, &handler);
    CommandQueue::Get().Post(2, &handler);
    for (int i = 0; i < 5; ++i)
        KbArret();
    EXPECT_TRUE(handler.ran.empty());
    EXPECT_EQ(CommandQueue::Get().Pending(), 2u);
    KbArretEnd();
    // Back in the event loop: they run at idle, in order.
    QEventLoop loop;
    QTimer::singleShot(30, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(handler.ran, (std::vector<std::pair<int32_t, bool>>{{1, false}, {2, false}}));
}

TEST_F(Pump, PaintingInsideAPollOnlyCopiesTheBackingImage) {
    view->fImage.fill(Qt::red);
    const int drawsBefore = view->draws;
    const int readsBefore = view->backingReads;
    KbArretStart(0);
    view->update();
    KbArret();
    KbArret();
    KbArretEnd();
    EXPECT_EQ(view->draws, drawsBefore) << "no full draw inside the poll";
    EXPECT_GT(view->backingReads, readsBefore) << "the paint copied the picture";
    const QImage shown = view->grab().toImage();
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(Qt::red));
}

namespace {

// A window that redraws inside its paint event, polling the keyboard the way
// a drawing view's database redraw does, and asks for another repaint as it
// goes (the first time only).
class PeintreQuiInterroge : public QWidget {
public:
    PeintreQuiInterroge(KeyboardStopPump& pump, QWidget* fenetre, std::function<void(QWidget*)> demande)
        : QWidget(fenetre), fPump(pump), fDemande(std::move(demande)) {
        setGeometry(10, 10, 120, 80);
    }
    int peintures = 0;
    int profondeur = 0;
    int profondeurMax = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        KeyboardStopPump::PeintureEnCours peinture;
        ++profondeur;
        profondeurMax = std::max(profondeurMax, profondeur);
        // The whole window, this view included, is to be painted again.
        if (peintures == 0)
            fDemande(window());
        fPump.GetKeys();
        fPump.GetKeys();
        --profondeur;
        ++peintures;
    }

private:
    KeyboardStopPump& fPump;
    std::function<void(QWidget*)> fDemande;
};

QStringList gAvertissements;
void NoterAvertissement(QtMsgType, const QMessageLogContext&, const QString& texte) { gAvertissements << texte; }

}  // namespace

// A repaint asked for while a paint polls the keyboard waits for that paint
// to end, whether the program asks it or the window system shows the window
// again: the window never paints inside its own paint (which the window
// system refuses, and which brought a program down on large drawings), and
// the repaint still comes once the paint is over.
TEST_F(Pump, ARepaintAskedInsideAPollingPaintComesAfterIt) {
    const std::pair<const char*, std::function<void(QWidget*)>> kDemandes[] = {
        {"update", [](QWidget* f) { f->update(); }},
        {"expose",
         [](QWidget* f) {
             QCoreApplication::postEvent(f->windowHandle(), new QExposeEvent(QRect(QPoint(), f->size())));
         }},
    };
    for (const auto& [nom, demande] : kDemandes) {
        SCOPED_TRACE(nom);
        QWidget fenetre;
        fenetre.resize(200, 150);
        PeintreQuiInterroge w(pump, &fenetre, demande);
        gAvertissements.clear();
        const QtMessageHandler avant = qInstallMessageHandler(&NoterAvertissement);
        fenetre.show();
        for (int i = 0; i < 20 && w.peintures < 2; ++i) {
            driver->Drain();
            QCoreApplication::processEvents();
        }
        qInstallMessageHandler(avant);
        EXPECT_EQ(w.profondeurMax, 1);
        EXPECT_GE(w.peintures, 2) << "the repaint asked for inside the first paint came after it";
        EXPECT_FALSE(gAvertissements.join('\n').contains("Recursive repaint"))
            << gAvertissements.join('\n').toStdString();
        EXPECT_EQ(pump.Waiting(), 0u);
    }
}
