/*
 * Finds where two elements, each a segment or a circle, cross. The dispatcher checks the pointers
 * and type codes, then casts for the worker of that pair; a circle given before a segment is
 * swapped so that one worker serves both orders. Where two crossings are possible, the worker
 * reads the output point as the reference before overwriting it, so the caller must fill it first.
 */
#include "elements/IntersectionElement.h"

#include <cmath>

#include "database/ElemBase.h"
#include "elements/Cercle.h"
#include "elements/Segment3.h"
#include "geometry/Intersection.h"
#include "geometry/Plan.h"
#include "geometry/Projection.h"

namespace {

// Of two candidates, the one nearer the reference; the second on a tie.
const XPoint3& PlusPres(const XPoint3& reference, const XPoint3& q0, const XPoint3& q1) {
    return Distance(reference, q1) > Distance(reference, q0) ? q0 : q1;
}

}  // namespace

namespace kiv::elements {

int16_t IntersectionElement(ElemBase* a, ElemBase* b, XPoint3* p) {
    if (a == nullptr || b == nullptr || p == nullptr)
        return -1;
    const int32_t ta = a->GetType();
    const int32_t tb = b->GetType();
    constexpr int32_t seg = ElemType::kSegment3;
    constexpr int32_t cer = ElemType::kCercle;
    if (ta == seg && tb == seg)
        return IntersectionSegSeg(*static_cast<Segment3*>(a), *static_cast<Segment3*>(b), p);
    if (ta == seg && tb == cer)
        return IntersectionSegCer(*static_cast<Segment3*>(a), *static_cast<Cercle*>(b), p);
    if (ta == cer && tb == seg)
        return IntersectionSegCer(*static_cast<Segment3*>(b), *static_cast<Cercle*>(a), p);
    if (ta == cer && tb == cer)
        return IntersectionCerCer(*static_cast<Cercle*>(a), *static_cast<Cercle*>(b), p);
    return -1;
}

int16_t IntersectionSegSeg(Segment3& s1, Segment3& s2, XPoint3* p) {
    const XPoint3 A1 = s1.GetPt1();
    const XPoint3 A2 = s1.GetPt2();
    const XPoint3 B1 = s2.GetPt1();
    const XPoint3 B2 = s2.GetPt2();
    const XVecteur3 D1 = A2 - A1;
    const XVecteur3 D2 = B2 - B1;
    // K is perpendicular to both lines and null when they are parallel.
    XVecteur3 K = D2 ^ D1;
    K.Diminuer();
    if (K.SomXYZPlus() == 0.0)
        return -1;
    XPlan plan;
    // This plane holds the second line and the common perpendicular, so the first line meets it at
    // its point nearest the second. With the x axis first and a line along y through (2,0,5)
    // second, the plane is x = 2 and the answer (2,0,0).
    plan.Init(B1, D2, K);
    XPoint3 q;
    if (!plan.Intersec(A1, A2, q))
        return -1;
    *p = q;
    return 0;
}

int16_t IntersectionSegCer(Segment3& s, Cercle& c, XPoint3* p) {
    ServiceProjection* projection = GetServiceProjection();
    if (projection == nullptr)
        return -1;
    XPoint3 C;
    c.GetCentre(C);
    const XVecteur3 N = c.GetNormal(0);
    const double R = c.GetRayon();
    // The centre is projected with the two ends so that all three share one 2D frame.
    const XPoint3 pts[3] = {C, s.GetPt1(), s.GetPt2()};
    XPoint2 plan[3];
    projection->ProjetteAxo(N, C, pts, plan, 3);
    XPoint2 croisements2[2];
    const int16_t n = IntersectionCercleDroite(&plan[1], &plan[2], &plan[0], R, croisements2);
    if (n < 1 || n > 2)
        return -1;
    XPoint3 croisements[2];
    projection->SaisieAxo(N, C, croisements2, croisements, n);
    *p = n == 1 ? croisements[0] : PlusPres(*p, croisements[0], croisements[1]);
    return 0;
}

int16_t IntersectionCerCer(Cercle& c1, Cercle& c2, XPoint3* p) {
    XPoint3 O1, O2;
    c1.GetCentre(O1);
    c2.GetCentre(O2);
    const XVecteur3 N1 = c1.GetNormal(0);
    const XVecteur3 N2 = c2.GetNormal(0);
    const double R1 = c1.GetRayon();
    const double R2 = c2.GetRayon();
    // Written as negated "less than" tests so that a NaN is refused too.
    if (!((N1 ^ N2).Norme() < 1e-5) || !(std::fabs(N1 * (O2 - O1)) < 1e-5))
        return -1;
    XPoint3 points[2];
    const int16_t n = IntersectionCercleCercle(O1, R1, N1, O2, R2, points);
    if (n == 2) {
        *p = PlusPres(*p, points[0], points[1]);
        return 0;
    }
    if (n == 1)
        *p = points[0];
    return -1;
}

}  // namespace kiv::elements
