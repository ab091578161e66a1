/*
 * Turns a snapped click into its 3D point, which must be resolved before it can be projected.
 */
#include "tools/PntS.h"

#include "geometry/Projection.h"

PntS::PntS() {
    const XPoint3 origine(0, 0, 0);
    fPntC.Init(&origine);
}

void PntS::IPntS(const XPoint2& brut, const PntC& c, BaseDD* base, Projection* projection) {
    fBrut = brut;
    fPntC = c;
    fPntC.GetPt(&fPt3, base);
    if (projection != nullptr) fProjete = projection->Projette(fPt3);
}
