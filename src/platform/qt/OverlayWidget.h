// Feedback above a view without touching its picture: a transparent widget
// laid over the view that draws the cursor cross and rubber bands (lines and
// rectangles). Widgets have no XOR drawing: feedback is erased by clearing the
// overlay, and the view's own picture is never redrawn for it.
#pragma once

#include <QColor>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <optional>
#include <vector>

namespace kiv::qt {

class OverlayWidget : public QWidget {
public:
    // Covers `view` and follows its size; ignores the mouse.
    explicit OverlayWidget(QWidget* view);

    // A cross of lines through `where` across the whole view.
    void SetCross(QPointF where);
    void ClearCross();
    std::optional<QPointF> Cross() const { return fCross; }

    // Rubber bands, replaced as a whole.
    void SetLines(std::vector<QLineF> lines);
    void SetRects(std::vector<QRectF> rects);
    const std::vector<QLineF>& Lines() const { return fLines; }
    const std::vector<QRectF>& Rects() const { return fRects; }

    void SetColour(QColor colour);
    // Removes every feedback.
    void Clear();
    bool HasFeedback() const { return fCross || !fLines.empty() || !fRects.empty(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<QPointF> fCross;
    std::vector<QLineF> fLines;
    std::vector<QRectF> fRects;
    QColor fColour = Qt::black;
};

}  // namespace kiv::qt
