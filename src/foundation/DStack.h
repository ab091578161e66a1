// Stack of entries of varying size (C strings among them), packed in push
// order in one locked block, with their sizes in an LStack whose value n is
// the size of entry n.
#pragma once

#include <cstdint>

#include "foundation/LStack.h"
#include "foundation/SStack.h"

class DStack : public TObject {
public:
    DStack();
    ~DStack();
    DStack(const DStack&) = delete;
    DStack& operator=(const DStack&) = delete;

    // Room for `capacity` entries of `averageSize` bytes (20 when 0).
    int16_t InitStack(int32_t averageSize, int32_t capacity, int32_t step);
    // A size of 0 pushes the C string `data` with its terminator.
    int16_t Push(const void* data, int32_t size);
    int16_t Pop(void* out);
    int16_t GetTop(void* out);
    void Empty();
    int16_t Revert() { return kStackBadArgument; }

    // Address of entry n (from 1) in the locked block; null out of range.
    void* RawGetElem(int32_t n) const;
    int32_t ElemSize(int32_t n) const;
    int32_t ElemOffset(int32_t n) const;
    // Pushes an entry of `size` bytes without copying; its address, or null.
    void* RawReserve(int32_t size);
    int16_t UndoReserve();

    int16_t Kill(int32_t n);
    int16_t InsertBefore(int32_t n, const void* data, int32_t size);
    int16_t Swap(int32_t a, int32_t b);

    // Gives a stack without data block its default block (20 entries of 20
    // bytes, growing by 10).
    static int16_t StaticInitializer(DStack* stack);

    int32_t GetNbElem() const { return fNb; }
    int32_t GetUtilise() const { return fUtilise; }
    int32_t GetAlloue() const { return fAlloue; }
    int32_t GetTailleMax() const { return fTailleMax; }
    int32_t GetTailleTop() const { return fTailleTop; }
    bool HasBlock() const { return fAdr != nullptr; }
    // The start of the data (entry 1).
    char* GetData() const { return fAdr; }

private:
    // Makes room for `size` more bytes; -2 when it cannot.
    int16_t Reserve(int32_t size);

    TMemo fMemo;
    LStack* fTailles;
    int32_t fTailleTop;
    int32_t fTailleMoyenne;
    int32_t fTailleMax;
    int32_t fAlloue;
    int32_t fPas;
    int32_t fNb;
    char* fAdr;
    int32_t fUtilise;
};

// Set while StaticInitializer runs.
extern bool gDStackStatic;
