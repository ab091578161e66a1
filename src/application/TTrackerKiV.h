// The trackers of the drawing view: a press followed until its release, and
// a drag of the selection onto the drawing view of another document.
#pragma once

#include "platform/qt/TView.h"

#include <QPoint>

#include <cstdint>

class TKiVView;
class TKivDoc;

class TTrackerKiV : public kiv::qt::TTracker {
public:
    static constexpr int32_t kCommande = 403;

    TTrackerKiV(TKivDoc* document, TKiVView* view, QPoint point);

    // Each phase snaps the cross (drawn only while the mouse moves) and
    // hands the snapped point to the document.
    void TrackMouse(kiv::qt::TrackPhase phase, QPoint anchor, QPoint previous, QPoint next, bool moved) override;

private:
    TKivDoc* fDocument;
    TKiVView* fVue;
};

// A drag of the selection: the framework makes one for each drawing view the
// drag enters (the tracker's view); the source view is where it began.
class TDragTrackerKiV {
public:
    // The flavour of a drag of the selection (no data is put in it).
    static constexpr uint32_t kFlavour = 0x4B495631;  // 'KIV1'

    TDragTrackerKiV(TKivDoc* document, TKiVView* source, TKiVView* view);

    // Drags the selection of `source` (a nested loop until the drop); the
    // source document's active tool's command is posted to it afterwards.
    static void DragSelection(TKiVView* source);
    // The view a drag of the selection started in, during the drag.
    static TKiVView* Source();

    void DoDragEnter();
    void DoDragWithin(QPoint point);
    void DoDragLeave();
    // The drop: the selection of the source document copied (moved with
    // Option) into the view's document, offset by the vector from the grab
    // point to the drop point. The command then posted for the source
    // document (its active tool's number), or 0 when there is no drop.
    int32_t DoMakeDragDropCommand();

private:
    TKivDoc* fDocument;
    TKiVView* fSource;
    TKiVView* fVue;
    bool fPremiereEntree = true;
    bool fDepose = false;
    QPoint fDernierPoint;
};

// Makes the drawing view a drop target of drags of the selection.
void InstallerCibleDrag(TKiVView* view);
