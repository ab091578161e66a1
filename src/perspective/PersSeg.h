// PersSeg: the result segment of a perspective run.
//
// A 3D segment together with a cut record that lists its visible pieces
// (fixed-point positions, 0 at the start, 1048576000 at the end). Element
// operations create one per edge; the hidden-line pass cuts it by every
// mask; it is drawn piece by piece and converted back into segment elements
// or into one mesh of segments.
//
// The cut record is the record's last field: a segment placed in a group
// with more room gives its cut the positions that fit behind it. Once
// accepted, the record keeps its size; a cut that outgrows the room moves
// its positions into the engine's overflow pool.
#pragma once

#include <cstdint>

#include "perspective/CoupSeg.h"
#include "perspective/PersObj.h"

class ProcAction;

class PersSeg : public PersObj {
public:
    PersSeg() { Init(); }
    PersSeg(const PersSeg& s) : PersObj() { Init(s); }
    PersSeg& operator=(const PersSeg&) = delete;

    // Bytes in front of the cut record.
    static uint32_t GetFixe();
    // The smallest record (a cut with room for 4 positions), and a record
    // whose cut has room for n.
    static uint32_t EvalueTaille() { return EvalueTaille(CoupSeg::kMinCoupure); }
    static uint32_t EvalueTaille(int32_t n) {
        return TailleAlignee(GetFixe() + CoupSeg::EvalueTaille(n));
    }

    // Attribute reset, both points at the origin, cut undetermined.
    void Init();
    void Init(const XPoint3& a, const XPoint3& b) {
        SetAttribut();
        SetContour(a, b);
    }
    void Init(const XPoint3& a, const XPoint3& b, const Attribut& at) {
        SetAttribut(at);
        SetContour(a, b);
    }
    void Init(const XPoint3* deux, const CoupSeg& coup, const Attribut& at);
    // Attribute, points and cut of another segment (not its lit colours).
    void Init(const PersSeg& s);
    void Init(const PersSeg& s, const CoupSeg& coup);

    // Both points, wholly visible.
    void SetContour(const XPoint3& a, const XPoint3& b);
    // The cut as a single answer.
    void SetCoupe(int32_t code);
    const CoupSeg& GetCoupe() const { return fCoup; }
    XPoint3 GetDeb() const { return fDeb; }
    XPoint3 GetFin() const { return fFin; }

    // Visible pieces: count, ends, points at fixed-point positions, lengths.
    int32_t GetNbSousElement() const { return fCoup.GetNbSousSegment(); }
    XPoint3 GetDebutSousElement(int32_t n) const { return GetPoint(fCoup.GetDebutSousSegment(n)); }
    XPoint3 GetFinSousElement(int32_t n) const { return GetPoint(fCoup.GetFinSousSegment(n)); }
    XPoint3 GetPoint(int32_t position) const;
    double GetLongueur() const { return (fFin - fDeb).Norme(); }
    double GetPosDebutSousElement(int32_t n) const {
        return GetPosDebutSousElement(n, GetLongueur());
    }
    double GetPosFinSousElement(int32_t n) const { return GetPosFinSousElement(n, GetLongueur()); }
    double GetPosDebutSousElement(int32_t n, double longueur) const;
    double GetPosFinSousElement(int32_t n, double longueur) const;
    double GetPosSousElement(const XPoint3& p) const { return (p - fDeb).Norme(); }

    // Hands every visible piece, start then end, to the visitor.
    void Balayage(ProcAction& action) const;

    // The same two ends, in the same or the reverse order.
    bool AMemeContour(const PersSeg& s) const;

    // The fixed-point length under which a visible piece of this segment is
    // hidden by KillPetitSeg: one length unit, never fewer than 10.
    static int32_t SeuilPetitSeg(double longueur);

    // --- the result object operations ---------------------------------------

    uint32_t CalculTaille() const override;
    uint32_t GetTailleMini() const override { return EvalueTaille(); }
    uint32_t GetTailleCopie() const override;
    void SetTaille(uint32_t taille) override;
    void SetVraieTaille() override;
    void Copie(PersObj* place, uint32_t taille) const override;
    int32_t GetType() const override { return kPersSeg; }
    Envelope GetVolume() const override;
    void MAJVolume(Envelope& e) const override { e.Ajoute(fDeb, fFin); }

    void Trace(TDessin* dessin) const override;
    void TraceLin(TDessin* dessin) const override { Trace(dessin); }
    void TraceSur(TDessin*, unsigned char) const override {}

    bool EstVide() const override;
    bool EstPlein() const override { return fCoup.VisibleGlobal() == kVI; }
    void Vider() override;
    int32_t VisibleGlobal() const override { return EstVide() ? kCA : fCoup.VisibleGlobal(); }

    void ModifierSeg(const ModifAttribut& m) override { m.Modifier(GetAttribut()); }
    void ModifierSegFixe(const ModifAttribut& m) override;
    void LumiereSimple() override;
    // Each end's lit colour, with the segment colour as the own colour.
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
    uint32_t GetTailleBDDSeg() const override;
    void GetBDD(BaseDD* base) const override { Convertir(base, nullptr, false); }
    void GetBDD(BaseDD* base, Projection* projection) const override {
        Convertir(base, projection, false);
    }
    void GetBDDSeg(BaseDD* base) const override { Convertir(base, nullptr, true); }
    void GetBDDSeg(BaseDD* base, Projection* projection) const override {
        Convertir(base, projection, true);
    }
    void GetBDDLum(BaseDD* base, unsigned char) const override { GetBDDSeg(base); }
    void GetBDDLum(BaseDD* base, Projection* projection, unsigned char) const override {
        GetBDDSeg(base, projection);
    }
    void GetBDDLin(BaseDD* base) const override { GetBDDSeg(base); }
    void GetBDDLin(BaseDD* base, Projection* projection) const override {
        GetBDDSeg(base, projection);
    }

    uint32_t GetCouleurDeb() const { return fCouleurDeb; }
    uint32_t GetCouleurFin() const { return fCouleurFin; }

private:
    // The mask's cut of the segment.
    void CoupeDuMasque(const EqPers& masque, CoupSeg& m) const;
    // The segment's conversion: pieces as segment elements (parSeg) or one
    // piece as a segment and more as one mesh; ends converted by the
    // projection when one is given.
    void Convertir(BaseDD* base, Projection* projection, bool parSeg) const;

    uint32_t fCouleurDeb = 0;
    uint32_t fCouleurFin = 0;
    XPoint3 fDeb;
    XPoint3 fFin;
    CoupSeg fCoup;
};
