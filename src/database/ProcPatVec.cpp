/*
 * Draws the segments it receives as one path apiece in the context found for the drawing; without
 * a context nothing is drawn, and a null offset leaves the segment in place.
 */
#include "database/ProcPatVec.h"

#include "database/DessinBDD.h"

ProcPatVec::ProcPatVec(TDessin* dessin, XPoint3* decalage) : fDessin(dessin), fDecalage(decalage) {
    fMode = kExplose;
}

int16_t ProcPatVec::ActionSeg(const XPoint3& p1, const XPoint3& p2) {
    kiv::database::DessinBDD* contexte = kiv::database::Contexte(fDessin);
    if (contexte == nullptr) {
        return 0;
    }
    XVecteur3 d(0, 0, 0);
    if (fDecalage != nullptr) {
        d.Init(*fDecalage);
    }
    const XPoint3 a = p1 + d;
    const XPoint3 b = p2 + d;
    contexte->StartPath();
    contexte->DrawSeg(&a, &b, 1);
    contexte->EndPath();
    return 0;
}
