// PersCer: the result circle (or arc) of a perspective run.
//
// A circle in space with an angular cut record: one full turn of the circle
// is the cut's full scale 1048576000, position 0 lies on the circle's
// horizontal axis and positions grow towards its vertical axis. The visible
// pieces of the cut are the visible arcs; an arc running through position 0
// is two pieces. Cutting keeps exact angular intervals; the circle is
// sampled into chords of 1/48 turn only when segments or a flat drawing are
// asked for.
//
// As for the result segment, the cut record is the record's last field: a
// circle placed in a group with more room gives its cut the positions that
// fit behind it.
#pragma once

#include <cstdint>

#include "perspective/CoupSeg.h"
#include "perspective/PCercle.h"
#include "perspective/PersObj.h"

class ServicesBDDPers;

inline constexpr const char* kFichierPersCer = "Source/S2/Pers/S/PersCer";

class PersCer : public PersObj {
public:
    // Quarter and half turn, and the step of the chords (1/48 turn).
    static constexpr int32_t kQuart = 262144000;
    static constexpr int32_t kDemi = 524288000;
    static constexpr int32_t kPasCorde = 21845333;

    PersCer() { Init(); }
    PersCer(const PersCer& c) : PersObj() { Init(c); }
    PersCer& operator=(const PersCer&) = delete;

    // Bytes in front of the cut record.
    static uint32_t GetFixe();
    static uint32_t EvalueTaille() { return EvalueTaille(CoupSeg::kMinCoupure); }
    static uint32_t EvalueTaille(int32_t n) {
        return TailleAlignee(GetFixe() + CoupSeg::EvalueTaille(n));
    }

    // Every Init and SetCoupe forgets the own size. The cut is '__ND' unless
    // one is given.
    void Init();
    void Init(const PCercle& c);
    void Init(const PCercle& c, const Attribut& a);
    // The circle through three points.
    void Init(const XPoint3& a, const XPoint3& b, const XPoint3& c);
    // The whole circle of centre, normal and radius.
    void Init(const XPoint3& centre, const XVecteur3& normale, double rayon);
    void Init(const PCercle& c, const CoupSeg& coup, const Attribut& a);
    void Init(const PersCer& c, const CoupSeg& coup, const Attribut& a);
    // The other's attribute and circle with the given cut.
    void Init(const PersCer& c, const CoupSeg& coup);
    void Init(const PersCer& c);

    void SetCoupe(int32_t code);
    void SetCoupe(const CoupSeg& coup);
    void SetCoupe(const PersCer& c) { SetCoupe(c.fCoup); }
    // The arc with ends a and b through m; visible on that arc only.
    void SetCoupe(const XPoint3& a, const XPoint3& m, const XPoint3& b);

    const PCercle& GetCercle() const { return fCercle; }
    const CoupSeg& GetCoupe() const { return fCoup; }

    // Points at positions.
    XPoint3 GetPoint(int32_t position) const { return fCercle.GetPointCoeff(position); }
    XPoint3 GetDebut() const { return GetPoint(0); }
    XPoint3 GetMillieu() const { return GetPoint(kQuart); }
    XPoint3 GetFin() const { return GetPoint(kDemi); }
    int32_t GetPos(const XPoint3& p) const { return fCercle.GetCoeff(p); }

    // Visible arcs: count, positions and points of their ends and middles.
    int32_t GetNbSousElement() const;
    int32_t GetCoefDebutSousElement(int32_t i) const;
    int32_t GetCoefFinSousElement(int32_t i) const;
    XPoint3 GetDebutSousElement(int32_t i) const { return GetPoint(GetCoefDebutSousElement(i)); }
    XPoint3 GetFinSousElement(int32_t i) const { return GetPoint(GetCoefFinSousElement(i)); }
    XPoint3 GetMillieuSousElement(int32_t i) const;

    // The visible arcs as chains of chords in a sub-group opened behind g.
    void GetSeg(PersGroupe* g) const;

    uint32_t GetLumiere() const { return fCouleur; }

    // --- the result object operations ---------------------------------------

    uint32_t CalculTaille() const override;
    uint32_t GetTailleMini() const override { return EvalueTaille(); }
    uint32_t GetTailleCopie() const override;
    void SetTaille(uint32_t taille) override;
    void SetVraieTaille() override;
    void Copie(PersObj* place, uint32_t taille) const override;
    int32_t GetType() const override { return kPersCer; }
    Envelope GetVolume() const override { return fCercle.GetVolume(); }
    void MAJVolume(Envelope& e) const override { e.Ajoute(fCercle.GetVolume()); }

    void Trace(TDessin* dessin) const override;
    void TraceLin(TDessin* dessin) const override { Trace(dessin); }
    void TraceSur(TDessin*, unsigned char) const override {}

    void TestVide() override;
    bool EstVide() const override;
    bool EstPlein() const override { return fCoup.VisibleGlobal() == kVI && !fCoup.EstVide(); }
    void Vider() override;
    int32_t VisibleGlobal() const override { return EstVide() ? kCA : fCoup.VisibleGlobal(); }

    void ModifierSeg(const ModifAttribut& m) override { m.Modifier(GetAttribut()); }
    void LumiereSimple() override { fCouleur = GetAttribut().GetCouleurSeg(); }
    void Colorer(const ColorLight& regle) override;
    void KillPetitSeg() override;

    void CacherTout() override;
    void PartVisible(const EqPers& masque) override;
    void PartieVisible(PersGroupe& sortie, const EqPers& masque) const override;
    void PartieCache(PersGroupe& sortie, const EqPers& masque) const override;
    void PartieVisibleCache(PersGroupe& visible, PersGroupe& cache,
                            const EqPers& masque) const override;
    void Intersection(PersGroupe&, const XPlan&) const override {}

    uint32_t GetTailleBDD() const override;
    void GetBDD(BaseDD* base) const override;
    void GetBDD(BaseDD* base, Projection* projection) const override;
    void GetBDDLin(BaseDD* base) const override { GetBDDSeg(base); }
    void GetBDDLin(BaseDD* base, Projection* projection) const override {
        GetBDDSeg(base, projection);
    }

private:
    // Calls f(a, b) for each chord of the visible arcs, in order.
    template <class F>
    void PourChaqueCorde(F f) const;
    // Chords of the visible arcs, and the bytes of a mesh holding them.
    int32_t GetNbCorde() const;
    uint32_t GetTailleMaillage(ServicesBDDPers& s) const;

    uint32_t fCouleur = 0;
    PCercle fCercle;
    CoupSeg fCoup;
};
