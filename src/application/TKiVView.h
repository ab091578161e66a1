// The drawing view of a document window ('VKIV', class 'bvie'): the element
// database is drawn into the view's backing image through the view's own
// drawing context, and the image is copied to the screen.
//
// A redraw of the database happens only when something asked for it
// (InvalidateAll with a flag, a new drawing area, the view's first draw);
// any other update of the window, an overlapping window moving away for
// instance, copies the backing image again and walks nothing.
#pragma once

#include "database/BaseDD.h"  // the walk's counts of drawn and skipped elements

#include "platform/qt/TView.h"
#include "views/SurfaceQImage.h"
#include "views/TDessin.h"
#include "views/TDessinDevice.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <vector>

class TKivDoc;

// The context a drawing view owns.
using ContexteVueDessin = TDessin;

class TKiVView : public kiv::qt::TView, public ProprietaireDessin {
public:
    static constexpr uint32_t kSignature = 0x62766965;  // 'bvie'

    TKiVView();
    ~TKiVView() override;

    TKivDoc* GetKivDoc() const;

    // Binds the context to the view's backing image and returns it. A view
    // without a window still answers (the context left unbound, a log line).
    ContexteVueDessin* GetDessin();
    ContexteVueDessin* Contexte() const { return fDessin.get(); }

    // The whole view to be drawn again; `requested` asks for a database
    // redraw (unless the context draws through OpenGL), `forced` for one in
    // every mode.
    void InvalidateAll(bool requested, bool forced);
    void InvalidateAll();
    void ValidateAll();
    bool RedrawRequested() const { return fRedrawRequested; }
    bool ForcedRedraw() const { return fForcedRedraw; }

    // The context's drawing area follows the view's size; with `fromPrefs`
    // the scale becomes the document's with the origin at 0, else the
    // current window is kept. The scroll bars follow; a redraw is asked for.
    void SetDrawArea(bool fromPrefs);
    void SetDrawingMode(int32_t mode);

    // Device point to user coordinates.
    void ViewToUserCoord(QPoint point, XPoint2& result) const;

    // Both scroll bars of the window from the context's origin and scale.
    void UpdateScrolls();

    // Copies the backing image (the whole view is repainted from it).
    int16_t Flush();

    // Database redraws of this view so far (the document counts them).
    int32_t NbTraces() const { return fNbTraces; }
    void NoteTrace() { ++fNbTraces; }

    // The backing image, as the last redraw left it.
    const QImage* BackingImage() const override { return &fImage; }
    void Draw(QPainter& painter, const QRect& area) override;

    // The frame colour lines of the printable pages over the drawing; only
    // with a print handler, never on a printing context.
    void DrawCadreImpression(const XPoint2* centre);

    // --- cursor cross and mouse tracking (TKiVViewReticule.cpp) ---
    // Snaps the view point for the active tool and, unless `quiet`, draws
    // its cross and rubber band on the overlay above the view.
    void DoReticule(QPoint point, bool quiet);
    // The active tool's feedback at a 3D point, on the overlay.
    void DrawReticule(XPoint3& point);
    // The overlay of the application moves to this view (when it is the
    // target); KillOverlayWindow removes it.
    void ResetOverlayWindow();
    void KillOverlayWindow();
    // The cross is drawn again where the mouse is now, before this returns.
    void SendMouseMovedEvent();
    // The document's point input for this view.
    XPoint3 Saisie(QPoint point, bool moving);
    // A press: tracked until release, or, when the button is already up, a
    // press and a release at the point under the cross.
    void DoMouseCommand(QPoint where, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) override;
    // The point lies in the view and under no floating palette.
    bool PointUtilisable(QPoint point) const;

    QPoint fDernierPointReticule;  // last cross point (pixels)
    QPoint fPointPresse;           // press point
    bool fPresseEnAttente = false;
    XPoint3 fPointSaisi;           // snapped point
    bool fPointSaisiValide = false;
    bool fReticuleMontre = false;
    // The overlay of the application and the view that owns it.
    static QWidget* OverlayWindow();
    static TKiVView* OverlayView();

    // ProprietaireDessin
    PreferenceDoc* GetPreference() override;
    void Focus() override {}
    const QImage* ImageVue() const override { return &fImage; }

    // Draw counter and duration message of every database redraw.
    static uint8_t gAfficheDureeTracer;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    class SurfaceVue;
    void NouvelleImage();
    // The database redraw when one was asked for: true when it ran.
    bool TracerDemande();

    QImage fImage;
    std::unique_ptr<SurfaceVue> fSurface;
    std::unique_ptr<ContexteVueDessin> fDessin;
    // While a database redraw runs its image stays as it is: a resize that
    // comes meanwhile (the redraw lets events through as it polls the
    // keyboard) is taken once the redraw has ended.
    bool fEnTrace = false;
    bool fTailleEnAttente = false;
    bool fCopieSeule = false;
    bool fRedrawRequested = true;
    bool fForcedRedraw = true;
    int32_t fNbTraces = 0;
};

// The snapped point before the current one.
extern XPoint3 gPreviousRetPt;

// The page outlines of the print frame: nx columns and ny rows of pages of
// W x H view units around the centre, scaled by (sx, sy) to database units.
// The first polyline is the outer rectangle's bottom and right edges, then
// each page's top and left edges, so that every edge is drawn once. Each
// polyline is three points.
struct PolyligneCadre {
    double x[3];
    double y[3];
};
// Beyond this many pages the grid comes as its nx + ny column and row lines
// across the whole frame (each a polyline of three points on one line).
inline constexpr int64_t kMaxCadresPages = 4096;
std::vector<PolyligneCadre> CadresPages(double cx, double cy, int32_t W, int32_t H, int32_t nx, int32_t ny,
                                        double sx, double sy);
