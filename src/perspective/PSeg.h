// PSeg: a segment of the perspective engine, from a start to an end point.
#pragma once

#include <cstdint>

#include "geometry/Envelope.h"
#include "geometry/Plan.h"
#include "geometry/PtVecX3.h"
#include "perspective/PGeo.h"

class PSeg : public PGeo {
public:
    PSeg() = default;
    PSeg(const XPoint3& a, const XPoint3& b) : fDeb(a), fFin(b) {}
    PSeg(const PSeg& s) = default;
    PSeg& operator=(const PSeg& s) = default;

    void Init() {
        fDeb = XPoint3(0, 0, 0);
        fFin = XPoint3(0, 0, 0);
    }
    void Init(const XPoint3& a, const XPoint3& b) {
        fDeb = a;
        fFin = b;
    }
    void Init(const XPoint3* deux) { Init(deux[0], deux[1]); }
    void Init(const PSeg& s) { *this = s; }

    // Start for 0, end otherwise.
    XPoint3 GetPoint(int32_t i) const { return i == 0 ? fDeb : fFin; }
    XPoint3 GetDeb() const { return fDeb; }
    XPoint3 GetFin() const { return fFin; }
    XVecteur3 GetDir() const { return fFin - fDeb; }
    bool EstVide() const { return fDeb == fFin; }
    bool IsConfondu() const { return fDeb == fFin; }
    bool IsPresqueConfondu() const { return fDeb.EstProcheDe(fFin); }
    Envelope GetVolume() const;

    // The end's answer when the ends agree or the start is on the plane, the
    // start's when the end is on it, otherwise '__PA'.
    int32_t Voir(const XPlan& pl) const;

    // Foot of the perpendicular from p onto the segment's line (a null
    // direction reports 780 and gives p).
    XPoint3 Projette(const XPoint3& p) const;
    // The segment's line against a plane; false only when parallel.
    bool Projette(const XPlan& pl, XPoint3& out) const { return pl.Intersec(fDeb, fFin, out); }
    // The segment itself against a plane.
    bool Coupe(const XPlan& pl, XPoint3* out) const { return pl.IntersecS(fDeb, fFin, *out); }
    // Nearest point of the segment to p.
    XPoint3 GetProche(const XPoint3& p) const;
    // Nearest point of the segment to whichever of a and b lies closer to it.
    XPoint3 GetProche(const XPoint3& a, const XPoint3& b) const;
    // Point of the segment nearest to the line through a and b.
    XPoint3 GetProcheDroite(const XPoint3& a, const XPoint3& b) const;
    // Makes this segment a bisector of s1 and s2; answers the case 0 to 4.
    int32_t GetBisectrice(const PSeg& s1, const PSeg& s2);

private:
    XPoint3 fDeb;
    XPoint3 fFin;
};
