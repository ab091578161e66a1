// PrmCoupe: how a run is cut.
//
// Either no section, the principal plane alone, or up to four parallel
// section planes dividing space into n + 1 slabs: slab 0 on the negative
// side of plane 0, slab k between planes k - 1 and k, slab n on the positive
// side of plane n - 1 (a plane's positive side is where its normal points).
// Each plane carries how the section face drawn on it looks, each slab how
// its contents look and whether it is opaque; an override that hides
// everything means "not shown". An optional clip prism of up to four planes
// cuts away what lies outside it.
//
// Slab tests answer '__CA' inside the slab, '__VI' outside and '__PA'
// across one of its bounding planes; display tests answer '__VI' shown,
// '__CA' not shown and '__PA' partly.
#pragma once

#include <cstdint>

#include "geometry/Envelope.h"
#include "geometry/PVX.h"
#include "geometry/Plan.h"
#include "perspective/Attribut.h"

class EqListe;
class PersObj;
class PrmPers;

class PrmCoupe {
public:
    KIV_PAS_SUR_LE_TAS

    static constexpr int32_t kNbPlanMax = 4;
    static constexpr int32_t kNbInterMax = kNbPlanMax + 1;
    static constexpr int32_t kNbClipMax = 4;
    // The usual distances below (a) and above (b) the working plane of
    // the standard three-plane settings.
    static constexpr double kDistanceA = 18000;
    static constexpr double kDistanceB = 50000;

    enum : int32_t { kSans = 0, kSimple = 1, kMulti = 2 };
    enum : int32_t { kLimite = 0, kInterieur = 1, kExterieur = 2 };

    // The default settings (no section).
    PrmCoupe() { Init(); }
    PrmCoupe(const PrmCoupe& c) { Init(c); }
    PrmCoupe& operator=(const PrmCoupe& c) {
        Init(c);
        return *this;
    }

    // --- whole settings ---

    // The horizontal plane through the origin, a and b as usual, no section.
    void Init();
    // The three planes of the standard section from a working plane: shows
    // only the slab above the plane moved by -a (opaque) and the section
    // face on that plane.
    void Init(const XPlan& plan, double a, double b);
    void Init(const XPlan& plan) { Init(plan, kDistanceA, kDistanceB); }
    void Init(const XPoint3& p, double a, double b);
    void Init(const XPoint3& p) { Init(p, kDistanceA, kDistanceB); }
    // Mode, planes in use with their attributes, flags and side modes, the
    // slab behind the last plane, the clip prism.
    void Init(const PrmCoupe& c);
    // A drawing's section view on one plane; InitCoupe keeps the texture of
    // the slab on the plane's positive side.
    void InitSection(const XPlan& plan);
    void InitCoupe(const XPlan& plan);

    // --- mode and planes ---

    bool IsCoupe() const { return fMode != kSans; }
    bool IsCoupeSimple() const { return fMode == kSimple; }
    bool IsCoupeMulti() const { return fMode == kMulti; }
    void SetCoupeSimple() { fMode = kSimple; }
    void SetCoupeMulti() { fMode = kMulti; }
    void UnSetCoupe() { fMode = kSans; }
    int32_t GetMode() const { return fMode; }
    int32_t GetNbPlan() const { return fNbPlan; }
    int32_t GetNbInterPlan() const { return fNbPlan + 1; }
    int32_t GetPrincipal() const { return fPrincipal; }
    void GetPlan(XPlan& p, int32_t k) const;
    void GetPlanPrincipal(XPlan& p) const { p.Init(fPlans[fPrincipal]); }
    const XPlan& GetPlanRef() const { return fPlanRef; }
    void SetPlanRef(const XPlan& p) { fPlanRef.Init(p); }

    // n := min(count, 4), the principal index brought into 0 to n - 1.
    void SetPlan(const XPlan* plans, int32_t nombre, int32_t principal);
    void SetNbPlan(int32_t nombre);
    void SetPlan(const XPlan& plan);
    // Plane 0 the plane moved by b, plane 1 the plane, plane 2 moved by -a.
    void SetPlan(const XPlan& plan, double a, double b);

    // --- attributes, opacity, side modes ---

    void SetAttributPlan();
    void SetAttributInter();
    void SetAttributPlan(int32_t k);
    void SetAttributInter(int32_t k);
    void SetAttributPlan(const ModifAttribut& m, int32_t k);
    void SetAttributInter(const ModifAttribut& m, int32_t k);
    void GetAttributPlan(ModifAttribut& m, int32_t k) const;
    void GetAttributInter(ModifAttribut& m, int32_t k) const;
    void SetAttributPlan(const ModifAttribut* m);
    void SetAttributInter(const ModifAttribut* m);

    void SetOpaque(int32_t k);
    void UnSetOpaque(int32_t k);
    // Slabs up to the principal plane's opaque, the others not.
    void SetOpaque();

    void MakeCoupeInt() { MakeCote(kInterieur); }
    void MakeCoupeExt() { MakeCote(kExterieur); }
    void MakeCoupeLimite() { MakeCote(kLimite); }
    void MakeCoupeInt(int32_t k) { MakeCote(k, kInterieur); }
    void MakeCoupeExt(int32_t k) { MakeCote(k, kExterieur); }
    void MakeCoupeLimite(int32_t k) { MakeCote(k, kLimite); }
    bool IsCoupeInt(int32_t k) const { return Cote(k) == kInterieur; }
    bool IsCoupeExt(int32_t k) const { return Cote(k) == kExterieur; }
    bool IsCoupeLimite(int32_t k) const { return Cote(k) == kLimite; }

    // --- clip prism ---

    void SetClip(const XPlan* plans, int32_t nombre);
    // The prism of a polygon of up to four points along the principal
    // plane's normal.
    void SetClip(const XPoint3* points, int32_t nombre);
    void SetClip();
    void UnsetClip() { fClip = 0; }
    void RAZClip() { fNbClip = 0; }
    int32_t GetNbClip() const { return fNbClip; }
    bool IsClip() const { return fNbClip > 0 && fClip != 0; }
    XPlan GetClip(int32_t i) const;

    // --- where things lie ---

    int32_t IsOnPlan(const XPoint3& p, int32_t k) const;
    int32_t IsOnPlan(const Envelope& e, int32_t k) const;
    int32_t IsOnPlan(int32_t k, const XPoint3* points, int32_t nombre) const;
    int32_t IsInInterPlan(const XPoint3& p, int32_t k) const;
    int32_t IsInInterPlan(const Envelope& e, int32_t k) const;
    int32_t IsInInterPlan(int32_t k, const XPoint3* points, int32_t nombre) const;
    int32_t IsClip(const XPoint3& p) const;
    int32_t IsClip(const Envelope& e) const;
    int32_t IsAffichable(const XPoint3& p) const;
    int32_t IsAffichable(const Envelope& e) const;
    int32_t IsAffichable(const XPoint3* points, int32_t nombre) const;
    int32_t IsOpaque(const XPoint3& p) const;
    int32_t IsOpaque(const Envelope& e) const;
    int32_t IsOpaque(const XPoint3* points, int32_t nombre) const;
    // How many slabs a box touches, and that plus the shown planes it
    // crosses.
    int32_t GetNbDomaine3D(const Envelope& e) const;
    int32_t GetNbDomaine(const Envelope& e) const;

    bool IsOpaque(int32_t k) const;
    bool IsUtileInterPlan(int32_t k) const;
    bool IsUtilePlan(int32_t k) const;
    int32_t GetNbPlanOpaque(int32_t k) const;
    // The bounding planes of slab k (the slab lies on their negative side)
    // when it is opaque; their count.
    int32_t GetPlanOpaque(XPlan* plans, int32_t k) const;
    int32_t GetInterPlan(XPlan* plans, int32_t k) const { return GetPlanOpaque(plans, k); }
    // The same whatever the opaque flag.
    int32_t GetContourIP(XPlan* plans, int32_t k) const;

    // --- masks on the run's mask list ---

    void CreeMasqueClip(PrmPers& prm) const;
    // Hides what lies outside slab k.
    void CreeMasqueInterPlan(PrmPers& prm, int32_t k) const;
    // Hides what lies inside slab k.
    void CreeAntiMasqueInterPlan(PrmPers& prm, int32_t k) const;
    // Hides what the section takes away: outside the clip prism and inside
    // every slab that is not shown, except where a shown slab overlaps it.
    void CreeMasqueGlobal(PrmPers& prm) const;
    // Hides the parts of a result that lie outside slab k.
    void CacherExtInterplan(PersObj& objet, int32_t k) const;

private:
    template <class T>
    int32_t Tranche(int32_t k, T test) const;
    template <class T>
    int32_t Affichable(T test) const;
    template <class T>
    int32_t Opaque(T test) const;
    template <class T>
    int32_t Clip(T test) const;
    // The clip prism is active and one of its planes answers '__CA'.
    template <class T>
    bool HorsClip(T test) const;
    void MakeCote(int32_t mode);
    void MakeCote(int32_t k, int32_t mode);
    int32_t Cote(int32_t k) const { return k >= 0 && k < kNbPlanMax ? fCote[k] : -1; }
    // The principal index brought into 0 to n - 1.
    void BornePrincipal();
    // Bounding planes of slab k, no check.
    int32_t Bornes(XPlan* plans, int32_t k) const;
    // Each plane in use lies on the positive side of the one before (or on
    // it): the slabs then share no point.
    bool PlansEnOrdre() const;
    // Hides what lies inside slab k and in no shown slab.
    void CreeAntiMasqueHorsVisibles(EqListe& liste, int32_t k) const;

    int32_t fMode = kSans;
    int32_t fNbPlan = 0;
    int32_t fPrincipal = 0;
    XPlan fPlanRef;
    XPlan fPlans[kNbPlanMax];
    ModifAttribut fAttPlan[kNbPlanMax];
    ModifAttribut fAttInter[kNbInterMax];
    unsigned char fOpaque[kNbInterMax] = {};
    int32_t fCote[kNbPlanMax] = {};
    unsigned char fClip = 0;
    int32_t fNbClip = 0;
    XPlan fClips[kNbClipMax];
};
