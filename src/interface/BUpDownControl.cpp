/*
 * Binds a spin box to a whole-number EValue. A change of the number runs DoEvent, which stores it
 * before the callback reads it.
 */
#include "interface/BUpDownControl.h"

#include <QSpinBox>

#include "values/EValue.h"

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
    if (!LitEntier(fValue, n)) return;  // a stepper edits whole numbers only
    // Setting the range can itself change the number; the flag keeps that from being stored or
    // reported.
    fPlace = true;
    SetRange(PositionBornee(fValue->Min()), PositionBornee(fValue->Max()));
    SetValue(PositionBornee(double(n)));
    fPlace = false;
}

uint8_t BUpDownControl::StoreValue() {
    if (fValue == nullptr) return 0;
    EcritEntier(fValue, Value());
    return 1;
}

void BUpDownControl::DoEvent() {
    StoreValue();
    if (fProc != nullptr) fProc(this);
}
