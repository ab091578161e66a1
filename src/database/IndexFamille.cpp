#include "database/IndexFamille.h"

#include <algorithm>

#include "database/BaseDD.h"
#include "database/ElemBase.h"

namespace {
// Parent identifiers beyond this many records past the count get no head.
constexpr uint32_t kMargeTete = 1u << 20;
}  // namespace

void IndexFamille::Ajouter(uint32_t enfant, uint32_t parent) {
    if (enfant == 0 || parent == 0)
        return;
    if (parent >= fTete.size()) {
        if (parent > fNbVus + kMargeTete) {
            fHorsTable.push_back(enfant);
            return;
        }
        fTete.resize(std::max<size_t>(parent + 1, fTete.size() * 3 / 2), 0);
    }
    fLiens.push_back({enfant, fTete[parent]});
    fTete[parent] = static_cast<uint32_t>(fLiens.size());
}

void IndexFamille::Noter(uint32_t enfant, uint32_t parent) {
    // A record not read yet is read with its links as they will be then.
    if (!fValide || enfant == 0 || enfant > fNbVus)
        return;
    Ajouter(enfant, parent);
}

void IndexFamille::Rattraper(BaseDD& base) {
    const uint32_t n = base.GetNbElem();
    // Links that no longer hold pile up as parents change: past a bound
    // the index is read again from the records.
    if (!fValide || fGeneration != base.Generation() || n < fNbVus ||
        fLiens.size() + fHorsTable.size() > 4 * size_t(n) + 4096) {
        fValide = true;
        fGeneration = base.Generation();
        fNbVus = 0;
        fTete.assign(size_t(n) + 1, 0);
        fLiens.clear();
        fHorsTable.clear();
    }
    if (fNbVus == n)
        return;
    const bool verrouille = base.IsLocked();
    for (uint32_t id = fNbVus + 1; id <= n; ++id) {
        ElemBase* e = base.GetElem(id);
        if (e == nullptr)
            continue;
        const uint32_t pere = e->GetIDPere();
        const uint32_t mere = e->GetIDMere();
        fNbVus = id;  // Ajouter measures the table against the records read
        Ajouter(id, pere);
        if (mere != pere)
            Ajouter(id, mere);
    }
    fNbVus = n;
    if (!verrouille)
        base.Unlock();
}

void IndexFamille::Candidats(BaseDD& base, uint32_t parent, std::vector<uint32_t>& out) {
    out.clear();
    Rattraper(base);
    if (parent != 0 && parent < fTete.size()) {
        for (uint32_t k = fTete[parent]; k != 0; k = fLiens[k - 1].suivant)
            out.push_back(fLiens[k - 1].enfant);
    }
    out.insert(out.end(), fHorsTable.begin(), fHorsTable.end());
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}
