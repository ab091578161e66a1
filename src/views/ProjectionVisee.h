// ProjectionVisee: the sight side of a view projection.
//
// Picking asks a view's projection for the sight volume of a clicked point.
// The projection base lives in the geometry kernel, below the perspective
// engine whose masks a sight volume is made of, so the kernel's class cannot
// carry these operations. Each family of the views library (the null
// projection, the parallel family, the conic family) implements this
// interface beside its Projection base, and callers that hold a bare
// Projection reach it through the functions below, which fall back on the
// base point sight for a projection that has no sight side of its own.
#pragma once

#include "geometry/PtVecX3.h"
#include "views/Viseur.h"

class Projection;

class ProjectionVisee {
public:
    // The sight volume through P, its mask computed.
    virtual Viseur GetViseur(const XPoint3& P, double largeur) = 0;
    // The sight volume through the projection-plane point that shows P.
    virtual Viseur GetViseurProj(const XPoint3& P, double largeur) = 0;
    // The same, made to cover the segment a-b where the family needs it
    // (a and b: the corners of the scene's box).
    virtual Viseur GetViseurProj(const XPoint3& P, double largeur, const XPoint3& a,
                                 const XPoint3& b) = 0;

    // The base point sight: a cube of side 2 x width centred on P.
    static Viseur Ponctuel(const XPoint3& P, double largeur);

protected:
    ProjectionVisee() = default;
    ProjectionVisee(const ProjectionVisee&) = default;
    ProjectionVisee& operator=(const ProjectionVisee&) = default;
    ~ProjectionVisee() = default;
};

namespace kiv::views {

// The projection's sight side, or null when it has none.
ProjectionVisee* ViseeDe(Projection& projection);

// The projection's own sights; without a sight side, the base point sight
// at P (GetViseur) or at DeplaceProj (P) (both GetViseurProj).
Viseur GetViseur(Projection& projection, const XPoint3& P, double largeur);
Viseur GetViseurProj(Projection& projection, const XPoint3& P, double largeur);
Viseur GetViseurProj(Projection& projection, const XPoint3& P, double largeur, const XPoint3& a,
                     const XPoint3& b);

}  // namespace kiv::views
