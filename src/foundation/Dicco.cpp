/*
 * Finds and adds names through hash chains linked by byte offsets instead of pointers, so the
 * links stay good when the record stack moves its block. A name's hash picks a bucket, the bucket
 * holds the offset of a head record, and the walk follows suivant until the text matches or the
 * offset is 0. InitDicco has to build the table, records and names before AddSymbol can store
 * anything. Both leave their outcome in fEtat, which lookups do not touch.
 */
#include "foundation/Dicco.h"

#include "platform/Memory.h"

#include <cstring>

bool gDiccoStatic = false;

uint32_t HashEntry::GetHValue(const char* name) {
    uint32_t h = 0;
    if (name == nullptr)
        return 0;
    // For "ab" h goes from 97 to 97 x 16 + 98 = 1650. Characters above 127 count as negative, so
    // reading them as unsigned would send such names to other buckets.
    for (const char* p = name; *p != 0; ++p) {
        const int32_t c = static_cast<signed char>(*p);
        h = h * 16 + static_cast<uint32_t>(c);
        const uint32_t g = h & 0xF0000000u;
        // The exclusive or with g clears the top four bits and the shift brings them back into
        // bits 4 to 7, so h stays below 2^28 and the next x 16 loses nothing.
        if (g != 0)
            h = (h ^ g) ^ (g >> 24);
    }
    return h;
}

// ---------------------------------------------------------------------------

HashTable::HashTable() : fNb(0), fTable(nullptr) {}

HashTable::~HashTable() {
    if (fTable != nullptr)
        kiv::platform::DisposePtr(fTable);
}

int16_t HashTable::AllocTable(int32_t n) {
    if (fTable != nullptr)
        return -4;
    // The product is taken in 64 bits so that a large n cannot wrap past the test; the largest n
    // accepted is 16383.
    if (n <= 0 || int64_t(n) * 4 > 0xFFFF)
        return -2;
    fTable = static_cast<uint32_t*>(kiv::platform::NewPtrClear(static_cast<size_t>(n) * 4));
    if (fTable == nullptr)
        return -3;
    fNb = n;
    return 0;
}

int16_t HashTable::InitTable(uint32_t step) {
    if (fTable == nullptr)
        return -3;
    for (int32_t i = 0; i < fNb; ++i)
        fTable[i] = static_cast<uint32_t>(i + 1) * step;
    return 0;
}

uint32_t* HashTable::GetEntry(const char* name) const {
    if (fTable == nullptr || fNb <= 0)
        return nullptr;
    // With 211 entries "ab" (hash 1650) falls in entry 1650 % 211 = 173, counted from 0.
    return &fTable[HashEntry::GetHValue(name) % static_cast<uint32_t>(fNb)];
}

// ---------------------------------------------------------------------------

Dicco::Dicco() : fTable(nullptr), fSymboles(nullptr), fNoms(nullptr), fEtat(kNotInitialised) {}

Dicco::~Dicco() {
    delete fTable;
    delete fSymboles;
    delete fNoms;
}

// Builds only what is null, so after a failure the finished parts stay and a later call resumes
// with the others. The table comes first because the record stack takes its number of chain heads
// from it.
int16_t Dicco::InitDicco(int32_t expected) {
    if (expected < 0)
        expected = 0;
    const int32_t buckets = expected <= 1000 ? 211 : 503;
    auto fail = [this]() -> int16_t {
        fEtat = kFailed;
        return -1;
    };
    if (fTable == nullptr) {
        fTable = new HashTable;
        if (fTable == nullptr)
            return fail();
        // A table that got no array is deleted at once, so a non-null fTable has its array and
        // AddSymbol can read the bucket without a null test.
        if (fTable->AllocTable(buckets) != 0) {
            delete fTable;
            fTable = nullptr;
            return fail();
        }
        fTable->InitTable(sizeof(DiccoSymbol));  // bucket i heads at record i + 1
    }
    if (fSymboles == nullptr) {
        fSymboles = new SStack;
        if (fSymboles == nullptr)
            return fail();
        // For 211 buckets, records 0 to 211 make 212 pushes, within the minimum capacity of 213.
        // The loop counts the table's own entries, not `buckets`, since a table kept from an
        // earlier call may have been sized for another `expected`.
        const int32_t capacity = expected > buckets ? expected : buckets + 2;
        bool ok = fSymboles->InitStack(sizeof(DiccoSymbol), capacity, 10) == 0;
        // Record 0 is never used (offset 0 means none); records 1 to the
        // bucket count head the chains.
        const DiccoSymbol empty{0, 0, 0};
        for (int32_t i = 0; ok && i <= fTable->GetNbEntries(); ++i)
            ok = fSymboles->Push(&empty) == 0;
        if (!ok) {
            delete fSymboles;
            fSymboles = nullptr;
            return fail();
        }
    }
    if (fNoms == nullptr) {
        fNoms = new DStack;
        if (fNoms == nullptr)
            return fail();
        // A first name of four blanks, so that offset 0 never names a symbol.
        if (fNoms->InitStack(10, expected > 0 ? expected : 1, 10) != 0 ||
            fNoms->Push("    ", 0) != 0) {
            delete fNoms;
            fNoms = nullptr;
            return fail();
        }
    }
    fEtat = kInitialised;
    return 0;
}

// Offsets must be multiples of 12: 2088 gives record 174, while 2090 gives null. The pointer leads
// into the record stack's block, so hold the offset, not the pointer, across an AddSymbol.
DiccoSymbol* Dicco::RawGetSymbol(int32_t offset) const {
    if (fSymboles == nullptr || offset < 0 || offset % int32_t(sizeof(DiccoSymbol)) != 0)
        return nullptr;
    return static_cast<DiccoSymbol*>(fSymboles->RawGetElem(offset / int32_t(sizeof(DiccoSymbol))));
}

const char* Dicco::RawGetSymbolName(int32_t offset) const {
    const DiccoSymbol* symbol = RawGetSymbol(offset);
    if (symbol == nullptr || fNoms == nullptr || symbol->nom < 0 ||
        symbol->nom >= fNoms->GetUtilise())
        return nullptr;
    return fNoms->GetData() + symbol->nom;
}

DiccoSymbol* Dicco::RawGetSymbol(const char* name) const {
    if (name == nullptr || fTable == nullptr || fSymboles == nullptr || fNoms == nullptr)
        return nullptr;
    const uint32_t* bucket = fTable->GetEntry(name);
    int32_t offset = bucket != nullptr ? static_cast<int32_t>(*bucket) : 0;
    // A chain never holds more records than the stack.
    for (int32_t steps = 0; offset != 0 && steps <= fSymboles->GetNbElem(); ++steps) {
        DiccoSymbol* symbol = RawGetSymbol(offset);
        if (symbol == nullptr)
            return nullptr;
        // An empty head has nom 0, which is where the four blanks lie. Without this test a search
        // for four blanks would match an empty record.
        if (symbol->nom != 0) {
            const char* text = RawGetSymbolName(offset);
            if (text != nullptr && std::strcmp(text, name) == 0)
                return symbol;
        }
        offset = symbol->suivant;
    }
    return nullptr;
}

// Walks the whole chain before storing, so a name is kept once. Adding a known name returns its
// offset and leaves its old value unchanged.
int32_t Dicco::AddSymbol(const char* name, int32_t value) {
    if (name == nullptr || fTable == nullptr || fSymboles == nullptr || fNoms == nullptr) {
        fEtat = kNoRoom;
        return 0;
    }
    const uint32_t* bucket = fTable->GetEntry(name);
    const int32_t head = static_cast<int32_t>(*bucket);
    int32_t offset = head;
    int32_t last = head;
    for (int32_t steps = 0; offset != 0 && steps <= fSymboles->GetNbElem(); ++steps) {
        const DiccoSymbol* symbol = RawGetSymbol(offset);
        if (symbol == nullptr)
            break;
        if (symbol->nom != 0) {
            const char* text = RawGetSymbolName(offset);
            if (text != nullptr && std::strcmp(text, name) == 0) {
                fEtat = kPresent;
                return offset;
            }
        }
        // Remembers the last record that could be read; a new record is linked behind it.
        last = offset;
        offset = symbol->suivant;
    }
    // Read before the push, the used size is the offset where the new name will start: 5 for the
    // first one, after four blanks and their terminator.
    const int32_t nameOffset = fNoms->GetUtilise();
    if (fNoms->Push(name, 0) != 0) {
        fEtat = kNoRoom;
        return 0;
    }
    DiccoSymbol* headSymbol = RawGetSymbol(head);
    // The bucket's first name fills the empty head in place, with no record pushed. In a fresh
    // dictionary of 211 buckets "ab" takes record 174 and the result is 174 x 12 = 2088.
    if (headSymbol != nullptr && headSymbol->nom == 0) {
        headSymbol->nom = nameOffset;
        headSymbol->valeur = value;
        fEtat = kAdded;
        return head;
    }
    // The count before the push is the new record's index. The first collision among 211 buckets
    // gets index 212, offset 2544.
    const int32_t added = fSymboles->GetNbElem() * int32_t(sizeof(DiccoSymbol));
    const DiccoSymbol record{nameOffset, 0, value};
    if (headSymbol == nullptr || fSymboles->Push(&record) != 0) {
        // Takes back the name pushed above, so that a failed addition leaves no name without a
        // record.
        fNoms->Pop(nullptr);
        fEtat = kNoRoom;
        return 0;
    }
    // The push may have moved the records: find the chain's end again.
    RawGetSymbol(last)->suivant = added;
    fEtat = kAdded;
    return added;
}

int16_t Dicco::StaticInitializer(Dicco* dictionary) {
    // The flag turns a nested call made during InitDicco into a no-op that returns 0.
    if (dictionary == nullptr || gDiccoStatic)
        return 0;
    if (dictionary->fTable != nullptr && dictionary->fSymboles != nullptr &&
        dictionary->fNoms != nullptr)
        return 0;
    gDiccoStatic = true;
    const int16_t err = dictionary->InitDicco(50);
    gDiccoStatic = false;
    return err;
}
