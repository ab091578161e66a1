// VueSnapViseur: the sight side of a view's snap interface.
//
// Search and snap ask a view for the sight volume of the cursor and for that
// volume's sight line. A view's drawing context derives its snap side from
// this class: it builds the volume through the context's current projection
// and keeps it, so the volume handed out stays valid until the next request.
#pragma once

#include "database/VueSnap.h"
#include "views/Viseur.h"

class VueSnapViseur : public kiv::database::VueSnap {
public:
    // The sight volume of the cursor built by the current projection from
    // the cursor, the radius and the scene's box (min, max), its mask
    // computed; null without a projection or when the volume failed.
    Viseur* GetViseur(const XPoint3& curseur, double rayon, const XPoint3& min,
                      const XPoint3& max) override;
    // The volume's eye and target; the origin for both without a volume.
    void GetDroiteViseur(Viseur* viseur, XPoint3& oeil, XPoint3& cible) override;

protected:
    VueSnapViseur() = default;

private:
    Viseur fViseur;
};
