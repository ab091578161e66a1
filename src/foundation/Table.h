// Growable array of fixed-size entries numbered from 1, kept in one TMemo.
#pragma once

#include <cstdint>
#include <cstring>

#include "foundation/TMemo.h"

class Table : public TObject {
public:
    // Comparison of AjouterNewElement: 0 when the two entries are equal.
    using CompareElemTable = int (*)(const void* source, const void* entry);

    Table();
    virtual ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // Capacity 10 entries in a cleared block; the TMemo::Init code.
    int16_t ITable(int32_t tailleElem);
    // The same with a block that grows without moving, even while entries
    // are held (locked).
    int16_t ITableExtensible(int32_t tailleElem);

    uint32_t GetNbElem() const { return fNbElem; }
    // Sets the count and the cursor; never beyond the capacity.
    void SetNbElem(uint32_t n);
    uint32_t GetCapacite() const { return fCapacite; }
    int32_t GetTailleElem() const { return fTailleElem; }
    uint32_t GetCurseur() const { return fCurseur; }
    int16_t Vider();
    int16_t Compacte();

    // Locked address of entry n (1..count); null out of range. The caller
    // releases the lock with Unlock() or UnlockAll().
    void* GetElement(uint32_t n);
    // Address of entry n without taking a lock; null beyond the capacity.
    void* GetElementFast(uint32_t n);
    int16_t SetElement(uint32_t n, const void* source);
    // Room for one more entry at the end: its locked address, null on
    // failure.
    void* GetNouveau();
    // Appends a copy; its index (also the cursor), 0 on failure. A 4-byte
    // entry (the lists' offsets) appended to a table held locked, with room,
    // is copied inline.
    uint32_t Ajouter(const void* source) {
        if (fTailleElem == 4 && fNbElem < fCapacite && fMemo.HasBlock() && fMemo.IsLocked()) {
            char* p = nullptr;
            fMemo.Lock(&p);
            std::memcpy(p + std::size_t(fNbElem) * 4, source, 4);
            fMemo.Unlock();
            fCurseur = ++fNbElem;
            return fNbElem;
        }
        return AjouterLent(source);
    }
    // -1 without comparison, -2 when an equal entry exists, -3 when the
    // append fails, 0 once appended.
    int16_t AjouterNewElement(const void* source, CompareElemTable compare);
    int16_t AjouterPossible();
    int16_t AjouterPossible(uint32_t n);
    int16_t AgrandirTable(uint32_t n);
    // -1 out of range; removes entry n, moving the following down.
    int16_t SupprimeElement(uint32_t n);

    void* GetPremier();
    void* GetSuivant();
    void* GetCourant();

    int16_t TClone(Table* target);
    // Exchanges everything with another table.
    void Swap(Table& other);

    int16_t Unlock() { return fMemo.Unlock(); }
    int16_t UnlockAll() { return fMemo.UnlockAll(); }
    TMemo& GetMemo() { return fMemo; }

private:
    uint32_t AjouterLent(const void* source);
    int16_t ResizeBlock(int64_t entries);
    char* Base();

    TMemo fMemo;
    uint32_t fCapacite;
    int32_t fTailleElem;
    uint32_t fNbElem;
    uint32_t fCurseur;
};
