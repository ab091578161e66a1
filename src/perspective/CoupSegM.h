// CoupSegM: the segment overflow pool, a table of CoupSegE elements.
//
// An element is free when its count word is -1 (or when it lies at or above
// the high-water mark). The pool is a single table.
#pragma once

#include <cstdint>

#include "perspective/CoupSeg.h"
#include "perspective/TableM.h"

class CoupSegM : public TableM {
public:
    CoupSegM() = default;

    void InitElement(int32_t i) override;
    int32_t GetTailleElt() const override { return CoupSegE::kPlace; }
    bool IsDisponible(int32_t i) const override;
    uint32_t GetTailleEntete() const override { return TailleAlignee(sizeof(CoupSegM)); }
    uint32_t GetTailleElement() const override { return kTailleElement; }

    // Stores a copy of the list of src's holding record (at most 100
    // positions) in a new element; its index, or -1 when the pool is full.
    int32_t Set(const CoupSeg& src);
    // Element i; null (anomaly 230) for an index outside the table.
    CoupSegE* Get(int32_t i) const;
    // Frees element i.
    void UnSet(int32_t i);

    // Chains a further segment table (the engine keeps a single one).
    void SetChainageSuivant(CoupSegM* t) {
        if (t != nullptr)
            SeConnecterSuivant(*t);
    }
    CoupSegM* SetChainageSuivant(void* place, uint32_t octets);

    static constexpr uint32_t kTailleElement = TailleAlignee(sizeof(CoupSegE));
};
