// A push button with a callback, called for every event the button gets
// (after the button sent its command, if it has one).
#pragma once

#include "interface/UBItem.h"
#include "platform/qt/TControl.h"

class BButton : public kiv::qt::TButton {
public:
    BButton();
    void Init(BItemProc callback) { fProc = callback; }
    void DoEvent(int16_t eventNumber) override;

private:
    BItemProc fProc = nullptr;
};
