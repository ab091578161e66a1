// What search and snap need of a view's drawing context (`TDessin`) and its
// projection. Both belong to the views library, which stands above the
// database: it derives its context's snap side from VueSnap and installs, at
// launch, the converter that gives the VueSnap of a `TDessin*`. Without a
// converter the finders that need a view find nothing.
#pragma once

#include "geometry/Projection.h"
#include "geometry/PtVecX2.h"
#include "geometry/PtVecX3.h"

class TDessin;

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
};

using ConvertisseurVueSnap = VueSnap* (*)(TDessin* dessin);
void SetConvertisseurVueSnap(ConvertisseurVueSnap convertisseur);
// The VueSnap of a view's context; null for null or without a converter.
VueSnap* VueDe(TDessin* dessin);

}  // namespace kiv::database
