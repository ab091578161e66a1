/*
 * Sizes and then builds the elements of a database into the buffer of a perspective run.
 * CalculPers drives the run through Etapes: GetTaillePers adds up the estimates, a block of that
 * size is allocated and locked, and GetEltPers fills it by way of DoPers and ActionBDD::ActionObj.
 * The ActionBDD record carries the mode flags, the filter and the run's parameters between these
 * steps. Sizing and building must accept the same elements, since the block is allocated from the
 * estimates alone. A user stop is polled between the steps and inside the building loop.
 */
#include "perspective/ActionBDD.h"

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/KbArret.h"
#include "database/Regeneration.h"
#include "foundation/TMemo.h"
#include "geometry/Envelope.h"
#include "perspective/BilanPers.h"
#include "perspective/CreePers.h"
#include "perspective/InitPers.h"
#include "perspective/RapportPers.h"

namespace {

void BugAction(int32_t reference, int32_t ligne) {
    gBilanPers.SetBug(reference, ligne, kFichierPersProc, "ActionBDD");
}

void BugBase(int32_t reference, int32_t ligne) {
    gBilanPers.SetBug(reference, ligne, kFichierPersApel, "BaseDD");
}

uint32_t Positif(int32_t n) {
    return n > 0 ? static_cast<uint32_t>(n) : 0;
}

// The elements of a pass, in record order: the record numbered i, when it
// is an element.
ElemBase* Element(BaseDD& base, uint32_t i) {
    // A null record stays null through the cast, and each pass tests for it before use.
    return static_cast<ElemBase*>(base.GetElement(i));
}

}  // namespace

// --- the record ---------------------------------------------------------------

void ActionBDD::Init() {
    fPrm = nullptr;
    Set();
}

void ActionBDD::Set() {
    fVolume = fMasque = fCoupe = 0;
    fFiltre.Init();
    fFiltre.SetAll(1, 0, 0, 0);
}

void ActionBDD::Init(PrmPers* prm) {
    fPrm = prm;
    // With null parameters the filter keeps the value that Set gave it.
    if (prm != nullptr)
        fFiltre = prm->GetFiltreBDD();
}

bool ActionBDD::IsRien() const {
    // Volume or masks alone are work to do, even when the filter asks for no primitive.
    if (fVolume == 1 || fMasque == 1 || fCoupe == 1)
        return false;
    return fFiltre.IsRien();
}

bool ActionBDD::GetOnlySelection() const {
    return fPrm != nullptr && fPrm->IsOnlySelect();
}
EqPers* ActionBDD::GetClip() const {
    return fPrm != nullptr ? fPrm->GetClip() : nullptr;
}

void ActionBDD::Cliper() {
    if (fPrm != nullptr)
        fPrm->AppliqueClipping();
}

void ActionBDD::InitGrisaille() {
    if (fPrm != nullptr)
        fPrm->UnSetObsInStone();
}

void ActionBDD::TermineGrisaille() {
    if (fPrm != nullptr)
        fPrm->AppliqueGrisaille();
}

void ActionBDD::InitTailleObjet() {
    if (fPrm != nullptr)
        fPrm->RAZTailles();
}

uint32_t ActionBDD::TermineTailleObjet() {
    if (fPrm == nullptr)
        return 0;
    // The adjustment has to come before the reading, which returns the adjusted total.
    fPrm->AjusteTailles();
    return fPrm->GetTaillePlace();
}

uint32_t ActionBDD::GetTailleObjet() const {
    return fPrm != nullptr ? fPrm->GetTailleActuelle() : 0;
}

uint32_t ActionBDD::GetTailleObjet(ElemBase* e) {
    return CalculeTailleObjet(e).GetSize();
}

void ActionBDD::MAJTailleObjet(ElemBase* e) {
    if (fPrm != nullptr)
        fPrm->MAJTailles(CalculeTailleObjet(e));
}

// Adds up one element and, by recursion, its children. Sizes the filter or the mode does not ask
// for count as 0.
SizeBufPers ActionBDD::FGetTailleObjet(ElemBase* e) {
    SizeBufPers s;
    MarcheFamille marche(e);
    // When the family walk refuses to go on, this branch adds nothing and its children are not
    // visited.
    if (!marche.Continuer())
        return s;
    s.SetTailleSeg(fFiltre.IsSeg() ? Positif(e->GetTailleSeg()) : 0);
    s.SetTailleFac(fFiltre.IsFac() ? Positif(e->GetTailleFac()) : 0);
    s.SetTailleCer(fFiltre.IsCer() ? Positif(e->GetTailleCer()) : 0);
    s.SetTaillePnt(fFiltre.IsPnt() ? Positif(e->GetTaillePnt()) : 0);
    // Each element counts two groups, and the head of a family a third.
    s.RAZTailleGroupe();
    s.IncTailleGroupe();
    s.IncTailleGroupe();
    s.SetTailleVol(fVolume == 1 ? Positif(e->GetTailleVolume()) : 0);
    if (fMasque == 1) {
        s.SetTailleMasque(Positif(e->GetTailleMasque()));
    } else if (fCoupe == 1 && fPrm != nullptr) {
        s.SetTailleCoupe(Positif(e->GetTailleMasqueCoupe(*fPrm)));
    }
    if (e->IsChefDeFamille())
        s.IncTailleGroupe();
    BaseDD* base = e->GetBase();
    // Bounds the walk along the children by the number of elements in the database: with 50
    // elements at most 50 children are followed, so a chain that loops back on itself still ends.
    // An element without a database gets 0 and no child is visited.
    uint32_t garde = base != nullptr ? base->GetNbElem() : 0;
    for (ElemBase* c = e->GetFirstEnfant(); c != nullptr && garde-- > 0; c = e->GetNextEnfant(c))
        s.Inc(FGetTailleObjet(c));
    return s;
}

SizeBufPers ActionBDD::CalculeTailleObjet(ElemBase* e) {
    SizeBufPers s;
    if (fFiltre.IsRien() || fPrm == nullptr)
        return s;
    s = FGetTailleObjet(e);
    int32_t k = 1;
    // In a section run the estimate is multiplied by the number of slabs the element's box
    // touches, so a box across 3 slabs triples each size. If the element gives no extent, the box
    // stays as constructed.
    if (!fPrm->IsCacheSansCoupe()) {
        XPoint3 lo;
        XPoint3 hi;
        Envelope boite;
        if (e->GetEncombrement(&lo, &hi) != 0)
            boite.InitMinMax(lo, hi);
        k = fPrm->GetCoupe().GetNbDomaine(boite);
    }
    s.Multiplie(k);
    return s;
}

void ActionBDD::ActionObj(ElemBase* e) {
    if (fPrm == nullptr)
        return;
    PrmPers sous;
    // Volume and masks are built straight into the run's parameters; only the primitives below get
    // a sub-record of their own.
    if (!e->IsTransparent()) {
        if (fVolume == 1)
            e->FCreeVolume(*fPrm);
        if (fMasque == 1)
            e->FCreeMasque(*fPrm);
        else if (fCoupe == 1)
            e->FCreeMasqueCoupe(*fPrm);
    }
    // Tested after the volume and masks, so that a run without primitives still receives them.
    if (fFiltre.IsRien())
        return;
    // If the sub-record cannot be opened, the element loses its primitives but keeps the volume
    // and masks already built.
    if (sous.InitSousObjet(*fPrm) == 0) {
        BugAction(791, __LINE__);
        return;
    }
    if (fCoupe == 1)
        e->FCreeObjCoupe(sous);
    else
        e->FCreeObj(sous, sous.IsOnlySelect() ? 0 : 1);
    fPrm->AjouteSousObjet();
}

// --- the passes of a run over the database -----------------------------------------

int32_t BaseDD::GetTaillePers(PrmPers& prm) {
    const unsigned char tous = prm.IsOnlySelect() ? 0 : 1;
    const uint32_t n = GetNbElem();
    EqPers* clip = prm.GetClip();
    // Cleared even when the run has nothing to build, so that the adjustment below never works on
    // totals from an earlier run.
    prm.RAZTailles();
    int32_t nb = 0;
    if (!prm.IsRien()) {
        for (uint32_t i = 1; i <= n; ++i) {
            ElemBase* e = Element(*this, i);
            if (e != nullptr && e->IsGoodForPers(clip, tous)) {
                e->FMAJTaillesC(prm);
                ++nb;
            }
        }
    }
    // Must follow the last estimate and precede GetTaillePlace, which Etapes reads to allocate the
    // block.
    prm.AjusteTailles();
    Unlock();
    return nb;
}

namespace {
void Mode(ActionBDD& action, PrmPers* prm, int32_t anomalie, int32_t ligne) {
    action.Init();
    // The plain Init comes first because it clears the pointer and the filter that this call sets.
    // The parameters must not be null, as they are dereferenced just below.
    action.Init(prm);
    if (prm->IsCacheSansCoupe()) {
        action.SetPers();
    } else if (prm->ExistePlanCoupe()) {
        action.SetCoupe();
    } else {
        // Neither a plain perspective nor a section plane: reported, then treated as a
        // perspective.
        BugBase(anomalie, ligne);
        action.SetPers();
    }
}
}  // namespace

void BaseDD::GetEltPers(PrmPers* prm) {
    if (prm == nullptr || prm->IsRien())
        return;
    if (!prm->IsObjet()) {
        BugBase(692, __LINE__);
        return;
    }
    ActionBDD action;
    Mode(action, prm, 693, __LINE__);
    DoPers(action);
}

void BaseDD::DoPers(ActionBDD& action) {
    action.InitGrisaille();
    EqPers* clip = action.GetClip();
    const unsigned char tous = action.GetOnlySelection() ? 0 : 1;
    const uint32_t n = GetNbElem();
    bool arret = false;
    for (uint32_t i = 1; i <= n; ++i) {
        if (KbArret() != 0) {
            arret = true;
            break;
        }
        ElemBase* e = Element(*this, i);
        if (e == nullptr || !e->IsGoodForPers(clip, tous))
            continue;
        // Checks the estimate against what was really used. With 1,000 bytes in use and an
        // estimate of 300, anything above 1,300 afterwards is reported; the pass goes on. The sum
        // saturates so that it cannot wrap to a small limit.
        const uint32_t avant = action.GetTailleObjet();
        const uint32_t estimation = action.GetTailleObjet(e);
        action.ActionObj(e);
        if (action.GetTailleObjet() > AjouteSature(avant, estimation))
            BugBase(691, __LINE__);
    }
    // Clipping and unlocking also follow a stopped pass, whereas the final shading step requires
    // that all elements were visited.
    action.Cliper();
    Unlock();
    if (!arret)
        action.TermineGrisaille();
}

uint32_t BaseDD::GetTailleEltPers(PrmPers* prm) {
    if (prm == nullptr)
        return 0;
    ActionBDD action;
    Mode(action, prm, 690, __LINE__);
    return DoTaillePers(action);
}

uint32_t BaseDD::DoTaillePers(ActionBDD& action) {
    action.InitTailleObjet();
    if (!action.IsRien()) {
        EqPers* clip = action.GetClip();
        const unsigned char tous = action.GetOnlySelection() ? 0 : 1;
        const uint32_t n = GetNbElem();
        for (uint32_t i = 1; i <= n; ++i) {
            // A stop leaves the sizes summed so far, and the total returned is then a partial one.
            if (KbArret() != 0)
                break;
            ElemBase* e = Element(*this, i);
            if (e != nullptr && e->IsGoodForPers(clip, tous))
                action.MAJTailleObjet(e);
        }
        Unlock();
    }
    return action.TermineTailleObjet();
}

namespace {
// Returns 0 when the run is complete, 1 when it was stopped, 2 when the estimate is too large or
// the block cannot be obtained.
int16_t Etapes(BaseDD& base, PrmPers* prm, TMemo* memoire, int32_t* nb, RapportPers* rapport,
               unsigned char cache) {
    if (rapport != nullptr) {
        rapport->Top(0);
        rapport->Affiche(1);
    }
    // Runs ahead of the sizing, since estimates taken earlier could describe elements that it then
    // changes.
    Regeneration::ExecuteAllHistorique(base, 1);
    const int32_t compte = base.GetTaillePers(*prm);
    if (nb != nullptr)
        *nb = compte;
    if (KbArret() != 0)
        return 1;
    const uint32_t taille = prm->GetTaillePlace();
    // TMemo::Init takes a signed size, hence the limit at INT32_MAX. The tests run from left to
    // right, so memoire is known not to be null when Init is called.
    if (prm->IsTaillePlaceTropGrande() || taille > static_cast<uint32_t>(INT32_MAX) ||
        memoire == nullptr || memoire->Init(static_cast<int32_t>(taille)) != 0)
        return 2;
    void* place = nullptr;
    if (memoire->Lock(&place) != 0 || !prm->SetPlace(place, taille))
        return 2;
    if (KbArret() != 0)
        return 1;
    base.GetEltPers(prm);
    prm->AppliqueClippingConique();
    if (KbArret() != 0)
        return 1;
    if (rapport != nullptr) {
        rapport->Top(1);
        rapport->Affiche(2);
    }
    if (cache != 0)
        prm->CalculVisible();
    if (rapport != nullptr) {
        rapport->Top(2);
        rapport->Top(3);
        rapport->Affiche(3);
    }
    // A stop that arrives during the visibility calculation still makes the result 1.
    return KbArret() != 0 ? 1 : 0;
}
}  // namespace

int16_t BaseDD::CalculPers(PrmPers* prm, TMemo* memoire, int32_t* nb, unsigned char cache) {
    return CalculPers(prm, memoire, nb, nullptr, cache);
}

int16_t BaseDD::CalculPers(PrmPers* prm, TMemo* memoire, int32_t* nb, RapportPers* rapport, unsigned char cache) {
    // Set before the test on prm, so that the caller reads 0 rather than an old count when the run
    // is refused.
    if (nb != nullptr)
        *nb = 0;
    if (prm == nullptr)
        return 2;
    KbArretStart(0);
    // Etapes has many early returns; calling it between the start and the end of stop polling
    // ensures that KbArretEnd follows each of them.
    const int16_t r = Etapes(*this, prm, memoire, nb, rapport, cache);
    KbArretEnd();
    return r;
}
