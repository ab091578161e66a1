/*
 * Turns the Qt drag events of one widget into calls on a DropTarget, and builds and starts drags
 * as well. The constructor installs the adapter as an event filter, so eventFilter sees the
 * widget's events before the widget does. DragEnter asks the target and records a yes in fInside;
 * moves, leaves and drops reach the target only while that flag is set.
 */
#include "platform/qt/DragDropAdapter.h"

#include "platform/qt/Clipboard.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace kiv::qt {

DragDropAdapter::DragDropAdapter(QWidget* widget, DropTarget* target)
    : QObject(widget), fWidget(widget), fTarget(target) {
    widget->setAcceptDrops(true);
    widget->installEventFilter(this);
}

DragDropAdapter::~DragDropAdapter() = default;

QMimeData* DragDropAdapter::MakeData(uint32_t flavour, const QByteArray& bytes) {
    // The caller owns the returned object until it is handed to a drag.
    auto* data = new QMimeData();
    data->setData(Clipboard::MimeType(flavour), bytes);
    return data;
}

Qt::DropAction DragDropAdapter::StartDrag(QWidget* source, QMimeData* data) {
    auto* drag = new QDrag(source);
    // The drag takes ownership of the data, so the caller must not delete it afterwards.
    drag->setMimeData(data);
    return drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

bool DragDropAdapter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != fWidget)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto* e = static_cast<QDragEnterEvent*>(event);
        const QMimeData* data = e->mimeData();
        // The target is asked about flavours only here; later events rely on the answer kept in
        // fInside.
        const bool accept = data != nullptr && fTarget->WillAcceptDrop(Clipboard::Flavours(*data), 1);
        if (!accept) {
            e->ignore();
            return true;
        }
        e->acceptProposedAction();
        fInside = true;
        fTarget->DragEnter(e->position().toPoint());
        return true;
    }
    case QEvent::DragMove: {
        auto* e = static_cast<QDragMoveEvent*>(event);
        if (!fInside) {
            e->ignore();
            return true;
        }
        e->acceptProposedAction();
        fTarget->DragWithin(e->position().toPoint());
        return true;
    }
    case QEvent::DragLeave:
        if (fInside)
            fTarget->DragLeave();
        fInside = false;
        return true;
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        if (!fInside || e->mimeData() == nullptr) {
            e->ignore();
            return true;
        }
        // Cleared here because Qt sends no DragLeave after a drop.
        fInside = false;
        const bool option = e->modifiers().testFlag(Qt::AltModifier);
        if (fTarget->Drop(e->position().toPoint(), *e->mimeData(), option)) {
            // The action set here replaces the proposed one and is what StartDrag returns when the
            // drag began in this program. It needs accept(), since acceptProposedAction() would
            // put the proposed action back.
            e->setDropAction(option ? Qt::MoveAction : Qt::CopyAction);
            e->accept();
        } else {
            e->ignore();
        }
        return true;
    }
    default:
        return false;
    }
}

}  // namespace kiv::qt
