/*
 * Stores facet cut records in the pool and finds them again by chain-wide index. Set reserves an
 * index with Cherche and fills it through Affecte. Get, Affecte and UnSet handle an index of their
 * own table and pass a larger one down the chain, less this table's element count.
 */
#include "perspective/TabFacM.h"

#include <new>

#include "perspective/BilanPers.h"

bool TabFacM::IsDisponible(int32_t i) const {
    if (i < 0 || i >= GetMaxTab())
        return false;
    // From the high-water mark up an element is free whatever its state says, since emptying the
    // table leaves old states behind.
    if (i >= GetNbTab())
        return true;
    return Element(i)->IsDispo();
}

void TabFacM::Affecte(const CoupFac& src, int32_t i) {
    if (i == -1)
        return;
    if (i < 0) {
        gBilanPers.SetBug(247, __LINE__, kFichierPersCoup, GetNom());
        return;
    }
    if (i >= GetMaxTab()) {
        // With 10 elements here, index 13 is element 3 of the next table.
        if (TabFacM* t = Suivante())
            t->Affecte(src, i - GetMaxTab());
        else
            gBilanPers.SetBug(247, __LINE__, kFichierPersCoup, GetNom());
        return;
    }
    CoupFac* e = Element(i);
    const CoupFac* h = src.GetCoup();
    // The element is freed before the copy, so a record copied onto itself could lose its list; it
    // is left alone.
    if (h == e)
        return;
    e->Liberer();
    if (h->fEtat == kPA) {
        // The element takes the list itself: a list longer than its room is
        // cut back here rather than sent on to yet another element.
        e->fListe.Init(h->fListe);
        e->fEtat = kPA;
    } else {
        e->fEtat = h->fEtat;
    }
}

CoupFac* TabFacM::Get(int32_t i) const {
    if (i < 0) {
        gBilanPers.SetBug(247, __LINE__, kFichierPersCoup, GetNom());
        return nullptr;
    }
    if (i < GetMaxTab())
        return Element(i);
    if (TabFacM* t = Suivante())
        return t->Get(i - GetMaxTab());
    gBilanPers.SetBug(247, __LINE__, kFichierPersCoup, GetNom());
    return nullptr;
}

int32_t TabFacM::Set(const CoupFac& src) {
    NotePlusGrandeListe(src.GetNbCoupure());
    const int32_t i = Cherche();
    // Without room i is -1, which Affecte ignores and the caller receives.
    Affecte(src, i);
    return i;
}

void TabFacM::UnSet(int32_t i) {
    if (i < 0) {
        gBilanPers.SetBug(0, __LINE__, kFichierPersCoup, GetNom());
        return;
    }
    if (i >= GetMaxTab()) {
        if (TabFacM* t = Suivante())
            t->UnSet(i - GetMaxTab());
        else
            gBilanPers.SetBug(0, __LINE__, kFichierPersCoup, GetNom());
        return;
    }
    // The element is marked free first because Libere asks IsDisponible how far the high-water
    // mark can drop.
    Element(i)->SetDispo();
    Libere(i);
}

namespace {

template <class T>
T* Construire(void* place, uint32_t octets) {
    if (place == nullptr || octets < TailleAlignee(sizeof(T)))
        return nullptr;
    T* t = new (place) T();
    // The element count must be set before Init, which builds that many elements. Bytes for the
    // header alone give a table of 0 elements.
    t->SetMaxTab(t->GetNbTab(octets));
    t->Init();
    return t;
}

}  // namespace

TabFacM* TabFacM::SetChainageSuivant1(void* place, uint32_t octets) {
    TabFacM* t = Construire<CoupFacM1>(place, octets);
    SetChainageSuivant(t);
    return t;
}

TabFacM* TabFacM::SetChainageSuivant2(void* place, uint32_t octets) {
    TabFacM* t = Construire<CoupFacM2>(place, octets);
    SetChainageSuivant(t);
    return t;
}

TabFacM* TabFacM::SetChainageSuivant3(void* place, uint32_t octets) {
    TabFacM* t = Construire<CoupFacM3>(place, octets);
    SetChainageSuivant(t);
    return t;
}
