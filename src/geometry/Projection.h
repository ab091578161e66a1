// The view projection as the geometry kernel sees it.
//
// `Projection` is the base class of every view projection: the plan,
// elevation and axonometric views (parallel family) and the conic,
// curvilinear and photo perspectives (conic family). The families belong to
// the views library, which stands above the kernel and derives them from this
// class; the kernel only knows the base.
//
// A projection holds two planes. The projection plane is the picture: its
// origin is the target of the view, its normal points from the target
// towards the observer, and the (u, v) of a point in it are the 2D view
// coordinates. The work plane is where clicked points are placed and where 2D
// drafting happens. Every conversion between the three spaces of a view
// (database 3D, projection plane, work plane) is built from the planes' own
// (u, v) conversions and the two virtual moves `DeplaceProj` and
// `DeplaceTravail`.
//
// Beside it, ServiceProjection: a parallel projection made for a moment on
// the stack (`ProjectionAxo` aimed along a direction at a point, with its
// work plane through that point), for the angle of three points in space and
// the intersection routines of the drafting elements. The views library
// installs one at launch.
#pragma once

#include <cstdint>

#include "geometry/Droite.h"
#include "geometry/PVec3.h"
#include "geometry/PlanProj.h"
#include "geometry/PtVecX2.h"
#include "geometry/PtVecX3.h"
#include "geometry/TMatrice4.h"

// The empty polymorphic root of the projections.
class PrmP {
public:
    virtual ~PrmP() = default;

protected:
    PrmP() = default;
    PrmP(const PrmP&) = default;
    PrmP& operator=(const PrmP&) = default;
};

class Projection : public PrmP {
public:
    // The kind codes GetType answers.
    enum Type : int32_t {
        kRien = 0,
        kPConique = 1,
        kProjAxo = 2,
        kProjectionConique = 3,
        kProjPhoto = 4,
        kPCurviligne = 5,
        kProjectionAxo = 6,
        kProjPara = 7,
        kProjX = 8,
        kProjY = 9,
        kProjZ = 10,
        kProjXY = 11,
    };

    ~Projection() override;

    // --- what each kind gives ----------------------------------------------

    // (u, v, 0): the projection-plane coordinates of DeplaceProj (P), without
    // displacement or rotation.
    virtual XPoint3 BDDToProj2Z0(const XPoint3& P);
    // Aims the projection at a new observer and target.
    virtual void NProj(const XPoint3& observateur, const XPoint3& cible) = 0;
    // The observer: a point (conic), a direction (parallel) or null.
    virtual PVec3 GetObs();
    // The observer as a point: the eye, or the target plus the sight
    // direction.
    virtual XPoint3 GetObsClic() = 0;
    // The point of the projection plane that shows P.
    virtual XPoint3 DeplaceProj(const XPoint3& P) = 0;
    // The point of the work plane on the same sight line as P.
    virtual XPoint3 DeplaceTravail(const XPoint3& P) = 0;
    // The 2D view coordinates of P: the projection-plane (u, v) of
    // DeplaceProj (P), then the displacement and rotation when they are set.
    virtual XPoint2 Projette(const XPoint3& P);
    // The point of the projection plane at (u, v) = p. The elevations and
    // the plan view answer on the world axes, as their Projette does.
    virtual XPoint3 DeProjette(const XPoint2& p);
    // How many points represent the image of the segment a-b (2 when the
    // image is straight), between 2 and max.
    virtual int32_t GetNbPoint(const XPoint3& a, const XPoint3& b, int32_t max) = 0;
    // The same for the segment pts[0]-pts[1].
    virtual int32_t GetNombrePoint(const XPoint3* pts, int32_t max) = 0;
    // Whether a four-point face must be cut because its edges image as
    // curves.
    virtual bool EstACouper(const XPoint3* quad) = 0;
    // The sight line through P.
    virtual XDroite GetAxeVisee(const XPoint3& P) = 0;
    // True for the plan view (type 10).
    virtual bool IsVerticale();
    // The identity for the base.
    virtual TMatrice4 GetMatrice();

    // --- state ----------------------------------------------------------------

    // Both planes horizontal through the origin, type 0, every kind flag and
    // the displacement-rotation flag clear.
    void Init();

    int32_t GetType() const { return fType; }
    bool EstDeTypeAxo() const { return fAxo != 0; }
    bool EstDeTypeConique() const { return fConique != 0; }
    bool EstCurviligne() const { return fCurviligne != 0; }

    // Projette turns 2D results by angle (radians) about the 2D origin, then
    // shifts them by the displacement.
    void SetDepRot(const XVecteur2& deplacement, double angle);
    void SetNoDepRot() { fDepRot = 0; }
    bool IsDepRot() const { return fDepRot != 0; }
    XVecteur2 GetDeplacement() const { return fDeplacement; }
    double GetAngleRotation() const { return fAngle; }
    void DoDepRot(XPoint2& p) const;

    // The projection plane's origin: the target of the view.
    XPoint3 GetCible() const { return fProj.GetOrigine(); }
    void GetPlanTravail(XPoint3& origine, XVecteur3& normale) const;
    void GetPlanProj(XPoint3& origine, XVecteur3& normale) const;
    void GetPlanTravail(XPlan& plan) const { fTravail.GetPlan(plan); }
    void GetPlanProj(XPlan& plan) const { fProj.GetPlan(plan); }
    void GetPlanTravail(PlanProj& plan) const { plan = fTravail; }
    void GetPlanProj(PlanProj& plan) const { plan = fProj; }
    const PlanProj& GetPlanTravail() const { return fTravail; }
    const PlanProj& GetPlanProj() const { return fProj; }

    // The work plane, with the matching PlanProj::Init: a whole plane; point
    // and normal; point and two spanning vectors; two points and a
    // direction; three points.
    void InitTravail(const PlanProj& plan) { fTravail = plan; }
    void InitTravail(const XPoint3& point, const XVecteur3& normale) { fTravail.Init(point, normale); }
    void InitTravail(const XPoint3& point, const XVecteur3& premier, const XVecteur3& second) {
        fTravail.Init(point, premier, second);
    }
    void InitTravail(const XPoint3& point, const XPoint3& point2, const XVecteur3& direction) {
        fTravail.Init(point, point2, direction);
    }
    void InitTravail(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3) { fTravail.Init(p1, p2, p3); }
    // The projection plane through point with the given normal.
    void InitProj(const XPoint3& point, const XVecteur3& normale) { fProj.Init(point, normale); }

    // The work plane against the projection plane: exact tests of the
    // normals, and the same plane.
    bool TravProjOrtho() const { return fTravail.EstOrtho(fProj); }
    bool TravProjParallele() const { return fTravail.EstParallele(fProj); }
    bool TravProjEgal() const { return fTravail.IsEgal(fProj); }

    // --- conversions -----------------------------------------------------------
    // "Proj" the projection plane, "Trav" the work plane, "BDD" the database;
    // "2" a plane's (u, v), "3" a 3D point. None applies the displacement and
    // rotation; only Projette does.

    XPoint3 BDDToProj3(const XPoint3& P) { return DeplaceProj(P); }
    XPoint3 Trav3ToProj3(const XPoint3& P) { return DeplaceProj(P); }
    XPoint3 BDDToTrav3(const XPoint3& P) { return DeplaceTravail(P); }
    XPoint3 Proj3ToTrav3(const XPoint3& P) { return DeplaceTravail(P); }
    XPoint2 BDDToProj2(const XPoint3& P) { return fProj.Converti(DeplaceProj(P)); }
    XPoint2 Trav3ToProj2(const XPoint3& P) { return fProj.Converti(DeplaceProj(P)); }
    XPoint2 BDDToTrav2(const XPoint3& P) { return fTravail.Converti(DeplaceTravail(P)); }
    XPoint2 Proj3ToTrav2(const XPoint3& P) { return fTravail.Converti(DeplaceTravail(P)); }
    XPoint2 Converti2D(const XPoint3& P) const { return fProj.Converti(P); }
    XPoint2 Proj3ToProj2(const XPoint3& P) const { return fProj.Converti(P); }
    XPoint2 Trav3ToTrav2(const XPoint3& P) const { return fTravail.Converti(P); }
    XPoint3 Proj2ToProj3(const XPoint2& p) { return DeProjette(p); }
    XPoint3 Trav2ToTrav3(const XPoint2& p) const { return fTravail.Converti(p); }
    XPoint3 Proj2ToTrav3(const XPoint2& p) { return DeplaceTravail(DeProjette(p)); }
    XPoint3 Trav2ToProj3(const XPoint2& p) { return DeplaceProj(fTravail.Converti(p)); }
    XPoint2 Proj2ToTrav2(const XPoint2& p) { return fTravail.Converti(DeplaceTravail(DeProjette(p))); }
    XPoint2 Trav2ToProj2(const XPoint2& p) { return fProj.Converti(DeplaceProj(fTravail.Converti(p))); }
    // A clicked view point placed on the work plane along its sight line.
    XPoint3 Saisie(const XPoint2& p) { return DeplaceTravail(DeProjette(p)); }

    // The polyline that represents the image of the segment a-b in out,
    // which holds max entries: GetNbPoint points at equal steps from a to b,
    // their count answered. Fewer than 2 entries of room write nothing and
    // answer 0.
    int32_t Projetter(const XPoint3& a, const XPoint3& b, XPoint2* out, int32_t max);

protected:
    Projection() { Init(); }
    Projection(const Projection&) = default;
    Projection& operator=(const Projection&) = default;

    PlanProj fProj;
    PlanProj fTravail;
    int32_t fType = kRien;
    uint8_t fAxo = 0;
    uint8_t fConique = 0;
    uint8_t fCurviligne = 0;
    uint8_t fDepRot = 0;
    XVecteur2 fDeplacement;
    double fAngle = 0.0;
};

class ServiceProjection {
public:
    virtual ~ServiceProjection() = default;

    // Projects the n points pts into out with a parallel projection made as
    // `ProjectionAxo::Init(dir, cible)` followed by
    // `InitTravail(cible, dir)`: out[i] = Projette(pts[i]). Its projection
    // plane passes through cible with normal dir, on PlanProj's frame for
    // that normal: first axis (0, 0, 1) x dir, or (1, 0, 0) when dir is
    // vertical upwards and (-1, 0, 0) when downwards; second axis dir x
    // first.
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
