/*
 * Runs the application from test code by replacing its user-interaction, modal-dialog and
 * print-dialog services with scripted ones and sending synthetic Qt events to widgets. The
 * constructor installs the services and the destructor reports unused answers before it detaches
 * them. A timer closes modal windows the scripts do not cover, and problems from all these sources
 * go through Fail to onFailure. Input methods deliver their events synchronously, while posted
 * commands wait for Drain.
 */
#include "platform/qt/HeadlessDriver.h"

#include "platform/qt/QtUserInteraction.h"
#include "platform/qt/TApplication.h"
#include "platform/qt/TCommand.h"
#include "platform/qt/TDocument.h"
#include "platform/qt/TWindow.h"
#include "platform/qt/WindowIds.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <cstdio>

namespace kiv::qt {

// The line is recorded only when the real service managed to show it, so messageLines holds what
// reached a window and not what was merely attempted.
bool DriverUserInteraction::ShowMessageLine(const std::string& text) {
    QtUserInteraction real;
    if (!real.ShowMessageLine(text))
        return false;
    messageLines.push_back(text);
    return true;
}

// Answers from InputState, which the driver's own key and wheel events feed, so that a scripted
// Option key counts as held.
bool DriverUserInteraction::OptionKeyDown() { return InputState::Get().OptionDown(); }

HeadlessDriver::HeadlessDriver()
    : onFailure([](const std::string& what) { std::fprintf(stderr, "KiV driver: %s\n", what.c_str()); }) {
    // The handlers go through Fail, which reads onFailure at the time of the call, so a test may
    // replace onFailure after construction and still hear from all three services.
    fUser.onUnscripted = [this](const std::string& what) { Fail(what); };
    fDialogs.onUnscripted = [this](const std::string& what) { Fail(what); };
    fPrinting.onUnscripted = [this](const std::string& what) { Fail(what); };
    platform::SetUserInteraction(&fUser);
    SetModalDialogs(&fDialogs);
    // Must be read before the next line installs the driver's own dialogs, or the destructor would
    // have nothing to go back to.
    fPrintingBefore = &GetPrintDialogs();
    SetPrintDialogs(&fPrinting);
    InputState::Get().Reset();
    // Modal windows that bypass the services (message boxes, file and print
    // dialogs) run their own event loop, in which this timer still fires.
    fWatchdog = std::make_unique<QTimer>();
    fWatchdog->setInterval(10);
    QObject::connect(fWatchdog.get(), &QTimer::timeout, fWatchdog.get(), [this] { WatchModals(); });
    fWatchdog->start();
}

HeadlessDriver::~HeadlessDriver() {
    // Stopped first, so that no tick comes while the services are being taken down.
    fWatchdog->stop();
    if (fUser.PendingAnswers() != 0)
        Fail(std::to_string(fUser.PendingAnswers()) + " scripted alert or question answers left unused");
    if (fDialogs.Pending() != 0)
        Fail(std::to_string(fDialogs.Pending()) + " scripted dialog answers left unused");
    if (fPrinting.Pending() != 0)
        Fail(std::to_string(fPrinting.Pending()) + " scripted print dialog answers left unused");
    SetModalDialogs(nullptr);
    // Puts the earlier print dialogs back only if the driver's are still installed; a service
    // someone set in the meantime stays.
    if (&GetPrintDialogs() == &fPrinting)
        SetPrintDialogs(fPrintingBefore);
    platform::SetUserInteraction(nullptr);
    InputState::Get().Reset();
}

// Answers one print dialog from the front of the script. The dialog is noted in `posed` whether or
// not it was scripted. On a mismatch the front entry stays: with only a PrintJob scripted, a
// PageSetup is reported and cancelled, and the PrintJob answer still waits for the next dialog or
// is counted as unused at the end.
bool ScriptedPrintDialogs::Answer(Kind kind, QPrinter& printer) {
    posed.push_back(kind);
    if (fScript.empty() || fScript.front().kind != kind) {
        if (onUnscripted)
            onUnscripted(kind == Kind::PageSetup ? "unscripted page set-up dialog" : "unscripted print dialog");
        return false;
    }
    // Taken off the script before `fill` runs, so `fill` may itself script more answers. The word
    // `struct` is needed because the method of the same name hides the type.
    struct Answer a = std::move(fScript.front());
    fScript.pop_front();
    if (a.fill)
        a.fill(printer);
    return a.accept;
}

void HeadlessDriver::Watch(bool on) {
    if (on)
        fWatchdog->start();
    else
        fWatchdog->stop();
}

void HeadlessDriver::Fail(const std::string& what) {
    if (onFailure)
        onFailure(what);
}

// Handles one modal window per tick, the active one. With nested modals, the one beneath becomes
// active once the top one has closed and is dealt with on a later tick.
void HeadlessDriver::WatchModals() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr)
        return;
    // A dialog already dismissed is only waiting for its loop to end.
    if (auto* window = dynamic_cast<TWindow*>(modal); window != nullptr && window->IsPosedModally() &&
                                                     window->Dismisser() != 0)
        return;
    std::string title = modal->windowTitle().toStdString();
    if (auto* box = dynamic_cast<QDialog*>(modal)) {
        Fail("unexpected modal window \"" + title + "\"");
        // Rejecting ends the dialog's own event loop as a cancel, so the code that opened it gets
        // control back.
        box->reject();
    } else if (auto* window = dynamic_cast<TWindow*>(modal); window != nullptr && window->IsPosedModally()) {
        Fail("unexpected modal dialog " + std::to_string(window->TemplateNumber()));
        window->Dismiss(platform::kCommandCancel);
    } else {
        Fail("unexpected modal window \"" + title + "\"");
        modal->close();
    }
}

TDocument* HeadlessDriver::NewDocument(int32_t command) {
    TApplication* app = TApplication::Get();
    return app != nullptr ? app->NewDocument(command) : nullptr;
}

TDocument* HeadlessDriver::OpenDocument(const std::filesystem::path& file) {
    TApplication* app = TApplication::Get();
    return app != nullptr ? app->OpenDocument(file) : nullptr;
}

void HeadlessDriver::PostCommand(int32_t number, TEventHandler* context) {
    // Without a context the target is looked up now, so the command goes to the target at the time
    // of posting, even if another one is current when the queue drains.
    if (context == nullptr)
        if (TApplication* app = TApplication::Get())
            context = app->GetTarget();
    CommandQueue::Get().Post(number, context);
}

bool HeadlessDriver::Command(int32_t number) {
    TApplication* app = TApplication::Get();
    return app != nullptr && app->DispatchMenuCommand(number);
}

// Alternates between Qt's events and the command queue, since each can add work to the other. The
// result is the growth of RanCount since entry, so commands run from within event handling count
// as well as those run by queue.Drain().
size_t HeadlessDriver::Drain() {
    CommandQueue& queue = CommandQueue::Get();
    const uint64_t before = queue.RanCount();
    // Bounded: a command that posts itself again forever must not hang a test.
    for (int round = 0; round < 1000; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        queue.Drain();
        if (queue.Pending() == 0) {
            // What the last commands posted (events, zero timers) runs too.
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            // The events just processed may have posted new commands; only a queue still empty
            // after them ends the loop, otherwise another round follows.
            if (queue.Pending() == 0)
                return static_cast<size_t>(queue.RanCount() - before);
        }
        // A blocked queue would make no progress in further rounds, so the loop gives up at once
        // and the failure below is reported.
        if (queue.Blocked())
            break;
    }
    Fail("the command queue did not empty");
    return static_cast<size_t>(queue.RanCount() - before);
}

namespace {
// Sends the event directly instead of posting it, so the widget's handlers have run when this
// returns. `button` is the one that caused the event and `buttons` are those down after it, as Qt
// defines them.
void SendMouse(QWidget* widget, QEvent::Type type, QPoint where, Qt::MouseButton button, Qt::MouseButtons buttons,
               Modifiers modifiers) {
    const QPointF local(where);
    const QPointF global(widget->mapToGlobal(where));
    QMouseEvent event(type, local, local, global, button, buttons, InputState::ToQt(modifiers));
    QApplication::sendEvent(widget, &event);
}
}  // namespace

void HeadlessDriver::Press(QWidget* widget, QPoint where, Modifiers modifiers) {
    // Qt counts the pressed button among those down during a press, and no longer during its
    // release, so fButtons changes before the event is sent in both methods. Wheel reads it too.
    fButtons = Qt::LeftButton;
    SendMouse(widget, QEvent::MouseButtonPress, where, Qt::LeftButton, fButtons, modifiers);
}

void HeadlessDriver::Move(QWidget* widget, QPoint where, Modifiers modifiers, bool buttonDown) {
    fButtons = buttonDown ? Qt::LeftButton : Qt::NoButton;
    SendMouse(widget, QEvent::MouseMove, where, Qt::NoButton, fButtons, modifiers);
}

void HeadlessDriver::Release(QWidget* widget, QPoint where, Modifiers modifiers) {
    fButtons = Qt::NoButton;
    SendMouse(widget, QEvent::MouseButtonRelease, where, Qt::LeftButton, fButtons, modifiers);
}

void HeadlessDriver::Click(QWidget* widget, QPoint where, Modifiers modifiers) {
    Press(widget, where, modifiers);
    Release(widget, where, modifiers);
}

// Follows Qt's order of events: press, release, double click, release. The second press arrives as
// MouseButtonDblClick in place of an ordinary press, so Click cannot simply be called twice.
void HeadlessDriver::DoubleClick(QWidget* widget, QPoint where, Modifiers modifiers) {
    Click(widget, where, modifiers);
    fButtons = Qt::LeftButton;
    SendMouse(widget, QEvent::MouseButtonDblClick, where, Qt::LeftButton, fButtons, modifiers);
    Release(widget, where, modifiers);
}

void HeadlessDriver::Drag(QWidget* widget, QPoint from, QPoint to, int steps, Modifiers modifiers) {
    Press(widget, from, modifiers);
    // At least one step, which also keeps the division below from dividing by zero.
    steps = std::max(steps, 1);
    // Multiplying before dividing makes the last move land exactly on `to`. From (0,0) to (8,0) in
    // 4 steps the moves go to x = 2, 4, 6 and 8; the starting point gets only the press.
    for (int i = 1; i <= steps; ++i)
        Move(widget, from + (to - from) * i / steps, modifiers);
    Release(widget, to, modifiers);
}

void HeadlessDriver::Key(QWidget* widget, int qtKey, Modifiers modifiers, const std::string& text) {
    const QString t = QString::fromStdString(text);
    QKeyEvent press(QEvent::KeyPress, qtKey, InputState::ToQt(modifiers), t);
    // Noted before the event is sent, so that handlers asking InputState about modifiers see them
    // held.
    InputState::Get().Note(press);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, InputState::ToQt(modifiers), t);
    QApplication::sendEvent(widget, &release);
    // The modifier keys are let go with the key.
    InputState::Get().NoteModifiers({});
}

void HeadlessDriver::Wheel(QWidget* widget, QPoint where, int delta, Modifiers modifiers) {
    const QPointF local(where);
    const QPointF global(widget->mapToGlobal(where));
    // The pixel delta is left null and only the vertical angle delta is set, as for a plain mouse
    // wheel. fButtons lets a wheel step in the middle of a press carry the button that is down.
    QWheelEvent event(local, global, QPoint(), QPoint(0, delta), fButtons, InputState::ToQt(modifiers),
                      Qt::NoScrollPhase, false);
    InputState::Get().Note(event);
    QApplication::sendEvent(widget, &event);
}

// Picks the document for the read-back methods below; null when there is neither a given document
// nor an application.
TDocument* HeadlessDriver::Document(TDocument* given) const {
    if (given != nullptr)
        return given;
    TApplication* app = TApplication::Get();
    return app != nullptr ? app->FrontDocument() : nullptr;
}

// A missing document, window or message line gives the same empty string as a line without text,
// so a test cannot tell these cases apart from the result alone.
std::string HeadlessDriver::MessageLine(TDocument* document) const {
    TDocument* doc = Document(document);
    TWindow* main = doc != nullptr ? doc->GetLastWindowByIdentifier(kMainWindow) : nullptr;
    TView* line = main != nullptr ? main->FindSubView(kMessageLine) : nullptr;
    return line != nullptr ? line->Text() : std::string();
}

std::optional<std::pair<int32_t, int32_t>> HeadlessDriver::Scale(TDocument* document) const {
    TDocument* doc = Document(document);
    return doc != nullptr ? doc->CurrentScale() : std::nullopt;
}

int32_t HeadlessDriver::ActiveTool(TDocument* document) const {
    TDocument* doc = Document(document);
    // 0 also stands for no document here, as it does in ElementCount.
    return doc != nullptr ? doc->ActiveToolCommand() : 0;
}

int32_t HeadlessDriver::ElementCount(TDocument* document) const {
    TDocument* doc = Document(document);
    return doc != nullptr ? doc->ElementCount() : 0;
}

}  // namespace kiv::qt
