// The view projection as the geometry kernel sees it.
//
// The projection family (plan, axonometric, conic views) belongs to the views
// library, which stands above the kernel. The kernel only needs two things of
// it, declared here and built by the views library:
//
// - `Projection::Projette`, the 2D view coordinates of a database point, for
//   the projected rectangle of a box. `Projection` is the base class of the
//   family; the views library derives every projection from it.
// - a parallel projection made for a moment on the stack (`ProjectionAxo`
//   aimed along a direction at a point, with its work plane through that
//   point), for the angle of three points in space. The views library
//   installs a ServiceProjection at launch that makes one.
#pragma once

#include <cstdint>

#include "geometry/PtVecX2.h"
#include "geometry/PtVecX3.h"

class Projection {
public:
    virtual ~Projection();

    // The 2D coordinates of P in the view: P brought onto the projection
    // plane, expressed in that plane's frame, then turned by the view's
    // rotation when the projection has one.
    virtual XPoint2 Projette(const XPoint3& P) = 0;

protected:
    Projection() = default;
    Projection(const Projection&) = default;
    Projection& operator=(const Projection&) = default;
};

class ServiceProjection {
public:
    virtual ~ServiceProjection() = default;

    // Projects the n points pts into out with a parallel projection made as
    // `ProjectionAxo::Init(dir, cible)` followed by
    // `InitTravail(cible, dir)`: out[i] = Projette(pts[i]). Its projection
    // plane passes through cible with normal dir; its first axis is
    // (0, 0, 1) x dir, or the x axis when dir is vertical, its second axis
    // dir x first.
    virtual void ProjetteAxo(const XVecteur3& dir, const XPoint3& cible,
                             const XPoint3* pts, XPoint2* out, int32_t n) = 0;

    // The way back through the same projection: out[i] is the point of the
    // work plane (through cible, normal dir) that shows at pts[i], as
    // `Projection::Saisie` gives it.
    virtual void SaisieAxo(const XVecteur3& dir, const XPoint3& cible,
                           const XPoint2* pts, XPoint3* out, int32_t n) = 0;
};

// The service in use, or null while the views library has not installed
// one. The object stays owned by the caller; nullptr removes it.
ServiceProjection* GetServiceProjection();
void SetServiceProjection(ServiceProjection* service);
