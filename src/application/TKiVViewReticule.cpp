// The cursor cross of the drawing view: every movement is snapped for the
// active tool, whose cross and rubber band are drawn on a transparent
// overlay above the view, so that the drawing itself is never redrawn for
// feedback. A press is tracked until its release.
#include "application/InterfaceFonction.h"
#include "application/TKiVView.h"
#include "application/TKivDoc.h"
#include "application/TTrackerKiV.h"
#include "database/BaseDD.h"
#include "database/CopieBDD.h"
#include "foundation/Alerte.h"
#include "views/SurfaceQImage.h"
#include "geometry/TMatrice4.h"
#include "platform/qt/DragDropAdapter.h"
#include "platform/qt/InputState.h"
#include "platform/qt/TWindow.h"
#include "platform/qt/WindowIds.h"
#include "values/PreferenceApp.h"
#include "views/Couleur.h"

#include <QEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>

// The snapped point that fPointSaisi held before its latest change. DoReticule writes it on quiet
// passes as well as drawn ones, and all views share this one variable.
XPoint3 gPreviousRetPt;

namespace {

// Snapped coordinates beyond this are refused.
constexpr double kCoordonneeMax = 2e20;

// The overlay: a transparent picture over the view that the context draws
// the feedback into; it ignores the mouse.
class FenetreReticule : public QWidget {
public:
    // fSurface is given the address of fImage, not its contents, so the picture assigned below is
    // the one it draws into. This needs fImage to stay the same member for the life of the window.
    explicit FenetreReticule(QWidget* vue) : QWidget(vue), fSurface(&fImage, this) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(vue->rect());
        const double ratio = vue->devicePixelRatioF();
        // The picture is sized in device pixels: a view 801 wide at ratio 1.5 gives lround(1201.5)
        // = 1202 columns. The minimum of 1 keeps the image from being null when the view is empty.
        fImage = QImage(std::max(1, int(std::lround(width() * ratio))), std::max(1, int(std::lround(height() * ratio))),
                        QImage::Format_ARGB32_Premultiplied);
        fImage.setDevicePixelRatio(ratio);
        // A new QImage of a given size starts with undefined pixels; without this fill the first
        // paint could cover the drawing with garbage.
        fImage.fill(Qt::transparent);
    }
    SurfaceDessin* Surface() { return &fSurface; }
    const QImage& Image() const { return fImage; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(QPointF(0, 0), fImage);
    }

private:
    class SurfaceOverlay : public SurfaceQImage {
    public:
        SurfaceOverlay(QImage* image, QWidget* w) : SurfaceQImage(image), fW(w) {}
        // update() merely schedules a paintEvent, so several flushes in one turn of the event loop
        // can end in a single copy of the picture to the screen.
        void Flush() override {
            SurfaceQImage::Flush();
            fW->update();
        }

    private:
        QWidget* fW;
    };
    // Declared before fSurface so that it is built first and destroyed last: the surface keeps a
    // pointer to it.
    QImage fImage;
    SurfaceOverlay fSurface;
};

// There is a single overlay for all the drawing views. gOverlayView tells which view it lies over;
// the pair is set by ResetOverlayWindow and cleared together by KillOverlayWindow.
FenetreReticule* gOverlayWindow = nullptr;
TKiVView* gOverlayView = nullptr;

}  // namespace

QWidget* TKiVView::OverlayWindow() { return gOverlayWindow; }
TKiVView* TKiVView::OverlayView() { return gOverlayView; }

XPoint3 TKiVView::Saisie(QPoint point, bool moving) {
    TKivDoc* doc = GetKivDoc();
    return doc != nullptr ? doc->Saisie(this, point, moving) : XPoint3();
}

// Tells whether the cross may be at a view point: inside the view and not under a visible palette
// of this view's document. The test uses the palette's outer frame in global coordinates, so its
// title bar counts too.
bool TKiVView::PointUtilisable(QPoint point) const {
    if (!rect().contains(point))
        return false;
    // Floating palettes over the view hide the cross.
    const QPoint global = mapToGlobal(point);
    if (TKivDoc* doc = GetKivDoc())
        for (kiv::qt::TWindow* w : doc->Windows())
            if (w->Signature() == kSignaturePalette && w->isVisible() && w->frameGeometry().contains(global))
                return false;
    return true;
}

// Removes the overlay wherever it is, then makes a new one for this view if it is the target. It
// can therefore end with no overlay at all, and callers must test gOverlayWindow afterwards.
void TKiVView::ResetOverlayWindow() {
    KillOverlayWindow();
    if (!IsTarget())
        return;
    gOverlayWindow = new FenetreReticule(this);
    gOverlayWindow->show();
    gOverlayWindow->raise();
    gOverlayView = this;
    fReticuleMontre = false;
}

void TKiVView::KillOverlayWindow() {
    if (gOverlayWindow != nullptr) {
        if (gOverlayView != nullptr) {
            // The context must let go of the overlay's surface before the delete below, since the
            // surface is a member of that window.
            if (ContexteVueDessin* d = gOverlayView->Contexte())
                d->UnsetReticuleContext(gOverlayWindow->Surface());
            gOverlayView->fReticuleMontre = false;
        }
        delete gOverlayWindow;
    }
    gOverlayWindow = nullptr;
    gOverlayView = nullptr;
    fReticuleMontre = false;
}

// Snaps a view point for the active tool and, unless quiet, draws the cross and shows the
// coordinates. A quiet pass still updates fPointSaisi and its validity, which is what the trackers
// read afterwards.
void TKiVView::DoReticule(QPoint point, bool quiet) {
    TKivDoc* doc = GetKivDoc();
    // A tool's question is open inside its click: the tool is not drawn
    // nor fed until it is answered.
    if (doc == nullptr || kiv::qt::TWindow::InModalState())
        return;
    QPoint p = point;
    InterfaceFonction* outil = doc->FonctionActive();
    if (fPresseEnAttente) {
        // The cross stays on the press point until the mouse really moves.
        const CLongPoint_AC a{fPointPresse.x(), fPointPresse.y()}, b{p.x(), p.y()};
        if (outil != nullptr && outil->EqualViewPoint(a, b))
            p = fPointPresse;
        else
            fPresseEnAttente = false;
    }
    const bool inside = PointUtilisable(p);
    ContexteVueDessin* dessin = Contexte();
    // Pen and writing mode are saved here and put back at the end. A return added in between would
    // leave the view's context with the settings of the cross.
    const uint32_t typeLigne = dessin->GetTypeLigne();
    const int32_t epaisseur = dessin->GetEpaisseur();
    const uint32_t couleur = dessin->GetCouleur();
    dessin->SelectPen(0, 0, ColorFromClut(0));
    const int16_t mode = dessin->SetWrMode(3);
    // A cross that was showing makes its point valid again, even when the new point is outside and
    // no snap follows. Leaving the usable area also removes the overlay.
    if (fReticuleMontre) {
        fPointSaisiValide = true;
        fReticuleMontre = false;
        if (!inside && gOverlayView == this)
            KillOverlayWindow();
    }
    if (inside) {
        const XPoint3 s = doc->Saisie(this, p, !quiet);
        // A refused snap leaves fPointSaisi and the last cross position as they were, and clears
        // the flag so that the trackers do not pass the old point on.
        if (std::fabs(s.x) > kCoordonneeMax || std::fabs(s.y) > kCoordonneeMax || std::fabs(s.z) > kCoordonneeMax) {
            fPointSaisiValide = false;
        } else {
            fDernierPointReticule = p;
            gPreviousRetPt = fPointSaisi;
            fPointSaisi = s;
            fPointSaisiValide = true;
            if (!quiet) {
                // The overlay is made on demand, also when it lies over another view. The second
                // test is needed because a view that is not the target gets none; the point is
                // then still snapped and its coordinates shown.
                if (gOverlayWindow == nullptr || gOverlayView != this)
                    ResetOverlayWindow();
                if (gOverlayWindow != nullptr && gOverlayView == this) {
                    gOverlayWindow->raise();
                    fReticuleMontre = true;
                    dessin->SetReticuleContext(gOverlayWindow->Surface());
                    DrawReticule(fPointSaisi);
                    dessin->FlushReticuleContext();
                    // The drawing's own picture is the current context again
                    // at its next pass.
                    dessin->SetReticuleContext(nullptr);
                }
                if (outil != nullptr)
                    outil->ShowCoord(&fPointSaisi);
            }
        }
    }
    dessin->SetWrMode(mode);
    dessin->SelectPen(static_cast<int32_t>(typeLigne), epaisseur, couleur);
}

void TKiVView::DrawReticule(XPoint3& point) {
    TKivDoc* doc = GetKivDoc();
    InterfaceFonction* outil = doc != nullptr ? doc->FonctionActive() : nullptr;
    ContexteVueDessin* dessin = Contexte();
    if (outil == nullptr || dessin == nullptr || doc->GetBase() == nullptr)
        return;
    // The active tool belongs to the document, which can have several drawing views, so it is told
    // which one it draws in before each cross.
    outil->fVue = this;
    const uint32_t couleur = gPref != nullptr ? gPref->fCouleurCret.Get() : ColorFromClut(0);
    dessin->SelectPen(0, 0, couleur);
    outil->Reticule(point);
    outil->Reticule2(point);
}

void TKiVView::SendMouseMovedEvent() {
    if (GetWindow() == nullptr)
        return;
    // Sent at once, so the cross is where the mouse is before this returns.
    DoReticule(mapFromGlobal(kiv::qt::InputState::Get().CursorPosition()), false);
}

// The first click in a view that is not the target just makes it the target and never reaches the
// tool. Later presses are tracked while the button is down, or sent as a begin and an end at once.
void TKiVView::DoMouseCommand(QPoint where, Qt::MouseButton, Qt::KeyboardModifiers) {
    if (!IsTarget()) {
        BecomeTarget();
        return;
    }
    TKivDoc* doc = GetKivDoc();
    if (doc == nullptr)
        return;
    // A press under a floating palette is the palette's: the tool never
    // hears of it, not even at the point last under the cross.
    if (!PointUtilisable(where))
        return;
    // The press is held at the last cross position rather than at the click, so DoReticule keeps
    // the cross where the user saw it until EqualViewPoint tells the points apart.
    fPointPresse = fDernierPointReticule;
    fPresseEnAttente = true;
    if (kiv::qt::InputState::Get().ButtonDown()) {
        TrackMouse(std::make_unique<TTrackerKiV>(doc, this, where));
        return;
    }
    // A click so quick that the button is already up: the point under the
    // cross, not a new snap of the click position.
    const XPoint3 s = fPointSaisi;
    doc->DoTrackMouse(s, 0);
    doc->DoTrackMouse(s, 2);
}

void TKiVView::mouseMoveEvent(QMouseEvent* event) {
    if (Tracking()) {
        TView::mouseMoveEvent(event);
        return;
    }
    kiv::qt::InputState::Get().Note(*event);
    if (!kiv::qt::TWindow::InModalState())
        DoReticule(event->position().toPoint(), false);
}

void TKiVView::leaveEvent(QEvent* event) {
    TView::leaveEvent(event);
    if (gOverlayView == this) {
        if (TKivDoc* doc = GetKivDoc())
            if (InterfaceFonction* outil = doc->FonctionActive())
                outil->RAZReticule();
        // Tested again in case the tool's RAZReticule has already removed the overlay or changed
        // its view.
        if (gOverlayView == this)
            KillOverlayWindow();
    }
}

// ---------------------------------------------------------------------------
// Trackers

TTrackerKiV::TTrackerKiV(TKivDoc* document, TKiVView* view, QPoint) : TTracker(view), fDocument(document), fVue(view) {}

// Turns the phases into the document's numbers: begin 0, move 1, release 2. Moves draw the cross,
// while begin and release snap quietly. The flag is cleared after use so that one snap is not sent
// twice.
void TTrackerKiV::TrackMouse(kiv::qt::TrackPhase phase, QPoint, QPoint, QPoint next, bool) {
    if (fVue == nullptr || fVue->Identifier() != kiv::qt::kDrawingView || kiv::qt::TWindow::InModalState())
        return;
    const bool mouvement = phase == kiv::qt::TrackPhase::Move;
    if (fVue->PointUtilisable(next))
        fVue->DoReticule(next, !mouvement);
    if (fVue->fPointSaisiValide) {
        const int p = phase == kiv::qt::TrackPhase::Begin ? 0 : mouvement ? 1 : 2;
        fDocument->DoTrackMouse(fVue->fPointSaisi, p);
        fVue->fPointSaisiValide = false;
    }
}

TDragTrackerKiV::TDragTrackerKiV(TKivDoc* document, TKiVView* source, TKiVView* view)
    : fDocument(document), fSource(source), fVue(view) {}

// Snaps at the last cross position, not at the drag's point. On the first entry, if the drag
// started in this same view, that snap begins the tool's tracking and becomes the origin for
// measuring the move.
void TDragTrackerKiV::DoDragEnter() {
    if (fVue == nullptr)
        return;
    fVue->DoReticule(fVue->fDernierPointReticule, true);
    if (!fPremiereEntree)
        return;
    fPremiereEntree = false;
    if (fSource == fVue && fVue->fPointSaisiValide && fDocument != nullptr) {
        fDocument->DoTrackMouseBegin(fVue->fPointSaisi);
        fDocument->fDragOrigine = fVue->fPointSaisi;
        fVue->fPointSaisiValide = false;
    }
}

void TDragTrackerKiV::DoDragWithin(QPoint point) {
    fDernierPoint = point;
    if (fVue != nullptr)
        fVue->DoReticule(point, false);
}

// Ends the tool's tracking only after a drop in the source view. DoMakeDragDropCommand sets
// fDepose, so it has to run before this; a drag that merely leaves sends no end.
void TDragTrackerKiV::DoDragLeave() {
    if (fVue == nullptr)
        return;
    fVue->DoReticule(fVue->fDernierPointReticule, true);
    if (fDepose && fSource == fVue && fVue->fPointSaisiValide && fDocument != nullptr) {
        fDocument->DoTrackMouseEnd(fVue->fPointSaisi);
        fVue->fPointSaisiValide = false;
    }
}

// Carries the selection from one document to another and returns the source's tool command, or 0
// when nothing was transferred. fDepose is set before the refusals because a drop in the same view
// returns 0 but must still be ended by DoDragLeave.
int32_t TDragTrackerKiV::DoMakeDragDropCommand() {
    fDepose = true;
    if (fSource == nullptr || fSource == fVue || fVue == nullptr || fVue->Identifier() != kiv::qt::kDrawingView)
        return 0;
    TKivDoc* a = fSource->GetKivDoc();
    TKivDoc* b = fVue->GetKivDoc();
    if (a == nullptr || b == nullptr || a == b || a->GetBase() == nullptr || b->GetBase() == nullptr ||
        a->ActiveToolCommand() != 9997)
        return 0;
    if (IsKivOptionKeyDown()) {
        // The move can be undone in the source.
        a->GetBase()->ReserveData();
        Couper(a->GetBase());
    } else {
        Copier(a->GetBase());
    }
    fSource->InvalidateAll(true, false);
    // The offset runs from the drag's origin in the source to the snapped drop point in the
    // target: from (10, 5, 0) to (40, 25, 0) it is (30, 20, 0). The clipboard is shifted by it
    // before pasting.
    const XVecteur3 v = fVue->Saisie(fDernierPoint, false) - a->fDragOrigine;
    if (BaseDD* presse = gPressePapier) {
        TMatrice4 m;
        m.InitTranslate(v.x, v.y, v.z);
        Transformer(presse, &m, 1);
    }
    b->GetBase()->ReserveData();
    Coller(b->GetBase(), b);
    b->PostCommand(31013);
    return a->ActiveToolCommand();
}

// ---------------------------------------------------------------------------
// The drawing view as a drop target

namespace {

// Set while StartDrag runs and null otherwise, so a drag that did not start in DragSelection
// reaches the trackers with no source and transfers nothing.
TKiVView* gSourceDrag = nullptr;
bool gDropFait = false;

// Passes a view's drop events to a TDragTrackerKiV, which is made on entry and discarded on
// leaving or dropping. The view owns this object as its QObject parent.
class CibleDragKiV : public QObject, public kiv::qt::DropTarget {
public:
    explicit CibleDragKiV(TKiVView* vue) : QObject(vue), fVue(vue), fAdaptateur(vue, this) {}

    bool WillAcceptDrop(const std::vector<uint32_t>& flavours, int itemCount) override {
        return itemCount == 1 && std::find(flavours.begin(), flavours.end(), TDragTrackerKiV::kFlavour) != flavours.end();
    }
    void DragEnter(QPoint where) override {
        fTracker = std::make_unique<TDragTrackerKiV>(fVue->GetKivDoc(), gSourceDrag, fVue);
        fTracker->DoDragEnter();
        fTracker->DoDragWithin(where);
    }
    void DragWithin(QPoint where) override {
        if (fTracker)
            fTracker->DoDragWithin(where);
    }
    void DragLeave() override {
        if (fTracker)
            fTracker->DoDragLeave();
        fTracker.reset();
    }
    // Snaps at the drop point first, since the command reads it. The option key is noted before
    // the command asks whether to cut or copy. The result is false for a drop in the source view,
    // so DragSelection then posts the tool's command.
    bool Drop(QPoint where, const QMimeData&, bool option) override {
        if (!fTracker)
            DragEnter(where);
        fTracker->DoDragWithin(where);
        kiv::qt::Modifiers m = kiv::qt::InputState::Get().CurrentModifiers();
        m.option = option;
        kiv::qt::InputState::Get().NoteModifiers(m);
        const int32_t commande = fTracker->DoMakeDragDropCommand();
        fTracker->DoDragLeave();
        fTracker.reset();
        gDropFait = gDropFait || commande != 0;
        if (commande != 0 && gSourceDrag != nullptr)
            if (TKivDoc* source = gSourceDrag->GetKivDoc())
                source->PostCommand(commande);
        return commande != 0;
    }

private:
    TKiVView* fVue;
    kiv::qt::DragDropAdapter fAdaptateur;
    std::unique_ptr<TDragTrackerKiV> fTracker;
};

}  // namespace

// The new object is not leaked: the view, its parent, deletes it. Call this once per view, as a
// second call would add another target.
void InstallerCibleDrag(TKiVView* view) {
    if (view != nullptr)
        new CibleDragKiV(view);
}

TKiVView* TDragTrackerKiV::Source() { return gSourceDrag; }

// Relies on StartDrag returning when the drag is over: gDropFait is reset before it and read after
// it, and the source is forgotten as soon as it returns.
void TDragTrackerKiV::DragSelection(TKiVView* source) {
    if (source == nullptr)
        return;
    gSourceDrag = source;
    gDropFait = false;
    kiv::qt::DragDropAdapter::StartDrag(source, kiv::qt::DragDropAdapter::MakeData(kFlavour, QByteArray()));
    gSourceDrag = nullptr;
    // Dropped elsewhere (the promise is fulfilled): the source document's
    // tool goes on; a drop on a drawing view posted it already.
    if (!gDropFait)
        if (TKivDoc* doc = source->GetKivDoc())
            doc->PostCommand(doc->ActiveToolCommand());
}
