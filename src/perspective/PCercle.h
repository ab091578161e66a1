// PCercle: a circle, or an arc of it, of the perspective engine.
//
// The point at angle a is centre + cos a x horizontal axis + sin a x vertical
// axis. Angular positions ("coefficients") are fixed-point: one full turn is
// 1048576000. Arc kinds: 0 whole circle; 1 internal arc, the positions c with
// start <= c <= end; 2 external arc, the positions c < start or c > end.
#pragma once

#include <cstdint>

#include "geometry/Envelope.h"
#include "geometry/Plan.h"
#include "geometry/PtVecX3.h"
#include "perspective/PGeo.h"

class CoupSeg;

class PCercle : public PGeo {
public:
    static constexpr int32_t kTourComplet = 1048576000;
    static constexpr int32_t kEntier = 0;
    static constexpr int32_t kArcInterne = 1;
    static constexpr int32_t kArcExterne = 2;

    PCercle() = default;
    PCercle(const PCercle& c) = default;
    PCercle& operator=(const PCercle& c) = default;

    // Centre zero, radius 0, null vectors, whole circle (arc positions kept).
    void Init();
    // Centre c, normal n (as given), radius r; whole circle.
    void Init(const XPoint3& c, const XVecteur3& n, double r);
    // The circle through three points; an empty circle (centre a, radius 0)
    // when they are aligned.
    void Init(const XPoint3& a, const XPoint3& b, const XPoint3& c);
    // The circle through a, b and m, then the arc from a to b through m.
    void InitArc(const XPoint3& a, const XPoint3& b, const XPoint3& m);
    void Init(const PCercle& c) { *this = c; }
    // Centre of the circle through a, b, c; false (centre a) when aligned.
    static bool GetCentre(const XPoint3& a, const XPoint3& b, const XPoint3& c, XPoint3& centre);

    // The arc with ends a and b through m (anomaly 784 and a whole circle
    // when the ends have the same position).
    void SetCoupe(const XPoint3& a, const XPoint3& m, const XPoint3& b);
    void SetEntier() { fType = kEntier; }
    void SetArcInterne(int32_t debut, int32_t fin) {
        fDebut = debut;
        fFin = fin;
        fType = kArcInterne;
    }
    void SetArcExterne(int32_t debut, int32_t fin) {
        fDebut = debut;
        fFin = fin;
        fType = kArcExterne;
    }

    double GetRayon() const { return fRayon; }
    XPoint3 GetCentre() const { return fCentre; }
    XVecteur3 GetNormal() const { return fNormal; }
    XVecteur3 GetHoriz() const { return fHoriz; }
    XVecteur3 GetVertic() const { return fVertic; }
    int32_t GetDebut() const { return fDebut; }
    int32_t GetFin() const { return fFin; }
    int32_t GetTypeArc() const { return fType; }
    void GetPlan(XPlan& p) const { p.Init(fCentre, fNormal); }
    bool EstVide() const { return fRayon == 0; }

    // Angle to position (truncated toward zero) and back.
    static int32_t GetCoeff(double angle);
    static double GetAngle(int32_t coeff);
    // Angle in [0, 2 pi) and position of the circle point nearest to p.
    double GetAngle(const XPoint3& p) const;
    int32_t GetCoeff(const XPoint3& p) const { return GetCoeff(GetAngle(p)); }
    XPoint3 GetPoint(double angle) const;
    XPoint3 GetPointCoeff(int32_t coeff) const { return GetPoint(GetAngle(coeff)); }

    // Nearest point of the whole circle.
    XPoint3 Projette(const XPoint3& p) const;
    bool EstDansArc(const XPoint3& p) const;
    // Nearest point of the circle or arc.
    XPoint3 GetProche(const XPoint3& p) const;
    XPoint3 GetMilieuArc() const;
    XPoint3 GetCentreArc() const;
    Envelope GetVolume() const;

    // Points where the whole circle (the arc) meets a plane: 0, 1 or 2.
    int32_t CoupeEntier(const XPlan& pl, XPoint3* out) const;
    int32_t Coupe(const XPlan& pl, XPoint3* out) const;
    int32_t Coupe(const XPlan& pl, double* angles) const;

    // Angular cut records and the answer of the circle against a plane. They
    // fill segment cut records and are built with them.
    void Coupe(const XPlan& pl, CoupSeg& coup) const;
    void GetCoupInterne(CoupSeg& coup) const;
    int32_t Voir(const XPlan& pl) const;

private:
    XPoint3 PointCoeffArc(int32_t coeff) const;

    XPoint3 fCentre;
    double fRayon = 0;
    XVecteur3 fNormal;
    XVecteur3 fVertic;
    XVecteur3 fHoriz;
    int32_t fDebut = 0;
    int32_t fFin = 0;
    int32_t fType = kEntier;
};

// The circle's envelope added to an envelope.
void AjouteEnvelope(Envelope& e, const PCercle& c);
