/*
 * Finishes a junction between two blocks. FinirRaccord either replays it once and leaves it
 * unregistered, or passes the replay's code to AjouterRaccord, which registers the junction and
 * has AjoutMultiface give each joined face its mesh. Elements are reached by id under a database
 * lock, so the functions unlock between steps and fetch a block again when they need it.
 */
#include "tools/RaccordBloc.h"

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/ElemRelation.h"
#include "database/Historique.h"
#include "database/Regeneration.h"
#include "elements/Bloc.h"
#include "elements/MultiFace.h"
#include "values/ElemParam.h"

namespace {

// A block that is still alive.
Bloc* BlocVivant(ElemBase* e) {
    // A dead element counts as absent, so callers test for null only.
    return e != nullptr && !e->Is(ElemFlag::kMort) ? EnBloc(e) : nullptr;
}

}  // namespace

int16_t AjoutMultiface(BaseDD* base, uint32_t, uint32_t idBloc, int16_t face) {
    if (base == nullptr)
        return -1;
    Bloc* bloc = BlocVivant(base->GetElem(idBloc));
    if (bloc == nullptr) {
        base->Unlock();
        return -1;
    }
    if (bloc->GetEnfantMultiFace(face) != nullptr) {
        base->Unlock();
        return 0;
    }
    ElemParam params;
    bloc->GetElemParam(&params);
    const uint32_t taille = MultiFace::CalculTailleMax();
    // The block is not used after this unlock; what the mesh needs from it has already been copied
    // into params.
    base->Unlock();
    MultiFace* m = MultiFace::Nouveau(*base, taille);
    if (m == nullptr) {
        base->Unlock();
        return -1;
    }
    int16_t code = m->IMultiFace(base, &params, 0, 0, 0, 0);
    if (code != 0) {
        base->Unlock();
        return code;
    }
    // The mesh gets its parent and face before its history is created and replayed.
    m->SetIDPere(idBloc);
    m->SetTypeMF(face);
    m->FlagOFF(ElemFlag::kIndependant);
    m->FlagON(ElemFlag::kPartieGeneree);
    m->SetTailleMax(taille);
    Historique* h = nullptr;
    code = m->GetNewHistorique(&h, MultiFace::kFaceDeBloc, 0, 0);
    if (code != 0) {
        base->Unlock();
        return code;
    }
    m->CalculTaille(MultiFace::kFaceDeBloc);
    code = m->ExecuteHistos();
    // A failed add answers -1, whatever code the replay gave.
    if (base->AjouterElement(m, 0, 0) < 0) {
        base->Unlock();
        return -1;
    }
    base->Unlock();
    // Fetched anew by id, as the earlier pointer was given up with the lock.
    if (ElemBase* b = base->GetElem(idBloc))
        b->MiseAJourFamille(1);
    base->Unlock();
    return code;
}

namespace kiv::tools {

bool BlocsDuRaccord(BaseDD* base, uint32_t id1, uint32_t id2, unsigned char& garder) {
    if (base == nullptr || id1 == id2)
        return false;
    Bloc* b1 = BlocVivant(base->GetElem(id1));
    Bloc* b2 = BlocVivant(base->GetElem(id2));
    const bool ok = b1 != nullptr && b2 != nullptr;
    // garder is raised here but never cleared, so a 1 set by the caller stands.
    if (ok && (b1->HasHistorique() || b2->HasHistorique()))
        garder = 1;
    base->Unlock();
    return ok;
}

int16_t FinirRaccord(BaseDD* base, ElemRelation* raccord, uint32_t id1, int16_t cote1, uint32_t id2,
                     int16_t cote2, unsigned char garder) {
    if (garder == 0) {
        raccord->FlagON(ElemRelation::kFacesVisibles);
        const int16_t code = raccord->ExecuteHistos();
        base->Unlock();
        return code;
    }
    raccord->FlagOFF(ElemRelation::kFacesVisibles);
    // The replay runs while the arguments are evaluated, thus after the flag above is cleared and
    // before anything is registered.
    return AjouterRaccord(base, raccord, id1, cote1, id2, cote2, raccord->ExecuteHistos());
}

int16_t AjouterRaccord(BaseDD* base, ElemRelation* raccord, uint32_t id1, int16_t cote1,
                       uint32_t id2, int16_t cote2, int16_t code) {
    // The test of code comes first, so a junction whose replay failed is not added.
    if (code == 0 && base->AjouterElement(raccord, 0, 0) < 0)
        code = -1;
    if (code == 0) {
        // Read before the unlock, while the junction is still held.
        const uint32_t naissance = raccord->GetNaissance();
        base->Unlock();
        for (uint32_t id : {id1, id2}) {
            if (ElemBase* b = base->GetElem(id))
                b->MiseAJourFamille(1);
            base->Unlock();
        }
        AjoutMultiface(base, naissance, id2, FaceDe(cote2));
        code = AjoutMultiface(base, naissance, id1, FaceDe(cote1));
    }
    base->Unlock();
    Regeneration::ExecuteAllEnfantMultiFaceHistorique(*base, id1);
    Regeneration::ExecuteAllEnfantMultiFaceHistorique(*base, id2);
    base->Unlock();
    return code;
}

}  // namespace kiv::tools
