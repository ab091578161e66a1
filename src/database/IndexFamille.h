// Which records name an element as father or mother, so that rebuilding one
// element's chain of children reads only its own family instead of the
// whole database.
//
// The index answers a superset: every live record whose father or mother
// is the element is among the candidates, in identifier order, together
// with records that named it once and no longer do (the caller checks each
// candidate's links as a walk of the whole database would). It is built on
// first use, takes in records added since by reading the new identifiers
// only, learns of links changed in place through Noter, and starts again
// when the database's records are dropped, renumbered or replaced (the
// list's generation).
#pragma once

#include <cstdint>
#include <vector>

class BaseDD;

class IndexFamille {
public:
    // The records that may name `parent`, in increasing identifier order,
    // without repeats.
    void Candidats(BaseDD& base, uint32_t parent, std::vector<uint32_t>& out);
    // Record `enfant` now names `parent` (its father or its mother).
    void Noter(uint32_t enfant, uint32_t parent);
    void Invalider() { fValide = false; }

private:
    void Rattraper(BaseDD& base);
    void Ajouter(uint32_t enfant, uint32_t parent);

    struct Lien {
        uint32_t enfant;
        uint32_t suivant;  // 1-based place of the next link of the same parent; 0 ends
    };
    bool fValide = false;
    uint32_t fGeneration = 0;
    uint32_t fNbVus = 0;  // records 1..fNbVus have been read
    std::vector<uint32_t> fTete;  // by parent identifier: first link, 0 none
    std::vector<Lien> fLiens;
    // Records naming a parent identifier too large to keep a head for:
    // candidates of every parent.
    std::vector<uint32_t> fHorsTable;
};
