// A self-contained heap laid out inside one object's own memory block.
//
// `BZone` keeps relocatable blocks (reached through master pointers) and
// non-relocatable blocks in the zone and block formats of the classic memory
// manager: a 52-byte zone header, 12-byte block headers, a 16-byte trailer,
// lock, purge and resource bits, compaction, purging, moving high, and the
// classic numeric error codes.
//
// Every address the zone stores in its own memory (the header's limit and
// list heads, master pointers, the free master pointer list, the third word
// of a pointer block) is a 32-bit offset from the zone's start, that is from
// the first byte of the object's block, so that block sizes and formats are
// the same on every machine. Consequently a handle is the address of a
// 4-byte master pointer that holds an offset, not a data address: read the
// data address of a handle with `Deref`.
//
// The zone occupies the object's whole block: create it with `NewZone`
// (or `new BZone` followed by `GrowObjSize`), then call `InitZone`. The object
// is locked for its whole life, so data addresses handed out stay valid until
// the zone itself moves a relocatable block (compaction, purging, resizing,
// moving high).
//
// Every walk checks each block header against the zone's bounds before using
// it: a damaged zone makes operations fail, never read or write outside the
// object or loop without end.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/TObject.h"

class BZone;

// One master pointer: the offset from the zone's start of a relocatable
// block's data, 0 for an empty handle.
using BZMaster = uint32_t;
// A handle: the address of a master pointer inside the zone.
using BZHandle = BZMaster*;

// Header of one block of a zone, in its stored layout (12 bytes).
struct BZoneBlk {
    // Tags.
    static constexpr uint8_t kFree = 0;
    static constexpr uint8_t kPtr = 0x40;
    static constexpr uint8_t kHdl = 0x80;
    // Handle flags.
    static constexpr uint8_t kLocked = 0x80;
    static constexpr uint8_t kPurgeable = 0x40;
    static constexpr uint8_t kResource = 0x20;
    // Marks the pointer blocks that hold master pointers (pointer blocks
    // have no handle flags otherwise). On a handle block the bit is just one
    // of the flags byte that `HSetState` may write, with no meaning.
    static constexpr uint8_t kMasters = 0x01;

    static constexpr uint32_t kSize = 12;

    uint8_t tag = kFree;
    uint8_t flags = 0;
    uint16_t correction = 0;  // spare bytes at the end of the data
    uint32_t size = 0;        // physical size, header included
    // Handle block: offset of its master pointer from the zone header.
    // Pointer block: offset of the zone header from the zone's start.
    // Free block: 0.
    uint32_t relative = 0;

    BZoneBlk() = default;
    // A free block header of `size` bytes.
    explicit BZoneBlk(int32_t size);

    int32_t LogicalSize() const {
        return static_cast<int32_t>(size) - correction - static_cast<int32_t>(kSize);
    }
    // Offset of a handle block's master pointer, given the zone header's offset.
    uint32_t GetMasterPointer(uint32_t zoneHeader) const { return zoneHeader + relative; }

    // Block-level walks; each answers the block's offset from the zone's
    // start, or 0 when there is none.
    // The handle block of `h`; `err` receives 0, -111 or -109.
    static uint32_t FindHdlBlock(const BZone& zone, BZHandle h, int16_t& err);
    // The pointer block of this zone whose data starts at `p`.
    static uint32_t FindPtrBlock(const BZone& zone, const void* p);
    // The block whose data range (header excluded) contains `address`.
    static uint32_t FindBlockContaining(const BZone& zone, const void* address);
    // Purges the unlocked purgeable handle blocks that follow block `blk` until
    // the free space right after it reaches `n` bytes, and makes that space one
    // free block. Answers the bytes freed by purging (not yet counted in the
    // zone's free bytes).
    static int32_t CptPurgeableUntil(BZone& zone, uint32_t blk, int32_t n);

private:
    // The block whose data starts at offset `data`, whatever its kind.
    static uint32_t FindDataBlock(const BZone& zone, uint32_t data);
};
static_assert(sizeof(BZoneBlk) == 12, "block header must keep its stored size");

class BZone final : public TObject {
public:
    // Error codes.
    static constexpr int16_t kMemFullErr = -108;    // not enough room
    static constexpr int16_t kNilHandleErr = -109;  // not a valid handle of the zone
    static constexpr int16_t kMemWZErr = -111;      // outside the zone or not one of its blocks
    static constexpr int16_t kMemPurErr = -112;     // cannot empty a locked handle
    static constexpr int16_t kMemBCErr = -115;      // requested size of 0 or less
    static constexpr int16_t kMemLockedErr = -117;  // the handle is locked

    static constexpr uint32_t kZoneHeaderSize = 52;
    static constexpr uint32_t kTrailerSize = 16;

    BZone();
    BZone(const BZone&) = delete;
    BZone& operator=(const BZone&) = delete;

    // A zone object whose block holds `bytes` bytes in all (at least the
    // object itself); null when memory is short. Still to be initialised.
    static BZone* NewZone(int32_t bytes);

    int16_t InitZone(int16_t n);
    int16_t MoreMasters();

    BZHandle NewHandle(int32_t n);
    BZHandle NewHandleClear(int32_t n);
    BZHandle NewEmptyHandle();
    char* NewPtr(int32_t n);
    char* NewPtrClear(int32_t n);
    int16_t DisposePtr(char* p);
    int16_t DisposeHandle(BZHandle h);
    int16_t EmptyHandle(BZHandle h);

    int32_t GetHandleSize(BZHandle h);
    int32_t GetPtrSize(char* p);
    int16_t SetHandleSize(BZHandle h, int32_t n);
    int16_t SetPtrSize(char* p, int32_t n);

    int16_t HLock(BZHandle h);
    int16_t HUnlock(BZHandle h);
    int16_t HPurge(BZHandle h);
    int16_t HNoPurge(BZHandle h);
    char HGetState(BZHandle h);
    int16_t HSetState(BZHandle h, char s);
    int16_t HSetRBit(BZHandle h);
    int16_t HClrRBit(BZHandle h);
    void SetZFlags(int16_t f);

    int16_t MoveHHi(BZHandle h);
    int16_t HLockHi(BZHandle h);
    int32_t CompactMem(int32_t n);
    int16_t PurgeMem(int32_t n);
    int32_t FreeMem();
    int32_t MaxMem(int32_t* grow);
    void BlockMove(const void* src, void* dst, int32_t n);
    int16_t MemError() const { return fMemError; }

    // The classic companions of the calls above.
    int16_t ReallocateHandle(BZHandle h, int32_t n);
    int16_t ReserveMem(int32_t n);
    void PurgeSpace(int32_t* total, int32_t* contiguous);
    BZHandle RecoverHandle(char* p);
    int32_t MaxBlock();
    int16_t PtrToHand(const void* src, BZHandle* dst, int32_t n);
    int16_t PtrToXHand(const void* src, BZHandle dst, int32_t n);
    int16_t HandToHand(BZHandle* h);
    int16_t HandAndHand(BZHandle a, BZHandle b);
    int16_t PtrAndHand(const void* p, BZHandle h, int32_t n);

    // The data address of a handle; null for an empty or invalid handle.
    char* Deref(BZHandle h) const;
    // Full consistency check of the zone: 0, or -111 when it is damaged.
    int16_t CheckZone() const;

    // Read access to the stored state, for diagnostics.
    int32_t HeapSize() const { return fHeapSize; }
    int16_t ZoneFlags() const { return fZFlags; }
    int32_t LastResult() const { return fLastResult; }
    const uint8_t* ZoneHeader() const { return fZone; }
    // The zone header's offset from the zone's start, and the first block's.
    uint32_t HeaderOffset() const;
    uint32_t FirstBlockOffset() const { return HeaderOffset() + kZoneHeaderSize; }
    // The header of the block at `offset` from the zone's start.
    BZoneBlk BlockAt(uint32_t offset) const;

private:
    friend struct BZoneBlk;

    const char* Base() const { return reinterpret_cast<const char*>(this); }
    char* Base() { return reinterpret_cast<char*>(this); }
    uint32_t Rd32(uint32_t off) const;
    void Wr32(uint32_t off, uint32_t v);
    uint16_t Rd16(uint32_t off) const;
    void Wr16(uint32_t off, uint16_t v);
    void PutBlk(uint32_t off, const BZoneBlk& b);

    bool Ready() const;
    uint32_t Limit() const;
    bool BlkValid(uint32_t off) const;
    // Offset from the zone's start of an address inside the heap, or 0.
    uint32_t OffsetOf(const void* p) const;
    bool MasterBack(uint32_t blk) const;
    bool Movable(uint32_t blk) const;
    bool Purgeable(uint32_t blk) const;
    void AddFree(int64_t delta);

    int16_t Done(int16_t code);
    uint32_t MergeForward(uint32_t blk, uint64_t want);
    uint32_t FirstFit(uint64_t need) const;
    uint32_t FindFreeMerging(uint64_t need);
    uint32_t Alloc(int32_t n, uint8_t tag, uint32_t relative, uint8_t flags);
    void FreeBlock(uint32_t blk);
    void PurgeBlock(uint32_t blk);
    int32_t Compact(int32_t n);
    int16_t Purge(int32_t n);
    int16_t Resize(uint32_t blk, int32_t n);
    int16_t MoreMastersIn();
    uint32_t PopMaster();
    void PushMaster(uint32_t mp);
    bool IsMasterSlot(uint32_t off) const;
    bool OnFreeList(uint32_t off) const;
    int16_t FindHandleOrEmpty(BZHandle h, uint32_t& mp, uint32_t& blk);
    uint32_t FindDataRange(const void* p, int32_t n, bool forWriting) const;
    uint32_t LargestFree() const;
    void Segments(uint32_t& bestFree, uint32_t& bestFreePurge, uint32_t& totalPurge) const;
    int16_t ChangeFlags(BZHandle h, uint8_t set, uint8_t clear);
    int16_t AppendBytes(BZHandle h, const char* src, int32_t n);

    int32_t fHeapSize;
    int16_t fZFlags;
    int32_t fLastResult;
    int16_t fMemError;
    alignas(4) uint8_t fZone[kZoneHeaderSize];
};
