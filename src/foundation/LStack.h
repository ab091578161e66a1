// Stack of unsigned 32-bit values, also read by number as the size table of
// DStack (value 0 being its sentinel).
#pragma once

#include <cstdint>

#include "foundation/SStack.h"

class LStack : public TObject {
public:
    LStack();
    ~LStack();
    LStack(const LStack&) = delete;
    LStack& operator=(const LStack&) = delete;

    int16_t InitStack(int32_t capacity, int32_t step);
    int16_t Push(uint32_t value);
    int16_t Pop(uint32_t* value);
    int16_t GetTop(uint32_t* value);
    void Empty();
    int16_t Revert() { return kStackBadArgument; }

    int32_t GetNbElem() const { return fTop; }
    // Value n; 0 for 0 and beyond the top.
    uint32_t ElemSize(int32_t n) const;
    // The sum of values 1 to n - 1; 0 out of range.
    uint32_t ElemOffset(int32_t n) const;
    // Removes value n (1 to top - 1); the values behind it move down.
    int16_t Kill(int32_t n);
    // Inserts before value n (1 to top - 1).
    int16_t InsertBefore(int32_t n, uint32_t value);
    int16_t Swap(int32_t a, int32_t b);

private:
    int16_t Grow();

    TMemo fMemo;
    int32_t fCapacite;
    int32_t fPas;
    int32_t fTop;
    uint32_t* fAdr;
    uint8_t fFlag;
};
