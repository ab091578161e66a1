/*
 * Computes points, angles, nearest points and plane cuts of a circle or an arc of it. Init builds
 * two in-plane axes as long as the radius, and both conversions between angle and point rest on
 * them, so the circle must be set before SetCoupe can place arc ends. Plane cuts are first found
 * on the whole circle, then filtered through EstDansArc or combined with the arc's own cut record.
 * An unknown arc kind is reported where it is noticed, and the code then goes on with a fallback.
 */
#include "perspective/PCercle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/PtVecBDD.h"
#include "perspective/BilanPers.h"
#include "perspective/CoupSeg.h"

namespace {

const char* const kClasse = "PCercle";
constexpr double kDeuxPi = 2 * std::numbers::pi;

}  // namespace

void PCercle::Init() {
    fCentre = XPoint3(0, 0, 0);
    fRayon = 0;
    fNormal = XVecteur3(0, 0, 0);
    fVertic = XVecteur3(0, 0, 0);
    fHoriz = XVecteur3(0, 0, 0);
    fType = kEntier;
}

void PCercle::Init(const XPoint3& c, const XVecteur3& n, double r) {
    fCentre = c;
    fRayon = r;
    fNormal = n;
    // The horizontal axis is normal x vertical, so horizontal x vertical points against the
    // normal: angles grow clockwise when seen from the side the normal points to.
    const XVecteur3 v = n.GetOrtho();
    fVertic = v;
    fVertic.Normer(r);
    fHoriz = n ^ v;
    fHoriz.Normer(r);
    fType = kEntier;
}

bool PCercle::GetCentre(const XPoint3& a, const XPoint3& b, const XPoint3& c, XPoint3& centre) {
    const XVecteur3 u = c - a;
    const XVecteur3 w = b - c;
    const XVecteur3 n = u ^ w;
    // t lies in the circle's plane along the perpendicular bisector of cb; the centre is where
    // that line also meets the bisector plane of ac. With a (0,0,0), b (1,1,0), c (2,0,0): t is
    // (2,2,0), k is 4, and (1.5,0.5,0) - t/4 gives (1,0,0). Aligned or coinciding points make k
    // zero, hence the test before dividing.
    const XVecteur3 t = w ^ n;
    const double k = t * u;
    if (k == 0) {
        centre = a;
        return false;
    }
    const XPoint3 m1 = Milieu(a, c);
    const XPoint3 m2 = Milieu(c, b);
    centre = m2 + t * (((m1 - m2) * u) / k);
    return true;
}

void PCercle::Init(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
    XPoint3 centre;
    if (!GetCentre(a, b, c, centre)) {
        Init();
        fCentre = a;
        return;
    }
    XVecteur3 n = (a - c) ^ (a - b);
    n.Normer(1);
    Init(centre, n, Distance(centre, a));
}

void PCercle::InitArc(const XPoint3& a, const XPoint3& b, const XPoint3& m) {
    Init(a, b, m);
    // Positions are measured on the axes Init has just built, so this must come second; note that
    // m changes place in the argument list.
    SetCoupe(a, m, b);
}

void PCercle::SetCoupe(const XPoint3& a, const XPoint3& m, const XPoint3& b) {
    const int32_t sa = GetCoeff(a);
    const int32_t sb = GetCoeff(b);
    if (sa == sb) {
        gBilanPers.SetBug(784, __LINE__, kFichierPersGeo, kClasse);
        SetEntier();
        return;
    }
    // Sorting the ends loses the direction from a to b; only the side on which m falls decides the
    // arc. Ends at 100 and 900 with m at 950 give the external arc, which passes through position
    // 0.
    fDebut = std::min(sa, sb);
    fFin = std::max(sa, sb);
    const int32_t sm = GetCoeff(m);
    fType = (fDebut <= sm && sm <= fFin) ? kArcInterne : kArcExterne;
}

// A quarter turn gives 262144000; a full turn still fits in 32 bits.
int32_t PCercle::GetCoeff(double angle) { return TronqueL(angle / kDeuxPi * kTourComplet); }

double PCercle::GetAngle(int32_t coeff) { return coeff * kDeuxPi / kTourComplet; }

double PCercle::GetAngle(const XPoint3& p) const {
    const XPoint3 q = Projette(p);
    // The part of q - centre along the horizontal axis: remove its part along
    // the vertical axis (the normal of the plane of the horizontal axis and
    // the circle's normal).
    XVecteur3 h = q - fCentre;
    h -= fVertic * h.GetComposantLineaire(fVertic);
    XVecteur3 v = p - fCentre;
    v.Normer(fRayon);
    const double cosinus = h.GetComposantLineaire(fHoriz);
    const double sinus = (v - h).GetComposantLineaire(fVertic);
    // The clamp keeps rounding from pushing the sine past 1, where asin gives NaN. asin covers
    // only the half turn with cosine >= 0, so the other half is mirrored: sine -0.5 gives 11 pi/6
    // with a positive cosine and 7 pi/6 with a negative one.
    double angle = std::asin(std::clamp(sinus, -1.0, 1.0));
    if (cosinus < 0)
        angle = std::numbers::pi - angle;
    if (angle < 0)
        angle += kDeuxPi;
    return angle;
}

XPoint3 PCercle::GetPoint(double angle) const {
    return fCentre + fHoriz * std::cos(angle) + fVertic * std::sin(angle);
}

XPoint3 PCercle::Projette(const XPoint3& p) const {
    XVecteur3 d = p - fCentre;
    d -= fNormal * d.GetComposantLineaire(fNormal);
    // On the circle's axis no direction is nearest, so the centre is returned, which is not a
    // point of the circle.
    if (d.EstVide())
        return fCentre;
    d.Normer(fRayon);
    return fCentre + d;
}

bool PCercle::EstDansArc(const XPoint3& p) const {
    if (fType == kEntier)
        return true;
    const int32_t c = GetCoeff(p);
    if (fType == kArcInterne)
        return fDebut <= c && c <= fFin;
    if (fType == kArcExterne)
        return c < fDebut || c > fFin;
    return true;
}

XPoint3 PCercle::PointCoeffArc(int32_t coeff) const { return GetPointCoeff(coeff); }

XPoint3 PCercle::GetProche(const XPoint3& p) const {
    const XPoint3 q = Projette(p);
    if (fType == kEntier)
        return q;
    if (fType != kArcInterne && fType != kArcExterne) {
        gBilanPers.SetBug(256, __LINE__, kFichierPersGeo, kClasse);
        return q;
    }
    // Compared as plain numbers, in 64 bits: the ends may be any positions.
    const int64_t c = GetCoeff(q);
    const int64_t debut = fDebut, fin = fFin;
    if (fType == kArcInterne) {
        if (debut <= c && c <= fin)
            return q;
        return PointCoeffArc(c - debut >= fin - c ? fFin : fDebut);
    }
    if (c <= debut || c >= fin)
        return q;
    // Here c lies in the gap of the external arc, and the nearer end wins, a tie going to the end
    // position: with a gap from 100 to 300, 150 gives 100 and 200 gives 300.
    return PointCoeffArc(c - debut < fin - c ? fDebut : fFin);
}

XPoint3 PCercle::GetMilieuArc() const {
    int64_t position = 0;
    if (fType == kArcInterne) {
        position = (static_cast<int64_t>(fDebut) + fFin) / 2;
    } else if (fType == kArcExterne) {
        const int64_t s = static_cast<int64_t>(fDebut) + fFin;
        // The middle of the part outside start..end, brought back into one turn. For a quarter
        // turn to a half turn, s is 786432000 and the result 917504000, seven eighths of a turn.
        position = s < kTourComplet ? (s + kTourComplet) / 2 : (s - kTourComplet) / 2;
    } else if (fType != kEntier) {
        gBilanPers.SetBug(254, __LINE__, kFichierPersGeo, kClasse);
    }
    return GetPoint(static_cast<double>(position) * kDeuxPi / kTourComplet);
}

XPoint3 PCercle::GetCentreArc() const {
    if (fType == kEntier)
        return fCentre;
    if (fType != kArcInterne && fType != kArcExterne) {
        gBilanPers.SetBug(253, __LINE__, kFichierPersGeo, kClasse);
        return fCentre;
    }
    const XPoint3 corde = Milieu(GetPointCoeff(fDebut), GetPointCoeff(fFin));
    return Milieu(GetMilieuArc(), corde);
}

// A cube around the whole circle, whatever its orientation; an arc gets the same box, so it is
// never too small but may be loose.
Envelope PCercle::GetVolume() const {
    Envelope e;
    const XVecteur3 r(fRayon, fRayon, fRayon);
    e.InitMinMax(fCentre - r, fCentre + r);
    return e;
}

int32_t PCercle::CoupeEntier(const XPlan& pl, XPoint3* out) const {
    if (pl.EstOrtho(fNormal))
        return 0;
    // The line where the two planes meet runs along fNormal x N; within the
    // circle's plane, w is perpendicular to it. The foot of the centre on the
    // line lies along w, at the signed distance t.
    const XVecteur3 N = pl.GetNormal();
    const XVecteur3 dir = fNormal ^ N;
    XVecteur3 w = dir ^ fNormal;
    w.Normer(1);
    const double wn = w * N;
    if (dir.EstVide() || w.EstVide() || wn == 0)
        return 0;
    const double t = -(pl * fCentre) / wn;
    const XPoint3 pied = fCentre + w * t;
    // Written before the distance tests, so out[0] may change even when the answer is 0; callers
    // must go by the count.
    out[0] = pied;
    const double d = std::fabs(t);
    if (d > fRayon)
        return 0;
    if (d == fRayon)
        return 1;
    // Half the chord by Pythagoras: radius 5 at distance 3 gives 4 on each side of the foot.
    XVecteur3 e = dir;
    e.Normer(std::sqrt(fRayon * fRayon - d * d));
    out[0] = pied + e;
    out[1] = pied - e;
    return 2;
}

int32_t PCercle::Coupe(const XPlan& pl, XPoint3* out) const {
    const int32_t n = CoupeEntier(pl, out);
    if (n == 1)
        return EstDansArc(out[0]) ? 1 : 0;
    if (n == 2) {
        const bool premier = EstDansArc(out[0]);
        const bool second = EstDansArc(out[1]);
        if (premier && second)
            return 2;
        if (premier)
            return 1;
        if (second) {
            // Kept points are packed from index 0, as callers read only the first n.
            out[0] = out[1];
            return 1;
        }
    }
    return 0;
}

int32_t PCercle::Coupe(const XPlan& pl, double* angles) const {
    XPoint3 points[2];
    const int32_t n = Coupe(pl, points);
    for (int32_t i = 0; i < n; ++i)
        angles[i] = GetAngle(points[i]);
    return n;
}

void AjouteEnvelope(Envelope& e, const PCercle& c) { e.Ajoute(c.GetVolume()); }

void PCercle::Coupe(const XPlan& pl, CoupSeg& coup) const {
    XPoint3 points[2];
    if (CoupeEntier(pl, points) == 2) {
        const double a1 = GetAngle(points[0]);
        const double a2 = GetAngle(points[1]);
        // The mean of two angles lies between them whichever is larger, so this answer belongs to
        // the stretch c1..c2 once the positions are sorted.
        const int32_t reponse = pl.Voir(GetPoint((a1 + a2) / 2));
        int32_t c1 = GetCoeff(a1);
        int32_t c2 = GetCoeff(a2);
        if (c2 < c1) {
            const int32_t t = c1;
            c1 = c2;
            c2 = t;
        }
        coup.InitCentre(reponse, c1, c2);
        return;
    }
    // A centre on the plane counts as hidden.
    coup.Init(pl.Voir(fCentre) == kVI ? kVI : kCA);
}

void PCercle::GetCoupInterne(CoupSeg& coup) const {
    switch (fType) {
    case kEntier:
        coup.Init(kVI);
        return;
    case kArcInterne:
        coup.InitCentre(kVI, fDebut, fFin);
        return;
    case kArcExterne:
        coup.InitCentre(kCA, fDebut, fFin);
        return;
    default:
        gBilanPers.SetBug(255, __LINE__, kFichierPersGeo, "PCercle");
        coup.Init(kVI);
        return;
    }
}

int32_t PCercle::Voir(const XPlan& pl) const {
    if (!(fRayon > pl.Distance(fCentre)))
        return pl.Voir(fCentre);
    CoupSegE plan;
    Coupe(pl, plan);
    // A uniform answer for the whole circle holds for any arc of it; only a mixed one needs the
    // arc's record.
    const int32_t r = plan.VisibleGlobal();
    if (r == kVI || r == kCA)
        return r;
    CoupSegE arc;
    GetCoupInterne(arc);
    arc.AjouterPA(plan, kCA);
    return arc.VisibleGlobal();
}
