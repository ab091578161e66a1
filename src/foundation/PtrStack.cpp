/*
 * Stores pointers in one locked memory block that grows by a fixed step. InitStack must succeed
 * before anything can be pushed; until then a push of a real pointer is refused and the other
 * operations find nothing to work on. Searches and replacements run from entry 1 up to the top.
 */
#include "foundation/PtrStack.h"

PtrStack::PtrStack() : fCapacite(0), fPas(0), fTop(0), fAdr(nullptr) {}

PtrStack::~PtrStack() {
    if (fMemo.HasBlock()) {
        fMemo.UnlockAll();
        fMemo.Free();
    }
}

int16_t PtrStack::InitStack(int32_t capacity, int32_t step) {
    constexpr int32_t slot = static_cast<int32_t>(sizeof(void*));
    // The strict bound leaves room for the extra slot 0, so (capacity + 1) * slot still fits in 32
    // bits.
    if (capacity <= 0 || step < 0 || capacity >= INT32_MAX / slot)
        return kStackBadArgument;
    int16_t err = fMemo.Init((capacity + 1) * slot);
    if (err != 0)
        return err;
    err = fMemo.Lock(&fAdr);
    if (err != 0)
        return err;
    fCapacite = capacity;
    fPas = step;
    fTop = 1;
    fAdr[0] = nullptr;
    return 0;
}

int16_t PtrStack::Push(void* p) {
    if (p == nullptr)
        return 0;
    if (fAdr == nullptr)
        return kStackBadArgument;
    // With capacity 4, pushes fill slots 1, 2 and 3; the next one finds the top at 4 and has to
    // grow.
    if (fTop >= fCapacite) {
        constexpr int32_t slot = static_cast<int32_t>(sizeof(void*));
        if (fPas == 0 || int64_t(fCapacite) + fPas >= INT32_MAX / slot)
            return kStackFull;
        char* address = nullptr;
        const int16_t err = GrowLockedMemo(fMemo, (fCapacite + fPas + 1) * slot, &address);
        // Taken over even when growing failed, because the block was unlocked and locked again in
        // between.
        fAdr = reinterpret_cast<void**>(address);
        if (err != 0)
            return kStackFull;
        fCapacite += fPas;
    }
    fAdr[fTop++] = p;
    return 0;
}

int16_t PtrStack::Pop(void** p) {
    if (fTop <= 1)
        return kStackEmpty;
    --fTop;
    if (p != nullptr)
        *p = fAdr[fTop];
    fAdr[fTop] = nullptr;
    return 0;
}

int32_t PtrStack::FindPtrIdx(const void* p) const {
    if (p == nullptr)
        return 0;
    for (int32_t i = 1; i < fTop; ++i)
        if (fAdr[i] == p)
            return i;
    return 0;
}

void PtrStack::SetTo(const void* from, void* to) {
    for (int32_t i = 1; i < fTop; ++i)
        if (fAdr[i] == from)
            fAdr[i] = to;
}

void PtrStack::Compact() {
    if (fAdr == nullptr)
        return;
    int32_t w = 1;
    // The write index cannot pass the read index, so nothing unread is overwritten: A, null, B
    // becomes A, B and the top drops from 4 to 3.
    for (int32_t r = 1; r < fTop; ++r)
        if (fAdr[r] != nullptr)
            fAdr[w++] = fAdr[r];
    for (int32_t i = w; i < fTop; ++i)
        fAdr[i] = nullptr;
    fTop = w;
}

void PtrStack::Empty() {
    if (fAdr == nullptr)
        return;
    fTop = 1;
    fAdr[0] = nullptr;
}

void* PtrStack::GetElem(int32_t n) const {
    if (n <= 0 || n >= fTop)
        return nullptr;
    return fAdr[n];
}
