// The masks a block adds to a perspective or section run: the shadow volume
// behind its front faces, inside its silhouette, with see-through groups
// where its openings and the opaque section slabs let the observer see
// through it.
#include <new>

#include "perspective/BilanPers.h"
#include "perspective/EnvelopePers.h"
#include "perspective/EqListe.h"
#include "perspective/Faclip.h"
#include "perspective/PFace4.h"
#include "perspective/PersFac.h"
#include "perspective/PrmPers.h"
#include "perspective/VolBloc.h"
#include "perspective/VolTrou.h"

namespace {

// Planes of a see-through pyramid: one per cut line and one per face edge.
constexpr int32_t kPyramideMax = 10;
// Region planes: a hole's reveals, or a slab's opaque planes.
constexpr int32_t kRegionMax = 6;
// Faces of the slab form: the six block faces and at most two slab faces.
constexpr int32_t kTrancheMax = 2;

// A line along which a region plane cuts a face and bounds the region on it.
struct LigneOuv {
    XPoint3 s;
    XPoint3 e;
    int32_t k;
};

// The lines along which the n region planes cut the face q, those that
// another region plane does not leave wholly outside; their count.
int32_t LignesOuv(const XPoint3* q, int32_t n, const XPlan* region, LigneOuv* lignes) {
    PFace4 facette;
    facette.Init(q);
    int32_t c = 0;
    for (int32_t k = 0; k < n && c < kRegionMax; ++k) {
        XPoint3 trace[4];
        const int32_t t = facette.Coupe(region[k], trace);
        if (t < 2)
            continue;
        const XPoint3 s = trace[0];
        const XPoint3 e = trace[t - 1];
        bool horsRegion = false;
        for (int32_t j = 0; j < n && !horsRegion; ++j)
            horsRegion = j != k && region[j].Voir(s) == kVI && region[j].Voir(e) == kVI;
        if (!horsRegion)
            lignes[c++] = {s, e, k};
    }
    return c;
}

// True when no corner of the face q lies on the visible side of a region
// plane: the face lies wholly inside the region.
bool DansRegion(const XPoint3* q, int32_t n, const XPlan* region) {
    for (int32_t k = 0; k < n; ++k)
        for (int32_t j = 0; j < 4; ++j)
            if (region[k].Voir(q[j]) == kVI)
                return false;
    return true;
}

}  // namespace

// --- the block's plane set ---------------------------------------------------------

void VolBloc::BorLat(XPlan& plan, const PrmPers& prm, const XPoint3& p1, const XPoint3& p2,
                     const XPoint3& r1, const XPoint3& r2) const {
    plan.Init(p1, p2, prm.GetObs());
    plan.Orienter(r1, kCA);
    plan.Orienter(r2, kCA);
    if (prm.IsBordInt())
        plan.EcarterM();
    else if (prm.IsBordExt())
        plan.EcarterP();
    if (prm.IsCacheExt())
        plan.Inverser();
}

int32_t VolBloc::PlansBloc(PrmPers& prm, XPlan* plans, bool enveloppe) const {
    if (EstVide()) {
        BugVolBloc(402, __LINE__);
        return 0;
    }
    const PVec3 obs = prm.GetObs();
    XPlan six[6];
    CalculFaceS(six);
    MakeCachCentre(six);
    bool devant[6];
    for (int32_t i = 0; i < 6; ++i)
        devant[i] = six[i].Voir(obs) == kVI;
    for (int32_t i = 0; i < 6; ++i) {
        if (prm.IsFaceInt()) {
            six[i].AjusterVI(fInterieur[i]);
            six[i].EcarterM();
        } else if (prm.IsFaceExt()) {
            six[i].AjusterVI(fExterieur[i]);
            six[i].EcarterP();
        }
        if (prm.IsCacheExt())
            six[i].Inverser();
    }
    int32_t n = 0;
    for (int32_t i = 0; i < 6; ++i)
        if (devant[i])
            plans[n++] = six[i];
    if (n == 0) {
        if (obs.IsNul()) {
            for (int32_t i = 0; i < 6; ++i)
                plans[i] = six[i];
            return 6;
        }
        bool direction = obs.IsVecteur();
        if (obs.IsPoint()) {
            const bool trou = IsInStone(obs.GetXPoint()) == kVI;
            if (!enveloppe) {
                if (trou)
                    return -1;
                prm.SetObsInStone();
                return 0;
            }
            if (!trou)
                return 0;
            direction = true;
        }
        if (direction)
            BugVolBloc(403, __LINE__);
    }
    for (int32_t f = 0; f < 4; ++f) {
        const int32_t s = f + 1;
        const int32_t avant = s == 1 ? 4 : s - 1;
        const XPoint3& b0 = fBas[f];
        const XPoint3& b1 = fBas[(f + 1) & 3];
        const XPoint3& t0 = fHaut[f];
        const XPoint3& t1 = fHaut[(f + 1) & 3];
        if (devant[0] != devant[s] && n < kNbPlanMax)
            BorLat(plans[n++], prm, b0, b1, fHaut[(f + 2) & 3], fHaut[(f + 2) & 3]);
        if (devant[s] != devant[avant] && n < kNbPlanMax)
            BorLat(plans[n++], prm, b0, t0, fBas[(f + 2) & 3], fHaut[(f + 2) & 3]);
        if (devant[5] != devant[s] && n < kNbPlanMax)
            BorLat(plans[n++], prm, t0, t1, fBas[(f + 2) & 3], fBas[(f + 3) & 3]);
    }
    return n;
}

int32_t VolBloc::MasqueBlocSeul(PrmPers& prm, XPlan* plans) const {
    return PlansBloc(prm, plans, false);
}

int32_t VolBloc::MasqueBlocSeulEnv(PrmPers& prm, XPlan* plans) const {
    return PlansBloc(prm, plans, true);
}

// --- the perspective mask --------------------------------------------------------------

void VolBloc::CalculMasque(PrmPers& prm) const {
    XPlan plans[kNbPlanMax];
    const int32_t e = MasqueBlocSeul(prm, plans);
    if (e == 0) {
        BugVolBloc(398, __LINE__);
        return;
    }
    if (e < 0) {
        if (prm.IsCacheCoupe()) {
            XPlan principal;
            prm.GetCoupe().GetPlanPrincipal(principal);
            principal.Inverser();
            MasqueBlocPlan(prm, principal);
        }
        CalculMasqueInOuv(prm);
        return;
    }
    EqListe* l = prm.GetMasque();
    if (l == nullptr) {
        BugVolBloc(399, __LINE__);
        return;
    }
    if (prm.IsCacheSansCoupe() && GetNbElem() == 0) {
        l->AjouteFaclip(plans, e, prm.GetCacheInt());
        return;
    }
    GroupeTrous(prm, -1, plans, e);
}

void VolBloc::CalculMasqueInterCoupe(PrmPers& prm, int32_t tranche) const {
    XPlan plans[kNbPlanMax];
    const int32_t e = MasqueBlocSeul(prm, plans);
    if (e == 0) {
        BugVolBloc(414, __LINE__);
        return;
    }
    if (e < 0) {
        if (prm.IsCacheCoupe()) {
            XPlan tranches[kTrancheMax];
            const int32_t m = prm.GetCoupe().GetInterPlan(tranches, tranche);
            for (int32_t i = 0; i < m; ++i)
                MasqueBlocPlan(prm, tranches[i]);
        }
        CalculMasqueInOuv(prm, tranche);
        return;
    }
    GroupeTrous(prm, tranche, plans, e);
}

// The two nested lists of a block with holes or a hiding section: A hides
// as soon as B hides; B, whose first member is the block's shadow volume,
// shows as soon as the shadow or one see-through group shows. A negative
// slab stands for the perspective.
void VolBloc::GroupeTrous(PrmPers& prm, int32_t tranche, const XPlan* plans, int32_t e) const {
    const bool coupe = tranche >= 0;
    EqListe* l = prm.GetMasque();
    if (l == nullptr) {
        BugVolBloc(coupe ? 415 : 399, __LINE__);
        return;
    }
    EqListe* a = l->GetSGroupe(prm.GetCacheInt());
    if (a == nullptr) {
        BugVolBloc(coupe ? 416 : 400, __LINE__);
        return;
    }
    a->SetProprio(GetProprio());
    a->AjouteFaclip(plans, e, prm.GetCacheInt());
    // B shows what any member shows, the see-through groups inside the
    // shadow included: no mask bounds it, so its global mask answers '__PA'
    // (the shadow as global would answer B's default there and end the
    // point and box queries before the see-through groups are asked).
    EqListe* b = a->GetSGroupe(prm.GetCacheExt());
    if (b == nullptr) {
        BugVolBloc(coupe ? 417 : 401, __LINE__);
        return;
    }
    b->SetProprio(GetProprio());
    b->AjouteFixe(kPA);
    b->AjouteFaclip(plans, e, prm.GetCacheInt());
    PrmPers copie(prm);
    copie.SetMasque(b);
    if (coupe) {
        XPlan tranches[kTrancheMax];
        const int32_t m = prm.GetCoupe().GetInterPlan(tranches, tranche);
        CalculMasqueIPC(copie, tranche);
        PourChaqueTrou([&](const VolTrou& t) { CalculMasqueB(copie, t, tranches, m); });
    } else {
        if (copie.IsCacheCoupe())
            CalculMasqueC(copie);
        PourChaqueTrou([&](const VolTrou& t) { CalculMasqueB(copie, t); });
    }
    a->AjouteLeSuivant();
    l->AjouteLeSuivant();
}

// --- see-through groups ------------------------------------------------------------------

uint32_t VolBloc::GetTailleTrou(const VolTrou& trou) const {
    if (EstVide() || trou.EstVide())
        return 0;
    XPlan region[VolTrou::kNbPlanMax];
    int32_t n = trou.GetTableaux(region, *this);
    if (n <= 0)
        return 0;
    if (n > kRegionMax)
        n = kRegionMax;
    // The see-through group and its two pyramid groups, each with its
    // constant global, and the region.
    uint32_t taille = 3 * (EqListe::EvalueTaille() + EqFixe::EvalueTaille()) + Faclip::EvalueTaille(n);
    // A pyramid on every face the region reaches, whichever side it turns
    // to the observer: a plane per cut line and per face edge.
    for (int32_t f = 0; f < 6; ++f) {
        XPoint3 quatre[4];
        GetFace(quatre, f);
        LigneOuv lignes[kRegionMax];
        const int32_t c = LignesOuv(quatre, n, region, lignes);
        if (c > 0 || DansRegion(quatre, n, region))
            taille += Faclip::EvalueTaille(c + 4);
    }
    return taille;
}

void VolBloc::CalculMasqueB(PrmPers& prm, const VolTrou& trou) const {
    if (EstVide()) {
        BugVolBloc(408, __LINE__);
        return;
    }
    if (trou.EstVide())
        return;
    XPlan region[VolTrou::kNbPlanMax];
    const int32_t k = trou.GetTableaux(region, *this);
    if (k == 0) {
        BugVolBloc(409, __LINE__);
        return;
    }
    CalculMasqueT(prm, k, region);
}

void VolBloc::CalculMasqueB(PrmPers& prm, const VolTrou& trou, const XPlan* tranche, int32_t m) const {
    if (EstVide()) {
        BugVolBloc(921, __LINE__);
        return;
    }
    if (trou.EstVide())
        return;
    XPlan region[VolTrou::kNbPlanMax];
    const int32_t k = trou.GetTableaux(region, *this);
    if (k == 0) {
        BugVolBloc(923, __LINE__);
        return;
    }
    CalculMasqueT(prm, k, region, tranche, m);
}

void VolBloc::CalculMasqueT(PrmPers& prm, int32_t n, XPlan* region) const {
    CalculMasqueT(prm, n, region, nullptr, -1);
}

// m < 0: the perspective form (anomalies 410 to 413), the six block faces;
// otherwise the slab form (924 to 927), the six faces and the m slab faces.
void VolBloc::CalculMasqueT(PrmPers& prm, int32_t n, XPlan* region, const XPlan* tranche, int32_t m) const {
    const bool formeTranche = m >= 0;
    if (n > kRegionMax)
        n = kRegionMax;
    if (m > kTrancheMax)
        m = kTrancheMax;
    EqListe* l = prm.GetMasque();
    if (l == nullptr) {
        BugVolBloc(formeTranche ? 924 : 410, __LINE__);
        return;
    }
    EqListe* g = l->GetSGroupe(prm.GetCacheInt());
    if (g == nullptr) {
        BugVolBloc(formeTranche ? 925 : 411, __LINE__);
        return;
    }
    g->SetProprio(GetProprio());
    g->AjouteFixe(kPA);
    const PVec3 obs = prm.GetObs();
    XPlan faces[6 + kTrancheMax];
    CalculFaceS(faces);
    MakeCachCentre(faces);
    const int32_t nbFaces = 6 + (formeTranche ? m : 0);
    for (int32_t j = 6; j < nbFaces; ++j)
        faces[j] = tranche[j - 6];
    int32_t vues[6 + kTrancheMax];
    for (int32_t i = 0; i < nbFaces; ++i)
        vues[i] = faces[i].Voir(obs);
    auto pyramides = [&](EqListe& cible, int32_t vue) {
        for (int32_t i = 0; i < nbFaces; ++i) {
            if (vues[i] != vue)
                continue;
            XPoint3 quatre[4];
            if (formeTranche ? GetFace(quatre, i, tranche, m) : (GetFace(quatre, i), true))
                BorOuv(prm, cible, quatre, faces[i], n, region);
        }
    };
    if (!obs.IsNul()) {
        EqListe* h = g->GetSGroupe(prm.GetCacheExt());
        if (h == nullptr) {
            BugVolBloc(formeTranche ? 926 : 412, __LINE__);
            return;
        }
        h->SetProprio(GetProprio());
        h->AjouteFixe(kPA);
        pyramides(*h, kVI);
        if (h->EstVide())
            return;
        g->AjouteLeSuivant();
    }
    EqListe* k = g->GetSGroupe(prm.GetCacheExt());
    if (k == nullptr) {
        BugVolBloc(formeTranche ? 927 : 413, __LINE__);
        return;
    }
    k->SetProprio(GetProprio());
    k->AjouteFixe(kPA);
    if (!obs.IsNul())
        pyramides(*k, kCA);
    for (int32_t i = 0; i < n; ++i) {
        if (prm.IsSBordInt())
            region[i].EcarterM();
        else if (prm.IsSBordExt())
            region[i].EcarterP();
        if (prm.IsCacheInt())
            region[i].Inverser();
    }
    k->AjouteFaclip(region, n, prm.GetCacheExt());
    g->AjouteLeSuivant();
    l->AjouteLeSuivant();
}

void VolBloc::BorOuv(const PrmPers& prm, EqListe& cible, const XPoint3* q, const XPlan& face, int32_t n,
                     const XPlan* region) const {
    const PVec3 obs = prm.GetObs();
    const XVecteur3 normale = face.GetNormal();
    LigneOuv lignes[kRegionMax];
    const int32_t c = LignesOuv(q, n, region, lignes);
    XPlan pyramide[kPyramideMax];
    int32_t m = 0;
    for (int32_t i = 0; i < c; ++i) {
        const XPoint3& s = lignes[i].s;
        const XPoint3& e = lignes[i].e;
        XPlan w;
        w.Init(s, e, obs);
        if (w.EstVide())
            continue;
        XPlan t;
        t.Init(s, e, normale);
        t.MakeVisi(region[lignes[i].k].GetNormal());
        w.MakeVisi(t.GetNormal());
        w.AjusterVI(s);
        w.AjusterVI(e);
        pyramide[m++] = w;
    }
    if (m == 0 && !DansRegion(q, n, region))
        return;
    for (int32_t j = 0; j < 4; ++j) {
        XPlan p;
        p.Init(q[j], q[(j + 1) & 3], obs);
        if (p.EstVide())
            continue;
        p.MakeCach(q[(j + 2) & 3]);
        p.MakeCach(q[(j + 3) & 3]);
        p.EcarterP();
        pyramide[m++] = p;
    }
    for (int32_t i = 0; i < m; ++i) {
        if (prm.IsSBordInt())
            pyramide[i].EcarterM();
        else if (prm.IsSBordExt())
            pyramide[i].EcarterP();
    }
    if (prm.IsCacheInt()) {
        for (int32_t i = 0; i < m; ++i)
            pyramide[i].Inverser();
        cible.AjouteClip(m, pyramide);
    } else {
        cible.AjouteFac(m, pyramide);
    }
}

void VolBloc::CalculMasqueC(PrmPers& prm) const {
    if (EstVide()) {
        BugVolBloc(406, __LINE__);
        return;
    }
    if (prm.IsCacheSansCoupe()) {
        BugVolBloc(407, __LINE__);
        return;
    }
    const PrmCoupe& coupe = prm.GetCoupe();
    if (coupe.IsOpaque(GetVolume()) != kPA)
        return;
    for (int32_t i = 0; i < coupe.GetNbInterPlan(); ++i) {
        if (!coupe.IsOpaque(i))
            continue;
        XPlan region[kRegionMax];
        const int32_t k = coupe.GetPlanOpaque(region, i);
        if (k > 0)
            CalculMasqueT(prm, k, region);
    }
}

void VolBloc::CalculMasqueIPC(PrmPers& prm, int32_t tranche) const {
    const PrmCoupe& coupe = prm.GetCoupe();
    if (coupe.IsOpaque(GetVolume()) != kPA || !coupe.IsOpaque(tranche))
        return;
    XPlan plans[kRegionMax];
    const int32_t k = coupe.GetPlanOpaque(plans, tranche);
    for (int32_t i = 0; i < k && i < kTrancheMax; ++i) {
        plans[i].Inverser();
        CalculMasqueT(prm, 1, &plans[i]);
    }
}

// --- the observer inside an opening ----------------------------------------------

namespace {

// The mask of an observer standing in one of the block's openings: a group
// of the run's list, owned by the block, built by `masque` for the first
// hole holding the eye. `bugListe` and `bugGroupe` report a missing list or
// group from the caller's line.
template <class F>
void MasqueDansOuverture(const VolBloc& v, PrmPers& prm, int32_t bugListe, int32_t bugGroupe, int32_t ligne,
                         F masque) {
    if (v.GetNbElem() <= 0 || !prm.GetObs().IsPoint())
        return;
    EqListe* l = prm.GetMasque();
    if (l == nullptr) {
        BugVolBloc(bugListe, ligne);
        return;
    }
    EqListe* g = l->GetSGroupe(prm.GetCacheInt());
    if (g == nullptr) {
        BugVolBloc(bugGroupe, ligne);
        return;
    }
    g->SetProprio(v.GetProprio());
    g->AjouteFixe(kPA);
    const XPoint3 oeil = prm.GetObs().GetXPoint();
    const VolTrou* t = v.GetFirst();
    for (int32_t i = 0; i < v.GetNbElem(); ++i) {
        if (t->IsIn(oeil) == kCA) {
            masque(*t, *g, oeil);
            l->AjouteLeSuivant();
            return;
        }
        t = v.GetNext(t);
    }
}

}  // namespace

void VolBloc::CalculMasqueInOuv(PrmPers& prm) const {
    MasqueDansOuverture(*this, prm, 565, 566, __LINE__, [&](const VolTrou& t, EqListe& g, const XPoint3& oeil) {
        t.CalculMasqueInOuv(prm, &g, oeil);
    });
}

void VolBloc::CalculMasqueInOuv(PrmPers& prm, int32_t tranche) const {
    MasqueDansOuverture(*this, prm, 567, 568, __LINE__, [&](const VolTrou& t, EqListe& g, const XPoint3& oeil) {
        t.CalculMasqueInOuv(prm, tranche, &g, oeil);
    });
}

// --- the section face and the face-based mask ------------------------------------------

namespace {

// Room of a facet's cut record on the stack, and of the scratch list that
// holds the block's self-hiding mask.
constexpr size_t kOctetsFacette = 16384;
constexpr uint32_t kOctetsPierre = 8192;

// A facet on the stack with room for a finely cut record.
struct FacettePile {
    alignas(16) unsigned char zone[kOctetsFacette];
    PersFac* f;
    FacettePile() : f(::new (zone) PersFac()) { f->Init(static_cast<uint32_t>(sizeof zone)); }
    ~FacettePile() { f->~PersFac(); }
    FacettePile(const FacettePile&) = delete;
    FacettePile& operator=(const FacettePile&) = delete;
};

// The scratch list answering '__VI' outside the block's stone and in its
// holes, '__CA' in the stone.
struct PierrePile {
    alignas(16) unsigned char zone[kOctetsPierre];
    EqListe* l;
    explicit PierrePile(const VolBloc& v) : l(::new (zone) EqListe()) {
        l->Init(kOctetsPierre, kVI);
        l->AjouteFixe(kPA);
        v.CalculAutoCache(*l);
    }
    ~PierrePile() { l->~EqListe(); }
    PierrePile(const PierrePile&) = delete;
    PierrePile& operator=(const PierrePile&) = delete;
};

}  // namespace

void VolBloc::CoupeFace(PersFac& face) const {
    PierrePile pierre(*this);
    face.PartVisible(*pierre.l);
}

void VolBloc::MasqueBlocPlan(PrmPers& prm, const XPlan& plan) const {
    if (EstVide() || plan.Voir(prm.GetObs()) != kVI)
        return;
    EqListe* l = prm.GetMasque();
    if (l == nullptr) {
        BugVolBloc(563, __LINE__);
        return;
    }
    FacettePile facette;
    if (!GrandeFaceCoupe(GetVolume(), *facette.f, plan))
        return;
    CoupeFace(*facette.f);
    facette.f->Inverser();
    facette.f->CreeMasque(*l, prm.GetObs());
}

void VolBloc::CalculMasque2(PrmPers& prm) const {
    if (EstVide()) {
        BugVolBloc(582, __LINE__);
        return;
    }
    EqListe* l = prm.GetMasque();
    if (l == nullptr) {
        BugVolBloc(583, __LINE__);
        return;
    }
    EqListe* g = l->GetSGroupe(kCA);
    if (g == nullptr) {
        BugVolBloc(584, __LINE__);
        return;
    }
    g->SetProprio(GetProprio());
    g->AjouteFixe(kPA);
    PierrePile pierre(*this);
    const PVec3 obs = prm.GetObs();
    XPlan six[6];
    CalculFaceS(six);
    MakeCachCentre(six);
    for (int32_t f = 0; f < 6; ++f) {
        if (six[f].Voir(obs) != kVI)
            continue;
        XPoint3 quatre[4];
        GetFace(quatre, f);
        FacettePile facette;
        facette.f->Init(quatre);
        facette.f->PartVisible(*pierre.l);
        facette.f->Inverser();
        facette.f->CreeMasque(*g, obs);
    }
    PourChaqueTrou([&](const VolTrou& t) { t.MasqueParFace(g, obs, pierre.l); });
    l->AjouteLeSuivant();
}
