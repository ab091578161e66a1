/*
 * Provides memory blocks in three layers over the platform's handles and pointers. TMemo owns one
 * handle and counts nested locks; the first lock fetches the address and the last unlock releases
 * it, and resizing or freeing is refused while a lock is held. TmpBuffer owns a plain pointer
 * block that it releases on destruction or on a new Init. DynBuffer hands out consecutive pieces
 * of a TMemo, keeping it locked between calls and unlocking it only to grow, tear down or start
 * again.
 */
#include "foundation/TMemo.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace pf = kiv::platform;

// Goes up when a block is obtained and down when it is freed, so it counts blocks held, not TMemo
// objects.
int32_t gTMemoCount = 0;

TMemo::TMemo() : fHandle(nullptr), fLockCount(0), fAddress(nullptr), fSize(0), fExtensible(false), fHaut(0) {}

TMemo::TMemo(TMemo* src) : TMemo() {
    Init(src);
}

TMemo::~TMemo() {
    // Free refuses a locked block, so any locks left must go first or the handle would leak.
    if (fLockCount > 0)
        UnlockAll();
    Free();
}

int16_t TMemo::Init(int32_t size) {
    if (fHandle != nullptr)
        return kMemoAllocated;
    if (size < 0)
        return kMemoNoMemory;
    pf::Handle h = pf::NewHandleClear(static_cast<std::size_t>(size));
    if (h == nullptr)
        return kMemoNoMemory;
    fHandle = h;
    fLockCount = 0;
    fAddress = nullptr;
    fSize = size;
    fExtensible = false;
    ++gTMemoCount;
    return 0;
}

int16_t TMemo::InitExtensible(int32_t size, int64_t reserve, int64_t attendu) {
    if (fHandle != nullptr)
        return kMemoAllocated;
    if (size < 0 || reserve < 0 || attendu < 0)
        return kMemoNoMemory;
    pf::Handle h = pf::NewHandleExtensible(static_cast<std::size_t>(size), static_cast<std::size_t>(reserve),
                                           static_cast<std::size_t>(attendu));
    if (h == nullptr)
        return kMemoNoMemory;
    fHandle = h;
    fLockCount = 0;
    // An extensible block's address is taken once here and kept until Free; locking and unlocking
    // leave it alone.
    fAddress = pf::HandleAddress(h);
    fSize = size;
    fExtensible = true;
    fHaut = size;
    ++gTMemoCount;
    return 0;
}

// Makes an independent copy of the bytes. The source may already be locked, since the lock taken
// here nests and is given back. An extensible source gives an extensible copy, with default
// reserve rather than the source's own.
int16_t TMemo::Init(TMemo* src) {
    if (src == nullptr || src->fHandle == nullptr)
        return kMemoNoBlock;
    int32_t size = 0;
    src->GetSize(&size);
    int16_t err = src->IsExtensible() ? InitExtensible(size) : Init(size);
    if (err != 0)
        return err;
    void* from = nullptr;
    void* to = nullptr;
    src->Lock(&from);
    Lock(&to);
    if (size > 0)
        std::memcpy(to, from, static_cast<std::size_t>(size));
    Unlock();
    src->Unlock();
    return 0;
}

int16_t TMemo::LockLent(void** address) {
    if (fHandle == nullptr)
        return kMemoNoBlock;
    // Only the first lock reaches the platform; nested ones just raise the count and return the
    // stored address.
    if (fLockCount <= 0) {
        fLockCount = 0;
        pf::HLock(fHandle);
        if (!fExtensible)
            fAddress = pf::HandleAddress(fHandle);
    }
    ++fLockCount;
    if (address != nullptr)
        *address = fAddress;
    return 0;
}

// The counts never go below 0: a surplus unlock leaves the block unlocked
// rather than making the next Lock skip the platform lock.
int16_t TMemo::UnlockLent() {
    if (fHandle == nullptr)
        return kMemoNoBlock;
    if (fLockCount <= 1) {
        Released();
    } else {
        --fLockCount;
    }
    return 0;
}

int16_t TMemo::Unlock(int32_t n) {
    if (fHandle == nullptr)
        return kMemoNoBlock;
    if (n <= 0)
        return 0;
    if (n >= fLockCount) {
        Released();
    } else {
        fLockCount -= n;
    }
    return 0;
}

int16_t TMemo::UnlockAll() {
    if (fHandle == nullptr)
        return kMemoNoBlock;
    Released();
    return 0;
}

// Drops every lock at once, whatever the count. A block that is not extensible forgets its
// address, so the next first lock looks it up again.
void TMemo::Released() {
    fLockCount = 0;
    pf::HUnlock(fHandle);
    if (!fExtensible)
        fAddress = nullptr;
}

int16_t TMemo::Resize(int32_t size) {
    if (fHandle == nullptr)
        return kMemoNoBlock;
    if (fLockCount != 0)
        return kMemoLocked;
    return ResizeInPlace(size);
}

// Resizes without looking at the lock count, unlike Resize, and leaves fAddress untouched. Bytes
// gained read as zero; on failure the old size stands.
int16_t TMemo::ResizeInPlace(int32_t size) {
    if (fHandle == nullptr)
        return kMemoNoBlock;
    if (size < 0)
        return kMemoNoMemory;
    std::size_t old = static_cast<std::size_t>(fSize);
    if (pf::SetHandleSize(fHandle, static_cast<std::size_t>(size)) != pf::noErr)
        return kMemoNoMemory;
    fSize = size;
    if (static_cast<std::size_t>(size) > old) {
        std::size_t clear = static_cast<std::size_t>(size);
        if (fExtensible) {
            // Bytes beyond the largest size ever held are fresh zero pages.
            clear = std::min(clear, static_cast<std::size_t>(std::max(fHaut, int32_t(0))));
            fHaut = std::max(fHaut, size);
        }
        if (clear > old)
            std::memset(static_cast<char*>(pf::HandleAddress(fHandle)) + old, 0, clear - old);
    }
    return 0;
}

// Locks and addresses travel with their block, so a pointer obtained by locking now belongs to the
// other object's lock count.
void TMemo::Swap(TMemo& other) {
    std::swap(fHandle, other.fHandle);
    std::swap(fLockCount, other.fLockCount);
    std::swap(fAddress, other.fAddress);
    std::swap(fSize, other.fSize);
    std::swap(fExtensible, other.fExtensible);
    std::swap(fHaut, other.fHaut);
}

bool TMemo::IsExtensible() const {
    return fHandle != nullptr && fExtensible;
}

int16_t TMemo::Free() {
    if (fHandle == nullptr)
        return 0;
    if (fLockCount != 0)
        return kMemoLocked;
    pf::HUnlock(fHandle);
    int16_t err = pf::DisposeHandle(fHandle);
    // The object becomes empty even when the platform reports a disposal error, so it can be
    // initialised again.
    fHandle = nullptr;
    fAddress = nullptr;
    fSize = 0;
    fExtensible = false;
    fHaut = 0;
    --gTMemoCount;
    return err != pf::noErr ? kMemoDisposeError : 0;
}

int16_t TMemo::GetMaxMem(int32_t* size) const {
    if (size != nullptr)
        *size = MemoireDisponible(1);
    return 0;
}

// TmpBuffer

TmpBuffer::TmpBuffer() : fPtr(nullptr) {}

TmpBuffer::TmpBuffer(int32_t size) : fPtr(nullptr) {
    Init(size);
}

TmpBuffer::~TmpBuffer() {
    Release();
}

void TmpBuffer::Release() {
    if (fPtr != nullptr)
        pf::DisposePtr(fPtr);
    fPtr = nullptr;
}

void* TmpBuffer::Init(int32_t size) {
    Release();
    if (size < 0)
        return nullptr;
    fPtr = pf::NewPtrClear(static_cast<std::size_t>(size));
    return fPtr;
}

// Halves the request until an allocation succeeds: 1000, 500, 250 and so on, ending at 0 at the
// latest. The caller must ask GetTaille for the size obtained.
void* TmpBuffer::InitPossible(int32_t size) {
    for (;;) {
        if (Init(size) != nullptr || size <= 0)
            return fPtr;
        size >>= 1;
    }
}

int32_t TmpBuffer::GetTaille() const {
    return fPtr == nullptr ? 0 : static_cast<int32_t>(pf::GetPtrSize(fPtr));
}

// DynBuffer

DynBuffer::DynBuffer() : fMemo(nullptr), fAdresse(nullptr), fAlloue(0), fUtilise(0), fPas(0) {}

DynBuffer::~DynBuffer() {
    if (fMemo != nullptr && fAdresse != nullptr)
        fMemo->Unlock();
    delete fMemo;
    fMemo = nullptr;
    fAdresse = nullptr;
    fAlloue = fUtilise = fPas = 0;
}

int16_t DynBuffer::Init(int32_t initial, int32_t step, bool geometric) {
    if (fMemo != nullptr && fAdresse != nullptr) {
        int16_t err = fMemo->Unlock();
        if (err != 0)
            return err;
        fAdresse = nullptr;
    }
    delete fMemo;
    fAlloue = fUtilise = fPas = 0;
    fMemo = new TMemo;
    if (fMemo == nullptr)
        return kMemoNoMemory;
    int16_t err = fMemo->Init(initial);
    if (err != 0)
        return err;
    fAlloue = initial;
    fUtilise = 0;
    fPas = step != 0 ? step : initial;
    fGeometrique = geometric;
    return 0;
}

// A non-null fAdresse means this object holds one lock on the block, so repeated calls do not add
// locks.
void* DynBuffer::GetAdresse() {
    if (fMemo == nullptr)
        return nullptr;
    if (fAdresse == nullptr && fMemo->Lock(&fAdresse) != 0)
        fAdresse = nullptr;
    return fAdresse;
}

// Returns the next n bytes, or null on failure. Growth may move the block, so pointers handed out
// earlier must not be kept across a call; offsets remain valid.
void* DynBuffer::Nouveau(int32_t n) {
    if (fMemo == nullptr || n < 0)
        return nullptr;
    if (fAdresse == nullptr) {
        if (fMemo->Lock(&fAdresse) != 0)
            return nullptr;
    }
    // The comparison is strict: with 100 allocated and 90 used, asking for 10 already grows the
    // block.
    if (static_cast<int64_t>(fUtilise) + n < fAlloue) {
        char* p = fAdresse + fUtilise;
        fUtilise += n;
        return p;
    }
    fMemo->Unlock();
    fAdresse = nullptr;
    // Growth is at least n and at least fPas, and in geometric mode at least half the current
    // size: 1000 allocated with a step of 100 grows to 1500.
    int64_t pas = n > fPas ? n : fPas;
    if (fGeometrique && pas < fAlloue / 2)
        pas = fAlloue / 2;
    int64_t grown = static_cast<int64_t>(fAlloue) + pas;
    // Near the 32-bit limit the geometric step could overshoot although the request itself fits,
    // so the size is capped instead of failing.
    if (fGeometrique && grown > INT32_MAX && static_cast<int64_t>(fUtilise) + n < INT32_MAX)
        grown = INT32_MAX;
    if (grown > INT32_MAX || fMemo->Resize(static_cast<int32_t>(grown)) != 0)
        return nullptr;
    fAlloue = static_cast<int32_t>(grown);
    if (fMemo->Lock(&fAdresse) != 0) {
        fAdresse = nullptr;
        return nullptr;
    }
    char* p = fAdresse + fUtilise;
    fUtilise += n;
    return p;
}
