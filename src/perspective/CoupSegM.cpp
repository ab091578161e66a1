/*
 * Keeps copies of cut position lists in the fixed-size elements of a table. Set takes a free
 * element, fills it and answers its index, Get turns that index back into the element, and UnSet
 * gives it up. Below the high-water mark a count of -1 is what marks an element as free, so UnSet
 * writes it and IsDisponible reads it.
 */
#include "perspective/CoupSegM.h"

#include <new>

#include "perspective/BilanPers.h"

namespace {
const char* const kClasse = "CoupSegM";
}

void CoupSegM::InitElement(int32_t i) { new (GetElement(i)) CoupSegE(); }

bool CoupSegM::IsDisponible(int32_t i) const {
    if (i < 0 || i >= GetMaxTab())
        return false;
    if (i >= GetNbTab())
        return true;
    return reinterpret_cast<const CoupSegE*>(GetElement(i))->fNb == -1;
}

int32_t CoupSegM::Set(const CoupSeg& src) {
    const CoupSeg* h = src.GetCoup();
    const int32_t n = h->GetNbCoupure();
    const int32_t i = Cherche();
    if (i == -1)
        return -1;
    // Get checks the index again, so one outside this table is tallied as anomaly 230 and Set
    // answers -1.
    CoupSegE* e = Get(i);
    if (e == nullptr)  // handed out by a chained table this pool cannot reach
        return -1;
    e->fEtat = kND;
    e->fMax = CoupSegE::kPlace;
    e->InitTable(h->Mots(), n);
    NotePlusGrandeListe(n);
    return i;
}

CoupSegE* CoupSegM::Get(int32_t i) const {
    if (i < 0 || i >= GetMaxTab()) {
        gBilanPers.SetBug(230, __LINE__, kFichierPersCoup, kClasse);
        return nullptr;
    }
    return reinterpret_cast<CoupSegE*>(GetElement(i));
}

void CoupSegM::UnSet(int32_t i) {
    if (i < 0 || i >= GetMaxTab()) {
        gBilanPers.SetBug(0, __LINE__, kFichierPersCoup, kClasse);
        return;
    }
    CoupSegE* e = reinterpret_cast<CoupSegE*>(GetElement(i));
    e->fEtat = kND;
    e->fNb = -1;
    Libere(i);
}

CoupSegM* CoupSegM::SetChainageSuivant(void* place, uint32_t octets) {
    if (place == nullptr)
        return nullptr;
    CoupSegM* t = new (place) CoupSegM();
    // Capacity is worked out from the byte count before Init, and the table is linked last, once
    // initialised.
    t->SetMaxTab(t->GetNbTab(octets));
    t->Init();
    SeConnecterSuivant(*t);
    return t;
}
