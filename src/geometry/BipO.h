// BipO: a pair of points (start and end) with two flags: the pair is useful
// (it takes part in an outline) and it carries a reveal face. The outline of
// an opening through a block is a row of bi-points, each the bottom and top
// point of one vertical edge.
#pragma once

#include <cstdint>

#include "geometry/PtVecL3.h"
#include "geometry/PtVecX3.h"

class BipO : public PVX {
public:
    // Both points at the origin; both flags set.
    BipO() = default;
    BipO(const BipO& b) = default;
    BipO& operator=(const BipO& b) = default;

    void Init(const XPoint3& a, const XPoint3& b) {
        fDeb = a;
        fFin = b;
        fUtile = 1;
        fTableau = 1;
    }
    void Init() { Init(XPoint3(0, 0, 0), XPoint3(0, 0, 0)); }
    void Init(const BipO& b) { *this = b; }

    XPoint3 GetDeb() const { return fDeb; }
    XPoint3 GetFin() const { return fFin; }
    XPoint3 GetXDeb() const { return fDeb; }
    XPoint3 GetXFin() const { return fFin; }
    Point3 GetLDeb() const {
        Point3 p;
        p.Init(fDeb);
        return p;
    }
    Point3 GetLFin() const {
        Point3 p;
        p.Init(fFin);
        return p;
    }
    XVecteur3 GetVec() const { return fFin - fDeb; }
    XVecteur3 GetXVec() const { return fFin - fDeb; }
    // end − start taken in doubles, then truncated toward zero: not the
    // difference of the truncated ends ((−0.5 → 0.6) gives 1, not 0).
    Vecteur3 GetLVec() const {
        Vecteur3 v;
        v.Init(GetXVec());
        return v;
    }
    bool EstVide() const { return fDeb == fFin; }

    bool EstUtile() const { return fUtile != 0; }
    void Set() { fUtile = 1; }
    void Set(unsigned char v) { fUtile = v; }
    void UnSet() { fUtile = 0; }
    bool EstTableau() const { return fTableau != 0; }
    void SetTableau() { fTableau = 1; }
    void SetTableau(unsigned char v) { fTableau = v; }
    void UnSetTableau() { fTableau = 0; }

private:
    XPoint3 fDeb;
    XPoint3 fFin;
    unsigned char fUtile = 1;
    unsigned char fTableau = 1;
};
