#include "elements/IntersectionBloc.h"

#include <cmath>

#include "elements/BlocGeo.h"
#include "geometry/Droite.h"
#include "geometry/PVX.h"
#include "geometry/Plan.h"

namespace {

// The centre of a face: characteristic points 20 (bottom), 21 to 24 (the
// lateral faces) and 25 (top).
XPoint3 CentreFace(BlocGeo& bloc, uint32_t face) {
    XPoint3 c(0.0, 0.0, 0.0);
    const uint32_t n = face <= 3 ? 21 + face : (face == 4 ? 20 : 25);
    bloc.GetPt(&c, n);
    return c;
}

// One of the six faces: 0 to 3 lateral, 4 bottom, 5 top.
bool FaceDeBloc(int16_t f) {
    return f >= 0 && f < int16_t(BlocGeo::kNbFace);
}

// The plane through two points of d1 and the base point of d2; false when
// the three are aligned.
bool PlanOnglet(const XDroite& d1, const XDroite& d2, XPlan& onglet) {
    const XPoint3 a = d1.GetPoint(0.0);
    const XPoint3 b = d1.GetPoint(1000.0);
    const XPoint3 c = d2.GetPoint();
    const XVecteur3 n = (b - a) ^ (c - a);
    if (n.Norme() == 0.0)
        return false;
    onglet = XPlan(a, n);
    return true;
}

}  // namespace

bool IntersectionBlocT(BlocGeo& bloc1, BlocGeo& bloc2, int16_t face1, int16_t face2) {
    if (!FaceDeBloc(face1) || !FaceDeBloc(face2))
        return false;
    XPlan plan;
    bloc2.GetPlan(plan, uint32_t(face2));
    return bloc1.AjusteSurPlan(plan, face1, 1) != 0;
}

bool IntersectionBlocL(BlocGeo& bloc1, BlocGeo& bloc2, int16_t* side1, int16_t* side2) {
    if (side1 == nullptr || side2 == nullptr)
        return false;
    const int16_t f1 = int16_t(*side1 & 0xFF);
    int16_t l1 = int16_t(*side1 >> 8);
    const int16_t f2 = int16_t(*side2 & 0xFF);
    const int16_t l2 = int16_t(*side2 >> 8);
    if (!FaceDeBloc(f1) || !FaceDeBloc(l1) || !FaceDeBloc(f2) || !FaceDeBloc(l2))
        return false;

    XPlan P1, P2, Q1, Q2;
    bloc1.GetPlan(P1, uint32_t(l1));
    bloc2.GetPlan(P2, uint32_t(l2));
    bloc1.GetPlanOppose(Q1, uint32_t(l1));
    bloc2.GetPlanOppose(Q2, uint32_t(l2));
    XDroite D1, D2;
    D1.Init(P1, P2);
    if (D1.EstVide())
        return false;
    D2.Init(Q1, Q2);
    if (D2.EstVide())
        return false;
    XPlan M;
    if (!PlanOnglet(D1, D2, M))
        return false;

    // The far ends of the two blocks must lie on either side of the mitre.
    const XPoint3 A = CentreFace(bloc1, BlocGeo::GetFaceOppose(uint32_t(f1)));
    const XPoint3 B = CentreFace(bloc2, BlocGeo::GetFaceOppose(uint32_t(f2)));
    // Sides within 0.001 units of the mitre count as on it.
    if (Signe(M.DistanceAlgebrique(A)) == Signe(M.DistanceAlgebrique(B))) {
        D1.Init(P1, Q2);
        D2.Init(Q1, P2);
        if (D1.EstVide() || D2.EstVide() || !PlanOnglet(D1, D2, M))
            return false;
        l1 = int16_t(BlocGeo::GetFaceOppose(uint32_t(l1)));
    }

    if (bloc1.AjusteSurPlan(M, f1, 1) == 0 || bloc2.AjusteSurPlan(M, f2, 1) == 0)
        return false;
    *side1 = int16_t(l1 * 256 + f1);
    *side2 = int16_t(l2 * 256 + f2);
    return true;
}
