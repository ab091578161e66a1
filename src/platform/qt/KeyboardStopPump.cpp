#include "platform/qt/KeyboardStopPump.h"

#include "platform/qt/InputState.h"
#include "platform/qt/TCommand.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QExposeEvent>
#include <QInputEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace kiv::qt {

namespace {
int gPolling = 0;
int gPeintures = 0;

bool IsHeldInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}
}  // namespace

class KeyboardStopPump::Filter : public QObject {
public:
    explicit Filter(KeyboardStopPump* pump) : fPump(pump) {}
    bool eventFilter(QObject* receiver, QEvent* event) override { return fPump->Take(receiver, event); }

private:
    KeyboardStopPump* fPump;
};

KeyboardStopPump::KeyboardStopPump() : fFilter(std::make_unique<Filter>(this)), fAlive(std::make_shared<bool>(true)) {}

KeyboardStopPump::~KeyboardStopPump() {
    *fAlive = false;
    // Held events go back to the queue rather than being lost.
    Release();
}

bool KeyboardStopPump::Polling() { return gPolling > 0; }

int KeyboardStopPump::KeyCode(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Escape: return platform::kKeyEscape;
    case Qt::Key_Left: return platform::kKeyLeft;
    case Qt::Key_Right: return platform::kKeyRight;
    case Qt::Key_Down: return platform::kKeyDown;
    case Qt::Key_Up: return platform::kKeyUp;
    default: return -1;
    }
}

KeyboardStopPump::PeintureEnCours::PeintureEnCours() { ++gPeintures; }
KeyboardStopPump::PeintureEnCours::~PeintureEnCours() { --gPeintures; }

bool KeyboardStopPump::Take(QObject* receiver, QEvent* event) {
    if (gPolling == 0)
        return false;
    if (gPeintures > 0 && event->type() == QEvent::UpdateRequest) {
        // Delivered once the paint is over, with the input held.
        fWaiting.push_back({receiver, std::unique_ptr<QEvent>(event->clone())});
        return true;
    }
    if (gPeintures > 0 && event->type() == QEvent::Expose) {
        // The window system shows a window again: it would paint at once.
        // It is shown again whole once the paint is over instead.
        if (auto* window = qobject_cast<QWindow*>(receiver))
            fExposees.push_back(window);
        return true;
    }
    if (!IsHeldInput(event->type()))
        return false;
    // Taking the event at its first delivery also keeps it from travelling
    // up to the receiver's parents.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int code = KeyCode(key->key());
        if (code >= 0) {
            const bool down = event->type() == QEvent::KeyPress;
            platform::SetKey(fDown, code, down);
            if (down)
                platform::SetKey(fPressed, code, true);
        }
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // Claimed for the key itself, so that no menu shortcut runs inside the
        // poll; the key event that follows is then held or taken, and a held
        // key meets the shortcuts again when it is delivered.
        event->accept();
        return true;
    }
    fWaiting.push_back({receiver, std::unique_ptr<QEvent>(event->clone())});
    return true;
}

platform::KeyMap KeyboardStopPump::GetKeys() {
    QCoreApplication* app = QCoreApplication::instance();
    if (app != nullptr) {
        ++gPolling;
        CommandQueue::Get().Block();
        app->installEventFilter(fFilter.get());
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        app->removeEventFilter(fFilter.get());
        CommandQueue::Get().Unblock();
        --gPolling;
        ScheduleRelease();
    }
    platform::KeyMap keys;
    for (size_t i = 0; i < keys.size(); ++i)
        keys[i] = static_cast<uint8_t>(fDown[i] | fPressed[i]);
    fPressed = {};
    if (InputState::Get().CommandDown())
        platform::SetKey(keys, platform::kKeyCommand, true);
    return keys;
}

void KeyboardStopPump::ScheduleRelease() {
    if ((fWaiting.empty() && fExposees.empty()) || fReleaseScheduled || QCoreApplication::instance() == nullptr)
        return;
    fReleaseScheduled = true;
    std::weak_ptr<bool> alive = fAlive;
    QTimer::singleShot(0, QCoreApplication::instance(), [this, alive] {
        if (alive.expired() || !*alive.lock())
            return;
        fReleaseScheduled = false;
        // Fired inside the next poll: the computation still runs; the end of
        // that poll asks again.
        if (!Polling())
            Release();
    });
}

void KeyboardStopPump::Release() {
    std::vector<Held> held = std::move(fWaiting);
    fWaiting.clear();
    if (QCoreApplication::instance() == nullptr)
        return;
    for (Held& h : held)
        if (!h.receiver.isNull())
            QCoreApplication::postEvent(h.receiver, h.event.release());
    std::vector<QPointer<QWindow>> exposees = std::move(fExposees);
    fExposees.clear();
    // Shown again whole, so that the window learns it is shown (mapped),
    // and painted again whole, for what it missed meanwhile.
    for (const QPointer<QWindow>& window : exposees) {
        if (window.isNull())
            continue;
        QCoreApplication::postEvent(window, new QExposeEvent(QRegion(QRect(QPoint(), window->size()))));
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == window)
                w->update();
    }
}

}  // namespace kiv::qt
