/*
 * Builds the cursor's sight volume into the one volume the object keeps, overwriting the previous
 * one, and reads eye and target from whichever volume the caller passes. A null volume is left to
 * the base class.
 */
#include "views/VueSnapViseur.h"

#include "geometry/Projection.h"
#include "views/ProjectionVisee.h"

Viseur* VueSnapViseur::GetViseur(const XPoint3& curseur, double rayon, const XPoint3& min,
                                 const XPoint3& max) {
    Projection* projection = GetProj();
    if (projection == nullptr)
        return nullptr;
    fViseur = kiv::views::GetViseurProj(*projection, curseur, rayon, min, max);
    return fViseur.IsReady() ? &fViseur : nullptr;
}

void VueSnapViseur::GetDroiteViseur(Viseur* viseur, XPoint3& oeil, XPoint3& cible) {
    if (viseur == nullptr) {
        VueSnap::GetDroiteViseur(viseur, oeil, cible);
        return;
    }
    oeil = viseur->GetObs();
    cible = viseur->GetCible();
}
