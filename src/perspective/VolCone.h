// VolCone: a cone given by its apex, axis and half-opening, faceted into
// planes. A light with a limited beam restricts its light to the inside of
// an unbounded cone; a bounded cone ends at its base disc, centred at apex +
// axis. Whatever the face count, at most 10 base points or 9 side planes
// are used, so that its masks stay within 22 planes.
#pragma once

#include <cstdint>

#include "perspective/VolPers.h"

class PCercle;

class VolCone : public VolPers {
public:
    enum : int16_t { kVide = 0, kFini = 1, kInfini = 2 };
    static constexpr int32_t kNbPointMax = 10;
    static constexpr int32_t kNbFaceMax = 9;

    VolCone() {
        StockeTaille(EvalueTaille());
        SetTailleMini();
    }

    static uint32_t EvalueTaille() { return TailleAlignee(sizeof(VolCone)); }
    static uint32_t EvalueTaille(int32_t) { return EvalueTaille(); }

    void Init() { fEtat = kVide; }
    // Apex, axis (its norm the length), half-opening, face count; unbounded.
    void Init(const XPoint3& sommet, const XVecteur3& axe, double angle, int32_t nbFace);
    void Init(const VolCone& autre);

    void SetCentre(const XPoint3& p) { fSommet = p; }
    void SetDirection(const XVecteur3& v) { SetDirection(v, v.Norme()); }
    void SetDirection(const XVecteur3& v, double longueur) {
        fAxe = v;
        fLongueur = longueur;
    }
    void SetAngle(double a) { fAngle = a; }
    void SetNbFace(int32_t n) { fNbFace = n; }
    void SetInfini() { fEtat = kInfini; }
    void SetFini() { fEtat = kFini; }
    bool IsInfini() const { return fEtat == kInfini; }
    bool IsFini() const { return fEtat == kFini; }

    void GetCercle(PCercle& c) const;
    XPoint3 GetPoint(int32_t k) const;
    // min(m, face count) base points at even parameters; their number.
    int32_t GetContour(XPoint3* points, int32_t m) const;
    int32_t GetContour(XPoint3* points) const { return GetContour(points, fNbFace); }
    // min(m, face count) side planes, the inside on their hidden side.
    int32_t GetFace(XPlan* plans, int32_t m) const;
    int32_t GetFace(XPlan* plans) const { return GetFace(plans, fNbFace); }
    // The base plane, the apex on its hidden side.
    int32_t GetFaceOuv(XPlan& plan) const;

    uint32_t CalculTaille() const override { return StockeTaille(EvalueTaille()); }
    uint32_t GetTailleMini() const override { return EvalueTaille(); }
    Envelope GetVolume() const override;
    void MAJ(Envelope& e) const override;
    bool EstVide() const override { return fEtat == kVide; }
    uint32_t GetTailleMasque() const override { return 1176; }
    void CalculEqV(EqListe& liste, const PVec3& obs) const override;
    void CalculAntiEq(EqListe& liste, const PVec3& obs) const override;
    void CalculMasque(PrmPers& prm) const override;
    int32_t Voir(const XPlan& plan) const override;

private:
    // The faceted lateral surface's triangles, each adding its mask.
    void Triangles(EqListe& liste, const PVec3& obs) const;

    int16_t fEtat = kVide;
    XPoint3 fSommet;
    XVecteur3 fAxe;
    double fLongueur = 0.0;
    double fAngle = 0.0;
    int32_t fNbFace = 0;
};
