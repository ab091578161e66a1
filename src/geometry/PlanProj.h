// PlanProj: a plane with its own origin and frame, the work plane and the
// projection plane of every view.
//
// The frame holds, in this order, the normal Z (as given, not rescaled), the
// X axis and the Y axis; the plane itself keeps its normal at length 1000.
// Plane coordinates (u, v) are measured along X/|X| and Y/|Y| from the
// origin. A cached length that comes out exactly 0 is stored as 1, so that
// conversions never divide by 0.
//
// Beside it, the free operations on polygons in or across a plane
// (GetBipointContour, GetFaceAplatie, GetFaceEnglobante) and the free
// conversions against an XPlan.
#pragma once

#include <cstdint>

#include "geometry/Plan.h"
#include "geometry/PtVecX2.h"
#include "geometry/PtVecX3.h"
#include "geometry/Triedre.h"

class PlanProj : public PVX {
public:
    PlanProj() { Init(); }
    PlanProj(const PlanProj& p) { Init(p); }
    PlanProj& operator=(const PlanProj& p) {
        Init(p);
        return *this;
    }

    // The horizontal plane through (0, 0, 0).
    void Init();
    void Init(const PlanProj& p);
    // The work plane of a point and a normal: X horizontal, Y = N x X.
    void Init(const XPoint3& P, const XVecteur3& N);
    void Init(const XVecteur3& N, const XPoint3& P) { Init(P, N); }
    // Plane (P, N), origin P, axes as given.
    void Init(const XPoint3& P, const XVecteur3& N, const XVecteur3& X, const XVecteur3& Y);
    // Init (P, a x b).
    void Init(const XPoint3& P, const XVecteur3& a, const XVecteur3& b);
    void Init(const XVecteur3& a, const XVecteur3& b, const XPoint3& P) { Init(P, a, b); }
    void Init(const XVecteur3& a, const XPoint3& P, const XVecteur3& b) { Init(P, a, b); }
    // Init (P, v x (Q - P)).
    void Init(const XPoint3& P, const XPoint3& Q, const XVecteur3& v);
    void Init(const XPoint3& P, const XVecteur3& v, const XPoint3& Q) { Init(P, Q, v); }
    void Init(const XVecteur3& v, const XPoint3& P, const XPoint3& Q) { Init(P, Q, v); }
    // Init (P, (Q - P) x (R - P)).
    void Init(const XPoint3& P, const XPoint3& Q, const XPoint3& R);
    // Init (the plane's origin, the plane's normal).
    void Init(const XPlan& p);
    // Moves the plane's origin and the origin to P; axes unchanged.
    void SetOrigine(const XPoint3& P);

    // Plane coordinates to a world point.
    XPoint3 Converti(double u, double v) const;
    XPoint3 Converti(const XPoint2& p) const { return Converti(p.x, p.y); }
    // World point to plane coordinates (its foot in the plane).
    XPoint2 Converti(const XPoint3& P) const;
    // The plane's value: 1000 times the signed distance.
    double Distance(const XPoint3& P) const { return fPlan * P; }
    double Distance(const XVecteur3& v) const { return fPlan * v; }
    // Intersection of the line through P along d (through P and Q).
    XPoint3 Projette(const XPoint3& P, const XVecteur3& d) const { return fPlan.Intersection(P, d); }
    XPoint3 Projette(const XPoint3& P, const XPoint3& Q) const { return fPlan.Intersection(P, Q); }
    // (P - origin) . Z exactly 0.
    bool Contient(const XPoint3& P) const { return ((P - fOrigine) * fRepere.fA) == 0; }
    bool EstVide() const { return fPlan.EstVide(); }
    bool EstParallele(const PlanProj& o) const { return (fRepere.fA ^ o.fRepere.fA).EstVide(); }
    bool EstOrtho(const PlanProj& o) const { return (fRepere.fA * o.fRepere.fA) == 0; }
    bool EstPresqueParallele(const PlanProj& o) const;
    bool EstPresqueOrtho(const PlanProj& o) const;
    // The same plane, whatever the axes.
    bool IsEgal(const PlanProj& o) const { return EstParallele(o) && Contient(o.fOrigine); }

    XPoint3 GetOrigine() const { return fOrigine; }
    XVecteur3 GetNormal() const { return fRepere.fA; }
    XVecteur3 GetZ() const { return fRepere.fA; }
    XVecteur3 GetX() const { return fRepere.fB; }
    XVecteur3 GetY() const { return fRepere.fC; }
    void GetPlan(XPlan& p) const { p = fPlan; }
    const XPlan& GetPlan() const { return fPlan; }
    void GetVecDir(XVecteur3& x, XVecteur3& y, XVecteur3& n) const {
        x = fRepere.fB;
        y = fRepere.fC;
        n = fRepere.fA;
    }
    void GetVecDir(XVecteur3& x, XVecteur3& y) const {
        x = fRepere.fB;
        y = fRepere.fC;
    }
    // The cached lengths |Z|, |X|, |Y| (never 0).
    double GetNormeZ() const { return fRepere.fNormeA; }
    double GetNormeX() const { return fRepere.fNormeB; }
    double GetNormeY() const { return fRepere.fNormeC; }

private:
    void SansLongueurNulle();

    XPlan fPlan;
    XPoint3 fOrigine;
    Triedre fRepere;  // Z, X, Y
};

// The plane's own products with the operands swapped.
inline double operator*(const XVecteur3& v, const XPlan& p) { return p * v; }
inline double operator*(const XPoint3& P, const XPlan& p) { return p * P; }
inline double operator*(double x, const XPlan& p) { return p * x; }

// Conversions through the frame of a plane's normal (Triedre::Init (p)),
// measured from the plane's origin.
XPoint3 Converti(const XPlan& p, const XPoint3& P);
XVecteur3 Converti(const XPlan& p, const XVecteur3& v);
XPoint3 Extrait(const XPlan& p, const XPoint3& P);
XVecteur3 Extrait(const XPlan& p, const XVecteur3& v);

// The two points where a polygon of n points meets a plane: a vertex on the
// plane counts once, an edge that crosses it gives its crossing point. out
// holds two points. True when two were found. Any number of points is taken.
bool GetBipointContour(const XPlan& pl, XPoint3* out, const XPoint3* pts, int32_t n);

// The two ends of a polygon that is flat as a segment; true when found.
// Fewer than two points report anomaly 860.
bool GetFaceAplatie(XPoint3* out, const XPoint3* pts, int32_t n);

// Four corners (out[0..3]) enclosing a polygon in the plane pl; true when
// they make a proper face. No point reports anomaly 442.
bool GetFaceEnglobante(const XPlan& pl, XPoint3* out, const XPoint3* pts, int32_t n);

// The four-corner case of GetFaceEnglobante needs the face tests of the
// perspective engine's four-corner face, which lives above the kernel. The
// perspective library installs them here: the hook untangles a crossed
// outline in place (swapping two corners) and answers the index of the
// concave corner, or -1 when there is none. Until it is installed, four
// points give four zero corners and false.
using FaceQuadHook = int32_t (*)(XPoint3 (&coins)[4]);
void SetFaceQuadHook(FaceQuadHook hook);
FaceQuadHook GetFaceQuadHook();
