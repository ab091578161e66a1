// The conic projections: every point is carried towards the observer's eye
// E onto the projection plane (the picture), which passes through the target
// with normal E - target.
//
//   PConique           the shared base of the conic family.
//   ProjectionConique  the conic perspective of the views.
//   ProjPhoto          a perspective whose eye is moved back along the sight.
//   PCurviligne        a spherical perspective (PCurviligne.h).
//
// A point the perspective cannot place is reported to the perspective
// engine's report and answered with a point all the same.
#pragma once

#include <cstdint>

#include "geometry/Projection.h"
#include "views/ProjectionVisee.h"

class PConique : public Projection, public ProjectionVisee {
public:
    // Base Init, type 1, conic; the eye at the projection plane's origin,
    // D = 0.
    void Init();

    // The eye as a point observer.
    PVec3 GetObs() override;
    XPoint3 GetObsClic() override { return fOeil; }
    // The half-line from the eye through P.
    XDroite GetAxeVisee(const XPoint3& P) override;
    int32_t GetNbPoint(const XPoint3&, const XPoint3&, int32_t) override { return 2; }
    // GetNbPoint of pts[0]-pts[1], through the kind's own count.
    int32_t GetNombrePoint(const XPoint3* pts, int32_t max) override;
    // Only a curvilinear projection cuts: true when one of the edges 0-1,
    // 1-2, 2-3, 3-0 images as more than a straight piece.
    bool EstACouper(const XPoint3* quad) override;
    bool IsVerticale() override { return false; }

    // The cone from the eye through P.
    Viseur GetViseur(const XPoint3& P, double largeur) override;
    // The cone from the eye through DeplaceProj (P).
    Viseur GetViseurProj(const XPoint3& P, double largeur) override;
    // a and b are not needed: the cone from the eye is unbounded.
    Viseur GetViseurProj(const XPoint3& P, double largeur, const XPoint3&, const XPoint3&) override {
        return GetViseurProj(P, largeur);
    }

    XPoint3 GetOeil() const { return fOeil; }
    // The projection plane's value at the eye (1000 times its distance).
    double GetValeurOeil() const { return fD; }

protected:
    PConique() { Init(); }
    // Plane through the target with normal observer - target, the eye and
    // its value.
    void Viser(const XPoint3& observateur, const XPoint3& cible);

    XPoint3 fOeil;
    double fD = 0.0;
};

class ProjectionConique : public PConique {
public:
    ProjectionConique() { Init(); }

    void Init();
    void Init(const XPoint3& observateur, const XPoint3& cible);
    // New plane, eye and value; the type and the work plane are kept.
    void NProj(const XPoint3& observateur, const XPoint3& cible) override;

    // The central projection: E + k (P - E) with k = D / (D - d), d the
    // plane's value at P. A point on the picture is its own image; a point
    // in the eye's plane gives the target (anomaly 443); |k| is held to 1000
    // (anomaly 930). A point behind the eye images beyond the target.
    XPoint3 DeplaceProj(const XPoint3& P) override;
    // Where the line through P and the eye meets the work plane.
    XPoint3 DeplaceTravail(const XPoint3& P) override { return fTravail.Projette(P, fOeil); }

    static constexpr double kRapportMax = 1000.0;
};

class ProjPhoto : public PConique {
public:
    ProjPhoto() { Init(); }

    // PConique::Init, type 4, no step.
    void Init();
    void Init(const XPoint3& observateur, const XPoint3& cible, double pas);
    // With the current step.
    void Init(const XPoint3& observateur, const XPoint3& cible) { Init(observateur, cible, fPas); }
    void NProj(const XPoint3& observateur, const XPoint3& cible) override;

    // Moves the eye back by x along the sight: the shift is E - target at
    // length x, the moved eye E - shift.
    void Reculer(double x);

    // Where the line through P + shift and the eye meets the picture.
    XPoint3 DeplaceProj(const XPoint3& P) override { return fProj.Projette(P + fDecalage, fOeil); }
    // Where the line through P - shift and the moved eye meets the work
    // plane.
    XPoint3 DeplaceTravail(const XPoint3& P) override { return fTravail.Projette(P - fDecalage, fOeilRecule); }

    double GetPas() const { return fPas; }
    XVecteur3 GetDecalage() const { return fDecalage; }
    XPoint3 GetOeilRecule() const { return fOeilRecule; }

private:
    double fPas = 0.0;
    XVecteur3 fDecalage;
    XPoint3 fOeilRecule;
};
