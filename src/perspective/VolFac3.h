// VolFac3 and VolFac4: what one plane face hides from the observer, the
// pyramid (for a parallel view, the prism) from the observer through the
// face's outline, beyond the face.
//
// Each face turns its corners and the observer into a few planes handed to a
// plane mask: a face-type set hides what lies on the hidden side of all its
// planes, a clip set what lies on the hidden side of any. Edge i runs from
// corner i to the next one; its flag says whether the plane through the edge
// and the observer is built (the edge is a border of the outline).
//
// A quadrilateral whose two consecutive corners meet is handled as a
// triangle, a warped one as two triangles (c0, c1, c2) and (c2, c3, c0).
#pragma once

#include <cstdint>

#include "perspective/VolPers.h"

class Faclip;
class PFace4;

class VolFac3 : public VolPers {
public:
    static constexpr int32_t kNbCoin = 3;

    VolFac3() {
        StockeTaille(EvalueTaille());
        SetTailleMini();
    }

    static uint32_t EvalueTaille() { return TailleAlignee(sizeof(VolFac3)); }
    static uint32_t EvalueTaille(int32_t) { return EvalueTaille(); }

    // The corners, every edge flag cleared.
    void Init(const XPoint3& a, const XPoint3& b, const XPoint3& c);
    void Init(const XPoint3* trois) { Init(trois[0], trois[1], trois[2]); }

    void SetBordExt();
    void SetBordInt();
    void SetBordExt(int32_t i) { fBord[i % kNbCoin] = 1; }
    void SetBordInt(int32_t i) { fBord[i % kNbCoin] = 0; }
    bool IsBord(int32_t i) const { return fBord[i % kNbCoin] != 0; }
    // Flags the edges on the outline of the volume seen from the observer:
    // those whose plane through the observer leaves the volume on one side.
    void SetBord(const VolPers& v, const PVec3& obs);

    const XPoint3& GetCoin(int32_t i) const { return fCoin[i]; }
    const XPoint3* GetCoins() const { return fCoin; }

    // --- plane sets (into an array of 4 planes, 6 for the section form) ---
    int32_t CalculVEq(XPlan* plans, const PVec3& obs) const;
    int32_t CalculAntiEqS(XPlan* plans, const PVec3& obs) const;
    int32_t GetPlanMasque(XPlan* plans, const PrmPers& prm, const PVec3& obs) const;
    // Where the outline crosses the plane: up to two points.
    int32_t GetBip(XPoint3* points, const XPlan& s) const;

    // --- single-mask forms ---
    void CalculVEq(Faclip& f, const PVec3& obs);
    void CalculAntiEqS(Faclip& f, const PVec3& obs);
    // The prism standing on the triangle, whatever the observer.
    void CalculEqC(Faclip& f) const;

    uint32_t CalculTaille() const override { return StockeTaille(EvalueTaille()); }
    uint32_t GetTailleMini() const override { return EvalueTaille(); }
    Envelope GetVolume() const override;
    void MAJ(Envelope& e) const override;
    // Two consecutive corners exactly equal (anomaly 337).
    bool EstVide() const override;
    uint32_t GetTailleMasque() const override { return 240; }
    void CalculEqV(EqListe& liste, const PVec3& obs) const override;
    void CalculAntiEq(EqListe& liste, const PVec3& obs) const override;
    void CalculMasque(PrmPers& prm) const override;
    void CalculMasqueInterCoupe(PrmPers& prm, int32_t tranche) const override;
    int32_t Voir(const XPlan& plan) const override;

private:
    XPoint3 fCoin[kNbCoin];
    unsigned char fBord[kNbCoin] = {0, 0, 0};
};

class VolFac4 : public VolPers {
public:
    static constexpr int32_t kNbCoin = 4;

    VolFac4() {
        StockeTaille(EvalueTaille());
        SetTailleMini();
    }

    static uint32_t EvalueTaille() { return TailleAlignee(sizeof(VolFac4)); }
    static uint32_t EvalueTaille(int32_t) { return EvalueTaille(); }

    void Init(const XPoint3* quatre);
    void Init(const PFace4& face);

    void SetBordExt();
    void SetBordInt();
    void SetBordExt(int32_t i) { fBord[i % kNbCoin] = 1; }
    void SetBordInt(int32_t i) { fBord[i % kNbCoin] = 0; }
    bool IsBord(int32_t i) const { return fBord[i % kNbCoin] != 0; }
    void SetBord(const VolPers& v, const PVec3& obs);

    const XPoint3& GetCoin(int32_t i) const { return fCoin[i]; }
    const XPoint3* GetCoins() const { return fCoin; }
    // The normal of the four corners.
    XVecteur3 GetNormal() const;

    // The triangle left when two consecutive corners are close.
    bool IsFac3(VolFac3& t) const;
    // The two triangles of a warped quadrilateral.
    bool IsGauche(VolFac3& t1, VolFac3& t2) const;

    // --- plane sets (into an array of 5 planes, 7 for the section form) ---
    int32_t CalculVEq(XPlan* plans, const PVec3& obs) const;
    int32_t CalculAntiEqS(XPlan* plans, const PVec3& obs) const;
    int32_t GetPlanMasque(XPlan* plans, const PrmPers& prm, const PVec3& obs) const;
    int32_t GetBip(XPoint3* points, const XPlan& s) const;

    void CalculVEq(Faclip& f, const PVec3& obs);
    void CalculAntiEqS(Faclip& f, const PVec3& obs);
    void CalculEqC(Faclip& f) const;

    // Border clips along a direction: all four edges, edges 0 and 2, edges
    // 1 and 3.
    void CalculEqContour(EqListe& liste, const XVecteur3& v) const;
    void CalculEqContour02(EqListe& liste, const XVecteur3& v) const;
    void CalculEqContour13(EqListe& liste, const XVecteur3& v) const;

    uint32_t CalculTaille() const override { return StockeTaille(EvalueTaille()); }
    uint32_t GetTailleMini() const override { return EvalueTaille(); }
    Envelope GetVolume() const override;
    void MAJ(Envelope& e) const override;
    // The corners make no coherent face (anomaly 344).
    bool EstVide() const override;
    uint32_t GetTailleMasque() const override { return 292; }
    void CalculEqV(EqListe& liste, const PVec3& obs) const override;
    void CalculAntiEq(EqListe& liste, const PVec3& obs) const override;
    void CalculMasque(PrmPers& prm) const override;
    void CalculMasqueInterCoupe(PrmPers& prm, int32_t tranche) const override;
    int32_t Voir(const XPlan& plan) const override;

private:
    bool EstVideMuet() const;
    void CalculContour(EqListe& liste, const XVecteur3& v, int32_t premier, int32_t pas) const;

    XPoint3 fCoin[kNbCoin];
    unsigned char fBord[kNbCoin] = {0, 0, 0, 0};
};
