/*
 * Measures, cleans and orients a polygon held in the caller's array. The area vector from
 * SommeAires gives both the area and, set against the normal, the turning sense. That sense is
 * cached, so code that moves points directly must consider whether it still holds.
 */
#include "perspective/PContour.h"

#include "geometry/PtVecBDD.h"
#include "perspective/BilanPers.h"

namespace {

const char* const kClasse = "PContour";

}  // namespace

Envelope PContour::GetVolume() const {
    Envelope e;
    if (fNb > 0)
        e.Init(fNb, fPoints);
    return e;
}

// A fan from point 0, whose signed triangles cancel outside a concave outline. The length is twice
// the area: a unit square sums to 2, and fewer than three points give zero.
XVecteur3 PContour::SommeAires() const {
    XVecteur3 s(0, 0, 0);
    for (int32_t i = 1; i + 1 < fNb; ++i)
        s += (fPoints[i] - fPoints[0]) ^ (fPoints[i + 1] - fPoints[0]);
    return s;
}

double PContour::GetAire() const { return SommeAires().Norme() / 2; }

XVecteur3 PContour::GetNormal() const {
    XVecteur3 n = ::GetNormal(fPoints, fNb);
    if (n.z < 0)
        n = -n;
    return n;
}

bool PContour::IsAligne(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
    if (b.EstProcheDe(a) || b.EstProcheDe(c))
        return true;
    return (a - b).EstPetitAngle(c - b, 0.001);
}

int32_t PContour::EnleveAligne() {
    if (fNb <= 1)
        return fNb;
    XPoint3* p = fPoints;
    int32_t garde = 1;
    for (int32_t i = 1; i < fNb; ++i) {
        const XPoint3& suivant = i + 1 < fNb ? p[i + 1] : p[0];
        if (!IsAligne(p[garde - 1], p[i], suivant))
            p[garde++] = p[i];
    }
    // The loop never tests point 0. When it is aligned, the last kept point takes its place:
    // (1,0), (2,0), (2,2), (0,2), (0,0) becomes (0,0), (2,0), (2,2), (0,2).
    if (garde >= 2 ? IsAligne(p[garde - 1], p[0], p[1]) : true) {
        p[0] = p[garde - 1];
        --garde;
    }
    fNb = garde;
    fSens = kInconnu;
    return fNb;
}

void PContour::SetTrigoHoraire() {
    const double x = GetNormal() * SommeAires();
    if (x > 0) {
        fSens = kTrigo;
    } else if (x < 0) {
        fSens = kHoraire;
    } else {
        gBilanPers.SetBug(0, __LINE__, kFichierPersGeo, kClasse);
        fSens = kTrigo;
    }
}

bool PContour::IsTrigo() {
    if (fSens == kInconnu)
        SetTrigoHoraire();
    return fSens == kTrigo;
}

bool PContour::IsHoraire() {
    if (fSens == kInconnu)
        SetTrigoHoraire();
    return fSens == kHoraire;
}
