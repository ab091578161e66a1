/*
 * Supplies the database's side lists with the functions that create and copy a list of named cuts.
 * Registration ties both to the list type and chunk tag under the kCoupe entry. A created list
 * already holds its standard cut, whereas a copied one takes its contents from the source.
 */
#include "perspective/CoupeListeGenre.h"

#include "database/BaseDD.h"
#include "database/ListeAnnexe.h"
#include "perspective/CoupeListe.h"

namespace {

// A new database holds the cut "Standard" with the default settings.
ListeTrier* Creer(BaseDD*, TKivDoc* owner, int16_t* err) {
    // On failure the answer is null and err, if given, receives the code; on success err is left
    // untouched, so the caller must set it beforehand.
    auto* l = new CoupeListe();
    if (l == nullptr) {
        if (err != nullptr)
            *err = -1;
        return nullptr;
    }
    l->SetProprietaire(owner);
    CoupeParam defaut;
    int16_t e = l->AddCoupeListe(CoupeListe::kNomStandard, &defaut);
    if (e != 0) {
        delete l;
        if (err != nullptr)
            *err = e;
        return nullptr;
    }
    return l;
}

// The cast relies on the source being a CoupeListe, the kind Creer makes under this registration.
ListeTrier* Copier(ListeTrier* source) {
    return new CoupeListe(static_cast<CoupeListe*>(source));
}

}  // namespace

void EnregistrerCoupeListe() {
    GenreAnnexe g;
    g.tag = CoupeListe::kType;
    g.chunk = CoupeListe::kChunk;
    g.complet = true;
    g.creer = &Creer;
    g.copier = &Copier;
    ListeAnnexe::Enregistrer(Annexe::kCoupe, g);
}
