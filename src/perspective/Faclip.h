// Faclip: the plane-bounded mask, a convex region bounded by n planes.
//
// As a clip mask (decisive '__CA', default '__VI') it keeps only the region
// visible: what lies wholly on the negative side of one plane is hidden. As
// a face mask (decisive '__VI', default '__CA') it hides the region: what
// lies wholly on the positive side of one plane is visible. Builders orient
// the planes so that the region lies on the default side of every plane.
//
// The planes lie one after another behind the record's header; the record
// takes the header plus one plane value per plane. A mask used as a local
// object of one computation needs room for its planes behind it: FaclipE.
#pragma once

#include <cstdint>

#include "perspective/EqPers.h"

class Faclip : public EqPers {
public:
    Faclip() { InitClip(); }

    // Bytes of the header, and of a mask of n planes.
    static uint32_t GetEntete() { return TailleAlignee(sizeof(Faclip)); }
    static uint32_t EvalueTaille(int32_t n) {
        return GetEntete() +
               static_cast<uint32_t>(sizeof(XPlan)) * static_cast<uint32_t>(n > 0 ? n : 0);
    }
    // The size of a four-plane mask.
    static uint32_t EvalueTaille() { return EvalueTaille(4); }
    // Planes that fit in a record of the given bytes (0 below one plane).
    static int32_t GetNbEqMax(uint32_t taille) {
        return taille < EvalueTaille(1)
                   ? 0
                   : static_cast<int32_t>((taille - GetEntete()) / sizeof(XPlan));
    }

    // Own size 0, no plane, and the clip, face or chosen answers: with
    // default '__VI' the clip answers, otherwise decisive '__VI' and the
    // given default.
    void InitClip() { InitFaclip(kVI); }
    void InitFac() { InitFaclip(kCA); }
    void InitFaclip(int32_t v);
    void SetClip() { SetVue(kCA, kVI); }
    void SetFac() { SetVue(kVI, kCA); }

    int32_t GetVue() const override { return fDecisif; }
    int32_t GetVueInit() const override { return fDefaut; }
    void SetVue() override { SetClip(); }
    void SetVue(int32_t d) override {
        fDecisif = d;
        fDefaut = DefautDuDecisif(d);
    }
    void SetVue(int32_t d, int32_t v) override {
        fDecisif = d;
        fDefaut = v;
    }

    // The planes, replacing any held (a negative count keeps none).
    void SetPlan(const XPlan& p0, const XPlan& p1, const XPlan& p2, const XPlan& p3);
    void SetPlan(int32_t n, const XPlan* plans);
    void InitClip(const XPlan& p0, const XPlan& p1, const XPlan& p2, const XPlan& p3) {
        InitClip();
        SetPlan(p0, p1, p2, p3);
    }
    void InitFac(const XPlan& p0, const XPlan& p1, const XPlan& p2, const XPlan& p3) {
        InitFac();
        SetPlan(p0, p1, p2, p3);
    }
    void InitFaclip(const XPlan& p0, const XPlan& p1, const XPlan& p2, const XPlan& p3, int32_t v) {
        InitFaclip(v);
        SetPlan(p0, p1, p2, p3);
    }
    void InitClip(int32_t n, const XPlan* plans) {
        InitClip();
        SetPlan(n, plans);
    }
    void InitFac(int32_t n, const XPlan* plans) {
        InitFac();
        SetPlan(n, plans);
    }
    void InitFaclip(int32_t n, const XPlan* plans, int32_t v) {
        InitFaclip(v);
        SetPlan(n, plans);
    }
    // The same, then every plane turned so that the point gets the default
    // answer: the point lies inside the region.
    void InitClip(int32_t n, const XPlan* plans, const XPoint3& dedans) {
        InitClip(n, plans);
        Orienter(dedans);
    }
    void InitFac(int32_t n, const XPlan* plans, const XPoint3& dedans) {
        InitFac(n, plans);
        Orienter(dedans);
    }
    void InitFaclip(int32_t n, const XPlan* plans, const XPoint3& dedans, int32_t v) {
        InitFaclip(n, plans, v);
        Orienter(dedans);
    }
    void Orienter(const XPoint3& dedans);

    int32_t GetNbEq() const { return GetNbElem(); }
    const XPlan& GetEq(int32_t i) const { return Plans()[i]; }
    // Where the next plane is to be written.
    XPlan* GetNouvelleEq() { return Plans() + GetNbElem(); }
    // Accepts k planes written from GetNouvelleEq() on.
    void AjouteEq(int32_t k);
    // Copies k planes behind the current ones.
    void AjouteEq(int32_t k, const XPlan* plans);

    uint32_t CalculTaille() const override { return StockeTaille(EvalueTaille(GetNbElem())); }
    uint32_t GetTailleMini() const override { return EvalueTaille(); }
    void Copie(EqPers* place, uint32_t taille) const override;

    // The point answer with a band of twice the plane tolerance: a plane that
    // nearly contains the point makes the answer '__PA'.
    int32_t VoirPresque(const XPoint3& p) const;

    int32_t Voir(const Envelope& e) const override;
    int32_t VoirP(const XPoint3& p) const override;
    int32_t Voir4P(const XPoint3* quatre) const override { return VoirNP(4, quatre); }
    int32_t VoirNP(int32_t n, const XPoint3* p) const override;
    int32_t VoirB(const XPoint3* deux) const override;
    int32_t VoirC(const PCercle& c) const override;

    void Couper(const XPoint3* deux, CoupSeg& coup) const override;
    void Couper(const PCercle& c, CoupSeg& coup) const override;
    void Couper(const XPoint3* quatre, CoupFac& coup) const override;
    void PartVisible(PersObj& objet) const override;

protected:
    XPlan* Plans() { return reinterpret_cast<XPlan*>(GetSuite(GetEntete())); }
    const XPlan* Plans() const { return reinterpret_cast<const XPlan*>(GetSuite(GetEntete())); }

private:
    // The walk of the point-like queries: r starts at the default, the
    // decisive answer of a plane ends it, '__PA' is kept.
    template <class F>
    int32_t Parcourir(F reponseDuPlan) const;

    int32_t fDecisif = kCA;
    int32_t fDefaut = kVI;
};

// A plane mask with room for n planes of its own: a local object of one
// computation.
template <int32_t N>
class FaclipE : public Faclip {
public:
    FaclipE() { SetTaille(EvalueTaille(N)); }

private:
    [[maybe_unused]] unsigned char fPlace[sizeof(XPlan) * N + 8];
};
