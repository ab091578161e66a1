// A run's result turned into the elements of another database, with the
// side lists its elements refer to.

#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "foundation/ListeTrier.h"
#include "perspective/PersGroupe.h"
#include "perspective/PrmPers.h"
#include "values/PersParam.h"

namespace {

// Clones one side list into the other database's list, then gives up one lock on both. An absent
// list, or the same object on both sides, makes the call do nothing.
void Cloner(ListeTrier* source, ListeTrier* cible) {
    if (source == nullptr || cible == nullptr || source == cible)
        return;
    source->LClone(cible);
    source->Unlock();
    cible->Unlock();
}

}  // namespace

int16_t BaseDD::PersToBaseDD(BaseDD* cible, PrmPers* prm, PersParam* reglages, Projection* projection) {
    PersGroupe* resultat = prm != nullptr ? prm->GetObjet() : nullptr;
    if (cible == nullptr || cible == this || resultat == nullptr)
        return -1;
    // The target must first yield a block of the size the result reports; if it cannot, the call
    // ends with -1 before a list is cloned.
    if (cible->GetNouveau(resultat->GetTailleBDDSeg()) == nullptr) {
        cible->Unlock();
        return -1;
    }
    cible->Unlock();
    cible->Modified(1);
    Cloner(GetListeEnvTrv(), cible->GetListeEnvTrv());
    if (LCalque* calques = GetListeCalque(); calques != nullptr && cible->GetListeCalque() != nullptr) {
        Cloner(calques, cible->GetListeCalque());
        LCalque* liste = cible->GetListeCalque();
        // Elements count from 1, hence the inclusive bound. The cloned layers become active,
        // whatever state they had in the source.
        for (uint32_t i = 1; i <= liste->GetNbElem(); ++i)
            if (auto* c = static_cast<ECalque*>(liste->GetElement(i)))
                c->SetState(ECalque::kActif);
        liste->Unlock();
    }
    Cloner(GetListeHachure(), cible->GetListeHachure());
    Cloner(GetListeStyleCot(), cible->GetListeStyleCot());
    Cloner(GetListeStyleTxt(), cible->GetListeStyleTxt());
    cible->SetUniteLongeur(GetUniteLongeurIndex());
    // Missing settings give 0, the same as a zero fModeOmbre.
    const unsigned char eclaire = reglages != nullptr && reglages->fModeOmbre != 0 ? 1 : 0;
    resultat->GetBDDLum(cible, projection, eclaire);
    cible->Unlock();
    Unlock();
    return 0;
}
