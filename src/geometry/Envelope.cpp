/*
 * Keeps an axis-aligned box and its enclosing radius up to date as points, boxes and other
 * envelopes are added. The radius doubles as the state code, so the growing and testing methods
 * check the state before they use the coordinates. Growth goes through InitMinMax, which derives
 * centre, half-diagonal and radius from two ordered corners; the first addition to a new or empty
 * envelope replaces its contents instead. The side tests against a plane work from the centre and
 * these derived sizes.
 */
#include "geometry/Envelope.h"

#include <algorithm>
#include <cmath>

#include "geometry/Plan.h"
#include "geometry/PtVecBDD.h"

namespace {

XPoint3 MinPoint(const XPoint3& a, const XPoint3& b) {
    return XPoint3(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
}

XPoint3 MaxPoint(const XPoint3& a, const XPoint3& b) {
    return XPoint3(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
}

}  // namespace

void Envelope::Etat(double rayon) {
    fCentre = XPoint3(0, 0, 0);
    fMax = XPoint3(0, 0, 0);
    fMin = XPoint3(0, 0, 0);
    fDelta = XVecteur3(0, 0, 0);
    fRayon = rayon;
}

void Envelope::Init(const XPoint3& P) {
    fCentre = P;
    fMax = P;
    fMin = P;
    fDelta = XVecteur3(0, 0, 0);
    fRayon = 0;
}

void Envelope::InitMinMax(const XPoint3& lo, const XPoint3& hi) {
    // Corners (0, 0, 0) and (6, 8, 0) give centre (3, 4, 0), half-diagonal (3, 4, 0) and radius 5.
    // Swapped corners would make the half-diagonal negative, and Contient would then refuse points
    // inside the box.
    fCentre = XPoint3((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2);
    fMax = hi;
    fMin = lo;
    fDelta = hi - fCentre;
    fRayon = fDelta.Norme();
}

void Envelope::Init(const XPoint3& P, const XPoint3& Q) { InitMinMax(MinPoint(P, Q), MaxPoint(P, Q)); }

void Envelope::Init(int32_t n, const XPoint3* pts) {
    // No point: the folds report it and answer the origin.
    if (pts == nullptr)
        n = 0;
    InitMinMax(MinLasso(pts, n), MaxLasso(pts, n));
}

void Envelope::Init(const XPoint3& c, double r) {
    fCentre = c;
    fMax = XPoint3(c.x + r, c.y + r, c.z + r);
    fMin = XPoint3(c.x - r, c.y - r, c.z - r);
    fDelta = XVecteur3(r, r, r);
    // The radius is r, not the norm of fDelta, which for r = 10 is about 17.3. A later addition
    // goes through InitMinMax and raises the radius to that norm, even for a point already inside.
    // r must not be negative, because negative values serve as state codes.
    fRayon = r;
}

void Envelope::Ajoute(const XPoint3& P) {
    if (EstPleine())
        return;
    // The zero corners of a new or empty envelope are only placeholders; merging with them would
    // pull the origin into the box.
    if (EstVide() || EstNouvelle())
        Init(P);
    else
        InitMinMax(MinPoint(fMin, P), MaxPoint(fMax, P));
}

void Envelope::Ajoute(const XPoint3& P, const XPoint3& Q) {
    if (EstPleine())
        return;
    if (EstVide() || EstNouvelle())
        Init(P, Q);
    else
        InitMinMax(MinPoint(MinPoint(fMin, P), Q), MaxPoint(MaxPoint(fMax, P), Q));
}

void Envelope::Ajoute(int32_t n, const XPoint3* pts) {
    // No point adds nothing, whatever the state.
    if (EstPleine() || n <= 0 || pts == nullptr)
        return;
    if (EstVide() || EstNouvelle()) {
        Init(n, pts);
        return;
    }
    XPoint3 lo = fMin, hi = fMax;
    for (int32_t i = 0; i < n; ++i) {
        lo = MinPoint(lo, pts[i]);
        hi = MaxPoint(hi, pts[i]);
    }
    InitMinMax(lo, hi);
}

void Envelope::AjouteMinMax(const XPoint3& lo, const XPoint3& hi) {
    if (EstPleine())
        return;
    if (EstVide() || EstNouvelle())
        InitMinMax(lo, hi);
    else
        InitMinMax(MinPoint(fMin, lo), MaxPoint(fMax, hi));
}

void Envelope::Ajoute(const Envelope& e) {
    if (e.EstNouvelle())
        return;
    if (e.EstPleine()) {
        *this = e;
        return;
    }
    // Copying keeps a sphere's own radius, which a merge would replace. A new envelope that
    // receives an empty one becomes empty.
    if (EstVide() || EstNouvelle())
        *this = e;
    else if (!EstPleine() && !e.EstVide())
        AjouteMinMax(e.fMin, e.fMax);
}

void Envelope::Gonfle() {
    if (!EstPrete())
        return;
    // Each flat axis widens equally both ways, so fCentre stays valid. A single point becomes a
    // cube of side 2000 with radius about 1732. With no flat axis the radius is left alone, which
    // preserves that of a sphere.
    bool change = false;
    if (fMin.x == fMax.x) {
        fMin.x -= 1000;
        fMax.x += 1000;
        fDelta.x += 1000;
        change = true;
    }
    if (fMin.y == fMax.y) {
        fMin.y -= 1000;
        fMax.y += 1000;
        fDelta.y += 1000;
        change = true;
    }
    if (fMin.z == fMax.z) {
        fMin.z -= 1000;
        fMax.z += 1000;
        fDelta.z += 1000;
        change = true;
    }
    if (change)
        fRayon = fDelta.Norme();
}

double Envelope::GetRayon() const {
    if (EstVide())
        return -1;
    // A single point also answers 0, so callers must use the state tests to tell the three apart.
    if (EstPleine() || EstNouvelle())
        return 0;
    return fRayon;
}

bool Envelope::Contient(const XPoint3& P) const {
    if (EstPleine())
        return true;
    if (!EstPrete())
        return false;
    // Faces count as inside. The test is on the box, so the corners around a sphere are contained
    // too.
    return std::fabs(P.x - fCentre.x) <= fDelta.x && std::fabs(P.y - fCentre.y) <= fDelta.y &&
           std::fabs(P.z - fCentre.z) <= fDelta.z;
}

void Envelope::GetBas(XPoint3* quatre) const {
    quatre[0] = XPoint3(fMin.x, fMin.y, fMin.z);
    quatre[1] = XPoint3(fMax.x, fMin.y, fMin.z);
    quatre[2] = XPoint3(fMax.x, fMax.y, fMin.z);
    quatre[3] = XPoint3(fMin.x, fMax.y, fMin.z);
}

void Envelope::GetHaut(XPoint3* quatre) const {
    quatre[0] = XPoint3(fMin.x, fMin.y, fMax.z);
    quatre[1] = XPoint3(fMax.x, fMin.y, fMax.z);
    quatre[2] = XPoint3(fMax.x, fMax.y, fMax.z);
    quatre[3] = XPoint3(fMin.x, fMax.y, fMax.z);
}

int32_t Envelope::VisibleCentral(const XPlan& pl) const {
    if (EstPrete())
        return pl.Voir(fCentre);
    if (EstPleine())
        return kPA;
    return kCA;
}

int32_t Envelope::VisibleGlobal(const XPlan& pl) const {
    if (EstPleine())
        return kPA;
    if (!EstPrete())
        return kCA;
    const double d = pl * fCentre;
    if (Signe(d) == 0)
        return kPA;
    // Either bound alone proves the box clear of the plane. With normal (0.6, 0.8, 0) and radius
    // 5, f is 7, so a centre value of 8 settles the side whatever g is.
    const double f = pl * fRayon;  // radius x (|nx| + |ny| + |nz|)
    const double g = pl.GetPosDelta(fDelta);
    const double a = std::fabs(d);
    if (a > f || a > g)
        return d > 0 ? kVI : kCA;
    return kPA;
}
