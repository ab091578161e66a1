/*
 * Connects the three style lists to the database through a table of functions per kind. One set of
 * templates creates a list, copies it whole or copies one style across, and Enregistrer fills the
 * table for each list class. Each template checks the list's tag before casting it to its class.
 */
#include "elements/StylesAnnexes.h"

#include "database/BaseDD.h"
#include "database/ListeAnnexe.h"
#include "elements/StyleCotation.h"
#include "elements/StyleHachure.h"
#include "elements/StyleTexte.h"
#include "foundation/TMemo.h"

namespace kiv::elements {

namespace {

// A first data block of 10 bytes, as every side list.
constexpr int32_t kTailleInitiale = 10;

template <class L>
ListeTrier* Creer(BaseDD*, TKivDoc* owner, int16_t* err) {
    L* liste = new L;
    if (liste == nullptr) {
        if (err != nullptr)
            *err = kMemoNoMemory;
        return nullptr;
    }
    // The list must be initialised before the default styles are added to it.
    int16_t e = liste->IListe(L::kTag, owner, kTailleInitiale);
    if (e != 0) {
        delete liste;
        if (err != nullptr)
            *err = e;
        return nullptr;
    }
    e = liste->InitStylesDefaut();
    // Clears the modified state left by adding the defaults. If some default failed, the list is
    // still returned, with the code in err.
    liste->Modified(0);
    if (err != nullptr)
        *err = e;
    return liste;
}

template <class L>
ListeTrier* Copier(ListeTrier* source) {
    if (source == nullptr || source->GetType() != L::kTag)
        return nullptr;
    L* copie = new L(static_cast<L*>(source));
    if (copie == nullptr)
        return nullptr;
    // A shorter copy would leave style identifiers pointing at nothing, so it is refused as a
    // whole.
    if (copie->GetNbElem() != source->GetNbElem()) {
        // The records could not be copied.
        delete copie;
        return nullptr;
    }
    copie->SetProprietaire(source->GetProprietaire());
    return copie;
}

template <class L>
uint32_t AjouterCopie(ListeTrier* dest, ListeTrier* source, uint32_t n) {
    if (dest == nullptr || source == nullptr || dest->GetType() != L::kTag || source->GetType() != L::kTag)
        return 0;
    L* from = static_cast<L*>(source);
    bool wasLocked = from->IsLocked();
    uint32_t id = 0;
    if (auto* style = from->GetStyle(n); style != nullptr) {
        // A copy on the stack: the source may be the destination.
        auto copie = *style;
        // The source is unlocked before AddElem, which may have to add to the same list.
        if (!wasLocked)
            from->Unlock();
        id = static_cast<L*>(dest)->AddElem(&copie);
    } else if (!wasLocked) {
        from->Unlock();
    }
    return id;
}

template <class L>
bool Enregistrer(Annexe slot) {
    GenreAnnexe g;
    g.tag = L::kTag;
    g.chunk = L::kChunk;
    g.complet = false;
    g.creer = &Creer<L>;
    g.copier = &Copier<L>;
    g.ajouterCopie = &AjouterCopie<L>;
    return ListeAnnexe::Enregistrer(slot, g);
}

}  // namespace

bool EnregistrerListesStyles() {
    bool ok = Enregistrer<STxtListe>(Annexe::kStyleTxt);
    // The call stands before "&& ok" so that a failure does not stop the later kinds from being
    // registered.
    ok = Enregistrer<SCotListe>(Annexe::kStyleCot) && ok;
    ok = Enregistrer<SHachureListe>(Annexe::kHachure) && ok;
    return ok;
}

void RetirerListesStyles() {
    ListeAnnexe::Retirer(Annexe::kStyleTxt);
    ListeAnnexe::Retirer(Annexe::kStyleCot);
    ListeAnnexe::Retirer(Annexe::kHachure);
}

}  // namespace kiv::elements
