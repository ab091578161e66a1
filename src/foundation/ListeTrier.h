// A record list with a sorted view of the identifiers of its displayable
// records; base of every named list. Its compaction never renumbers: it only
// drops deleted records from the end, so stored identifiers stay valid.
#pragma once

#include "foundation/Liste.h"

class ListeTrier : public Liste {
public:
    ListeTrier();
    explicit ListeTrier(ListeTrier* source);
    ~ListeTrier() override;

    // Orders: 0 identifier order, 1 ascending and 2 descending by name,
    // 4 ascending and 5 descending by use counter; 3 sorts again in the
    // stored order.
    void Trier(int16_t order) override;
    ElemListe* GetElementTrier(uint32_t position) override;
    int16_t GetOrdre() override { return fOrdre; }
    int32_t Compacter() override;
    uint32_t GetIDRef(uint32_t position) override;

    // The sorted view, or null before the first sort.
    Table* GetTrie() { return fTrie; }

protected:
    Table* fTrie;
    int16_t fOrdre;
};
