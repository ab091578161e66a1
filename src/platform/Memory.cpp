#include "platform/Memory.h"

#include "platform/PagesGardees.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace kiv::platform {

struct HandleRecord {
    void* address = nullptr;
    std::size_t size = 0;      // logical size
    std::size_t capacity = 0;  // bytes usable without moving
    std::size_t reserved = 0;  // extensible: address space reserved
    int32_t locks = 0;
    bool extensible = false;
    bool grandesPages = false;  // extensible: its far part asked for huge pages
    std::size_t haut = 0;       // extensible: bytes from its start that may have been written
    bool gardable = false;      // extensible: made to grow large; its pages may serve the next such
};

namespace {

struct State {
    std::unordered_set<HandleRecord*> handles;
    std::unordered_map<void*, std::size_t> pointers;
    std::size_t inUse = 0;
    std::size_t budget = std::numeric_limits<std::size_t>::max();
    int16_t lastError = noErr;
    DisposeObserver observer = nullptr;
};

State& S() {
    static State* state = new State;  // never destroyed: blocks may outlive statics
    return *state;
}

std::size_t PageSize() {
    static const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return page;
}

std::size_t RoundToPage(std::size_t n) {
    std::size_t page = PageSize();
    if (n > std::numeric_limits<std::size_t>::max() - page)
        return 0;
    return (n + page - 1) / page * page;
}

bool Affordable(std::size_t extra) {
    State& s = S();
    return extra <= s.budget && s.inUse <= s.budget - extra;
}

int16_t SetError(int16_t code) {
    S().lastError = code;
    return code;
}

// The last handles found, so that the hot loops of the lists skip the
// table look-up; a disposed handle is dropped from it.
Handle gRecent[2] = {nullptr, nullptr};

bool Known(Handle h) {
    if (h == nullptr)
        return false;
    if (h == gRecent[0] || h == gRecent[1])
        return true;
    if (S().handles.count(h) == 0)
        return false;
    gRecent[1] = gRecent[0];
    gRecent[0] = h;
    return true;
}

void Forget(Handle h) {
    for (Handle& r : gRecent)
        if (r == h)
            r = nullptr;
}

// Gives the pages of an extensible block past `want` bytes (a page
// boundary within its capacity) back to the system.
void Decommit(HandleRecord* r, std::size_t want) {
    char* base = static_cast<char*>(r->address);
    madvise(base + want, r->capacity - want, MADV_DONTNEED);
    mprotect(base + want, r->capacity - want, PROT_NONE);
    r->capacity = want;
    r->haut = std::min(r->haut, want);
}

// Commits the pages of an extensible block up to `size` bytes.
bool Commit(HandleRecord* r, std::size_t size) {
    std::size_t want = RoundToPage(size == 0 ? 1 : size);
    if (want == 0 || want > r->reserved)
        return false;
    char* base = static_cast<char*>(r->address);
    if (want > r->capacity) {
        const std::size_t avant = r->capacity;
        // A block that grows a little at a time (a list filled record by
        // record) commits ahead, a quarter of its size and at least 64 KB, so
        // that it does not ask the system at every page. Committed pages take
        // no memory until they are written.
        const std::size_t step = std::max<std::size_t>(r->capacity / 4, std::size_t(64) << 10);
        const std::size_t ahead = r->capacity + step <= r->reserved ? r->capacity + step : r->reserved;
        want = std::max(want, RoundToPage(ahead));
        if (want > r->reserved)
            want = r->reserved;
        if (mprotect(base + r->capacity, want - r->capacity, PROT_READ | PROT_WRITE) != 0)
            return false;
        r->capacity = want;
        // A block grown past 8 MB (the elements of a large drawing) takes
        // the rest of its reservation in huge pages where the system has
        // them: a fault every 2 MB rather than every page. The small blocks
        // and the first 8 MB of a block that grows keep ordinary pages; a
        // block asked for more than 8 MB at once (a list told beforehand what
        // it will hold) takes huge pages from its start.
        constexpr std::size_t kGrand = std::size_t(8) << 20;
        // A large block made otherwise than to take released pages: those
        // kept go back to the system rather than stay beside it.
        if (!r->gardable && avant <= kGrand && want > kGrand)
            PagesGardees::Instance().Abandonner();
        if (!r->grandesPages && want > kGrand && r->reserved > kGrand) {
            r->grandesPages = true;
            const std::size_t depuis = size > avant + kGrand ? 0 : kGrand;
            const std::uintptr_t debut = (reinterpret_cast<std::uintptr_t>(base) + depuis + (std::size_t(2) << 20) - 1) &
                                         ~((std::uintptr_t(2) << 20) - 1);
            const std::uintptr_t fin = reinterpret_cast<std::uintptr_t>(base) + r->reserved;
            if (debut < fin)
                madvise(reinterpret_cast<void*>(debut), fin - debut, MADV_HUGEPAGE);
        }
    } else if (size < r->size && want < r->capacity) {
        Decommit(r, want);
    }
    return true;
}

// Zeroed storage for `size` bytes (at least one) within the budget; null
// with memFullErr set when there is none. The caller sets noErr once done.
void* AllocateClear(std::size_t size) {
    if (!Affordable(size)) {
        SetError(memFullErr);
        return nullptr;
    }
    void* p = std::calloc(size == 0 ? 1 : size, 1);
    if (p == nullptr)
        SetError(memFullErr);
    return p;
}

void SetLocks(Handle h, int32_t locks) {
    if (!Known(h)) {
        SetError(nilHandleErr);
        return;
    }
    h->locks = locks;
    SetError(noErr);
}

}  // namespace

Handle NewHandleClear(std::size_t size) {
    void* p = AllocateClear(size);
    if (p == nullptr)
        return nullptr;
    auto* r = new HandleRecord;
    r->address = p;
    r->size = size;
    r->capacity = size == 0 ? 1 : size;
    S().handles.insert(r);
    S().inUse += size;
    SetError(noErr);
    return r;
}

Handle NewHandleExtensible(std::size_t size, std::size_t reserve, std::size_t attendu) {
    if (reserve < size)
        reserve = size;
    std::size_t span = RoundToPage(reserve == 0 ? 1 : reserve);
    if (span == 0 || !Affordable(size)) {
        SetError(memFullErr);
        return nullptr;
    }
    auto* r = new HandleRecord;
    r->reserved = span;
    r->extensible = true;
    // A block about to grow large takes the pages of one released before,
    // cleared, where there is one.
    r->gardable = attendu >= kAttenduGrand;
    RegionGardee gardee;
    if (r->gardable && PagesGardees::Instance().Prendre(span, &gardee)) {
        r->address = gardee.address;
        r->capacity = gardee.capacity;
        r->grandesPages = gardee.grandesPages;
        // What it is not about to use goes back to the system.
        const std::size_t garder = RoundToPage(std::max(size, attendu));
        if (garder != 0 && garder < r->capacity)
            Decommit(r, garder);
    } else {
        // The pages kept cannot serve it: they go back rather than stay
        // beside a large block.
        if (r->gardable)
            PagesGardees::Instance().Abandonner();
        void* base = mmap(nullptr, span, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (base == MAP_FAILED) {
            delete r;
            SetError(memFullErr);
            return nullptr;
        }
        r->address = base;
    }
    if (!Commit(r, size)) {
        munmap(r->address, span);
        delete r;
        SetError(memFullErr);
        return nullptr;
    }
    r->size = size;
    r->haut = size;
    S().handles.insert(r);
    S().inUse += size;
    SetError(noErr);
    return r;
}

bool IsExtensible(Handle h) {
    return Known(h) && h->extensible;
}

void MoveHHi(Handle h) {
    SetError(Known(h) ? noErr : nilHandleErr);
}

void HLock(Handle h) {
    SetLocks(h, 1);
}

void HUnlock(Handle h) {
    SetLocks(h, 0);
}

bool IsLocked(Handle h) {
    return Known(h) && h->locks != 0;
}

int16_t DisposeHandle(Handle h) {
    if (!Known(h))
        return SetError(nilHandleErr);
    if (S().observer != nullptr)
        S().observer(h->address, h->size);
    Forget(h);
    S().handles.erase(h);
    S().inUse -= h->size;
    if (h->extensible && !h->gardable) {
        munmap(h->address, h->reserved);
    } else if (h->extensible) {
        // A large block's pages may serve the next one (see PagesGardees).
        RegionGardee region;
        region.address = h->address;
        region.reserved = h->reserved;
        region.capacity = h->capacity;
        region.grandesPages = h->grandesPages;
        if (!PagesGardees::Instance().Garder(region, std::min(h->haut, h->capacity)))
            munmap(h->address, h->reserved);
    } else {
        std::free(h->address);
    }
    delete h;
    return SetError(noErr);
}

void* HandleAddress(Handle h) {
    return Known(h) ? h->address : nullptr;
}

std::size_t GetHandleSize(Handle h) {
    if (!Known(h)) {
        SetError(nilHandleErr);
        return 0;
    }
    SetError(noErr);
    return h->size;
}

int16_t SetHandleSize(Handle h, std::size_t size) {
    if (!Known(h))
        return SetError(nilHandleErr);
    if (size > h->size && !Affordable(size - h->size))
        return SetError(memFullErr);
    if (h->extensible) {
        if (!Commit(h, size))
            return SetError(memFullErr);
        h->haut = std::max(h->haut, size);
    } else if (size > h->capacity || (h->locks == 0 && size != h->capacity)) {
        if (h->locks != 0)
            return SetError(memLockedErr);
        std::size_t bytes = size == 0 ? 1 : size;
        void* p = std::realloc(h->address, bytes);
        if (p == nullptr)
            return SetError(memFullErr);
        h->address = p;
        h->capacity = bytes;
    }
    S().inUse = S().inUse - h->size + size;
    h->size = size;
    return SetError(noErr);
}

int16_t MemError() {
    return S().lastError;
}

std::size_t FreeMem() {
    State& s = S();
    if (s.budget == std::numeric_limits<std::size_t>::max())
        return static_cast<std::size_t>(std::numeric_limits<int32_t>::max());
    return s.inUse >= s.budget ? 0 : s.budget - s.inUse;
}

std::size_t MaxMem() {
    return FreeMem();
}

void* NewPtrClear(std::size_t size) {
    void* p = AllocateClear(size);
    if (p == nullptr)
        return nullptr;
    S().pointers[p] = size;
    S().inUse += size;
    SetError(noErr);
    return p;
}

void DisposePtr(void* p) {
    auto it = S().pointers.find(p);
    if (it == S().pointers.end()) {
        SetError(nilHandleErr);
        return;
    }
    S().inUse -= it->second;
    S().pointers.erase(it);
    std::free(p);
    SetError(noErr);
}

std::size_t GetPtrSize(void* p) {
    auto it = S().pointers.find(p);
    if (it == S().pointers.end()) {
        SetError(nilHandleErr);
        return 0;
    }
    SetError(noErr);
    return it->second;
}

void SetDisposeObserver(DisposeObserver observer) {
    S().observer = observer;
}

void SetMemoryBudget(std::size_t bytes) {
    S().budget = bytes;
}

void ClearMemoryBudget() {
    S().budget = std::numeric_limits<std::size_t>::max();
}

std::size_t MemoryInUse() {
    return S().inUse;
}

std::size_t LiveHandleCount() {
    return S().handles.size();
}

ScopedMemoryBudget::ScopedMemoryBudget(std::size_t available) : fSaved(S().budget) {
    SetMemoryBudget(S().inUse + available);
}

ScopedMemoryBudget::~ScopedMemoryBudget() {
    SetMemoryBudget(fSaved);
}

}  // namespace kiv::platform
