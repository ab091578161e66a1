/*
 * Connects Qt's widget tree and events to the target chain and to mouse trackers. A press stores
 * the anchor and runs the mouse command, which may install a tracker; later movements and the
 * release go to that tracker, with the anchor and previous point kept here between events.
 * Commands travel outward through enclosing views, while painting goes through Draw except during
 * keyboard polling.
 */
#include "platform/qt/TView.h"

#include "platform/qt/InputState.h"
#include "platform/qt/KeyboardStopPump.h"
#include "platform/qt/TApplication.h"
#include "platform/qt/TWindow.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace kiv::qt {

TView::TView(QWidget* parent) : QWidget(parent) {}

TView::~TView() = default;

void TView::SetText(const std::string& text) {
    fText = text;
    update();
}

TView* TView::FindSubView(uint32_t id) const {
    // Zero is the identifier of a view that was given none, so it matches nothing; TWindow's key
    // handling passes 0 for keys without a button.
    if (id == 0)
        return nullptr;
    // The classes carry no meta-object of their own: look through widgets.
    for (QWidget* w : findChildren<QWidget*>())
        if (auto* v = dynamic_cast<TView*>(w); v != nullptr && v->Identifier() == id)
            return v;
    return nullptr;
}

TWindow* TView::GetWindow() const {
    for (const QWidget* w = this; w != nullptr; w = w->parentWidget())
        if (auto* win = dynamic_cast<TWindow*>(const_cast<QWidget*>(w)))
            return win;
    return nullptr;
}

TEventHandler* TView::GetNextHandler() const {
    if (TEventHandler* explicitNext = TEventHandler::GetNextHandler())
        return explicitNext;
    // Plain widgets in between are skipped. A window is itself a view, so the walk stops there and
    // its own override leads on to the document.
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget())
        if (auto* v = dynamic_cast<TView*>(w))
            return v;
    return TApplication::Get();
}

void TView::StartEdit(bool) {
    setFocus(Qt::OtherFocusReason);
    BecomeTarget();
}

void TView::BecomeTarget() {
    if (TApplication* app = TApplication::Get())
        app->SetTarget(this);
}

bool TView::IsTarget() const {
    TApplication* app = TApplication::Get();
    return app != nullptr && app->GetTarget() == this;
}

void TView::DoMouseCommand(QPoint, Qt::MouseButton, Qt::KeyboardModifiers) {}

void TView::TrackMouse(std::unique_ptr<TTracker> tracker) {
    fTracker = std::move(tracker);
    if (!fTracker)
        return;
    // No movement has happened yet, so Begin gets three equal points. The first Move from (10, 10)
    // to (13, 10) then reports previous (10, 10) and moved true.
    fPrevious = fAnchor;
    fTracker->TrackMouse(TrackPhase::Begin, fAnchor, fAnchor, fAnchor, false);
}

void TView::Draw(QPainter& painter, const QRect& area) {
    if (const QImage* image = BackingImage())
        painter.drawImage(area, *image, area);
}

void TView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Overrides of Draw are not run here.
    if (KeyboardStopPump::Polling()) {
        // Inside a long computation: only the picture already made.
        if (const QImage* image = BackingImage())
            painter.drawImage(event->rect(), *image, event->rect());
        return;
    }
    Draw(painter, event->rect());
}

void TView::mousePressEvent(QMouseEvent* event) {
    InputState::Get().Note(*event);
    // Set before the command, because TrackMouse reads it when called from there.
    fAnchor = event->position().toPoint();
    DoMouseCommand(fAnchor, event->button(), event->modifiers());
    event->accept();
}

void TView::mouseMoveEvent(QMouseEvent* event) {
    InputState::Get().Note(*event);
    if (!fTracker) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint next = event->position().toPoint();
    fTracker->TrackMouse(TrackPhase::Move, fAnchor, fPrevious, next, next != fPrevious);
    fPrevious = next;
}

void TView::mouseReleaseEvent(QMouseEvent* event) {
    InputState::Get().Note(*event);
    if (!fTracker) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPoint next = event->position().toPoint();
    // Taken out of the field first, so Tracking() is already false during End and DoIt, and a
    // tracker installed from either does not destroy the running one.
    std::unique_ptr<TTracker> tracker = std::move(fTracker);
    tracker->TrackMouse(TrackPhase::End, fAnchor, fPrevious, next, next != fPrevious);
    tracker->DoIt();
}

}  // namespace kiv::qt
