/*
 * Finds the sight side of a projection at run time and asks it for the volume, or builds the point
 * sight when there is none.
 */
#include "views/ProjectionVisee.h"

#include "geometry/Projection.h"

Viseur ProjectionVisee::Ponctuel(const XPoint3& P, double largeur) {
    Viseur v;
    v.Init();
    v.SetPonctuel(P, largeur);
    v.CalculMasque();
    return v;
}

namespace kiv::views {

ProjectionVisee* ViseeDe(Projection& projection) {
    // Projection and ProjectionVisee are unrelated bases, so only a dynamic cast can cross from
    // one to the other.
    return dynamic_cast<ProjectionVisee*>(&projection);
}

Viseur GetViseur(Projection& projection, const XPoint3& P, double largeur) {
    if (ProjectionVisee* visee = ViseeDe(projection))
        return visee->GetViseur(P, largeur);
    return ProjectionVisee::Ponctuel(P, largeur);
}

Viseur GetViseurProj(Projection& projection, const XPoint3& P, double largeur) {
    if (ProjectionVisee* visee = ViseeDe(projection))
        return visee->GetViseurProj(P, largeur);
    // Ponctuel moves nothing, so P is brought onto the projection plane first.
    return ProjectionVisee::Ponctuel(projection.DeplaceProj(P), largeur);
}

Viseur GetViseurProj(Projection& projection, const XPoint3& P, double largeur, const XPoint3& a,
                     const XPoint3& b) {
    if (ProjectionVisee* visee = ViseeDe(projection))
        return visee->GetViseurProj(P, largeur, a, b);
    // A cube has no direction to lengthen, so a and b drop out.
    return GetViseurProj(projection, P, largeur);
}

}  // namespace kiv::views
