// EqPers: the interface of every visibility mask of a perspective run, and
// the small mask kinds that answer alone or forward to another mask: the
// constant mask EqFixe, the forwarding mask EqAlias and the one-member set
// EqEnsemble.
//
// A mask answers, for a primitive (a box, a point, four points of a face, n
// points, a segment, a circle), '__VI' when it leaves it wholly visible,
// '__CA' when it hides it wholly and '__PA' when the primitive must be cut;
// '__ND' means the mask does not concern it. The fast queries may answer
// '__PA' where the exact ones decide. A cut fills a cut record with the
// visibility of every position of the primitive, starting by setting the
// whole record. PartVisible applies the mask to a result object, which cuts
// itself by the mask (double dispatch).
//
// Most masks carry two answers: the decisive one, which one part of the mask
// settles alone, and the default one, given when no part decided. Masks are
// records of the run buffer (or of the engine's scratch zone), built in
// place behind their list.
#pragma once

#include <cstdint>

#include "geometry/Envelope.h"
#include "geometry/Plan.h"
#include "perspective/PCercle.h"
#include "perspective/PersElem.h"

class CoupFac;
class CoupSeg;
class EqListe;
class PersObj;

// Source path under which the masks report their anomalies.
inline constexpr const char* kFichierPMasque = "Source/S2/Pers/S/PMasque";

// The default answer that follows from a decisive answer: '__VI' for
// '__CA', '__CA' for '__VI', otherwise '__ND'.
constexpr int32_t DefautDuDecisif(int32_t d) {
    return d == kCA ? kVI : (d == kVI ? kCA : kND);
}

class EqPers : public PersElem {
public:
    // The engine's permanent auxiliary mask list (decisive '__CA', default
    // '__VI', no global mask), used as a stack of temporary sub-lists.
    static EqListe* fAuxil;
    // Builds the auxiliary list at the place with the given room.
    static EqListe* InitAuxil(char* place, uint32_t taille);

    static uint32_t EvalueTaille() { return TailleAlignee(sizeof(EqPers)); }
    static uint32_t EvalueTaille(int32_t) { return EvalueTaille(); }

    // Own size 0 and no item; then the given room.
    void Init() {
        OublieTaille();
        SetNbElem(0);
    }
    void Init(uint32_t taille) {
        Init();
        SetTaille(taille);
    }

    // The answers. The base holds none: it reports and changes nothing.
    virtual int32_t GetVue() const;
    virtual int32_t GetVueInit() const { return kCA; }
    virtual void SetVue();
    virtual void SetVue(int32_t d);
    virtual void SetVue(int32_t d, int32_t v);

    // True when the mask can answer nothing.
    virtual bool EstVide() const { return GetNbElem() == 0; }
    // Builds a copy of the mask at the place with the given room.
    virtual void Copie(EqPers* place, uint32_t taille) const = 0;

    // Fast answers.
    virtual int32_t Voir(const Envelope& e) const = 0;
    virtual int32_t VoirP(const XPoint3& p) const = 0;
    virtual int32_t Voir4P(const XPoint3* quatre) const = 0;
    virtual int32_t VoirNP(int32_t n, const XPoint3* p) const = 0;
    virtual int32_t VoirB(const XPoint3* deux) const = 0;
    virtual int32_t VoirC(const PCercle& c) const = 0;
    // Exact answers; by default the fast ones.
    virtual int32_t ExactVoir(const Envelope& e) const { return Voir(e); }
    virtual int32_t ExactVoirP(const XPoint3& p) const { return VoirP(p); }
    virtual int32_t ExactVoir4P(const XPoint3* quatre) const { return Voir4P(quatre); }
    virtual int32_t ExactVoirNP(int32_t n, const XPoint3* p) const { return VoirNP(n, p); }
    virtual int32_t ExactVoirB(const XPoint3* deux) const { return VoirB(deux); }
    virtual int32_t ExactVoirC(const PCercle& c) const { return VoirC(c); }

    // Answers '__ND' and changes nothing.
    virtual int32_t Coupe(const XPoint3*, CoupSeg&) const { return kND; }
    // Cuts the segment of two consecutive points, and a circle (angular
    // positions).
    virtual void Couper(const XPoint3* deux, CoupSeg& coup) const = 0;
    virtual void Couper(const PCercle& c, CoupSeg& coup) const = 0;
    // Cuts the facet of four consecutive points.
    virtual void Couper(const XPoint3* quatre, CoupFac& coup) const = 0;
    // Applies the mask to a result object.
    virtual void PartVisible(PersObj& objet) const = 0;

protected:
    EqPers() = default;
};

// EqFixe: a mask that answers its decisive answer to every query and cuts
// everything to its default answer. With decisive '__PA' the default is
// '__VI', otherwise the default is the decisive answer.
class EqFixe : public EqPers {
public:
    EqFixe() { Init(kVI, kVI); }

    static uint32_t EvalueTaille() { return TailleAlignee(sizeof(EqFixe)); }
    static uint32_t EvalueTaille(int32_t) { return EvalueTaille(); }
    static int32_t DefautFixe(int32_t d) { return d == kPA ? kVI : d; }

    void Init(int32_t d) { Init(d, DefautFixe(d)); }
    void Init(int32_t d, int32_t v);
    void Init() { Init(kVI, kVI); }
    void InitVI() { Init(kVI, kVI); }
    void InitCA() { Init(kCA, kCA); }
    void InitPA() { Init(kPA, kVI); }
    void InitPA(int32_t v) { Init(kPA, v); }

    int32_t GetVue() const override { return fDecisif; }
    int32_t GetVueInit() const override { return fDefaut; }
    void SetVue() override { fDecisif = fDefaut = kVI; }
    void SetVue(int32_t d) override {
        fDecisif = d;
        fDefaut = DefautFixe(d);
    }
    void SetVue(int32_t d, int32_t v) override {
        fDecisif = d;
        fDefaut = v;
    }

    bool EstVide() const override { return false; }
    uint32_t CalculTaille() const override { return StockeTaille(EvalueTaille()); }
    uint32_t GetTailleMini() const override { return EvalueTaille(); }
    void Copie(EqPers* place, uint32_t taille) const override;

    int32_t Voir(const Envelope&) const override { return fDecisif; }
    int32_t VoirP(const XPoint3&) const override { return fDecisif; }
    int32_t Voir4P(const XPoint3*) const override { return fDecisif; }
    int32_t VoirNP(int32_t, const XPoint3*) const override { return fDecisif; }
    int32_t VoirB(const XPoint3*) const override { return fDecisif; }
    int32_t VoirC(const PCercle&) const override { return fDecisif; }

    void Couper(const XPoint3* deux, CoupSeg& coup) const override;
    void Couper(const PCercle& c, CoupSeg& coup) const override;
    void Couper(const XPoint3* quatre, CoupFac& coup) const override;
    // Decisive '__VI': nothing; otherwise the whole object is hidden.
    void PartVisible(PersObj& objet) const override;

private:
    int32_t fDecisif = kVI;
    int32_t fDefaut = kVI;
};

// EqAlias: forwards every query, cut and application to another mask, which
// it does not own. Empty when it has no target.
class EqAlias : public EqPers {
public:
    EqAlias() { Init(); }

    static uint32_t EvalueTaille() { return TailleAlignee(sizeof(EqAlias)); }
    static uint32_t EvalueTaille(int32_t) { return EvalueTaille(); }

    void Init() { Init(static_cast<const EqPers*>(nullptr)); }
    void Init(const EqPers* cible);
    void Init(const EqAlias& a) { Init(a.fCible); }
    void Ajoute(const EqPers* cible) { fCible = cible; }
    const EqPers* GetFirst() const { return fCible; }

    bool EstVide() const override { return fCible == nullptr; }
    uint32_t CalculTaille() const override { return StockeTaille(EvalueTaille()); }
    uint32_t GetTailleMini() const override { return EvalueTaille(); }
    void Copie(EqPers* place, uint32_t taille) const override;
    // A deep copy of the target at the place.
    void CopieSousObjet(EqPers* place, uint32_t taille) const;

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
    // Reports the anomaly of an empty alias; true when it is empty.
    bool Vide(int32_t reference, int32_t ligne) const;

    const EqPers* fCible = nullptr;
};

// EqEnsemble: a set of at most one mask, which lies right behind it; it
// makes one mask a record of its own. Empty when it holds no member.
class EqEnsemble : public EqPers {
public:
    EqEnsemble() { Init(); }

    static uint32_t EvalueTaille() { return TailleAlignee(sizeof(EqEnsemble)); }
    static uint32_t EvalueTaille(int32_t) { return EvalueTaille(); }

    // Empty: no member, and the size of its header alone.
    void Init() {
        EqPers::Init();
        StockeTaille(EvalueTaille());
    }
    // Empties the set, then takes a copy of the other set's member.
    void Init(const EqEnsemble& autre);
    // The member; null (anomaly 57) when the set is empty.
    EqPers* GetFirst() const;
    // Takes a copy of m.
    void Ajoute(const EqPers* m);
    // Accepts the mask built right behind the set.
    void AjouteLeSuivant();
    void AjouteFixe(int32_t g);
    void AjouteFac(int32_t n, const XPlan* plans);
    void AjouteClip(int32_t n, const XPlan* plans);

    uint32_t CalculTaille() const override;
    uint32_t GetTailleMini() const override { return EvalueTaille(); }
    void Copie(EqPers* place, uint32_t taille) const override;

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
    // The member without report; null when empty.
    const EqPers* Membre(int32_t reference, int32_t ligne) const;
};
