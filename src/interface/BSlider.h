// The slider bound to a typed value. Bound to a whole number (kind 2) it
// runs over the value's limits; bound to a real it is logarithmic: position
// p stands for e^(p / 10), from -50 (about 0.0067) to 50 (about 148.4).
// Every move stores the value and calls the callback.
#pragma once

#include "interface/UBItem.h"
#include "platform/qt/TControl.h"

class EValue;

class BSlider : public kiv::qt::TSlider {
public:
    static constexpr int32_t kMinLog = -50;
    static constexpr int32_t kMaxLog = 50;

    BSlider();

    void Init(EValue* value, BItemProc callback);
    // Shows the value again.
    void RestoreValue();
    // Writes the position into the value; 0 when none is bound, else 1.
    uint8_t StoreValue();

    // The logarithmic position of a real: 10 ln v, rounded, within the
    // slider's range; a value of 0 or below (or none at all) sits at the
    // lowest position.
    static int32_t PositionLog(double v);

    EValue* GetValue() const { return fValue; }

private:
    // What a move of the user does.
    void DoEvent();

    EValue* fValue = nullptr;
    BItemProc fProc = nullptr;
    bool fPlace = false;  // the program, not the user, moves the slider
};
