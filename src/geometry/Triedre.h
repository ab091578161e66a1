// Triedre: a frame of three axis vectors with their cached lengths.
//
// Converts vectors and points between world coordinates and the frame's
// coordinates. The axes are neither unit nor orthogonal by force: Converti
// measures along the unit axes while Extrait multiplies by the axes as they
// are, so the two undo each other only for an orthonormal frame.
//
// A plain value: frames live on the stack, as members or in caller storage,
// never alone on the heap (see PVX).
#pragma once

#include "geometry/PtVecX3.h"

class XPlan;

class Triedre : public PVX {
public:
    Triedre() { Init(); }
    Triedre(const Triedre& t) { Init(t); }
    Triedre& operator=(const Triedre& t) {
        Init(t);
        return *this;
    }

    // Copy of the three axes; lengths recomputed.
    void Init(const Triedre& t);
    // A = a, B = b, C = c; lengths cached (a null axis caches 0).
    void Init(const XVecteur3& a, const XVecteur3& b, const XVecteur3& c);
    // C = a x b.
    void Init(const XVecteur3& a, const XVecteur3& b);
    // A = v; B = (1, 0, 0), or GetOrtho of v when v . (1, 0, 0) is 0 or v
    // runs along the X axis; C = A x B.
    void Init(const XVecteur3& v);
    // Init of (0, 1, 0).
    void Init();
    // Init of the plane's normal.
    void Init(const XPlan& p);

    bool EstVide() const { return fA.EstVide(); }
    // Each axis scaled to length len (a null axis stays null).
    void Normer(double len);
    // C = A x B, B = C x A, then Normer (len).
    void OrthoNormer(double len);

    // Frame to world: v.x A + v.y B + v.z C.
    XVecteur3 Extrait(const XVecteur3& v) const;
    XPoint3 Extrait(const XPoint3& p) const;
    // World to frame: (v.A/|A|, v.B/|B|, v.C/|C|); a null axis measures 0.
    XVecteur3 Converti(const XVecteur3& v) const;
    XPoint3 Converti(const XPoint3& p) const;
    Triedre Extrait(const Triedre& t) const;
    Triedre Converti(const Triedre& t) const;

    XVecteur3 GetA() const { return fA; }
    XVecteur3 GetB() const { return fB; }
    XVecteur3 GetC() const { return fC; }
    double GetNormeA() const { return fNormeA; }
    double GetNormeB() const { return fNormeB; }
    double GetNormeC() const { return fNormeC; }

private:
    friend class PlanProj;
    void CalculNormes();

    XVecteur3 fA, fB, fC;
    double fNormeA = 0, fNormeB = 0, fNormeC = 0;
};
