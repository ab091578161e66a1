/*
 * Exercises four stacks: SStack for fixed-size entries, LStack for numbers, PtrStack for pointers
 * and DStack for blocks of differing sizes. Each test sets up its own local stacks, with InitStack
 * or StaticInitializer, then checks result codes, where 0 means success, together with the
 * contents left behind. Refused calls are often followed by a look at the output variable or the
 * counts, to show that nothing changed. Growth, editing by entry number and behaviour on an empty
 * stack recur throughout, because a wrong size or offset shows up only in later reads.
 */
#include "foundation/DStack.h"
#include "foundation/LStack.h"
#include "foundation/PtrStack.h"
#include "foundation/SStack.h"

#include "platform/Memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(SStack, PushPopGrowAndFull) {
    SStack s;
    // The arguments are entry size, starting capacity and growth step; a step of 0 fixes the
    // capacity.
    ASSERT_EQ(s.InitStack(4, 2, 0), 0);
    int32_t a = 1, b = 2, c = 3;
    EXPECT_EQ(s.Push(&a), 0);
    EXPECT_EQ(s.Push(&b), 0);
    EXPECT_EQ(s.Push(&c), kStackFull);  // capacity 2, no step
    EXPECT_EQ(s.GetNbElem(), 2);
    EXPECT_EQ(s.Push(nullptr), kStackBadArgument);
    int32_t out = 0;
    EXPECT_EQ(s.GetTop(&out), 0);
    EXPECT_EQ(out, 2);
    EXPECT_EQ(s.GetTop(nullptr), kStackBadArgument);
    EXPECT_EQ(s.Pop(&out), 0);
    EXPECT_EQ(s.Pop(nullptr), 0);  // the output is optional
    out = 77;
    EXPECT_EQ(s.Pop(&out), kStackEmpty);
    EXPECT_EQ(out, 77);  // nothing written
    EXPECT_EQ(s.GetTop(&out), kStackEmpty);

    SStack g;
    ASSERT_EQ(g.InitStack(sizeof(int32_t), 1, 3), 0);
    for (int32_t i = 0; i < 10; ++i)
        ASSERT_EQ(g.Push(&i), 0);
    // Starting at 1 with a step of 3, the capacity goes 1, 4, 7, 10, so the tenth push fits
    // exactly.
    EXPECT_EQ(g.GetCapacite(), 10);
    for (int32_t i = 9; i >= 0; --i) {
        ASSERT_EQ(g.Pop(&out), 0);
        EXPECT_EQ(out, i);
    }
    EXPECT_EQ(SStack().InitStack(0, 5, 1), kStackBadArgument);
}

TEST(SStack, RevertNeedsOneSpareEntry) {
    SStack s;
    // The entry size of 2 bytes must match the int16_t passed to Push and GetTop.
    ASSERT_EQ(s.InitStack(2, 4, 0), 0);
    EXPECT_EQ(s.Revert(), kStackBadArgument);  // empty
    int16_t v = 1;
    s.Push(&v);
    EXPECT_EQ(s.Revert(), 0);
    EXPECT_FALSE(s.IsReversed());  // one entry: nothing to do
    for (v = 2; v <= 3; ++v)
        s.Push(&v);
    EXPECT_EQ(s.Revert(), 0);
    EXPECT_TRUE(s.IsReversed());
    int16_t out = 0;
    // The pushes gave 1, 2, 3; after Revert the oldest value, 1, is on top.
    s.GetTop(&out);
    EXPECT_EQ(out, 1);
    v = 4;
    s.Push(&v);  // full now
    // Revert worked with three of four entries used; the fourth push took the spare one, so it now
    // refuses.
    EXPECT_EQ(s.Revert(), kStackFull);
    s.Empty();
    EXPECT_FALSE(s.IsReversed());
    EXPECT_EQ(s.GetNbElem(), 0);
}

TEST(SStack, FailedGrowthKeepsTheStack) {
    SStack s;
    ASSERT_EQ(s.InitStack(1024, 1, 1), 0);
    char entry[1024] = {7};
    ASSERT_EQ(s.Push(entry), 0);
    // With the budget equal to the memory already in use, the allocation needed to grow from one
    // entry to two must fail. Push reports this as kStackFull, the same code as for a stack
    // without a step.
    kiv::platform::SetMemoryBudget(kiv::platform::MemoryInUse());
    EXPECT_EQ(s.Push(entry), kStackFull);
    // The budget reaches beyond this stack, so it is lifted before the remaining checks and the
    // tests that follow.
    kiv::platform::ClearMemoryBudget();
    EXPECT_EQ(s.GetCapacite(), 1);
    EXPECT_EQ(s.GetNbElem(), 1);
    char out[1024] = {};
    EXPECT_EQ(s.Pop(out), 0);
    EXPECT_EQ(out[0], 7);
}

TEST(LStack, ValuesAndNumberedAccess) {
    LStack l;
    ASSERT_EQ(l.InitStack(2, 2), 0);
    for (uint32_t v : {0u, 4u, 6u, 10u})  // value 0 is the sentinel
        ASSERT_EQ(l.Push(v), 0);
    EXPECT_EQ(l.ElemSize(0), 0u);
    EXPECT_EQ(l.ElemSize(2), 6u);
    EXPECT_EQ(l.ElemSize(4), 0u);  // beyond the top
    // An offset is the sum of the sizes below the entry: 0 for entry 1, and 4 + 6 = 10 for entry
    // 3.
    EXPECT_EQ(l.ElemOffset(1), 0u);
    EXPECT_EQ(l.ElemOffset(3), 10u);
    // The values go from 0, 4, 6, 10 to 0, 10, 6, 4. Entry 0 is the sentinel and cannot take part
    // in a swap.
    EXPECT_EQ(l.Swap(1, 3), 0);
    EXPECT_EQ(l.ElemSize(1), 10u);
    EXPECT_EQ(l.Swap(0, 3), kStackBadArgument);
    // Removing the 6 leaves 0, 10, 4, so entry 2 is now the top and entry 3 no longer exists.
    EXPECT_EQ(l.Kill(2), 0);
    EXPECT_EQ(l.ElemSize(2), 4u);
    EXPECT_EQ(l.Kill(3), kStackBadArgument);
    // The values are now 0, 99, 10, 4: later entries move up by one and the top stays 4.
    EXPECT_EQ(l.InsertBefore(1, 99), 0);
    EXPECT_EQ(l.ElemSize(1), 99u);
    EXPECT_EQ(l.ElemSize(2), 10u);
    EXPECT_EQ(l.Revert(), kStackBadArgument);
    uint32_t top = 0;
    EXPECT_EQ(l.GetTop(&top), 0);
    EXPECT_EQ(top, 4u);
    EXPECT_EQ(l.GetTop(nullptr), kStackBadArgument);
    l.Empty();
    top = 5;
    EXPECT_EQ(l.Pop(&top), kStackEmpty);
    EXPECT_EQ(top, 5u);

    LStack fixed;
    ASSERT_EQ(fixed.InitStack(1, 0), 0);
    EXPECT_EQ(fixed.Push(1), 0);
    EXPECT_EQ(fixed.Push(2), kStackFull);
}

TEST(PtrStack, EntriesFromOneAndCompaction) {
    PtrStack p;
    ASSERT_EQ(p.InitStack(5, 0), 0);
    int a = 0, b = 0, x = 0, y = 0;
    EXPECT_EQ(p.Push(nullptr), 0);  // ignored
    // GetTop returns the index of the next free entry here, not a value. Entry 0 is never used, so
    // an empty stack gives 1.
    EXPECT_EQ(p.GetTop(), 1);
    for (void* q : {static_cast<void*>(&a), static_cast<void*>(&x), static_cast<void*>(&b),
                    static_cast<void*>(&y)})
        ASSERT_EQ(p.Push(q), 0);
    EXPECT_EQ(p.Push(&a), kStackFull);  // entries 1 to capacity - 1
    EXPECT_EQ(p.FindPtrIdx(&b), 3);
    // Index 0 can mean "not found" because no pointer is ever stored there.
    EXPECT_EQ(p.FindPtrIdx(nullptr), 0);
    EXPECT_EQ(p.FindPtrIdx(&p), 0);
    // a, null, b, null
    p.SetTo(&x, nullptr);
    p.SetTo(&y, nullptr);
    // Compact closes the gaps and keeps the order, so the next free index drops from 5 to 3.
    p.Compact();
    EXPECT_EQ(p.GetTop(), 3);
    EXPECT_EQ(p.GetElem(1), &a);
    EXPECT_EQ(p.GetElem(2), &b);
    void* out = nullptr;
    EXPECT_EQ(p.Pop(&out), 0);
    EXPECT_EQ(out, &b);
    EXPECT_EQ(p.Pop(&out), 0);
    out = &x;
    EXPECT_EQ(p.Pop(&out), kStackEmpty);
    EXPECT_EQ(out, &x);
    EXPECT_EQ(p.Revert(), kStackBadArgument);

    PtrStack grow;
    ASSERT_EQ(grow.InitStack(1, 2), 0);
    for (int i = 0; i < 7; ++i)
        ASSERT_EQ(grow.Push(&a), 0);
    // Seven entries occupy indexes 1 to 7. A capacity of 1 has no usable entry, so even the first
    // push has to grow the stack.
    EXPECT_EQ(grow.GetTop(), 8);
    grow.Empty();
    EXPECT_EQ(grow.GetTop(), 1);
}

TEST(DStack, StringsAndSizes) {
    DStack d;
    ASSERT_EQ(d.InitStack(0, 4, 2), 0);
    EXPECT_EQ(d.GetAlloue(), 80);  // average size 20
    // A size of 0 asks Push to measure a C string itself; "abc" takes 3 characters plus the
    // terminator.
    EXPECT_EQ(d.Push("abc", 0), 0);
    EXPECT_EQ(d.ElemSize(1), 4);  // terminator included
    EXPECT_STREQ(static_cast<const char*>(d.RawGetElem(1)), "abc");
    EXPECT_EQ(d.Push("", 0), kStackBadArgument);
    EXPECT_EQ(d.Push(nullptr, 3), kStackBadArgument);

    DStack e;
    ASSERT_EQ(e.InitStack(10, 2, 1), 0);
    const char four[4] = {1, 2, 3, 4};
    const char six[6] = {5, 6, 7, 8, 9, 10};
    ASSERT_EQ(e.Push(four, 4), 0);
    ASSERT_EQ(e.Push(six, 6), 0);
    EXPECT_EQ(e.ElemOffset(2), 4);
    EXPECT_EQ(e.RawGetElem(3), nullptr);
    EXPECT_EQ(e.RawGetElem(0), nullptr);
    EXPECT_EQ(e.GetTailleMax(), 6);
    char out[6] = {};
    EXPECT_EQ(e.GetTop(out), 0);
    EXPECT_EQ(std::memcmp(out, six, 6), 0);
    EXPECT_EQ(e.Pop(out), 0);
    EXPECT_EQ(e.GetTailleTop(), 4);
    EXPECT_EQ(e.Pop(nullptr), 0);
    EXPECT_EQ(e.GetTailleTop(), 0);
    out[0] = 42;
    EXPECT_EQ(e.Pop(out), kStackEmpty);
    EXPECT_EQ(out[0], 42);
    EXPECT_EQ(e.GetTop(nullptr), kStackBadArgument);
}

TEST(DStack, GrowthAndAFullStackWithoutStep) {
    DStack fixed;
    ASSERT_EQ(fixed.InitStack(4, 2, 0), 0);  // 8 bytes, no growth
    ASSERT_EQ(fixed.Push("1234567", 0), 0);
    EXPECT_EQ(fixed.Push("xy", 0), kStackFull);
    EXPECT_EQ(fixed.GetNbElem(), 1);
    EXPECT_EQ(fixed.GetUtilise(), 8);
    // The refused push must leave no size behind; otherwise the top size would no longer match the
    // 8 bytes in use, and Pop would copy the wrong range.
    EXPECT_EQ(fixed.ElemSize(2), 0);
    EXPECT_EQ(fixed.GetTailleTop(), 8);
    char top[8];
    EXPECT_EQ(fixed.Pop(top), 0);  // the sizes stayed consistent
    EXPECT_STREQ(top, "1234567");

    DStack grow;
    ASSERT_EQ(grow.InitStack(4, 1, 1), 0);
    std::string all;
    for (int i = 0; i < 50; ++i) {
        const std::string s = "entry" + std::to_string(i);
        ASSERT_EQ(grow.Push(s.c_str(), 0), 0);
    }
    EXPECT_EQ(grow.GetNbElem(), 50);
    // Entries count from 1 while the loop counts from 0, hence "entry36" in entry 37. Reading it
    // after many growths shows that older data survived them.
    EXPECT_STREQ(static_cast<const char*>(grow.RawGetElem(37)), "entry36");
    // A big entry grows the block by its own size.
    const std::string big(1000, 'b');
    ASSERT_EQ(grow.Push(big.c_str(), 0), 0);
    EXPECT_EQ(std::string(static_cast<const char*>(grow.RawGetElem(51))), big);
}

TEST(DStack, ReserveAndNumberedEditing) {
    DStack d;
    ASSERT_EQ(d.InitStack(8, 2, 2), 0);
    EXPECT_EQ(d.RawReserve(0), nullptr);
    // RawReserve adds an entry of the given size and returns its storage for the caller to fill,
    // here "ab" and its terminator.
    char* r = static_cast<char*>(d.RawReserve(3));
    ASSERT_NE(r, nullptr);
    std::memcpy(r, "ab", 3);
    ASSERT_EQ(d.Push("cdef", 0), 0);
    ASSERT_EQ(d.Push("g", 0), 0);
    // The address is fetched again on each call, since the edits below move the data.
    auto text = [&](int n) { return std::string(static_cast<const char*>(d.RawGetElem(n))); };
    EXPECT_EQ(text(1), "ab");

    // The swapped entries take 2 and 3 bytes, so "cdef" between them has to shift as well, and the
    // sizes must follow the data.
    EXPECT_EQ(d.Swap(1, 3), 0);
    EXPECT_EQ(text(1), "g");
    EXPECT_EQ(text(2), "cdef");
    EXPECT_EQ(text(3), "ab");
    EXPECT_EQ(d.GetTailleTop(), 3);
    EXPECT_EQ(d.InsertBefore(2, "XYZ", 0), 0);
    EXPECT_EQ(text(2), "XYZ");
    EXPECT_EQ(text(3), "cdef");
    EXPECT_EQ(d.Kill(1), 0);
    EXPECT_EQ(text(1), "XYZ");
    EXPECT_EQ(d.GetNbElem(), 3);
    EXPECT_EQ(d.Kill(4), kStackBadArgument);
    EXPECT_EQ(d.Swap(0, 1), kStackBadArgument);
    EXPECT_EQ(d.InsertBefore(9, "q", 0), kStackBadArgument);
    EXPECT_EQ(d.Revert(), kStackBadArgument);
    // UndoReserve drops the top entry whether or not it came from RawReserve. Here "ab" goes,
    // leaving "XYZ" and "cdef" with a top size of 5.
    EXPECT_EQ(d.UndoReserve(), 0);
    EXPECT_EQ(d.GetNbElem(), 2);
    EXPECT_EQ(d.GetTailleTop(), 5);
    d.Empty();
    EXPECT_EQ(d.UndoReserve(), kStackEmpty);
    EXPECT_EQ(d.Push("again", 0), 0);
    EXPECT_EQ(text(1), "again");
}

TEST(DStack, StaticInitializerGivesTheDefaultBlockOnce) {
    DStack d;
    EXPECT_EQ(DStack::StaticInitializer(&d), 0);
    EXPECT_TRUE(d.HasBlock());
    EXPECT_EQ(d.GetAlloue(), 400);
    d.Push("x", 0);
    EXPECT_EQ(DStack::StaticInitializer(&d), 0);  // already has one: untouched
    EXPECT_EQ(d.GetNbElem(), 1);
    // Setting up a local stack through the static function must leave this global unset.
    EXPECT_FALSE(gDStackStatic);
}
