// TabFacM: the facet overflow pools, a chain of tables of facet cut records
// with growing room: CoupFacM1 (200 words per element), CoupFacM2 (500),
// CoupFacM3 (4000). A list goes to the first table whose elements hold it and
// a full table passes the request on down the chain; indexes are chain-wide.
//
// An element is free when its state is '__DI' (or when it lies at or above
// the table's high-water mark).
#pragma once

#include <cstdint>
#include <new>

#include "perspective/CoupFac.h"
#include "perspective/TableM.h"

class TabFacM : public TableM {
public:
    TabFacM() = default;

    bool IsDisponible(int32_t i) const override;

    // Copies src into element i (chain-wide); -1 does nothing. The element
    // takes the list itself, cut back by the forced copy when it is longer
    // than the element's room.
    virtual void Affecte(const CoupFac& src, int32_t i);
    // The element at chain-wide index i; null (anomaly 247) for a negative
    // index or one beyond the chain.
    virtual CoupFac* Get(int32_t i) const;
    // Stores src in a new element; its index, or -1.
    virtual int32_t Set(const CoupFac& src);
    // Frees the element at chain-wide index i.
    virtual void UnSet(int32_t i);

    // Builds a table of the given kind at an address and appends it to the
    // chain; null when the bytes cannot hold its header.
    TabFacM* SetChainageSuivant1(void* place, uint32_t octets);
    TabFacM* SetChainageSuivant2(void* place, uint32_t octets);
    TabFacM* SetChainageSuivant3(void* place, uint32_t octets);
    void SetChainageSuivant(TabFacM* t) {
        if (t != nullptr)
            SeConnecterSuivant(*t);
    }

    // The class name the table reports its anomalies under.
    virtual const char* GetNom() const = 0;

protected:
    CoupFac* Element(int32_t i) const { return reinterpret_cast<CoupFac*>(GetElement(i)); }
    TabFacM* Suivante() const { return dynamic_cast<TabFacM*>(GetSuiteChainage()); }
};

template <class E>
class TabFacMT : public TabFacM {
public:
    void InitElement(int32_t i) override { (new (GetElement(i)) E())->SetDispo(); }
    int32_t GetTailleElt() const override { return E::kPlace; }
    uint32_t GetTailleElement() const override { return TailleAlignee(sizeof(E)); }
};

class CoupFacM1 : public TabFacMT<CoupFacE1> {
public:
    uint32_t GetTailleEntete() const override { return TailleAlignee(sizeof(CoupFacM1)); }
    const char* GetNom() const override { return "CoupFacM1"; }
};

class CoupFacM2 : public TabFacMT<CoupFacE2> {
public:
    uint32_t GetTailleEntete() const override { return TailleAlignee(sizeof(CoupFacM2)); }
    const char* GetNom() const override { return "CoupFacM2"; }
};

class CoupFacM3 : public TabFacMT<CoupFacE3> {
public:
    uint32_t GetTailleEntete() const override { return TailleAlignee(sizeof(CoupFacM3)); }
    const char* GetNom() const override { return "CoupFacM3"; }
};
