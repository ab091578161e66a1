/*
 * Plugs the three accessory library lists into the database's side lists. For each kind it fills a
 * record of functions that create, copy and query a list through ListeTrier pointers, so the
 * caller needs no knowledge of BddListe. The downcasts hold only while a slot receives lists made
 * by these same creating and copying functions.
 */
#include "elements/BddListeGenre.h"

#include "database/BaseDD.h"
#include "database/ListeAnnexe.h"
#include "elements/BddListe.h"

namespace {

template <uint32_t Quoi>
ListeTrier* Creer(BaseDD*, TKivDoc* owner, int16_t* err) {
    auto* l = new BddListe(Quoi);
    if (l == nullptr) {
        if (err != nullptr)
            *err = -1;
        return nullptr;
    }
    l->SetProprietaire(owner);
    return l;
}

ListeTrier* Copier(ListeTrier* source) {
    return new BddListe(static_cast<BddListe*>(source));
}

BaseDD* BaseBibliotheque(ListeTrier* list, uint32_t n) {
    return list != nullptr ? static_cast<BddListe*>(list)->GetAccBase(n) : nullptr;
}

int32_t EnregistrerDocument(ListeTrier* list, TKivDoc* document) {
    return list != nullptr ? static_cast<BddListe*>(list)->SetAccBase(document) : 0;
}

// Creer receives no kind among its arguments, so each kind needs its own instantiation.
template <uint32_t Quoi>
void Enregistrer(Annexe slot) {
    GenreAnnexe g;
    g.tag = Quoi;
    g.chunk = BddListe::ChunkDuType(Quoi);
    g.complet = true;
    g.creer = &Creer<Quoi>;
    g.copier = &Copier;
    g.baseBibliotheque = &BaseBibliotheque;
    g.enregistrerDocument = &EnregistrerDocument;
    ListeAnnexe::Enregistrer(slot, g);
}

}  // namespace

void EnregistrerBddListes() {
    Enregistrer<BddListe::kAcc3>(Annexe::kAcc3);
    Enregistrer<BddListe::kHui3>(Annexe::kHui);
    Enregistrer<BddListe::kAcc2>(Annexe::kAcc2);
}
