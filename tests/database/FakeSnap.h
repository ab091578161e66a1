// Small element kinds and a plan view for the copy, search and snap tests.
//
// FakeSeg is a segment (type 3) between two points with a history place: its
// history's points 1 and 2 give its ends on replay. FakeBloc (type 1),
// FakeOuv (type 6) and FakeRaccordT (type 16, which may go without its
// mother) stand for walls, openings and junctions; only their family links
// and boxes matter here.
#pragma once

#include <cmath>
#include <cstring>

#include "database/BaseDD.h"
#include "database/Element3D.h"
#include "database/Historique.h"
#include "database/VueSnap.h"
#include "fakes/ProjectionFake.h"
#include "geometry/TMatrice4.h"

namespace snaptest {

// The sight volume of the fake view: its axis from the eye to the target.
struct FauxViseur {
    XPoint3 oeil;
    XPoint3 cible;
};
inline FauxViseur& DuViseur(Viseur& v) { return reinterpret_cast<FauxViseur&>(v); }

class FakeSeg : public Element3D {
public:
    int32_t GetType() override { return ElemType::kSegment3; }
    void GetName(char* out) override { std::strcpy(out, "Segment"); }
    void Pose(const XPoint3& p, const XPoint3& q) {
        a = p;
        b = q;
        Modified();
    }
    int16_t CalculEncombrement() override {
        XPoint3 mn(std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z));
        XPoint3 mx(std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z));
        SetEncombrement(&mn, &mx);
        return 1;
    }
    XPoint3 Proche(const XPoint3& p) const {
        const XVecteur3 d(b.x - a.x, b.y - a.y, b.z - a.z);
        const double l = d * d;
        double t = l > 0 ? (XVecteur3(p.x - a.x, p.y - a.y, p.z - a.z) * d) / l : 0.0;
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return XPoint3(a.x + t * d.x, a.y + t * d.y, a.z + t * d.z);
    }
    double DistPtElem(XPoint3* p) override {
        const XPoint3 q = Proche(*p);
        return std::sqrt((q.x - p->x) * (q.x - p->x) + (q.y - p->y) * (q.y - p->y) + (q.z - p->z) * (q.z - p->z));
    }
    void PointProche(XPoint3* p) override { *p = Proche(*p); }
    int16_t GetPt(XPoint3* out, uint32_t n) override {
        if (n > 1) return -1;
        *out = n == 0 ? a : b;
        return 0;
    }
    uint32_t CoinProche(XPoint3* p) override {
        auto d2 = [p](const XPoint3& q) {
            return (q.x - p->x) * (q.x - p->x) + (q.y - p->y) * (q.y - p->y) + (q.z - p->z) * (q.z - p->z);
        };
        return d2(a) <= d2(b) ? 0 : 1;
    }
    uint32_t GetNbSegment() override { return 1; }
    void GetSegment(uint32_t, XPoint3& p, XPoint3& q) override {
        p = a;
        q = b;
    }
    // Seen from above: the point nearest the axis in plan, its lateral
    // distance in plan, its depth below the eye.
    int32_t IsInSight(Viseur&) override { return 1; }
    XPoint3 GetPointProche(Viseur& v) override { return Proche(DuViseur(v).cible); }
    double DistanceOeil(Viseur& v) override { return DuViseur(v).oeil.z - GetPointProche(v).z; }
    double DistanceLat(Viseur& v) override {
        const XPoint3 p = GetPointProche(v);
        const XPoint3& c = DuViseur(v).cible;
        return std::hypot(p.x - c.x, p.y - c.y);
    }
    int32_t GetHistoriquePos() override { return static_cast<int32_t>(sizeof(FakeSeg)); }
    int16_t ExecuteHisto(Historique* h) override {
        int16_t r = h->GetPt(&a, 1, GetBase());
        r = static_cast<int16_t>(r | h->GetPt(&b, 2, GetBase()));
        Modified();
        return r;
    }
    int16_t ModifierElem(TMatrice4* m, unsigned char selfOnly) override {
        m->Transforme(&a, 1);
        m->Transforme(&b, 1);
        return Element3D::ModifierElem(m, selfOnly);
    }

    XPoint3 a;
    XPoint3 b;
};

// A contour drawn as one segment.
class FakeContour : public FakeSeg {
public:
    int32_t GetType() override { return ElemType::kContour; }
};

// A box-shaped element of a given type.
template <int32_t kType>
class FakeBoite : public Element3D {
public:
    int32_t GetType() override { return kType; }
    void GetName(char* out) override { std::strcpy(out, "Boite"); }
    void Pose(const XPoint3& p, const XPoint3& q) {
        mn = p;
        mx = q;
        Modified();
    }
    int16_t CalculEncombrement() override {
        SetEncombrement(&mn, &mx);
        return 1;
    }
    double DistPtElem(XPoint3* p) override {
        const double cx = (mn.x + mx.x) / 2, cy = (mn.y + mx.y) / 2;
        return std::hypot(p->x - cx, p->y - cy);
    }
    int16_t GetPt(XPoint3* out, uint32_t n) override {
        if (n > 0) return -1;
        *out = mn;
        return 0;
    }
    int16_t ModifierElem(TMatrice4* m, unsigned char selfOnly) override {
        m->Transforme(&mn, 1);
        m->Transforme(&mx, 1);
        return Element3D::ModifierElem(m, selfOnly);
    }
    XPoint3 mn;
    XPoint3 mx;
};

using FakeBloc = FakeBoite<ElemType::kBloc>;
using FakeOuv = FakeBoite<ElemType::kOuv>;
using FakeHuisserie = FakeBoite<ElemType::kAccessoire3D>;
using FakeRaccordL = FakeBoite<ElemType::kRaccordL>;
using FakeAction = FakeBoite<ElemType::kAction>;

class FakeRaccordT : public FakeBoite<ElemType::kRaccordT> {
public:
    bool ClnAutorisationMere() override { return true; }
};

// A plan view: points map to (x, y); parallel, looking down.
class VuePlan : public kiv::database::VueSnap {
public:
    class Plan : public ProjectionFake {
    public:
        XPoint2 Projette(const XPoint3& p) override { return XPoint2(p.x, p.y); }
    };
    Projection* GetProj() override { return &proj; }
    XPoint2 Projette(const XPoint3& p) override { return XPoint2(p.x, p.y); }
    void GetPlanTravail(XPoint3& o, XVecteur3& n) override {
        o = origine;
        n = normale;
    }
    bool EstDeTypeConique() override { return conique; }
    void GetObs(XPoint3& oeil, XVecteur3& dir) override {
        oeil = this->oeil;
        dir = direction;
    }
    Viseur* GetViseur(const XPoint3& c, double, const XPoint3&, const XPoint3&) override {
        viseur.oeil = XPoint3(c.x, c.y, 1e7);
        viseur.cible = c;
        return reinterpret_cast<Viseur*>(&viseur);
    }
    void GetDroiteViseur(Viseur* v, XPoint3& o, XPoint3& c) override {
        o = DuViseur(*v).oeil;
        c = DuViseur(*v).cible;
    }

    FauxViseur viseur;

    Plan proj;
    XPoint3 origine{0, 0, 0};
    XVecteur3 normale{0, 0, 1000};
    bool conique = false;
    XPoint3 oeil{0, 0, 1e7};
    XVecteur3 direction{0, 0, -1000};
};

// The TDessin* of a fake view and its converter.
inline TDessin* Dessin(VuePlan* v) { return reinterpret_cast<TDessin*>(v); }
inline kiv::database::VueSnap* Convertir(TDessin* d) { return reinterpret_cast<VuePlan*>(d); }

// A database with its layers, undo off.
inline BaseDD* NouvelleBase() {
    BaseDD* b = new BaseDD();
    b->IBaseDD(nullptr, 0, 1);
    return b;
}

// Adds a segment; with a history of two free points when `historique`.
inline uint32_t AjouterSeg(BaseDD* base, XPoint3 p, XPoint3 q, bool historique = false) {
    FakeSeg* s = base->Nouveau<FakeSeg>(historique ? 2 : 0, 0);
    if (s == nullptr) return 0;
    s->IElemBase(base, nullptr);
    s->Pose(p, q);
    if (historique) {
        Historique* h = nullptr;
        s->GetNewHistorique(&h, 1, 2, 0);
        PntC pc;
        pc.Init(&p);
        h->SetPntC(pc, 1);
        pc.Init(&q);
        h->SetPntC(pc, 2);
    }
    const int32_t err = base->AjouterElement(s, 0, 0);
    base->Unlock();
    return err == 0 ? base->GetNbElem() : 0;
}

template <class K>
uint32_t AjouterBoite(BaseDD* base, XPoint3 p, XPoint3 q) {
    K* k = base->Nouveau<K>();
    if (k == nullptr) return 0;
    k->IElemBase(base, nullptr);
    k->Pose(p, q);
    const int32_t err = base->AjouterElement(k, 0, 0);
    base->Unlock();
    return err == 0 ? base->GetNbElem() : 0;
}

// Element id, lock released at once (records do not move while nothing is
// added).
inline ElemBase* E(BaseDD* base, uint32_t id) {
    ElemBase* e = base->GetElem(id);
    base->Unlock();
    return e;
}

// Links child under father (and mother) at the end of their chains.
inline void Lier(BaseDD* base, uint32_t enfant, uint32_t pere, uint32_t mere = 0) {
    ElemBase* c = E(base, enfant);
    c->SetIDPere(pere);
    c->SetIDMere(mere);
    for (uint32_t p : {pere, mere}) {
        if (p == 0) continue;
        ElemBase* parent = E(base, p);
        const uint32_t dernier = parent->GetLastEnfantID();
        base->Unlock();
        if (dernier == 0) {
            parent->SetIDFils(enfant);
        } else {
            ElemBase* d = E(base, dernier);
            if (d->GetIDPere() == p)
                d->SetIDFrereP(enfant);
            else
                d->SetIDFrereM(enfant);
        }
    }
}

inline void Selectionner(BaseDD* base, uint32_t id) { E(base, id)->FlagON(ElemFlag::kSelection); }

inline uint32_t NbSelection(BaseDD* base) {
    uint32_t n = 0;
    for (uint32_t id = 1; id <= base->GetNbElem(); ++id) {
        ElemBase* e = E(base, id);
        if (!e->Is(ElemFlag::kMort) && e->Is(ElemFlag::kTestSelection)) ++n;
    }
    return n;
}

}  // namespace snaptest
