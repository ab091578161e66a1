/*
 * Stores entries of varying size end to end in one memory block, with their sizes in a parallel
 * LStack. InitStack must succeed before entries can be added; it locks the block, and fAdr holds
 * its address. Additions go through Reserve, which enlarges the block when needed and may change
 * fAdr. Each operation keeps fNb, fUtilise and fTailleTop in step with the size stack, and Pop and
 * GetTop compare them before copying. fTailleMax records the largest entry since InitStack and
 * doesn't shrink when entries go.
 */
#include "foundation/DStack.h"

#include <cstring>
#include <vector>

bool gDStackStatic = false;

DStack::DStack()
    : fTailles(nullptr), fTailleTop(0), fTailleMoyenne(0), fTailleMax(0), fAlloue(0), fPas(0),
      fNb(0), fAdr(nullptr), fUtilise(0) {}

DStack::~DStack() {
    delete fTailles;
    // InitStack leaves the block locked for the life of the stack, so it is unlocked before being
    // freed.
    if (fMemo.HasBlock()) {
        fMemo.UnlockAll();
        fMemo.Free();
    }
}

int16_t DStack::InitStack(int32_t averageSize, int32_t capacity, int32_t step) {
    if (averageSize < 0 || capacity <= 0 || step < 0 || fTailles != nullptr)
        return kStackBadArgument;
    if (averageSize == 0)
        averageSize = 20;
    // Computed in 64 bits because the product becomes a 32-bit byte count below. Entries share
    // these bytes: 20 entries averaging 20 bytes get 400, however they are divided up.
    if (int64_t(averageSize) * capacity > INT32_MAX)
        return kStackBadArgument;
    fTailles = new LStack;
    if (fTailles == nullptr)
        return kMemoNoMemory;
    int16_t err = fTailles->InitStack(capacity, step);
    if (err != 0) {
        delete fTailles;
        fTailles = nullptr;
        return err;
    }
    err = fMemo.Init(averageSize * capacity);
    if (err == 0)
        err = fMemo.Lock(&fAdr);
    // Setting fTailles back to null returns the object to its uninitialised state, which the check
    // at the top requires for another attempt.
    if (err != 0) {
        delete fTailles;
        fTailles = nullptr;
        fMemo.Free();
        fAdr = nullptr;
        return err;
    }
    fTailles->Push(0);  // value 0: the sentinel, so that value n sizes entry n
    fTailleMoyenne = averageSize;
    fAlloue = averageSize * capacity;
    fPas = step;
    fNb = 0;
    fUtilise = 0;
    fTailleTop = 0;
    fTailleMax = 0;
    return 0;
}

int16_t DStack::Reserve(int32_t size) {
    if (int64_t(fUtilise) + size <= fAlloue)
        return 0;
    // A step of 0 fixes the byte capacity for good.
    if (fPas == 0)
        return kStackFull;
    const int64_t byStep = int64_t(fPas) * fTailleMoyenne;
    // Grows by the step or by the entry, whichever is larger. With 400 bytes allocated, 390 used,
    // a step of 10 and an average of 20, adding 50 bytes grows the block by 200 to 600.
    const int64_t grown = int64_t(fAlloue) + (size > byStep ? size : byStep);
    if (grown > INT32_MAX)
        return kStackFull;
    if (GrowLockedMemo(fMemo, static_cast<int32_t>(grown), &fAdr) != 0)
        return kStackFull;
    fAlloue = static_cast<int32_t>(grown);
    if (int64_t(fUtilise) + size > fAlloue)
        return kStackFull;
    return 0;
}

// Adds an entry whose bytes the caller fills in through the returned address; UndoReserve takes it
// back. The address holds only until the block grows or entries move.
void* DStack::RawReserve(int32_t size) {
    if (size <= 0 || fTailles == nullptr)
        return nullptr;
    if (fTailles->Push(static_cast<uint32_t>(size)) != 0)
        return nullptr;
    // The size was pushed first, so it is popped again on failure; otherwise the size stack would
    // hold one value more than fNb counts.
    if (Reserve(size) != 0) {
        fTailles->Pop(nullptr);
        return nullptr;
    }
    char* at = fAdr + fUtilise;
    ++fNb;
    fUtilise += size;
    fTailleTop = size;
    if (size > fTailleMax)
        fTailleMax = size;
    return at;
}

int16_t DStack::Push(const void* data, int32_t size) {
    if (data == nullptr || size < 0 || fTailles == nullptr)
        return kStackBadArgument;
    // Size 0 means a zero-terminated text, stored with its terminator: "abc" takes 4 bytes. An
    // empty text is refused.
    if (size == 0) {
        const size_t length = std::strlen(static_cast<const char*>(data));
        if (length == 0 || length >= INT32_MAX)
            return kStackBadArgument;
        size = static_cast<int32_t>(length + 1);
    }
    if (fTailles->Push(static_cast<uint32_t>(size)) != 0)
        return kStackFull;
    if (Reserve(size) != 0) {
        fTailles->Pop(nullptr);
        return kStackFull;
    }
    std::memcpy(fAdr + fUtilise, data, static_cast<size_t>(size));
    ++fNb;
    fUtilise += size;
    fTailleTop = size;
    if (size > fTailleMax)
        fTailleMax = size;
    return 0;
}

int16_t DStack::UndoReserve() {
    if (fNb == 0 || fTailles == nullptr)
        return kStackEmpty;
    uint32_t size = 0;
    fTailles->Pop(&size);
    --fNb;
    fUtilise -= static_cast<int32_t>(size);
    // When the last entry goes, fNb is 0 and this reads the sentinel, giving a top size of 0.
    fTailleTop = static_cast<int32_t>(fTailles->ElemSize(fNb));
    return 0;
}

int16_t DStack::Pop(void* out) {
    if (fNb == 0 || fTailles == nullptr)
        return kStackEmpty;
    uint32_t size = 0;
    // The size on the size stack must match fTailleTop and fit in the bytes used before it serves
    // as a copy length. A mismatch is reported as an empty stack and changes nothing.
    if (fTailles->GetTop(&size) != 0 || static_cast<int32_t>(size) != fTailleTop ||
        static_cast<int32_t>(size) > fUtilise)
        return kStackEmpty;
    // `out` needs room for the whole top entry, whose size ElemSize(fNb) gives; a null `out` just
    // discards it.
    if (out != nullptr)
        std::memcpy(out, fAdr + fUtilise - size, size);
    return UndoReserve();
}

int16_t DStack::GetTop(void* out) {
    if (out == nullptr)
        return kStackBadArgument;
    if (fNb == 0 || fTailles == nullptr)
        return kStackEmpty;
    uint32_t size = 0;
    if (fTailles->GetTop(&size) != 0 || static_cast<int32_t>(size) != fTailleTop ||
        static_cast<int32_t>(size) > fUtilise)
        return kStackEmpty;
    std::memcpy(out, fAdr + fUtilise - size, size);
    return 0;
}

void DStack::Empty() {
    if (fTailles == nullptr)
        return;
    fTailles->Empty();
    // The sentinel goes back in so that the next entry's size is again value 1. The block keeps
    // its capacity.
    fTailles->Push(0);
    fNb = 0;
    fUtilise = 0;
    fTailleTop = 0;
}

int32_t DStack::ElemSize(int32_t n) const {
    // No entry has size 0, so 0 clearly means that there is no entry n.
    if (n <= 0 || n > fNb || fTailles == nullptr)
        return 0;
    return static_cast<int32_t>(fTailles->ElemSize(n));
}

int32_t DStack::ElemOffset(int32_t n) const {
    if (n <= 0 || n > fNb || fTailles == nullptr)
        return 0;
    return static_cast<int32_t>(fTailles->ElemOffset(n));
}

void* DStack::RawGetElem(int32_t n) const {
    if (n <= 0 || n > fNb)
        return nullptr;
    const int32_t offset = ElemOffset(n);
    if (offset >= fUtilise)
        return nullptr;
    return fAdr + offset;
}

int16_t DStack::Kill(int32_t n) {
    if (n <= 0 || n > fNb)
        return kStackBadArgument;
    // Offset and size are read before the size stack drops entry n. With sizes 5, 3 and 4, killing
    // entry 2 moves the last 4 bytes from offset 8 to 5.
    const int32_t offset = ElemOffset(n);
    const int32_t size = ElemSize(n);
    std::memmove(fAdr + offset, fAdr + offset + size,
                 static_cast<size_t>(fUtilise - offset - size));
    fTailles->Kill(n);
    --fNb;
    fUtilise -= size;
    fTailleTop = ElemSize(fNb);
    return 0;
}

int16_t DStack::InsertBefore(int32_t n, const void* data, int32_t size) {
    if (n <= 0 || n > fNb || data == nullptr || size < 0)
        return kStackBadArgument;
    if (size == 0) {
        const size_t length = std::strlen(static_cast<const char*>(data));
        if (length == 0 || length >= INT32_MAX)
            return kStackBadArgument;
        size = static_cast<int32_t>(length + 1);
    }
    // Room is made before the size goes in, so if either step fails no entry has been added,
    // though the block may have grown.
    if (Reserve(size) != 0)
        return kStackFull;
    if (fTailles->InsertBefore(n, static_cast<uint32_t>(size)) != 0)
        return kStackFull;
    const int32_t offset = ElemOffset(n);
    std::memmove(fAdr + offset + size, fAdr + offset, static_cast<size_t>(fUtilise - offset));
    std::memcpy(fAdr + offset, data, static_cast<size_t>(size));
    ++fNb;
    // fTailleTop stays as it is, because the new entry goes before an existing one and so never
    // becomes the top.
    fUtilise += size;
    if (size > fTailleMax)
        fTailleMax = size;
    return 0;
}

int16_t DStack::Swap(int32_t a, int32_t b) {
    if (a <= 0 || a > fNb || b <= 0 || b > fNb)
        return kStackBadArgument;
    if (a == b)
        return 0;
    if (a > b)
        std::swap(a, b);
    // The span from entry a to entry b becomes b, what lay between, a.
    const int32_t offA = ElemOffset(a), sizeA = ElemSize(a);
    const int32_t offB = ElemOffset(b), sizeB = ElemSize(b);
    const int32_t between = offB - (offA + sizeA);
    // The copy is needed because entries of different sizes shift what lies between them: swapping
    // the first and last of "AABBBCCCCC", sizes 2, 3 and 5, gives "CCCCCBBBAA".
    std::vector<char> span(fAdr + offA, fAdr + offB + sizeB);
    char* w = fAdr + offA;
    std::memcpy(w, span.data() + (offB - offA), static_cast<size_t>(sizeB));
    std::memcpy(w + sizeB, span.data() + sizeA, static_cast<size_t>(between));
    std::memcpy(w + sizeB + between, span.data(), static_cast<size_t>(sizeA));
    fTailles->Swap(a, b);
    fTailleTop = ElemSize(fNb);
    return 0;
}

int16_t DStack::StaticInitializer(DStack* stack) {
    if (stack == nullptr || stack->HasBlock() || gDStackStatic)
        return 0;
    // While InitStack runs, the flag makes a nested call return 0 at once. The stack starts with
    // 400 bytes and grows by at least 200.
    gDStackStatic = true;
    const int16_t err = stack->InitStack(20, 20, 10);
    gDStackStatic = false;
    return err;
}
