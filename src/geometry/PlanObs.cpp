// The forms of XPlan that take an observer (PVec3) or a bi-point (BipO).

#include "geometry/BipO.h"
#include "geometry/PVec3.h"
#include "geometry/Plan.h"
#include "geometry/PlanLX.h"

// Reduces each observer or bi-point argument to plain points and vectors, then passes them to the
// matching forms of XPlan or LPlan. An observer is asked whether it is a point or a direction, and
// one that is neither gives Init() or a side of 0. Where a base point is known, the observer's
// vector is taken at that point, so that the vectors handed on share one origin. The LPlan half
// follows the same paths through the integer getters.
void XPlan::Init(const BipO& a, const BipO& b)
{
    const XPoint3 deb = a.GetDeb();
    Init(deb, a.GetFin() - deb, b.GetDeb() - deb);
}

void XPlan::Init(const XPoint3& P, const PVec3& e1, const PVec3& e2)
{
    Init(P, e1.GetVecteur(P), e2.GetVecteur(P));
}

void XPlan::Init(const XPoint3& P, const XVecteur3& v, const PVec3& e)
{
    Init(P, v, e.GetVecteur(P));
}

void XPlan::Init(const XPoint3& P1, const XPoint3& P2, const PVec3& e)
{
    // P1 serves as base for both vectors: the edge to P2 and the observer's vector.
    Init(P1, P2 - P1, e.GetVecteur(P1));
}

void XPlan::Init(const XVecteur3& u, const XVecteur3& w, const PVec3& e)
{
    // Two vectors fix an orientation but no position, so the observer has to supply the point. A
    // direction or a null observer falls back to Init().
    if (e.IsPoint()) Init(e.GetXPoint(), u, w);
    else Init();
}

void XPlan::Init(const XVecteur3& v, const PVec3& e1, const PVec3& e2)
{
    if (e1.IsPoint()) {
        const XPoint3 E = e1.GetXPoint();
        Init(E, e2.GetVecteur(E), v);
    } else if (e1.IsVecteur()) {
        // With e1 a direction, the position can only come from e2, which the form above checks.
        // The vectors then arrive as (v, e1), whereas a point in e1 gives (e2, v), so swapping the
        // two observers also swaps the vectors.
        Init(v, e1.GetXVecteur(), e2);
    } else {
        Init();
    }
}

void XPlan::Init(const PVec3& e1, const PVec3& e2, const PVec3& e3)
{
    if (e1.IsVecteur()) {
        // Each direction found moves the search for a point to the next observer. Three directions
        // therefore end in Init(), while two directions and then a point build the plane at e3.
        Init(e1.GetXVecteur(), e2, e3);
    } else if (e1.IsPoint()) {
        const XPoint3 E = e1.GetXPoint();
        Init(E, e2.GetVecteur(E), e3.GetVecteur(E));
    } else {
        Init();
    }
}

void XPlan::Init(const XPoint3& P, const PVec3& e) { Init(P, e.GetVecteur(P)); }

void XPlan::Init(const XPoint3& P1, const XPoint3& P2, const PVec3& e, const XPoint3& Q1,
                 const XPoint3& Q2, int32_t voulu)
{
    // The order counts: the plane must exist before it is oriented, and each later call works on
    // the plane left by the one before it.
    Init(P1, P2, e);
    Orienter(Q1, voulu);
    Orienter(Q2, voulu);
    AjusterVI(P1);
    AjusterVI(P2);
}

int16_t XPlan::Sens(const PVec3& e) const
{
    if (e.IsPoint()) return Sens(e.GetXPoint());
    if (e.IsVecteur()) return Sens(e.GetXVecteur());
    return 0;
}

int32_t XPlan::Voir(const PVec3& e) const { return ReponseDuSens(Sens(e)); }

// The side is worked out first and only that number is passed on, so a null observer hands over 0.
void XPlan::Orienter(const PVec3& e, int32_t voulu) { Orienter(Sens(e), voulu); }

void XPlan::Orienter(const BipO& b, int32_t voulu)
{
    Orienter(b.GetDeb(), voulu);
    Orienter(b.GetFin(), voulu);
}

void XPlan::MakeVisi(const PVec3& e) { MakeVisi(Sens(e)); }

void XPlan::MakeCach(const PVec3& e) { MakeCach(Sens(e)); }

void XPlan::MakeVisi(const BipO& b)
{
    MakeVisi(b.GetDeb());
    MakeVisi(b.GetFin());
}

void XPlan::MakeCach(const BipO& b)
{
    MakeCach(b.GetDeb());
    MakeCach(b.GetFin());
}

void XPlan::AjusterVI(const BipO& b)
{
    AjusterVI(b.GetDeb());
    AjusterVI(b.GetFin());
}

void XPlan::AjusterCA(const BipO& b)
{
    AjusterCA(b.GetDeb());
    AjusterCA(b.GetFin());
}

// --- LPlan: the same forms on the observer's and the bi-point's integers ---

void LPlan::Init(const BipO& a, const BipO& b)
{
    const Point3 deb = a.GetLDeb();
    // Only the beginning of b is used; its far end has no effect on the plane.
    Init(deb, a.GetLVec(), b.GetLDeb() - deb);
}

void LPlan::Init(const Point3& P, const PVec3& e1, const PVec3& e2)
{
    Init(P, e1.GetVecteur(P), e2.GetVecteur(P));
}

void LPlan::Init(const Point3& P, const Vecteur3& v, const PVec3& e) { Init(P, v, e.GetVecteur(P)); }

void LPlan::Init(const Point3& P1, const Point3& P2, const PVec3& e)
{
    Init(P1, P2 - P1, e.GetVecteur(P1));
}

void LPlan::Init(const Vecteur3& u, const Vecteur3& w, const PVec3& e)
{
    if (e.IsPoint()) Init(e.GetLPoint(), u, w);
    else Init();
}

void LPlan::Init(const Vecteur3& v, const PVec3& e1, const PVec3& e2)
{
    if (e1.IsPoint()) {
        const Point3 E = e1.GetLPoint();
        Init(E, e2.GetVecteur(E), v);
    } else if (e1.IsVecteur()) {
        Init(v, e1.GetLVecteur(), e2);
    } else {
        Init();
    }
}

void LPlan::Init(const PVec3& e1, const PVec3& e2, const PVec3& e3)
{
    if (e1.IsVecteur()) {
        Init(e1.GetLVecteur(), e2, e3);
    } else if (e1.IsPoint()) {
        const Point3 E = e1.GetLPoint();
        // Both vectors are taken at E, the position of e1, which becomes the plane's point.
        Init(E, e2.GetVecteur(E), e3.GetVecteur(E));
    } else {
        Init();
    }
}

void LPlan::Init(const Point3& P, const PVec3& e) { Init(P, e.GetVecteur(P)); }

void LPlan::Init(const Point3& P1, const Point3& P2, const PVec3& e, const Point3& Q1,
                 const Point3& Q2, int32_t voulu)
{
    Init(P1, P2, e);
    Orienter(Q1, voulu);
    Orienter(Q2, voulu);
    AjusterVI(P1);
    AjusterVI(P2);
}

int16_t LPlan::Sens(const PVec3& e) const
{
    if (e.IsPoint()) return Sens(e.GetLPoint());
    if (e.IsVecteur()) return Sens(e.GetLVecteur());
    return 0;
}

void LPlan::Orienter(const BipO& b, int32_t voulu)
{
    // The far end is handled on the plane as the first call left it.
    Orienter(b.GetLDeb(), voulu);
    Orienter(b.GetLFin(), voulu);
}

void LPlan::MakeVisi(const BipO& b)
{
    MakeVisi(b.GetLDeb());
    MakeVisi(b.GetLFin());
}

void LPlan::MakeCach(const BipO& b)
{
    MakeCach(b.GetLDeb());
    MakeCach(b.GetLFin());
}

void LPlan::AjusterVI(const BipO& b)
{
    AjusterVI(b.GetXDeb());
    AjusterVI(b.GetXFin());
}

void LPlan::AjusterCA(const BipO& b)
{
    AjusterCA(b.GetXDeb());
    AjusterCA(b.GetXFin());
}
