// The curvilinear (spherical) perspective: a point is carried along its ray
// from the eye onto the view sphere (centre the eye, radius the distance to
// the target), then straight onto the picture along the sight. Straight
// segments image as curves; they are drawn as polylines cut as finely as the
// precision asks.
#pragma once

#include <cstdint>

#include "views/PConique.h"

// How finely a curved image is cut: an angle limit (radians, at least 0.02)
// and a size limit (database units, at least 1). A plain value.
class PreciCurv {
public:
    static constexpr double kAngleMin = 0.02;
    static constexpr double kTailleMin = 1.0;

    PreciCurv() { Init(); }
    PreciCurv(const PreciCurv& p) { Init(p); }
    PreciCurv& operator=(const PreciCurv& p) {
        Init(p);
        return *this;
    }

    void Init(double angle, double taille);
    void Init() { Init(3.0, 1000.0); }
    void Init(const PreciCurv& p) { Init(p.fLimAngle, p.fLimTaille); }
    void SetLimAngle(double x);
    void SetLimTaille(double x);
    double GetLimAngle() const { return fLimAngle; }
    double GetLimTaille() const { return fLimTaille; }

    // How many points represent the segment a-b seen from the eye: the
    // smaller of the counts asked by the angle under which it is seen and
    // by its length; 2 for a segment shorter than 1 or seen under less than
    // 0.02 radian.
    int32_t GetNbCoupe(const XPoint3& a, const XPoint3& b, const XPoint3& oeil) const;

private:
    double fLimAngle = 3.0;
    double fLimTaille = 1000.0;
};

class PCurviligne : public PConique {
public:
    PCurviligne() { Init(); }

    // PConique::Init, type 5, curvilinear; R = 0, default precision, S = 0.
    void Init();
    void Init(const XPoint3& observateur, const XPoint3& cible);
    void Init(const XPoint3& observateur, const XPoint3& cible, const PreciCurv& precision);
    void NProj(const XPoint3& observateur, const XPoint3& cible) override;
    void SetPrec(const PreciCurv& precision) { fPrec = precision; }
    const PreciCurv& GetPrec() const { return fPrec; }

    // The precision's count, held between 2 and max (2 when max is below 2).
    int32_t GetNbPoint(const XPoint3& a, const XPoint3& b, int32_t max) override;
    // The ray from the eye towards P meets the view sphere; that point is
    // carried onto the picture along the sight.
    XPoint3 DeplaceProj(const XPoint3& P) override;
    // Back from the picture: the sight line through P meets the view sphere
    // (the nearer crossing, or the point nearest the eye when it misses);
    // the ray from the eye through that point meets the work plane.
    XPoint3 DeplaceTravail(const XPoint3& P) override;

    double GetRayon() const { return fR; }
    XVecteur3 GetVisee() const { return fS; }

private:
    PreciCurv fPrec;
    double fR = 0.0;
    XVecteur3 fS;
};
