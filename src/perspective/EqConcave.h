// EqConcave: a mask bounded by a closed outline of any shape, convex or not,
// as seen from the observer. It answers its default answer outside the
// outline and the opposite inside, telling inside from outside by counting
// the edges that lie before the primitive: with default '__VI' it hides the
// inside (a filled outline), with default '__CA' it keeps only the inside
// visible (a clip by the outline). It has no depth test of its own.
//
// The mask holds one piece per usable edge (EqFaceC) behind its header. A
// piece is a small region of three planes: the main plane through the edge
// towards the observer, and two side planes through the edge's ends that
// bound the edge's strip. A point of the strip on the negative side of the
// main plane lies before the edge: a ray from it along the test direction
// crosses the edge.
#pragma once

#include <cstdint>

#include "geometry/PVec3.h"
#include "perspective/EqPers.h"

// One piece of a concave mask: a centre (the middle of its edge) and n
// planes, the main plane first. A piece has no answers of its own: '__ND'
// for a primitive outside its strip, otherwise the main plane's answer.
class EqFaceC : public EqPers {
public:
    EqFaceC() { Init(); }

    static uint32_t GetEntete() { return TailleAlignee(sizeof(EqFaceC)); }
    static uint32_t EvalueTaille(int32_t n) {
        return GetEntete() + static_cast<uint32_t>(sizeof(XPlan)) * static_cast<uint32_t>(n > 0 ? n : 0);
    }
    static uint32_t EvalueTaille() { return EvalueTaille(5); }
    // Planes that fit in a record of the given bytes (0 below one plane).
    static int32_t GetNbEqMax(uint32_t taille) {
        return taille < EvalueTaille(1) ? 0 : static_cast<int32_t>((taille - GetEntete()) / sizeof(XPlan));
    }

    void Init() {
        EqPers::Init();
        fCentre = XPoint3(0, 0, 0);
    }
    void Init(const XPoint3& centre, int32_t n, const XPlan* plans);
    // The same, every plane turned away from the point.
    void Init(const XPoint3& centre, int32_t n, const XPlan* plans, const XPoint3& loin) {
        Init(centre, n, plans);
        Orienter(loin);
    }
    void Orienter(const XPoint3& loin);

    int32_t GetNbEq() const { return GetNbElem(); }
    const XPlan& GetEq(int32_t i) const { return Plans()[i]; }
    XPlan* GetNouvelleEq() { return Plans() + GetNbElem(); }
    void AjouteEq(int32_t k);
    void AjouteEq(int32_t k, const XPlan* plans);
    XPoint3 GetCentre() const { return fCentre; }
    // The main plane's answer for the point.
    int32_t VoirSimple(const XPoint3& p) const;
    // Where the segment crosses the main plane, in fixed point from its
    // first end (0) to its second; 0 (anomaly 632) for a segment parallel
    // to the plane.
    int32_t GetPosCoupe(const XPoint3* deux) const;

    uint32_t CalculTaille() const override { return StockeTaille(EvalueTaille(GetNbElem())); }
    uint32_t GetTailleMini() const override { return EvalueTaille(); }
    void Copie(EqPers* place, uint32_t taille) const override;

    int32_t Voir(const Envelope& e) const override;
    int32_t VoirP(const XPoint3& p) const override;
    int32_t Voir4P(const XPoint3* quatre) const override;
    int32_t VoirNP(int32_t n, const XPoint3* p) const override;
    int32_t VoirB(const XPoint3* deux) const override;
    int32_t VoirC(const PCercle& c) const override;

    int32_t Coupe(const XPoint3*, CoupSeg&) const override { return kCA; }
    // Visible exactly on the part of the primitive that lies in the strip
    // and beyond the edge.
    void Couper(const XPoint3* deux, CoupSeg& coup) const override;
    void Couper(const PCercle& c, CoupSeg& coup) const override;
    void Couper(const XPoint3* quatre, CoupFac& coup) const override;
    // A piece is applied only through its concave mask.
    void PartVisible(PersObj&) const override {}

private:
    XPlan* Plans() { return reinterpret_cast<XPlan*>(GetSuite(GetEntete())); }
    const XPlan* Plans() const { return reinterpret_cast<const XPlan*>(GetSuite(GetEntete())); }
    // The side-plane walk of the point-like queries, then the main plane.
    template <class F>
    int32_t Parcourir(F reponseDuPlan, int32_t reference, int32_t ligne) const;

    XPoint3 fCentre;
};

class EqConcave : public EqPers {
public:
    EqConcave() { Init(); }

    static uint32_t EvalueTaille() { return TailleAlignee(sizeof(EqConcave)); }
    static uint32_t EvalueTaille(int32_t) { return EvalueTaille(); }
    // The room a mask of an outline of n points may take: its header and one
    // three-plane piece per point.
    static uint32_t EvalueTailleContour(int32_t n) {
        return EvalueTaille() + static_cast<uint32_t>(n > 0 ? n : 0) * EqFaceC::EvalueTaille(3);
    }

    // No piece, decisive '__CA' and default '__VI'.
    void Init() {
        EqPers::Init();
        SetVue();
    }
    void Init(uint32_t taille) {
        Init();
        SetTaille(taille);
    }
    // From the outline of n points, with the default answer v outside it:
    // seen along the outline's normal, from an eye point, along an eye
    // direction, or from the observer (a point, a direction or null). The
    // mask must lie where it may grow; the caller accepts it.
    void Init(int32_t n, const XPoint3* p, int32_t v);
    void Init(int32_t n, const XPoint3* p, const XPoint3& oeil, int32_t v);
    void Init(int32_t n, const XPoint3* p, const XVecteur3& dir, int32_t v);
    void Init(int32_t n, const XPoint3* p, const PVec3& obs, int32_t v);
    // The other's answers (default derived from its decisive one) and a
    // copy of each of its pieces.
    void Init(const EqConcave& autre);

    int32_t GetVue() const override { return fDecisif; }
    int32_t GetVueInit() const override { return fDefaut; }
    void SetVue() override { SetVue(kCA, kVI); }
    void SetVue(int32_t d) override { SetVue(d, DefautDuDecisif(d)); }
    void SetVue(int32_t d, int32_t v) override {
        fDecisif = d;
        fDefaut = v;
    }
    // The default answer, and the decisive one derived from it.
    void SetVueInit(int32_t v) { SetVue(DefautDuDecisif(v), v); }
    // Swaps inside and outside.
    void Inverser();
    // Turns the mask so that the point is hidden (visible): answers the new
    // default when it turned, otherwise the point's answer.
    int32_t OrienterCA(const XPoint3& p);
    int32_t OrienterVI(const XPoint3& p);

    EqFaceC* GetFirst() const;
    EqFaceC* GetNext(const EqPers* m) const { return reinterpret_cast<EqFaceC*>(m->GetSuivant()); }

    // The piece of the edge a-b, seen from the eye point, or along the
    // observer direction, with the test direction u.
    void AjouteFaceContour(const XPoint3& a, const XPoint3& b, const XPoint3& oeil, const XVecteur3& u);
    void AjouteFaceContour(const XPoint3& a, const XPoint3& b, const XVecteur3& dir, const XVecteur3& u);
    void AjouteEqFaceC(const XPoint3& centre, int32_t n, const XPlan* plans);
    void AjouteLeSuivant();
    void Ajoute(const EqPers* m);

    // A mask whose pieces need more than its room keeps that size: it counts
    // as full, and nothing is built over its pieces.
    uint32_t CalculTaille() const override;
    uint32_t GetTailleMini() const override { return EvalueTaille(); }
    void Copie(EqPers* place, uint32_t taille) const override;

    int32_t Voir(const Envelope& e) const override;
    int32_t VoirP(const XPoint3& p) const override;
    int32_t Voir4P(const XPoint3* quatre) const override;
    int32_t VoirNP(int32_t n, const XPoint3* p) const override;
    int32_t VoirB(const XPoint3* deux) const override;
    int32_t VoirC(const PCercle& c) const override;

    void Couper(const XPoint3* deux, CoupSeg& coup) const override;
    void Couper(const PCercle& c, CoupSeg& coup) const override;
    void Couper(const XPoint3* quatre, CoupFac& coup) const override;
    void PartVisible(PersObj& objet) const override;

private:
    EqPers* Fin() const { return reinterpret_cast<EqPers*>(GetSuivant()); }
    template <class Q>
    int32_t Parite(Q question) const;
    template <class Q>
    int32_t Accord(Q question) const;
    void Contour(int32_t n, const XPoint3* p, const PVec3& obs, int32_t v);

    int32_t fDecisif = kCA;
    int32_t fDefaut = kVI;
};
