#include "interface/BUpDownControl.h"

#include <QSpinBox>

#include <algorithm>
#include <limits>

#include "values/EValue.h"

namespace {

int32_t Borne(double x) {
    return static_cast<int32_t>(
        std::clamp(x, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max())));
}

}  // namespace

BUpDownControl::BUpDownControl() {
    QObject::connect(Spin(), &QSpinBox::valueChanged, Spin(), [this](int) {
        if (!fPlace) DoEvent();
    });
}

void BUpDownControl::Init(EValue* value, BItemProc callback) {
    fValue = value;
    fProc = callback;
    RestoreValue();
}

void BUpDownControl::RestoreValue() {
    if (fValue == nullptr) return;
    int64_t n = 0;
    if (auto* l = dynamic_cast<ELong*>(fValue))
        n = l->Get();
    else if (auto* u = dynamic_cast<EULong*>(fValue))
        n = u->Get();
    else if (auto* s = dynamic_cast<EShort*>(fValue))
        n = s->Get();
    else if (auto* us = dynamic_cast<EUShort*>(fValue))
        n = us->Get();
    else
        return;  // a stepper edits whole numbers only
    fPlace = true;
    SetRange(Borne(fValue->Min()), Borne(fValue->Max()));
    SetValue(Borne(double(n)));
    fPlace = false;
}

uint8_t BUpDownControl::StoreValue() {
    if (fValue == nullptr) return 0;
    const int32_t n = Value();
    if (auto* l = dynamic_cast<ELong*>(fValue))
        l->Set(n);
    else if (auto* u = dynamic_cast<EULong*>(fValue))
        u->Set(static_cast<uint32_t>(n));
    else if (auto* s = dynamic_cast<EShort*>(fValue))
        s->Set(static_cast<int16_t>(n));
    else if (auto* us = dynamic_cast<EUShort*>(fValue))
        us->Set(static_cast<uint16_t>(n));
    return 1;
}

void BUpDownControl::DoEvent() {
    StoreValue();
    if (fProc != nullptr) fProc(this);
}
