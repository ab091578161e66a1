// Growable stacks kept in locked memory blocks. A stack's block stays locked
// from InitStack to destruction; growing it unlocks, resizes and locks it
// again, so addresses obtained from a stack are valid only until the next
// push.
//
// Codes: 0 success, -1 bad argument (null, zero size, number out of range),
// -2 full (no growth step, or growth failed), -3 empty; InitStack returns the
// TMemo code.
#pragma once

#include <cstdint>

#include "foundation/TMemo.h"
#include "foundation/TObject.h"

inline constexpr int16_t kStackBadArgument = -1;
inline constexpr int16_t kStackFull = -2;
inline constexpr int16_t kStackEmpty = -3;

// Stack of entries of one fixed size.
class SStack : public TObject {
public:
    SStack();
    ~SStack();
    SStack(const SStack&) = delete;
    SStack& operator=(const SStack&) = delete;

    int16_t InitStack(int32_t entrySize, int32_t capacity, int32_t step);
    int16_t Push(const void* entry);
    int16_t Pop(void* out);
    int16_t GetTop(void* out);
    void Empty();
    // Reverses the order of the entries and toggles the reversed flag.
    int16_t Revert();

    int32_t GetNbElem() const { return fNb; }
    int32_t GetCapacite() const { return fCapacite; }
    int32_t GetTailleElem() const { return fTaille; }
    int32_t GetUtilise() const { return fUtilise; }
    bool IsReversed() const { return fReverse != 0; }
    // Address of entry n (from 0) in the locked block; null beyond the count.
    void* RawGetElem(int32_t n) const;
    bool HasBlock() const { return fAdr != nullptr; }

private:
    TMemo fMemo;
    int32_t fTaille;
    int32_t fCapacite;
    int32_t fPas;
    int32_t fNb;
    char* fAdr;
    int32_t fUtilise;
    uint8_t fReverse;
};

// Grows a locked block to `size` bytes: unlock, resize, lock again. On
// failure the block is locked again at its old size; `address` always holds
// the locked address. Shared by the stacks.
int16_t GrowLockedMemo(TMemo& memo, int32_t size, char** address);
