// A static text that shows the strings of a string list one after the
// other, one each period, then rests one period with nothing shown before it
// starts again (tips that take turns). All of them share one time of the
// last change.
#pragma once

#include <cstdint>

#include "platform/qt/TControl.h"

class QTimer;

class BChangeStaticText : public kiv::qt::TStaticText {
public:
    BChangeStaticText();
    ~BChangeStaticText() override;

    // The string list and the period in seconds; the next string stays.
    void Init(int16_t liste, int32_t periode);
    // Shows the next string when a period has passed since the last change
    // of any of them.
    void DoIdle() override;

    int16_t Liste() const { return fListe; }
    int16_t Index() const { return fIndex; }
    int32_t Periode() const { return fPeriode; }

    // Ticks (1/60 s) of the last change, shared by all.
    static uint32_t gDernierChangement;

private:
    int16_t fListe = 0;
    int16_t fIndex = 1;
    int32_t fPeriode = 1;
    QTimer* fTimer;
};
