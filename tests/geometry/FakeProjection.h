// Small projections for the geometry tests; the real family is the views
// library's.
//
// FakeProjectionPlan maps (x, y, z) to (x, y), as a plan view does.
// FakeServiceProjection stands for the views' parallel projection service
// while it lives: it projects along dir onto the plane through the target,
// on the frame the axonometric projection builds (first axis (0, 0, 1) x dir,
// or (+-1, 0, 0) with the sign of dir.z when dir is vertical; second axis
// dir x first), and counts its calls.
#pragma once

#include "fakes/ProjectionFake.h"
#include "geometry/Projection.h"

class FakeProjectionPlan final : public ProjectionFake {
public:
    XPoint2 Projette(const XPoint3& P) override
    {
        ++appels;
        return XPoint2(P.x, P.y);
    }
    int appels = 0;
};

// Maps (x, y, z) to (x + z, y - 2 z): a skewed view, so that the projected
// rectangle of a box depends on all eight corners.
class FakeProjectionOblique final : public ProjectionFake {
public:
    XPoint2 Projette(const XPoint3& P) override { return XPoint2(P.x + P.z, P.y - 2.0 * P.z); }
};

class FakeServiceProjection final : public ServiceProjection {
public:
    FakeServiceProjection() : previous_(GetServiceProjection()) { SetServiceProjection(this); }
    ~FakeServiceProjection() override { SetServiceProjection(previous_); }
    FakeServiceProjection(const FakeServiceProjection&) = delete;
    FakeServiceProjection& operator=(const FakeServiceProjection&) = delete;

    void ProjetteAxo(const XVecteur3& dir, const XPoint3& cible, const XPoint3* pts, XPoint2* out,
                     int32_t n) override
    {
        ++appels;
        XVecteur3 X = XVecteur3(0.0, 0.0, 1.0) ^ dir;
        if (X.x == 0.0 && X.y == 0.0 && X.z == 0.0) X = XVecteur3(dir.z >= 0.0 ? 1.0 : -1.0, 0.0, 0.0);
        XVecteur3 Y = dir ^ X;
        X.Normer(1.0);
        Y.Normer(1.0);
        for (int32_t i = 0; i < n; ++i) {
            const XVecteur3 d = pts[i] - cible;
            out[i] = XPoint2(d * X, d * Y);
        }
    }

    void SaisieAxo(const XVecteur3& dir, const XPoint3& cible, const XPoint2* pts, XPoint3* out,
                   int32_t n) override
    {
        ++appels;
        XVecteur3 X = XVecteur3(0.0, 0.0, 1.0) ^ dir;
        if (X.x == 0.0 && X.y == 0.0 && X.z == 0.0) X = XVecteur3(dir.z >= 0.0 ? 1.0 : -1.0, 0.0, 0.0);
        XVecteur3 Y = dir ^ X;
        X.Normer(1.0);
        Y.Normer(1.0);
        for (int32_t i = 0; i < n; ++i)
            out[i] = cible + X * pts[i].x + Y * pts[i].y;
    }

    int appels = 0;

private:
    ServiceProjection* previous_;
};
