// The stepper bound to a whole number (kind 2 or 3): arrows and a number
// text. Every change of the number writes it into the value as it stands and
// calls the callback. Its range is the value's limits, so that a step never
// goes where the value could not follow.
#pragma once

#include "interface/UBItem.h"
#include "platform/qt/TControl.h"

class EValue;

class BUpDownControl : public kiv::qt::TSpinBox {
public:
    BUpDownControl();

    void Init(EValue* value, BItemProc callback);
    void RestoreValue();
    // Writes the number into the value; 0 when none is bound, else 1.
    uint8_t StoreValue();

    EValue* GetValue() const { return fValue; }

private:
    void DoEvent();

    EValue* fValue = nullptr;
    BItemProc fProc = nullptr;
    bool fPlace = false;
};
