// Radio buttons. BRadio writes its own number into a long shared by its
// cluster (the radio buttons of one enclosing view); BRadio1 switches the
// clip mode of its document's drawing: 'clpn' none (0), 'clpc' mode 2,
// 'clps' mode 3, and always shows the mode the drawing has.
#pragma once

#include <cstdint>

#include "interface/UBItem.h"
#include "platform/FourCharCode.h"
#include "platform/qt/TControl.h"

class BRadio : public kiv::qt::TRadioButton {
public:
    BRadio();

    // Binds the long and the button's own number; on exactly when the long
    // holds it.
    void Init(int32_t* target, int32_t value, BItemProc callback);
    // On exactly when the long holds the button's number.
    void RestoreValue();
    // When on, writes the button's number: 1, or 0 when nothing is bound.
    uint8_t StoreValue();
    void DoEvent(int16_t eventNumber) override;

    int32_t GetOwnValue() const { return fValeur; }

private:
    int32_t* fTarget = nullptr;
    BItemProc fProc = nullptr;
    int32_t fValeur = 0;
};

class BRadio1 : public kiv::qt::TRadioButton {
public:
    static constexpr uint32_t kIdSansClip = kiv::platform::FourCharCode("clpn");
    static constexpr uint32_t kIdClipC = kiv::platform::FourCharCode("clpc");
    static constexpr uint32_t kIdClipS = kiv::platform::FourCharCode("clps");

    BRadio1();

    // Shows the clip mode of the document's drawing; nothing without one.
    void RestoreValue();
    // When on, sets the drawing's clip mode, recomputes the clip volume and
    // redraws the document: 1; 0 without document or drawing.
    uint8_t StoreValue();
    void DoEvent(int16_t eventNumber) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The mode the button stands for; -1 for another identifier.
    int16_t Mode() const;
};
