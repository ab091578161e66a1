// VolGroupe: a volume that holds other volumes (groups again among them)
// packed directly behind its header, with the box of all the members it
// has accepted. The run's whole volumes region is one group; element
// families nest sub-groups in it.
#pragma once

#include <cstdint>

#include "perspective/VolPers.h"

class VolGroupe : public VolPers {
public:
    VolGroupe() { Init(); }

    static uint32_t EvalueTaille() { return TailleAlignee(sizeof(VolGroupe)); }
    static uint32_t EvalueTaille(int32_t) { return EvalueTaille(); }

    // No member, box reset, own size the header's.
    void Init();
    // The same, with the given room.
    void Init(uint32_t taille) {
        Init();
        SetTaille(taille);
    }

    VolPers* GetFirst() const { return reinterpret_cast<VolPers*>(GetSuite(EvalueTaille())); }
    VolPers* GetNext(const VolPers* m) const { return m->GetSuivantVol(); }

    // An empty sub-group opened at the end, not accepted; null (anomaly
    // 328) without room for its header.
    VolGroupe* GetSGroupe();
    // Accepts the record built at the end as the next member; anomaly 329
    // and nothing changes when it does not fit.
    void AjouteLeSuivant();
    // A triangle or quadrilateral face volume built at the end and accepted,
    // edge flags cleared; anomaly 330 or 332 without room.
    void AjouteFac3(const XPoint3* trois);
    void AjouteFac4(const XPoint3* quatre);

    uint32_t CalculTaille() const override;
    uint32_t GetTailleMini() const override { return EvalueTaille(); }
    Envelope GetVolume() const override { return fBoite; }
    void MAJ(Envelope& e) const override { e.Ajoute(fBoite); }
    bool EstVide() const override { return GetNbElem() == 0; }
    // A list header and an 11-plane mask, plus the members' own; held at
    // 2^32 - 1 rather than wrapping.
    uint32_t GetTailleMasque() const override;
    int32_t Voir(const XPlan& plan) const override;

    // The members' masks. With two or more members they are gathered in a
    // sub-list of their own, carrying the group's owner, whose global mask
    // is the mask of the group's box: what lies outside the box's shadow
    // needs no member's test.
    void CalculEqV(EqListe& liste, const PVec3& obs) const override;
    void CalculAntiEq(EqListe& liste, const PVec3& obs) const override;
    void CalculMasque(PrmPers& prm) const override;
    // The members' slab masks, straight into the run's mask list, unless
    // the group's box lies wholly outside the slab.
    void CalculMasqueInterCoupe(PrmPers& prm, int32_t tranche) const override;

private:
    template <class F>
    void PourChaque(F f) const {
        const VolPers* m = GetFirst();
        for (int32_t i = 0; i < GetNbElem(); ++i) {
            f(*m);
            m = GetNext(m);
        }
    }
    void CalculListe(EqListe& liste, const PVec3& obs, int32_t decisif, bool anti) const;

    Envelope fBoite;
};
