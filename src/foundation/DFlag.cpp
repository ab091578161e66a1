/*
 * Keeps flags as bits in arrays of four 32-bit words, one array in DFlag and a second in
 * DFlagDouble for flags 129 to 256. The public methods check the flag number, then leave the bit
 * work to the three helpers below. DFlagDouble handles its own half and passes other numbers to
 * DFlag. Its methods hide those of DFlag without being virtual, so a call through a DFlag pointer
 * reaches the first 128 flags only.
 */
#include "foundation/DFlag.h"

#include "foundation/TKivFile.h"

namespace {

// `n` must already lie in 1 to 128, as nothing is checked here. Flag 33 is bit 0 of word 1.
bool Get(const uint32_t* words, uint32_t n) {
    return (words[(n - 1) / 32] >> ((n - 1) % 32)) & 1u;
}
// The sign of `how` selects the action, here and in SetAll: positive sets, negative clears, 0
// inverts.
void Set(uint32_t* words, uint32_t n, int how) {
    uint32_t bit = 1u << ((n - 1) % 32);
    uint32_t& w = words[(n - 1) / 32];
    if (how > 0)
        w |= bit;
    else if (how < 0)
        w &= ~bit;
    else
        w ^= bit;
}
void SetAll(uint32_t* words, int how) {
    for (int i = 0; i < 4; ++i)
        words[i] = how > 0 ? 0xffffffffu : how < 0 ? 0u : ~words[i];
}

}  // namespace

// Runs the default constructor first, so a null source leaves flag 1 on and the others off.
DFlag::DFlag(const DFlag* source) : DFlag() {
    if (source != nullptr)
        for (int i = 0; i < 4; ++i)
            fFlags[i] = source->fFlags[i];
}

bool DFlag::IsOn(uint32_t n) const {
    if (n == kTous)
        return fFlags[0] == 0xffffffffu && fFlags[1] == 0xffffffffu && fFlags[2] == 0xffffffffu &&
               fFlags[3] == 0xffffffffu;
    return n >= 1 && n <= 128 && Get(fFlags, n);
}

void DFlag::SetON(uint32_t n) {
    if (n == kTous)
        SetAll(fFlags, 1);
    else if (n >= 1 && n <= 128)
        Set(fFlags, n, 1);
}

void DFlag::SetOFF(uint32_t n) {
    if (n == kTous)
        SetAll(fFlags, -1);
    else if (n >= 1 && n <= 128)
        Set(fFlags, n, -1);
}

void DFlag::Inverse(uint32_t n) {
    if (n == kTous)
        SetAll(fFlags, 0);
    else if (n >= 1 && n <= 128)
        Set(fFlags, n, 0);
}

int16_t DFlag::Read(TKivFile* file) {
    unsigned char b[16];
    int16_t err = file->Read(b, 16);
    if (err != 0)
        return err;
    // Each word is built with its lowest byte first, whatever the machine's own order: bytes 01 02
    // 00 00 give 0x0201. The flags change only after the read has succeeded.
    for (int i = 0; i < 4; ++i)
        fFlags[i] = uint32_t(b[4 * i]) | uint32_t(b[4 * i + 1]) << 8 | uint32_t(b[4 * i + 2]) << 16 |
                    uint32_t(b[4 * i + 3]) << 24;
    return 0;
}

int16_t DFlag::Write(TKivFile* file) const {
    int16_t err = 0;
    // A failed write doesn't stop the following ones. The codes are combined bit by bit, so 0
    // means that all four writes returned 0.
    for (uint32_t w : fFlags)
        err |= file->Write(w);
    return err;
}

DFlagDouble::DFlagDouble() : fFlags2{0, 0, 0, 0} {}

bool DFlagDouble::IsOn(uint32_t n) const {
    if (n == kTous)
        return DFlag::IsOn(kTous) && fFlags2[0] == 0xffffffffu && fFlags2[1] == 0xffffffffu &&
               fFlags2[2] == 0xffffffffu && fFlags2[3] == 0xffffffffu;
    if (n >= 129 && n <= 256)
        return Get(fFlags2, n - 128);
    return DFlag::IsOn(n);
}

void DFlagDouble::SetON(uint32_t n) {
    if (n == kTous)
        SetAll(fFlags2, 1);
    // kTous is above 256, so after filling the upper half it takes the else branch, where DFlag
    // fills the lower one. Flag 200 becomes 72 of fFlags2, bit 7 of word 2.
    if (n >= 129 && n <= 256)
        Set(fFlags2, n - 128, 1);
    else
        DFlag::SetON(n);
}

void DFlagDouble::SetOFF(uint32_t n) {
    if (n == kTous)
        SetAll(fFlags2, -1);
    if (n >= 129 && n <= 256)
        Set(fFlags2, n - 128, -1);
    else
        DFlag::SetOFF(n);
}

void DFlagDouble::Inverse(uint32_t n) {
    if (n == kTous)
        SetAll(fFlags2, 0);
    if (n >= 129 && n <= 256)
        Set(fFlags2, n - 128, 0);
    else
        DFlag::Inverse(n);
}

uint32_t DFlagDouble::GetFlag(int i) const {
    if (i >= 4 && i < 8)
        return fFlags2[i - 4];
    return DFlag::GetFlag(i);
}

void DFlagDouble::SetFlag(int i, uint32_t word) {
    if (i >= 4 && i < 8)
        fFlags2[i - 4] = word;
    else
        DFlag::SetFlag(i, word);
}

int16_t DFlagDouble::Read(TKivFile* file) {
    // Both halves are read into a copy, so a failure in the second leaves the object as it was.
    DFlagDouble copy = *this;
    int16_t err = copy.DFlag::Read(file);
    if (err != 0)
        return err;
    unsigned char b[16];
    err = file->Read(b, 16);
    if (err != 0)
        return err;
    for (int i = 0; i < 4; ++i)
        copy.fFlags2[i] = uint32_t(b[4 * i]) | uint32_t(b[4 * i + 1]) << 8 | uint32_t(b[4 * i + 2]) << 16 |
                          uint32_t(b[4 * i + 3]) << 24;
    *this = copy;
    return 0;
}

int16_t DFlagDouble::Write(TKivFile* file) const {
    int16_t err = DFlag::Write(file);
    for (uint32_t w : fFlags2)
        err |= file->Write(w);
    return err;
}
