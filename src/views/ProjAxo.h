// The parallel projections: every point is carried along one fixed sight
// direction d (from the target towards the observer, not normalised) onto
// the projection plane.
//
//   ProjRien       the null projection: every point is its own image.
//   ProjAxo        the shared base of the parallel family.
//   ProjectionAxo  aimed from an observer at a target: the axonometric views,
//                  and the short-lived projections along a direction.
//   ProjX, ProjY   elevations along the world axes.
//   ProjZ          the plan view.
//   ProjXY         a horizontal view.
//   ProjPara       an oblique view from drawn axis angles (ProjPara.h).
//
// Each family root also gives the sight volumes of picking
// (ProjectionVisee): the null projection the base point sight, the parallel
// family an infinite prism along d.
#pragma once

#include <cstdint>

#include "geometry/Projection.h"
#include "geometry/Triedre.h"
#include "views/ProjectionVisee.h"

class PrmParal;

class ProjRien : public Projection, public ProjectionVisee {
public:
    ProjRien() = default;

    // Nothing to do: the state is the base's initial one.
    void Init() {}

    XPoint3 BDDToProj2Z0(const XPoint3& P) override { return P; }
    void NProj(const XPoint3&, const XPoint3&) override {}
    XPoint3 GetObsClic() override { return XPoint3(0.0, 0.0, 0.0); }
    XPoint3 DeplaceProj(const XPoint3& P) override { return P; }
    XPoint3 DeplaceTravail(const XPoint3& P) override { return P; }
    int32_t GetNbPoint(const XPoint3&, const XPoint3&, int32_t) override { return 2; }
    int32_t GetNombrePoint(const XPoint3*, int32_t) override { return 2; }
    bool EstACouper(const XPoint3*) override { return false; }
    // A line through P with a null direction.
    XDroite GetAxeVisee(const XPoint3& P) override;
    bool IsVerticale() override { return false; }

    // The base point sight at P, for both: nothing is moved.
    Viseur GetViseur(const XPoint3& P, double largeur) override { return Ponctuel(P, largeur); }
    Viseur GetViseurProj(const XPoint3& P, double largeur) override { return Ponctuel(P, largeur); }
    Viseur GetViseurProj(const XPoint3& P, double largeur, const XPoint3&, const XPoint3&) override {
        return GetViseurProj(P, largeur);
    }
};

class ProjAxo : public Projection, public ProjectionVisee {
public:
    // Base Init, type 2, parallel, d = (0, 0, -1).
    void Init();

    // The point of the work plane on the line through P along d.
    XPoint3 DeplaceTravail(const XPoint3& P) override { return fTravail.Projette(P, fDir); }
    // The direction d.
    PVec3 GetObs() override;
    // The target plus d.
    XPoint3 GetObsClic() override { return GetCible() + fDir; }
    // The line through P along d, unbounded both ways.
    XDroite GetAxeVisee(const XPoint3& P) override;
    int32_t GetNbPoint(const XPoint3&, const XPoint3&, int32_t) override { return 2; }
    int32_t GetNombrePoint(const XPoint3*, int32_t) override { return 2; }
    // A parallel image is never curved: asking is an anomaly (445); false.
    bool EstACouper(const XPoint3* quad) override;
    // d exactly parallel to the vertical, either sense.
    bool IsVerticale() override;
    // World vectors into the projection plane's frame: the transpose of the
    // inverse of the matrix whose rows are the plane's unit X, Y and normal;
    // the plane's origin goes to zero.
    TMatrice4 GetMatrice() override;

    // The infinite prism along d through P: observer P + d, target P.
    Viseur GetViseur(const XPoint3& P, double largeur) override;
    // The same through q = DeplaceProj (P), its observer d at 5e19 from q.
    Viseur GetViseurProj(const XPoint3& P, double largeur) override;
    // The prism through q = DeplaceProj (P) from q + d' to q - d', d' = d at
    // the length |q - mid (a, b)| + |a - b|: long enough to cover a-b on
    // either side of q.
    Viseur GetViseurProj(const XPoint3& P, double largeur, const XPoint3& a,
                         const XPoint3& b) override;

    XVecteur3 GetDir() const { return fDir; }

protected:
    ProjAxo() { Init(); }

    XVecteur3 fDir;
};

class ProjectionAxo : public ProjAxo {
public:
    ProjectionAxo() { Init(); }

    // ProjAxo::Init, type 6.
    void Init();
    // Along d, the projection plane through P with normal d.
    void Init(const XVecteur3& d, const XPoint3& P);
    // From an observer at a target: Init (observer - target, target).
    void Init(const XPoint3& observateur, const XPoint3& cible);
    // A new target, the observer kept.
    void Init(const XPoint3& cible);
    // The plane's axes and normal from drawn axis angles carried by a frame
    // (see ProjPara); type 6.
    void InitPara(const Triedre& repere, const XPoint3& P, const PrmParal& prm);

    // New observer and target; the type and the work plane are kept.
    void NProj(const XPoint3& observateur, const XPoint3& cible) override;
    XPoint3 DeplaceProj(const XPoint3& P) override { return fProj.Projette(P, fDir); }
};

// Elevations and plan view: fixed directions, the world axes for the image
// whatever the projection plane's origin.
class ProjX : public ProjAxo {
public:
    ProjX() { Init(); }
    // d = (-1, 0, 0), the projection plane through P; type 8.
    void Init(const XPoint3& P);
    void Init() { Init(XPoint3(0.0, 0.0, 0.0)); }
    void NProj(const XPoint3& observateur, const XPoint3& cible) override;
    XPoint3 DeplaceProj(const XPoint3& P) override { return XPoint3(0.0, P.y, P.z); }
    XPoint2 Projette(const XPoint3& P) override;
    XPoint3 DeProjette(const XPoint2& p) override { return XPoint3(0.0, p.x, p.y); }
    bool IsVerticale() override { return false; }
};

class ProjY : public ProjAxo {
public:
    ProjY() { Init(); }
    // d = (0, 1, 0), the projection plane through P; type 9.
    void Init(const XPoint3& P);
    void Init() { Init(XPoint3(0.0, 0.0, 0.0)); }
    void NProj(const XPoint3& observateur, const XPoint3& cible) override;
    XPoint3 DeplaceProj(const XPoint3& P) override { return XPoint3(P.x, 0.0, P.z); }
    XPoint2 Projette(const XPoint3& P) override;
    XPoint3 DeProjette(const XPoint2& p) override { return XPoint3(p.x, 0.0, p.y); }
    bool IsVerticale() override { return false; }
};

class ProjZ : public ProjAxo {
public:
    ProjZ() { Init(); }
    // d = (0, 0, 1), the projection plane through P; type 10.
    void Init(const XPoint3& P);
    void Init() { Init(XPoint3(0.0, 0.0, 0.0)); }
    // The plane through the target; the observer is not used.
    void NProj(const XPoint3& observateur, const XPoint3& cible) override;
    XPoint3 DeplaceProj(const XPoint3& P) override { return XPoint3(P.x, P.y, 0.0); }
    XPoint2 Projette(const XPoint3& P) override;
    XPoint3 DeProjette(const XPoint2& p) override { return XPoint3(p.x, p.y, 0.0); }
    bool IsVerticale() override { return true; }
};

class ProjXY : public ProjAxo {
public:
    ProjXY() { Init(); }
    // d = (v.x, v.y, 0), the projection plane through P; type 11.
    void Init(const XVecteur3& v, const XPoint3& P);
    void Init(const XPoint3& observateur, const XPoint3& cible) { Init(observateur - cible, cible); }
    void Init(const XPoint3& cible) { Init(GetObsClic(), cible); }
    void Init() { Init(XPoint3(0.0, 0.0, 0.0)); }
    // d = observer - target with its height dropped.
    void NProj(const XPoint3& observateur, const XPoint3& cible) override;
    XPoint3 DeplaceProj(const XPoint3& P) override { return fProj.Projette(P, fDir); }
    bool IsVerticale() override { return false; }
};

namespace kiv::views {

// The parallel projection service of the geometry kernel (a ProjectionAxo
// made on the stack for each call): installed at launch, removed at exit.
void InstallerProjections();
void RetirerProjections();
ServiceProjection& ServiceProjectionAxo();

}  // namespace kiv::views
