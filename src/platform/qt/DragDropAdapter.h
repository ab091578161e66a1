// Drag and drop between views. The adapter turns Qt's drag events on a
// widget into the calls a drop target answers: whether it accepts the items,
// enter, within, leave and drop, with the flavours the drag carries (see
// Clipboard::MimeType). A Qt drag carries one item.
#pragma once

#include <QObject>
#include <QPoint>

#include <cstdint>
#include <vector>

class QMimeData;
class QWidget;

namespace kiv::qt {

class DropTarget {
public:
    virtual ~DropTarget() = default;
    virtual bool WillAcceptDrop(const std::vector<uint32_t>& flavours, int itemCount) = 0;
    virtual void DragEnter(QPoint /*where*/) {}
    virtual void DragWithin(QPoint /*where*/) {}
    virtual void DragLeave() {}
    // The drop itself; `option` when Alt was down (move instead of copy).
    virtual bool Drop(QPoint where, const QMimeData& data, bool option) = 0;
};

class DragDropAdapter : public QObject {
public:
    // Lets `widget` accept drops for `target` (both outlive the adapter).
    DragDropAdapter(QWidget* widget, DropTarget* target);
    ~DragDropAdapter() override;

    // MIME data carrying `bytes` under one flavour.
    static QMimeData* MakeData(uint32_t flavour, const QByteArray& bytes);
    // Starts a drag from `source` (a nested loop until the drop).
    static Qt::DropAction StartDrag(QWidget* source, QMimeData* data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* fWidget;
    DropTarget* fTarget;
    bool fInside = false;
};

}  // namespace kiv::qt
