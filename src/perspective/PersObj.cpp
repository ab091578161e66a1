/*
 * Supplies the parts shared by the result objects: the scratch group, the fallback that reports
 * 257 for a kind without its own emptying, and the fixed drawing and conversion sequences, run
 * through virtual calls.
 */
#include "perspective/PersObj.h"

#include <new>

#include "perspective/BilanPers.h"
#include "perspective/PersGroupe.h"

PersGroupe* PersObj::fAuxil = nullptr;

PersGroupe* PersObj::InitAuxil(char* place, uint32_t taille) {
    if (place == nullptr || taille < PersGroupe::EvalueTaille()) {
        // A refused place also drops the group kept before.
        fAuxil = nullptr;
        return nullptr;
    }
    PersGroupe* g = new (place) PersGroupe();
    g->Init(taille);
    fAuxil = g;
    return g;
}

void PersObj::Vider() {
    gBilanPers.SetBug(257, __LINE__, kFichierPersObj, "PersObj");
}

void PersObj::TraceOrdre(TDessin* dessin, unsigned char eclaire) const {
    TraceSur(dessin, eclaire);
    TraceLin(dessin);
}

void PersObj::GetBDDOrdre(BaseDD* base) const {
    GetBDDSur(base);
    GetBDDLin(base);
}

void PersObj::GetBDDOrdre(BaseDD* base, Projection* projection) const {
    GetBDDSur(base, projection);
    GetBDDLin(base, projection);
}
