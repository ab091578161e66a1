// A symbol dictionary: names mapped to 12-byte symbol records kept in a
// fixed-size-entry stack, chained from the buckets of a hash table, with the
// names themselves in a variable-size stack.
#pragma once

#include <cstdint>

#include "foundation/DStack.h"
#include "foundation/SStack.h"
#include "foundation/TObject.h"

struct HashEntry {
    // h = h x 16 + c for each character (taken as signed); the top four bits
    // fold back into the low ones.
    static uint32_t GetHValue(const char* name);
};

class HashTable : public TObject {
public:
    HashTable();
    ~HashTable();
    HashTable(const HashTable&) = delete;
    HashTable& operator=(const HashTable&) = delete;

    // A zeroed array of n entries: -4 when one exists, -2 when n x 4
    // exceeds 0xFFFF (or n is not positive), -3 when memory is short.
    int16_t AllocTable(int32_t n);
    // Entry i (from 0) = (i + 1) x step; -3 without array.
    int16_t InitTable(uint32_t step);
    // The bucket of `name`; null without array.
    uint32_t* GetEntry(const char* name) const;

    int32_t GetNbEntries() const { return fNb; }
    uint32_t GetValue(int32_t i) const { return i >= 0 && i < fNb ? fTable[i] : 0; }

private:
    int32_t fNb;
    uint32_t* fTable;
};

// A symbol record: offset of its name in the names' data (0: empty record),
// byte offset of the next record of its chain (0: end), its value.
struct DiccoSymbol {
    int32_t nom;
    int32_t suivant;
    int32_t valeur;
};
static_assert(sizeof(DiccoSymbol) == 12);

class Dicco : public TObject {
public:
    // States: before initialisation, after it, and the outcome of the last
    // addition.
    static constexpr int16_t kNotInitialised = -10000;
    static constexpr int16_t kInitialised = 1;
    static constexpr int16_t kAdded = 0;
    static constexpr int16_t kPresent = 2;
    static constexpr int16_t kNoRoom = -2;
    static constexpr int16_t kFailed = -1;

    Dicco();
    ~Dicco();
    Dicco(const Dicco&) = delete;
    Dicco& operator=(const Dicco&) = delete;

    // Creates the parts that are missing: 0, or -1 on failure.
    int16_t InitDicco(int32_t expected);
    // The record's byte offset: the existing one (state 2) or a new one
    // (state 0); 0 on failure (state -2).
    int32_t AddSymbol(const char* name, int32_t value);
    DiccoSymbol* RawGetSymbol(const char* name) const;
    DiccoSymbol* RawGetSymbol(int32_t offset) const;
    const char* RawGetSymbolName(int32_t offset) const;
    int16_t ReInitSymbol() { return -1; }

    static int16_t StaticInitializer(Dicco* dictionary);

    int16_t GetEtat() const { return fEtat; }
    HashTable* GetTable() const { return fTable; }
    SStack* GetSymboles() const { return fSymboles; }
    DStack* GetNoms() const { return fNoms; }

private:
    HashTable* fTable;
    SStack* fSymboles;
    DStack* fNoms;
    int16_t fEtat;
};

// Set while Dicco::StaticInitializer runs.
extern bool gDiccoStatic;
