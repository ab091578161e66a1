#include "interface/BEditVal.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <charconv>
#include <cmath>
#include <memory>

#include "application/TCommandKiV.h"
#include "application/TKivDoc.h"
#include "foundation/Alerte.h"
#include "platform/MacRoman.h"
#include "platform/qt/TCommand.h"
#include "platform/qt/TWindow.h"
#include "values/ELBDD.h"
#include "values/EValue.h"

using kiv::qt::TView;
using kiv::qt::TWindow;

namespace {

// The kind a field reads in a value's type: an angle edited in degrees
// carries 5, which no class of its own stands for.
constexpr uint32_t kTypeAngleDegres = 5;

// The messages of the refusal: what was expected, then the limits.
constexpr int16_t kMessageNombre = 530;
constexpr int16_t kMessageEntier = 531;
constexpr int16_t kMessageLongueur = 532;
constexpr int16_t kMessageAngle = 533;
constexpr int16_t kMessageEntre = 534;
constexpr int16_t kMessageAuMoins = 535;
constexpr int16_t kMessageAuPlus = 536;

std::string Message(int16_t n, const char* a = "", const char* b = "") {
    char texte[512];
    std::snprintf(texte, sizeof texte, GetKivMessage(n), a, b);
    return texte;
}

std::string Nombre(double x) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x);
    std::string s = ec == std::errc() ? std::string(buffer, end) : std::string();
    if (EValue::gUseVirgule) EValue::Point2Virgule(s);
    return s;
}

}  // namespace

std::string TexteRefus(EValue& value, const std::string& texte) {
    const uint32_t genre = value.GetType() & EValue::kMasqueType;
    const std::string tape = kiv::platform::Utf8ToMacRoman(texte);
    std::string message;
    const double min = value.Min(), max = value.Max();
    bool bornes = true;
    switch (genre) {
        case EValue::kTypeLong:
        case EValue::kTypeShort:
            message = Message(kMessageEntier, tape.c_str());
            break;
        case EValue::kTypeLongueur:
            message = Message(kMessageLongueur, tape.c_str());
            break;
        case EValue::kTypeAngle:
        case kTypeAngleDegres:
            // An angle is brought into its turn, never refused for its size.
            message = Message(kMessageAngle, tape.c_str());
            bornes = false;
            break;
        default:
            message = Message(kMessageNombre, tape.c_str());
            break;
    }
    if (!bornes) return message;
    // A limit that is only the kind's own (an infinity, the longest length)
    // says nothing to the user.
    const double extreme = genre == EValue::kTypeLongueur ? ELBDD::kMaxLongueur : INFINITY;
    const bool aMin = std::isfinite(min) && min > -extreme;
    const bool aMax = std::isfinite(max) && max < extreme;
    auto texteDe = [&](double x) {
        return genre == EValue::kTypeLongueur ? ELBDD::GetUnit()->NumToPouce(x) : Nombre(x);
    };
    if (aMin && aMax)
        message += Message(kMessageEntre, texteDe(min).c_str(), texteDe(max).c_str());
    else if (aMin)
        message += Message(kMessageAuMoins, texteDe(min).c_str());
    else if (aMax)
        message += Message(kMessageAuPlus, texteDe(max).c_str());
    return message;
}

BEditVal::BEditVal() { Edit()->installEventFilter(this); }

BEditVal::~BEditVal() {
    // The line edit goes after this part of the field: nothing of it may
    // reach the field any more.
    Edit()->removeEventFilter(this);
}

void BEditVal::Init(EValue* value, BItemProc callback) {
    fValue = value;
    fProc = callback;
    SetEValue(value, true);
    fMasqueTouches |= 1u << kEnter;
    if (Identifier() == kIdTexte)
        fMasqueTouches &= ~(1u << kReturn);
    else
        fMasqueTouches |= 1u << kReturn;
    fTexteValide = Edit()->text();
    fTexteLie = fTexteValide;
    fEntierLie = 0;
    fReelLie = 0;
    if (value == nullptr) return;
    switch (value->GetType() & EValue::kMasqueType) {
        case EValue::kTypeReel:
        case EValue::kTypeLongueur:
            if (auto* r = dynamic_cast<EReel*>(value)) fReelLie = r->Get();
            break;
        case EValue::kTypeLong:
            if (auto* l = dynamic_cast<ELong*>(value))
                fEntierLie = l->Get();
            else if (auto* u = dynamic_cast<EULong*>(value))
                fEntierLie = static_cast<int32_t>(u->Get());
            break;
        case EValue::kTypeShort:
            if (auto* s = dynamic_cast<EShort*>(value))
                fEntierLie = s->Get();
            else if (auto* u = dynamic_cast<EUShort*>(value))
                fEntierLie = static_cast<int16_t>(u->Get());
            break;
        case kTypeAngleDegres:
            if (auto* a = dynamic_cast<EAngle*>(value)) fReelLie = a->GetAngleDegres();
            break;
        case EValue::kTypeAngle:
            if (auto* a = dynamic_cast<EAngle*>(value)) fReelLie = a->Get();
            break;
        default:
            break;
    }
}

void BEditVal::SetEValue(EValue* value, bool redraw) {
    fValue = value;
    if (value == nullptr) return;
    char texte[EVStr::kTailleTexte] = {};
    value->Get(texte, sizeof texte);
    Edit()->setText(QString::fromStdString(kiv::platform::MacRomanToUtf8(texte)));
    if (redraw) update();
}

void BEditVal::RestoreValue() {
    if (fValue != nullptr) SetEValue(fValue, true);
}

uint8_t BEditVal::StoreValue() {
    const QString texte = Edit()->text();
    if (texte.isEmpty()) {
        if (fValue == nullptr) return 0;
        // An emptied field counts as untouched.
        fTexteLie.clear();
    }
    if (fValue == nullptr) return 0;
    if (texte == fTexteLie) {
        switch (fValue->GetType() & EValue::kMasqueType) {
            case EValue::kTypeReel:
                if (auto* r = dynamic_cast<EReel*>(fValue)) r->Set(fReelLie);
                break;
            case EValue::kTypeLong:
                if (auto* l = dynamic_cast<ELong*>(fValue))
                    l->Set(fEntierLie);
                else if (auto* u = dynamic_cast<EULong*>(fValue))
                    u->Set(static_cast<uint32_t>(fEntierLie));
                break;
            case EValue::kTypeShort:
                if (auto* s = dynamic_cast<EShort*>(fValue))
                    s->Set(static_cast<int16_t>(fEntierLie));
                else if (auto* u = dynamic_cast<EUShort*>(fValue))
                    u->Set(static_cast<uint16_t>(fEntierLie));
                break;
            case EValue::kTypeStr:
                fValue->SetUniStr(texte.toStdString());
                break;
            case kTypeAngleDegres:
                if (auto* a = dynamic_cast<EAngle*>(fValue)) a->Set(fReelLie / 180 * EAngle::kPi);
                break;
            case EValue::kTypeAngle:
                if (auto* a = dynamic_cast<EAngle*>(fValue)) a->Set(fReelLie);
                break;
            case EValue::kTypeLongueur:
                if (auto* l = dynamic_cast<ELBDD*>(fValue)) l->Set(fReelLie);
                break;
            default:
                break;
        }
        if (texte != fTexteValide) {
            fTexteValide = texte;
            return 1;
        }
        return 0;
    }
    // The user changed the text: the value reads it, or it is refused
    // whole and the value stays.
    const std::string utf8 = texte.toStdString();
    if (!fValue->Lisible(utf8)) {
        Refuse(utf8);
        return 0;
    }
    const int32_t change = fValue->SetUniStr(utf8);
    if ((fValue->GetType() & EValue::kErreurTexte) != 0) {
        Refuse(utf8);
        return 0;
    }
    return change != 0 ? 1 : 0;
}

void BEditVal::Refuse(const std::string& texte) {
    // The alert comes once the focus has settled: it is posted, not posed
    // in the middle of the change of focus.
    const std::string message = TexteRefus(*fValue, texte);
    kiv::qt::CommandQueue::Get().Post(std::make_unique<TCommandAlerteStrKiV>(kCmdAlerte, message.c_str()));
    RestoreValue();
}

void BEditVal::StartEdit(bool select) {
    if (QWidget* w = window()) w->activateWindow();
    Edit()->setFocus(Qt::OtherFocusReason);
    if (select) Edit()->selectAll();
    BecameTarget();
}

void BEditVal::StopEdit() {
    RestoreValue();
    if (fCible) ResignedTarget();
    Edit()->clearFocus();
}

void BEditVal::SetEnable(bool on) { setEnabled(on && fPermission != 0); }

void BEditVal::BecameTarget() {
    fCible = true;
    BecomeTarget();
}

void BEditVal::ResignedTarget() {
    fCible = false;
    if (IsTarget())
        if (TWindow* w = GetWindow()) w->BecomeTarget();
    StoreValue();
    if (fProc != nullptr) fProc(this);
}

BEditVal::Suite BEditVal::HandleTextInput(int c) {
    const bool texte = Identifier() == kIdTexte;
    auto autre = [&] {
        if (c >= 32 || (c >= 0 && (fMasqueTouches & (1u << c)) != 0)) return Suite::Passe;
        return Suite::Avale;
    };
    if (TWindow::InModalState()) {
        if (c == kEnter || c == kTab) return Suite::Passe;
        if (c == kReturn) return texte ? Suite::Avale : Suite::Passe;
        return autre();
    }
    if (c == kReturn && texte) return Suite::Passe;
    if (c == kReturn || c == kEnter) {
        // The value is committed and the window's drawing takes the keys
        // again.
        TWindow* w = GetWindow();
        auto* doc = w != nullptr ? dynamic_cast<TKivDoc*>(w->GetDocument()) : nullptr;
        TView* vue = doc != nullptr ? doc->GetKiVView() : nullptr;
        if (vue != nullptr) {
            update();
            vue->BecomeTarget();
            if (fCible) ResignedTarget();
            Edit()->clearFocus();
            if (QWidget* fenetre = vue->window()) fenetre->activateWindow();
            vue->setFocus(Qt::OtherFocusReason);
        } else {
            // A window of the application has no drawing to go back to
            // (a front drawing would cover it): the value is committed and
            // the field keeps the keys.
            StoreValue();
            if (fProc != nullptr) fProc(this);
            Edit()->selectAll();
        }
        return Suite::Avale;
    }
    if (c == kTab) return Suite::Passe;
    return autre();
}

bool BEditVal::eventFilter(QObject* watched, QEvent* event) {
    if (watched != Edit()) return TEditText::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::FocusIn:
            BecameTarget();
            break;
        case QEvent::FocusOut:
            // A menu of the field itself takes the focus only for a moment.
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason || !fCible) break;
            if (GetWindow() == nullptr) {
                // The window is being destroyed: what its binder kept for
                // it may be gone already.
                fCible = false;
                break;
            }
            ResignedTarget();
            break;
        case QEvent::KeyPress: {
            // Only the keys that end or leave the field are the field's own:
            // Qt's line edit inserts printable characters only, and its
            // editing keys and shortcuts stay as they are.
            const int key = static_cast<QKeyEvent*>(event)->key();
            const int c = key == Qt::Key_Return ? kReturn : key == Qt::Key_Enter ? kEnter : key == Qt::Key_Tab ? kTab : -1;
            if (c >= 0 && HandleTextInput(c) == Suite::Avale) return true;
            break;
        }
        default:
            break;
    }
    return TEditText::eventFilter(watched, event);
}
