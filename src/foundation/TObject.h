// Root object of the system's own classes.
//
// An instance created with `new` lives alone in its own relocatable block,
// locked for the object's whole life, and knows the handle of that block.
// Objects built in place (placement new, members, locals) hold no handle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "platform/Memory.h"

class TObject {
public:
    TObject();
    ~TObject();
    TObject(const TObject&);
    TObject& operator=(const TObject&);

    static void* operator new(std::size_t size) noexcept;
    static void* operator new(std::size_t size, void* storage) noexcept;
    static void operator delete(void* p) noexcept;
    static void operator delete(void* p, void* storage) noexcept;

    // Size in bytes of the object's block; 0 without handle or on error.
    int32_t GetObjSize() const;
    // Enlarges the object's own block by `extra` bytes. Returns the object's
    // (possibly new) address; *err is -1 when nothing was done, 0 when the new
    // size is exactly the old size + extra, -2 otherwise.
    TObject* GrowObjSize(int32_t extra, int16_t* err);

    kiv::platform::Handle GetHandle() const { return fHObj; }

    // The handle parked between allocation and construction, and between
    // destruction and release.
    static kiv::platform::Handle gHObj;

private:
    kiv::platform::Handle fHObj;
};

// Number of live objects allocated through TObject::operator new.
extern int32_t gTObjectCount;

// The free memory of the heap when flag is 0, else the largest block.
int32_t MemoireDisponible(int16_t flag);

// Allocation report kept for the program's start-up.
void AllocReport(int16_t flag);
void DebugAllocInit(const char* names);
int32_t FindCaller(void* address, int16_t depth);
const char* AllocFlagsStr(int16_t kind);
const char* GetBadStr(int16_t kind);
