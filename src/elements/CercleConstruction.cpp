// The circle's construction from its history and the four solvers of the
// circles tangent to two segments or circles.
#include <cmath>

#include "database/BaseDD.h"
#include "elements/Cercle.h"
#include "elements/Segment3.h"
#include "geometry/Intersection.h"
#include "geometry/Plan.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

XPoint3 Milieu(const XPoint3& a, const XPoint3& b) {
    return XPoint3((a.x + b.x) / 2.0, (a.y + b.y) / 2.0, (a.z + b.z) / 2.0);
}

// Takes the vector by value, so the caller's own vector keeps its length.
XVecteur3 Norme(XVecteur3 v, double L) {
    v.Normer(L);
    return v;
}

XVecteur3 Limite(XVecteur3 v) {
    v.Limiter(1000.0);
    return v;
}

// Where the line through P along d meets the plane through Q of normal n;
// false when they are parallel (or d or n is null).
bool Rencontre(const XPoint3& P, const XVecteur3& d, const XPoint3& Q, const XVecteur3& n, XPoint3& out) {
    return XPlan(Q, n).Intersec(P, P + d, out);
}

// The element named by constrained point n's first identifier; null when
// there is none.
ElemBase* ElementDe(Historique* h, uint32_t n, BaseDD* base, int16_t* code) {
    PntC* p = nullptr;
    *code |= h->GetPntCPtr(&p, n);
    if (p == nullptr || base == nullptr)
        return nullptr;
    return base->GetElem(p->GetId1());
}

}  // namespace

int16_t Cercle::ExecuteHisto(Historique* h) {
    const uint32_t f = h->GetNumFonction();
    // The function numbers are contiguous, so a range test is enough; a foreign history is refused
    // before the element is marked modified.
    if (f < kCentreRayon || f > kArcCentre)
        return -1;
    return FCreaCercle(h);
}

// Reads points, vectors and parameters from the history and writes the three stored points and the
// full-circle flag. The points are written as each case goes along, so a return of -1 does not
// mean that the former ones were kept. Read errors are gathered in code.
int16_t Cercle::FCreaCercle(Historique* h) {
    Modified();
    const uint32_t f = h->GetNumFonction();
    int16_t code = 0;
    XVecteur3 M(0.0, 0.0, 1.0);
    switch (f) {
    case kCentreRayon:
    case kCentreRayonAngles:
    case kCentrePointAngles: {
        code |= h->GetVec(&M, 1);
        XPoint3 C = fDep;
        code |= h->GetPt(&C, 2, fBase);
        double R = 0.0;
        if (f == kCentrePointAngles) {
            XPoint3 P3 = C;
            code |= h->GetPt(&P3, 3, fBase);
            R = Distance(C, P3);
        } else {
            code |= h->GetParam(&R, 1);
        }
        // Builds the in-plane axes: W is the direction of angle 0 and X that of 90 degrees around
        // M. A normal along Z leaves the product null, and the other branch then gives W = (1, 0,
        // 0) and X = (0, 1, 0).
        XVecteur3 W = XVecteur3(0.0, 0.0, 1.0) ^ M;
        XVecteur3 X;
        if (!W.EstVide()) {
            W.Normer(R);
            X = M ^ W;
        } else {
            X = XVecteur3(0.0, 1.0, 0.0);
            W = X ^ M;
        }
        // X still depends on the length of M here, so both axes are brought to the radius.
        W.Normer(R);
        X.Normer(R);
        double d1 = 0.0, d2 = 0.0;
        bool plein = true;
        // The radius occupies parameter 1 in this function, which moves the angles to 2 and 3;
        // with the radius taken from a point they are 1 and 2.
        if (f == kCentreRayonAngles) {
            h->GetParam(&d1, 2);
            h->GetParam(&d2, 3);
            plein = false;
        } else if (f == kCentrePointAngles) {
            h->GetParam(&d1, 1);
            h->GetParam(&d2, 2);
            plein = false;
        }
        double a1 = kPi * d1 / 180.0;
        double a2 = kPi * d2 / 180.0;
        // The mean decides which way the arc runs: 350 to 10 passes through 180, whereas -10 to 10
        // passes through 0.
        double am = (a1 + a2) / 2.0;
        // Such angles would put start and end on the same spot, and three points could then no
        // longer fix the circle.
        if (d1 == d2 || std::fabs(d1 - d2) == 360.0)
            plein = true;
        if (plein) {
            // A full circle needs three distinct points, whatever the angles were. With centre
            // (0,0,0), R = 10 and M along Z they are (0,-10,0), (10,0,0) and (0,10,0).
            a1 = -kPi / 2.0;
            am = 0.0;
            a2 = kPi / 2.0;
        }
        SetFlag(ElemFlag::kPleinCercle, plein);
        fDep = C + W * std::cos(a1) + X * std::sin(a1);
        fInter = C + W * std::cos(am) + X * std::sin(am);
        fFin = C + W * std::cos(a2) + X * std::sin(a2);
        break;
    }
    case kDiametre: {
        code |= h->GetVec(&M, 1);
        code |= h->GetPt(&fDep, 2, fBase);
        code |= h->GetPt(&fFin, 3, fBase);
        const XPoint3 C = Milieu(fDep, fFin);
        const XVecteur3 U = fDep - C;
        // A quarter turn from both ends: for (0,0,0) and (10,0,0) with M along Z, U is (-5,0,0)
        // and the point becomes (5,5,0).
        fInter = C - Norme(M ^ U, U.Norme());
        FlagON(ElemFlag::kPleinCercle);
        break;
    }
    case kCentrePoint:
    case kCentrePoint2: {
        code |= h->GetVec(&M, 1);
        XPoint3 C = fInter;
        code |= h->GetPt(&C, 2, fBase);
        code |= h->GetPt(&fDep, 3, fBase);
        const XVecteur3 U = fDep - C;
        // The end mirrors the start through the centre. fInter may be overwritten below because C
        // already holds its own copy.
        fFin = C - U;
        fInter = C - Norme(M ^ U, U.Norme());
        FlagON(ElemFlag::kPleinCercle);
        break;
    }
    case kTroisPoints:
    case kArcTroisPoints:
        code |= h->GetPt(&fDep, 1, fBase);
        code |= h->GetPt(&fInter, 2, fBase);
        code |= h->GetPt(&fFin, 3, fBase);
        SetFlag(ElemFlag::kPleinCercle, f == kTroisPoints);
        break;
    case kArcCentreRayon:
    // Constrained point 2 is the end and point 3 the start. The end only gives a direction: it is
    // moved onto the radius set by the start or by the parameter.
    case kArcCentre: {
        XPoint3 C = fInter;
        code |= h->GetPt(&C, 1, fBase);
        code |= h->GetPt(&fFin, 2, fBase);
        code |= h->GetPt(&fDep, 3, fBase);
        // This code is not merged into the result, so a missing vector does not fail the
        // construction.
        h->GetVec(&M, 4);
        const XVecteur3 V1 = fDep - C;
        const XVecteur3 V2 = fFin - C;
        XVecteur3 Q = V1 + V2;
        XVecteur3 A = V1;
        if (f == kArcCentreRayon) {
            double r = 0.0;
            code |= h->GetParam(&r, 1);
            A.Normer(r);
            fDep = C + A;
        }
        const double rho = A.Norme();
        const XVecteur3 V2r = Norme(V2, rho);
        fFin = C + V2r;
        Q.Normer(rho);
        // Compares the turn from the end to Q with M, to make the arc run counterclockwise around
        // M. With M along Z and the start at 0 degrees, an end at 90 gives Q at 45, which is used
        // as it is; an end at 270 gives Q at 315, and the opposite point at 135 is taken.
        const XVecteur3 K = V2r ^ Q;
        // Aligned radii leave no turn to compare; the point a quarter turn after the start around
        // M is used.
        if (K.EstVide())
            fInter = C + Norme(M ^ V1, rho);
        else if (K.EstDeMemeSens(M))
            fInter = C - Q;
        else
            fInter = C + Q;
        FlagOFF(ElemFlag::kPleinCercle);
        break;
    }
    case kTangentUn:
    case kArcTangentUn: {
        code |= h->GetVec(&M, 1);
        ElemBase* e = ElementDe(h, 2, fBase, &code);
        if (e == nullptr)
            return -1;
        code |= h->GetPt(&fDep, 2, fBase);
        code |= h->GetPt(&fFin, 3, fBase);
        // The start must lie on the element before its normal is asked for, since the centre is
        // sought along that normal.
        e->PointProche(&fDep);
        const XVecteur3 n = e->VecteurNormal(M, &fDep);
        XPoint3 C;
        // The centre is where the normal meets the plane halfway between the ends. From (0,0,0)
        // with the normal along Y and the end at (5,5,0) it is (0,5,0), radius 5. An end on the
        // tangent itself gives no crossing.
        if (!Rencontre(fDep, n, Milieu(fDep, fFin), fDep - fFin, C))
            return -1;
        const double R = Distance(C, fFin);
        // A nearly parallel crossing can put the centre so far away that the points would fail the
        // coordinate limit.
        if (R > 1e20)
            return -1;
        const XVecteur3 milieu = Norme(fDep - C, R) + (fFin - C);
        // Diametrically opposite ends give no direction between them: the
        // intermediate point then lies a quarter turn from the tangent
        // point, as for aligned radii in the arc by centre.
        fInter = C + Norme(milieu.EstVide() ? M ^ (fDep - C) : milieu, R);
        SetFlag(ElemFlag::kPleinCercle, f == kTangentUn);
        break;
    }
    case kTangentDeux:
    case kArcTangentDeux: {
        code |= h->GetVec(&M, 1);
        ElemBase* e2 = ElementDe(h, 2, fBase, &code);
        ElemBase* e3 = ElementDe(h, 3, fBase, &code);
        if (e2 == nullptr || e3 == nullptr)
            return -1;
        code |= h->GetPt(&fDep, 2, fBase);
        code |= h->GetPt(&fFin, 3, fBase);
        code |= h->GetPt(&fInter, 4, fBase);
        XPoint3 I = fInter;
        ElemBase* premier = e2;
        ElemBase* second = e3;
        // The element nearer to the helper point goes first, because each solver fixes the first
        // contact as the point of that element nearest to P and then looks for the second.
        if (e3->DistPtElem(&I) < e2->DistPtElem(&I)) {
            premier = e3;
            second = e2;
        }
        const int32_t t1 = premier->GetType();
        const int32_t t2 = second->GetType();
        const int32_t seg = ElemType::kSegment3;
        const int32_t cer = ElemType::kCercle;
        if (t1 == seg && t2 == seg)
            code = TangSegSeg(I, *static_cast<Segment3*>(premier), *static_cast<Segment3*>(second));
        else if (t1 == cer && t2 == seg)
            code = TangCerSeg(I, *static_cast<Cercle*>(premier), *static_cast<Segment3*>(second));
        else if (t1 == seg && t2 == cer)
            code = TangSegCer(I, *static_cast<Segment3*>(premier), *static_cast<Cercle*>(second));
        else if (t1 == cer && t2 == cer)
            code = TangCerCer(I, *static_cast<Cercle*>(premier), *static_cast<Cercle*>(second));
        if (f == kTangentDeux) {
            FlagON(ElemFlag::kPleinCercle);
        } else {
            FlagOFF(ElemFlag::kPleinCercle);
            XPoint3 F = fInter;
            h->GetPt(&F, 5, fBase);
            // The fifth point selects the arc. When it lies on the other side of the chord, the
            // intermediate point is mirrored through the centre: with ends (-5,0) and (5,0),
            // (0,-5) becomes (0,5).
            const XPoint3 fI = fInter.PlusProcheD(fDep, fFin);
            const XPoint3 fF = F.PlusProcheD(fDep, fFin);
            if (!(fInter - fI).EstDeMemeSens(F - fF)) {
                // The centre of the points just computed (stored coordinates).
                XPoint3 C(0.0, 0.0, 0.0);
                CentreCercle3Pt(&fDep, &fFin, &fInter, &C);
                fInter = C - (fInter - C);
            }
        }
        break;
    }
    default: return -1;
    }
    Modified();
    // The last gate for all cases: an intermediate point that fell on an end is refused here.
    if (!IsCoherent())
        return -1;
    return code;
}

// --- tangent solvers ---

int16_t Cercle::TangSegSeg(XPoint3 P, Segment3& s1, Segment3& s2) {
    // Uses the equal tangent lengths from the crossing X of the two lines. For the x and y axes
    // and P = (3,1), T1 is (3,0), X is the origin, T2 becomes (0,3), and the perpendiculars meet
    // at the centre (3,3).
    XPoint3 T1 = P;
    s1.PointProche(&T1);
    XPoint3 F2 = P;
    s2.PointProche(&F2);
    XVecteur3 D1 = Limite(s1.GetDir());
    XVecteur3 D2 = Limite(s2.GetDir());
    const XVecteur3 N = Limite(D1 ^ D2);
    XPoint3 X;
    XPoint3 T2;
    XPoint3 C;
    if (Rencontre(T1, D1, F2, Limite(N ^ D2), X)) {
        const double r = Distance(X, T1);
        // Chooses the half of the second line on P's side of the first.
        D2 = D2 * double(Signe(D2 * (P - T1)));
        D2.Normer(r);
        T2 = X + D2;
        C = X;
        Rencontre(P, Limite(N ^ D1), T2, D2, C);
        D1 = T1 - C;
        D2 = T2 - C;
    } else {
        T2 = F2;
        // For parallel lines the second contact is level with P, which puts it straight across
        // from T1, and the centre is halfway between.
        Rencontre(F2, D2, P, D1, T2);
        C = Milieu(T1, T2);
    }
    const double rho = Distance(C, T1);
    fDep = T1;
    fFin = T2;
    // Parallel segments drawn in opposite directions cancel: the half
    // circle on the side of the first segment's direction.
    const XVecteur3 milieu = D1 + D2;
    fInter = C + Norme(milieu.EstVide() ? D1 : milieu, rho);
    return 0;
}

// Reduces tangency to equal distances: Q lies R2 from T1 on the normal, so a centre equally far
// from Q and O2 gives a circle that touches c2. With c1 at the origin, radius 5, P = (6,0), c2 at
// (14,6) and radius 3, Q is (8,0), the centre (14,0) and the contact (14,9).
int16_t Cercle::TangCerCer(XPoint3 P, Cercle& c1, Cercle& c2) {
    XPoint3 T1 = P;
    c1.PointProche(&T1);
    XPoint3 O1, O2;
    c1.GetCentre(O1);
    c2.GetCentre(O2);
    const double R1 = c1.GetRayon();
    const double R2 = c2.GetRayon();
    const XVecteur3 B = Norme(O1 - T1, R2);
    // Q goes towards O1 when P is inside c1 and away from it otherwise, so the new circle lies on
    // P's side.
    const XPoint3 Q = R1 > Distance(P, O1) ? T1 + B : T1 - B;
    XPoint3 C;
    if (!Rencontre(T1, O1 - T1, Milieu(Q, O2), O2 - Q, C))
        return 0;
    const double rho = Distance(C, T1);
    const XVecteur3 G = Norme(O2 - C, rho);
    XPoint3 plus = C + G;
    XPoint3 moins = C - G;
    // The line from C through O2 meets the new circle twice; the contact is the one that lies
    // nearer to c2.
    const XPoint3 E = c2.DistPtElem(&moins) > c2.DistPtElem(&plus) ? plus : moins;
    fDep = T1;
    fFin = E;
    fInter = C + Norme((T1 - C) + (E - C), rho);
    return 0;
}

// Same idea with a line as the first contact. For the x axis, P = (0,100) and a circle of radius
// 200 at (400,200), Q is (0,-200), the centre (0,200) and the contact (200,200).
int16_t Cercle::TangSegCer(XPoint3 P, Segment3& s, Cercle& c) {
    XPoint3 T = P;
    s.PointProche(&T);
    XPoint3 O;
    c.GetCentre(O);
    const XVecteur3 N = Limite(c.GetNormal(0));
    const double R = c.GetRayon();
    const XVecteur3 D = Limite(s.GetDir());
    XVecteur3 K = N ^ D;
    const bool dedans = R > Distance(T, O);
    // Outside the circle Q goes away from P, so the radii add up; inside it goes towards P, so
    // they are subtracted.
    const XVecteur3 v = dedans ? P - T : T - P;
    K = K * double(Signe(K * v));
    K.Normer(R);
    const XPoint3 Q = T + K;
    XPoint3 C;
    if (!Rencontre(T, K, Milieu(Q, O), Q - O, C))
        return -1;
    const double rho = Distance(C, T);
    const XVecteur3 G = Norme(dedans ? C - O : O - C, rho);
    fDep = C + G;
    fFin = T;
    XVecteur3 H = G + (T - C);
    // A sum this short is not used as a direction; the segment's own direction replaces it, as
    // when the two contacts are opposite each other.
    if (H.Norme() < 100.0)
        H = s.GetDir();
    fInter = C + Norme(H, rho);
    return 0;
}

// The centre lies on the bisector between the segment and the tangent at T. For a circle of radius
// 5 at the origin, P = (6,0) and the line y = 10, T is (5,0), X (5,10), the centre (15,0) and the
// second contact (15,10).
int16_t Cercle::TangCerSeg(XPoint3 P, Cercle& c, Segment3& s) {
    XPoint3 T = P;
    c.PointProche(&T);
    XPoint3 O;
    c.GetCentre(O);
    XVecteur3 D = Limite(s.GetDir());
    const XVecteur3 U = Limite(P - O);
    const XPoint3 A1 = s.GetPt1();
    XPoint3 X;
    XPoint3 C;
    XPoint3 E = T;
    const bool croise = Rencontre(A1, D, T, U, X);
    if (croise) {
        XVecteur3 A = Norme(T - X, 10000.0);
        // A and D need equal lengths, or their sum would not bisect the angle.
        D.Normer(10000.0);
        A = A * double(Signe((P - T) * D));
        C = X;
        Rencontre(X, A + D, T, A, C);
        // The second contact is the foot of the perpendicular from the centre to the segment's
        // line.
        Rencontre(A1, D, C, D, E);
    } else {
        // A segment parallel to the tangent faces T directly, so the two contacts are the ends of
        // a diameter and the intermediate point follows the segment's direction.
        Rencontre(A1, D, T, D, E);
        C = Milieu(T, E);
    }
    const double rho = Distance(C, T);
    fDep = T;
    fFin = E;
    fInter = croise ? C + Norme((T - C) + (E - C), rho) : C + Norme(D, rho);
    return 0;
}
