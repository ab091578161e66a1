// What search and snap need of a view's drawing context (`TDessin`) and its
// projection. Both belong to the views library, which stands above the
// database: it derives its context's snap side from VueSnap and installs, at
// launch, the converter that gives the VueSnap of a `TDessin*`. Without a
// converter the finders that need a view find nothing.
#pragma once

#include "geometry/Projection.h"
#include "geometry/PtVecX2.h"
#include "geometry/PtVecX3.h"

class PrmPers;
class TDessin;
class Viseur;

namespace kiv::database {

class VueSnap {
public:
    virtual ~VueSnap() = default;

    // The view's current projection; never null for a live view.
    virtual Projection* GetProj() = 0;
    // The 2D view coordinates of a database point (TDessin::Projette).
    virtual XPoint2 Projette(const XPoint3& p) = 0;
    // The view's working plane.
    virtual void GetPlanTravail(XPoint3& origine, XVecteur3& normale) = 0;
    // True for a conic (perspective) projection, false for a parallel one.
    virtual bool EstDeTypeConique() = 0;
    // The observer of the projection: the eye for a conic projection, and
    // the viewing direction (from the eye towards the scene).
    virtual void GetObs(XPoint3& oeil, XVecteur3& direction) = 0;

    // The sight volume of the cursor built by the view's projection from
    // the cursor, the radius and the database's box, its mask computed;
    // null when the view makes none. It stays the view's.
    virtual Viseur* GetViseur(const XPoint3& /*curseur*/, double /*rayon*/, const XPoint3& /*min*/,
                              const XPoint3& /*max*/) {
        return nullptr;
    }
    // The sight line of a sight volume: from its eye to its target.
    virtual void GetDroiteViseur(Viseur* /*viseur*/, XPoint3& oeil, XPoint3& cible) {
        oeil = XPoint3(0.0, 0.0, 0.0);
        cible = oeil;
    }
    // A point of the working space carried into the projection's space
    // (Trav3ToProj3), and a point moved into the view's working space
    // (DeplaceTravail); both unchanged by default.
    virtual XPoint3 Trav3ToProj3(const XPoint3& p) { return p; }
    virtual XPoint3 DeplaceTravail(const XPoint3& p) { return p; }
    // The view's perspective run parameters, and whether they hide the cut
    // parts of elements.
    virtual PrmPers* GetPrmPers() { return nullptr; }
    virtual bool IsCacheCoupe() { return false; }
};

using ConvertisseurVueSnap = VueSnap* (*)(TDessin* dessin);
void SetConvertisseurVueSnap(ConvertisseurVueSnap convertisseur);
ConvertisseurVueSnap GetConvertisseurVueSnap();
// The VueSnap of a view's context; null for null or without a converter.
VueSnap* VueDe(TDessin* dessin);

}  // namespace kiv::database
