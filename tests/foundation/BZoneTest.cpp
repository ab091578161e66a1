/*
 * Exercises a heap that lives inside one object and names its own parts by offsets from the
 * object's start: a handle points at a master pointer, whose word holds the offset of the data. A
 * typical test builds a small Zone, lays out blocks at known places, makes a call, compares sizes,
 * flags and contents, and lets CheckZone judge the whole heap. The expected numbers rest on
 * 12-byte block headers and sizes rounded up to 4, so changing either shifts them. Later tests
 * damage the heap on purpose, and the last one runs random calls against a model.
 */
#include "foundation/BZone.h"
#include "platform/Memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <vector>

namespace {

// A zone whose object block holds `bytes` bytes, initialised with `masters`.
class Zone {
public:
    // The zone must be initialised before it can give out blocks. When NewZone fails, init keeps
    // the value 1, which differs from both results InitZone is expected to give here, 0 and -1.
    explicit Zone(int32_t bytes, int16_t masters = 0) : z(BZone::NewZone(bytes)) {
        if (z != nullptr)
            init = z->InitZone(masters);
    }
    // The wrapper owns the object, which is why it cannot be copied: two owners would delete the
    // same zone twice.
    ~Zone() { delete z; }
    Zone(const Zone&) = delete;
    Zone& operator=(const Zone&) = delete;
    BZone* operator->() const { return z; }

    BZone* z;
    int16_t init = 1;
};

// Turns an address into an offset from the start of the object, the same measure that BlockAt
// takes and that master pointers hold.
uint32_t Off(const BZone* z, const void* p) {
    return static_cast<uint32_t>(static_cast<const char*>(p) - reinterpret_cast<const char*>(z));
}

// Reads a 32-bit header field at a byte offset. The tests use 0 for the limit, 4 for the purge
// start, 8 for the first free master, 12 for the count of free bytes and 16 for the grow
// procedure.
uint32_t Header32(const BZone* z, uint32_t field) {
    uint32_t v;
    std::memcpy(&v, z->ZoneHeader() + field, 4);
    return v;
}

// Offset of a handle's block header.
uint32_t BlockOf(BZone* z, BZHandle h) {
    // The data starts 12 bytes after the block header. An empty or invalid handle gives 0, which
    // cannot be a block's offset because the first block starts at 76.
    char* d = z->Deref(h);
    return d ? Off(z, d) - 12 : 0;
}

// Does not check its argument: p must be the start of a block's data, as NewPtr returns it.
uint32_t BlockOf(BZone* z, char* p) {
    return Off(z, p) - 12;
}

// Gives a copy of the block's header as it is now, so it has to be called again after an operation
// that may change or move the block. The handle must not be empty, or the header would be read at
// offset 0.
BZoneBlk Blk(BZone* z, BZHandle h) {
    return z->BlockAt(BlockOf(z, h));
}

// Gives each byte a value that depends on its position, so that Holds notices data that was
// shifted by a move and not only data that was lost.
void Fill(char* p, int32_t n, char seed) {
    for (int32_t i = 0; i < n; ++i)
        p[i] = static_cast<char>(seed + i);
}

bool Holds(const char* p, int32_t n, char seed) {
    for (int32_t i = 0; i < n; ++i)
        if (p[i] != static_cast<char>(seed + i))
            return false;
    return true;
}

// Layout of a 1024-byte zone: header at 24, first block at 76, trailer at
// 1008, the first master block (32 masters) from 76 to 216.
constexpr uint32_t kFirst = 76;
// The trailer takes the last 16 bytes of the object: 1024 - 16 = 1008.
constexpr uint32_t kLimit = 1008;
// The first master block has a 12-byte header and 32 masters of 4 bytes, 140 in all, and 76 + 140
// = 216.
constexpr uint32_t kAfterMasters = 216;

}  // namespace

TEST(BZone, LayoutIsTheStoredOne) {
    Zone z(1024);
    ASSERT_EQ(z.init, 0);
    EXPECT_EQ(z->HeaderOffset() + 52, z->FirstBlockOffset());
    EXPECT_EQ(z->FirstBlockOffset(), kFirst);
    EXPECT_EQ(z->HeapSize(), static_cast<int32_t>(kLimit - kFirst));
    EXPECT_EQ(Header32(z.z, 0), kLimit);   // limit: end of the object - 16
    EXPECT_EQ(Header32(z.z, 4), kFirst);   // purge start: the first block
    EXPECT_NE(Header32(z.z, 8), 0u);       // first free master pointer
    EXPECT_EQ(Header32(z.z, 16), 0u);      // grow procedure
    EXPECT_EQ(z->ZoneHeader()[30], 1);
    int16_t count;
    std::memcpy(&count, z->ZoneHeader() + 20, 2);
    EXPECT_EQ(count, 32);

    // The first block holds the masters; the rest is one free block.
    BZoneBlk masters = z->BlockAt(kFirst);
    EXPECT_EQ(masters.tag, BZoneBlk::kPtr);
    EXPECT_EQ(masters.size, 32u * 4 + 12);
    // The relative field depends on the kind of block: a pointer block holds the offset of the
    // zone header, a free block 0, and a handle block what GetMasterPointer needs to find its
    // master.
    EXPECT_EQ(masters.relative, z->HeaderOffset());
    BZoneBlk rest = z->BlockAt(kAfterMasters);
    EXPECT_EQ(rest.tag, BZoneBlk::kFree);
    EXPECT_EQ(rest.size, kLimit - kAfterMasters);
    EXPECT_EQ(rest.relative, 0u);

    // Free bytes: the heap less the first master block.
    EXPECT_EQ(Header32(z.z, 12), kLimit - kAfterMasters);
    // FreeMem counts whole free blocks with their headers, 792 bytes here. The largest request
    // that fits is therefore 12 bytes less, as CompactMem and MaxMem report it.
    EXPECT_EQ(z->FreeMem(), static_cast<int32_t>(Header32(z.z, 12)));

    BZoneBlk trailer = z->BlockAt(kLimit);
    EXPECT_EQ(trailer.tag, 0);
    EXPECT_EQ(trailer.size, 16u);
    EXPECT_EQ(trailer.relative, 0u);
    EXPECT_EQ(std::memcmp(reinterpret_cast<const char*>(z.z) + kLimit + 12, "ZEND", 4), 0);
    EXPECT_EQ(z->CheckZone(), 0);
}

// The smallest size must hold the first block's offset, the master block, one block of 16 bytes
// and the trailer. With 32 masters, the number used when 0 is asked for, that is 76 + 140 + 16 +
// 16 = 248; with 5 masters it is 76 + 32 + 16 + 16 = 140. 300 masters alone need 1212 bytes and
// cannot fit in 1000. A refused call leaves the header all zero, so the zone counts as not
// initialised.
TEST(BZone, InitZoneNeedsRoomForItsMasters) {
    struct Case {
        int32_t bytes;
        int16_t masters;
        int16_t result;
    };
    for (Case c : {Case{247, 0, -1}, Case{248, 0, 0}, Case{247, -3, -1}, Case{139, 5, -1}, Case{140, 5, 0},
                   Case{1000, 300, -1}}) {
        BZone* z = BZone::NewZone(c.bytes);
        ASSERT_NE(z, nullptr);
        ASSERT_EQ(z->GetObjSize(), c.bytes);
        EXPECT_EQ(z->InitZone(c.masters), c.result) << c.bytes << " " << c.masters;
        if (c.result == -1) {
            EXPECT_EQ(z->HeapSize(), 0);
            for (uint32_t i = 0; i < BZone::kZoneHeaderSize; ++i)
                ASSERT_EQ(z->ZoneHeader()[i], 0);
        } else {
            EXPECT_EQ(z->CheckZone(), 0);
        }
        delete z;
    }
}

TEST(BZone, InitZoneKeepsBlocksOnMultiplesOfFour) {
    // With 1023 bytes the trailer could start at 1007 at the latest, which is no multiple of 4;
    // the highest limit allowed is 1004, and the odd bytes at the end stay unused.
    Zone z(1023, 4);
    ASSERT_EQ(z.init, 0);
    EXPECT_EQ(Header32(z.z, 0) % 4, 0u);
    EXPECT_LE(Header32(z.z, 0) + 16, 1023u);
    EXPECT_EQ(z->BlockAt(kFirst).size, 4u * 4 + 12);
    EXPECT_EQ(z->CheckZone(), 0);
}

TEST(BZone, NewZoneShortOfMemory) {
    // The budget holds until the end of the scope. The first request exceeds it and gives null,
    // and the smaller one afterwards shows that the failure used none of it up.
    kiv::platform::ScopedMemoryBudget budget(4096);
    EXPECT_EQ(BZone::NewZone(100000), nullptr);
    BZone* z = BZone::NewZone(2048);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->GetObjSize(), 2048);
    delete z;
}

TEST(BZone, ObjectWithoutBlockCannotHoldAZone) {
    alignas(BZone) unsigned char storage[sizeof(BZone)];
    // The object is built in plain storage of exactly its own size, without the heap bytes that
    // NewZone adds behind it. The destructor is called by hand because the storage is not to be
    // deleted.
    BZone* z = new (storage) BZone;
    EXPECT_EQ(z->InitZone(0), -1);
    EXPECT_EQ(z->NewHandle(8), nullptr);
    EXPECT_EQ(z->MemError(), BZone::kMemFullErr);
    z->~BZone();
}

// Before InitZone, requests for new blocks end with null, 0 or kMemFullErr, while calls on an
// existing block or handle report kMemWZErr. No call may take the contents of the object for a
// heap.
TEST(BZone, OperationsBeforeInitFailCleanly) {
    BZone* z = BZone::NewZone(1024);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->NewHandle(8), nullptr);
    EXPECT_EQ(z->NewPtr(8), nullptr);
    EXPECT_EQ(z->NewEmptyHandle(), nullptr);
    EXPECT_EQ(z->MoreMasters(), BZone::kMemFullErr);
    EXPECT_EQ(z->FreeMem(), 0);
    EXPECT_EQ(z->CompactMem(10), 0);
    // Starts at 5 to show that MaxMem sets it to 0 even when the zone cannot be used.
    int32_t grow = 5;
    EXPECT_EQ(z->MaxMem(&grow), 0);
    EXPECT_EQ(grow, 0);
    char* inside = reinterpret_cast<char*>(z) + 200;
    EXPECT_EQ(z->DisposePtr(inside), BZone::kMemWZErr);
    EXPECT_EQ(z->GetHandleSize(reinterpret_cast<BZHandle>(inside)), 0);
    EXPECT_EQ(z->MemError(), BZone::kMemWZErr);
    EXPECT_EQ(z->CheckZone(), BZone::kMemWZErr);
    delete z;
}

TEST(BZone, NewHandleOfOneByte) {
    Zone z(1024);
    BZHandle h = z->NewHandle(1);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(z->MemError(), 0);
    BZoneBlk b = Blk(z.z, h);
    EXPECT_EQ(BlockOf(z.z, h), kAfterMasters);
    EXPECT_EQ(b.tag, BZoneBlk::kHdl);
    EXPECT_EQ(b.flags, 0);
    // 1 byte and the 12-byte header make 13, rounded up to 16. The correction records the 3 bytes
    // that were added, so the size asked for can be found again: 16 - 12 - 3 = 1.
    EXPECT_EQ(b.size, 16u);
    EXPECT_EQ(b.correction, 3);
    EXPECT_EQ(b.LogicalSize(), 1);
    EXPECT_EQ(z->GetHandleSize(h), 1);
    // The master pointer holds the data's offset; the block leads back to it.
    EXPECT_EQ(*h, kAfterMasters + 12);
    // The link between master and block runs both ways. Moving a block relies on the way back to
    // find the word to update, and RecoverHandle uses it to get from data to handle.
    EXPECT_EQ(b.GetMasterPointer(z->HeaderOffset()), Off(z.z, h));
    EXPECT_EQ(Header32(z.z, 12), kLimit - kAfterMasters - 16);
    EXPECT_EQ(z->CheckZone(), 0);
}

TEST(BZone, NewPtrBlocks) {
    Zone z(1024);
    char* p = z->NewPtrClear(10);
    ASSERT_NE(p, nullptr);
    BZoneBlk b = z->BlockAt(BlockOf(z.z, p));
    EXPECT_EQ(b.tag, BZoneBlk::kPtr);
    // 10 + 12 = 22 bytes are rounded up to 24, which leaves a correction of 2.
    EXPECT_EQ(b.size, 24u);
    EXPECT_EQ(b.correction, 2);
    EXPECT_EQ(b.relative, z->HeaderOffset());
    EXPECT_EQ(z->GetPtrSize(p), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(p[i], 0);
}

// A refused size sets two codes: LastResult gives the exact reason, kMemBCErr, while MemError
// reports kMemFullErr as for a heap that has no room. The free space does not change.
TEST(BZone, SizesOfZeroOrLessAreRefused) {
    Zone z(1024);
    int32_t free = z->FreeMem();
    EXPECT_EQ(z->NewPtr(0), nullptr);
    EXPECT_EQ(z->LastResult(), BZone::kMemBCErr);
    EXPECT_EQ(z->MemError(), BZone::kMemFullErr);
    EXPECT_EQ(z->NewHandle(-4), nullptr);
    EXPECT_EQ(z->LastResult(), BZone::kMemBCErr);
    EXPECT_EQ(z->MemError(), BZone::kMemFullErr);
    EXPECT_EQ(z->NewHandleClear(0), nullptr);
    EXPECT_EQ(z->FreeMem(), free);
}

// A hole of 32 bytes between two pointer blocks receives requests of
// different sizes: the block is split only when more than 15 bytes are left.
TEST(BZone, SplitsOnlyWhenMoreThanFifteenBytesAreLeft) {
    struct Case {
        int32_t n;
        uint32_t size;
        uint16_t correction;
    };
    // Asking for 5 bytes takes 8 + 12 = 20 of the 32. The 12 left over are too few for a block, so
    // the whole hole is used and the correction becomes 32 - 12 - 5 = 15. Asking for 4 takes 16
    // and leaves 16, which becomes a free block of its own.
    for (Case c : {Case{20, 32, 0}, Case{17, 32, 3}, Case{8, 32, 12}, Case{5, 32, 15}, Case{4, 16, 0},
                   Case{1, 16, 3}}) {
        Zone z(1024);
        char* hole = z->NewPtr(20);
        // This block keeps the hole from merging with the free space behind it when it is disposed
        // of; otherwise the hole would not stay at 32 bytes.
        ASSERT_NE(z->NewPtr(40), nullptr);
        ASSERT_EQ(z->DisposePtr(hole), 0);
        char* p = z->NewPtr(c.n);
        ASSERT_EQ(p, hole) << c.n;
        BZoneBlk b = z->BlockAt(BlockOf(z.z, p));
        EXPECT_EQ(b.size, c.size) << c.n;
        EXPECT_EQ(b.correction, c.correction) << c.n;
        EXPECT_EQ(z->GetPtrSize(p), c.n);
        EXPECT_EQ(z->CheckZone(), 0) << c.n;
    }
}

TEST(BZone, MoreMastersWhenTheListRunsOut) {
    Zone z(2048, 4);
    std::vector<BZHandle> hs;
    for (int i = 0; i < 4; ++i)
        hs.push_back(z->NewEmptyHandle());
    // The four empty handles have used up the first master block, so the list of free masters is
    // empty. NewHandle then makes further masters by itself before it takes one.
    EXPECT_EQ(Header32(z.z, 8), 0u);
    BZHandle fifth = z->NewHandle(8);
    ASSERT_NE(fifth, nullptr);
    // A second master block of 4 slots: the fifth handle took one of them.
    int masterBlocks = 0;
    // Walks the heap from block to block by adding each size, which ends exactly at the limit when
    // the heap is sound.
    for (uint32_t b = z->FirstBlockOffset(); b < Header32(z.z, 0); b += z->BlockAt(b).size)
        masterBlocks += z->BlockAt(b).tag == BZoneBlk::kPtr && (z->BlockAt(b).flags & BZoneBlk::kMasters);
    EXPECT_EQ(masterBlocks, 2);
    for (BZHandle h : hs) {
        EXPECT_NE(h, nullptr);
        // An empty handle is a valid master whose word is 0. The earlier handles stay usable
        // although a new master block was added.
        EXPECT_EQ(*h, 0u);
        EXPECT_EQ(z->Deref(h), nullptr);
    }
    EXPECT_EQ(z->MoreMasters(), 0);
    EXPECT_EQ(z->CheckZone(), 0);
}

TEST(BZone, DisposeHandleReturnsItsMasterAndMerges) {
    Zone z(1024);
    int32_t free = z->FreeMem();
    BZHandle a = z->NewHandle(30);
    BZHandle b = z->NewHandle(30);
    ASSERT_NE(b, nullptr);
    // b goes first, so that it joins the free rest behind it; a then finds that free block right
    // after its own.
    EXPECT_EQ(z->DisposeHandle(b), 0);
    EXPECT_EQ(z->DisposeHandle(a), 0);
    EXPECT_EQ(z->FreeMem(), free);
    // Freeing merged the blocks forwards: one free block again.
    EXPECT_EQ(z->BlockAt(kAfterMasters).size, kLimit - kAfterMasters);
    // The last master returned is the next one given.
    EXPECT_EQ(z->NewHandle(4), a);
    // A handle disposed twice is no handle of the zone any more.
    EXPECT_EQ(z->DisposeHandle(b), BZone::kNilHandleErr);
    EXPECT_EQ(z->CheckZone(), 0);
}

TEST(BZone, InvalidHandlesAndPointers) {
    Zone z(1024);
    BZHandle h = z->NewHandle(40);
    char* p = z->NewPtr(40);
    uint32_t outside = 0;
    BZHandle far = &outside;
    // An offset far outside the object, placed in a pointer block: read as a master pointer, this
    // word must be refused before it is followed.
    uint32_t wild = 0xFFFFFFF0u;
    std::memcpy(p, &wild, 4);
    struct Case {
        BZHandle h;
        int16_t code;
    };
    // The cases are null, an address outside the zone, a word in the heap that leads out of it,
    // and a handle that is off by 2 bytes. The calls below must agree on the code and change
    // nothing.
    for (Case c : {Case{nullptr, BZone::kMemWZErr}, Case{far, BZone::kMemWZErr},
                   Case{reinterpret_cast<BZHandle>(p), BZone::kMemWZErr},
                   Case{reinterpret_cast<BZHandle>(reinterpret_cast<char*>(h) + 2), BZone::kMemWZErr}}) {
        EXPECT_EQ(z->GetHandleSize(c.h), 0);
        EXPECT_EQ(z->MemError(), c.code);
        EXPECT_EQ(z->HLock(c.h), c.code);
        EXPECT_EQ(z->DisposeHandle(c.h), c.code);
        EXPECT_EQ(z->SetHandleSize(c.h, 8), c.code);
        EXPECT_EQ(z->MoveHHi(c.h), c.code);
        EXPECT_EQ(z->Deref(c.h), nullptr);
    }
    // A word in the heap that holds the data address of a pointer block.
    uint32_t ptrData = Off(z.z, p);
    std::memcpy(p, &ptrData, 4);
    EXPECT_EQ(z->GetHandleSize(reinterpret_cast<BZHandle>(p)), 0);
    // The word now leads to a real block, but to a pointer block and not a handle block, hence
    // kNilHandleErr instead of kMemWZErr.
    EXPECT_EQ(z->MemError(), BZone::kNilHandleErr);

    // An address counts as a pointer only if it is the start of a pointer block's data: neither
    // the middle of a block nor the data of a handle passes. After the first DisposePtr the same
    // address fails too, because the block is free.
    EXPECT_EQ(z->DisposePtr(p + 4), BZone::kMemWZErr);
    EXPECT_EQ(z->DisposePtr(z->Deref(h)), BZone::kMemWZErr);
    EXPECT_EQ(z->GetPtrSize(p + 1), 0);
    EXPECT_EQ(z->MemError(), BZone::kMemWZErr);
    EXPECT_EQ(z->DisposePtr(p), 0);
    EXPECT_EQ(z->DisposePtr(p), BZone::kMemWZErr);
    // The master blocks belong to the zone.
    EXPECT_EQ(z->DisposePtr(reinterpret_cast<char*>(z.z) + kFirst + 12), BZone::kMemWZErr);
    EXPECT_EQ(z->SetPtrSize(reinterpret_cast<char*>(z.z) + kFirst + 12, 4), BZone::kMemWZErr);
    EXPECT_EQ(z->CheckZone(), 0);
}

TEST(BZone, EmptyHandles) {
    Zone z(1024);
    int32_t free = z->FreeMem();
    BZHandle h = z->NewHandle(50);
    Fill(z->Deref(h), 50, 1);
    EXPECT_EQ(z->HLock(h), 0);
    // A locked block is not given up, and its contents stay as they were. Once unlocked it can be
    // emptied, although it was never marked purgeable.
    EXPECT_EQ(z->EmptyHandle(h), BZone::kMemPurErr);
    EXPECT_TRUE(Holds(z->Deref(h), 50, 1));
    EXPECT_EQ(z->HUnlock(h), 0);
    EXPECT_EQ(z->EmptyHandle(h), 0);
    // Emptying frees the block but keeps the master, so h remains a handle with the word 0.
    // DisposeHandle is what returns the master to the free list, where NewEmptyHandle finds it
    // again below.
    EXPECT_EQ(*h, 0u);
    EXPECT_EQ(z->Deref(h), nullptr);
    EXPECT_EQ(z->FreeMem(), free);
    EXPECT_EQ(z->GetHandleSize(h), 0);
    EXPECT_EQ(z->MemError(), BZone::kMemWZErr);
    EXPECT_EQ(z->EmptyHandle(h), 0);
    // An empty handle gets a block again, and can be disposed of.
    EXPECT_EQ(z->ReallocateHandle(h, 12), 0);
    EXPECT_EQ(z->GetHandleSize(h), 12);
    EXPECT_EQ(z->EmptyHandle(h), 0);
    EXPECT_EQ(z->DisposeHandle(h), 0);
    EXPECT_EQ(z->DisposeHandle(h), BZone::kNilHandleErr);
    BZHandle e = z->NewEmptyHandle();
    EXPECT_EQ(e, h);
    EXPECT_EQ(z->DisposeHandle(e), 0);
    EXPECT_EQ(z->FreeMem(), free);
    // A null word in a pointer block is no master pointer.
    char* p = z->NewPtrClear(8);
    EXPECT_EQ(z->DisposeHandle(reinterpret_cast<BZHandle>(p)), BZone::kNilHandleErr);
    EXPECT_EQ(z->CheckZone(), 0);
}

TEST(BZone, HandleFlags) {
    Zone z(1024);
    BZHandle h = z->NewHandle(8);
    EXPECT_EQ(z->HGetState(h), 0);
    z->HLock(h);
    z->HPurge(h);
    // HGetState returns a char, which may be signed, so it is converted before it is compared with
    // flags that use the top bit.
    EXPECT_EQ(static_cast<uint8_t>(z->HGetState(h)), BZoneBlk::kLocked | BZoneBlk::kPurgeable);
    z->HUnlock(h);
    EXPECT_EQ(static_cast<uint8_t>(z->HGetState(h)), BZoneBlk::kPurgeable);
    z->HNoPurge(h);
    EXPECT_EQ(z->HGetState(h), 0);
    EXPECT_EQ(z->HSetState(h, static_cast<char>(0xC0)), 0);
    EXPECT_EQ(static_cast<uint8_t>(Blk(z.z, h).flags), 0xC0);
    // 0 is also the state of a handle without flags, so MemError has to be read to recognise the
    // failure.
    EXPECT_EQ(z->HGetState(nullptr), 0);
    EXPECT_EQ(z->MemError(), BZone::kMemWZErr);
}

// The flags byte is the caller's to write whole: whatever it holds reads
// back, and the zone stays sound when the block moves or grows.
TEST(BZone, HSetStateWritesTheWholeFlagsByte) {
    // In pointer blocks the same byte carries the kMasters flag, so the zone must look at the tag
    // as well, or a handle with the low bits set could be taken for a master block.
    for (uint8_t state : {0x01, 0x1F, 0x41, 0x5F}) {
        Zone z(1024);
        BZHandle h = z->NewHandle(20);
        ASSERT_NE(z->NewPtr(8), nullptr);
        Fill(z->Deref(h), 20, 6);
        EXPECT_EQ(z->HSetState(h, static_cast<char>(state)), 0);
        EXPECT_EQ(static_cast<uint8_t>(z->HGetState(h)), state);
        EXPECT_EQ(z->CheckZone(), 0) << int{state};
        EXPECT_EQ(z->SetHandleSize(h, 200), 0);  // moves: a pointer block follows
        EXPECT_EQ(static_cast<uint8_t>(z->HGetState(h)), state);
        EXPECT_EQ(z->CheckZone(), 0) << int{state};
        EXPECT_EQ(z->MoveHHi(h), 0);
        EXPECT_TRUE(Holds(z->Deref(h), 20, 6));
        EXPECT_EQ(z->CheckZone(), 0) << int{state};
        EXPECT_EQ(z->DisposeHandle(h), 0);
        EXPECT_EQ(z->CheckZone(), 0) << int{state};
    }
}

// Bit 0 of the zone flags permits one change to a resource handle. HSetRBit, HClrRBit and the
// disposal of a resource handle need it and use it up, so it has to be set again before each of
// them.
TEST(BZone, ResourceBitNeedsTheOneShotPermission) {
    Zone z(1024);
    BZHandle h = z->NewHandle(8);
    EXPECT_NE(z->HSetRBit(h), 0);
    EXPECT_EQ(z->HGetState(h), 0);
    z->SetZFlags(1);
    EXPECT_EQ(z->ZoneFlags() & 1, 1);
    EXPECT_EQ(z->HSetRBit(h), 0);
    EXPECT_EQ(static_cast<uint8_t>(z->HGetState(h)), BZoneBlk::kResource);
    EXPECT_EQ(z->ZoneFlags() & 1, 0);
    // Without the permission a resource handle is neither cleared nor disposed of.
    EXPECT_NE(z->HClrRBit(h), 0);
    EXPECT_NE(z->DisposeHandle(h), 0);
    EXPECT_NE(z->Deref(h), nullptr);
    z->SetZFlags(1);
    EXPECT_EQ(z->DisposeHandle(h), 0);
    EXPECT_EQ(z->ZoneFlags() & 1, 0);
    BZHandle g = z->NewHandle(8);
    // The permission is bit 0 alone; another bit set along with it does not matter. Further down,
    // SetZFlags(0) withdraws a permission that was not used.
    z->SetZFlags(3);
    EXPECT_EQ(z->HSetRBit(g), 0);
    z->SetZFlags(1);
    EXPECT_EQ(z->HClrRBit(g), 0);
    EXPECT_EQ(z->HGetState(g), 0);
    z->SetZFlags(1);
    z->SetZFlags(0);
    EXPECT_EQ(z->ZoneFlags() & 1, 0);
}

TEST(BZone, SetHandleSizeShrinksAndGrowsInPlace) {
    Zone z(1024);
    BZHandle h = z->NewHandle(100);
    Fill(z->Deref(h), 100, 7);
    char* before = z->Deref(h);
    int32_t free = z->FreeMem();
    EXPECT_EQ(z->SetHandleSize(h, 98), 0);  // within the block: correction only
    // 100 bytes take a block of 112. 98 bytes round up to the same block, so only the correction
    // changes, from 0 to 2.
    EXPECT_EQ(Blk(z.z, h).size, 112u);
    EXPECT_EQ(Blk(z.z, h).correction, 2);
    EXPECT_EQ(z->FreeMem(), free);
    EXPECT_EQ(z->SetHandleSize(h, 20), 0);  // tail split off and merged
    EXPECT_EQ(Blk(z.z, h).size, 32u);
    // The block shrinks from 112 to 32 bytes, and the 80 bytes cut off join the free block behind
    // it.
    EXPECT_EQ(z->FreeMem(), free + 80);
    EXPECT_EQ(z->SetHandleSize(h, 300), 0);  // grows over the free block after it
    EXPECT_EQ(z->Deref(h), before);
    EXPECT_EQ(z->GetHandleSize(h), 300);
    EXPECT_TRUE(Holds(z->Deref(h), 20, 7));
    // The block is now 312 bytes. Measured from the moment it had 112, the free space has changed
    // by 112 - 312.
    EXPECT_EQ(z->FreeMem(), free + 112 - 312);
    EXPECT_EQ(z->SetHandleSize(h, 0), 0);  // counts as 1
    EXPECT_EQ(z->GetHandleSize(h), 1);
    EXPECT_EQ(z->CheckZone(), 0);
}

TEST(BZone, SetHandleSizeMovesAnUnlockedHandle) {
    Zone z(1024);
    BZHandle h = z->NewHandle(40);
    // Stands directly behind h and cannot move, so h finds no room to grow where it is and must be
    // copied elsewhere.
    char* wall = z->NewPtr(8);
    ASSERT_NE(wall, nullptr);
    Fill(z->Deref(h), 40, 3);
    z->HPurge(h);
    z->SetZFlags(1);
    // The resource flag needs the permission set on the line before. With it and the purgeable
    // flag, the move has two flags to carry over.
    z->HSetRBit(h);
    char state = z->HGetState(h);
    char* before = z->Deref(h);
    EXPECT_EQ(z->SetHandleSize(h, 200), 0);
    EXPECT_NE(z->Deref(h), before);
    EXPECT_EQ(z->GetHandleSize(h), 200);
    EXPECT_TRUE(Holds(z->Deref(h), 40, 3));
    // The moved block keeps the handle's flags.
    EXPECT_EQ(z->HGetState(h), state);
    EXPECT_EQ(z->CheckZone(), 0);

    // Locked, or a pointer block: in place only.
    z->HNoPurge(h);
    BZHandle g = z->NewHandle(40);
    ASSERT_NE(z->NewPtr(8), nullptr);
    z->HLock(g);
    EXPECT_EQ(z->SetHandleSize(g, 200), BZone::kMemFullErr);
    EXPECT_EQ(z->GetHandleSize(g), 40);
    // h was made unpurgeable above for this check: growing in place purges the blocks that follow,
    // so a purgeable h could have given the wall its 100 bytes. A refused resize leaves the old
    // size in force.
    EXPECT_EQ(z->SetPtrSize(wall, 100), BZone::kMemFullErr);
    EXPECT_EQ(z->GetPtrSize(wall), 8);
    EXPECT_EQ(z->CheckZone(), 0);
}

TEST(BZone, GrowingInPlacePurgesWhatFollows) {
    Zone z(1024);
    char* p = z->NewPtr(20);
    BZHandle purgeable = z->NewHandle(60);
    BZHandle kept = z->NewHandle(20);
    z->HPurge(purgeable);
    int32_t free = z->FreeMem();
    // p needs 72 bytes and has 32. The purgeable block behind it frees 72, of which p takes 40,
    // and the other 32 stay free.
    EXPECT_EQ(z->SetPtrSize(p, 60), 0);
    EXPECT_EQ(z->Deref(purgeable), nullptr);
    EXPECT_EQ(*purgeable, 0u);
    EXPECT_NE(z->Deref(kept), nullptr);
    EXPECT_EQ(z->GetPtrSize(p), 60);
    EXPECT_EQ(z->FreeMem(), free + 72 - 40);
    // Not beyond the next block that cannot go.
    EXPECT_EQ(z->SetPtrSize(p, 100), BZone::kMemFullErr);
    EXPECT_EQ(z->CheckZone(), 0);
}

TEST(BZone, CptPurgeableUntilFreesWhatFollowsABlock) {
    Zone z(1024);
    char* p = z->NewPtr(20);             // 32 bytes at 216
    BZHandle a = z->NewHandle(20);       // 32 bytes at 248, purgeable
    BZHandle b = z->NewHandle(20);       // 32 bytes at 280, purgeable
    BZHandle kept = z->NewHandle(20);    // 32 bytes at 312
    ASSERT_NE(kept, nullptr);
    z->HPurge(a);
    z->HPurge(b);
    uint32_t blk = BlockOf(z.z, p);
    // Enough after the first purged block: the second stays.
    EXPECT_EQ(BZoneBlk::CptPurgeableUntil(*z.z, blk, 20), 32);
    EXPECT_EQ(*a, 0u);
    EXPECT_NE(z->Deref(b), nullptr);
    EXPECT_EQ(z->BlockAt(blk + 32).tag, BZoneBlk::kFree);
    EXPECT_EQ(z->BlockAt(blk + 32).size, 32u);
    // Never past a block that cannot go.
    EXPECT_EQ(BZoneBlk::CptPurgeableUntil(*z.z, blk, 500), 32);
    EXPECT_EQ(*b, 0u);
    EXPECT_NE(z->Deref(kept), nullptr);
    EXPECT_EQ(z->BlockAt(blk + 32).size, 64u);

    // A zone whose limit is damaged is left alone: the walk would run past
    // the free block and the trailer out of the object.
    Zone y(1024);
    char* q = y->NewPtr(20);
    ASSERT_NE(q, nullptr);
    uint8_t* hdr = const_cast<uint8_t*>(y->ZoneHeader());
    // Moves the recorded limit far beyond the 1024 bytes of the object.
    uint32_t far = 1u << 20;
    std::memcpy(hdr + 0, &far, 4);
    EXPECT_EQ(BZoneBlk::CptPurgeableUntil(*y.z, BlockOf(y.z, q), 5000), 0);
}

TEST(BZone, MoveHHiTakesTheTopOfTheHighestFreeBlock) {
    Zone z(1024);
    BZHandle h = z->NewHandle(20);
    Fill(z->Deref(h), 20, 9);
    EXPECT_EQ(z->MoveHHi(h), 0);
    // The block ends at the limit: 1008 - 32 = 976. Its old place at 216 joins the free space,
    // which now runs without a break from 216 to 976.
    EXPECT_EQ(BlockOf(z.z, h), kLimit - 32);
    EXPECT_TRUE(Holds(z->Deref(h), 20, 9));
    EXPECT_EQ(z->BlockAt(kAfterMasters).size, kLimit - 32 - kAfterMasters);
    EXPECT_EQ(z->FreeMem(), static_cast<int32_t>(kLimit - 32 - kAfterMasters));
    EXPECT_EQ(z->CheckZone(), 0);

    z->HLock(h);
    // A locked block must not move, since a caller may hold its address. HLockHi below therefore
    // moves first and locks afterwards.
    EXPECT_EQ(z->MoveHHi(h), BZone::kMemLockedErr);
    EXPECT_EQ(BlockOf(z.z, h), kLimit - 32);
    z->HUnlock(h);
    EXPECT_EQ(z->HLockHi(h), 0);
    EXPECT_EQ(static_cast<uint8_t>(z->HGetState(h)), BZoneBlk::kLocked);
}

TEST(BZone, MoveHHiSlidesOverASmallerFreeBlock) {
    Zone z(1024);
    BZHandle h = z->NewHandle(20);  // 32 bytes at 216
    char* gap = z->NewPtr(4);       // 16 bytes at 248
    // Takes everything from 264 to the limit, so the 16-byte gap is the only free space above h.
    ASSERT_NE(z->NewPtr(static_cast<int32_t>(kLimit - 264 - 12)), nullptr);
    ASSERT_EQ(z->DisposePtr(gap), 0);
    Fill(z->Deref(h), 20, 5);
    EXPECT_EQ(z->MoveHHi(h), 0);
    // The 32-byte block moves up by 16, so its old and new places overlap and the copy has to
    // allow for it. The gap ends up below the block.
    EXPECT_EQ(BlockOf(z.z, h), kAfterMasters + 16);
    EXPECT_TRUE(Holds(z->Deref(h), 20, 5));
    EXPECT_EQ(z->BlockAt(kAfterMasters).tag, BZoneBlk::kFree);
    EXPECT_EQ(z->BlockAt(kAfterMasters).size, 16u);
    EXPECT_EQ(z->CheckZone(), 0);
}

TEST(BZone, MoveHHiStaysWhenTheFreeBlockIsBarelyLarger) {
    Zone z(1024);
    BZHandle h = z->NewHandle(20);  // 32 bytes at 216
    char* gap = z->NewPtr(32);      // 44 bytes at 248
    // Fills the heap from 292 to the limit and leaves the 44-byte gap as the only free space above
    // h.
    ASSERT_NE(z->NewPtr(static_cast<int32_t>(kLimit - 292 - 12)), nullptr);
    ASSERT_EQ(z->DisposePtr(gap), 0);
    EXPECT_EQ(z->MoveHHi(h), 0);
    // The gap could hold h, but 44 - 32 leaves 12 bytes, less than the smallest block of 16. The
    // call still succeeds, since staying put is no error.
    EXPECT_EQ(BlockOf(z.z, h), kAfterMasters);
    EXPECT_EQ(z->CheckZone(), 0);
}

TEST(BZone, CompactMemSlidesUnlockedHandlesDown) {
    Zone z(1024);
    BZHandle a = z->NewHandle(100);  // 216
    BZHandle b = z->NewHandle(100);  // 328
    BZHandle c = z->NewHandle(100);  // 440
    char* p = z->NewPtr(100);        // 552; free from 664
    ASSERT_NE(p, nullptr);
    Fill(z->Deref(b), 100, 11);
    z->DisposeHandle(a);
    z->DisposeHandle(c);
    // b slides to 216; the pointer block stays, so 224 and 344 bytes remain.
    EXPECT_EQ(z->CompactMem(400), 344 - 12);
    EXPECT_EQ(BlockOf(z.z, b), kAfterMasters);
    EXPECT_TRUE(Holds(z->Deref(b), 100, 11));
    EXPECT_EQ(z->BlockAt(kAfterMasters + 112).size, 224u);
    EXPECT_EQ(BlockOf(z.z, p), 552u);
    // A request that is already met is answered without moving anything.
    EXPECT_EQ(z->CompactMem(200), 224 - 12);
    EXPECT_EQ(z->CheckZone(), 0);
}

TEST(BZone, CompactMemLeavesLockedHandles) {
    Zone z(1024);
    BZHandle a = z->NewHandle(100);
    BZHandle b = z->NewHandle(100);
    z->DisposeHandle(a);
    z->HLock(b);
    uint32_t at = BlockOf(z.z, b);
    // A request of 0 does not count as already met: it compacts the heap. The locked b stays where
    // it is here, and the same call moves it once it is unlocked.
    z->CompactMem(0);
    EXPECT_EQ(BlockOf(z.z, b), at);
    z->HUnlock(b);
    EXPECT_EQ(z->CompactMem(0), static_cast<int32_t>(kLimit - kAfterMasters - 112 - 12));
    EXPECT_EQ(BlockOf(z.z, b), kAfterMasters);
    EXPECT_EQ(z->CheckZone(), 0);
}

TEST(BZone, PurgeMemEmptiesPurgeableHandles) {
    Zone z(1024);
    BZHandle a = z->NewHandle(300);
    BZHandle b = z->NewHandle(300);
    BZHandle c = z->NewHandle(100);
    ASSERT_NE(c, nullptr);
    z->HPurge(a);
    z->HPurge(b);
    z->HLock(b);
    // The 56 bytes at the end are too few for 200, so a is purged and gives a free block of 312. b
    // is purgeable as well, but its lock protects it.
    EXPECT_EQ(z->PurgeMem(200), 0);
    EXPECT_EQ(*a, 0u);
    EXPECT_EQ(z->Deref(a), nullptr);
    EXPECT_NE(z->Deref(b), nullptr);  // locked
    EXPECT_NE(z->Deref(c), nullptr);  // not purgeable
    EXPECT_EQ(z->PurgeMem(800), BZone::kMemFullErr);
    EXPECT_EQ(z->MemError(), BZone::kMemFullErr);
    EXPECT_EQ(z->CheckZone(), 0);
}

// Purging goes from the bottom and stops once the free block it grows is
// large enough; a request already met purges nothing.
TEST(BZone, PurgeMemStopsWhenThereIsRoom) {
    Zone z(1024);
    BZHandle a = z->NewHandle(300);  // 312 at 216
    BZHandle b = z->NewHandle(300);  // 312 at 528; 168 free at 840
    ASSERT_NE(b, nullptr);
    z->HPurge(a);
    z->HPurge(b);
    // The 168 free bytes at the end hold 156 of data, enough for 150 but not for the 200 asked for
    // next.
    EXPECT_EQ(z->PurgeMem(150), 0);
    EXPECT_NE(z->Deref(a), nullptr);
    EXPECT_NE(z->Deref(b), nullptr);
    EXPECT_EQ(z->PurgeMem(200), 0);
    // Purging a yields 312 bytes, enough for the request, so b survives although it is purgeable
    // too.
    EXPECT_EQ(z->Deref(a), nullptr);
    EXPECT_NE(z->Deref(b), nullptr);
    EXPECT_EQ(z->FreeMem(), 168 + 312);
    EXPECT_EQ(z->CheckZone(), 0);
}

TEST(BZone, AllocationCompactsAndPurgesWhenItMust) {
    Zone z(1024);
    BZHandle a = z->NewHandle(200);
    BZHandle b = z->NewHandle(200);
    BZHandle c = z->NewHandle(200);
    ASSERT_NE(c, nullptr);
    Fill(z->Deref(c), 200, 2);
    z->DisposeHandle(b);
    // 212 free in the middle, 156 at the end: compaction makes 368.
    char* p = z->NewPtr(300);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(Holds(z->Deref(c), 200, 2));
    EXPECT_NE(z->Deref(a), nullptr);
    // Now only purging makes room.
    z->HPurge(a);
    // 56 bytes are left at the end, and 150 need a block of 164. Purging a makes 212 bytes free.
    char* q = z->NewPtr(150);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(z->Deref(a), nullptr);
    EXPECT_TRUE(Holds(z->Deref(c), 200, 2));
    EXPECT_EQ(z->CheckZone(), 0);
}

TEST(BZone, ExhaustionIsReportedAndLeavesTheZoneSound) {
    // 100 masters are more than the heap can use at 64 bytes for each handle's block, so it is the
    // space that runs out and not the masters.
    Zone z(4096, 100);
    std::vector<BZHandle> hs;
    for (;;) {
        BZHandle h = z->NewHandle(50);
        if (h == nullptr)
            break;
        hs.push_back(h);
        // Ends the loop with a failure should NewHandle keep on succeeding; 200 blocks of 64 bytes
        // could not fit in 4096.
        ASSERT_LT(hs.size(), 200u);
    }
    EXPECT_EQ(z->MemError(), BZone::kMemFullErr);
    EXPECT_EQ(z->CheckZone(), 0);
    EXPECT_EQ(z->NewPtr(1 << 30), nullptr);
    // Adding the header to INT32_MAX or rounding it up would overflow a signed 32-bit number, so
    // such sizes must be refused before the block size is computed.
    EXPECT_EQ(z->NewHandle(INT32_MAX), nullptr);
    EXPECT_EQ(z->MemError(), BZone::kMemFullErr);
    EXPECT_EQ(z->SetHandleSize(hs[0], INT32_MAX), BZone::kMemFullErr);
    // A failed NewHandle gave its master back: disposing one handle lets the
    // next NewHandle succeed with that master.
    BZHandle last = hs.back();
    z->DisposeHandle(last);
    EXPECT_EQ(z->NewHandle(50), last);
    int32_t grow = 1;
    int32_t max = z->MaxMem(&grow);
    EXPECT_EQ(grow, 0);
    // With next to nothing free the answer must not turn negative when the 12-byte header is taken
    // off.
    EXPECT_GE(max, 0);
    EXPECT_LT(max, 50);
    for (BZHandle h : hs)
        EXPECT_EQ(z->DisposeHandle(h), 0);
    EXPECT_EQ(z->CheckZone(), 0);
    // With the blocks gone the heap is one free block again: 4080 - 488 = 3592 bytes, of which
    // 3580 can hold data.
    EXPECT_GT(z->MaxMem(nullptr), 3000);
}

TEST(BZone, MaxMemPurgesAndReportsTheLargestBlock) {
    Zone z(1024);
    BZHandle a = z->NewHandle(300);
    ASSERT_NE(z->NewHandle(300), nullptr);
    z->HPurge(a);
    int32_t before = z->FreeMem();
    int32_t max = z->MaxMem(nullptr);
    EXPECT_EQ(z->Deref(a), nullptr);
    // Purging a frees its 312 bytes. The handle that stays behind has to slide down, or the free
    // space would remain in two pieces and the largest would fall short of the total.
    EXPECT_EQ(z->FreeMem(), before + 312);
    EXPECT_EQ(max, z->FreeMem() - 12);  // compacted into one block
}

TEST(BZone, FreeMemIsZeroWhenTheCountDisagrees) {
    Zone z(1024);
    ASSERT_NE(z->NewPtr(10), nullptr);
    uint8_t* hdr = const_cast<uint8_t*>(z->ZoneHeader());
    // Makes the stored count 4 bytes too high. FreeMem compares it with what a walk over the
    // blocks finds and answers 0 when the two differ, which is a sign of damage and not of a full
    // zone.
    uint32_t wrong = Header32(z.z, 12) + 4;
    std::memcpy(hdr + 12, &wrong, 4);
    EXPECT_EQ(z->FreeMem(), 0);
    EXPECT_EQ(z->CheckZone(), BZone::kMemWZErr);
}

TEST(BZone, BlockMoveStaysWithinBlocks) {
    Zone z(1024);
    char* a = z->NewPtr(16);
    BZHandle h = z->NewHandle(16);
    Fill(a, 16, 1);
    char* b = z->Deref(h);
    std::memset(b, 0, 16);
    z->BlockMove(a, b, 16);
    EXPECT_EQ(z->MemError(), 0);
    EXPECT_TRUE(Holds(b, 16, 1));
    // Overlapping copy within one block.
    z->BlockMove(a, a + 4, 12);
    // The first 12 bytes arrive unchanged at a + 4, so the copy must not read bytes it has already
    // overwritten.
    EXPECT_TRUE(Holds(a + 4, 12, 1));

    std::memset(b, 0, 16);
    struct Case {
        const void* src;
        void* dst;
        int32_t n;
    };
    uint32_t outside[8] = {};
    // In turn: a source that runs past the end of its block, a destination that does so by one
    // byte, a source and a destination outside the zone, and the zone's own master block as
    // destination. A refused copy writes nothing, which the zero bytes checked below confirm.
    for (Case c : {Case{a + 4, b, 16}, Case{a, b + 1, 16}, Case{outside, b, 8}, Case{a, outside, 8},
                   Case{a, reinterpret_cast<char*>(z.z) + kFirst + 12, 4}}) {
        z->BlockMove(c.src, c.dst, c.n);
        EXPECT_EQ(z->MemError(), BZone::kMemWZErr);
    }
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(b[i], 0);
    for (uint32_t w : outside)
        EXPECT_EQ(w, 0u);
    z->BlockMove(a, b, 0);
    z->BlockMove(a, a, 8);
    EXPECT_EQ(z->MemError(), 0);
    EXPECT_EQ(z->CheckZone(), 0);
}

TEST(BZone, CopiesBetweenPointersAndHandles) {
    Zone z(2048);
    const char text[] = "heap zone";
    BZHandle h = nullptr;
    EXPECT_EQ(z->PtrToHand(text, &h, 9), 0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(std::memcmp(z->Deref(h), text, 9), 0);
    EXPECT_EQ(z->PtrAndHand("!", h, 1), 0);
    EXPECT_EQ(z->GetHandleSize(h), 10);
    EXPECT_EQ(std::memcmp(z->Deref(h), "heap zone!", 10), 0);

    BZHandle copy = h;
    // Replaces the handle in the variable by that of a new copy; the original stays valid. This is
    // why copy first has to be set to h.
    EXPECT_EQ(z->HandToHand(&copy), 0);
    EXPECT_NE(copy, h);
    EXPECT_EQ(std::memcmp(z->Deref(copy), "heap zone!", 10), 0);
    EXPECT_EQ(z->HandAndHand(h, copy), 0);
    EXPECT_EQ(std::memcmp(z->Deref(copy), "heap zone!heap zone!", 20), 0);
    // Appending a handle to itself, and a pointer into its own data.
    EXPECT_EQ(z->HandAndHand(h, h), 0);
    EXPECT_EQ(std::memcmp(z->Deref(h), "heap zone!heap zone!", 20), 0);
    EXPECT_EQ(z->PtrAndHand(z->Deref(h) + 5, h, 4), 0);
    EXPECT_EQ(std::memcmp(z->Deref(h) + 20, "zone", 4), 0);

    EXPECT_EQ(z->PtrToXHand("abc", copy, 3), 0);
    EXPECT_EQ(z->GetHandleSize(copy), 3);
    EXPECT_EQ(std::memcmp(z->Deref(copy), "abc", 3), 0);

    // A copy that does not fit leaves the copied handle in place.
    BZHandle big = z->NewHandle(1000);
    ASSERT_NE(big, nullptr);
    BZHandle same = big;
    EXPECT_EQ(z->HandToHand(&same), BZone::kMemFullErr);
    EXPECT_EQ(same, big);

    // A source inside the zone must lie within one block.
    char* p = z->NewPtr(8);
    BZHandle bad = nullptr;
    // The 40 bytes asked for reach beyond the 8-byte block of p. The call fails before it makes a
    // handle, so bad stays null.
    EXPECT_EQ(z->PtrToHand(p, &bad, 40), BZone::kMemWZErr);
    EXPECT_EQ(bad, nullptr);
    EXPECT_EQ(z->PtrAndHand(p, h, 40), BZone::kMemWZErr);
    EXPECT_EQ(z->PtrAndHand(text, h, -1), BZone::kMemBCErr);
    EXPECT_EQ(z->CheckZone(), 0);
}

// A copy larger than the whole heap is refused before its source is read:
// the source here holds far fewer bytes than asked for.
TEST(BZone, CopiesTooLargeForTheZoneReadNothing) {
    Zone z(1024);
    BZHandle h = z->NewHandle(4);
    ASSERT_NE(h, nullptr);
    std::memcpy(z->Deref(h), "abcd", 4);
    char small[16] = {};
    BZHandle made = nullptr;
    for (int32_t n : {1 << 20, INT32_MAX}) {
        EXPECT_EQ(z->PtrToHand(small, &made, n), BZone::kMemFullErr) << n;
        EXPECT_EQ(made, nullptr);
        EXPECT_EQ(z->PtrToXHand(small, h, n), BZone::kMemFullErr) << n;
        EXPECT_EQ(z->PtrAndHand(small, h, n), BZone::kMemFullErr) << n;
        EXPECT_EQ(z->MemError(), BZone::kMemFullErr);
    }
    // The handle is checked before the size: null gives kMemWZErr although the size alone would
    // give kMemFullErr.
    EXPECT_EQ(z->PtrToXHand(small, nullptr, 1 << 20), BZone::kMemWZErr);
    EXPECT_EQ(z->GetHandleSize(h), 4);
    EXPECT_EQ(std::memcmp(z->Deref(h), "abcd", 4), 0);
    EXPECT_EQ(z->CheckZone(), 0);
}

TEST(BZone, RecoverHandleAndSpaceQueries) {
    Zone z(1024);
    BZHandle a = z->NewHandle(100);
    char* p = z->NewPtr(100);
    BZHandle b = z->NewHandle(100);
    EXPECT_EQ(z->RecoverHandle(z->Deref(a)), a);
    EXPECT_EQ(z->RecoverHandle(z->Deref(b)), b);
    // A pointer block has no master and so no handle, and an address inside the data is not
    // accepted either: it must be the exact start.
    EXPECT_EQ(z->RecoverHandle(p), nullptr);
    EXPECT_EQ(z->RecoverHandle(z->Deref(a) + 1), nullptr);
    EXPECT_EQ(z->MemError(), BZone::kMemWZErr);

    // Heap: masters | a 112 | p 112 | b 112 | free 456.
    EXPECT_EQ(z->MaxBlock(), 456 - 12);
    z->HPurge(b);
    int32_t total = 0, contig = 0;
    z->PurgeSpace(&total, &contig);
    // PurgeSpace works out what purging would give without doing it. The total counts whole
    // blocks, 456 + 112, and the contiguous size is less the 12-byte header; the two blocks are
    // neighbours, so both end up in one piece.
    EXPECT_EQ(total, 456 + 112);
    EXPECT_EQ(contig, 456 + 112 - 12);
    EXPECT_NE(z->Deref(b), nullptr);  // only a question
    // 500 bytes need a block of 512, more than the 456 free, so b is really purged this time.
    EXPECT_EQ(z->ReserveMem(500), 0);
    EXPECT_EQ(z->Deref(b), nullptr);
    EXPECT_EQ(z->ReserveMem(900), BZone::kMemFullErr);
    z->HLock(a);
    EXPECT_EQ(z->ReallocateHandle(a, 10), BZone::kMemLockedErr);
    z->HUnlock(a);
    EXPECT_EQ(z->ReallocateHandle(a, 10), 0);
    EXPECT_EQ(z->GetHandleSize(a), 10);
    EXPECT_EQ(z->CheckZone(), 0);
}

// Damaged zones: whatever a stray write did to the heap, the zone's calls
// stay within the object and end.
TEST(BZone, DamagedBlockHeadersStopTheWalks) {
    struct Case {
        const char* what;
        uint32_t size;
        uint8_t tag;
    };
    // Each case breaks a walk differently: size 0 would never advance, 18 would leave the
    // multiples of 4, and 5000 would pass the limit. 0xFFFFFFF0 added to b's offset 248 wraps
    // around to 232, back inside the heap, so the size itself must be checked and not just the
    // sum.
    for (Case c : {Case{"zero size", 0, 0x80}, Case{"odd size", 18, 0x80}, Case{"past the limit", 5000, 0x80},
                   Case{"huge", 0xFFFFFFF0u, 0}, Case{"unknown tag", 32, 0x13}}) {
        Zone z(1024);
        BZHandle a = z->NewHandle(20);
        BZHandle b = z->NewHandle(20);
        char* p = z->NewPtr(20);
        ASSERT_NE(p, nullptr);
        uint32_t at = BlockOf(z.z, b);
        char* raw = reinterpret_cast<char*>(z.z);
        // Overwrites the header of b, the middle one of three blocks: the tag is its first byte
        // and the size sits at offset 4. Blocks before the damage can still be reached, those
        // behind it cannot.
        std::memcpy(raw + at + 4, &c.size, 4);
        raw[at] = static_cast<char>(c.tag);
        EXPECT_EQ(z->CheckZone(), BZone::kMemWZErr) << c.what;
        EXPECT_EQ(z->FreeMem(), 0) << c.what;
        // There are 696 free bytes at the end, but they lie beyond the damage and are not used.
        EXPECT_EQ(z->NewPtr(500), nullptr) << c.what;
        EXPECT_EQ(z->GetHandleSize(b), 0) << c.what;
        EXPECT_EQ(z->GetPtrSize(p), 0) << c.what;  // beyond the damage
        EXPECT_EQ(z->GetHandleSize(a), 20) << c.what;
        // The results of these calls are not compared. They have to come back without leaving the
        // object, whatever the header of b says.
        z->CompactMem(0);
        z->PurgeMem(0);
        z->MaxMem(nullptr);
        z->MoveHHi(a);
        z->SetHandleSize(a, 600);
        z->DisposeHandle(a);
    }
}

TEST(BZone, DamagedHeaderMakesTheZoneUnusable) {
    Zone z(1024);
    BZHandle h = z->NewHandle(20);
    uint8_t* hdr = const_cast<uint8_t*>(z->ZoneHeader());
    uint32_t far = 1u << 20;
    // The limit now lies outside the object. Since every walk depends on it, even the undamaged
    // handle h is no longer accepted.
    std::memcpy(hdr + 0, &far, 4);
    EXPECT_EQ(z->NewHandle(8), nullptr);
    EXPECT_EQ(z->GetHandleSize(h), 0);
    EXPECT_EQ(z->DisposeHandle(h), BZone::kMemWZErr);
    EXPECT_EQ(z->CompactMem(0), 0);
    EXPECT_EQ(z->CheckZone(), BZone::kMemWZErr);
}

TEST(BZone, DamagedMasterPointers) {
    Zone z(1024);
    BZHandle x = z->NewHandle(20);  // 216
    BZHandle a = z->NewHandle(20);  // 248
    BZHandle b = z->NewHandle(20);  // 280
    ASSERT_NE(b, nullptr);
    Fill(z->Deref(b), 20, 4);
    // a's master now names b's data: a is no valid handle, b stays one.
    *a = *b;
    EXPECT_EQ(z->GetHandleSize(a), 0);
    EXPECT_EQ(z->MemError(), BZone::kNilHandleErr);
    EXPECT_EQ(z->GetHandleSize(b), 20);
    EXPECT_EQ(z->CheckZone(), BZone::kMemWZErr);
    // a's block, whose master does not lead back, is never moved: compaction
    // cannot write through a master that belongs to another block.
    z->DisposeHandle(x);
    z->CompactMem(0);
    EXPECT_EQ(z->BlockAt(kAfterMasters + 32).tag, BZoneBlk::kHdl);
    EXPECT_EQ(z->BlockAt(kAfterMasters).tag, BZoneBlk::kFree);
    EXPECT_TRUE(Holds(z->Deref(b), 20, 4));
    EXPECT_EQ(z->MoveHHi(a), BZone::kNilHandleErr);

    // A free list that loops, or leaves the heap.
    Zone y(1024);
    BZHandle e = y->NewEmptyHandle();
    BZHandle f = y->NewEmptyHandle();
    // A free master holds the offset of the next free one, so the two disposals chain f to e, and
    // writing f's offset into e closes the loop. CheckZone must notice this instead of following
    // the list for ever.
    y->DisposeHandle(e);
    y->DisposeHandle(f);  // list: f -> e -> ...
    *e = Off(y.z, f);      // e -> f: a cycle
    EXPECT_EQ(y->CheckZone(), BZone::kMemWZErr);
    EXPECT_EQ(y->DisposeHandle(e), BZone::kNilHandleErr);  // a free master, no handle
    uint8_t* hdr = const_cast<uint8_t*>(y->ZoneHeader());
    uint32_t away = 1u << 24;
    // Makes the head of the free list point outside the object.
    std::memcpy(hdr + 8, &away, 4);
    BZHandle g = y->NewHandle(8);  // the list is dropped, new masters made
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(y->GetHandleSize(g), 8);
}

// Random calls against a model of what every handle and pointer must hold.
TEST(BZone, RandomCallsKeepTheZoneSound) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        // The sequence depends only on the seed, so the seed and step printed by a failed check
        // are enough to repeat it.
        std::mt19937 rng(seed);
        Zone z(8192, 8);
        ASSERT_EQ(z.init, 0);
        struct Held {
            std::vector<char> bytes;
        };
        // The model is keyed by handle and by address: a handle keeps its value while its block
        // moves, and a pointer block does not move at all.
        std::map<BZHandle, Held> handles;
        std::map<char*, Held> ptrs;
        // The map must not be empty, since the remainder by its size would divide by 0; the
        // callers check this first.
        auto pick = [&](auto& m) {
            auto it = m.begin();
            std::advance(it, static_cast<long>(rng() % m.size()));
            return it;
        };
        auto fresh = [&](int32_t n) {
            std::vector<char> v(static_cast<size_t>(n));
            for (char& c : v)
                c = static_cast<char>(rng());
            return v;
        };
        for (int step = 0; step < 600; ++step) {
            int32_t n = static_cast<int32_t>(rng() % 400) + 1;
            switch (rng() % 9) {
            // Two of the nine choices make handles, against one for pointers, so that there are
            // enough of them to move and purge.
            case 0:
            case 1:
                if (BZHandle h = z->NewHandle(n)) {
                    Held held{fresh(n)};
                    std::memcpy(z->Deref(h), held.bytes.data(), held.bytes.size());
                    handles[h] = held;
                }
                break;
            case 2:
                if (char* p = z->NewPtr(n)) {
                    Held held{fresh(n)};
                    std::memcpy(p, held.bytes.data(), held.bytes.size());
                    ptrs[p] = held;
                }
                break;
            case 3:
                if (!handles.empty()) {
                    auto it = pick(handles);
                    ASSERT_EQ(z->DisposeHandle(it->first), 0);
                    handles.erase(it);
                }
                break;
            case 4:
                if (!ptrs.empty()) {
                    auto it = pick(ptrs);
                    ASSERT_EQ(z->DisposePtr(it->first), 0);
                    ptrs.erase(it);
                }
                break;
            case 5:
                if (!handles.empty()) {
                    auto it = pick(handles);
                    // The handle may have been purged earlier and have no data to write to, so
                    // success alone is not enough.
                    if (z->SetHandleSize(it->first, n) == 0 && z->Deref(it->first) != nullptr) {
                        // The model takes the new size, with zeros for bytes gained, and is
                        // written back whole, so that the checks below compare the full length.
                        it->second.bytes.resize(static_cast<size_t>(n), 0);
                        std::memcpy(z->Deref(it->first), it->second.bytes.data(), it->second.bytes.size());
                    }
                }
                break;
            case 6:
                if (!handles.empty()) {
                    auto it = pick(handles);
                    // Results are not checked here, because the handle picked may be empty or
                    // locked. What counts is that the zone and the contents are still right
                    // afterwards.
                    switch (rng() % 4) {
                    case 0:
                        z->HLock(it->first);
                        break;
                    case 1:
                        z->HUnlock(it->first);
                        break;
                    case 2:
                        z->HPurge(it->first);
                        break;
                    default:
                        z->MoveHHi(it->first);
                    }
                }
                break;
            case 7:
                if (!ptrs.empty()) {
                    auto it = pick(ptrs);
                    if (z->SetPtrSize(it->first, n) == 0) {
                        it->second.bytes.resize(static_cast<size_t>(n), 0);
                        std::memcpy(it->first, it->second.bytes.data(), it->second.bytes.size());
                    }
                }
                break;
            default:
                if (rng() % 2)
                    z->CompactMem(n);
                else
                    z->PurgeMem(n);
            }
            // The whole zone is checked after each step, so a failure points at the call that
            // caused it and not at a later one that stumbles over it.
            ASSERT_EQ(z->CheckZone(), 0) << "seed " << seed << " step " << step;
            for (auto& [h, held] : handles) {
                char* d = z->Deref(h);
                // A handle marked purgeable may lose its block in any call that needs room, so an
                // empty one is accepted at any step. Its word must then be 0, and the model
                // forgets the old contents.
                if (d == nullptr) {  // purged
                    ASSERT_EQ(*h, 0u);
                    held.bytes.clear();
                    continue;
                }
                ASSERT_EQ(z->GetHandleSize(h), static_cast<int32_t>(held.bytes.size()));
                ASSERT_EQ(std::memcmp(d, held.bytes.data(), held.bytes.size()), 0) << "seed " << seed;
            }
            for (auto& [p, held] : ptrs) {
                ASSERT_EQ(z->GetPtrSize(p), static_cast<int32_t>(held.bytes.size()));
                ASSERT_EQ(std::memcmp(p, held.bytes.data(), held.bytes.size()), 0);
            }
        }
    }
}
