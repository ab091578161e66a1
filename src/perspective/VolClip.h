// VolClip: a polygon of three or four points seen from the observer. Its
// main use is the window clip: a plane set that shows only what lies inside
// the pyramid (for a parallel view, the prism) from the observer through the
// polygon. Views build one from the corners of their visible window, prints
// one per page, a 2D accessory one from its frame, and the run parameters one
// for the conical clip of a perspective.
//
// Border i runs from point i to the next; its flag says whether it gets a
// plane. The mode adds a plane: 2 hides what lies behind the eye, 3 what
// lies beyond the polygon.
#pragma once

#include <cstdint>

#include "perspective/VolPers.h"

class VolClip : public VolPers {
public:
    static constexpr int32_t kNbMax = 4;
    enum : int16_t { kAucun = 0, kClip = 1, kAntiPapillon = 2, kCoupe = 3 };

    VolClip() { Init(); }

    static uint32_t EvalueTaille() { return TailleAlignee(sizeof(VolClip)); }
    static uint32_t EvalueTaille(int32_t) { return EvalueTaille(); }

    // No point, mode none.
    void Init();
    // The first min(n, 4) points, every border flagged, mode clip.
    void Init(const XPoint3* points, int32_t n);
    void Init(const VolClip& autre);

    void SetClip() { fMode = kClip; }
    void SetAntiPapillon() { fMode = kAntiPapillon; }
    void SetCoupe() { fMode = kCoupe; }
    bool IsClip() const { return fMode == kClip; }
    bool IsAntiPapillon() const { return fMode == kAntiPapillon; }
    bool IsCoupe() const { return fMode == kCoupe; }
    int16_t GetMode() const { return fMode; }

    // Flag i (0..3), or every border's for a negative index; anomaly 361 or
    // 362 above 3.
    void SetBord(int32_t i);
    void UnSetBord(int32_t i);
    void SetBord(unsigned char b0, unsigned char b1, unsigned char b2, unsigned char b3);
    // Flag i; anomaly 360 and false outside 0..3.
    bool IsBord(int32_t i) const;

    int32_t GetNbPoint() const { return GetNbElem(); }
    const XPoint3& GetPoint(int32_t i) const { return fPoint[i]; }
    // (p1 - p0) x (p2 - p1) at length 1000.
    XVecteur3 GetNormal() const;
    void GetFaceSupport(XPlan& plan) const;

    // The prism standing on the polygon, whatever the observer, as one clip.
    void CalculEqBord(EqListe& liste) const;

    uint32_t CalculTaille() const override { return StockeTaille(EvalueTaille()); }
    uint32_t GetTailleMini() const override { return EvalueTaille(); }
    // Unbounded: a clip bounds nothing.
    Envelope GetVolume() const override;
    void MAJ(Envelope& e) const override;
    bool EstVide() const override;
    uint32_t GetTailleMasque() const override { return 292; }
    void CalculEqV(EqListe& liste, const PVec3& obs) const override;
    void CalculAntiEq(EqListe& liste, const PVec3& obs) const override;
    void CalculMasque(PrmPers& prm) const override;
    void CalculMasqueInterCoupe(PrmPers& prm, int32_t tranche) const override;
    int32_t Voir(const XPlan& plan) const override;

private:
    // The planes of CalculEqV (anti false) or CalculAntiEq (anti true).
    int32_t Plans(XPlan* plans, const PVec3& obs, bool anti) const;
    void CalculListe(EqListe& liste, const PVec3& obs, bool anti) const;
    // The four points for the polygon's plane, the last repeated for three.
    void Quatre(XPoint3* q) const;

    int16_t fMode = kAucun;
    XPoint3 fPoint[kNbMax];
    unsigned char fBord[kNbMax] = {0, 0, 0, 0};
};
