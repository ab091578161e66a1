/*
 * Maintains a table of record identifiers beside a list, so records can be fetched by sorted
 * position while they keep their own numbers. Sorting refills the table with the displayable
 * records, then compares names copied out of the records and swaps identifiers in the table.
 * Position lookups go through that table and trigger a first sort if there is none. If the table
 * cannot be built it is dropped, and positions then serve directly as identifiers.
 */
#include "foundation/ListeTrier.h"

#include <cctype>
#include <cstring>

namespace {

void Majuscules(char* text) {
    for (; *text != '\0'; ++text)
        *text = static_cast<char>(std::toupper(static_cast<unsigned char>(*text)));
}

uint32_t Entree(Table* t, uint32_t i) {
    uint32_t v = 0;
    std::memcpy(&v, t->GetElementFast(i), sizeof v);
    return v;
}

}  // namespace

ListeTrier::ListeTrier() : fTrie(nullptr), fOrdre(0) {}

ListeTrier::ListeTrier(ListeTrier* source) : ListeTrier() {
    I_Liste(source);
    if (source != nullptr)
        fOrdre = source->fOrdre;
}

ListeTrier::~ListeTrier() {
    delete fTrie;
    fTrie = nullptr;
}

void ListeTrier::Trier(int16_t order) {
    // 3 is a request to sort again, so it must not replace the stored order.
    if (order != 3)
        fOrdre = order;
    if (fTrie == nullptr) {
        fTrie = new Table;
        if (fTrie == nullptr)
            return;
        if (fTrie->ITable(4) != 0) {
            delete fTrie;
            fTrie = nullptr;
            return;
        }
    }
    fTrie->UnlockAll();
    fTrie->Vider();
    for (uint32_t id = 1; id <= GetNbElem(); ++id) {
        ElemListe* r = GetElement(id);
        if (r == nullptr || !r->EstAffichable())
            continue;
        if (fTrie->Ajouter(&id) == 0) {
            Unlock();
            delete fTrie;
            fTrie = nullptr;
            return;
        }
    }
    Unlock();
    uint32_t n = fTrie->GetNbElem();
    if (fOrdre == 0)
        return;
    // An order outside 1, 2, 4 and 5 sets neither flag, so the table keeps identifier order.
    bool ascending = fOrdre == 1 || fOrdre == 4;
    bool descending = fOrdre == 2 || fOrdre == 5;
    char keyI[kTailleNomElem];
    char keyJ[kTailleNomElem];
    // Exchange sort on positions from 1. Ascending, names C, A, B become A, C, B in the first pass
    // and A, B, C in the second.
    for (uint32_t i = 1; i < n; ++i) {
        for (uint32_t j = i + 1; j <= n; ++j) {
            uint32_t idI = Entree(fTrie, i);
            uint32_t idJ = Entree(fTrie, j);
            ElemListe* a = GetElement(idI);
            ElemListe* b = GetElement(idJ);
            if (a == nullptr || b == nullptr)
                continue;
            keyI[0] = keyJ[0] = '\0';
            a->GetNameForTri(keyI, fOrdre);
            b->GetNameForTri(keyJ, fOrdre);
            keyI[kTailleNomElem - 1] = keyJ[kTailleNomElem - 1] = '\0';
            Majuscules(keyI);
            Majuscules(keyJ);
            // Both keys are local copies by now, so the records can be released before the
            // comparison.
            Unlock();
            int c = std::strcmp(keyI, keyJ);
            if ((c > 0 && ascending) || (c < 0 && descending)) {
                std::memcpy(fTrie->GetElementFast(i), &idJ, sizeof idJ);
                std::memcpy(fTrie->GetElementFast(j), &idI, sizeof idI);
            }
        }
    }
    Unlock();
}

ElemListe* ListeTrier::GetElementTrier(uint32_t position) {
    if (fTrie == nullptr)
        Trier(3);
    if (fTrie == nullptr)
        return GetElement(position);
    return GetElement(GetIDRef(position));
}

uint32_t ListeTrier::GetIDRef(uint32_t position) {
    if (fTrie == nullptr || position == 0 || position > fTrie->GetNbElem())
        return position;
    return Entree(fTrie, position);
}

int32_t ListeTrier::Compacter() {
    uint32_t count = GetNbElem();
    // Stops at the first record from the end that must stay: with 4 and 5 erasable and 3 not, the
    // count becomes 3.
    while (count > 0) {
        ElemListe* r = GetElement(count);
        if (r == nullptr || !r->EstEffacable())
            break;
        --count;
    }
    fIndex.SetNbElem(count);
    Unlock();
    return 0;
}
