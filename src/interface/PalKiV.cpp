/*
 * Gives the tool palettes their content, their two sizes and their place. IPalKiV measures the
 * direct sub-views of the content view and stores a minimal and a full size; MinSize, MaxSize and
 * SwapSize compare the window with these, so they need that measure first. After each resize of
 * theirs DesableHide disables the views left outside the window, and the event filter it installs
 * keeps them so. InitPalKiV works by number instead, through the builder map and the title table.
 * The window system's moves and zooms are turned into a bounded position and a swap of sizes.
 */
#include "interface/PalKiV.h"

#include "application/TKivDoc.h"
#include "foundation/Alerte.h"
#include "interface/TKiVDisclosureTriangle.h"
#include "interface/UBItem.h"
#include "platform/FourCharCode.h"
#include "platform/MacRoman.h"
#include "platform/qt/ClassRegistry.h"
#include "platform/qt/TControl.h"
#include "values/PreferenceApp.h"

#include <QGuiApplication>
#include <QMoveEvent>
#include <QScreen>
#include <QTimer>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <map>

using kiv::platform::FourCharCode;
using kiv::qt::TView;

namespace {

constexpr uint32_t kBase = FourCharCode("base");
constexpr uint32_t kPictButton = FourCharCode("pctb");
constexpr uint32_t kPictButtonState = FourCharCode("ptbs");
// The application preference 'pafo': the full size starts the first field.
constexpr int kSwitchPremierChamp = 0;
// How long after a zoom the window system's echoes of it are ignored (ms).
constexpr qint64 kEchoZoom = 300;
// A view the palette disabled because its size hides it.
constexpr const char* kHorsVue = "kivHorsVue";

struct Titre {
    int16_t palette;
    int16_t message;
};
// A number without a row here gets neither title nor builder, as InitPalKiV gives up when
// TitleMessage returns 0. A new palette needs its row as well as its SetBuilder call.
constexpr Titre kTitres[] = {
    {1001, 352}, {1003, 355}, {1004, 356}, {1008, 362}, {1010, 357}, {1012, 359}, {1013, 360},
    {1014, 361}, {1015, 365}, {1017, 353}, {1018, 366}, {1019, 367}, {1020, 368}, {1021, 369},
    {1022, 370}, {1023, 364}, {1025, 371}, {1026, 358}, {1039, 372}, {1047, 373}, {1048, 374},
    {1064, 363}, {1065, 376}, {1068, 375}, {1077, 377},
};

// A local static is constructed at the first call, so builders can be registered from other
// translation units in any order of initialisation.
std::map<int16_t, PalKiV::Builder>& Builders() {
    static std::map<int16_t, PalKiV::Builder> builders;
    return builders;
}

// The direct sub-views of `content` that are views of the framework.
template <class F>
void PourChaqueSousVue(const TView* content, F&& f) {
    for (QObject* o : content->children())
        if (auto* v = dynamic_cast<TView*>(o))
            f(v);
}

}  // namespace

PalKiV::PalKiV() { setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint); }

TView* PalKiV::ContentView() const {
    for (QObject* o : children())
        if (auto* v = dynamic_cast<TView*>(o); v != nullptr && v->Identifier() == kBase)
            return v;
    return const_cast<PalKiV*>(this);
}

// Example: a picture button at (4, 4) of 40 x 20, first child, and a field at (4, 30) of 60 x 16.
// The minimal size is 4 + 40 + 4 = 48 by 4 + 20 + 4 = 28. The field's edges 64 and 46 become 68
// and 50 with the extra pixels; adding the margins of 4 gives a full size of 72 x 54.
void PalKiV::IPalKiV(bool minimal) {
    const QSize avant = size();
    TView* content = ContentView();
    // Minimal size: the picture buttons with margins below and right equal
    // to those above and left.
    QRect boutons;
    PourChaqueSousVue(content, [&](TView* v) {
        if (v->Signature() == kPictButton)
            boutons = boutons.isNull() ? v->geometry() : boutons.united(v->geometry());
    });
    // Full size: every shown view, each after the first given 4 pixels
    // more below and right unless it is a picture button.
    int top = 0, left = 0, bottom = 0, right = 0;
    bool premier = true;
    PourChaqueSousVue(content, [&](TView* v) {
        // isHidden and not !isVisible: in a palette not yet on screen no child is visible, and all
        // of them would be left out.
        if (v->isHidden())
            return;
        const QRect g = v->geometry();
        int b = g.y() + g.height(), r = g.x() + g.width();
        if (premier) {
            top = g.y(), left = g.x(), bottom = b, right = r;
            premier = false;
            return;
        }
        if (v->Signature() != kPictButton && v->Signature() != kPictButtonState)
            b += 4, r += 4;
        top = std::min(top, g.y()), left = std::min(left, g.x());
        bottom = std::max(bottom, b), right = std::max(right, r);
    });
    if (premier) {
        // No view: the palette keeps its template's size.
        fMaxW = fMinW = width();
        fMaxH = fMinH = height();
    } else {
        fMaxH = bottom + top;
        fMaxW = right + left;
        if (boutons.isNull()) {
            fMinH = fMaxH;
            fMinW = fMaxW;
        } else {
            fMinH = boutons.y() + boutons.height() + boutons.y();
            fMinW = boutons.x() + boutons.width() + boutons.x();
        }
    }
    if (content != this && content->width() < fMaxW)
        content->resize(std::max(content->width(), fMaxW), std::max(content->height(), fMaxH));
    // Qt clamps resize() to these limits, so both sizes must lie within them. Either may be the
    // larger in one direction, since hidden picture buttons count for the minimal size but not for
    // the full one.
    setMinimumSize(std::min(fMinW, fMaxW), std::min(fMinH, fMaxH));
    setMaximumSize(std::max(fMinW, fMaxW), std::max(fMinH, fMaxH));
    if (minimal)
        Redimensionner(fMinW, fMinH);
    else
        Redimensionner(fMaxW, fMaxH);
    DesableHide();
    if (avant != size())
        update();
}

// The content view only grows: in a small window the controls keep their geometry and are clipped,
// which is what DesableHide tests.
void PalKiV::Redimensionner(int largeur, int hauteur) {
    resize(largeur, hauteur);
    fTaillePosee = QSize(largeur, hauteur);
    if (ContentView() != this)
        ContentView()->resize(std::max(ContentView()->width(), fMaxW), std::max(ContentView()->height(), fMaxH));
}

void PalKiV::InitPalKiV(int16_t number) {
    const int16_t message = TitleMessage(number);
    if (message == 0)
        return;
    const auto b = Builders().find(number);
    if (b != Builders().end() && b->second != nullptr)
        b->second(*this);
    SetTitle(QString::fromStdString(kiv::platform::MacRomanToUtf8(GetKivMessage(message))));
}

void PalKiV::MinSize() {
    if (size() == QSize(fMinW, fMinH))
        return;
    // Closed before the resize, so that the size set next is the final one.
    CloseTriangles();
    Redimensionner(fMinW, fMinH);
    DesableHide();
}

void PalKiV::MaxSize() {
    if (size() != QSize(fMaxW, fMaxH)) {
        CloseTriangles();
        Redimensionner(fMaxW, fMaxH);
        DesableHide();
    }
    if (gPref != nullptr && gPref->fSwitches[kSwitchPremierChamp] != 0)
        if (TView* champ = kiv::qt::GetFirstBEditVal(this))
            champ->StartEdit(true);
}

void PalKiV::SwapSize() {
    if (size() == QSize(fMinW, fMinH))
        MaxSize();
    else
        MinSize();
}

bool PalKiV::IsMinimal() const { return QSize(fMinW, fMinH) != QSize(fMaxW, fMaxH) && size() == QSize(fMinW, fMinH); }

// With the content view at (5, 5) in the window, the area starts at (-5, -5) and has the window's
// size.
QRect PalKiV::ZoneVisible() const {
    const TView* content = ContentView();
    return content == this ? rect() : QRect(content->mapFrom(this, QPoint(0, 0)), size());
}

// Only a view found enabled gets the property, so a control its owner had disabled is left alone
// when it is shown again.
void PalKiV::HorsVue(TView* v, bool hors) {
    if (hors) {
        // The owner's own state stays readable (EnabledByOwner): the
        // palette's disabling leaves no explicit mark of its own.
        if (v->isEnabled()) {
            v->setProperty(kHorsVue, true);
            v->setEnabled(false);
            // Without this attribute Qt enables the child again whenever its parent is enabled;
            // eventFilter then disables a view still out of sight.
            v->setAttribute(Qt::WA_ForceDisabled, false);
        }
    } else if (v->property(kHorsVue).toBool()) {
        v->setProperty(kHorsVue, QVariant());
        if (EnabledByOwner(*v))
            v->setEnabled(true);
    }
}

void PalKiV::DesableHide() {
    TView* content = ContentView();
    const QRect visible = ZoneVisible();
    // Runs after every resize; installing the same filter again does not double it in Qt. A view
    // partly inside counts as shown: in a window 28 high, one starting at y = 20 stays enabled and
    // one at y = 30 does not.
    PourChaqueSousVue(content, [&](TView* v) {
        // A control enabled by its owner while hidden is disabled again.
        v->installEventFilter(this);
        HorsVue(v, !v->geometry().intersects(visible));
    });
}

// Disabling the view here sends a second EnabledChange, which finds it disabled and ends the
// recursion.
bool PalKiV::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::EnabledChange)
        if (auto* v = dynamic_cast<TView*>(watched); v != nullptr && v->isEnabled() &&
                                                     v->parentWidget() == ContentView() &&
                                                     !v->geometry().intersects(ZoneVisible()))
            HorsVue(v, true);
    return TFloatWindowKiV::eventFilter(watched, event);
}

void PalKiV::CloseTriangles() {
    TView* content = ContentView();
    PourChaqueSousVue(content, [&](TView* v) {
        if (v->Signature() != kSignatureTKiVDisclosureTriangle)
            return;
        auto* t = dynamic_cast<TKiVDisclosureTriangle*>(v);
        if (t != nullptr && t->IsDisclosed()) {
            t->SetDisclosed(false);
            t->ChangeSize(false);
        }
    });
}

void PalKiV::SetTitle(const QString& title) {
    if (windowTitle() != title)
        setWindowTitle(title);
}

void PalKiV::SetBuilder(int16_t number, Builder builder) {
    if (builder == nullptr)
        Builders().erase(number);
    else
        Builders()[number] = builder;
}

PalKiV::Builder PalKiV::GetBuilder(int16_t number) {
    const auto b = Builders().find(number);
    return b != Builders().end() ? b->second : nullptr;
}

int16_t PalKiV::TitleMessage(int16_t number) {
    for (const Titre& t : kTitres)
        if (t.palette == number)
            return t.message;
    return 0;
}

// Example: on a desktop of 1000 x 800 at (0, 0), a window of 200 x 100 may have x from -180 to 980
// and y from 0 to 790, so at least 20 pixels of its width and 10 of its height remain. The inner
// maxima keep the upper bound from falling below the lower, which std::clamp requires.
QPoint PalKiV::GetDynamicMoveBounds(QPoint wanted, QSize size, const QRect& desktop) {
    const int w = size.width(), h = size.height();
    const int gauche = desktop.left() - 9 * w / 10;
    const int droite = desktop.left() + desktop.width() + 9 * w / 10;
    const int haut = desktop.top();
    const int bas = desktop.top() + desktop.height() + 9 * h / 10;
    QPoint p = wanted;
    p.setX(std::clamp(p.x(), gauche, std::max(gauche, droite - w)));
    p.setY(std::clamp(p.y(), haut, std::max(haut, bas - h)));
    return p;
}

bool PalKiV::IsPreferenceWindow() const {
    const uint32_t id = Identifier();
    return id == FourCharCode("PRF1") || id == FourCharCode("PRF2") || id == FourCharCode("PRFA");
}

void PalKiV::moveEvent(QMoveEvent* event) {
    TFloatWindowKiV::moveEvent(event);
    // The move below can come back here before it returns; fContrainte stops that second pass.
    if (fContrainte || !isVisible())
        return;
    const QScreen* ecran = screen();
    if (ecran == nullptr)
        return;
    const QRect cadre = frameGeometry();
    // The frame is measured because move() places the frame's corner, and the area spans all
    // screens of the virtual desktop.
    const QPoint permis = GetDynamicMoveBounds(cadre.topLeft(), cadre.size(), ecran->availableVirtualGeometry());
    if (permis != cadre.topLeft()) {
        fContrainte = true;
        move(permis);
        fContrainte = false;
    }
}

void PalKiV::changeEvent(QEvent* event) {
    TFloatWindowKiV::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || IsPreferenceWindow())
        return;
    // The zoom box swaps the two sizes instead of filling the screen.
    if (windowState() & Qt::WindowMaximized) {
        // The window system gave the window its largest size already: the
        // swap goes by the size the palette had set itself.
        const bool petite = fTaillePosee == QSize(fMinW, fMinH);
        setWindowState(windowState() & ~Qt::WindowMaximized);
        // The window system may report the same zoom more than once: one
        // swap.
        if (fDernierZoom.isValid() && fDernierZoom.elapsed() < kEchoZoom)
            return;
        // Ignored echoes do not restart the clock: after a zoom at 0 ms, a report at 100 is
        // dropped and one at 350 swaps again.
        fDernierZoom.start();
        // Put off until this event is dealt with, so the swap's resize follows the leaving of the
        // maximized state; Qt drops the call if the palette is destroyed first.
        QTimer::singleShot(0, this, [this, petite] {
            if (petite)
                MaxSize();
            else
                MinSize();
            RendreClavier();
        });
    }
}

bool PalKiV::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
        update();
    return TFloatWindowKiV::event(event);
}

void PalKiV::RendreClavier() {
    TView* champ = kiv::qt::GetFirstBEditVal(this);
    if (champ != nullptr && champ->hasFocus())
        return;
    if (auto* doc = dynamic_cast<TKivDoc*>(GetDocument())) {
        if (TView* vue = doc->GetKiVView()) {
            vue->BecomeTarget();
            vue->setFocus();
        }
    }
}

void InitUPalKiV() {
    kiv::qt::ClassRegistry& r = kiv::qt::ClassRegistry::Get();
    r.Register(PalKiV::kSignature, [] { return new PalKiV(); });
}
