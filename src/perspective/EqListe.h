// EqListe: an ordered list of masks answered in order.
//
// The members lie behind the list's header, one after another, in the order
// they were accepted. Member 0 is the global mask, which covers all the
// others: what it leaves at the list's default answer needs no further test.
// Members 1 to n - 1 are the masks proper; a list holding only its global
// mask is empty. Members may be lists again, so the run's mask list is a
// tree laid out in one stretch of the buffer.
//
// A list whose decisive answer is '__CA' hides what any member hides; one
// whose decisive answer is '__VI' shows what any member shows.
//
// Builders follow the growth protocol of the buffer records: the new mask is
// built behind the list with all the free room, filled, and accepted. A
// builder that cannot place or accept its mask leaves the list as it was.
#pragma once

#include <cstdint>

#include "perspective/EqPers.h"

class EqConcave;
class Faclip;
class PVec3;

class EqListe : public EqPers {
public:
    EqListe() { Init(); }

    static uint32_t EvalueTaille() { return TailleAlignee(sizeof(EqListe)); }
    static uint32_t EvalueTaille(int32_t) { return EvalueTaille(); }

    // Empty, decisive '__CA' and default '__VI'.
    void Init() { Init(kCA); }
    // Empty, decisive d and its derived default.
    void Init(int32_t d);
    void Init(uint32_t taille, int32_t d) {
        Init(d);
        SetTaille(taille);
    }
    // Empty with the other's decisive answer and its derived default, then
    // a copy of each of its members, global mask first.
    void Init(const EqListe& autre);

    int32_t GetVue() const override { return fDecisif; }
    int32_t GetVueInit() const override { return fDefaut; }
    void SetVue() override { SetVue(kCA); }
    void SetVue(int32_t d) override {
        fDecisif = d;
        fDefaut = DefautDuDecisif(d);
    }
    void SetVue(int32_t d, int32_t v) override {
        fDecisif = d;
        fDefaut = v;
    }

    bool EstVide() const override { return GetNbElem() < 2; }
    bool EstSimple() const { return GetNbElem() == 2; }
    bool EstPetit() const { return GetNbElem() < 3; }

    // The global mask; null (anomaly 10) for a list without members.
    EqPers* GetGlobal() const;
    // The first mask proper (null when empty), and the member after m.
    EqPers* GetFirst() const;
    EqPers* GetNext(const EqPers* m) const { return reinterpret_cast<EqPers*>(m->GetSuivant()); }

    uint32_t CalculTaille() const override;
    uint32_t GetTailleMini() const override { return EvalueTaille(); }
    void Copie(EqPers* place, uint32_t taille) const override;

    // --- building ---------------------------------------------------------

    // An empty sub-list opened behind the list, not accepted; null (anomaly
    // 11) without room for its header.
    EqListe* GetSGroupe(int32_t d);
    // The same, with a constant global mask answering g.
    EqListe* GetSGroupe(int32_t d, int32_t g);
    void AjouteFixe(int32_t g);
    void AjouteAlias(const EqPers* m);
    // Appends a copy of m.
    void Ajoute(const EqPers* m);
    // Accepts the record lying behind the list; an empty one is dropped.
    void AjouteLeSuivant();
    // Forgets the last member.
    void EnleveLeDernier();

    // Plane masks of n planes with the clip answers, the face answers, or
    // the answers chosen by the default v.
    void AjouteClip(int32_t n, const XPlan* plans);
    void AjouteClip(const XPlan* plans, int32_t n) { AjouteClip(n, plans); }
    void AjouteFac(int32_t n, const XPlan* plans);
    void AjouteFac(const XPlan* plans, int32_t n) { AjouteFac(n, plans); }
    void AjouteFaclip(const XPlan* plans, int32_t n, int32_t v);
    void AjouteClip(const XPlan& p0, const XPlan& p1, const XPlan& p2, const XPlan& p3);
    void AjouteFac(const XPlan& p0, const XPlan& p1, const XPlan& p2, const XPlan& p3);
    void AjouteFaclip(const XPlan& p0, const XPlan& p1, const XPlan& p2, const XPlan& p3,
                      int32_t v);
    // An empty plane mask with room for n planes, without answers, not
    // accepted; null (anomaly 0) without room.
    Faclip* GetSFaclip(int32_t n);
    // Plane masks from the corners of a convex polygon: the prism of the
    // polygon along its normal (at most 10 corners are used).
    void AjouteClipConvexe(int32_t n, const XPoint3* coins);
    void AjouteFacConvexe(int32_t n, const XPoint3* coins);
    void AjouteFaclipConvexe(int32_t n, const XPoint3* coins, int32_t v);

    // An empty concave mask placed behind the list, not accepted; null
    // (anomaly 867) without room for its header.
    EqConcave* GetSEqConcave();
    // A concave mask of the outline of n points answering v outside it,
    // seen along the outline's normal or from the observer.
    void AjouteFaclipConcave(int32_t n, const XPoint3* p, int32_t v);
    void AjouteFaclipConcave(int32_t n, const XPoint3* p, const PVec3& obs, int32_t v);
    // Only what lies within the outline stays visible.
    void AjouteClipConcave(int32_t n, const XPoint3* p) { AjouteFaclipConcave(n, p, kCA); }
    // What lies within the outline is hidden.
    void AjouteFacConcave(int32_t n, const XPoint3* p) { AjouteFaclipConcave(n, p, kVI); }

    // --- answers ------------------------------------------------------------

    int32_t Voir(const Envelope& e) const override;
    int32_t VoirP(const XPoint3& p) const override;
    int32_t Voir4P(const XPoint3* quatre) const override;
    int32_t VoirNP(int32_t n, const XPoint3* p) const override;
    int32_t VoirB(const XPoint3* deux) const override;
    int32_t VoirC(const PCercle& c) const override;
    int32_t ExactVoir(const Envelope& e) const override;
    int32_t ExactVoirP(const XPoint3& p) const override;
    int32_t ExactVoir4P(const XPoint3* quatre) const override;
    int32_t ExactVoirNP(int32_t n, const XPoint3* p) const override;
    int32_t ExactVoirB(const XPoint3* deux) const override;
    int32_t ExactVoirC(const PCercle& c) const override;

    void Couper(const XPoint3* deux, CoupSeg& coup) const override;
    void Couper(const PCercle& c, CoupSeg& coup) const override;
    void Couper(const XPoint3* quatre, CoupFac& coup) const override;
    void PartVisible(PersObj& objet) const override;

private:
    // Where the next member is built; the free bytes.
    EqPers* Fin() const { return reinterpret_cast<EqPers*>(GetSuivant()); }
    // Places a plane mask behind the list and accepts it.
    void AjoutePlans(int32_t n, const XPlan* plans, int32_t d, int32_t v, uint32_t besoin,
                     int32_t reference, int32_t ligne);
    void AjouteConvexe(int32_t n, const XPoint3* coins, int32_t genre, int32_t v,
                       int32_t refNormale, int32_t refNombre, int32_t ligne);
    // The fast and exact walks shared by the six primitives.
    template <class Q>
    int32_t Rapide(Q question, int32_t reference, int32_t ligne) const;
    template <class Q, class E>
    int32_t Exacte(Q rapide, E exacte, int32_t reference, int32_t ligne) const;
    template <class C>
    void CouperMembres(C couper, CoupSeg& coup, int32_t reference, int32_t ligne) const;

    int32_t fDecisif = kCA;
    int32_t fDefaut = kVI;
};
