/*
 * Checks the memory layer: TObject, whose heap objects live in locked handles, and the blocks
 * TMemo, TmpBuffer and DynBuffer. The tests compare the global counters before and after, and use
 * memory budgets to force allocations to fail. A TMemo goes through Init, Lock, Unlock and Free,
 * and a lock bars both Resize and Free; only an extensible block can change size while locked,
 * through ResizeInPlace.
 */
#include "foundation/TMemo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace pf = kiv::platform;

namespace {

struct Probe : TObject {
    int32_t value = 7;
    char pad[60] = {};
};

}  // namespace

// Snapshot copies a block here as it is disposed of, because its bytes can no longer be read once
// delete returns.
std::vector<unsigned char> gDisposed;
void Snapshot(const void* address, std::size_t size) {
    auto* b = static_cast<const unsigned char*>(address);
    gDisposed.assign(b, b + size);
}

TEST(TObject, DeleteFillsBlockAndCounts) {
    int32_t before = gTObjectCount;
    Probe* p = new Probe;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(gTObjectCount, before + 1);
    EXPECT_EQ(pf::HandleAddress(p->GetHandle()), p);
    EXPECT_EQ(p->GetObjSize(), static_cast<int32_t>(sizeof(Probe)));
    EXPECT_TRUE(pf::IsLocked(p->GetHandle()));
    // gHObj is shared by all objects and must be null again once construction ends, or a later
    // object could pick up a handle that is not its own.
    EXPECT_EQ(TObject::gHObj, nullptr);

    gDisposed.clear();
    pf::SetDisposeObserver(&Snapshot);
    delete p;
    pf::SetDisposeObserver(nullptr);
    ASSERT_EQ(gDisposed.size(), sizeof(Probe));
    // The whole block is overwritten with 0x55, members of the derived type included, before it is
    // given back.
    for (unsigned char c : gDisposed)
        ASSERT_EQ(c, 0x55);
    EXPECT_EQ(gTObjectCount, before);
    EXPECT_EQ(TObject::gHObj, nullptr);
}

TEST(TObject, MembersAndLocalsHoldNoHandle) {
    struct Holder : TObject {
        Probe inner;
    };
    Holder* h = new Holder;
    ASSERT_NE(h, nullptr);
    EXPECT_NE(h->GetHandle(), nullptr);
    // Only the object allocated by new owns the handle; one embedded in it shares the block and
    // reports none.
    EXPECT_EQ(h->inner.GetHandle(), nullptr);
    Probe local;
    EXPECT_EQ(local.GetHandle(), nullptr);
    delete h;
}

TEST(TObject, PlacementObjectHasNoHandle) {
    alignas(Probe) unsigned char storage[sizeof(Probe)];
    // Storage that is not zero shows that the constructor itself sets the handle to null.
    std::memset(storage, 0xAA, sizeof storage);
    Probe* p = new (storage) Probe;
    EXPECT_EQ(p->GetHandle(), nullptr);
    EXPECT_EQ(p->GetObjSize(), 0);
    // Starting from 5 proves that the call really stores -1.
    int16_t err = 5;
    EXPECT_EQ(p->GrowObjSize(16, &err), p);
    EXPECT_EQ(err, -1);
    p->~Probe();
    EXPECT_EQ(TObject::gHObj, nullptr);
}

TEST(TObject, GrowObjSize) {
    Probe* p = new Probe;
    int16_t err = 5;
    EXPECT_EQ(p->GrowObjSize(0, &err), p);
    EXPECT_EQ(err, -1);
    // The size is added to the present one, not set. The object may move, so only the returned
    // pointer is used from here on.
    Probe* q = static_cast<Probe*>(p->GrowObjSize(1000, &err));
    EXPECT_EQ(err, 0);
    EXPECT_EQ(q->GetObjSize(), static_cast<int32_t>(sizeof(Probe) + 1000));
    EXPECT_EQ(q->value, 7);
    delete q;
}

TEST(TObject, NewReturnsNullWhenShort) {
    pf::ScopedMemoryBudget budget(10);
    int32_t before = gTObjectCount;
    Probe* p = new Probe;
    // Allocation reports failure with a null pointer instead of an exception, and the constructor
    // does not run, so the count stays put.
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(gTObjectCount, before);
    EXPECT_EQ(TObject::gHObj, nullptr);
}

TEST(TMemo, LockCounting) {
    TMemo m;
    void* a = nullptr;
    EXPECT_EQ(m.Lock(&a), kMemoNoBlock);
    EXPECT_EQ(m.Unlock(), kMemoNoBlock);
    EXPECT_EQ(m.UnlockAll(), kMemoNoBlock);
    int32_t size = 0;
    EXPECT_EQ(m.GetSize(&size), kMemoNoBlock);
    EXPECT_EQ(m.Resize(10), kMemoNoBlock);
    EXPECT_EQ(m.Free(), 0);

    ASSERT_EQ(m.Init(100), 0);
    EXPECT_EQ(m.Init(50), kMemoAllocated);
    EXPECT_EQ(m.GetSize(&size), 0);
    EXPECT_EQ(size, 100);

    m.Lock(&a);
    m.Lock(&a);
    EXPECT_EQ(m.Unlock(), 0);
    EXPECT_TRUE(m.IsLocked());
    // One of the two locks is still held, so the block may neither change size nor be freed.
    EXPECT_EQ(m.Resize(200), kMemoLocked);
    EXPECT_EQ(m.Free(), kMemoLocked);
    EXPECT_EQ(m.Unlock(), 0);
    EXPECT_FALSE(m.IsLocked());
    // A surplus unlock never drives the count below zero.
    EXPECT_EQ(m.Unlock(), 0);
    EXPECT_EQ(m.GetLockCount(), 0);

    m.Lock(&a);
    std::memset(a, 0x11, 100);
    m.Unlock();
    ASSERT_EQ(m.Resize(300), 0);
    unsigned char* b = nullptr;
    // Resize may move the block, so its address is asked for again.
    m.Lock(&b);
    EXPECT_EQ(b[99], 0x11);
    for (int i = 100; i < 300; ++i)
        ASSERT_EQ(b[i], 0) << i;
    m.Lock(&b);
    m.Lock(&b);
    // Three locks are held here; giving back two leaves one.
    EXPECT_EQ(m.Unlock(2), 0);
    EXPECT_TRUE(m.IsLocked());
    EXPECT_EQ(m.Unlock(1), 0);
    EXPECT_FALSE(m.IsLocked());
    m.Lock(&b);
    m.Lock(&b);
    EXPECT_EQ(m.UnlockAll(), 0);
    EXPECT_FALSE(m.IsLocked());
}

TEST(TMemo, InitFailsAndFreeCounts) {
    int32_t before = gTMemoCount;
    {
        pf::ScopedMemoryBudget budget(100);
        TMemo m;
        EXPECT_EQ(m.Init(1000), kMemoNoMemory);
        EXPECT_FALSE(m.HasBlock());
        ASSERT_EQ(m.Init(50), 0);
        EXPECT_EQ(m.Resize(2000), kMemoNoMemory);
        int32_t size = 0;
        m.GetSize(&size);
        // A failed Resize keeps the old block and its size.
        EXPECT_EQ(size, 50);
        EXPECT_EQ(gTMemoCount, before + 1);
        EXPECT_EQ(m.Free(), 0);
        // The count follows the block, not the object: it drops at Free while m still exists.
        EXPECT_EQ(gTMemoCount, before);
    }
}

TEST(TMemo, CopyOfAnotherBlock) {
    TMemo src;
    TMemo none;
    TMemo dst;
    EXPECT_EQ(dst.Init(&none), kMemoNoBlock);
    ASSERT_EQ(src.Init(16), 0);
    char* p = nullptr;
    src.Lock(&p);
    // Sixteen bytes are fifteen letters and the terminating zero, so the copy can be compared as a
    // string.
    std::memcpy(p, "abcdefghijklmno", 16);
    src.Unlock();
    TMemo copy(&src);
    char* q = nullptr;
    ASSERT_EQ(copy.Lock(&q), 0);
    EXPECT_STREQ(q, "abcdefghijklmno");
    copy.Unlock();
    EXPECT_EQ(copy.Init(&src), kMemoAllocated);
}

TEST(TMemo, ExtensibleBlockKeepsPointersAcrossGrowth) {
    TMemo m;
    ASSERT_EQ(m.InitExtensible(10, 1 << 22), 0);
    char* p = nullptr;
    m.Lock(&p);
    p[0] = 'x';
    EXPECT_EQ(m.Resize(100), kMemoLocked);
    ASSERT_EQ(m.ResizeInPlace(1 << 20), 0);
    char* q = nullptr;
    m.Lock(&q);
    EXPECT_EQ(p, q);
    EXPECT_EQ(q[0], 'x');
    EXPECT_EQ(q[(1 << 20) - 1], 0);
    // One byte more than the maximum given to InitExtensible is refused.
    EXPECT_EQ(m.ResizeInPlace((1 << 22) + 1), kMemoNoMemory);
    m.UnlockAll();
    TMemo copy(&m);
    EXPECT_TRUE(copy.IsExtensible());
}

TEST(TmpBuffer, InitPossibleHalves) {
    pf::ScopedMemoryBudget budget(300);
    TmpBuffer t;
    ASSERT_NE(t.InitPossible(1000), nullptr);
    // The request is halved until it fits in 300: 1000, 500, 250.
    EXPECT_EQ(t.GetTaille(), 250);
    auto* p = static_cast<unsigned char*>(t.GetPtr());
    for (int i = 0; i < 250; ++i)
        ASSERT_EQ(p[i], 0);
}

TEST(TmpBuffer, InitFailsToNull) {
    pf::ScopedMemoryBudget budget(10);
    TmpBuffer t(100);
    EXPECT_EQ(t.GetPtr(), nullptr);
    EXPECT_EQ(t.GetTaille(), 0);
}

TEST(DynBuffer, NouveauGrowsWhenUsedReachesAllocated) {
    DynBuffer d;
    EXPECT_EQ(d.Nouveau(4), nullptr);
    ASSERT_EQ(d.Init(16, 0), 0);
    char* a = static_cast<char*>(d.Nouveau(8));
    ASSERT_NE(a, nullptr);
    std::memcpy(a, "12345678", 8);
    EXPECT_EQ(d.GetAlloue(), 16);
    // used + n == allocated: the test is strictly below, so the block grows.
    char* b = static_cast<char*>(d.Nouveau(8));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(d.GetAlloue(), 32);
    EXPECT_EQ(d.GetUtilise(), 16);
    // Pieces lie end to end, and growth may move the block, so the first piece is checked through
    // b rather than a.
    EXPECT_EQ(std::memcmp(b - 8, "12345678", 8), 0);
    char* c = static_cast<char*>(d.Nouveau(100));
    ASSERT_NE(c, nullptr);
    // 16 used + 100 asked does not fit in 32; the block grows to 132.
    EXPECT_EQ(d.GetAlloue(), 132);
}

TEST(Allocation, ReportNames) {
    EXPECT_STREQ(AllocFlagsStr(1), "TObject");
    // Report names are all seven characters wide, padded with blanks where needed.
    EXPECT_STREQ(AllocFlagsStr(2), "TMemo  ");
    EXPECT_STREQ(AllocFlagsStr(9), "BadFlgs");
    EXPECT_STREQ(GetBadStr(1), "*UNKNOWCONSTRUCTOR*");
    EXPECT_STREQ(GetBadStr(2), "*UNKNOWDESTRUCTOR*");
    EXPECT_STREQ(GetBadStr(0), "*GENERICBADSTR*");
    EXPECT_EQ(FindCaller(nullptr, 3), 0);
}

// Growing an extensible block clears exactly the bytes it once held and
// gave back; bytes it never held come zero from the system.
TEST(TMemo, ExtensibleBlockRegrowsCleared) {
    TMemo m;
    ASSERT_EQ(m.InitExtensible(0, 1 << 24), 0);
    unsigned char* p = nullptr;
    m.Lock(&p);
    // Filled a little at a time, the way a list grows record by record.
    for (int32_t size = 4096; size <= 3 * 1024 * 1024; size += 4096) {
        ASSERT_EQ(m.ResizeInPlace(size), 0);
        ASSERT_EQ(p[size - 4096], 0);
        ASSERT_EQ(p[size - 1], 0);
        // Dirties each new piece, so that bytes given back later would show 0xAB if they were not
        // cleared.
        std::memset(p + size - 4096, 0xAB, 4096);
    }
    ASSERT_EQ(m.ResizeInPlace(1000), 0);
    ASSERT_EQ(m.ResizeInPlace(2 * 1024 * 1024), 0);
    // The first 1000 bytes were never given up and keep their contents; those from 1000 on were,
    // and must read zero.
    EXPECT_EQ(p[999], 0xAB);
    for (int32_t i : {1000, 4095, 4096, 1024 * 1024, 2 * 1024 * 1024 - 1})
        EXPECT_EQ(p[i], 0) << i;
    // From 2 to 3 MB the block regains bytes filled earlier; from 3 to 4 MB it gets bytes it never
    // held. Both must be zero, and p, taken before the first growth, still points at the block.
    ASSERT_EQ(m.ResizeInPlace(4 * 1024 * 1024), 0);
    for (int32_t i : {2 * 1024 * 1024, 3 * 1024 * 1024 - 1, 3 * 1024 * 1024, 4 * 1024 * 1024 - 1})
        EXPECT_EQ(p[i], 0) << i;
    m.UnlockAll();
}
