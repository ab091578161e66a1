/*
 * Runs a heap inside the object's own memory, with fixed blocks for pointers and movable ones for
 * handles. A handle is the address of a master pointer, a 4-byte slot in a fixed block that holds
 * the data's offset from Base(), or 0 when the handle is empty. Blocks lie end to end from the
 * first block to the limit, and walks step by the size field. InitZone comes first, since Ready()
 * is false until it sets the heap size. An allocation tries first fit, then compaction, then
 * purging, so an unlocked handle's data address can go stale after one.
 */
#include "foundation/BZone.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Offsets of the zone header's fields.
constexpr uint32_t kHLimit = 0;
constexpr uint32_t kHPurgeStart = 4;
constexpr uint32_t kHFirstFree = 8;
constexpr uint32_t kHFreeBytes = 12;
constexpr uint32_t kHGrowProc = 16;
constexpr uint32_t kHMoreMast = 20;
constexpr uint32_t kHOne = 30;

constexpr uint32_t kHdr = BZoneBlk::kSize;
// A remainder can stand as a block of its own from 16 bytes up, hence the limit of 15 on what is
// left unsplit.
constexpr uint32_t kMinBlock = 16;
// Spare bytes beyond this are split off as a free block.
constexpr uint64_t kMaxSpare = 15;
constexpr int16_t kDefaultMasters = 32;

// Physical size of a block holding n > 0 bytes.
uint64_t NeedFor(int64_t n) {
    // Rounds the data up to a multiple of 4 and adds the header: n = 5 gives 8 + kHdr. The 64-bit
    // sum keeps a request near INT32_MAX from wrapping.
    return (static_cast<uint64_t>(n) + 3) / 4 * 4 + kHdr;
}

}  // namespace

// ---------------------------------------------------------------- BZoneBlk

BZoneBlk::BZoneBlk(int32_t s) : size(static_cast<uint32_t>(s)) {}

// Resolves a handle to its block's offset, or to 0 with `err` set. The slot's position, the offset
// it holds and the block's link back to the slot must all agree. An empty handle fails with
// kMemWZErr because its slot holds 0; callers that accept one go through FindHandleOrEmpty.
uint32_t BZoneBlk::FindHdlBlock(const BZone& zone, BZHandle h, int16_t& err) {
    err = BZone::kMemWZErr;
    if (h == nullptr || !zone.Ready())
        return 0;
    uint32_t first = zone.FirstBlockOffset();
    uint32_t limit = zone.Limit();
    uint32_t mp = zone.OffsetOf(h);
    if (mp <= first || mp >= limit || mp % 4 != 0)
        return 0;
    uint32_t data = zone.Rd32(mp);
    if (data <= first || data >= limit)
        return 0;
    // The slot looks plausible from here on but may have been disposed of: a free slot that links
    // to another holds that slot's offset, which is not the data of a handle block, and so ends as
    // kNilHandleErr.
    err = BZone::kNilHandleErr;
    const uint32_t b = FindDataBlock(zone, data);
    if (b == 0)
        return 0;
    BZoneBlk blk = zone.BlockAt(b);
    // The link back rejects a word that merely happens to contain some block's data offset without
    // being its master pointer.
    if (blk.tag != kHdl || blk.GetMasterPointer(zone.HeaderOffset()) != mp)
        return 0;
    err = 0;
    return b;
}

// Accepts the exact start of a pointer block's data and nothing else. Pointer blocks have no
// master, so their `relative` holds the zone header's offset instead, which is checked here.
uint32_t BZoneBlk::FindPtrBlock(const BZone& zone, const void* p) {
    if (p == nullptr || !zone.Ready())
        return 0;
    uint32_t data = zone.OffsetOf(p);
    if (data == 0)
        return 0;
    const uint32_t b = FindDataBlock(zone, data);
    if (b == 0)
        return 0;
    BZoneBlk blk = zone.BlockAt(b);
    return blk.tag == kPtr && blk.relative == zone.HeaderOffset() ? b : 0;
}

// Walks from the first block rather than reading the header just below `data`, because ordinary
// data bytes there could look like a header. 0 stands for not found.
uint32_t BZoneBlk::FindDataBlock(const BZone& zone, uint32_t data) {
    uint32_t limit = zone.Limit();
    for (uint32_t b = zone.FirstBlockOffset(); b < limit && zone.BlkValid(b); b += zone.Rd32(b + 4)) {
        if (b + kHdr == data)
            return b;
        // Blocks are in ascending order, so once a block's data starts beyond the target no later
        // one can match.
        if (b + kHdr > data)
            break;
    }
    return 0;
}

// Also accepts an address in the middle of a block, but one that falls in a block's header gives
// 0. Free blocks are found as well, so callers test the tag.
uint32_t BZoneBlk::FindBlockContaining(const BZone& zone, const void* address) {
    if (address == nullptr || !zone.Ready())
        return 0;
    uint32_t off = zone.OffsetOf(address);
    if (off == 0)
        return 0;
    uint32_t limit = zone.Limit();
    for (uint32_t b = zone.FirstBlockOffset(); b < limit && zone.BlkValid(b); b += zone.Rd32(b + 4)) {
        uint32_t end = b + zone.Rd32(b + 4);
        if (off < end)
            return off >= b + kHdr ? b : 0;
    }
    return 0;
}

// Joins the free and purgeable blocks that follow `blk` into one free block, stopping at `n`
// bytes, at a block that must stay, or at the limit. What was purged on the way stays purged even
// when the space gained is less than `n`.
int32_t BZoneBlk::CptPurgeableUntil(BZone& zone, uint32_t blk, int32_t n) {
    if (n <= 0 || !zone.Ready() || !zone.BlkValid(blk))
        return 0;
    uint32_t limit = zone.Limit();
    uint32_t start = blk + zone.Rd32(blk + 4);
    uint32_t p = start;
    uint64_t space = 0;
    int32_t freed = 0;
    while (p < limit && space < static_cast<uint64_t>(n) && zone.BlkValid(p)) {
        uint32_t s = zone.Rd32(p + 4);
        if (zone.BlockAt(p).tag == kFree) {
            space += s;
        } else if (zone.Purgeable(p)) {
            // The handle is emptied while its block's header is still intact, since the master
            // pointer is found through that header.
            zone.Wr32(zone.BlockAt(p).GetMasterPointer(zone.HeaderOffset()), 0);
            freed += static_cast<int32_t>(s);
            space += s;
        } else {
            break;
        }
        p += s;
    }
    if (space > 0)
        zone.PutBlk(start, BZoneBlk(static_cast<int32_t>(space)));
    // Answers the purged bytes alone: the blocks that were already free are in the zone's count,
    // and the caller adds this result to it.
    return freed;
}

// ---------------------------------------------------------------- storage

BZone::BZone() : fHeapSize(0), fZFlags(0), fLastResult(0), fMemError(0) {
    // A heap size of 0 keeps Ready() false, so a new zone refuses requests until InitZone has run.
    std::memset(fZone, 0, sizeof fZone);
}

// Gives an object of at least `bytes` bytes, or null when it cannot grow. The caller owns it and
// must still call InitZone, which divides up the size reached here. Growing may answer another
// pointer, so the old one is replaced.
BZone* BZone::NewZone(int32_t bytes) {
    BZone* z = new BZone;
    if (z == nullptr)
        return nullptr;
    int32_t have = z->GetObjSize();
    if (bytes > have) {
        int16_t err = 0;
        z = static_cast<BZone*>(z->GrowObjSize(bytes - have, &err));
        if (err != 0) {
            delete z;
            return nullptr;
        }
    }
    return z;
}

// Offset of the zone header from Base(). Pointer blocks store it in `relative`, and handle blocks
// store their master pointer's offset counted from it.
uint32_t BZone::HeaderOffset() const {
    return static_cast<uint32_t>(reinterpret_cast<const char*>(fZone) - Base());
}

// Copying through memcpy reads the value without asking for alignment or breaking the aliasing
// rules; the other field accessors do the same.
uint32_t BZone::Rd32(uint32_t off) const {
    uint32_t v;
    std::memcpy(&v, Base() + off, 4);
    return v;
}

void BZone::Wr32(uint32_t off, uint32_t v) {
    std::memcpy(Base() + off, &v, 4);
}

uint16_t BZone::Rd16(uint32_t off) const {
    uint16_t v;
    std::memcpy(&v, Base() + off, 2);
    return v;
}

void BZone::Wr16(uint32_t off, uint16_t v) {
    std::memcpy(Base() + off, &v, 2);
}

BZoneBlk BZone::BlockAt(uint32_t offset) const {
    BZoneBlk b;
    std::memcpy(&b, Base() + offset, sizeof b);
    return b;
}

void BZone::PutBlk(uint32_t off, const BZoneBlk& b) {
    std::memcpy(Base() + off, &b, sizeof b);
}

// The zone is usable: initialised, and its header's limit agrees with the
// heap size and lies inside the object's block.
bool BZone::Ready() const {
    if (fHeapSize <= 0)
        return false;
    uint64_t limit = Rd32(HeaderOffset() + kHLimit);
    if (limit != static_cast<uint64_t>(FirstBlockOffset()) + static_cast<uint64_t>(fHeapSize))
        return false;
    int32_t objSize = GetObjSize();
    // The trailer sits right after the limit, so it must fit in the object's block too.
    return objSize > 0 && limit + kTrailerSize <= static_cast<uint64_t>(objSize);
}

uint32_t BZone::Limit() const {
    return Rd32(HeaderOffset() + kHLimit);
}

// A block header that can be trusted: in the heap, of a sane size that ends
// at or before the limit, with a known tag.
bool BZone::BlkValid(uint32_t off) const {
    uint32_t limit = Limit();
    // The test against the limit comes before `limit - off`, which would wrap if the offset were
    // past it.
    if (off < FirstBlockOffset() || off % 4 != 0 || off >= limit || limit - off < kMinBlock)
        return false;
    BZoneBlk b = BlockAt(off);
    if (b.size < kMinBlock || b.size % 4 != 0 || b.size > limit - off)
        return false;
    if (b.tag != BZoneBlk::kFree && b.tag != BZoneBlk::kPtr && b.tag != BZoneBlk::kHdl)
        return false;
    // The unused bytes recorded in a block cannot exceed its data area.
    return b.correction <= b.size - kHdr;
}

// Answers 0 for an address at or before Base(), or at or past the limit. A nonzero result can
// still lie ahead of the first block, in the object's own fields, so it does not prove that the
// address is in the heap.
uint32_t BZone::OffsetOf(const void* p) const {
    uintptr_t a = reinterpret_cast<uintptr_t>(p);
    uintptr_t base = reinterpret_cast<uintptr_t>(Base());
    if (a <= base)
        return 0;
    uintptr_t off = a - base;
    if (off >= Limit())
        return 0;
    return static_cast<uint32_t>(off);
}

// The handle block's master pointer lies in the heap, outside the block, and
// leads back to the block's data.
bool BZone::MasterBack(uint32_t blk) const {
    uint32_t mp = BlockAt(blk).GetMasterPointer(HeaderOffset());
    uint32_t size = Rd32(blk + 4);
    if (mp < FirstBlockOffset() || mp % 4 != 0 || mp + 4 > Limit())
        return false;
    // Refuses a slot that overlaps the block. For a block at 200 of 40 bytes, slots at 200 to 236
    // are refused, while 196 and 240 pass.
    if (mp + 4 > blk && mp < blk + size)
        return false;
    return Rd32(mp) == blk + kHdr;
}

// Moving a block means rewriting its master pointer, so a handle block whose link back does not
// hold is treated as fixed, just like a locked one.
bool BZone::Movable(uint32_t blk) const {
    BZoneBlk b = BlockAt(blk);
    return b.tag == BZoneBlk::kHdl && !(b.flags & BZoneBlk::kLocked) && MasterBack(blk);
}

bool BZone::Purgeable(uint32_t blk) const {
    return Movable(blk) && (BlockAt(blk).flags & BZoneBlk::kPurgeable);
}

// The count is of physical sizes, headers included, so merging or splitting free blocks leaves it
// unchanged. Code that turns a block free or takes one must call this once for its bytes.
void BZone::AddFree(int64_t delta) {
    uint32_t h = HeaderOffset() + kHFreeBytes;
    Wr32(h, static_cast<uint32_t>(static_cast<int64_t>(static_cast<int32_t>(Rd32(h))) + delta));
}

// Records one code as both results. Alloc sets fLastResult alone, so its callers complete
// fMemError themselves.
int16_t BZone::Done(int16_t code) {
    fLastResult = code;
    fMemError = code;
    return code;
}

// ---------------------------------------------------------------- blocks

// Absorbs the free blocks that directly follow the free block `blk` until it
// reaches `want` bytes, a non-free block or the limit. Answers its size.
uint32_t BZone::MergeForward(uint32_t blk, uint64_t want) {
    uint32_t limit = Limit();
    uint32_t size = Rd32(blk + 4);
    // Passing the heap size as `want` therefore merges the whole run of free blocks.
    want = std::min<uint64_t>(want, static_cast<uint64_t>(fHeapSize));
    while (size < want) {
        uint32_t next = blk + size;
        if (next >= limit || !BlkValid(next) || BlockAt(next).tag != BZoneBlk::kFree)
            break;
        size += Rd32(next + 4);
    }
    // The headers of the absorbed blocks remain in memory, but walks now step over them. The free
    // count already includes their bytes.
    Wr32(blk + 4, size);
    return size;
}

// Does not merge, so two adjacent free blocks that would do together are missed here. Compact
// joins such runs when Alloc falls back on it.
uint32_t BZone::FirstFit(uint64_t need) const {
    uint32_t limit = Limit();
    for (uint32_t b = FirstBlockOffset(); b < limit && BlkValid(b); b += Rd32(b + 4))
        if (BlockAt(b).tag == BZoneBlk::kFree && Rd32(b + 4) >= need)
            return b;
    return 0;
}

// The first free block of at least `need` bytes, merging free runs on the way.
uint32_t BZone::FindFreeMerging(uint64_t need) {
    uint32_t limit = Limit();
    for (uint32_t b = FirstBlockOffset(); b < limit && BlkValid(b); b += Rd32(b + 4))
        if (BlockAt(b).tag == BZoneBlk::kFree && MergeForward(b, need) >= need)
            return b;
    return 0;
}

// Takes a block for `n` data bytes and answers its offset, or 0 with fLastResult set. It can move
// unlocked handle blocks and empty purgeable ones, so addresses into them must be fetched again
// afterwards. For a handle block the caller still has to write the master pointer.
uint32_t BZone::Alloc(int32_t n, uint8_t tag, uint32_t relative, uint8_t flags) {
    if (n <= 0) {
        fLastResult = kMemBCErr;
        return 0;
    }
    uint64_t need = NeedFor(n);
    uint32_t b = 0;
    if (need <= static_cast<uint64_t>(fHeapSize)) {
        b = FirstFit(need);
        if (b == 0) {
            // Compaction keeps all contents, so purging, which loses some, is left for when it
            // does not yield enough.
            if (Compact(n) < n)
                Purge(n);
            b = FirstFit(need);
        }
    }
    if (b == 0) {
        fLastResult = kMemFullErr;
        return 0;
    }
    uint64_t s = Rd32(b + 4);
    uint64_t spare = s - kHdr - static_cast<uint64_t>(n);
    BZoneBlk blk;
    // With n = 10, need is 12 + kHdr. A free block 12 bytes larger is taken whole and records 14
    // unused bytes; one 16 bytes larger is split, and the taken part records 2.
    if (spare > kMaxSpare && s - need > kMaxSpare) {
        PutBlk(b + static_cast<uint32_t>(need), BZoneBlk(static_cast<int32_t>(s - need)));
        MergeForward(b + static_cast<uint32_t>(need), static_cast<uint64_t>(fHeapSize));
        s = need;
        spare = need - kHdr - static_cast<uint64_t>(n);
    }
    blk.tag = tag;
    blk.flags = flags;
    blk.correction = static_cast<uint16_t>(spare);
    blk.size = static_cast<uint32_t>(s);
    blk.relative = relative;
    PutBlk(b, blk);
    AddFree(-static_cast<int64_t>(s));
    fLastResult = 0;
    return b;
}

// Merges with the free blocks after it but not with one before it; a later merging walk joins
// those. The master pointer is left alone, so the caller clears, redirects or recycles it.
void BZone::FreeBlock(uint32_t blk) {
    uint32_t size = Rd32(blk + 4);
    PutBlk(blk, BZoneBlk(static_cast<int32_t>(size)));
    AddFree(size);
    MergeForward(blk, static_cast<uint64_t>(fHeapSize));
}

// Frees a purgeable handle's block; its handle becomes empty.
void BZone::PurgeBlock(uint32_t blk) {
    // Must run before the header is replaced below, as the header is what leads to the master
    // pointer. Callers have checked Purgeable() first.
    Wr32(BlockAt(blk).GetMasterPointer(HeaderOffset()), 0);
    uint32_t size = Rd32(blk + 4);
    PutBlk(blk, BZoneBlk(static_cast<int32_t>(size)));
    AddFree(size);
}

// Slides movable blocks down until a free block can hold `n` bytes, and answers that block's data
// capacity. With n <= 0 the goal is the whole heap, so compaction goes as far as it can. When the
// goal is not met, the answer is the capacity of the largest free block, or 0.
int32_t BZone::Compact(int32_t n) {
    uint64_t need = n <= 0 ? static_cast<uint64_t>(fHeapSize) : NeedFor(n);
    if (uint32_t f = FindFreeMerging(need))
        return static_cast<int32_t>(Rd32(f + 4) - kHdr);
    uint32_t limit = Limit();
    uint32_t b = FirstBlockOffset();
    while (b < limit && BlkValid(b)) {
        if (BlockAt(b).tag != BZoneBlk::kFree) {
            b += Rd32(b + 4);
            continue;
        }
        uint32_t fs = MergeForward(b, need);
        if (fs >= need)
            return static_cast<int32_t>(fs - kHdr);
        uint32_t next = b + fs;
        // A fixed block ends the stretch: the free space before it stays where it is and the walk
        // starts again at that block.
        if (next >= limit || !BlkValid(next) || !Movable(next)) {
            b = next;
            continue;
        }
        // Slide the handle block down into the free space.
        uint32_t hs = Rd32(next + 4);
        // Read before the move, which may overwrite the header at `next`. The slot itself stays
        // put, because master pointers live in pointer blocks and those do not move.
        uint32_t mp = BlockAt(next).GetMasterPointer(HeaderOffset());
        std::memmove(Base() + b, Base() + next, hs);
        Wr32(mp, b + kHdr);
        uint32_t f = b + hs;
        // The free space now lies above the moved block. With 40 free bytes at 100 and a 60-byte
        // block at 140, the block goes to 100 and the free bytes to 160.
        PutBlk(f, BZoneBlk(static_cast<int32_t>(fs)));
        if (MergeForward(f, need) >= need)
            return static_cast<int32_t>(Rd32(f + 4) - kHdr);
        // Carrying on from the free space pushes it upward and gathers more of it behind each
        // block that slides down.
        b = f;
    }
    uint32_t largest = LargestFree();
    return largest ? static_cast<int32_t>(largest - kHdr) : 0;
}

// Purges in address order, stopping as soon as one run of adjacent space is large enough, and
// compacts if none is. With n <= 0 it purges whatever can be purged, and the result is kMemFullErr
// as long as any block remains in use.
int16_t BZone::Purge(int32_t n) {
    uint64_t need = n <= 0 ? static_cast<uint64_t>(fHeapSize) : NeedFor(n);
    if (FindFreeMerging(need))
        return 0;
    uint32_t limit = Limit();
    uint32_t run = 0;
    uint64_t runSize = 0;
    for (uint32_t b = FirstBlockOffset(); b < limit && BlkValid(b);) {
        uint32_t s = Rd32(b + 4);
        bool free = BlockAt(b).tag == BZoneBlk::kFree;
        if (!free && Purgeable(b)) {
            PurgeBlock(b);
            free = true;
        }
        if (!free) {
            run = 0;
            b += s;
            continue;
        }
        // `run` is the first block of the current free run. Its size field grows along with the
        // run, so the run is one block by the time the walk leaves it.
        if (run == 0) {
            run = b;
            runSize = s;
        } else {
            runSize += s;
            Wr32(run + 4, static_cast<uint32_t>(runSize));
        }
        if (runSize >= need)
            return 0;
        b += s;
    }
    // Separate runs may still be enough once the movable blocks between them have slid together.
    int32_t got = Compact(n);
    return static_cast<uint64_t>(got) + kHdr >= need ? 0 : kMemFullErr;
}

// Resizes in place where it can, and otherwise moves a handle's block. A size of 0 or less becomes
// 1, so a block does not end up without data. Callers pass the offset of a block they have already
// validated.
int16_t BZone::Resize(uint32_t blk, int32_t n) {
    if (n <= 0)
        n = 1;
    uint64_t need = NeedFor(n);
    BZoneBlk b = BlockAt(blk);
    uint64_t s = b.size;
    if (need <= s) {
        if (s - need > kMaxSpare) {
            uint32_t tail = blk + static_cast<uint32_t>(need);
            PutBlk(tail, BZoneBlk(static_cast<int32_t>(s - need)));
            AddFree(static_cast<int64_t>(s - need));
            MergeForward(tail, static_cast<uint64_t>(fHeapSize));
            s = need;
        }
        b.size = static_cast<uint32_t>(s);
        b.correction = static_cast<uint16_t>(s - kHdr - static_cast<uint64_t>(n));
        PutBlk(blk, b);
        return 0;
    }
    if (need > static_cast<uint64_t>(fHeapSize))
        return kMemFullErr;
    // A block that cannot move has its own neighbourhood as its one chance to grow, so purgeable
    // neighbours are given up for it. A movable block leaves them alone at this point.
    bool fixed = b.tag == BZoneBlk::kPtr || (b.flags & BZoneBlk::kLocked) || !MasterBack(blk);
    if (fixed)
        AddFree(BZoneBlk::CptPurgeableUntil(*this, blk, static_cast<int32_t>(need - s)));
    uint32_t next = blk + static_cast<uint32_t>(s);
    uint64_t avail = 0;
    if (next < Limit() && BlkValid(next) && BlockAt(next).tag == BZoneBlk::kFree)
        avail = MergeForward(next, need - s);
    // With s = 40, need = 60 and 48 free bytes after the block, 28 are left over, so they become a
    // free block and the count drops by 20. With 32 free bytes the leftover 12 stay in the block,
    // which becomes 72 long.
    if (s + avail >= need) {
        uint64_t left = s + avail - need;
        uint64_t ns = s + avail;
        if (left > kMaxSpare) {
            PutBlk(blk + static_cast<uint32_t>(need), BZoneBlk(static_cast<int32_t>(left)));
            ns = need;
        }
        b.size = static_cast<uint32_t>(ns);
        b.correction = static_cast<uint16_t>(ns - kHdr - static_cast<uint64_t>(n));
        PutBlk(blk, b);
        AddFree(-static_cast<int64_t>(ns - s));
        return 0;
    }
    if (fixed)
        return kMemFullErr;
    // Move the handle's block elsewhere; it is held locked meanwhile so that
    // the allocation's compaction and purging leave it alone.
    uint32_t mp = b.GetMasterPointer(HeaderOffset());
    BZoneBlk held = b;
    held.flags = static_cast<uint8_t>(b.flags | BZoneBlk::kLocked);
    PutBlk(blk, held);
    // The new block keeps the handle's flags.
    uint32_t nb = Alloc(n, BZoneBlk::kHdl, b.relative, b.flags);
    // The old block never moved while locked: restore its flags.
    PutBlk(blk, b);
    // Old and new blocks exist side by side during the move, so growing can fail even if the two
    // sizes would overlap. On failure the handle still leads to its old, unchanged data.
    if (nb == 0)
        return kMemFullErr;
    // Copies the old logical bytes; the added ones keep whatever the memory held.
    std::memcpy(Base() + nb + kHdr, Base() + blk + kHdr, static_cast<size_t>(b.LogicalSize()));
    // The handle is redirected before the old block is freed, and FreeBlock does not touch the
    // master pointer.
    Wr32(mp, nb + kHdr);
    FreeBlock(blk);
    return 0;
}

// ---------------------------------------------------------------- masters

int16_t BZone::MoreMastersIn() {
    int16_t count = static_cast<int16_t>(Rd16(HeaderOffset() + kHMoreMast));
    if (count <= 0)
        count = kDefaultMasters;
    // Master pointers go in a pointer block because a handle is the address of its slot and must
    // stay the same while data moves.
    uint32_t b = Alloc(count * 4, BZoneBlk::kPtr, HeaderOffset(), BZoneBlk::kMasters);
    if (b == 0)
        return kMemFullErr;
    uint32_t headAt = HeaderOffset() + kHFirstFree;
    uint32_t head = Rd32(headAt);
    // Links from the last slot down, so the lowest one is handed out first. With three slots at d,
    // d + 4 and d + 8, the last takes the old head, the others point to their successors, and d
    // becomes the head.
    for (int32_t i = count - 1; i >= 0; --i) {
        uint32_t slot = b + kHdr + static_cast<uint32_t>(i) * 4;
        Wr32(slot, head);
        head = slot;
    }
    Wr32(headAt, head);
    return 0;
}

// Takes a master pointer off the free list, adding masters when it is
// empty; 0 when there is no room. A list head that leads outside the heap
// is dropped rather than followed.
uint32_t BZone::PopMaster() {
    uint32_t headAt = HeaderOffset() + kHFirstFree;
    uint32_t head = Rd32(headAt);
    if (head != 0 && (head < FirstBlockOffset() || head % 4 != 0 || head + 4 > Limit())) {
        Wr32(headAt, 0);
        head = 0;
    }
    if (head == 0) {
        if (MoreMastersIn() != 0)
            return 0;
        head = Rd32(headAt);
    }
    // The slot held the link to the next free one. Clearing it afterwards turns it into an empty
    // handle.
    Wr32(headAt, Rd32(head));
    Wr32(head, 0);
    return head;
}

// The slot must not be on the list already: adding it twice would hand it to two owners.
// FindHandleOrEmpty makes that check for DisposeHandle.
void BZone::PushMaster(uint32_t mp) {
    uint32_t headAt = HeaderOffset() + kHFirstFree;
    Wr32(mp, Rd32(headAt));
    Wr32(headAt, mp);
}

// `off` is a slot of one of the zone's master pointer blocks.
bool BZone::IsMasterSlot(uint32_t off) const {
    uint32_t limit = Limit();
    for (uint32_t b = FirstBlockOffset(); b < limit && BlkValid(b); b += Rd32(b + 4)) {
        // The first block that ends beyond `off` is the one containing it, so its tag and flags
        // settle the answer. An offset in its header is refused.
        if (off < b + Rd32(b + 4)) {
            BZoneBlk blk = BlockAt(b);
            uint32_t data = b + kHdr;
            return blk.tag == BZoneBlk::kPtr && (blk.flags & BZoneBlk::kMasters) && off >= data &&
                   off + 4 <= data + static_cast<uint32_t>(blk.LogicalSize()) && (off - data) % 4 == 0;
        }
    }
    return false;
}

// `off` is on the free master pointer list (walked at most once round the
// heap, so that a damaged list cannot loop).
bool BZone::OnFreeList(uint32_t off) const {
    uint32_t p = Rd32(HeaderOffset() + kHFirstFree);
    uint32_t steps = static_cast<uint32_t>(fHeapSize) / 4 + 1;
    while (p != 0 && steps-- > 0) {
        if (p == off)
            return true;
        if (p < FirstBlockOffset() || p % 4 != 0 || p + 4 > Limit())
            return false;
        p = Rd32(p);
    }
    return false;
}

// A handle that is either valid or empty (a master pointer slot in use that
// holds null). `blk` is 0 for an empty handle.
int16_t BZone::FindHandleOrEmpty(BZHandle h, uint32_t& mp, uint32_t& blk) {
    mp = 0;
    blk = 0;
    if (h == nullptr || !Ready())
        return kMemWZErr;
    uint32_t off = OffsetOf(h);
    // A slot holding 0 is ambiguous: it may be an empty handle in use, or the last link of the
    // free list. It must belong to a master block and not be on the list.
    if (off != 0 && off % 4 == 0 && off + 4 <= Limit() && Rd32(off) == 0) {
        if (!IsMasterSlot(off) || OnFreeList(off))
            return kNilHandleErr;
        mp = off;
        return 0;
    }
    int16_t err = 0;
    blk = BZoneBlk::FindHdlBlock(*this, h, err);
    if (err == 0)
        mp = off;
    return err;
}

// ---------------------------------------------------------------- zone

int16_t BZone::InitZone(int16_t n) {
    int32_t count = n <= 0 ? kDefaultMasters : n;
    int32_t objSize = GetObjSize();
    uint32_t first = FirstBlockOffset();
    // An object that is too small is refused before anything is written; -1 is returned and the
    // recorded results stay as they were.
    if (objSize < count * 4 + 120 || static_cast<uint32_t>(objSize) < first + kTrailerSize + kMinBlock)
        return -1;
    // Blocks are multiples of 4 bytes: the trailer sits at the last multiple
    // of 4 that leaves room for it.
    uint32_t limit = first + (static_cast<uint32_t>(objSize) - kTrailerSize - first) / 4 * 4;
    uint32_t h = HeaderOffset();
    // Starting over this way forgets all earlier blocks, so handles and pointers from before no
    // longer mean anything.
    std::memset(fZone, 0, sizeof fZone);
    Wr32(h + kHLimit, limit);
    Wr32(h + kHPurgeStart, first);
    Wr32(h + kHFirstFree, 0);
    Wr32(h + kHFreeBytes, limit - first);
    Wr32(h + kHGrowProc, 0);
    Wr16(h + kHMoreMast, static_cast<uint16_t>(count));
    fZone[kHOne] = 1;
    // The heap starts as one free block that spans it all.
    PutBlk(first, BZoneBlk(static_cast<int32_t>(limit - first)));
    BZoneBlk trailer(static_cast<int32_t>(kTrailerSize));
    PutBlk(limit, trailer);
    std::memcpy(Base() + limit + kHdr, "ZEND", 4);
    // Ready() compares the stored limit with this size, so the zone becomes usable here, after its
    // header, first block and trailer are in place.
    fHeapSize = static_cast<int32_t>(limit - first);
    fZFlags = 0;
    return Done(MoreMastersIn());
}

int16_t BZone::MoreMasters() {
    if (!Ready())
        return Done(kMemFullErr);
    return Done(MoreMastersIn());
}

// Answers the address of a master pointer, not of the data. The handle stays the same while its
// block moves, until it is disposed of.
BZHandle BZone::NewHandle(int32_t n) {
    if (!Ready()) {
        Done(kMemFullErr);
        return nullptr;
    }
    // The two results differ here: fLastResult tells of the bad size, while fMemError reports a
    // full zone.
    if (n <= 0) {
        fLastResult = kMemBCErr;
        fMemError = kMemFullErr;
        return nullptr;
    }
    uint32_t mp = PopMaster();
    if (mp == 0) {
        Done(kMemFullErr);
        return nullptr;
    }
    // The slot is taken first because the block records it. Allocating may then compact or purge,
    // which does not affect a slot.
    uint32_t b = Alloc(n, BZoneBlk::kHdl, mp - HeaderOffset(), 0);
    if (b == 0) {
        // Gives the slot back, so that a failed request does not use up a master pointer.
        PushMaster(mp);
        fLastResult = kMemFullErr;
        fMemError = kMemFullErr;
        return nullptr;
    }
    Wr32(mp, b + kHdr);
    Done(0);
    return reinterpret_cast<BZHandle>(Base() + mp);
}

BZHandle BZone::NewHandleClear(int32_t n) {
    BZHandle h = NewHandle(n);
    if (h != nullptr)
        std::memset(Base() + Rd32(OffsetOf(h)), 0, static_cast<size_t>(n));
    return h;
}

// Takes a master pointer without a block. ReallocateHandle can give it data later, while calls
// that need an existing block refuse it.
BZHandle BZone::NewEmptyHandle() {
    if (!Ready()) {
        Done(kMemFullErr);
        return nullptr;
    }
    uint32_t mp = PopMaster();
    if (mp == 0) {
        Done(kMemFullErr);
        return nullptr;
    }
    Done(0);
    return reinterpret_cast<BZHandle>(Base() + mp);
}

// The block stays at this address until DisposePtr; compaction and purging go round it, which
// makes it a barrier to gathering free space.
char* BZone::NewPtr(int32_t n) {
    if (!Ready()) {
        Done(kMemFullErr);
        return nullptr;
    }
    uint32_t b = Alloc(n, BZoneBlk::kPtr, HeaderOffset(), 0);
    if (b == 0) {
        fMemError = kMemFullErr;
        return nullptr;
    }
    Done(0);
    return Base() + b + kHdr;
}

char* BZone::NewPtrClear(int32_t n) {
    char* p = NewPtr(n);
    if (p != nullptr)
        std::memset(p, 0, static_cast<size_t>(n));
    return p;
}

int16_t BZone::DisposePtr(char* p) {
    uint32_t b = BZoneBlk::FindPtrBlock(*this, p);
    // The blocks of master pointers stay as long as the zone.
    if (b == 0 || (BlockAt(b).flags & BZoneBlk::kMasters))
        return Done(kMemWZErr);
    FreeBlock(b);
    return Done(0);
}

// Frees the block, if there is one, and recycles the master pointer, so the same handle value may
// be handed out again. A lock does not prevent it.
int16_t BZone::DisposeHandle(BZHandle h) {
    uint32_t mp = 0;
    uint32_t b = 0;
    if (int16_t err = FindHandleOrEmpty(h, mp, b))
        return Done(err);
    if (b != 0) {
        // A block with the resource bit needs the permission of zone flag bit 0, which is used up
        // here.
        if (BlockAt(b).flags & BZoneBlk::kResource) {
            if (!(fZFlags & 1))
                return Done(kNilHandleErr);
            fZFlags = static_cast<int16_t>(fZFlags & ~1);
        }
        FreeBlock(b);
    }
    PushMaster(mp);
    return Done(0);
}

// Frees the data but leaves the handle in use. A locked block is refused with kMemPurErr, and a
// handle that is already empty counts as success.
int16_t BZone::EmptyHandle(BZHandle h) {
    uint32_t mp = 0;
    uint32_t b = 0;
    if (int16_t err = FindHandleOrEmpty(h, mp, b))
        return Done(err);
    if (b == 0)
        return Done(0);
    if (BlockAt(b).flags & BZoneBlk::kLocked)
        return Done(kMemPurErr);
    Wr32(mp, 0);
    FreeBlock(b);
    return Done(0);
}

// Answers the logical size, without padding. 0 goes with an error code, for an empty handle too,
// so callers look at MemError() to tell.
int32_t BZone::GetHandleSize(BZHandle h) {
    int16_t err = 0;
    uint32_t b = BZoneBlk::FindHdlBlock(*this, h, err);
    if (b == 0) {
        Done(err);
        return 0;
    }
    Done(0);
    return BlockAt(b).LogicalSize();
}

int32_t BZone::GetPtrSize(char* p) {
    uint32_t b = BZoneBlk::FindPtrBlock(*this, p);
    if (b == 0) {
        Done(kMemWZErr);
        return 0;
    }
    Done(0);
    return BlockAt(b).LogicalSize();
}

// Growing may move the data, so an address taken before the call must be fetched again. An empty
// handle is refused; ReallocateHandle takes those.
int16_t BZone::SetHandleSize(BZHandle h, int32_t n) {
    int16_t err = 0;
    uint32_t b = BZoneBlk::FindHdlBlock(*this, h, err);
    if (b == 0)
        return Done(err);
    return Done(Resize(b, n));
}

int16_t BZone::SetPtrSize(char* p, int32_t n) {
    uint32_t b = BZoneBlk::FindPtrBlock(*this, p);
    if (b == 0 || (BlockAt(b).flags & BZoneBlk::kMasters))
        return Done(kMemWZErr);
    return Done(Resize(b, n));
}

// Edits the flag byte, the second byte of the block header, in place. Bits are cleared before
// others are set, so a bit given in both ends up set.
int16_t BZone::ChangeFlags(BZHandle h, uint8_t set, uint8_t clear) {
    int16_t err = 0;
    uint32_t b = BZoneBlk::FindHdlBlock(*this, h, err);
    if (b == 0)
        return Done(err);
    uint8_t flags = static_cast<uint8_t>(Base()[b + 1]);
    Base()[b + 1] = static_cast<char>((flags & ~clear) | set);
    return Done(0);
}

// The lock is a single bit, not a count: one HUnlock undoes any number of HLock calls.
int16_t BZone::HLock(BZHandle h) {
    return ChangeFlags(h, BZoneBlk::kLocked, 0);
}

int16_t BZone::HUnlock(BZHandle h) {
    return ChangeFlags(h, 0, BZoneBlk::kLocked);
}

int16_t BZone::HPurge(BZHandle h) {
    return ChangeFlags(h, BZoneBlk::kPurgeable, 0);
}

int16_t BZone::HNoPurge(BZHandle h) {
    return ChangeFlags(h, 0, BZoneBlk::kPurgeable);
}

char BZone::HGetState(BZHandle h) {
    int16_t err = 0;
    uint32_t b = BZoneBlk::FindHdlBlock(*this, h, err);
    if (b == 0) {
        Done(err);
        return 0;
    }
    Done(0);
    return Base()[b + 1];
}

// Replaces the whole flag byte, so the value to pass is one obtained from HGetState. Together they
// let a caller lock a handle for a while and then restore its earlier state.
int16_t BZone::HSetState(BZHandle h, char s) {
    int16_t err = 0;
    uint32_t b = BZoneBlk::FindHdlBlock(*this, h, err);
    if (b == 0)
        return Done(err);
    Base()[b + 1] = s;
    return Done(0);
}

// The resource bit changes only under the one-shot permission of zone flag
// bit 0, which the change uses up.
int16_t BZone::HSetRBit(BZHandle h) {
    int16_t err = 0;
    // The handle is checked first, so a bad one does not use up the permission.
    if (BZoneBlk::FindHdlBlock(*this, h, err) == 0)
        return Done(err);
    if (!(fZFlags & 1))
        return Done(kNilHandleErr);
    fZFlags = static_cast<int16_t>(fZFlags & ~1);
    return ChangeFlags(h, BZoneBlk::kResource, 0);
}

int16_t BZone::HClrRBit(BZHandle h) {
    int16_t err = 0;
    if (BZoneBlk::FindHdlBlock(*this, h, err) == 0)
        return Done(err);
    if (!(fZFlags & 1))
        return Done(kNilHandleErr);
    fZFlags = static_cast<int16_t>(fZFlags & ~1);
    return ChangeFlags(h, 0, BZoneBlk::kResource);
}

// Takes over bit 0 alone; the other bits of `f` are ignored.
void BZone::SetZFlags(int16_t f) {
    fZFlags = static_cast<int16_t>((fZFlags & ~1) | (f & 1));
}

// Moves an unlocked block as high as the free space above it allows, so that once locked it
// divides the heap less. No other used block is moved or purged for it, and 0 is also returned
// when it stays in place.
int16_t BZone::MoveHHi(BZHandle h) {
    int16_t err = 0;
    uint32_t b = BZoneBlk::FindHdlBlock(*this, h, err);
    if (b == 0)
        return Done(err);
    BZoneBlk blk = BlockAt(b);
    if (blk.flags & BZoneBlk::kLocked)
        return Done(kMemLockedErr);
    if (!MasterBack(b))
        return Done(kNilHandleErr);
    uint32_t s = blk.size;
    uint32_t limit = Limit();
    uint32_t mp = blk.GetMasterPointer(HeaderOffset());
    uint32_t best = 0;
    // Keeps the last free block that is large enough, hence the highest one, merging free runs on
    // the way.
    for (uint32_t p = b + s; p < limit && BlkValid(p); p += Rd32(p + 4)) {
        if (BlockAt(p).tag == BZoneBlk::kFree && MergeForward(p, static_cast<uint64_t>(fHeapSize)) >= s)
            best = p;
    }
    if (best != 0) {
        uint32_t fs = Rd32(best + 4);
        // With a 200-byte free block at 1000 and s = 60, the block goes to 1140 and 140 bytes stay
        // free at 1000. When fewer than 16 bytes would remain, nothing moves.
        if (fs - s > kMaxSpare) {
            uint32_t nb = best + fs - s;
            std::memcpy(Base() + nb, Base() + b, s);
            Wr32(best + 4, fs - s);
            Wr32(mp, nb + kHdr);
            // The new place is taken off the count, and FreeBlock adds the same number of bytes
            // back for the old one.
            AddFree(-static_cast<int64_t>(s));
            FreeBlock(b);
        }
        return Done(0);
    }
    uint32_t next = b + s;
    // No free block above is large enough, so the block changes places with the smaller free one
    // right after it. The two ranges overlap, hence memmove, and the free header is written once
    // the block has left.
    if (next < limit && BlkValid(next) && BlockAt(next).tag == BZoneBlk::kFree) {
        uint32_t fs = Rd32(next + 4);
        std::memmove(Base() + b + fs, Base() + b, s);
        PutBlk(b, BZoneBlk(static_cast<int32_t>(fs)));
        Wr32(mp, b + fs + kHdr);
    }
    return Done(0);
}

// The move has to come first, as MoveHHi refuses a locked handle with kMemLockedErr.
int16_t BZone::HLockHi(BZHandle h) {
    if (int16_t err = MoveHHi(h))
        return err;
    return HLock(h);
}

int32_t BZone::CompactMem(int32_t n) {
    if (!Ready()) {
        Done(kMemFullErr);
        return 0;
    }
    int32_t got = Compact(n);
    Done(0);
    return got;
}

int16_t BZone::PurgeMem(int32_t n) {
    if (!Ready())
        return Done(kMemFullErr);
    return Done(Purge(n));
}

// Answers the free bytes, headers included, only when the walk reaches the limit exactly and
// agrees with the stored count; otherwise 0.
int32_t BZone::FreeMem() {
    if (!Ready())
        return 0;
    uint32_t limit = Limit();
    uint64_t sum = 0;
    uint32_t b = FirstBlockOffset();
    for (; b < limit && BlkValid(b); b += Rd32(b + 4))
        if (BlockAt(b).tag == BZoneBlk::kFree)
            sum += Rd32(b + 4);
    if (b != limit || sum != Rd32(HeaderOffset() + kHFreeBytes))
        return 0;
    return static_cast<int32_t>(sum);
}

uint32_t BZone::LargestFree() const {
    uint32_t limit = Limit();
    uint32_t largest = 0;
    for (uint32_t b = FirstBlockOffset(); b < limit && BlkValid(b); b += Rd32(b + 4))
        if (BlockAt(b).tag == BZoneBlk::kFree)
            largest = std::max(largest, Rd32(b + 4));
    return largest;
}

// Empties the purgeable handles and compacts before measuring, so it costs their contents.
// MaxBlock gives an estimate without changing the heap. `grow` is set to 0.
int32_t BZone::MaxMem(int32_t* grow) {
    if (grow != nullptr)
        *grow = 0;
    if (!Ready()) {
        Done(kMemFullErr);
        return 0;
    }
    // The result is ignored because asking for the whole heap normally ends in kMemFullErr; the
    // purging and compaction are what count here.
    Purge(0);
    uint32_t largest = LargestFree();
    Done(0);
    return largest > kHdr ? static_cast<int32_t>(largest - kHdr) : 0;
}

// The block whose logical data holds [p, p + n); 0 when there is none. A
// block to be written may not be one of master pointers.
uint32_t BZone::FindDataRange(const void* p, int32_t n, bool forWriting) const {
    uint32_t b = BZoneBlk::FindBlockContaining(*this, p);
    if (b == 0)
        return 0;
    BZoneBlk blk = BlockAt(b);
    if (blk.tag == BZoneBlk::kFree)
        return 0;
    if (forWriting && blk.tag == BZoneBlk::kPtr && (blk.flags & BZoneBlk::kMasters))
        return 0;
    uint64_t off = OffsetOf(p);
    // The range must end within the logical data, so the unused bytes at a block's end are out of
    // bounds. 64-bit sums keep the comparison from wrapping.
    uint64_t end = static_cast<uint64_t>(b) + kHdr + static_cast<uint64_t>(blk.LogicalSize());
    return off + static_cast<uint64_t>(n) <= end ? b : 0;
}

// Both ranges must lie in blocks of this zone, and the target may not be master pointers, as
// overwriting those would break the handles. The ranges may overlap.
void BZone::BlockMove(const void* src, void* dst, int32_t n) {
    if (n <= 0 || src == dst) {
        Done(0);
        return;
    }
    if (FindDataRange(src, n, false) == 0 || FindDataRange(dst, n, true) == 0) {
        Done(kMemWZErr);
        return;
    }
    std::memmove(dst, src, static_cast<size_t>(n));
    Done(0);
}

// The address holds until the block moves or is freed. Without a lock, call this again after
// anything that can allocate, compact or purge.
char* BZone::Deref(BZHandle h) const {
    if (h == nullptr || !Ready())
        return nullptr;
    int16_t err = 0;
    uint32_t b = BZoneBlk::FindHdlBlock(*this, h, err);
    if (b == 0)
        return nullptr;
    return const_cast<char*>(Base()) + b + kHdr;
}

// ---------------------------------------------------------------- companions

int16_t BZone::ReallocateHandle(BZHandle h, int32_t n) {
    uint32_t mp = 0;
    uint32_t b = 0;
    if (int16_t err = FindHandleOrEmpty(h, mp, b))
        return Done(err);
    if (b != 0) {
        if (BlockAt(b).flags & BZoneBlk::kLocked)
            return Done(kMemLockedErr);
        // The old block is freed before the new one is sought, so its space can be reused. Its
        // contents are lost, and if the allocation fails the handle remains empty.
        Wr32(mp, 0);
        FreeBlock(b);
    }
    uint32_t nb = Alloc(n, BZoneBlk::kHdl, mp - HeaderOffset(), 0);
    if (nb == 0)
        return Done(kMemFullErr);
    Wr32(mp, nb + kHdr);
    return Done(0);
}

// Makes sure that one free block can hold `n` bytes, compacting and then purging if needed.
// Nothing is set aside: the next allocation may take the space.
int16_t BZone::ReserveMem(int32_t n) {
    if (!Ready())
        return Done(kMemFullErr);
    if (n <= 0)
        return Done(0);
    uint64_t need = NeedFor(n);
    if (need > static_cast<uint64_t>(fHeapSize))
        return Done(kMemFullErr);
    if (FirstFit(need) == 0 && Compact(n) < n)
        Purge(n);
    return Done(FirstFit(need) ? 0 : kMemFullErr);
}

// Over each stretch of the heap between blocks that cannot move, the free
// bytes, and the free plus purgeable bytes, gather into one block when the
// stretch is purged and compacted.
void BZone::Segments(uint32_t& bestFree, uint32_t& bestFreePurge, uint32_t& totalPurge) const {
    bestFree = bestFreePurge = totalPurge = 0;
    uint32_t limit = Limit();
    uint32_t segFree = 0;
    uint32_t segBoth = 0;
    for (uint32_t b = FirstBlockOffset(); b < limit && BlkValid(b); b += Rd32(b + 4)) {
        uint32_t s = Rd32(b + 4);
        if (BlockAt(b).tag == BZoneBlk::kFree) {
            segFree += s;
            segBoth += s;
        } else if (Purgeable(b)) {
            // A movable block that is not purgeable adds nothing but does not end the stretch.
            // With 40 free bytes, a movable block, 60 free bytes, a locked block and 80 free
            // bytes, the best free figure is 100.
            segBoth += s;
            totalPurge += s;
        } else if (!Movable(b)) {
            segFree = segBoth = 0;
        }
        bestFree = std::max(bestFree, segFree);
        bestFreePurge = std::max(bestFreePurge, segBoth);
    }
}

// `total` counts physical bytes, headers included, while `contiguous` is the data capacity of the
// best stretch. Both are forecasts: nothing is purged or moved.
void BZone::PurgeSpace(int32_t* total, int32_t* contiguous) {
    uint32_t bestFree = 0, bestBoth = 0, purge = 0;
    if (Ready())
        Segments(bestFree, bestBoth, purge);
    uint32_t free = Ready() ? Rd32(HeaderOffset() + kHFreeBytes) : 0;
    if (total != nullptr)
        *total = static_cast<int32_t>(free + purge);
    if (contiguous != nullptr)
        *contiguous = bestBoth > kHdr ? static_cast<int32_t>(bestBoth - kHdr) : 0;
    Done(0);
}

// Goes from data back to its handle. `p` must be the exact start of a handle block's data, and the
// master pointer must lead back to it.
BZHandle BZone::RecoverHandle(char* p) {
    uint32_t b = BZoneBlk::FindBlockContaining(*this, p);
    if (b == 0 || OffsetOf(p) != b + kHdr || BlockAt(b).tag != BZoneBlk::kHdl || !MasterBack(b)) {
        Done(kMemWZErr);
        return nullptr;
    }
    Done(0);
    return reinterpret_cast<BZHandle>(Base() + BlockAt(b).GetMasterPointer(HeaderOffset()));
}

int32_t BZone::MaxBlock() {
    uint32_t bestFree = 0, bestBoth = 0, purge = 0;
    if (Ready())
        Segments(bestFree, bestBoth, purge);
    Done(0);
    return bestFree > kHdr ? static_cast<int32_t>(bestFree - kHdr) : 0;
}

namespace {

// A request of n bytes that no block of a heap of `heapSize` bytes can hold.
bool TooLarge(int64_t n, int32_t heapSize) {
    return NeedFor(n) > static_cast<uint64_t>(heapSize);
}

// A copy of the source bytes, taken before anything moves in the zone.
std::vector<char> Snapshot(const void* src, int32_t n) {
    // Making room in the zone can move, purge or overwrite the source when it lies in the zone
    // itself, so its bytes are put aside first.
    const char* s = static_cast<const char*>(src);
    return std::vector<char>(s, s + n);
}

}  // namespace

int16_t BZone::PtrToHand(const void* src, BZHandle* dst, int32_t n) {
    if (dst == nullptr)
        return Done(kMemWZErr);
    *dst = nullptr;
    if (src == nullptr || n <= 0)
        return Done(n < 0 ? kMemBCErr : kMemWZErr);
    // A source inside the zone must lie in one block's data.
    if (OffsetOf(src) != 0 && FindDataRange(src, n, false) == 0)
        return Done(kMemWZErr);
    // Refused before the source is read: no block could hold it.
    if (TooLarge(n, fHeapSize))
        return Done(kMemFullErr);
    std::vector<char> bytes = Snapshot(src, n);
    BZHandle h = NewHandle(n);
    if (h == nullptr)
        return MemError();
    // The address is resolved after the allocation, once the block is in its final place.
    std::memcpy(Deref(h), bytes.data(), bytes.size());
    *dst = h;
    return Done(0);
}

// Replaces the contents of an existing handle. The source and the handle are both checked before
// the resize, so a refused call leaves the old contents. With n = 0 the handle keeps one byte, the
// least that Resize allows.
int16_t BZone::PtrToXHand(const void* src, BZHandle dst, int32_t n) {
    if (src == nullptr || n < 0)
        return Done(n < 0 ? kMemBCErr : kMemWZErr);
    if (n > 0 && OffsetOf(src) != 0 && FindDataRange(src, n, false) == 0)
        return Done(kMemWZErr);
    int16_t err = 0;
    if (BZoneBlk::FindHdlBlock(*this, dst, err) == 0)
        return Done(err);
    if (TooLarge(n, fHeapSize))
        return Done(kMemFullErr);
    std::vector<char> bytes = Snapshot(src, n);
    err = SetHandleSize(dst, n);
    if (err != 0)
        return err;
    if (n > 0)
        std::memcpy(Deref(dst), bytes.data(), bytes.size());
    return Done(0);
}

// The copy replaces *h only on success; on failure *h keeps the handle it was given.
int16_t BZone::HandToHand(BZHandle* h) {
    if (h == nullptr)
        return Done(kMemWZErr);
    // A size of 0 cannot be told from a failure, so the error is read separately. The copy starts
    // without flags, and the original handle is not disposed of: a caller that still needs it must
    // keep its value.
    int32_t n = GetHandleSize(*h);
    if (int16_t err = MemError())
        return err;
    BZHandle copy = nullptr;
    if (int16_t err = PtrToHand(Deref(*h), &copy, n))
        return err;
    *h = copy;
    return 0;
}

// Appends to a handle that already has data. Taking the source bytes before resizing also allows a
// handle to be appended to itself.
int16_t BZone::AppendBytes(BZHandle h, const char* src, int32_t n) {
    int32_t old = GetHandleSize(h);
    if (int16_t err = MemError())
        return err;
    if (n <= 0)
        return Done(0);
    // The sum is tested in 64 bits, so the `old + n` further down cannot overflow.
    if (static_cast<int64_t>(old) + n > INT32_MAX || TooLarge(static_cast<int64_t>(old) + n, fHeapSize))
        return Done(kMemFullErr);
    std::vector<char> bytes = Snapshot(src, n);
    if (int16_t err = SetHandleSize(h, old + n))
        return err;
    std::memcpy(Deref(h) + old, bytes.data(), bytes.size());
    return Done(0);
}

// Appends the contents of `a` to `b`; `a` keeps its own data.
int16_t BZone::HandAndHand(BZHandle a, BZHandle b) {
    int32_t n = GetHandleSize(a);
    if (int16_t err = MemError())
        return err;
    return AppendBytes(b, Deref(a), n);
}

// A null source is accepted when `n` is 0; the handle is still checked in that case.
int16_t BZone::PtrAndHand(const void* p, BZHandle h, int32_t n) {
    if (n < 0)
        return Done(kMemBCErr);
    if (n > 0 && (p == nullptr || (OffsetOf(p) != 0 && FindDataRange(p, n, false) == 0)))
        return Done(kMemWZErr);
    return AppendBytes(h, static_cast<const char*>(p), n);
}

// ---------------------------------------------------------------- check

int16_t BZone::CheckZone() const {
    // Checks the whole structure without changing it or the recorded results. Unlike the other
    // walks, which simply stop at a bad block, this one reports it.
    if (!Ready())
        return kMemWZErr;
    uint32_t h = HeaderOffset();
    uint32_t first = FirstBlockOffset();
    uint32_t limit = Limit();
    uint64_t free = 0;
    uint32_t b = first;
    for (; b < limit; b += Rd32(b + 4)) {
        if (!BlkValid(b))
            return kMemWZErr;
        BZoneBlk blk = BlockAt(b);
        if (blk.tag == BZoneBlk::kFree) {
            free += blk.size;
        } else if (blk.tag == BZoneBlk::kHdl) {
            if (!MasterBack(b) || !IsMasterSlot(blk.GetMasterPointer(h)))
                return kMemWZErr;
        } else if (blk.relative != h) {
            return kMemWZErr;
        }
    }
    // Sizes that are wrong together could still pass one by one, so the walk must end exactly at
    // the limit and its free total must match the stored count.
    if (b != limit || free != Rd32(h + kHFreeBytes))
        return kMemWZErr;
    BZoneBlk trailer = BlockAt(limit);
    if (trailer.tag != 0 || trailer.size != kTrailerSize || std::memcmp(Base() + limit + kHdr, "ZEND", 4) != 0)
        return kMemWZErr;
    // The free master pointer list: slots of master blocks, no cycle.
    uint32_t steps = static_cast<uint32_t>(fHeapSize) / 4 + 1;
    // The list cannot have more slots than the heap has 4-byte words, so running out of steps
    // means that it loops.
    for (uint32_t p = Rd32(h + kHFirstFree); p != 0; p = Rd32(p)) {
        if (steps-- == 0 || !IsMasterSlot(p))
            return kMemWZErr;
    }
    return 0;
}
