/*
 * Ties each heap object to the relocatable block it lives in, through the single slot gHObj.
 * operator new parks the new handle there, the constructor that runs next moves it into fHObj, the
 * destructor parks it again, and operator delete takes it to release the block. The code needs
 * exactly this order, and the slot is shared by all objects without any lock.
 */
#include "foundation/TObject.h"

#include <cstring>

namespace pf = kiv::platform;

pf::Handle TObject::gHObj = nullptr;
int32_t gTObjectCount = 0;

// An object built in place finds the slot empty and gets a null handle. In a derived class with
// TObject members, the base is built before them, so the outer object takes the handle. On
// destruction the base goes last, so its handle is the one left for operator delete.
TObject::TObject() : fHObj(gHObj) {
    gHObj = nullptr;
}

TObject::~TObject() {
    gHObj = fHObj;
}

// A copy is a new object: it takes the parked handle like any construction
// and never the source's block.
TObject::TObject(const TObject&) : fHObj(gHObj) {
    gHObj = nullptr;
}

TObject& TObject::operator=(const TObject&) {
    return *this;  // the block stays the object's own
}

void* TObject::operator new(std::size_t size) noexcept {
    pf::Handle h = pf::NewHandleClear(size);
    if (h == nullptr)
        return nullptr;
    // The object's code uses plain addresses, so the block is locked at once and must not move.
    pf::MoveHHi(h);
    pf::HLock(h);
    ++gTObjectCount;
    gHObj = h;
    return pf::HandleAddress(h);
}

void* TObject::operator new(std::size_t size, void* storage) noexcept {
    if (storage != nullptr)
        std::memset(storage, 0, size);
    return storage;
}

void TObject::operator delete(void* p) noexcept {
    // The block comes from the parked handle; p is only tested for null.
    pf::Handle h = gHObj;
    if (p == nullptr || h == nullptr)
        return;
    gHObj = nullptr;
    void* address = pf::HandleAddress(h);
    std::size_t size = pf::GetHandleSize(h);
    if (address != nullptr)
        std::memset(address, 0x55, size);
    pf::HUnlock(h);
    pf::DisposeHandle(h);
    --gTObjectCount;
}

void TObject::operator delete(void*, void*) noexcept {}

int32_t TObject::GetObjSize() const {
    if (fHObj == nullptr)
        return 0;
    std::size_t size = pf::GetHandleSize(fHObj);
    if (pf::MemError() != pf::noErr)
        return 0;
    return static_cast<int32_t>(size);
}

// Only a block of at least 4 bytes and a positive extra are accepted. With 40 bytes and extra 8,
// bytes 40 to 47 are cleared and *err is 0. The caller must go on with the returned address.
TObject* TObject::GrowObjSize(int32_t extra, int16_t* err) {
    int32_t old = GetObjSize();
    if (fHObj == nullptr || old < 4 || extra <= 0) {
        if (err)
            *err = -1;
        return this;
    }
    // The resize may move the object, so from here on only locals are used, never members.
    pf::Handle h = fHObj;
    pf::HUnlock(h);
    std::size_t want = static_cast<std::size_t>(old) + static_cast<std::size_t>(extra);
    pf::SetHandleSize(h, want);
    pf::HLock(h);
    std::size_t now = pf::GetHandleSize(h);
    if (now > static_cast<std::size_t>(old))
        std::memset(static_cast<char*>(pf::HandleAddress(h)) + old, 0, now - static_cast<std::size_t>(old));
    if (err)
        *err = now == want ? 0 : -2;
    return static_cast<TObject*>(pf::HandleAddress(h));
}

int32_t MemoireDisponible(int16_t flag) {
    std::size_t n = flag == 0 ? pf::FreeMem() : pf::MaxMem();
    // Clamped before the cast, since a larger size would not fit the signed result.
    if (n > static_cast<std::size_t>(INT32_MAX))
        n = INT32_MAX;
    return static_cast<int32_t>(n);
}

void AllocReport(int16_t) {}
void DebugAllocInit(const char*) {}
int32_t FindCaller(void*, int16_t) {
    return 0;
}

const char* AllocFlagsStr(int16_t kind) {
    switch (kind) {
    case 1:
        return "TObject";
    case 2:
        return "TMemo  ";
    default:
        return "BadFlgs";
    }
}

const char* GetBadStr(int16_t kind) {
    switch (kind) {
    case 1:
        return "*UNKNOWCONSTRUCTOR*";
    case 2:
        return "*UNKNOWDESTRUCTOR*";
    default:
        return "*GENERICBADSTR*";
    }
}
