/*
 * Two independent kinds of radio button. A BRadio copies its number into a bound long when it is
 * on, and its callback runs only for a radio hit. A BRadio1 has no value of its own: it finds the
 * drawing through its window's document, writes the clip mode there, and reads it back at each
 * paint.
 */
#include "interface/BRadio.h"

#include <QEvent>
#include <QRadioButton>

#include "application/TKivDoc.h"
#include "platform/qt/TWindow.h"
#include "views/TDessin.h"

BRadio::BRadio() = default;

void BRadio::Init(int32_t* target, int32_t value, BItemProc callback) {
    fTarget = target;
    fValeur = value;
    fProc = callback;
    RestoreValue();
}

void BRadio::RestoreValue() {
    if (fTarget == nullptr)
        return;
    // Several buttons may share the long, so a button whose number differs goes off here.
    SetChecked(*fTarget == fValeur);
    update();
}

uint8_t BRadio::StoreValue() {
    if (fTarget == nullptr)
        return 0;
    // A button that is off writes nothing, or it would overwrite the number of the one that is on.
    if (Checked())
        *fTarget = fValeur;
    return 1;
}

void BRadio::DoEvent(int16_t eventNumber) {
    if (fTarget != nullptr && Checked())
        *fTarget = fValeur;
    if (eventNumber == kiv::qt::kRadioHit && fProc != nullptr)
        fProc(this);
}

namespace {

TDessin* DessinDe(kiv::qt::TView* v, TKivDoc** doc) {
    kiv::qt::TWindow* w = v->GetWindow();
    *doc = w != nullptr ? dynamic_cast<TKivDoc*>(w->GetDocument()) : nullptr;
    return *doc != nullptr ? (*doc)->GetDessin() : nullptr;
}

}  // namespace

BRadio1::BRadio1() {
    // Paint events of the inner Qt button now pass through eventFilter first.
    Radio()->installEventFilter(this);
}

int16_t BRadio1::Mode() const {
    switch (Identifier()) {
        case kIdSansClip:
            return 0;
        case kIdClipC:
            return 2;
        case kIdClipS:
            return 3;
        default:
            return -1;
    }
}

void BRadio1::RestoreValue() {
    TKivDoc* doc = nullptr;
    TDessin* dessin = DessinDe(this, &doc);
    if (dessin == nullptr || Mode() < 0)
        return;
    const bool on = dessin->GetTypeClip() == Mode();
    // This runs during painting, so the state is touched only when it differs.
    if (on != Checked())
        SetChecked(on);
}

uint8_t BRadio1::StoreValue() {
    TKivDoc* doc = nullptr;
    TDessin* dessin = DessinDe(this, &doc);
    if (dessin == nullptr)
        return 0;
    if (!Checked() || Mode() < 0)
        return 1;
    dessin->SetTypeClip(Mode());
    dessin->MiseAJourClipVol();
    doc->Tracer(3);
    return 1;
}

void BRadio1::DoEvent(int16_t) {
    StoreValue();
}

bool BRadio1::eventFilter(QObject* watched, QEvent* event) {
    // The buttons show the drawing's mode, whoever changed it.
    if (watched == Radio() && event->type() == QEvent::Paint)
        RestoreValue();
    return kiv::qt::TRadioButton::eventFilter(watched, event);
}
