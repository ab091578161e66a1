#include "application/TKiVWin.h"

#include "application/TKiVView.h"
#include "application/TKivDoc.h"
#include "platform/qt/TApplication.h"
#include "platform/qt/WindowIds.h"

#include <QApplication>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

using kiv::platform::FourCharCode;

namespace {

constexpr uint32_t kBoutonsBas[] = {FourCharCode("HIST"), FourCharCode("SNAP"), FourCharCode("GRID"),
                                    FourCharCode("GRDO"), FourCharCode("LAYR"), FourCharCode("DRWG"),
                                    FourCharCode("PERS"), FourCharCode("PIPE"),
                                    // The small icons that turn and move the observer.
                                    FourCharCode("SIC0"), FourCharCode("SIC1"), FourCharCode("SIC2"),
                                    FourCharCode("SIC3"), FourCharCode("SIC4"), FourCharCode("SIC5")};

// A quotient term held within a positive 32-bit long.
int32_t Terme(double v) {
    if (!(v >= 1.0))
        return 1;
    if (v >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

}  // namespace

TKiVWin::TKiVWin() = default;

TKiVView* TKiVWin::GetKiVView() const { return dynamic_cast<TKiVView*>(FindSubView(kiv::qt::kDrawingView)); }

void TKiVWin::Activate(bool active, QWidget* front) {
    auto* doc = dynamic_cast<TKivDoc*>(GetDocument());
    if (doc == nullptr)
        return;
    if (active) {
        // However the window came to the front (a click on its title bar, a
        // window switcher), it is the front window and its commands go to
        // its drawing view, unless one of its own views already takes them.
        if (kiv::qt::TApplication* app = kiv::qt::TApplication::Get()) {
            app->NoteFront(this);
            auto* cible = dynamic_cast<QWidget*>(app->GetTarget());
            if (cible == nullptr || cible->window() != this)
                if (kiv::qt::TView* vue = FindSubView(kiv::qt::kDrawingView))
                    vue->BecomeTarget();
        }
        doc->ActivateFloatWindow(this);
        return;
    }
    auto* autre = dynamic_cast<TWindow*>(front);
    if (autre != nullptr && autre->GetDocument() != nullptr && autre->GetDocument() != doc)
        doc->DisactivateFloatWindow();
}

void TKiVWin::changeEvent(QEvent* event) {
    TWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        Activate(isActiveWindow(), QApplication::activeWindow());
    } else if (event->type() == QEvent::WindowStateChange) {
        if (auto* doc = dynamic_cast<TKivDoc*>(GetDocument())) {
            if (isMinimized())
                doc->DisactivateFloatWindow();
            else if (isActiveWindow())
                doc->ActivateFloatWindow(this);
        }
    }
}

void TKiVWin::resizeEvent(QResizeEvent* event) {
    TWindow::resizeEvent(event);
    if (!fTaille.isValid()) {
        fTaille = size();
        return;
    }
    const int dH = width() - fTaille.width(), dV = height() - fTaille.height();
    fTaille = size();
    if (dH != 0 || dV != 0)
        Disposer(dH, dV);
}

void TKiVWin::Disposer(int dH, int dV) {
    auto grandir = [](QWidget* v, int w, int h) {
        if (v != nullptr)
            v->resize(std::max(0, v->width() + w), std::max(0, v->height() + h));
    };
    auto descendre = [](QWidget* v, int x, int y) {
        if (v != nullptr)
            v->move(v->x() + x, v->y() + y);
    };
    grandir(FindSubView(kiv::qt::kDrawingView), dH, dV);
    grandir(FindSubView(kiv::qt::kMessageLine), dH, 0);
    TView* h = FindSubView(kiv::qt::kHorizontalScroll);
    grandir(h, dH, 0);
    descendre(h, 0, dV);
    TView* v = FindSubView(kiv::qt::kVerticalScroll);
    grandir(v, 0, dV);
    descendre(v, dH, 0);
    TView* c = FindSubView(kiv::qt::kCoordinates);
    grandir(c, dH, 0);
    descendre(c, 0, dV);
    for (uint32_t id : kBoutonsBas)
        descendre(FindSubView(id), 0, dV);
    if (auto* bar = findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly))
        bar->resize(width(), bar->height());
}

void TKiVWin::AdaptToScreen(const QRect& ecran) {
    const int dH = ecran.width() - kEcranReferenceH, dV = ecran.height() - kEcranReferenceV;
    const QRect cadre = frameGeometry();
    if (dH == 0 && dV == 0 && ecran.contains(cadre.topLeft()))
        return;
    QSize taille(width() + dH, height() + dV);
    taille = taille.expandedTo(minimumSize()).boundedTo(maximumSize());
    // On the screen: the outer top-left corner inside it, the window with
    // its frame no larger than what remains to its right and below.
    const int bordsH = cadre.width() - width(), bordsV = cadre.height() - height();
    QPoint coin = cadre.topLeft();
    coin.setX(std::clamp(coin.x(), ecran.left(), std::max(ecran.left(), ecran.right() - 100)));
    coin.setY(std::clamp(coin.y(), ecran.top(), std::max(ecran.top(), ecran.bottom() - 100)));
    taille.setWidth(std::max(1, std::min(taille.width(), ecran.right() + 1 - coin.x() - bordsH)));
    taille.setHeight(std::max(1, std::min(taille.height(), ecran.bottom() + 1 - coin.y() - bordsV)));
    if (coin != cadre.topLeft())
        move(coin);
    resize(taille);
}

void TKiVWin::TenirDansEcran(const QRect& ecran) {
    if (!ecran.isValid())
        return;
    const QRect cadre = frameGeometry();
    const int bordsH = cadre.width() - width(), bordsV = cadre.height() - height();
    // The corner stays where it is when it leaves room enough; the window
    // shrinks to the space to its right and below.
    QPoint coin = cadre.topLeft();
    coin.setX(std::clamp(coin.x(), ecran.left(), std::max(ecran.left(), ecran.right() - 200)));
    coin.setY(std::clamp(coin.y(), ecran.top(), std::max(ecran.top(), ecran.bottom() - 150)));
    QSize taille(std::min(width(), ecran.right() + 1 - coin.x() - bordsH),
                 std::min(height(), ecran.bottom() + 1 - coin.y() - bordsV));
    taille = taille.expandedTo(minimumSize()).expandedTo(QSize(1, 1));
    if (coin != cadre.topLeft())
        move(coin);
    if (taille != size())
        resize(taille);
}

void TKiVWin::showEvent(QShowEvent* event) {
    TWindow::showEvent(event);
    if (fMontree)
        return;
    fMontree = true;
    // The window manager frames the window once it is shown: then the frame
    // is known, and the whole window is brought inside the screen. Some
    // window managers tell the frame a moment later: a second look then.
    for (int attente : {0, 200})
        QTimer::singleShot(attente, this, [this] {
            if (QScreen* ecran = screen())
                TenirDansEcran(ecran->availableGeometry());
        });
}

void TKiVWin::PasMolette(int32_t num, int32_t den, bool avant, int32_t& numOut, int32_t& denOut) {
    const double r = static_cast<double>(num) / static_cast<double>(den);
    const double r2 = avant ? r * 110.0 / 100.0 : r * 90.0 / 100.0;
    if (r2 > 10.0) {
        numOut = Terme(r2);
        denOut = 1;
    } else if (r2 > 1.0) {
        numOut = Terme(r2 * 10.0);
        denOut = 10;
    } else if (r2 > 0.1) {
        numOut = 10;
        denOut = Terme(10.0 / r2);
    } else {
        numOut = 1;
        denOut = Terme(1.0 / r2);
    }
}

void TKiVWin::ZoomMolette(int delta, QPoint ou) {
    TKiVView* view = GetKiVView();
    if (view == nullptr)
        return;
    ContexteVueDessin* dessin = view->GetDessin();
    XPoint2 o;
    int32_t num = 1, den = 1;
    dessin->GetEchelle(&o, &num, &den);
    if (num <= 0 || den <= 0)
        return;
    XPoint2 p;
    view->ViewToUserCoord(ou, p);
    const bool avant = delta >= 0;
    const double f = avant ? 10.0 / 100.0 : 10.0 / -100.0;
    o.x += (p.x - o.x) * f;
    o.y += (p.y - o.y) * f;
    int32_t n2 = 1, d2 = 1;
    PasMolette(num, den, avant, n2, d2);
    dessin->SetScale(&o, n2, d2, 0);
    view->UpdateScrolls();
    if (TKivDoc* doc = view->GetKivDoc())
        doc->Tracer(view);
    view->repaint();
    // The cross, and the read-out with the new scale, where the mouse is.
    view->SendMouseMovedEvent();
}

void TKiVWin::Molette(int delta, QPoint ou) {
    constexpr int kCran = 120;
    if (delta >= kCran || delta <= -kCran) {
        fResteMolette = 0;
        ZoomMolette(delta, ou);
        return;
    }
    // A turn back drops what was gathered the other way.
    if ((fResteMolette > 0 && delta < 0) || (fResteMolette < 0 && delta > 0))
        fResteMolette = 0;
    fResteMolette += delta;
    if (fResteMolette >= kCran || fResteMolette <= -kCran) {
        const int cran = fResteMolette;
        fResteMolette = 0;
        ZoomMolette(cran, ou);
    }
}

void TKiVWin::wheelEvent(QWheelEvent* event) {
    TKiVView* view = GetKiVView();
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    if (view == nullptr || delta == 0) {
        TWindow::wheelEvent(event);
        return;
    }
    const QPoint ou = view->mapFrom(this, event->position().toPoint());
    Molette(delta, ou);
    event->accept();
}
