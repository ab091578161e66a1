#include "application/TKiVView.h"
#include "platform/MacRoman.h"

#include "application/TKiVPrintHandler.h"
#include "application/TKiVScrollBar.h"
#include "application/TKiVWin.h"
#include "application/TTrackerKiV.h"
#include "application/TKivDoc.h"
#include "foundation/Alerte.h"
#include "foundation/KivLog.h"
#include "platform/qt/KeyboardStopPump.h"
#include "platform/qt/TWindow.h"
#include "platform/qt/WindowIds.h"
#include "values/PersParam.h"
#include "values/PreferenceDoc.h"

#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <cmath>

uint8_t TKiVView::gAfficheDureeTracer = 1;

namespace {

// Ticks of a sixtieth of a second, as the duration message counts them.
int64_t Ticks() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count() * 60 / 1000000;
}

int32_t gNbDessins = 0;
int64_t gTickDernierMessage = -1;

}  // namespace

// The backing image as the context draws into it: every flush of a long
// redraw asks for a repaint, so that the drawing shows as it grows (the
// repaint only copies the image while the walk polls the keyboard).
class TKiVView::SurfaceVue : public SurfaceQImage {
public:
    SurfaceVue(QImage* image, TKiVView* vue) : SurfaceQImage(image), fVue(vue) {}
    void Flush() override {
        SurfaceQImage::Flush();
        fVue->update();
    }

private:
    TKiVView* fVue;
};

TKiVView::TKiVView() {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    InstallerCibleDrag(this);
    setAttribute(Qt::WA_OpaquePaintEvent);
    fDessin = std::make_unique<ContexteVueDessin>();
    fDessin->ITDessinDevice(this, 1, 1);
    NouvelleImage();
}

TKiVView::~TKiVView() {
    if (OverlayView() == this)
        KillOverlayWindow();
    if (fDessin)
        fDessin->ReleaseDrawPort(fSurface.get(), 0);
}

TKivDoc* TKiVView::GetKivDoc() const {
    kiv::qt::TWindow* w = GetWindow();
    return w != nullptr ? dynamic_cast<TKivDoc*>(w->GetDocument()) : nullptr;
}

PreferenceDoc* TKiVView::GetPreference() {
    TKivDoc* doc = GetKivDoc();
    return doc != nullptr ? doc->GetPreferences() : nullptr;
}

void TKiVView::NouvelleImage() {
    if (fDessin)
        fDessin->ReleaseDrawPort(fSurface.get(), 0);
    fSurface.reset();
    const double ratio = devicePixelRatioF();
    fImage = CreerImageDessin(std::max(1, width()), std::max(1, height()), ratio);
    fImage.fill(Qt::white);
    fSurface = std::make_unique<SurfaceVue>(&fImage, this);
}

ContexteVueDessin* TKiVView::GetDessin() {
    if (GetWindow() == nullptr) {
        KivPrintf("TKiVView::GetDessin GetWindow a renvoy\x8E NULL!");
        fDessin->ReleaseDrawPort(nullptr, 0);
        fDessin->GetDrawPort(nullptr, 0);
        return fDessin.get();
    }
    fDessin->GetDrawPort(fSurface.get(), 0);
    return fDessin.get();
}

void TKiVView::InvalidateAll(bool requested, bool forced) {
    fRedrawRequested = requested;
    fForcedRedraw = forced;
    update();
}

void TKiVView::InvalidateAll() { update(); }

void TKiVView::ValidateAll() {
    // Qt keeps no update region to clear: a pending paint only copies the
    // image once both flags are down.
    fRedrawRequested = false;
    fForcedRedraw = false;
}

bool TKiVView::TracerDemande() {
    if (!fForcedRedraw && !fRedrawRequested)
        return false;
    TKivDoc* doc = GetKivDoc();
    if (doc == nullptr)
        return false;
    gDebug130598ObjetsDessines = 0;
    gDebug130598ObjetsNonDessines = 0;
    const int64_t debut = Ticks();
    ContexteVueDessin* dessin = GetDessin();
    const bool premier = fNbTraces == 0;
    // Cleared first: a redraw asked for while this one runs stands.
    fRedrawRequested = fForcedRedraw = false;
    fEnTrace = true;
    doc->Tracer(this);
    fEnTrace = false;
    // Through OpenGL a redraw asked for only records the stale lists again.
    if (dessin->EchecOpenGL())
        doc->AfficheMessage("%s", GetKivMessage(998));
    Flush();
    // Only after a database redraw that was asked for: a window that is
    // merely exposed, or shown for the first time, keeps its message line.
    if (!premier && gAfficheDureeTracer) {
        const int64_t fin = Ticks();
        ++gNbDessins;
        const int64_t depuis = gTickDernierMessage < 0 ? 0 : debut - gTickDernierMessage;
        const int64_t duree = fin - debut;
        doc->AfficheMessage(" (%3ld) %ld ticks %ld ticks = %.3Lf secs NbEntitesTracees=%ld/%ld",
                            static_cast<long>(gNbDessins), static_cast<long>(depuis), static_cast<long>(duree),
                            static_cast<long double>(duree) / 60.0L, static_cast<long>(gDebug130598ObjetsDessines),
                            static_cast<long>(gDebug130598ObjetsDessines + gDebug130598ObjetsNonDessines));
        gTickDernierMessage = fin;
    }
    // The size the window took while the redraw ran: a new image, and the
    // drawing again at that size.
    if (fTailleEnAttente) {
        fTailleEnAttente = false;
        NouvelleImage();
        SetDrawArea(false);
    }
    return true;
}

void TKiVView::paintEvent(QPaintEvent* event) {
    // The database redraw comes before the painter opens on the window: the
    // events it lets through as it polls the keyboard may resize the window,
    // and with it the surface the painter would paint on.
    if (!kiv::qt::KeyboardStopPump::Polling()) {
        // The redraw polls the keyboard inside this paint.
        kiv::qt::KeyboardStopPump::PeintureEnCours peinture;
        TracerDemande();
    }
    // A redraw asked for meanwhile (the window took a new size) waits for the
    // next paint: this one only copies the image.
    fCopieSeule = true;
    TView::paintEvent(event);
    fCopieSeule = false;
}

void TKiVView::Draw(QPainter& painter, const QRect& area) {
    GetDessin();
    if (!fCopieSeule)
        TracerDemande();
    Flush();
    painter.drawImage(area, fImage, QRectF(area.x() * fImage.devicePixelRatio(), area.y() * fImage.devicePixelRatio(),
                                           area.width() * fImage.devicePixelRatio(),
                                           area.height() * fImage.devicePixelRatio()));
}

int16_t TKiVView::Flush() { return fDessin->FlushPixMap(1); }

void TKiVView::SetDrawArea(bool fromPrefs) {
    ContexteVueDessin* dessin = GetDessin();
    dessin->SetDrawArea(static_cast<int16_t>(std::min(width(), 32767)), static_cast<int16_t>(std::min(height(), 32767)));
    PreferenceDoc* prefs = GetPreference();
    if (fromPrefs)
        dessin->ModeDesPreferences();
    if (fromPrefs && prefs != nullptr && prefs->fEchelleNum > 0 && prefs->fEchelleDen > 0) {
        const XPoint2 origine(0.0, 0.0);
        dessin->SetScale(&origine, prefs->fEchelleNum, prefs->fEchelleDen, 1);
    } else {
        XPoint2 origine;
        int32_t num = 1, den = 1;
        dessin->GetEchelle(&origine, &num, &den);
        dessin->SetScale(&origine, num, den, 1);
    }
    UpdateScrolls();
    fRedrawRequested = true;
    update();
}

void TKiVView::SetDrawingMode(int32_t mode) { fDessin->SetDrawingMode(mode); }

void TKiVView::ViewToUserCoord(QPoint point, XPoint2& result) const {
    fDessin->DeviceToUserCoord(point.x(), point.y(), &result.x, &result.y);
}

void TKiVView::UpdateScrolls() {
    kiv::qt::TWindow* w = GetWindow();
    if (w == nullptr)
        return;
    auto* h = dynamic_cast<TKiVScrollBar*>(w->FindSubView(kiv::qt::kHorizontalScroll));
    auto* v = dynamic_cast<TKiVScrollBar*>(w->FindSubView(kiv::qt::kVerticalScroll));
    if (h == nullptr || v == nullptr)
        return;
    XPoint2 origine;
    int32_t num = 1, den = 1;
    fDessin->GetEchelle(&origine, &num, &den);
    h->SetFromContext(origine.x, num, den, width());
    v->SetFromContext(-origine.y, num, den, height());
}

void TKiVView::resizeEvent(QResizeEvent* event) {
    TView::resizeEvent(event);
    if (fEnTrace) {
        fTailleEnAttente = true;
        return;
    }
    NouvelleImage();
    SetDrawArea(false);
}

void TKiVView::keyPressEvent(QKeyEvent* event) {
    // 'q' alone does nothing in the drawing.
    if (event->text() == QStringLiteral("q")) {
        event->accept();
        return;
    }
    // The keys of the tools.
    if (TKivDoc* doc = GetKivDoc()) {
        // Characters are compared in Mac Roman, as the key table holds them
        // (those it cannot hold match no key).
        int key = event->text().size() == 1 ? event->text().at(0).unicode() : 0;
        if (key > 127)
            key = std::max(0, kiv::platform::UnicodeToMacRoman(static_cast<char16_t>(key)));
        switch (event->key()) {
            case Qt::Key_Escape: key = 27; break;
            case Qt::Key_Left: key = 28; break;
            case Qt::Key_Right: key = 29; break;
            case Qt::Key_Up: key = 30; break;
            case Qt::Key_Down: key = 31; break;
            default: break;
        }
        if (key != 0 && doc->BDoKeyDown(key) != TKivDoc::kPasPourMoi) {
            event->accept();
            return;
        }
    }
    TView::keyPressEvent(event);
}

void TKiVView::keyReleaseEvent(QKeyEvent* event) {
    TKivDoc* doc = GetKivDoc();
    int key = 0;
    switch (event->key()) {
        case Qt::Key_Left: key = 28; break;
        case Qt::Key_Right: key = 29; break;
        case Qt::Key_Up: key = 30; break;
        case Qt::Key_Down: key = 31; break;
        default: break;
    }
    // A held key repeats as presses and releases: only its last release
    // ends the press.
    if (doc != nullptr && key != 0 && !event->isAutoRepeat() && doc->BDoKeyUp(key) != TKivDoc::kPasPourMoi) {
        event->accept();
        return;
    }
    TView::keyReleaseEvent(event);
}

void TKiVView::wheelEvent(QWheelEvent* event) {
    // The window zooms about the cursor.
    auto* w = dynamic_cast<TKiVWin*>(GetWindow());
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    if (w == nullptr || delta == 0) {
        TView::wheelEvent(event);
        return;
    }
    w->Molette(delta, event->position().toPoint());
    event->accept();
}

void TKiVView::focusInEvent(QFocusEvent* event) {
    TView::focusInEvent(event);
    BecomeTarget();
}

void TKiVView::DrawCadreImpression(const XPoint2* centre) {
    TKivDoc* doc = GetKivDoc();
    ContexteVueDessin* d = Contexte();
    if (doc == nullptr || d == nullptr || doc->GetBase() == nullptr || d->EstImprimante())
        return;
    const PreferenceDoc* pref = doc->GetPreferences();
    if (pref == nullptr || pref->fPrintingParam == nullptr || !pref->fPrintingParam->fCadre)
        return;
    TKiVPrintHandler* h = doc->GetPrintHandler();
    if (h == nullptr || h->GetErreur() == TKiVPrintHandler::kErreurSansImprimante)
        return;
    const PrintingParam& reglages = *pref->fPrintingParam;
    const BaseDD& base = *doc->GetBase();
    const auto [rh, rv] = h->GetDeviceRes();
    // No frames for a print scale that cannot be printed.
    int32_t n = 0, dd = 0;
    if (TKiVPrintHandler::QuotientEchelle(base.echelleImpression.Get(), rh, &n, &dd) != 0 ||
        TKiVPrintHandler::QuotientEchelle(base.echelleImpression.Get(), rv, &n, &dd) != 0)
        return;
    d->SelectPen(0, 0, reglages.fCouleurCadre.Get());
    // Dots of the printer to database units at the print scale.
    const double sx = base.echelleImpression.Get() * 2540.0 / rh;
    const double sy = base.echelleImpression.Get() * 2540.0 / rv;
    const XPoint2 c = centre != nullptr ? *centre
                                        : XPoint2(base.origineImpressionX.Get(), base.origineImpressionY.Get());
    const auto [W, H] = h->GetViewPerPage();
    const auto [nx, ny] = h->NombrePages();
    d->StartPath();
    for (const PolyligneCadre& p : CadresPages(c.x, c.y, W, H, nx, ny, sx, sy)) {
        d->MoveTo2(p.x[0], p.y[0], 1);
        d->LineTo2(p.x[1], p.y[1]);
        d->LineTo2(p.x[2], p.y[2]);
    }
    d->EndPath();
}

std::vector<PolyligneCadre> CadresPages(double cx, double cy, int32_t W, int32_t H, int32_t nx, int32_t ny, double sx,
                                        double sy) {
    std::vector<PolyligneCadre> out;
    if (nx <= 0 || ny <= 0)
        return out;
    if (int64_t(nx) * ny <= kMaxCadresPages)
        out.reserve(static_cast<size_t>(nx) * static_cast<size_t>(ny) + 1);
    // Integer halves truncate toward zero, as the page sizes are whole units.
    const int64_t demiX = int64_t(nx) * W / 2, demiY = int64_t(ny) * H / 2;
    const double xmin = cx - demiX * sx, xmax = cx + demiX * sx;
    const double ymin = cy - demiY * sy, ymax = cy + demiY * sy;
    out.push_back({{xmin, xmax, xmax}, {ymin, ymin, ymax}});
    if (int64_t(nx) * ny > kMaxCadresPages) {
        // A grid this large (a settings file may ask for 32767 x 32767
        // pages) is drawn as its column and row lines across the whole
        // frame: nx + ny lines instead of one outline per page.
        out.resize(1);
        out.reserve(static_cast<size_t>(nx) + static_cast<size_t>(ny) + 1);
        for (int32_t i = 0; i < nx; ++i) {
            const double x = xmin + double(i) * (xmax - xmin) / nx;
            out.push_back({{x, x, x}, {ymax, ymin, ymin}});
        }
        for (int32_t j = 0; j < ny; ++j) {
            const double y = ymin + double(j + 1) * (ymax - ymin) / ny;
            out.push_back({{xmin, xmax, xmax}, {y, y, y}});
        }
        return out;
    }
    for (int32_t i = 1; i <= nx; ++i)
        for (int32_t j = 1; j <= ny; ++j) {
            const double px = cx + (int64_t(W) * (1 - nx + 2 * (i - 1)) / 2) * sx;
            const double py = cy + (int64_t(H) * (1 - ny + 2 * (j - 1)) / 2) * sy;
            const double hx = (W / 2) * sx, hy = (H / 2) * sy;
            out.push_back({{px + hx, px - hx, px - hx}, {py + hy, py + hy, py - hy}});
        }
    return out;
}
