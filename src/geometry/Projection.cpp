/*
 * Gives the behaviour shared by the view projections: a point is moved by the kind's own
 * DeplaceProj, read as (u, v) in the projection plane, then turned and shifted if that is switched
 * on. Projetter repeats this along a segment to make a polyline. The file also keeps the single
 * pointer to the installed projection service.
 */
#include "geometry/Projection.h"

#include <cmath>

namespace {
ServiceProjection* gServiceProjection = nullptr;
}

Projection::~Projection() = default;

void Projection::Init()
{
    fProj.Init();
    fTravail.Init();
    fType = kRien;
    fAxo = 0;
    fConique = 0;
    fCurviligne = 0;
    // Clearing the flag is enough: the old shift and angle remain stored but Projette ignores
    // them.
    fDepRot = 0;
}

XPoint3 Projection::BDDToProj2Z0(const XPoint3& P)
{
    const XPoint2 q = fProj.Converti(DeplaceProj(P));
    return XPoint3(q.x, q.y, 0.0);
}

PVec3 Projection::GetObs()
{
    PVec3 obs;
    obs.Init();
    return obs;
}

XPoint2 Projection::Projette(const XPoint3& P)
{
    XPoint2 q = fProj.Converti(DeplaceProj(P));
    if (fDepRot != 0) DoDepRot(q);
    return q;
}

XPoint3 Projection::DeProjette(const XPoint2& p)
{
    return fProj.Converti(p);
}

bool Projection::IsVerticale()
{
    return fType == kProjZ;
}

TMatrice4 Projection::GetMatrice()
{
    return TMatrice4();
}

void Projection::SetDepRot(const XVecteur2& deplacement, double angle)
{
    fDeplacement = deplacement;
    fAngle = angle;
    fDepRot = 1;
}

void Projection::DoDepRot(XPoint2& p) const
{
    const double c = std::cos(fAngle);
    const double s = std::sin(fAngle);
    // Both results need the original p.x, hence the temporaries. A quarter turn with shift (10, 0)
    // takes (1, 0) to (10, 1).
    const double x = c * p.x - s * p.y + fDeplacement.x;
    const double y = s * p.x + c * p.y + fDeplacement.y;
    p.x = x;
    p.y = y;
}

void Projection::GetPlanTravail(XPoint3& origine, XVecteur3& normale) const
{
    origine = fTravail.GetOrigine();
    normale = fTravail.GetNormal();
}

void Projection::GetPlanProj(XPoint3& origine, XVecteur3& normale) const
{
    origine = fProj.GetOrigine();
    normale = fProj.GetNormal();
}

int32_t Projection::Projetter(const XPoint3& a, const XPoint3& b, XPoint2* out, int32_t max)
{
    if (out == nullptr || max < 2) return 0;
    int32_t n = GetNbPoint(a, b, max);
    // The count is the caller's room at most, whatever a kind answers.
    if (n < 2) n = 2;
    if (n > max) n = max;
    out[0] = Projette(a);
    if (n > 2) {
        // The steps are equal in space, not in the image: n = 5 advances by a quarter of the
        // segment.
        const XVecteur3 pas = (b - a) / static_cast<double>(n - 1);
        XPoint3 q = a;
        for (int32_t k = 1; k <= n - 2; ++k) {
            q = q + pas;
            out[k] = Projette(q);
        }
    }
    // The last point is projected from b itself, so rounding in the accumulated steps cannot move
    // the end.
    out[n - 1] = Projette(b);
    return n;
}

ServiceProjection* GetServiceProjection()
{
    return gServiceProjection;
}

void SetServiceProjection(ServiceProjection* service)
{
    gServiceProjection = service;
}
