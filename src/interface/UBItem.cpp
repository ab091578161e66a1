#include "interface/UBItem.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include "interface/BChangeStaticText.h"
#include "interface/BEditVal.h"
#include "interface/BSlider.h"
#include "interface/BUpDownControl.h"
#include "platform/MacRoman.h"
#include "platform/qt/ClassRegistry.h"
#include "platform/qt/TControl.h"
#include "platform/qt/TView.h"
#include "values/EValue.h"

#include <algorithm>
#include <cmath>
#include <limits>

using kiv::platform::FourCharCode;
using kiv::qt::TView;

namespace {

bool gUBItemInitialise = false;
LiaisonManqueeHook gLiaisonManquee;

// The sunken border drawn around the control that has the keyboard.
class TBeveledTargetBorderView : public TView {
public:
    void Draw(QPainter& painter, const QRect&) override {
        QStyleOptionFrame option;
        option.initFrom(this);
        option.rect = rect();
        option.lineWidth = 1;
        option.state |= QStyle::State_Sunken;
        style()->drawPrimitive(QStyle::PE_Frame, &option, &painter, this);
    }
};

// The view `id` below `root` when it is of class `signature`; otherwise
// none, and the hook is told.
template <class C>
C* Trouve(TView* root, uint32_t id, uint32_t signature) {
    TView* v = root != nullptr ? root->FindSubView(id) : nullptr;
    C* c = v != nullptr && v->Signature() == signature ? dynamic_cast<C*>(v) : nullptr;
    if (c == nullptr && gLiaisonManquee) gLiaisonManquee(root, id, signature, v != nullptr ? v->Signature() : 0);
    return c;
}

}  // namespace

void InitUBItem() {
    if (gUBItemInitialise) return;
    kiv::qt::ClassRegistry& r = kiv::qt::ClassRegistry::Get();
    r.Register(FourCharCode("btbv"), [] { return new TBeveledTargetBorderView(); });
    r.Register(kSignatureBEditVal, [] { return new BEditVal(); });
    r.Register(kSignatureBUpDownControl, [] { return new BUpDownControl(); });
    r.Register(kSignatureBChangeStaticText, [] { return new BChangeStaticText(); });
    r.Register(kSignatureBSlider, [] { return new BSlider(); });
    gUBItemInitialise = true;
}

bool UBItemInitialise() { return gUBItemInitialise; }

void SetLiaisonManqueeHook(LiaisonManqueeHook hook) { gLiaisonManquee = std::move(hook); }
const LiaisonManqueeHook& GetLiaisonManqueeHook() { return gLiaisonManquee; }

int IEdit(TView* root, uint32_t id, EValue* value, BItemProc callback) {
    auto* c = Trouve<BEditVal>(root, id, kSignatureBEditVal);
    if (c == nullptr) return 1;
    c->Init(value, callback);
    return 0;
}

int ISlider(TView* root, uint32_t id, EValue* value, BItemProc callback) {
    auto* c = Trouve<BSlider>(root, id, kSignatureBSlider);
    if (c == nullptr) return 1;
    c->Init(value, callback);
    return 0;
}

int IUpDownControl(TView* root, uint32_t id, EValue* value, BItemProc callback) {
    auto* c = Trouve<BUpDownControl>(root, id, kSignatureBUpDownControl);
    if (c == nullptr) return 1;
    c->Init(value, callback);
    return 0;
}

int IStatic(TView* root, uint32_t id, const char* text) {
    auto* c = Trouve<kiv::qt::TStaticText>(root, id, kSignatureStatic);
    if (c == nullptr) return 1;
    c->SetText(kiv::platform::MacRomanToUtf8(text != nullptr ? text : ""));
    c->update();
    return 0;
}

bool LitEntier(EValue* value, int64_t& n) {
    if (auto* l = dynamic_cast<ELong*>(value))
        n = l->Get();
    else if (auto* u = dynamic_cast<EULong*>(value))
        n = u->Get();
    else if (auto* s = dynamic_cast<EShort*>(value))
        n = s->Get();
    else if (auto* us = dynamic_cast<EUShort*>(value))
        n = us->Get();
    else
        return false;
    return true;
}

void EcritEntier(EValue* value, int32_t n) {
    if (auto* l = dynamic_cast<ELong*>(value))
        l->Set(n);
    else if (auto* u = dynamic_cast<EULong*>(value))
        u->Set(static_cast<uint32_t>(n));
    else if (auto* s = dynamic_cast<EShort*>(value))
        s->Set(static_cast<int16_t>(n));
    else if (auto* us = dynamic_cast<EUShort*>(value))
        us->Set(static_cast<uint16_t>(n));
}

int32_t PositionBornee(double x) {
    if (std::isnan(x)) return 0;
    return static_cast<int32_t>(
        std::clamp(x, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max())));
}

void UpdateValue(TView* view, uint32_t id) {
    if (view == nullptr) return;
    for (QObject* o : view->children()) {
        auto* s = dynamic_cast<TView*>(o);
        if (s == nullptr) continue;
        if (id != 0 && s->Identifier() != id) {
            UpdateValue(s, id);
            continue;
        }
        // Only these classes refresh; every other view is searched into.
        if (s->Signature() == kSignatureBEditVal) {
            if (auto* e = dynamic_cast<BEditVal*>(s)) e->RestoreValue();
        } else {
            UpdateValue(s, id);
        }
    }
}
