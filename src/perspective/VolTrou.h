// VolTrou: the hole an opening cuts through its block, as the hidden-line
// engine sees it. It is a prism given by an outline of point pairs, each
// joining a point on one side of the block to the matching point on the
// other side (start points on the opening's face 0, end points on its face
// 2). Edge k joins pair k and pair k + 1; hole face k is the quadrilateral
// of edge k (start k, start k+1, end k+1, end k); a reveal is a side face of
// the hole that lies inside the block's thickness.
//
// A hole hides nothing by itself: its block asks it for the masks that let
// the observer see through the block, filters ask it for its planes, and
// point tests ask whether a point lies in it. The record holds four pairs;
// a record given more room holds more, but the plane builders work on four
// edges and build nothing for a longer outline.
#pragma once

#include <cstdint>

#include "geometry/BipO.h"
#include "perspective/VolPers.h"

class PrmCoupe;
class VolBloc;

// Source path under which the holes report their anomalies.
inline constexpr const char* kFichierPVolOuv = "Source/S2/Pers/S/PVolOuv";

class VolTrou : public VolPers {
public:
    // Pairs of the built-in outline; the most edges the plane builders take.
    static constexpr int32_t kNbBipBase = 4;
    // Planes of the largest builder: four side planes and two caps.
    static constexpr int32_t kNbPlanMax = kNbBipBase + 2;

    VolTrou();

    static uint32_t EvalueTaille() { return TailleAlignee(sizeof(VolTrou)); }
    static uint32_t EvalueTaille(int32_t n) {
        return EvalueTaille() +
               static_cast<uint32_t>(sizeof(BipO)) * static_cast<uint32_t>(n > kNbBipBase ? n - kNbBipBase : 0);
    }
    // Pairs a record of s bytes holds (never fewer than the built-in four).
    static int32_t GetNbMax(uint32_t s) {
        return s <= EvalueTaille() ? kNbBipBase
                                   : static_cast<int32_t>((s - EvalueTaille()) / sizeof(BipO)) + kNbBipBase;
    }
    int32_t GetNbMax() const { return GetNbMax(GetTailleMax()); }

    // --- filling ---

    void Init();
    void Init(const BipO* bips, int32_t n);
    void Init(const VolTrou& autre) { Init(autre.Paires(), autre.fNbBip); }
    void Init(const XPoint3* debuts, const XPoint3* fins, int32_t n);
    // The same, edge k left out (not useful).
    void Init(int32_t k, const BipO* bips, int32_t n) {
        Init(bips, n);
        Entoure(k);
    }
    void Init(int32_t k, const XPoint3* debuts, const XPoint3* fins, int32_t n) {
        Init(debuts, fins, n);
        Entoure(k);
    }
    void Entoure(int32_t k);
    void SetTableau(int32_t k);
    void SetTableau(int32_t k, unsigned char v);
    void UnSetTableau(int32_t k);
    bool EstTableau(int32_t k) const;
    bool EstUtile(int32_t k) const;
    void SetTableaux();
    // Classifies the edges as reveals against the six test planes of the
    // block (outward, moved a tolerance inwards); with the section settings,
    // an edge whose face lies in an opaque slab is no reveal.
    void SetTableaux(const XPlan* tests);
    void SetTableaux(const XPlan* tests, const PrmCoupe& coupe);
    void SetTableaux(const VolBloc& bloc);

    int32_t GetNbBip() const { return fNbBip; }
    const BipO& GetBip(int32_t i) const { return Paires()[i]; }
    uint32_t GetID() const { return fID; }
    void SetID(uint32_t id) { fID = id; }

    // --- geometry ---

    // The four corners of hole face k: start k, start k+1, end k+1, end k;
    // k = n the start cap, k > n the end cap.
    void GetContourTrou(XPoint3* quatre, int32_t k) const;
    // Per edge, the normal of its side plane pointing into the hole.
    void GetDirTrou(XVecteur3* dirs) const;
    // '__CA' inside the hole (behind every reveal plane), '__PA' on one,
    // '__VI' outside.
    int32_t IsIn(const XPoint3& p) const;

    // --- plane builders (they answer the count of planes written) ---

    int32_t GetEqTrouBase(XPlan* plans, int32_t interieur) const;
    int32_t GetEqTrouBase2(XPlan* plans, int32_t interieur) const;
    int32_t GetTableaux(XPlan* plans, int32_t interieur) const;
    int32_t GetTableaux(XPlan* plans, const VolBloc& bloc) const;
    int32_t GetPlanEqContour(const XPlan& face, XPlan* plans, int32_t interieur, const PVec3& obs) const;

    // --- mask builders ---

    void GetEqTrou(EqListe& l) const;
    void GetEqTrouLarge(EqListe& l) const;
    void GetEqTrouEtroite(EqListe& l) const;
    void GetAntiEqTrou(EqListe& l) const;
    void GetAntiEqTrouLarge(EqListe& l) const;
    void GetAntiEqTrouEtroite(EqListe& l) const;
    void GetEqContour(const XPlan& face, EqListe& l, const PVec3& obs) const;
    void GetEqContourLarge(const XPlan& face, EqListe& l, const PVec3& obs) const;
    void GetEqContourEtroite(const XPlan& face, EqListe& l, const PVec3& obs) const;
    void GetAntiEqContour(const XPlan& face, EqListe& l, const PVec3& obs) const;
    void GetAntiEqContourLarge(const XPlan& face, EqListe& l, const PVec3& obs) const;
    void GetAntiEqContourEtroite(const XPlan& face, EqListe& l, const PVec3& obs) const;
    void CalculEqT(EqListe& l) const;
    void GetEqTrou2(EqListe& l) const;
    void CalculEqC(EqListe& l) const;
    void CalculEqCS(EqListe& l) const;
    void CalculCacheExt(EqListe& l) const;

    // See-through groups of the hole against its block: the eye pyramids
    // through the hole's trace on the block faces turned to the observer,
    // then those through the faces turned away with the hole's prism.
    void CalculEq(EqListe& l, const PVec3& obs, const VolBloc& bloc) const;
    void CalculEqLarge(EqListe& l, const PVec3& obs, const VolBloc& bloc) const;
    void CalculEqEtroite(EqListe& l, const PVec3& obs, const VolBloc& bloc) const;
    void CalculAntiEqu(EqListe& l, const PVec3& obs, const VolBloc& bloc) const;
    void CalculAntiEqLarge(EqListe& l, const PVec3& obs, const VolBloc& bloc) const;
    // The same without sub-lists: back faces and prism, front faces only.
    void CalculEqAr(EqListe& l, const PVec3& obs, const VolBloc& bloc) const;
    void CalculEqAv(EqListe& l, const PVec3& obs, const VolBloc& bloc) const;
    void CalculAntiEqAr(EqListe& l, const PVec3& obs, const VolBloc& bloc) const;
    void CalculAntiEqAv(EqListe& l, const PVec3& obs, const VolBloc& bloc) const;

    // Masks of the reveals seen from an eye standing inside the hole, cut
    // by the principal section plane or by the opaque planes of a slab.
    void CalculMasqueInOuv(const PrmPers& prm, EqListe* l, const XPoint3& oeil) const;
    void CalculMasqueInOuv(const PrmPers& prm, int32_t tranche, EqListe* l, const XPoint3& oeil) const;
    // Each reveal turned to the observer (the observer on the hole's side
    // of its plane), as a facet whose part left visible by `pierre` (the
    // block's self-hiding list) is inverted and added to `cible` as the
    // pyramids it hides.
    void MasqueParFace(EqListe* cible, const PVec3& obs, EqListe* pierre) const;

    // --- volume slots ---

    uint32_t CalculTaille() const override { return StockeTaille(EvalueTaille(fNbBip)); }
    uint32_t GetTailleMini() const override { return EvalueTaille(); }
    Envelope GetVolume() const override;
    void MAJ(Envelope&) const override {}
    bool EstVide() const override;
    uint32_t GetTailleMasque() const override { return 0; }
    void CalculEqV(EqListe&, const PVec3&) const override {}
    void CalculAntiEq(EqListe&, const PVec3&) const override {}
    int32_t Voir(const XPlan& plan) const override;

private:
    BipO* Paires() { return reinterpret_cast<BipO*>(fPaires); }
    const BipO* Paires() const { return reinterpret_cast<const BipO*>(fPaires); }
    int32_t Suivant(int32_t k) const { return (k + 1) % fNbBip; }
    // The plane builders take outlines of three to four pairs.
    bool EstConstructible() const { return fNbBip >= 3 && fNbBip <= kNbBipBase; }
    void PlanCote(XPlan& p, int32_t k) const;
    void Orienter(XPlan& p, int32_t k, int32_t interieur) const;
    int32_t Base(XPlan* plans, int32_t interieur, bool capots) const;
    void Trou(EqListe& l, int32_t interieur, int32_t ecart, bool clip) const;
    void Contour(const XPlan& face, EqListe& l, const PVec3& obs, int32_t interieur, int32_t ecart,
                 bool clip) const;
    enum class Genre { kEq, kLarge, kEtroite, kAnti, kAntiLarge };
    void Composite(EqListe& l, const PVec3& obs, const VolBloc& bloc, Genre genre) const;
    void Plat(EqListe& l, const PVec3& obs, const VolBloc& bloc, bool anti, bool arriere) const;
    void MasqueReveal(EqListe& l, const XPoint3* poly, int32_t m, const XPoint3& oeil) const;

    int32_t fNbBip = 0;
    uint32_t fID = 0;
    alignas(8) unsigned char fPaires[kNbBipBase * sizeof(BipO)];
};
