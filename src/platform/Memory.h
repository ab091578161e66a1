// Relocatable memory blocks.
//
// A handle is a stable reference to a block whose address may change while
// the block is unlocked. The core keeps raw data in such blocks and reads the
// current address through the handle; a locked block never moves.
//
// Blocks made with NewHandleExtensible reserve address space up front and
// commit it as they grow, so they can grow without moving even while locked:
// a pointer taken under a lock stays valid across such a growth.
//
// A byte budget (unlimited by default) lets tests run the system short of
// memory: every allocation that would take the bytes in use above the budget
// fails with memFullErr.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kiv::platform {

struct HandleRecord;
using Handle = HandleRecord*;

// Result codes of the memory calls (MemError).
constexpr int16_t noErr = 0;
constexpr int16_t memFullErr = -108;    // not enough memory
constexpr int16_t nilHandleErr = -109;  // no block, or an unknown handle
constexpr int16_t memLockedErr = -117;  // the block is locked and would have to move

// Cleared relocatable block of `size` bytes; null when memory is short.
Handle NewHandleClear(std::size_t size);
// Cleared block that reserves `reserve` bytes of address space (at least
// `size`) and never moves, locked or not, while it stays within them. A
// caller that expects it to grow to `attendu` bytes soon (a list told what
// it is about to hold) says so: a large block may then take the pages of
// one released before (see PagesGardees), cleared as fresh ones are.
Handle NewHandleExtensible(std::size_t size, std::size_t reserve, std::size_t attendu = 0);
// The least `attendu` that may take pages released before.
constexpr std::size_t kAttenduGrand = std::size_t(8) << 20;
// Whether the block was made by NewHandleExtensible.
bool IsExtensible(Handle h);

// Moves an unlocked block towards the top of the heap; does nothing here.
void MoveHHi(Handle h);
void HLock(Handle h);
void HUnlock(Handle h);
bool IsLocked(Handle h);

// Releases the block; nilHandleErr for a null or unknown handle.
int16_t DisposeHandle(Handle h);

// Current address of the block (what the handle points at).
void* HandleAddress(Handle h);

std::size_t GetHandleSize(Handle h);
// Changes the size. An ordinary block may move when it is unlocked; a locked
// ordinary block only shrinks or grows within its present allocation
// (memLockedErr otherwise). An extensible block never moves: it fails with
// memFullErr beyond its reservation. The contents up to the smaller size are
// kept; the bytes added are NOT cleared (callers clear what they need).
int16_t SetHandleSize(Handle h, std::size_t size);

// Code of the last memory call.
int16_t MemError();

// Largest block that could be allocated now.
std::size_t MaxMem();
// Bytes still free under the budget (a large number without budget).
std::size_t FreeMem();

// Cleared non-relocatable blocks.
void* NewPtrClear(std::size_t size);
void DisposePtr(void* p);
std::size_t GetPtrSize(void* p);

// Budget for tests. SetMemoryBudget(n) allows n bytes in use in all (blocks
// and pointers); ClearMemoryBudget() removes the limit.
void SetMemoryBudget(std::size_t bytes);
void ClearMemoryBudget();
std::size_t MemoryInUse();
std::size_t LiveHandleCount();

// Called with a block's address and size just before it is released; for
// tests that check what a block held at its end. nullptr removes it.
using DisposeObserver = void (*)(const void* address, std::size_t size);
void SetDisposeObserver(DisposeObserver observer);

// Restores the budget on leaving a scope; for tests.
class ScopedMemoryBudget {
public:
    // Allows `available` more bytes beyond what is in use now.
    explicit ScopedMemoryBudget(std::size_t available);
    ~ScopedMemoryBudget();
    ScopedMemoryBudget(const ScopedMemoryBudget&) = delete;
    ScopedMemoryBudget& operator=(const ScopedMemoryBudget&) = delete;

private:
    std::size_t fSaved;
};

}  // namespace kiv::platform
