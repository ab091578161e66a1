/*
 * Keeps the cross, lines and rectangles to show and paints them all in one pass. Each setter
 * stores its part of that state and asks for a repaint; paintEvent then reads whatever is current.
 * An event filter on the parent view keeps the overlay the same size.
 */
#include "platform/qt/OverlayWidget.h"

#include <QEvent>
#include <QPainter>

namespace kiv::qt {

OverlayWidget::OverlayWidget(QWidget* view) : QWidget(view) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setGeometry(view->rect());
    view->installEventFilter(this);
    raise();
    // A child added to a view that is already visible stays hidden until it is shown.
    show();
}

void OverlayWidget::SetCross(QPointF where) {
    fCross = where;
    update();
}

void OverlayWidget::ClearCross() {
    fCross.reset();
    update();
}

void OverlayWidget::SetLines(std::vector<QLineF> lines) {
    fLines = std::move(lines);
    update();
}

void OverlayWidget::SetRects(std::vector<QRectF> rects) {
    fRects = std::move(rects);
    update();
}

void OverlayWidget::SetColour(QColor colour) {
    fColour = colour;
    update();
}

void OverlayWidget::Clear() {
    fCross.reset();
    fLines.clear();
    fRects.clear();
    update();
}

void OverlayWidget::paintEvent(QPaintEvent*) {
    if (!HasFeedback())
        return;
    QPainter painter(this);
    // Width 0 is Qt's cosmetic pen, one pixel wide under any transform.
    painter.setPen(QPen(fColour, 0));
    painter.setBrush(Qt::NoBrush);
    if (fCross) {
        painter.drawLine(QLineF(0, fCross->y(), width(), fCross->y()));
        painter.drawLine(QLineF(fCross->x(), 0, fCross->x(), height()));
    }
    for (const QLineF& line : fLines)
        painter.drawLine(line);
    for (const QRectF& r : fRects)
        painter.drawRect(r);
}

bool OverlayWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // False lets the view handle its own resize too.
    return false;
}

}  // namespace kiv::qt
