/*
 * Stores fixed-size entries by value, back to back in one locked block, and provides the growth
 * routine the pointer stack uses too. InitStack sets the entry size and capacity; pushes and pops
 * then copy bytes at an offset computed from the entry count, and the used byte total moves with
 * that count.
 */
#include "foundation/SStack.h"

#include <cstring>
#include <vector>

int16_t GrowLockedMemo(TMemo& memo, int32_t size, char** address) {
    memo.Unlock();
    int16_t err = memo.Resize(size);
    // Locks again even after a failed resize, so the caller still gets an address; the resize
    // error takes precedence over a lock error.
    const int16_t lockErr = memo.Lock(address);
    if (err == 0)
        err = lockErr;
    return err;
}

SStack::SStack()
    : fTaille(0), fCapacite(0), fPas(0), fNb(0), fAdr(nullptr), fUtilise(0), fReverse(0) {}

SStack::~SStack() {
    if (fMemo.HasBlock()) {
        fMemo.UnlockAll();
        fMemo.Free();
    }
}

int16_t SStack::InitStack(int32_t entrySize, int32_t capacity, int32_t step) {
    if (entrySize <= 0 || capacity <= 0 || step < 0 ||
        int64_t(entrySize) * capacity > INT32_MAX)
        return kStackBadArgument;
    int16_t err = fMemo.Init(entrySize * capacity);
    if (err != 0)
        return err;
    err = fMemo.Lock(&fAdr);
    if (err != 0)
        return err;
    fTaille = entrySize;
    fCapacite = capacity;
    fPas = step;
    fNb = 0;
    fUtilise = 0;
    fReverse = 0;
    return 0;
}

int16_t SStack::Push(const void* entry) {
    if (entry == nullptr || fAdr == nullptr)
        return kStackBadArgument;
    if (fNb >= fCapacite) {
        // Computed in 64 bits, so that a grown size beyond 32 bits is detected before the 32-bit
        // product below.
        if (fPas == 0 || int64_t(fCapacite + int64_t(fPas)) * fTaille > INT32_MAX)
            return kStackFull;
        if (GrowLockedMemo(fMemo, (fCapacite + fPas) * fTaille, &fAdr) != 0)
            return kStackFull;
        fCapacite += fPas;
    }
    std::memcpy(fAdr + int64_t(fNb) * fTaille, entry, static_cast<size_t>(fTaille));
    ++fNb;
    fUtilise += fTaille;
    return 0;
}

int16_t SStack::Pop(void* out) {
    if (fNb == 0)
        return kStackEmpty;
    --fNb;
    fUtilise -= fTaille;
    if (out != nullptr)
        std::memcpy(out, fAdr + int64_t(fNb) * fTaille, static_cast<size_t>(fTaille));
    return 0;
}

int16_t SStack::GetTop(void* out) {
    if (out == nullptr)
        return kStackBadArgument;
    if (fNb == 0)
        return kStackEmpty;
    std::memcpy(out, fAdr + int64_t(fNb - 1) * fTaille, static_cast<size_t>(fTaille));
    return 0;
}

// Resets the counters alone; the block and its capacity stay ready for new pushes.
void SStack::Empty() {
    fNb = 0;
    fUtilise = 0;
    fReverse = 0;
}

int16_t SStack::Revert() {
    // An empty stack is refused, while a single entry succeeds without toggling the flag.
    if (fNb == 0)
        return kStackBadArgument;
    if (fNb == 1)
        return 0;
    if (fNb >= fCapacite)
        return kStackFull;  // the exchange needs one spare entry
    char* spare = fAdr + int64_t(fNb) * fTaille;
    const size_t size = static_cast<size_t>(fTaille);
    // Swaps from both ends inwards: A, B, C, D exchanges 0 with 3, then 1 with 2. With an odd
    // count the middle entry stays put.
    for (int32_t i = 0, j = fNb - 1; i < j; ++i, --j) {
        char* a = fAdr + int64_t(i) * fTaille;
        char* b = fAdr + int64_t(j) * fTaille;
        std::memcpy(spare, a, size);
        std::memcpy(a, b, size);
        std::memcpy(b, spare, size);
    }
    fReverse = fReverse != 0 ? 0 : 1;
    return 0;
}

void* SStack::RawGetElem(int32_t n) const {
    if (n < 0 || n >= fNb)
        return nullptr;
    return fAdr + int64_t(n) * fTaille;
}
