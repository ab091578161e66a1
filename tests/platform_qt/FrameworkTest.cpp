/*
 * Drives the Qt shell as a user would, with windows made from templates, commands, mouse, keys and
 * wheel, and reads the outcome back from views, handlers and logs. Each test gets its own driver
 * and application from the fixture, usually opens a document through the driver, and then acts on
 * its drawing view. Commands reach a handler either at once along the target chain or later
 * through the command queue. The queue and the input state are reached through static accessors
 * and so are shared between tests, which is why the queue is emptied after each test and the
 * double-click test resets the input state first.
 */
#include "TestShell.h"
#include "fakes/DrivenTest.h"
#include "platform/qt/CommandMenus.h"
#include "platform/qt/InputState.h"
#include "platform/qt/TCommand.h"

#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyleHints>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

using namespace kiv::qt;
using test_shell::FourCharCode;

namespace {

struct Framework : ::testing::Test {
    DrivenTest driver;
    test_shell::Application app;
    // TearDown runs before the fixture's members are destroyed, so commands still pending are
    // dropped while the application exists and cannot run in the next test.
    void TearDown() override { CommandQueue::Get().Clear(); }
};

// Records the commands it takes, in order, and may post more.
class Recorder : public TEventHandler {
public:
    // Takes whatever it is given, so a command sent here goes no further. Command 1 posts 4 back
    // to the same handler while the queue is still running, which tests posting from inside a
    // command.
    bool DoMenuCommand(int32_t command) override {
        log.push_back(command);
        if (command == 1)
            CommandQueue::Get().Post(4, this);
        return true;
    }
    std::vector<int32_t> log;
};

}  // namespace

TEST_F(Framework, OpensTheDocumentWindowFromItsTemplateWithItsSubViews) {
    TDocument* doc = driver->NewDocument();
    ASSERT_NE(doc, nullptr);
    TWindow* w = doc->GetWindowByIdentifier(kMainWindow);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetDocument(), doc);
    EXPECT_EQ(w->TemplateNumber(), 1000);
    EXPECT_EQ(w->size(), QSize(561, 430));
    EXPECT_EQ(app.FrontDocument(), doc);
    auto* view = test_shell::DrawingViewOf(doc);
    ASSERT_NE(view, nullptr);
    // The view starts 16 pixels down and leaves 561 - 546 = 15 pixels at the right and 430 - 16 -
    // 383 = 31 at the bottom of the window.
    EXPECT_EQ(view->geometry(), QRect(0, 16, 546, 383));  // below the message line
    EXPECT_EQ(view->Signature(), FourCharCode("bvie"));
    // The cast gives null both for an absent view and for one of another class, so one check
    // covers the two.
    EXPECT_NE(dynamic_cast<TStaticText*>(w->FindSubView(kMessageLine)), nullptr);
    EXPECT_NE(dynamic_cast<TScrollBar*>(w->FindSubView(kHorizontalScroll)), nullptr);
    EXPECT_NE(dynamic_cast<TScrollBar*>(w->FindSubView(kVerticalScroll)), nullptr);
    EXPECT_NE(w->FindSubView(kCoordinates), nullptr);
    auto* pers = w->FindSubView(FourCharCode("PERS"));
    ASSERT_NE(pers, nullptr);
    EXPECT_EQ(pers->PictureId(), 31042);
    EXPECT_EQ(pers->CommandNumber(), 31042u);
    // An unknown identifier gives null, so the non-null checks above do prove that those views
    // exist.
    EXPECT_EQ(w->FindSubView(FourCharCode("none")), nullptr);

    // The message line and the read-back of the driver.
    EXPECT_TRUE(kiv::platform::GetUserInteraction().ShowMessageLine("Ready"));
    EXPECT_EQ(driver->MessageLine(), "Ready");
    EXPECT_EQ(driver->ActiveTool(), 9998);
    EXPECT_FALSE(driver->Scale().has_value());
}

TEST_F(Framework, NestedViewsUnknownClassesAndDocumentsThatCannotBeRead) {
    kiv::platform::ViewTemplate t;
    ASSERT_TRUE(kiv::platform::ParseViewTemplate("template 5 'PRF1' 'wind' 0 0 200 100\n"
                                                 "view 'cont' 'view' 10 10 100 50\n"
                                                 "view 'info' 'text' 5 5 50 20 in 'cont' text \"x\"\n",
                                                 t)
                    .ok());
    // The caller owns a window made without a document, hence the unique_ptr.
    std::unique_ptr<TWindow> w(TWindow::MakeFromTemplate(t, nullptr));
    ASSERT_NE(w, nullptr);
    TView* info = w->FindSubView(FourCharCode("info"));
    ASSERT_NE(info, nullptr);
    // The inner view hangs on its container and not directly on the window, so its template
    // position counts from the container's corner.
    EXPECT_EQ(info->parentWidget(), w->FindSubView(FourCharCode("cont")));
    EXPECT_EQ(info->Text(), "x");
    // Offsets add up through the nesting: 10 + 5 = 15 on both axes.
    EXPECT_EQ(info->mapTo(w.get(), QPoint(0, 0)), QPoint(15, 15));
    EXPECT_EQ(info->GetWindow(), w.get());

    kiv::platform::ViewTemplate bad;
    // The parser accepts a class it does not know; the refusal comes only when the window is made.
    ASSERT_TRUE(kiv::platform::ParseViewTemplate("template 6 'PRF1' 'wind' 0 0 200 100\n"
                                                 "view 'info' 'zzzz' 5 5 50 20\n",
                                                 bad)
                    .ok());
    kiv::platform::TemplateResult r;
    EXPECT_EQ(TWindow::MakeFromTemplate(bad, nullptr, &r), nullptr);
    EXPECT_EQ(r.error, kiv::platform::TemplateError::UnknownClass);
    // The same result object is passed again, so this failure must replace the UnknownClass left
    // by the one before.
    EXPECT_EQ(TWindow::MakeFromTemplate(31999, nullptr, &r), nullptr);
    EXPECT_EQ(r.error, kiv::platform::TemplateError::NotFound);

    EXPECT_EQ(driver->OpenDocument("/nowhere/unreadable"), nullptr);
    // A failed open must not leave a half-made document in the application's list.
    EXPECT_TRUE(app.Documents().empty());
}

// The deepest template the loader takes: every view inside the one before.
TEST_F(Framework, AWindowOfTheMostDeeplyNestedViewsIsMadeAndDeleted) {
    std::string text = "template 5 'PRF1' 'wind' 0 0 200 100\n";
    // View 1 sits in the window itself and each later one names its predecessor, as in "view 2
    // 'view' 0 0 10 10 in 1". The bound is inclusive, so the template holds exactly the maximum
    // number of views.
    for (size_t i = 1; i <= kiv::platform::kMaxTemplateViews; ++i)
        text += "view " + std::to_string(i) + " 'view' 0 0 10 10" + (i > 1 ? " in " + std::to_string(i - 1) : "") + "\n";
    kiv::platform::ViewTemplate t;
    ASSERT_TRUE(kiv::platform::ParseViewTemplate(text, t).ok());
    // Deletion at the end of the scope is part of the test, since Qt deletes child widgets
    // recursively, one level for each nested view.
    std::unique_ptr<TWindow> w(TWindow::MakeFromTemplate(t, nullptr));
    ASSERT_NE(w, nullptr);
    w->Select();
    TView* deepest = w->FindSubView(static_cast<uint32_t>(kiv::platform::kMaxTemplateViews));
    ASSERT_NE(deepest, nullptr);
    EXPECT_EQ(deepest->GetWindow(), w.get());
    EXPECT_EQ(deepest->parentWidget(), w->FindSubView(static_cast<uint32_t>(kiv::platform::kMaxTemplateViews - 1)));
}

TEST_F(Framework, CommandsGoAlongTheTargetChain) {
    auto* doc = static_cast<test_shell::Document*>(driver->NewDocument());
    auto* view = test_shell::DrawingViewOf(doc);
    ASSERT_NE(view, nullptr);
    // Commands start from the target, so the view must be made the target before the chain below
    // it can be tried.
    view->BecomeTarget();
    EXPECT_TRUE(view->IsTarget());
    // view -> window -> document -> application
    EXPECT_EQ(view->GetNextHandler(), doc->main);
    EXPECT_EQ(doc->main->GetNextHandler(), doc);
    EXPECT_EQ(doc->GetNextHandler(), &app);
    // The document takes 101, 31032 passes it and reaches the application, and 555 finds no taker
    // and gives false. The logs below show that a command stops at the handler that takes it.
    EXPECT_TRUE(driver->Command(101));
    EXPECT_TRUE(driver->Command(31032));
    EXPECT_FALSE(driver->Command(555));
    EXPECT_EQ(doc->taken, std::vector<int32_t>{101});
    EXPECT_EQ(app.taken, std::vector<int32_t>{31032});
    // A target that goes away leaves the application as the target.
    app.CloseDocument(doc);
    EXPECT_EQ(app.GetTarget(), &app);
}

TEST_F(Framework, PostedCommandsRunInOrderAtIdle) {
    Recorder first, second;
    CommandQueue::Get().Post(1, &first);
    CommandQueue::Get().Post(2, &second);
    CommandQueue::Get().Post(3, &first);
    EXPECT_TRUE(first.log.empty()) << "nothing runs at the post";
    // Run by the event loop's idle, not by the driver's own drain.
    QEventLoop loop;
    // The timer ends the loop after 50 ms, which leaves idle time for the queue to run in between.
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
    // The queue holds 1, 2, 3; running 1 adds 4 behind 3, so this handler sees 1, 3, 4 and the
    // other one only 2.
    EXPECT_EQ(first.log, (std::vector<int32_t>{1, 3, 4})) << "a command posted by a command runs after the others";
    EXPECT_EQ(second.log, std::vector<int32_t>{2});
    EXPECT_EQ(CommandQueue::Get().Pending(), 0u);
}

TEST_F(Framework, CommandsOfAHandlerThatWentAwayAreDropped) {
    Recorder kept;
    {
        // This handler dies at the closing brace with command 7 still pending, so the queue must
        // forget it rather than call a dead object.
        Recorder gone;
        CommandQueue::Get().Post(7, &gone);
        CommandQueue::Get().Post(8, &kept);
    }
    // The count covers commands that ran: 8 is counted, the dropped 7 is not.
    EXPECT_EQ(driver->Drain(), 1u);
    EXPECT_EQ(kept.log, std::vector<int32_t>{8});

    // Without a context the command goes to the target chain.
    auto* doc = static_cast<test_shell::Document*>(driver->NewDocument());
    test_shell::DrawingViewOf(doc)->BecomeTarget();
    driver->PostCommand(102);
    driver->Drain();
    EXPECT_EQ(doc->taken, std::vector<int32_t>{102});
}

TEST_F(Framework, MenuItemsAreEnabledOnDemandByTheTargetChain) {
    QMenuBar bar;
    CommandMenus menus(&bar);
    QMenu* edit = menus.AddMenu("Edit");
    menus.AddItem(edit, "Taken", 100, QKeySequence("Ctrl+T"));
    menus.AddItem(edit, "Not taken", 200);
    menus.AddItem(edit, "Start window", 31032);

    auto* doc = static_cast<test_shell::Document*>(driver->NewDocument());
    test_shell::DrawingViewOf(doc)->BecomeTarget();
    // Enabled states are worked out here from the current target chain, so the document must be
    // open and its view the target beforehand.
    menus.Update();
    EXPECT_TRUE(menus.Find(100)->isEnabled());
    EXPECT_FALSE(menus.Find(200)->isEnabled());
    EXPECT_FALSE(menus.Find(31032)->isEnabled()) << "the application enables nothing here";
    EXPECT_TRUE(menus.Choose(100));
    // A refused choice gives false and leaves no trace in the document's log, which holds just the
    // 100 chosen before.
    EXPECT_FALSE(menus.Choose(200));
    EXPECT_EQ(doc->taken, std::vector<int32_t>{100});

    // The chain changes: the next display asks again.
    doc->takes.erase(100);
    menus.Update();
    EXPECT_FALSE(menus.Find(100)->isEnabled());
    // Qt ignores a trigger on a disabled action, so without this line the command would stop there
    // and the check below would prove nothing.
    menus.Find(100)->setEnabled(true);  // as after the menu closed
    menus.Find(100)->trigger();
    EXPECT_EQ(doc->taken, std::vector<int32_t>{100}) << "a stale item does not reach the document";
}

TEST_F(Framework, TrackerSeesBeginMovesAndEnd) {
    auto* view = test_shell::DrawingViewOf(driver->NewDocument());
    ASSERT_NE(view, nullptr);
    driver->Press(view, {10, 10});
    // A move to the same point is still reported as a Move phase, but with its moved flag false.
    driver->Move(view, {10, 10});
    driver->Move(view, {20, 15});
    driver->Release(view, {30, 20});
    ASSERT_EQ(view->phases.size(), 4u);
    const auto& p = view->phases;
    EXPECT_EQ(p[0].phase, TrackPhase::Begin);
    EXPECT_EQ(p[0].next, QPoint(10, 10));
    EXPECT_FALSE(p[0].moved);
    EXPECT_EQ(p[1].phase, TrackPhase::Move);
    EXPECT_FALSE(p[1].moved) << "no movement";
    EXPECT_EQ(p[2].phase, TrackPhase::Move);
    EXPECT_TRUE(p[2].moved);
    EXPECT_EQ(p[2].previous, QPoint(10, 10));
    EXPECT_EQ(p[2].next, QPoint(20, 15));
    EXPECT_EQ(p[3].phase, TrackPhase::End);
    // The anchor stays at the press point to the end, while previous follows the last reported
    // point.
    EXPECT_EQ(p[3].anchor, QPoint(10, 10));
    EXPECT_EQ(p[3].previous, QPoint(20, 15));
    EXPECT_EQ(p[3].next, QPoint(30, 20));
    EXPECT_EQ(view->trackersDone, 1);
    EXPECT_FALSE(view->Tracking());

    // Movements after the release reach no tracker.
    driver->Move(view, {40, 40}, {}, false);
    EXPECT_EQ(view->phases.size(), 4u);
    // A quick click still has all three phases' begin and end.
    driver->Click(view, {5, 5});
    // A click adds just Begin and End to the four phases already kept, with no Move between them.
    ASSERT_EQ(view->phases.size(), 6u);
    EXPECT_EQ(view->phases[4].phase, TrackPhase::Begin);
    EXPECT_EQ(view->phases[5].phase, TrackPhase::End);
}

TEST_F(Framework, TheDriverTypesKeysAndTurnsTheWheel) {
    kiv::platform::ViewTemplate t;
    ASSERT_TRUE(kiv::platform::ParseViewTemplate("template 5 'PRF1' 'wind' 0 0 200 200\n"
                                                 "view 'name' 'edit' 0 0 100 20\n"
                                                 "view 'vbar' 'scrl' 180 0 16 200\n",
                                                 t)
                    .ok());
    std::unique_ptr<TWindow> w(TWindow::MakeFromTemplate(t, nullptr));
    w->Select();
    auto* edit = dynamic_cast<TEditText*>(w->FindSubView(FourCharCode("name")));
    ASSERT_NE(edit, nullptr);
    // Keys go to the inner line edit, which inserts the text carried by the event and not the key
    // code, so both are given.
    driver->Key(edit->Edit(), Qt::Key_P, {}, "p");
    driver->Key(edit->Edit(), Qt::Key_L, {.shift = true}, "L");
    EXPECT_EQ(edit->Text(), "pL");
    EXPECT_FALSE(InputState::Get().ShiftDown()) << "the key was released";

    auto* bar = dynamic_cast<TScrollBar*>(w->FindSubView(FourCharCode("vbar")));
    ASSERT_NE(bar, nullptr);
    // Value 0 lies midway between -100 and 100, leaving the wheel room to move the bar either way.
    bar->SetValues(0, -100, 100);
    EXPECT_EQ(bar->Bar()->orientation(), Qt::Vertical);
    // A delta of -120 is one notch towards the user, which scrolls down and raises the value. Only
    // the direction is checked, not the size of the step.
    driver->Wheel(bar->Bar(), {8, 100}, -120);
    EXPECT_GT(bar->Value(), 0);
    bar->SetValues(0, -40000, 40000);
    // The lower bound is held at -32767, not at -32768, the smallest 16-bit number.
    EXPECT_EQ(bar->Minimum(), -32767) << "a 16-bit control";
}

namespace {

// A press within the platform's double-click time and distance of the one
// before is a double click; the press after it starts again, and so does a
// press too far away or too late.
TEST_F(Framework, DoubleClicksFollowTheDoubleClickTime) {
    auto* view = test_shell::DrawingViewOf(driver->NewDocument());
    ASSERT_NE(view, nullptr);
    // A click left over from an earlier test could otherwise pair with the first one here.
    InputState::Get().Reset();
    driver->Click(view, {10, 10});
    EXPECT_FALSE(InputState::Get().DoubleClick());
    driver->Click(view, {11, 10});
    EXPECT_TRUE(InputState::Get().DoubleClick());
    // A completed double click is not a first click for the next press, although time and distance
    // would both fit.
    driver->Click(view, {11, 10});
    EXPECT_FALSE(InputState::Get().DoubleClick()) << "a third press";
    driver->Click(view, {200, 200});
    EXPECT_FALSE(InputState::Get().DoubleClick()) << "too far";
    // The wait is taken from the platform's own setting plus 50 ms of margin. The next click
    // repeats the same point, so only the time can keep it from being a double click.
    std::this_thread::sleep_for(std::chrono::milliseconds(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50));
    driver->Click(view, {200, 200});
    EXPECT_FALSE(InputState::Get().DoubleClick()) << "too late";
    // The flag can also be set without any press, and Reset clears it just the same.
    InputState::Get().SetDoubleClick(true);
    EXPECT_TRUE(InputState::Get().DoubleClick());
    InputState::Get().Reset();
    EXPECT_FALSE(InputState::Get().DoubleClick());
}

}  // namespace
