// TableM: a table of fixed-size elements taken out of a zone given at launch,
// the overflow pool of the cut records.
//
// A cut record whose list outgrows its own room stores the list in a pool
// element and keeps only the element's index. Elements are handed out by a
// high-water mark (below it: handed out since the last emptying; from it up:
// untouched and free), with a forward search for freed elements below it.
// Tables can be chained; indexes are then chain-wide (each table has an index
// base, the previous table's base plus its element count) and a table with no
// free element passes a request on to the next one. Emptying before a run
// only moves the marks back.
//
// Tables are built in place in the zones given to them, never on the free
// store. Their elements follow the header contiguously.
#pragma once

#include <cstdint>

#include "geometry/PVX.h"
#include "perspective/PersElem.h"

// A free element of a facet pool.
inline constexpr int32_t kDI = 0x5F5F4449;  // '__DI'

class TableM {
public:
    TableM() = default;
    virtual ~TableM() = default;
    TableM(const TableM&) = delete;
    TableM& operator=(const TableM&) = delete;

    KIV_PAS_SUR_LE_TAS

    // Builds element i in its default empty state.
    virtual void InitElement(int32_t i) = 0;
    // Bytes of a table of n elements (at least one) and elements that a
    // table of the given bytes holds (0 when it cannot hold one).
    virtual uint32_t EvalueTaille(int32_t n) const;
    virtual int32_t GetNbTab(uint32_t octets) const;
    // Room of one element, in list words.
    virtual int32_t GetTailleElt() const = 0;
    // True when element i (below the high-water mark) is free.
    virtual bool IsDisponible(int32_t i) const = 0;
    // Bytes of the table header and of one element.
    virtual uint32_t GetTailleEntete() const = 0;
    virtual uint32_t GetTailleElement() const = 0;

    // Resets the header and builds every element (optionally setting the
    // element count first).
    void Init();
    void Init(int32_t n) {
        SetMaxTab(n);
        Init();
    }

    // A free element index (chain-wide), -1 when the chain has none.
    int32_t Cherche();
    // The same, starting at the first table whose elements hold the words.
    int32_t Cherche(int32_t mots);

    // Empties this table and every table after it.
    void UnSetAll();
    // Frees element i of this table (the segment pool's and the facet pools'
    // own freeing marks the element, then calls this).
    void Libere(int32_t i);

    // Chaining: appends a table at the end of the chain, giving it its
    // index base.
    void SeConnecterSuivant(TableM& t);
    void SeConnecterPrecedent(TableM& t) { t.SeConnecterSuivant(*this); }
    // Cuts the link to the given table out of the chain.
    void SuprimeChainageSuivant(const void* table);
    TableM* GetSuiteChainage() const { return fSuivant; }
    void RAZChainage() {
        fSuivant = nullptr;
        fBase = 0;
    }
    void RAZChainageSuivant() { fSuivant = nullptr; }
    void RAZChainagePrecedent() { fBase = 0; }
    void SetChainagePrecedent(int32_t base) { fBase = base; }
    int32_t GetBase() const { return fBase; }

    int32_t GetMaxTab() const { return fMaxTab; }
    void SetMaxTab(int32_t n) { fMaxTab = n > 0 ? n : 0; }
    int32_t GetNbTab() const { return fNbTab; }
    int32_t GetDebutRecherche() const { return fDebut; }
    // Bytes for the element count, bytes up to the high-water mark.
    uint32_t GetTailleMax() const { return EvalueTaille(fMaxTab); }
    uint32_t GetTaille() const { return EvalueTaille(fNbTab); }
    // The element count that the given bytes hold.
    void SetTaille(uint32_t octets) { SetMaxTab(GetNbTab(octets)); }
    // The element count cut to the high-water mark.
    void SetVraieTaille() { fMaxTab = fNbTab; }
    // The address right after the table's last element, and n bytes after
    // the table's start.
    char* GetSuivant() const { return GetSuite(GetTailleMax()); }
    char* GetSuite(uint32_t n) const {
        return const_cast<char*>(reinterpret_cast<const char*>(this)) + n;
    }

    void RAZStatistique() {
        fNbAppel = 0;
        fAppelMax = 0;
        fAppelExces = 0;
        fPlusGrandeListe = 0;
    }
    int32_t GetNbAppel() const { return fNbAppel; }
    int32_t GetAppelMax() const { return fAppelMax; }
    int32_t GetAppelExces() const { return fAppelExces; }
    int32_t GetPlusGrandeListe() const { return fPlusGrandeListe; }

protected:
    // Address of element i of this table.
    char* GetElement(int32_t i) const {
        return GetSuite(GetTailleEntete() + static_cast<uint32_t>(i) * GetTailleElement());
    }
    void NotePlusGrandeListe(int32_t mots) {
        if (mots > fPlusGrandeListe)
            fPlusGrandeListe = mots;
    }

private:
    int32_t fMaxTab = 0;
    int32_t fNbTab = 0;
    int32_t fDebut = 0;
    int32_t fNbAppel = 0;
    int32_t fAppelMax = 0;
    int32_t fAppelExces = 0;
    int32_t fPlusGrandeListe = 0;
    int32_t fBase = 0;
    TableM* fSuivant = nullptr;
};
