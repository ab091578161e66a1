/*
 * Checks memory handles and pointers: clearing, resizing, locking, growth inside a reserved
 * address range and a limit on the total allocated. An ordinary block may move when it grows, so
 * its address is fetched again after resizing, and a locked one refuses growth that would move it.
 * An extensible block keeps one address up to its reservation, which lets the tests hold a raw
 * pointer across size changes. Failures come back as result codes or null, and a refused resize
 * leaves the size as it was.
 */
#include "platform/Memory.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace kiv::platform;

TEST(Memory, HandleIsClearedAndResizable) {
    Handle h = NewHandleClear(100);
    ASSERT_NE(h, nullptr);
    auto* p = static_cast<unsigned char*>(HandleAddress(h));
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(p[i], 0);
    std::memset(p, 7, 100);
    EXPECT_EQ(SetHandleSize(h, 5000), noErr);
    EXPECT_EQ(GetHandleSize(h), 5000u);
    EXPECT_EQ(static_cast<unsigned char*>(HandleAddress(h))[99], 7);
    EXPECT_EQ(DisposeHandle(h), noErr);
    EXPECT_EQ(DisposeHandle(nullptr), nilHandleErr);
    EXPECT_EQ(MemError(), nilHandleErr);
}

TEST(Memory, LockedOrdinaryBlockRefusesToMove) {
    Handle h = NewHandleClear(64);
    HLock(h);
    void* before = HandleAddress(h);
    EXPECT_EQ(SetHandleSize(h, 1 << 20), memLockedErr);
    EXPECT_EQ(GetHandleSize(h), 64u);
    EXPECT_EQ(SetHandleSize(h, 32), noErr);  // shrinking in place is fine
    EXPECT_EQ(HandleAddress(h), before);
    HUnlock(h);
    DisposeHandle(h);
}

TEST(Memory, ExtensibleBlockGrowsWithoutMovingWhileLocked) {
    Handle h = NewHandleExtensible(10, 1 << 24);
    ASSERT_NE(h, nullptr);
    HLock(h);
    char* before = static_cast<char*>(HandleAddress(h));
    before[9] = 42;
    ASSERT_EQ(SetHandleSize(h, 3'000'000), noErr);
    EXPECT_EQ(HandleAddress(h), before);
    before[2'999'999] = 1;
    EXPECT_EQ(before[9], 42);
    // The reservation is 16,777,216 bytes; one more is refused and the 3,000,000 already in use
    // stay.
    EXPECT_EQ(SetHandleSize(h, (1 << 24) + 1), memFullErr);
    EXPECT_EQ(GetHandleSize(h), 3'000'000u);
    // Even at size zero the block keeps its address.
    EXPECT_EQ(SetHandleSize(h, 0), noErr);
    EXPECT_EQ(HandleAddress(h), before);
    HUnlock(h);
    EXPECT_EQ(DisposeHandle(h), noErr);
}

// Grown a page at a time and shrunk, an extensible block keeps its bytes
// below the size, stays in its reservation and gives its pages back.
TEST(Memory, ExtensibleBlockGrowsInSmallStepsAndShrinks) {
    constexpr std::size_t kReserve = std::size_t(1) << 25;
    Handle h = NewHandleExtensible(0, kReserve);
    ASSERT_NE(h, nullptr);
    auto* p = static_cast<unsigned char*>(HandleAddress(h));
    for (std::size_t size = 4096; size <= 12 * 1024 * 1024; size += 4096) {
        ASSERT_EQ(SetHandleSize(h, size), noErr);
        // Marks the last byte of each new page with its page number cut to 8 bits: 1 at offset
        // 4095, 2 at 8191.
        p[size - 1] = static_cast<unsigned char>(size >> 12);
    }
    EXPECT_EQ(HandleAddress(h), p);
    EXPECT_EQ(p[4095], 1);
    EXPECT_EQ(p[12 * 1024 * 1024 - 1], static_cast<unsigned char>(3072));
    // Up to the end of the reservation, not beyond.
    ASSERT_EQ(SetHandleSize(h, kReserve), noErr);
    p[kReserve - 1] = 9;
    EXPECT_EQ(SetHandleSize(h, kReserve + 1), memFullErr);
    ASSERT_EQ(SetHandleSize(h, 8192), noErr);
    EXPECT_EQ(p[8191], 2);
    ASSERT_EQ(SetHandleSize(h, 3 * 1024 * 1024), noErr);
    EXPECT_EQ(p[3 * 1024 * 1024 - 1], 0);  // given back, comes back zero
    EXPECT_EQ(GetHandleSize(h), 3u * 1024 * 1024);
    EXPECT_EQ(DisposeHandle(h), noErr);
}

TEST(Memory, BudgetLimitsEveryAllocation) {
    ScopedMemoryBudget budget(300);
    EXPECT_EQ(NewHandleClear(301), nullptr);
    EXPECT_EQ(MemError(), memFullErr);
    EXPECT_EQ(NewPtrClear(301), nullptr);
    void* p = NewPtrClear(200);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(GetPtrSize(p), 200u);
    // 200 of the 300 bytes are used, so 100 remain; the handle then takes them all and cannot grow
    // by even one byte.
    EXPECT_EQ(MaxMem(), 100u);
    Handle h = NewHandleClear(100);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(SetHandleSize(h, 101), memFullErr);
    DisposeHandle(h);
    DisposePtr(p);
}
