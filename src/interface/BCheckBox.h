// Check boxes bound to program storage: BCheckBox to a byte flag (0 or 1),
// BCheckBoxField to one bit of a 16- or 32-bit word (the style bits of a
// text, for instance).
#pragma once

#include <cstdint>

#include "interface/UBItem.h"
#include "platform/qt/TControl.h"

class BCheckBox : public kiv::qt::TCheckBox {
public:
    BCheckBox();

    // Binds the byte and the callback; on when the byte is not 0.
    void Init(unsigned char* flag, BItemProc callback);
    void RestoreValue();
    // Writes 1 or 0: 1, or 0 when nothing is bound.
    uint8_t StoreValue();
    // The click writes the state, then calls back.
    void DoEvent(int16_t eventNumber) override;

    unsigned char* GetFlag() const { return fFlag; }

private:
    unsigned char* fFlag = nullptr;
    BItemProc fProc = nullptr;
};

class BCheckBoxField : public kiv::qt::TCheckBox {
public:
    BCheckBoxField();

    // Binds bit `bit` (taken modulo 32) of the word of `size` bytes (2 or 4;
    // any other size is never on and never written) and shows it.
    void Init(void* word, int16_t bit, int16_t size, BItemProc callback);
    void RestoreValue();
    // Sets or clears the bit, leaving the others: 1, or 0 when nothing is
    // bound. A bit beyond the word's width changes nothing.
    uint8_t StoreValue();
    void DoEvent(int16_t eventNumber) override;

private:
    // The bit's mask cut to the word's width (0 when the bit lies beyond).
    uint32_t Masque() const;

    void* fWord = nullptr;
    int16_t fSize = 0;
    int16_t fBit = 0;
    BItemProc fProc = nullptr;
};
