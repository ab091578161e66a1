/*
 * Tests a symbol dictionary from its hash function up to whole lookups. A name's hash picks a
 * bucket in the table, the bucket holds the byte offset of a 12-byte head record, and further
 * names of that bucket are chained from there. Symbols are identified by these offsets, with 0
 * meaning failure, and the outcome of the last operation is read from GetEtat.
 */
#include "foundation/Dicco.h"

#include <gtest/gtest.h>

#include <string>

TEST(HashEntry, Values) {
    EXPECT_EQ(HashEntry::GetHValue(""), 0u);
    EXPECT_EQ(HashEntry::GetHValue("a"), 97u);
    // Each step shifts the hash by four bits and adds the character: 97 * 16 + 98 = 1650.
    EXPECT_EQ(HashEntry::GetHValue("ab"), 1650u);
    // Long names fold their top bits back: the top four bits stay clear.
    EXPECT_EQ(HashEntry::GetHValue("abcdefghijklmnopqrstuvwxyz") & 0xF0000000u, 0u);
    // Characters above 127 count as negative.
    EXPECT_EQ(HashEntry::GetHValue("\xFF"), 0x0FFFFF0Fu);
}

TEST(HashTable, AllocationLimits) {
    HashTable t;
    EXPECT_EQ(t.AllocTable(16384), -2);
    EXPECT_EQ(t.AllocTable(0), -2);
    // The refused allocations left no table, so there is nothing to initialise yet.
    EXPECT_EQ(t.InitTable(12), -3);
    EXPECT_EQ(t.AllocTable(16383), 0);
    // A table already allocated is not replaced, even by a valid size.
    EXPECT_EQ(t.AllocTable(10), -4);
    EXPECT_EQ(t.InitTable(12), 0);
    EXPECT_EQ(t.GetValue(0), 12u);
    // Entry i starts at (i + 1) * 12, so the last of 16383 entries holds 16383 * 12.
    EXPECT_EQ(t.GetValue(16382), 16383u * 12);
    EXPECT_EQ(t.GetEntry("a"), t.GetEntry("a"));
}

TEST(Dicco, InitialisedForFiftySymbols) {
    Dicco d;
    EXPECT_EQ(d.GetEtat(), Dicco::kNotInitialised);
    EXPECT_EQ(d.AddSymbol("x", 1), 0);  // nothing to add to yet
    EXPECT_EQ(d.GetEtat(), Dicco::kNoRoom);
    ASSERT_EQ(d.InitDicco(50), 0);
    EXPECT_EQ(d.GetEtat(), Dicco::kInitialised);
    EXPECT_EQ(d.GetTable()->GetNbEntries(), 211);
    // One head record per bucket plus record 0, which stays out of use so that offset 0 can signal
    // failure.
    EXPECT_EQ(d.GetSymboles()->GetNbElem(), 212);
    EXPECT_EQ(d.GetSymboles()->GetCapacite(), 213);
    EXPECT_EQ(d.GetNoms()->GetNbElem(), 1);
    EXPECT_STREQ(static_cast<const char*>(d.GetNoms()->RawGetElem(1)), "    ");

    Dicco big;
    ASSERT_EQ(big.InitDicco(5000), 0);
    EXPECT_EQ(big.GetTable()->GetNbEntries(), 503);
    // A request larger than the head records need sets the capacity itself.
    EXPECT_EQ(big.GetSymboles()->GetCapacite(), 5000);
}

TEST(Dicco, AddAndFindSymbols) {
    Dicco d;
    ASSERT_EQ(d.InitDicco(50), 0);
    const int32_t first = d.AddSymbol("wall", 10);
    EXPECT_EQ(d.GetEtat(), Dicco::kAdded);
    // The first name of a bucket fills its head record.
    EXPECT_EQ(first, int32_t((HashEntry::GetHValue("wall") % 211 + 1) * 12));
    // Adding a known name returns its existing offset and keeps the old value 10, not 99.
    EXPECT_EQ(d.AddSymbol("wall", 99), first);
    EXPECT_EQ(d.GetEtat(), Dicco::kPresent);
    EXPECT_EQ(d.RawGetSymbol("wall")->valeur, 10);
    EXPECT_STREQ(d.RawGetSymbolName(first), "wall");

    // Many names: chains grow past the heads and the stack grows.
    for (int i = 0; i < 2000; ++i) {
        const std::string name = "sym" + std::to_string(i);
        ASSERT_NE(d.AddSymbol(name.c_str(), i), 0) << name;
        ASSERT_EQ(d.GetEtat(), Dicco::kAdded);
    }
    for (int i = 0; i < 2000; i += 7) {
        const std::string name = "sym" + std::to_string(i);
        const DiccoSymbol* s = d.RawGetSymbol(name.c_str());
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->valeur, i);
    }
    const int32_t again = d.AddSymbol("sym1234", 0);
    EXPECT_EQ(d.GetEtat(), Dicco::kPresent);
    EXPECT_STREQ(d.RawGetSymbolName(again), "sym1234");
    EXPECT_EQ(d.RawGetSymbol("absent"), nullptr);
    EXPECT_EQ(d.RawGetSymbol(13), nullptr);        // not a record boundary
    EXPECT_EQ(d.RawGetSymbol(12 * 100000), nullptr);  // beyond the records
    EXPECT_EQ(d.RawGetSymbolName(-12), nullptr);
    EXPECT_EQ(d.AddSymbol("", 1), 0);  // an empty name cannot be stored
    EXPECT_EQ(d.GetEtat(), Dicco::kNoRoom);
    EXPECT_EQ(d.ReInitSymbol(), -1);
}

TEST(Dicco, StaticInitializerCompletesAMissingPart) {
    Dicco d;
    // Called on a dictionary that was never initialised, it builds the same 211 buckets as
    // InitDicco(50).
    EXPECT_EQ(Dicco::StaticInitializer(&d), 0);
    EXPECT_EQ(d.GetTable()->GetNbEntries(), 211);
    EXPECT_EQ(d.GetEtat(), Dicco::kInitialised);
    EXPECT_FALSE(gDiccoStatic);
}
