// PersSur: the planar four-cornered surface of a perspective run, common
// base of the facet (PersFac) and the typed face (PersFace).
//
// The surface is laid on a parametric square of fixed-point coordinates u
// and v from 0 to 1048576000: c0 is (0, 0), c1 the end of the u axis, c2 the
// end of the v axis; c3, the corner opposite c0, enters the envelope and the
// masks but not the mapping. A facet cut record (CoupFac) says which parts
// of the square are visible: ribbons across v, each split into trapezoid
// sub-facets. Every output (sub-facets, outline, area, section line) is
// computed from that fixed-point description.
//
// The cut record is the last field of each kind, so that a record placed
// with more room gives its cut the words that fit behind it; the base
// reaches it through Coupure(), never through a stored address, so records
// stay relocatable.
#pragma once

#include <cstdint>

#include "perspective/CoupFac.h"
#include "perspective/PersObj.h"

class EqListe;
class MultiFace;
class PFace4;
class PVec3;
class ProcAction;

inline constexpr const char* kFichierPersFac = "Source/S2/Pers/S/PersFac";

class PersSur : public PersObj {
public:
    static constexpr int32_t F = kUniteReduite;

    // --- initialisation (all forget the own size) ---
    // c0 = p0, c1 = p1, c2 = p3, c3 = p2; wholly visible.
    void InitRectangle(const XPoint3* p);
    void InitRectangle(const PFace4& f);
    // c0, c1, c2 = p0, p1, p2, c3 = p1 + (p2 - p0); the cut is left alone.
    void SetContour3(const XPoint3* p);
    // Four points, one concave corner allowed: the parallelogram round the
    // quadrilateral keeps only the region up to that corner.
    void InitContour(const XPoint3* p);
    // An outline of n points: its enclosing face, visible inside the outline
    // by the even-odd rule (a region wound twice is not inside).
    void InitContour(const XPoint3* p, int32_t n);
    void SetCoupe(int32_t code);
    // Moves zone `zone` of this cut into the other surface, which takes this
    // surface's corners.
    void ExtraireUneZone(PersSur& autre, int32_t zone);
    // False, reported (933, 934, 935), when c0 is within the point tolerance
    // of c1 or c2, or when the two axes are nearly parallel.
    bool EstCoherent() const;

    // --- the parametric square ---
    XPoint3 GetPoint(int32_t u, int32_t v) const;
    void GetCoord(int32_t& u, int32_t& v, const XPoint3& p) const;
    const XPoint3& GetCoin(int32_t i) const { return fCoin[i & 3]; }
    const XPoint3* GetCoins() const { return fCoin; }
    XVecteur3 GetNormal() const;

    // --- the cut ---
    virtual CoupFac& Coupure() = 0;
    virtual const CoupFac& Coupure() const = 0;
    void Inverser();
    void CacherPetiteFacette();
    void Simplifier();
    void EnleveAutourDe(const XPoint3& p);
    // Visible sub-facets; 1 when wholly visible.
    int32_t GetNbSousFacette() const;
    // The given cut: wholly hidden when both points have the same v, else
    // the elementary cut from the point of smaller v to the other.
    void GetCoupEltContour(CoupFac& coup, const XPoint3& a, const XPoint3& b) const;
    // The plane's crossing of the surface as two (u, v) ends; false unless
    // some corner lies on each side (dead band 0.001).
    bool GetBipoint(int32_t* quatre, const XPlan& plan) const;

    // --- sub-facets and outline ---
    // Corners (A, s), (B, s), (C, e), (D, e) of sub-facet n into out; the
    // number of distinct corners.
    int32_t GetSousFacette(XPoint3* out, int32_t s, int32_t e, int32_t n) const;
    // The same grown by 1000 units on every side, clamped to the square.
    int32_t GetSousFacetteE(XPoint3* out, int32_t s, int32_t e, int32_t n) const;
    void BalayageSousFac(ProcAction& action) const;
    void BalayageSousFacE(ProcAction& action) const;
    // Left then right side of each visible sub-facet, then the horizontal
    // pieces where visible meets hidden.
    void BalayageContour(ProcAction& action) const;
    void Balayage(ProcAction& action) const;
    // Each outline segment appended to the group, plain or cut by a mask.
    void GetSegContour(PersGroupe& groupe) const;
    void GetSegContour(PersGroupe& groupe, const EqListe* masque) const;
    double GetAire() const;
    double GetPerimetre() const;
    // Each visible sub-facet into the mesh as a quad (a triangle when two
    // corners merge) with its left side and, when it has more than two
    // distinct corners, its right side; then the horizontal outline pieces.
    // The segments go in through the two filters (AddSegFiltre).
    void GetMultiFace(MultiFace* maillage, EqListe& a, EqListe& b) const;
    // The outline of the visible part, chained and with collinear runs
    // merged, as at most max corners; their count.
    int32_t GetContourVI(XPoint3* out, int32_t max) const;
    // Mesh of 4b + 2d points, 2b + d segments and b quadrilaterals.
    uint32_t GetTailleMultiFace() const;
    // What the visible part hides from the observer: each visible sub-facet
    // of more than two distinct corners adds the planes of its face volume
    // (the pyramid from the observer beyond it) to the list.
    void CreeMasque(EqListe& liste, const PVec3& obs) const;

    // --- drawing ---
    void TraceFaceSimple(TDessin* dessin) const;
    void TraceFaceEclairee(TDessin* dessin) const;

    // --- lit colours ---
    void InitLum();
    void InitLum(uint32_t couleur);
    void InitLum(const PersSur& s);
    uint32_t GetLum(int32_t i) const { return fLum[i & 3]; }

    // Appends a copy of the kind with the given cut to the group.
    virtual void SaveNewDecoupage(PersGroupe& groupe, const CoupFac& coup) const = 0;

    // --- the result object operations ---
    Envelope GetVolume() const override;
    void MAJVolume(Envelope& e) const override;
    bool EstVide() const override { return Coupure().EstVide(); }
    bool EstPlein() const override { return Coupure().VisibleGlobal() == kVI; }
    void Vider() override;
    int32_t VisibleGlobal() const override { return EstVide() ? kCA : Coupure().VisibleGlobal(); }
    void LumiereSimple() override { InitLum(GetAttribut().GetCouleurFac()); }
    // Each corner's lit colour, with the face colour as the own colour.
    void Colorer(const ColorLight& regle) override;
    void CacherTout() override { SetCoupe(kCA); }
    void PartVisible(const EqPers& masque) override;
    void PartieVisible(PersGroupe& sortie, const EqPers& masque) const override;
    void PartieCache(PersGroupe& sortie, const EqPers& masque) const override;
    void PartieVisibleCache(PersGroupe& visible, PersGroupe& cache, const EqPers& masque) const override;
    void Intersection(PersGroupe& sortie, const XPlan& plan) const override;

protected:
    PersSur();
    // The walks of a whole-state cut first give it its one-sub-facet list.
    CoupFac& CoupureW() const { return const_cast<PersSur*>(this)->Coupure(); }
    // Calls f(corners, distinct) for each visible sub-facet, plain or grown.
    template <class Fn>
    void PourChaqueSousFacette(bool grossi, Fn f) const;
    template <class Fn>
    void PourChaqueSegContour(Fn f) const;
    // The horizontal pieces of the outline only.
    template <class Fn>
    void PourChaqueSegH(Fn f) const;
    void CopieSurface(const PersSur& s);
    void TraceAvecCouleur(TDessin* dessin, bool eclaire) const;
    // One mesh of b quadrilaterals, reserved at its final size, holding the
    // visible sub-facets with more than 2 distinct corners (corners through
    // the projection when one is given), added to the database unless
    // empty. 0 done, 1 no mesh could be reserved, 2 a sub-facet refused.
    int32_t MaillageBDD(BaseDD* base, Projection* projection, const Attribut& a) const;

    uint32_t fLum[4];
    XPoint3 fCoin[4];
};
