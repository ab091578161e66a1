/*
 * Keeps 32-bit values in one block that stays locked from InitStack to the destructor, so fAdr can
 * be used directly. fTop is both the count and the next free index. The numbered calls accept 1 to
 * fTop - 1, so the value pushed first, at index 0, is reached only by Push, Pop and GetTop.
 */
#include "foundation/LStack.h"

#include <cstring>
#include <utility>

LStack::LStack() : fCapacite(0), fPas(0), fTop(0), fAdr(nullptr), fFlag(0) {}

LStack::~LStack() {
    if (fMemo.HasBlock()) {
        fMemo.UnlockAll();
        fMemo.Free();
    }
}

int16_t LStack::InitStack(int32_t capacity, int32_t step) {
    // The upper limit keeps capacity * 4 within an int32_t.
    if (capacity <= 0 || step < 0 || capacity > INT32_MAX / 4)
        return kStackBadArgument;
    int16_t err = fMemo.Init(capacity * 4);
    if (err != 0)
        return err;
    err = fMemo.Lock(&fAdr);
    if (err != 0)
        return err;
    fCapacite = capacity;
    fPas = step;
    fTop = 0;
    return 0;
}

int16_t LStack::Grow() {
    // A step of 0 makes the capacity fixed. With capacity 20 and step 10, the 21st push grows the
    // block to 30 values.
    if (fPas == 0 || int64_t(fCapacite) + fPas > INT32_MAX / 4)
        return kStackFull;
    char* address = nullptr;
    const int16_t err = GrowLockedMemo(fMemo, (fCapacite + fPas) * 4, &address);
    // The address is replaced before the error is tested, but the capacity rises only on success.
    fAdr = reinterpret_cast<uint32_t*>(address);
    if (err != 0)
        return kStackFull;
    fCapacite += fPas;
    return 0;
}

int16_t LStack::Push(uint32_t value) {
    if (fAdr == nullptr)
        return kStackBadArgument;
    if (fTop >= fCapacite && Grow() != 0)
        return kStackFull;
    fAdr[fTop++] = value;
    return 0;
}

int16_t LStack::Pop(uint32_t* value) {
    if (fTop == 0)
        return kStackEmpty;
    --fTop;
    if (value != nullptr)
        *value = fAdr[fTop];
    return 0;
}

int16_t LStack::GetTop(uint32_t* value) {
    if (value == nullptr)
        return kStackBadArgument;
    if (fTop == 0)
        return kStackEmpty;
    *value = fAdr[fTop - 1];
    return 0;
}

void LStack::Empty() { fTop = 0; }

uint32_t LStack::ElemSize(int32_t n) const {
    if (n <= 0 || n >= fTop)
        return 0;
    return fAdr[n];
}

uint32_t LStack::ElemOffset(int32_t n) const {
    if (n <= 0 || n >= fTop)
        return 0;
    // Sums the values before n, leaving out index 0: for 0, 5, 3, 8 the offset of entry 3 is 5 + 3
    // = 8.
    uint32_t sum = 0;
    for (int32_t i = 1; i < n; ++i)
        sum += fAdr[i];
    return sum;
}

int16_t LStack::Kill(int32_t n) {
    if (n <= 0 || n >= fTop)
        return kStackBadArgument;
    // With fTop 5 and n 2, the two values at 3 and 4 move down by one.
    std::memmove(fAdr + n, fAdr + n + 1, static_cast<size_t>(fTop - n - 1) * 4);
    --fTop;
    return 0;
}

int16_t LStack::InsertBefore(int32_t n, uint32_t value) {
    if (n <= 0 || n >= fTop)
        return kStackBadArgument;
    // Growth comes before the move because it may change fAdr. An n equal to fTop is refused, so
    // adding at the end is left to Push.
    if (fTop >= fCapacite && Grow() != 0)
        return kStackFull;
    std::memmove(fAdr + n + 1, fAdr + n, static_cast<size_t>(fTop - n) * 4);
    fAdr[n] = value;
    ++fTop;
    return 0;
}

int16_t LStack::Swap(int32_t a, int32_t b) {
    if (a <= 0 || a >= fTop || b <= 0 || b >= fTop)
        return kStackBadArgument;
    std::swap(fAdr[a], fAdr[b]);
    return 0;
}
