// Sphere: a centre and a radius, with point tests and intersections with
// lines, half-lines and segments.
#pragma once

#include <cstddef>
#include <cstdint>

#include "geometry/PtVecX3.h"

class Envelope;

class Sphere : public PVX {
public:
    Sphere() = default;

    void Init() {
        fCentre = XPoint3(0, 0, 0);
        fRayon = 0;
    }
    // Radius r, or 0 when r <= 0.
    void Init(const XPoint3& c, double r) {
        fCentre = c;
        SetRayon(r);
    }
    void Init(const Sphere& s) { *this = s; }
    // Centre of the envelope; radius by the envelope's GetRayon rule.
    void Init(const Envelope& e);

    void SetCentre() { fCentre = XPoint3(0, 0, 0); }
    void SetCentre(const XPoint3& c) { fCentre = c; }
    XPoint3 GetCentre() const { return fCentre; }
    void SetRayon(double r) { fRayon = r > 0 ? r : 0; }
    double GetRayon() const { return fRayon > 0 ? fRayon : 0; }
    bool EstVide() const { return fRayon <= 0; }
    static constexpr std::size_t GetTaille() { return sizeof(Sphere); }

    // '__VI' outside, '__CA' inside, '__PA' on the sphere.
    int32_t Voir(const XPoint3& P) const;
    bool EstHors(const XPoint3& P) const { return Distance(P, fCentre) >= fRayon; }
    bool EstDans(const XPoint3& P) const { return Distance(P, fCentre) <= fRayon; }
    bool EstSur(const XPoint3& P) const { return Distance(P, fCentre) == fRayon; }

    // Foot of the perpendicular from the centre on the line through P along d.
    XPoint3 PlusProche(const XPoint3& P, const XVecteur3& d) const;
    // Intersections with a line (out holds two points); their count 0, 1, 2.
    int32_t InterDroite(XPoint3* out, const XPoint3& P, const XVecteur3& d) const;
    int32_t InterDroite(XPoint3* out, const XPoint3& P, const XPoint3& Q) const {
        return InterDroite(out, P, P - Q);
    }
    // The intersections not behind P.
    int32_t InterDemiDroite(XPoint3* out, const XPoint3& P, const XVecteur3& d) const;
    // The intersections between P and Q.
    int32_t InterSegment(XPoint3* out, const XPoint3& P, const XPoint3& Q) const;

private:
    XPoint3 fCentre;
    double fRayon = 0;
};
