// PersPnt: the result point of a perspective run, visible or hidden as a
// whole. Its value is the force of the construction point made from it and
// its catch distance in sections by a plane.
#pragma once

#include <cstdint>

#include "perspective/PersObj.h"

class PersPnt : public PersObj {
public:
    PersPnt() { Init(); }
    PersPnt(const PersPnt& p) : PersObj() { Init(p); }
    PersPnt& operator=(const PersPnt&) = delete;

    static uint32_t EvalueTaille() { return TailleAlignee(sizeof(PersPnt)); }
    static uint32_t EvalueTaille(int32_t) { return EvalueTaille(); }

    // Attribute reset, at the origin (or at p), value 0, visible.
    void Init() { Init(XPoint3(0, 0, 0)); }
    void Init(const XPoint3& p) { Init(p, 0.0, kVI); }
    void Init(const XPoint3& p, double valeur, int32_t coupe);
    // Attribute, position, value and visibility of another point (not its
    // lit colour).
    void Init(const PersPnt& p);

    void SetCoupe(int32_t code) { fCoupe = code; }
    XPoint3 GetPosition() const { return fPosition; }
    double GetValeur() const { return fValeur; }
    uint32_t GetCouleur() const { return fCouleur; }

    uint32_t CalculTaille() const override { return StockeTaille(EvalueTaille()); }
    uint32_t GetTailleMini() const override { return EvalueTaille(); }
    uint32_t GetTailleCopie() const override { return EvalueTaille(); }
    void Copie(PersObj* place, uint32_t taille) const override;
    int32_t GetType() const override { return kPersPnt; }
    Envelope GetVolume() const override;
    void MAJVolume(Envelope& e) const override { e.Ajoute(fPosition); }

    void Trace(TDessin* dessin) const override;
    void TraceLin(TDessin* dessin) const override { Trace(dessin); }
    void TraceSur(TDessin*, unsigned char) const override {}

    bool EstVide() const override { return fCoupe == kCA; }
    bool EstPlein() const override { return fCoupe == kVI; }
    void Vider() override { fCoupe = kCA; }
    int32_t VisibleGlobal() const override { return fCoupe; }
    void LumiereSimple() override { fCouleur = GetAttribut().GetCouleurSeg(); }
    void Colorer(const ColorLight& regle) override;

    void CacherTout() override { fCoupe = kCA; }
    void PartVisible(const EqPers& masque) override;
    void PartieVisible(PersGroupe& sortie, const EqPers& masque) const override;
    void PartieCache(PersGroupe& sortie, const EqPers& masque) const override;
    void PartieVisibleCache(PersGroupe& visible, PersGroupe& cache,
                            const EqPers& masque) const override;
    void Intersection(PersGroupe& sortie, const XPlan& plan) const override;

    uint32_t GetTailleBDD() const override;
    void GetBDD(BaseDD* base) const override;
    void GetBDD(BaseDD* base, Projection* projection) const override;
    void GetBDDLin(BaseDD* base) const override { GetBDDSeg(base); }
    void GetBDDLin(BaseDD* base, Projection* projection) const override {
        GetBDDSeg(base, projection);
    }

private:
    uint32_t fCouleur = 0;
    XPoint3 fPosition;
    double fValeur = 0;
    int32_t fCoupe = kVI;
};
