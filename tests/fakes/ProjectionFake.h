// A projection base for test fakes: the moves and counts a projection must
// give, as plainly as possible (every point is its own image, segments image
// straight). A fake overrides Projette or a move for what its test shows.
#pragma once

#include "geometry/Projection.h"

class ProjectionFake : public Projection {
public:
    void NProj(const XPoint3&, const XPoint3&) override {}
    XPoint3 GetObsClic() override { return XPoint3(0.0, 0.0, 0.0); }
    XPoint3 DeplaceProj(const XPoint3& P) override { return P; }
    XPoint3 DeplaceTravail(const XPoint3& P) override { return P; }
    int32_t GetNbPoint(const XPoint3&, const XPoint3&, int32_t) override { return 2; }
    int32_t GetNombrePoint(const XPoint3*, int32_t) override { return 2; }
    bool EstACouper(const XPoint3*) override { return false; }
    XDroite GetAxeVisee(const XPoint3& P) override {
        XDroite d;
        d.Init(P, XVecteur3(0.0, 0.0, 0.0));
        return d;
    }
};
