// Envelope: the bounding volume of a set of geometry.
//
// An axis-aligned box with its centre, half-diagonal and enclosing radius,
// plus three special states coded in the radius: -3 new (never filled), -2
// full (contains everything), -1 empty (contains nothing). Radius 0 is a
// single point, above 0 a volume. In the special states the points and the
// half-diagonal are (0, 0, 0).
#pragma once

#include <cstdint>

#include "geometry/PtVecX3.h"

class XPlan;

class Envelope : public PVX {
public:
    static constexpr double kNouvelle = -3;
    static constexpr double kPleine = -2;
    static constexpr double kVide = -1;

    Envelope() { Init(); }
    Envelope(const Envelope& e) = default;
    Envelope& operator=(const Envelope& e) = default;

    // --- setting ---
    void Init() { Etat(kNouvelle); }
    void SetNouvelle() { Etat(kNouvelle); }
    void InitVide() { Etat(kVide); }
    void InitPleine() { Etat(kPleine); }
    void Init(const XPoint3& P);
    // lo and hi are used as passed: the caller orders them.
    void InitMinMax(const XPoint3& lo, const XPoint3& hi);
    void Init(const XPoint3& P, const XPoint3& Q);
    void Init(int32_t n, const XPoint3* pts);
    // The box of a sphere: delta (r, r, r), radius r.
    void Init(const XPoint3& c, double r);
    void Init(const Envelope& e) { *this = e; }

    // --- growing ---
    void Ajoute(const XPoint3& P);
    void Ajoute(const XPoint3& P, const XPoint3& Q);
    void Ajoute(const XPoint3* seg) { Ajoute(seg[0], seg[1]); }
    void Ajoute(int32_t n, const XPoint3* pts);
    void AjouteMinMax(const XPoint3& lo, const XPoint3& hi);
    void Ajoute(const Envelope& e);
    // Gives a flat or linear box a volume: +-1000 on every axis of no extent.
    void Gonfle();

    // --- states ---
    bool EstNouvelle() const { return fRayon == kNouvelle; }
    bool EstPleine() const { return fRayon == kPleine; }
    bool EstVide() const { return fRayon == kVide; }
    bool EstPoint() const { return fRayon == 0; }
    bool EstVolume() const { return fRayon > 0; }
    bool EstPrete() const { return fRayon >= 0; }
    bool EstLimite() const { return fRayon >= 0 || fRayon == kVide; }

    // --- reading and testing ---
    XPoint3 GetCentre() const { return fCentre; }
    XPoint3 GetMax() const { return fMax; }
    XPoint3 GetMin() const { return fMin; }
    XVecteur3 GetDelta() const { return fDelta; }
    // -1 for empty, 0 for full and new, otherwise the radius.
    double GetRayon() const;
    bool Contient(const XPoint3& P) const;
    // The four corners at min z (at max z), counter-clockwise from (min x, min y).
    void GetBas(XPoint3* quatre) const;
    void GetHaut(XPoint3* quatre) const;
    void GetBasHaut(XPoint3* bas, XPoint3* haut) const {
        GetBas(bas);
        GetHaut(haut);
    }
    // The plane's answer for the centre: full '__PA', empty or new '__CA'.
    int32_t VisibleCentral(const XPlan& pl) const;
    // The side of the whole box: '__VI' or '__CA' when it lies wholly on one
    // side, '__PA' when the plane cuts or touches it.
    int32_t VisibleGlobal(const XPlan& pl) const;

private:
    void Etat(double rayon);

    XPoint3 fCentre;
    XPoint3 fMax;
    XPoint3 fMin;
    XVecteur3 fDelta;
    double fRayon = kNouvelle;
};
