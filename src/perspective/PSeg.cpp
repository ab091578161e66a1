/*
 * Places a segment against planes, points, lines and other segments. The nearest-point searches
 * reduce to one plane built for the question: the side each end falls on tells whether the answer
 * is inside the segment or at an end.
 */
#include "perspective/PSeg.h"

#include <cmath>

#include "geometry/PtVecBDD.h"
#include "perspective/BilanPers.h"

namespace {

const char* const kClasse = "PSeg";

}  // namespace

Envelope PSeg::GetVolume() const {
    Envelope e;
    e.Init(fDeb, fFin);
    return e;
}

int32_t PSeg::Voir(const XPlan& pl) const {
    const int32_t a = pl.Voir(fDeb);
    const int32_t b = pl.Voir(fFin);
    if (a == b || a == kPA)
        return b;
    if (b == kPA)
        return a;
    return kPA;
}

XPoint3 PSeg::Projette(const XPoint3& p) const {
    const XVecteur3 d = GetDir();
    if (d.EstVide()) {
        gBilanPers.SetBug(780, __LINE__, kFichierPersGeo, kClasse);
        return p;
    }
    // The plane through p across the segment meets its line at the foot. For (0,0,0) to (4,0,0)
    // and p = (6,3,0) that is (6,0,0), beyond the end.
    XPlan pl;
    pl.Init(p, d);
    return pl.Projette(fDeb);
}

XPoint3 PSeg::GetProche(const XPoint3& p) const {
    const XVecteur3 d = GetDir();
    if (d.EstVide())
        return fDeb;
    XPlan pl;
    pl.Init(p, d);
    const int32_t a = pl.Voir(fDeb);
    const int32_t b = pl.Voir(fFin);
    if (a == kPA)
        return fDeb;
    if (b == kPA)
        return fFin;
    // Both ends on one side put the foot outside the segment, so the nearer end wins.
    if (a == b)
        return Distance(p, fFin) < Distance(p, fDeb) ? fFin : fDeb;
    return pl.Projette(fDeb);
}

XPoint3 PSeg::GetProche(const XPoint3& a, const XPoint3& b) const {
    const XPoint3 pa = GetProche(a);
    const XPoint3 pb = GetProche(b);
    return Distance(b, pb) > Distance(a, pa) ? pa : pb;
}

XPoint3 PSeg::GetProcheDroite(const XPoint3& a, const XPoint3& b) const {
    const XVecteur3 ab = a - b;
    XPlan pl;
    // This plane holds the line and the common perpendicular, so the segment's line comes nearest
    // where it crosses it.
    pl.Init(a, ab, ab ^ GetDir());
    const int32_t va = pl.Voir(fDeb);
    const int32_t vb = pl.Voir(fFin);
    if ((va == kVI && vb == kCA) || (va == kCA && vb == kVI))
        return pl.IntersectionI(fDeb, fFin);
    return std::fabs(pl * fFin) < std::fabs(pl * fDeb) ? fFin : fDeb;
}

int32_t PSeg::GetBisectrice(const PSeg& s1, const PSeg& s2) {
    XVecteur3 d1 = s1.GetDir();
    XVecteur3 d2 = s2.GetDir();
    if (EstPresqueParallele(d1, d2)) {
        Init(Milieu(s1.fDeb, s2.fDeb), Milieu(s1.fFin, s2.fFin));
        return 0;
    }
    // Lengths are read before the directions are made unit, as the result takes their mean: 4 and
    // 6 give 5.
    const double l1 = d1.Norme();
    const double l2 = d2.Norme();
    d1.Normer(1);
    d2.Normer(1);
    const XVecteur3 n = d1 ^ d2;
    const XVecteur3 bis = GetDirBissectrice(d1, d2);

    XPlan p1;
    p1.Init(s1.fDeb, s1.fFin, n);
    XPoint3 x1;
    if (!p1.Intersec(s2.fDeb, s2.fFin, x1)) {
        *this = s1;
        gBilanPers.SetBug(0, __LINE__, kFichierPersGeo, kClasse);
        return 1;
    }
    XPlan p2;
    p2.Init(s2.fDeb, s2.fFin, n);
    XPoint3 x2;
    if (!p2.Intersec(s1.fDeb, s1.fFin, x2)) {
        *this = s2;
        gBilanPers.SetBug(0, __LINE__, kFichierPersGeo, kClasse);
        return 2;
    }
    const XPoint3 m = Milieu(x1, x2);
    fDeb = m + bis * ((Distance(s1.fDeb, x1) + Distance(s2.fDeb, x2)) / 2);
    fFin = fDeb + bis * ((l1 + l2) / 2);
    // 3 when the two lines practically meet, 4 when they pass each other in space.
    return x1.EstProcheDe(x2) ? 3 : 4;
}
