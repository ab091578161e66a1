// Relocatable memory block with a counted lock, and two plain buffers.
//
// A pointer into a TMemo block is valid only while the block is locked. Any
// number of users may lock the same block: the platform lock is taken on the
// first and released when the count returns to 0.
#pragma once

#include <cstdint>

#include "foundation/TObject.h"

// Result codes of TMemo (0 = success).
constexpr int16_t kMemoNoMemory = 512;     // allocation or resize failed
constexpr int16_t kMemoDisposeError = 514; // the platform failed to dispose of the block
constexpr int16_t kMemoAllocated = 515;    // Init on a TMemo that has a block
constexpr int16_t kMemoNoBlock = 516;      // the TMemo has no block
constexpr int16_t kMemoLocked = 517;       // the block is locked

class TMemo : public TObject {
public:
    TMemo();
    explicit TMemo(TMemo* src);
    ~TMemo();
    TMemo(const TMemo&) = delete;
    TMemo& operator=(const TMemo&) = delete;

    // Cleared block of `size` bytes: 515 with a block already, 512 when short.
    int16_t Init(int32_t size);
    // This block becomes a copy of src's (an extensible source gives an
    // extensible copy): 516 when src has no block.
    int16_t Init(TMemo* src);
    // Cleared block that grows without moving, even while locked, up to
    // `reserve` bytes (see ResizeInPlace); `attendu`, the size it is
    // expected to reach soon, if known.
    int16_t InitExtensible(int32_t size, int64_t reserve = kDefaultReserve, int64_t attendu = 0);

    // A block already locked is locked once more inline.
    int16_t Lock(void** address) {
        if (fHandle != nullptr && fLockCount > 0) {
            ++fLockCount;
            if (address != nullptr)
                *address = fAddress;
            return 0;
        }
        return LockLent(address);
    }
    template <class T>
    int16_t Lock(T** address) {
        void* p = nullptr;
        int16_t err = Lock(&p);
        *address = static_cast<T*>(p);
        return err;
    }
    int16_t Unlock() {
        if (fHandle != nullptr && fLockCount > 1) {
            --fLockCount;
            return 0;
        }
        return UnlockLent();
    }
    int16_t Unlock(int32_t n);
    int16_t UnlockAll();

    // 517 while locked; the bytes added are zero; 512 when refused.
    int16_t Resize(int32_t size);
    // Changes the size of an extensible block without moving it, locked or
    // not; bytes added are zero. 512 beyond the reservation or for a block
    // that is not extensible and would have to move while locked.
    int16_t ResizeInPlace(int32_t size);
    bool IsExtensible() const;

    // 0 without block; 517 while locked; 514 on a platform error.
    int16_t Free();
    int16_t GetSize(int32_t* size) const {
        if (fHandle == nullptr)
            return kMemoNoBlock;
        if (size != nullptr)
            *size = fSize;
        return 0;
    }
    int16_t GetMaxMem(int32_t* size) const;

    // Exchanges blocks and lock counts with another TMemo.
    void Swap(TMemo& other);

    bool HasBlock() const { return fHandle != nullptr; }
    int32_t GetLockCount() const { return fLockCount; }
    bool IsLocked() const { return fLockCount > 0; }

    static constexpr int64_t kDefaultReserve = int64_t(1) << 30;

private:
    void Released();
    int16_t LockLent(void** address);
    int16_t UnlockLent();

    kiv::platform::Handle fHandle;
    int32_t fLockCount;
    // Kept beside the handle so that the frequent calls need no look-up:
    // the address while locked (always, for an extensible block, which
    // never moves), the size, and whether the block is extensible.
    void* fAddress;
    int32_t fSize;
    bool fExtensible;
    // Extensible block: the largest size it has had. Its pages beyond were
    // never part of the block and are still the zero pages it was mapped
    // with, so growing past it needs no clearing.
    int32_t fHaut;
};

// Number of live TMemo blocks.
extern int32_t gTMemoCount;

// Cleared non-relocatable scratch block.
class TmpBuffer {
public:
    TmpBuffer();
    explicit TmpBuffer(int32_t size);
    ~TmpBuffer();
    TmpBuffer(const TmpBuffer&) = delete;
    TmpBuffer& operator=(const TmpBuffer&) = delete;

    // Allocates a cleared block (an earlier one is released); null on failure.
    void* Init(int32_t size);
    // The largest cleared block it can get: size, then half, and so on down
    // to 0.
    void* InitPossible(int32_t size);
    void* GetPtr() const { return fPtr; }
    int32_t GetTaille() const;

private:
    void Release();
    void* fPtr;
};

// Growable block that hands out consecutive pieces.
class DynBuffer {
public:
    DynBuffer();
    ~DynBuffer();
    DynBuffer(const DynBuffer&) = delete;
    DynBuffer& operator=(const DynBuffer&) = delete;

    // A growing buffer grows by its step, or, when `geometric`, by at least
    // half of what it holds, so that filling it costs time in proportion to
    // its size whatever the step.
    int16_t Init(int32_t initial, int32_t step, bool geometric = false);
    // Address of n fresh bytes at the used end, or null. Addresses handed out
    // before a growth are no longer valid after it.
    void* Nouveau(int32_t n);
    // The first byte (valid until the next growth); null without block.
    void* GetAdresse();

    int32_t GetAlloue() const { return fAlloue; }
    int32_t GetUtilise() const { return fUtilise; }

private:
    TMemo* fMemo;
    char* fAdresse;
    int32_t fAlloue;
    int32_t fUtilise;
    int32_t fPas;
    bool fGeometrique = false;
};
