/*
 * Walks an element and its children to build perspective results, volumes and masks, and estimates
 * the room they need. An FCree method makes a visitor and hands it to Famille, which calls
 * ActionObj on the element and ActionEnf on its eligible children; ActionEnf calls the child's own
 * FCree method, so the walk recurses. For a family head, NewPrm and IncPrm bracket this by opening
 * a sub-record and attaching it to the parent. The FGetTaille methods go down the same tree
 * through Somme, and the two FMAJTailles methods pass the totals to the PrmPers.
 */
#include "perspective/CreePers.h"

#include <algorithm>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "geometry/Envelope.h"
#include "perspective/BilanPers.h"
#include "perspective/EqListe.h"
#include "perspective/EqPers.h"
#include "perspective/Faclip.h"
#include "perspective/PersGroupe.h"
#include "perspective/PrmPers.h"
#include "perspective/VolGroupe.h"

namespace {

// The report tallies by place: each caller gives its own line.
bool Ouvert(int32_t code, int32_t anomalie, int32_t ligne, const char* classe) {
    // A non-zero code means the sub-record was opened; 0 is the failure that gets tallied.
    if (code != 0)
        return true;
    gBilanPers.SetBug(anomalie, ligne, kFichierPersProc, classe);
    return false;
}

// Opens a mask sub-list owned by the family head, answering the caller's
// interior answer, and places the family's global mask first in it.
bool OuvreMasques(PrmPers& sous, PrmPers& prm, const ElemBase* chef, int32_t anomalie,
                  int32_t ligne, const char* classe) {
    // The sub-list records the head's identifier as its owner, or 0 when there is no head.
    const uint32_t proprio = chef != nullptr ? chef->GetID() : 0;
    if (!Ouvert(sous.InitSousMasque(prm, prm.GetCacheInt(), proprio), anomalie, ligne, classe))
        return false;
    // This runs inside NewPrm, before Famille calls ActionObj, which is what puts the global mask
    // ahead of the family's other masks. The cast is needed because NewPrm receives the head as
    // const.
    if (chef != nullptr)
        const_cast<ElemBase*>(chef)->FCreeMasqueGlobal(sous);
    return true;
}

void FermeMasques(PrmPers& sous, PrmPers& prm) {
    // The sub-list is attached first; SetObsInStone then lets the parent take account of what the
    // closed child holds.
    prm.AjouteSousMasque();
    prm.SetObsInStone(sous);
}

// Closing a result or volume sub-record: the parent appends what its child
// block built behind it.
void FermeObjet(PrmPers&, PrmPers& prm) {
    prm.AjouteSousObjet();
}

}  // namespace

// --- result visitors ----------------------------------------------------------

bool CreePersObj::NewPrm(PrmPers& sous, PrmPers& prm, const ElemBase*) {
    return Ouvert(sous.InitSousObjet(prm), 830, __LINE__, "CreePersObj");
}
void CreePersObj::IncPrm(PrmPers& sous, PrmPers& prm) {
    FermeObjet(sous, prm);
}
void CreePersObj::ActionObj(PrmPers& prm, ElemBase* e) {
    e->CreeObj(prm);
}
void CreePersObj::ActionEnf(PrmPers& prm, ElemBase* enfant) {
    // The visitor's fTous travels down with the child, so the whole descent is built under the
    // same choice.
    enfant->FCreeObj(prm, fTous);
}

bool CreePersObjOrient::NewPrm(PrmPers& sous, PrmPers& prm, const ElemBase*) {
    return Ouvert(sous.InitSousObjet(prm), 829, __LINE__, "CreePersObjOrient");
}
void CreePersObjOrient::IncPrm(PrmPers& sous, PrmPers& prm) {
    FermeObjet(sous, prm);
}
void CreePersObjOrient::ActionObj(PrmPers& prm, ElemBase* e) {
    e->CreeObjOrient(prm);
}
void CreePersObjOrient::ActionEnf(PrmPers& prm, ElemBase* enfant) {
    enfant->FCreeObjOrient(prm);
}

bool CreePersObjCoupe::NewPrm(PrmPers& sous, PrmPers& prm, const ElemBase*) {
    return Ouvert(sous.InitSousObjet(prm), 823, __LINE__, "CreePersObjCoupe");
}
void CreePersObjCoupe::IncPrm(PrmPers& sous, PrmPers& prm) {
    FermeObjet(sous, prm);
}
void CreePersObjCoupe::ActionObj(PrmPers& prm, ElemBase* e) {
    e->CreeObjCoupe(prm);
}
void CreePersObjCoupe::ActionEnf(PrmPers& prm, ElemBase* enfant) {
    enfant->FCreeObjCoupe(prm);
}

bool CreePersObjSansCoupe::NewPrm(PrmPers& sous, PrmPers& prm, const ElemBase*) {
    return Ouvert(sous.InitSousObjet(prm), 824, __LINE__, "CreePersObjSansCoupe");
}
void CreePersObjSansCoupe::IncPrm(PrmPers& sous, PrmPers& prm) {
    FermeObjet(sous, prm);
}
void CreePersObjSansCoupe::ActionObj(PrmPers& prm, ElemBase* e) {
    e->CreeObjSansCoupe(prm);
}
void CreePersObjSansCoupe::ActionEnf(PrmPers& prm, ElemBase* enfant) {
    enfant->FCreeObjSansCoupe(prm);
}

bool CreePersObjInterCoupe::NewPrm(PrmPers& sous, PrmPers& prm, const ElemBase*) {
    return Ouvert(sous.InitSousObjet(prm), 826, __LINE__, "CreePersObjInterCoupe");
}
void CreePersObjInterCoupe::IncPrm(PrmPers& sous, PrmPers& prm) {
    FermeObjet(sous, prm);
}
void CreePersObjInterCoupe::ActionObj(PrmPers& prm, ElemBase* e) {
    // fTranche goes unchanged to the element here and to the children below, so a family is built
    // for one and the same slice; Init has to set it before the walk.
    e->CreeObjInterCoupe(prm, fTranche);
}
void CreePersObjInterCoupe::ActionEnf(PrmPers& prm, ElemBase* enfant) {
    enfant->FCreeObjInterCoupe(prm, fTranche);
}

bool CreePersFaceCoupe::NewPrm(PrmPers& sous, PrmPers& prm, const ElemBase*) {
    return Ouvert(sous.InitSousObjet(prm), 825, __LINE__, "CreePersFaceCoupe");
}
void CreePersFaceCoupe::IncPrm(PrmPers& sous, PrmPers& prm) {
    FermeObjet(sous, prm);
}
void CreePersFaceCoupe::ActionObj(PrmPers& prm, ElemBase* e) {
    // Same scheme as the slice visitor, with the plane number fPlan carried down the family.
    e->CreeFaceCoupe(prm, fPlan);
}
void CreePersFaceCoupe::ActionEnf(PrmPers& prm, ElemBase* enfant) {
    enfant->FCreeFaceCoupe(prm, fPlan);
}

// --- the volume visitor -------------------------------------------------------

bool CreePersVolume::NewPrm(PrmPers& sous, PrmPers& prm, const ElemBase*) {
    return Ouvert(sous.InitSousVolume(prm), 828, __LINE__, "CreePersVolume");
}
void CreePersVolume::IncPrm(PrmPers&, PrmPers& prm) {
    prm.AjouteSousVolume();
}
void CreePersVolume::ActionObj(PrmPers& prm, ElemBase* e) {
    // A transparent element gives no volume of its own, but Famille still goes on to its children.
    if (!e->IsTransparent())
        e->CreeVolume(prm);
}
void CreePersVolume::ActionEnf(PrmPers& prm, ElemBase* enfant) {
    // Here transparency cuts off more than in ActionObj: FCreeVolume is not called, so the child's
    // own children are left out too. A transparent child with two opaque children thus adds none
    // of the three.
    if (!enfant->IsTransparent())
        enfant->FCreeVolume(prm);
}

// --- mask visitors ------------------------------------------------------------

bool CreePersMasque::NewPrm(PrmPers& sous, PrmPers& prm, const ElemBase* chef) {
    return OuvreMasques(sous, prm, chef, 827, __LINE__, "CreePersMasque");
}
void CreePersMasque::IncPrm(PrmPers& sous, PrmPers& prm) {
    FermeMasques(sous, prm);
}
void CreePersMasque::ActionObj(PrmPers& prm, ElemBase* e) {
    // Transparency is tested per element, after NewPrm; a transparent head has therefore already
    // had its global mask placed, and its children are still visited.
    if (!e->IsTransparent())
        e->CreeMasque(prm);
}
void CreePersMasque::ActionEnf(PrmPers& prm, ElemBase* enfant) {
    // As for volumes, a transparent child is skipped together with its descent; the three other
    // mask visitors follow the same rule.
    if (!enfant->IsTransparent())
        enfant->FCreeMasque(prm);
}

bool CreePersMasqueCoupe::NewPrm(PrmPers& sous, PrmPers& prm, const ElemBase* chef) {
    return OuvreMasques(sous, prm, chef, 820, __LINE__, "CreePersMasqueCoupe");
}
void CreePersMasqueCoupe::IncPrm(PrmPers& sous, PrmPers& prm) {
    FermeMasques(sous, prm);
}
void CreePersMasqueCoupe::ActionObj(PrmPers& prm, ElemBase* e) {
    if (!e->IsTransparent())
        e->CreeMasqueCoupe(prm);
}
void CreePersMasqueCoupe::ActionEnf(PrmPers& prm, ElemBase* enfant) {
    if (!enfant->IsTransparent())
        enfant->FCreeMasqueCoupe(prm);
}

bool CreePersMasqueSansCoupe::NewPrm(PrmPers& sous, PrmPers& prm, const ElemBase* chef) {
    return OuvreMasques(sous, prm, chef, 821, __LINE__, "CreePersMasqueSansCoupe");
}
void CreePersMasqueSansCoupe::IncPrm(PrmPers& sous, PrmPers& prm) {
    FermeMasques(sous, prm);
}
void CreePersMasqueSansCoupe::ActionObj(PrmPers& prm, ElemBase* e) {
    if (!e->IsTransparent())
        e->CreeMasqueSansCoupe(prm);
}
void CreePersMasqueSansCoupe::ActionEnf(PrmPers& prm, ElemBase* enfant) {
    if (!enfant->IsTransparent())
        enfant->FCreeMasqueSansCoupe(prm);
}

bool CreePersMasqueInterCoupe::NewPrm(PrmPers& sous, PrmPers& prm, const ElemBase* chef) {
    return OuvreMasques(sous, prm, chef, 822, __LINE__, "CreePersMasqueInterCoupe");
}
void CreePersMasqueInterCoupe::IncPrm(PrmPers& sous, PrmPers& prm) {
    FermeMasques(sous, prm);
}
void CreePersMasqueInterCoupe::ActionObj(PrmPers& prm, ElemBase* e) {
    if (!e->IsTransparent())
        e->CreeMasqueInterCoupe(prm, fTranche);
}
void CreePersMasqueInterCoupe::ActionEnf(PrmPers& prm, ElemBase* enfant) {
    if (!enfant->IsTransparent())
        enfant->FCreeMasqueInterCoupe(prm, fTranche);
}

// --- result-and-mask visitors -------------------------------------------------

namespace {
bool OuvreObjMasque(PrmPers& sous, PrmPers& prm, const ElemBase* chef, int32_t anomalie,
                    int32_t ligne, const char* classe) {
    // Unlike OuvreMasques, no owner identifier is passed; the interior answer is again the
    // parent's.
    if (!Ouvert(sous.InitSousObjMasque(prm, prm.GetCacheInt()), anomalie, ligne, classe))
        return false;
    if (chef != nullptr)
        const_cast<ElemBase*>(chef)->FCreeMasqueGlobal(sous);
    return true;
}
void FermeObjMasque(PrmPers& sous, PrmPers& prm) {
    prm.AjouteSousObjMasque();
    prm.SetObsInStone(sous);
}
}  // namespace

bool CreePersObjMasque::NewPrm(PrmPers& sous, PrmPers& prm, const ElemBase* chef) {
    return OuvreObjMasque(sous, prm, chef, 676, __LINE__, "CreePersObjMasque");
}
void CreePersObjMasque::IncPrm(PrmPers& sous, PrmPers& prm) {
    FermeObjMasque(sous, prm);
}
void CreePersObjMasque::ActionObj(PrmPers& prm, ElemBase* e) {
    // No transparency test here, in contrast with the mask-only visitors: the element is called in
    // either case, since a result is wanted as well as a mask.
    e->CreeObjMasque(prm);
}
void CreePersObjMasque::ActionEnf(PrmPers& prm, ElemBase* enfant) {
    // The test uses the visitor's own fClip and fTous, while Famille takes its clip and selection
    // from the PrmPers. A child handed over by Famille must pass both tests, and it is the
    // visitor's pair that goes further down.
    if (enfant->IsChildForPers(fClip, fTous))
        enfant->FCreeObjMasque(prm, fClip, fTous);
}

bool CreePersObjMasqueCoupe::NewPrm(PrmPers& sous, PrmPers& prm, const ElemBase* chef) {
    return OuvreObjMasque(sous, prm, chef, 819, __LINE__, "CreePersObjMasqueCoupe");
}
void CreePersObjMasqueCoupe::IncPrm(PrmPers& sous, PrmPers& prm) {
    FermeObjMasque(sous, prm);
}
void CreePersObjMasqueCoupe::ActionObj(PrmPers& prm, ElemBase* e) {
    e->CreeObjMasqueCoupe(prm);
}
void CreePersObjMasqueCoupe::ActionEnf(PrmPers& prm, ElemBase* enfant) {
    if (enfant->IsChildForPers(fClip, fTous))
        enfant->FCreeObjMasqueCoupe(prm, fClip, fTous);
}

// --- the element side: eligibility, family walks, family sizes ----------------

namespace {

bool Boite(ElemBase& e, Envelope* boite) {
    XPoint3 lo;
    XPoint3 hi;
    // A return of 0 means the element has no box, and the envelope is then left unset.
    if (e.GetEncombrement(&lo, &hi) == 0)
        return false;
    boite->InitMinMax(lo, hi);
    return true;
}

bool ClipLaisse(ElemBase& e, EqPers* clip) {
    Envelope boite;
    if (!Boite(e, &boite))
        return false;
    // An element without a box has already been refused, even with no clip. With a box, a null
    // clip lets it through, and a clip rejects it on the answer kCA alone.
    return clip == nullptr || clip->ExactVoir(boite) != kCA;
}

template <class Visiteur>
void Famille(ElemBase& e, PrmPers& prm, Visiteur& v) {
    // Stays in scope for the whole walk, so the nested FCree calls for children run under it. When
    // Continuer refuses, the element and its descent add nothing.
    MarcheFamille marche(&e);
    if (!marche.Continuer())
        return;
    // Clip and selection are read from the caller's record, before any sub-record exists, and
    // apply to the children of heads and non-heads alike.
    EqPers* clip = prm.GetClip();
    const unsigned char tous = prm.IsOnlySelect() ? 0 : 1;
    BaseDD* base = e.GetBase();
    auto enfants = [&](PrmPers& p) {
        // Bounds the loop by the number of elements in the base, so a chain that loops back still
        // ends: with 3 elements, at most 3 links are followed. Without a base the bound is 0 and
        // no child is visited.
        uint32_t garde = base != nullptr ? base->GetNbElem() : 0;
        for (ElemBase* c = e.GetFirstEnfant(); c != nullptr && garde-- > 0; c = e.GetNextEnfant(c))
            if (c->IsChildForPers(clip, tous))
                v.ActionEnf(p, c);
    };
    // An element that heads no family gets no sub-record: it and its children write straight into
    // the caller's.
    if (!e.IsChefDeFamille()) {
        v.ActionObj(prm, &e);
        enfants(prm);
        return;
    }
    PrmPers sous;
    // A failed opening drops the whole family, children included. It is tallied twice: by the
    // visitor under its own anomaly number, then here under 0.
    if (!v.NewPrm(sous, prm, &e)) {
        gBilanPers.SetBug(0, __LINE__, kFichierPersProc, "ElemBase Famille");
        return;
    }
    v.ActionObj(sous, &e);
    enfants(sous);
    // Must come after the children, since it attaches what they built, and before the local
    // sub-record goes out of scope.
    v.IncPrm(sous, prm);
}

// Sums a family estimate: own + head + children's, held at 2^32 - 1.
template <class Propre, class Enfant>
uint32_t Somme(ElemBase& e, uint32_t chef, Propre propre, Enfant enfant) {
    // Follows the same guard and child bound as Famille but applies no clip, selection or
    // transparency test, so children that the build would skip are counted too. For a head with
    // own size 100, head cost 40 and children of 30 and 20, the sum is 190.
    MarcheFamille marche(&e);
    if (!marche.Continuer())
        return 0;
    uint32_t s = propre();
    if (e.IsChefDeFamille())
        s = AjouteSature(s, chef);
    BaseDD* base = e.GetBase();
    uint32_t garde = base != nullptr ? base->GetNbElem() : 0;
    for (ElemBase* c = e.GetFirstEnfant(); c != nullptr && garde-- > 0; c = e.GetNextEnfant(c))
        s = AjouteSature(s, enfant(*c));
    return s;
}

uint32_t Positif(int32_t n) {
    // A negative size counts as 0; cast directly, -1 would become 4294967295 and push the whole
    // sum to its ceiling.
    return n > 0 ? static_cast<uint32_t>(n) : 0;
}

uint32_t TeteMasques() {
    return AjouteSature(EqListe::EvalueTaille(), Faclip::EvalueTaille(11));
}

}  // namespace

// Tests an element as the start of a walk. When tous is 0 it must also answer Is(0x8003); the clip
// comes last, as it needs the box.
bool ElemBase::IsGoodForPers(EqPers* clip, unsigned char tous) {
    if (!IsGoodForPers())
        return false;
    if (tous == 0 && !Is(0x8003))
        return false;
    return ClipLaisse(*this, clip);
}

bool ElemBase::IsGoodForPers() {
    // Elements with a father or mother are refused here; they are reached through their parent's
    // walk, under IsChildForPers, and would otherwise be taken twice.
    return !EstVide() && !Is(ElemFlag::kMort) && Is(ElemFlag::kAffichageEcran) &&
           GetIDPere() == 0 && GetIDMere() == 0;
}

bool ElemBase::IsChildForPers(EqPers* clip, unsigned char tous) {
    // An opening is walked by its block whatever its own flags: it needs
    // only a box the clip does not hide.
    if (GetType() == ElemType::kOuv)
        return !EstVide() && ClipLaisse(*this, clip);
    // The same conditions as for a starting element, less the one on father and mother, which a
    // child could not meet.
    if (EstVide() || !Is(ElemFlag::kAffichageEcran) || Is(ElemFlag::kMort))
        return false;
    if (tous == 0 && !Is(0x8003))
        return false;
    return ClipLaisse(*this, clip);
}

void ElemBase::DoFamillePK(PrmPers& prm, CreePersK& v) {
    // Famille is compiled against the visitor's base class, so the steps of the concrete visitor
    // are reached through virtual calls.
    Famille(*this, prm, v);
}
void ElemBase::DoFamilleP(PrmPers& prm, CreePersM& v) {
    Famille(*this, prm, v);
}

void ElemBase::FCreeVolume(PrmPers& prm) {
    CreePersVolume v;
    DoFamillePK(prm, v);
}
void ElemBase::FCreeMasque(PrmPers& prm) {
    CreePersMasque v;
    DoFamillePK(prm, v);
}
void ElemBase::FCreeMasqueCoupe(PrmPers& prm) {
    CreePersMasqueCoupe v;
    DoFamillePK(prm, v);
}
void ElemBase::FCreeObjOrient(PrmPers& prm) {
    CreePersObjOrient v;
    DoFamilleP(prm, v);
}
void ElemBase::FCreeObjSansCoupe(PrmPers& prm) {
    CreePersObjSansCoupe v;
    DoFamilleP(prm, v);
}
void ElemBase::FCreeMasqueSansCoupe(PrmPers& prm) {
    CreePersMasqueSansCoupe v;
    DoFamilleP(prm, v);
}
void ElemBase::FCreeObjInterCoupe(PrmPers& prm, int32_t tranche) {
    CreePersObjInterCoupe v;
    // The slice must be set before the walk starts, because ActionObj and ActionEnf read it for
    // the element and its children.
    v.Init(tranche);
    DoFamilleP(prm, v);
}
void ElemBase::FCreeFaceCoupe(PrmPers& prm, int32_t plan) {
    CreePersFaceCoupe v;
    v.Init(plan);
    DoFamilleP(prm, v);
}
void ElemBase::FCreeMasqueInterCoupe(PrmPers& prm, int32_t tranche) {
    CreePersMasqueInterCoupe v;
    v.Init(tranche);
    DoFamilleP(prm, v);
}

uint32_t ElemBase::FGetTailleObj(PrmPers& prm) {
    // The head cost matches the sub-record that Famille opens for a family head; the recursion
    // through c gives each child's full family size.
    return Somme(
        *this, PersGroupe::EvalueTaille(), [&] { return Positif(GetTailleObj(prm)); },
        [&](ElemBase& c) { return c.FGetTailleObj(prm); });
}
uint32_t ElemBase::FGetTailleObjCoupe(PrmPers& prm) {
    return Somme(
        *this, PersGroupe::EvalueTaille(), [&] { return Positif(GetTailleObjCoupe(prm)); },
        [&](ElemBase& c) { return c.FGetTailleObjCoupe(prm); });
}
uint32_t ElemBase::FGetTailleVolume() {
    return Somme(
        *this, VolGroupe::EvalueTaille(), [&] { return Positif(GetTailleVolume()); },
        [](ElemBase& c) { return c.FGetTailleVolume(); });
}
uint32_t ElemBase::FGetTailleMasque() {
    // A mask family's head cost covers the list and a Faclip estimate, not a group as for results
    // and volumes.
    return Somme(
        *this, TeteMasques(), [&] { return Positif(GetTailleMasque()); },
        [](ElemBase& c) { return c.FGetTailleMasque(); });
}
uint32_t ElemBase::FGetTailleMasqueCoupe(PrmPers& prm) {
    return Somme(
        *this, TeteMasques(), [&] { return Positif(GetTailleMasqueCoupe(prm)); },
        [&](ElemBase& c) { return c.FGetTailleMasqueCoupe(prm); });
}

void ElemBase::FMAJTailles(PrmPers& prm) {
    prm.MAJTailles(FGetTailleVolume(), FGetTailleMasque(), FGetTailleObj(prm));
}

void ElemBase::FMAJTaillesC(PrmPers& prm) {
    const uint32_t v = FGetTailleVolume();
    const uint32_t m = FGetTailleMasqueCoupe(prm);
    // Room is reserved for the larger of the cut and uncut results, so either can be built with
    // the same sizes.
    const uint32_t o = std::max(FGetTailleObjCoupe(prm), FGetTailleObj(prm));
    // Adds a tenth as margin, in whole units and without wrapping: 1005 gives 1105, while 9 stays
    // 9 because 9 / 10 is 0.
    prm.MAJTailles(AjouteSature(v, v / 10), AjouteSature(m, m / 10), AjouteSature(o, o / 10));
}
