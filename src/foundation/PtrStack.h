// Stack of pointers. Slot 0 always holds null and is not an entry: the top
// starts at 1 and entries are numbered from 1.
#pragma once

#include <cstdint>

#include "foundation/SStack.h"

class PtrStack : public TObject {
public:
    PtrStack();
    ~PtrStack();
    PtrStack(const PtrStack&) = delete;
    PtrStack& operator=(const PtrStack&) = delete;

    // A block of capacity + 1 slots; entries 1 to capacity - 1 can be filled
    // before the stack counts as full.
    int16_t InitStack(int32_t capacity, int32_t step);
    // A null pointer is ignored (0).
    int16_t Push(void* p);
    int16_t Pop(void** p);
    // The number of the first entry equal to p; 0 when none or for null.
    int32_t FindPtrIdx(const void* p) const;
    // Replaces every entry equal to `from` by `to`.
    void SetTo(const void* from, void* to);
    // Moves the non-null entries down over the null ones, keeping their
    // order, and lowers the top past trailing null entries.
    void Compact();
    void Empty();
    int16_t Revert() { return kStackBadArgument; }

    // One past the last entry.
    int32_t GetTop() const { return fTop; }
    // Entry n (1 to top - 1); null otherwise.
    void* GetElem(int32_t n) const;

private:
    TMemo fMemo;
    int32_t fCapacite;
    int32_t fPas;
    int32_t fTop;
    void** fAdr;
};
