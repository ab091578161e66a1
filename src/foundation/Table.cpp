/*
 * Stores equal-sized entries one after another in fMemo, entry n at byte (n - 1) * fTailleElem.
 * fNbElem counts the entries in use, fCapacite those the block has room for, and fCurseur serves
 * the traversal calls. ITable or ITableExtensible must succeed before entries are added.
 * GetElement and the calls built on it leave a lock to the caller, and an ordinary block cannot be
 * resized until such locks are released.
 */
#include "foundation/Table.h"

#include <cstring>
#include <utility>

#include "foundation/KivLog.h"

Table::Table() : fCapacite(0), fTailleElem(0), fNbElem(0), fCurseur(0) {}

Table::~Table() {
    // Callers may still hold locks from GetElement or GetNouveau; they are dropped before fMemo is
    // destroyed.
    fMemo.UnlockAll();
}

int16_t Table::ITable(int32_t tailleElem) {
    if (tailleElem <= 0)
        return kMemoNoMemory;
    int16_t err = fMemo.Init(10 * tailleElem);
    if (err == 0) {
        fTailleElem = tailleElem;
        fCapacite = 10;
        fNbElem = fCurseur = 0;
    }
    return err;
}

int16_t Table::ITableExtensible(int32_t tailleElem) {
    if (tailleElem <= 0)
        return kMemoNoMemory;
    // The reservation of 268435456 bytes bounds the growth: 16777216 entries of 16 bytes, for
    // example.
    int16_t err = fMemo.InitExtensible(10 * tailleElem, int64_t(1) << 28);
    if (err == 0) {
        fTailleElem = tailleElem;
        fCapacite = 10;
        fNbElem = fCurseur = 0;
    }
    return err;
}

char* Table::Base() {
    // Locking and unlocking at once reads the block's address without
    // keeping a lock.
    char* p = nullptr;
    if (fMemo.Lock(&p) != 0)
        return nullptr;
    // The address stays good only until the block moves, so it must not be kept across a growth of
    // an ordinary table.
    fMemo.Unlock();
    return p;
}

int16_t Table::ResizeBlock(int64_t entries) {
    // Computed in 64 bits so that too large a request is refused instead of wrapping: 300000000
    // entries of 8 bytes make 2400000000, above INT32_MAX.
    int64_t bytes = entries * fTailleElem;
    if (entries < 0 || bytes > INT32_MAX)
        return kMemoNoMemory;
    // Only the in-place resize works while entries are locked; Resize answers 517 then.
    if (fMemo.IsExtensible())
        return fMemo.ResizeInPlace(static_cast<int32_t>(bytes));
    return fMemo.Resize(static_cast<int32_t>(bytes));
}

void Table::SetNbElem(uint32_t n) {
    if (n > fCapacite)
        n = fCapacite;
    fNbElem = fCurseur = n;
}

int16_t Table::Vider() {
    // The counts drop to 0 whatever the resize returns. fTailleElem is kept, so the table can be
    // filled again.
    fNbElem = fCurseur = fCapacite = 0;
    return ResizeBlock(0);
}

int16_t Table::Compacte() {
    int16_t err = ResizeBlock(fNbElem);
    if (err == 0)
        fCapacite = fNbElem;
    return err;
}

void* Table::GetElement(uint32_t n) {
    // A null result takes no lock, so the caller unlocks only after a non-null one.
    if (n == 0 || n > fNbElem)
        return nullptr;
    char* p = nullptr;
    if (fMemo.Lock(&p) != 0)
        return nullptr;
    return p + static_cast<std::size_t>(n - 1) * fTailleElem;
}

void* Table::GetElementFast(uint32_t n) {
    // The limit is the capacity, not the count, so slots not yet in use can be reached too.
    if (n == 0 || n > fCapacite)
        return nullptr;
    char* p = Base();
    return p == nullptr ? nullptr : p + static_cast<std::size_t>(n - 1) * fTailleElem;
}

int16_t Table::SetElement(uint32_t n, const void* source) {
    void* p = GetElement(n);
    if (p == nullptr)
        return -1;
    std::memcpy(p, source, static_cast<std::size_t>(fTailleElem));
    fMemo.Unlock();
    return 0;
}

int16_t Table::AgrandirTable(uint32_t n) {
    // No entry size means that the table was never set up. Only the capacity grows here; the count
    // is left to the caller.
    if (fTailleElem <= 0)
        return kMemoNoBlock;
    uint32_t old = fCapacite;
    int16_t err = ResizeBlock(int64_t(old) + n);
    if (err != 0) {
        fCapacite = old;
        return err;
    }
    fCapacite = old + n;
    return 0;
}

int16_t Table::AjouterPossible() {
    if (fNbElem < fCapacite)
        return 0;
    return AgrandirTable(10);
}

int16_t Table::AjouterPossible(uint32_t n) {
    // The 64-bit sum cannot wrap. With 8 entries, capacity 10 and n = 5, 13 exceeds 10 and the
    // capacity becomes 20.
    if (uint64_t(fNbElem) + n <= fCapacite)
        return 0;
    return AgrandirTable(n > 10 ? n : 10);
}

void* Table::GetNouveau() {
    if (fNbElem >= fCapacite && AgrandirTable(10) != 0)
        return nullptr;
    char* p = nullptr;
    if (fMemo.Lock(&p) != 0)
        return nullptr;
    // Counted only once the lock is held, so a failure leaves the count unchanged. The slot is not
    // cleared here: after SupprimeElement it can still hold old bytes.
    ++fNbElem;
    return p + static_cast<std::size_t>(fNbElem - 1) * fTailleElem;
}

uint32_t Table::AjouterLent(const void* source) {
    void* p = GetNouveau();
    if (p == nullptr)
        return 0;
    std::memcpy(p, source, static_cast<std::size_t>(fTailleElem));
    fMemo.Unlock();
    fCurseur = fNbElem;
    return fNbElem;
}

int16_t Table::AjouterNewElement(const void* source, CompareElemTable compare) {
    if (compare == nullptr) {
        KivPrintf("CompareElemTablePtris NULL!");
        return -1;
    }
    char* base = nullptr;
    if (fNbElem > 0) {
        if (fMemo.Lock(&base) != 0)
            return -3;
        // Linear search, so each call costs time in proportion to the count.
        for (uint32_t i = 0; i < fNbElem; ++i) {
            if (compare(source, base + static_cast<std::size_t>(i) * fTailleElem) == 0) {
                fMemo.Unlock();
                return -2;
            }
        }
        // Released before the append, because an ordinary block cannot grow while locked.
        fMemo.Unlock();
    }
    return Ajouter(source) == 0 ? -3 : 0;
}

int16_t Table::SupprimeElement(uint32_t n) {
    if (n == 0 || n > fNbElem)
        return -1;
    char* p = nullptr;
    if (fMemo.Lock(&p) != 0)
        return -1;
    std::size_t size = static_cast<std::size_t>(fTailleElem);
    // Removing entry 2 of 5 moves three entries down; removing the last moves none. The regions
    // overlap, hence memmove. The cursor is not adjusted.
    std::memmove(p + (n - 1) * size, p + n * size, (fNbElem - n) * size);
    fMemo.Unlock();
    --fNbElem;
    return 0;
}

void* Table::GetPremier() {
    fCurseur = 1;
    return GetElement(1);
}

void* Table::GetSuivant() {
    // At the end the cursor stays on the last entry, so GetCourant still finds it. Every non-null
    // step of a traversal adds one lock to release.
    if (fCurseur >= fNbElem)
        return nullptr;
    ++fCurseur;
    return GetElement(fCurseur);
}

void* Table::GetCourant() {
    return GetElement(fCurseur);
}

int16_t Table::TClone(Table* target) {
    if (target == nullptr || target == this)
        return kMemoNoBlock;
    // The target's block must go first, since Init refuses a TMemo that has one. A target still
    // locked stops here with its contents intact.
    int16_t err = target->fMemo.Free();
    if (err != 0)
        return err;
    err = target->fMemo.Init(&fMemo);
    target->fTailleElem = fTailleElem;
    if (err != 0) {
        target->fCapacite = target->fNbElem = target->fCurseur = 0;
        return err;
    }
    target->fCapacite = fCapacite;
    target->fNbElem = fNbElem;
    target->fCurseur = fCurseur;
    return 0;
}

void Table::Swap(Table& other) {
    // Lock counts travel with the blocks, so an entry locked before the swap must be unlocked
    // through the other table.
    fMemo.Swap(other.fMemo);
    std::swap(fCapacite, other.fCapacite);
    std::swap(fTailleElem, other.fTailleElem);
    std::swap(fNbElem, other.fNbElem);
    std::swap(fCurseur, other.fCurseur);
}
