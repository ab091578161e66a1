/*
 * Cuts polygons and block faces with a plane by classing vertices by side, then collects the
 * crossings as points or as tagged pieces. The block overload builds six four-point outlines and
 * passes them to the face overload, which calls the polygon overload and keeps a result of exactly
 * two points. Init has to come before a cut, because the side tests and the interpolation both
 * read fPlanTest.
 */
#include "elements/Section.h"

#include "elements/BlocGeo.h"

void ElemSec::Init() {
    fDebut = XPoint3(0.0, 0.0, 0.0);
    fFin = XPoint3(0.0, 0.0, 0.0);
    fElement = 0;
    fFace = -1;
}

void ElemSec::Init(const XPoint3& debut, const XPoint3& fin) {
    Init(debut, fin, 0, -1);
}

void ElemSec::Init(const XPoint3& debut, const XPoint3& fin, uint32_t element, int16_t face) {
    fDebut = debut;
    fFin = fin;
    fElement = element;
    fFace = face;
}

bool ElemSec::EstVide() const {
    return (fElement != 0 && fFace == -1) || fDebut == fFin;
}

void Section::Init(const XPoint3& point, const XVecteur3& normale) {
    XVecteur3 unite = normale;
    // At unit length the plane's value at a point is a distance, so kTolerance means the same
    // whatever length the caller gave.
    unite.Normer(1.0);
    fPlanTest.fOrigine = point;
    fPlanTest.fNormal = unite;
    fPlan.Init(point, unite);
}

int16_t Section::Cote(const XPoint3& p) const {
    const double v = fPlanTest * p;
    if (v > kTolerance)
        return 1;
    if (v < -kTolerance)
        return -1;
    return 0;
}

int32_t Section::Coupe(int32_t n, const XPoint3* pts, XPoint3* out) const {
    int32_t compte = 0;
    for (int32_t i = 0; i < n; ++i) {
        const XPoint3& P = pts[i];
        const XPoint3& Q = pts[i + 1 < n ? i + 1 : 0];
        const int16_t sP = Cote(P);
        // A vertex on the plane is written by the edge that starts there; the edge that ends there
        // skips it, so it appears once.
        if (sP == 0) {
            out[compte++] = P;
            continue;
        }
        const int16_t sQ = Cote(Q);
        if (sQ == 0 || sQ == sP)
            continue;
        // The crossing of the line PQ with the plane, by the signed
        // distances of its ends (they differ in sign, so never divide by 0).
        const double vP = fPlanTest * P;
        const double vQ = fPlanTest * Q;
        // With vP = 3 and vQ = -1 the factor is 3 / 4: the crossing lies three quarters of the way
        // to Q.
        out[compte++] = P + (Q - P) * (vP / (vP - vQ));
    }
    return compte;
}

int32_t Section::Coupe(const XPoint3* quatre, ElemSec& piece, uint32_t element,
                       int32_t face) const {
    XPoint3 points[4];
    // A corner touching the plane gives one point and a face lying in it gives four; neither makes
    // a piece.
    if (Coupe(4, quatre, points) != 2)
        return 0;
    piece.Init(points[0], points[1], element, static_cast<int16_t>(face));
    return 1;
}

int32_t Section::Coupe(const BlocGeo& bloc, ElemSec* pieces, int32_t capacite) const {
    if (pieces == nullptr || capacite < kNbPieceBloc)
        return 0;
    XPoint3 bas[4];
    XPoint3 haut[4];
    bloc.GetPtBasHaut(bas, haut);
    const uint32_t id = bloc.GetID();
    int32_t compte = 0;
    for (int32_t n = 0; n < 4; ++n) {
        const int32_t s = (n + 1) & 3;
        const XPoint3 face[4] = {bas[n], bas[s], haut[s], haut[n]};
        // A face without a piece adds 0, so the next face reuses the same slot.
        compte += Coupe(face, pieces[compte], id, n);
    }
    compte += Coupe(bas, pieces[compte], id, 4);
    compte += Coupe(haut, pieces[compte], id, 5);
    return compte;
}
