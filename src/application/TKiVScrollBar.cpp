/*
 * Converts between a drawing view's window origin and a 16-bit bar position, in both directions. A
 * user's move goes through valueChanged to Update, which writes the origin into the view's context
 * and repaints; the context's own origin and scale come back through SetFromContext. fParProgramme
 * keeps the two paths apart: a position set by code does not reach Update through the signal, so
 * its rounding is not written back as the origin.
 */
#include "application/TKiVScrollBar.h"

#include "application/TKiVView.h"
#include "application/TKivDoc.h"
#include "platform/qt/TWindow.h"
#include "platform/qt/WindowIds.h"

#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kLBDDMin = -1e20;
constexpr double kLBDDMax = 1e20;
constexpr int32_t kMax16 = 32767;

// Compared as doubles before the cast, since converting an out-of-range double to int32_t is
// undefined.
int32_t Borner(double v, int32_t lo, int32_t hi) {
    if (!(v >= lo))  // NaN too
        return lo;
    if (v > hi)
        return hi;
    return static_cast<int32_t>(v);
}
}  // namespace

TKiVScrollBar::TKiVScrollBar() {
    Bar()->setTracking(true);
    // The user's moves: arrows, page area and thumb. Qt has adjusted the
    // position by the steps set below; the value follows and Update runs.
    QObject::connect(Bar(), &QScrollBar::valueChanged, Bar(), [this](int) {
        if (!fParProgramme)
            Update();
    });
    SetPageStep(fPageStep);
}

bool TKiVScrollBar::Horizontal() const { return Identifier() == kiv::qt::kHorizontalScroll; }

void TKiVScrollBar::SetPageStep(int32_t step) {
    int e = 0;
    for (int64_t m = Maximum(); m > kMax16; m /= 2)
        ++e;
    // With a maximum of 100000, two halvings give 25000, so the mask is 15 and a step of 1000
    // becomes 992.
    const int32_t masque = e == 0 ? 0 : static_cast<int32_t>((int64_t(1) << std::min(2 * e, 30)) - 1);
    const int32_t net = step & ~masque;
    fPageStep = net > 0 ? net : step;
    Bar()->setPageStep(std::max(0, fPageStep));
    Bar()->setSingleStep(std::max(0, fPageStep / 8));
}

void TKiVScrollBar::TrackScrollBar(int16_t part) {
    int32_t delta = 0;
    switch (part) {
        case kFlecheHaut: delta = -(fPageStep / 8); break;
        case kFlecheBas: delta = fPageStep / 8; break;
        case kPageHaut: delta = -fPageStep; break;
        case kPageBas: delta = fPageStep; break;
        default: break;
    }
    // The signal is muted and Update called directly, so it runs once even at the end of the
    // range, where the value does not change.
    fParProgramme = true;
    Bar()->setValue(Value() + delta);
    fParProgramme = false;
    Update();
}

double TKiVScrollBar::Origine(int32_t value, int32_t num, int32_t den) {
    if (num <= 0 || den <= 0)
        return 0.0;
    // In 64 bits: a 16-bit value times a 32-bit denominator.
    return static_cast<double>(int64_t(value) * int64_t(den) / int64_t(num));
}

void TKiVScrollBar::Update() {
    kiv::qt::TWindow* w = GetWindow();
    auto* view = w != nullptr ? dynamic_cast<TKiVView*>(w->FindSubView(kiv::qt::kDrawingView)) : nullptr;
    if (view == nullptr)
        return;
    ContexteVueDessin* dessin = view->GetDessin();
    XPoint2 origine;
    int32_t num = 1, den = 1;
    dessin->GetEchelle(&origine, &num, &den);
    const double o = Origine(Value(), num, den);
    if (Horizontal())
        origine.x = o;
    else
        origine.y = -o;
    dessin->SetScale(&origine, num, den, 1);
    view->InvalidateAll(true, false);
    // Paints before returning instead of waiting for the event loop.
    view->repaint();
}

TKiVScrollBar::Valeurs TKiVScrollBar::Calculer(double o, int32_t num, int32_t den, int size) {
    Valeurs r{};
    // Database units per view unit: at 1/20, an origin of 1000 gives position 50.
    const double k = num > 0 && den > 0 ? static_cast<double>(den) / num : 1.0;
    r.min = Borner(std::rint(kLBDDMin / k + size / 2.0), -kMax16, 0);
    r.max = Borner(std::rint(kLBDDMax / k - size / 2.0), 0, kMax16);
    r.value = Borner(std::rint(o / k), -kMax16, kMax16);
    // Nine tenths of the extent: 800 gives 720.
    r.step = static_cast<int32_t>(std::rint(size / 10.0 * 9.0));
    if (r.max < r.step)
        r.step = r.max / 2;
    return r;
}

void TKiVScrollBar::SetFromContext(double o, int32_t num, int32_t den, int size) {
    const Valeurs v = Calculer(o, num, den, size);
    // The range goes first, because SetPageStep reads Maximum().
    Appliquer(v.value, v.min, v.max);
    SetPageStep(v.step);
}

void TKiVScrollBar::Appliquer(int32_t value, int32_t min, int32_t max) {
    fParProgramme = true;
    SetValues(value, min, max);
    fParProgramme = false;
}
