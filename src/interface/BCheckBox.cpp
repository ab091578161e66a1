/*
 * Keeps check boxes and the storage bound to them in step, in both directions. RestoreValue brings
 * storage to the screen and StoreValue takes the screen state back; an event stores first, so the
 * callback reads the new value.
 */
#include "interface/BCheckBox.h"

#include <cstring>

BCheckBox::BCheckBox() = default;

void BCheckBox::Init(unsigned char* flag, BItemProc callback) {
    fFlag = flag;
    fProc = callback;
    // A null flag unbinds the box and leaves its mark as it was.
    if (fFlag != nullptr)
        SetChecked(*fFlag != 0);
    update();
}

void BCheckBox::RestoreValue() {
    if (fFlag == nullptr)
        return;
    SetChecked(*fFlag != 0);
    update();
}

uint8_t BCheckBox::StoreValue() {
    if (fFlag == nullptr)
        return 0;
    *fFlag = Checked() ? 1 : 0;
    return 1;
}

void BCheckBox::DoEvent(int16_t eventNumber) {
    StoreValue();
    if (eventNumber == kiv::qt::kCheckBoxHit && fProc != nullptr)
        fProc(this);
}

BCheckBoxField::BCheckBoxField() = default;

void BCheckBoxField::Init(void* word, int16_t bit, int16_t size, BItemProc callback) {
    fWord = word;
    fBit = bit;
    fSize = size;
    fProc = callback;
    // Must come last: it reads the word through the size and bit set above.
    RestoreValue();
}

uint32_t BCheckBoxField::Masque() const {
    // The unsigned cast keeps the remainder positive: bit -1 becomes 65535 and gives 31.
    const uint32_t bit = static_cast<uint16_t>(fBit) % 32;
    const uint32_t masque = uint32_t{1} << bit;
    return fSize == 2 ? masque & 0xFFFFu : masque;
}

void BCheckBoxField::RestoreValue() {
    if (fWord == nullptr)
        return;
    bool on = false;
    if (fSize == 2) {
        uint16_t w;
        // memcpy lets the word sit at any alignment and have any type.
        std::memcpy(&w, fWord, sizeof w);
        on = (w & Masque()) != 0;
    } else if (fSize == 4) {
        uint32_t w;
        std::memcpy(&w, fWord, sizeof w);
        on = (w & Masque()) != 0;
    }
    SetChecked(on);
    update();
}

uint8_t BCheckBoxField::StoreValue() {
    if (fWord == nullptr)
        return 0;
    const uint32_t m = Masque();
    if (fSize == 2) {
        uint16_t w;
        std::memcpy(&w, fWord, sizeof w);
        // With bit 1, 0x0005 becomes 0x0007 when checked and 0x0007 becomes 0x0005 when not.
        w = static_cast<uint16_t>(Checked() ? w | m : w & ~m);
        std::memcpy(fWord, &w, sizeof w);
    } else if (fSize == 4) {
        uint32_t w;
        std::memcpy(&w, fWord, sizeof w);
        w = Checked() ? w | m : w & ~m;
        std::memcpy(fWord, &w, sizeof w);
    }
    return 1;
}

void BCheckBoxField::DoEvent(int16_t eventNumber) {
    StoreValue();
    if (eventNumber == kiv::qt::kCheckBoxHit && fProc != nullptr)
        fProc(this);
}
