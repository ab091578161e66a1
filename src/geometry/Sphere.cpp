/*
 * Classifies points against a sphere and intersects it with lines, half-lines and segments.
 * InterDroite solves the whole line and writes into the caller's array; the half-line and segment
 * versions call it first, then have Filtre trim the same array with bounding planes. That array
 * needs room for two points whatever the count.
 */
#include "geometry/Sphere.h"

#include <cmath>

#include "geometry/Envelope.h"
#include "geometry/Plan.h"

void Sphere::Init(const Envelope& e) {
    fCentre = e.GetCentre();
    fRayon = e.GetRayon();
}

int32_t Sphere::Voir(const XPoint3& P) const {
    const double d = Distance(P, fCentre);
    if (d > fRayon)
        return kVI;
    if (d < fRayon)
        return kCA;
    return kPA;
}

XPoint3 Sphere::PlusProche(const XPoint3& P, const XVecteur3& d) const {
    return fCentre.PlusProcheD(P, d);
}

int32_t Sphere::InterDroite(XPoint3* out, const XPoint3& P, const XVecteur3& d) const {
    const XPoint3 F = PlusProche(P, d);
    // F is stored before the tests, so out[0] changes even when the answer is 0.
    out[0] = F;
    const double b = Distance(fCentre, F);
    if (b > fRayon)
        return 0;
    if (b == fRayon)
        return 1;
    // Half the chord, by Pythagoras: radius 5 with the line at distance 3 gives 4, so the hits lie
    // 4 either side of F.
    const double h = std::sqrt(fRayon * fRayon - b * b);
    XVecteur3 v = d;
    v.Normer(h);
    if (v.EstVide())
        return 1;
    out[1] = F - v;
    out[0] = F + v;
    return 2;
}

namespace {

// Keeps the points that no plane answers '__CA'; answers their count.
int32_t Filtre(XPoint3* out, int32_t n, const XPlan* plans, int32_t nbPlans) {
    // Compacting in place works because k never passes i, so no unread point is overwritten.
    int32_t k = 0;
    for (int32_t i = 0; i < n; ++i) {
        bool garde = true;
        for (int32_t j = 0; j < nbPlans && garde; ++j)
            garde = plans[j].Voir(out[i]) != kCA;
        if (garde)
            out[k++] = out[i];
    }
    return k;
}

}  // namespace

int32_t Sphere::InterDemiDroite(XPoint3* out, const XPoint3& P, const XVecteur3& d) const {
    const int32_t n = InterDroite(out, P, d);
    XPlan plan;
    plan.Init(P, d);
    return Filtre(out, n, &plan, 1);
}

int32_t Sphere::InterSegment(XPoint3* out, const XPoint3& P, const XPoint3& Q) const {
    const int32_t n = InterDroite(out, P, Q);
    XPlan plans[2];
    plans[0].Init(P, P - Q);
    plans[0].MakeVisi(Q);
    plans[1].Init(Q, P - Q);
    plans[1].MakeVisi(P);
    return Filtre(out, n, plans, 2);
}
