/*
 * Carries the working state of a run: the result group, the volume group and the mask list, with
 * the observer, filter, section and mask settings that go with them. Estimated sizes are gathered
 * first, then SetPlace divides one caller-supplied buffer among the three containers. Sub-runs are
 * opened in the free end of a parent's container with the InitSous methods, and the parent takes
 * them in with the matching AjouteSous method. Once volumes have produced masks, the CalculVisible
 * family cuts the result objects by them, either in place or on a copy. The closing presets
 * prepare runs that work on a list supplied by the caller.
 */
#include "perspective/PrmPers.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "foundation/TMemo.h"
#include "perspective/BilanPers.h"
#include "perspective/CoupFac.h"
#include "perspective/EqListe.h"
#include "perspective/IndexMasques.h"
#include "perspective/PersGroupe.h"
#include "perspective/TabFacM.h"
#include "perspective/VolBloc.h"
#include "perspective/VolClip.h"
#include "perspective/VolGroupe.h"
#include "values/EValue.h"
#include "values/ParamServices.h"

namespace {

// Records the report and does not stop the work: SetPlace, for one, carries on after it with a
// reduced set of containers.
void Bug(int32_t reference, int32_t ligne) {
    gBilanPers.SetBug(reference, ligne, kFichierPersPrm, "PrmPers");
}

// Rounds down, so a share can shrink but not outgrow its part of the buffer: 333 becomes 328.
constexpr uint32_t Multiple8(uint32_t n) { return n & ~uint32_t{7}; }

uint32_t MultiplieSature(uint32_t a, int32_t n) {
    if (n <= 0)
        return 0;
    // The product is formed in 64 bits so that it can be compared with the 32-bit limit.
    // 3000000000 times 2 gives 4294967295 instead of a wrapped, much smaller size.
    const uint64_t p = uint64_t{a} * static_cast<uint64_t>(n);
    return p > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(p);
}

}  // namespace

// --- PrmFiltre -------------------------------------------------------------------

void PrmFiltre::Init() {
    fSelection = 1;
    SetAll(1, 0, 0, 0);
    fCouleurSeg = fCouleurFac = kiv::values::CouleurPalette(0);
    fSegFixe = fFacFixe = 0;
}

// --- SizeBufPers and SizePers ---------------------------------------------------

void SizeBufPers::Inc(const SizeBufPers& s) {
    fVol = AjouteSature(fVol, s.fVol);
    fMasque = AjouteSature(fMasque, s.fMasque);
    fCoupe = AjouteSature(fCoupe, s.fCoupe);
    fSeg = AjouteSature(fSeg, s.fSeg);
    fFac = AjouteSature(fFac, s.fFac);
    fCer = AjouteSature(fCer, s.fCer);
    fPnt = AjouteSature(fPnt, s.fPnt);
    fGroupe = AjouteSature(fGroupe, s.fGroupe);
}

void SizeBufPers::Multiplie(int32_t n) {
    fVol = MultiplieSature(fVol, n);
    fMasque = MultiplieSature(fMasque, n);
    fCoupe = MultiplieSature(fCoupe, n);
    // The object shares are left to MultiplieTailleObj. Multiplying one of them here as well would
    // count the factor twice.
    MultiplieTailleObj(n);
}

void SizeBufPers::MultiplieTailleObj(int32_t n) {
    fSeg = MultiplieSature(fSeg, n);
    fFac = MultiplieSature(fFac, n);
    fCer = MultiplieSature(fCer, n);
    fPnt = MultiplieSature(fPnt, n);
    fGroupe = MultiplieSature(fGroupe, n);
}

void SizeBufPers::IncTailleGroupe() {
    // Adds the room of one empty group, for a sub-group that will hold part of the results.
    fGroupe = AjouteSature(fGroupe, PersGroupe::EvalueTaille());
}

uint32_t SizeBufPers::GetTailleObj() const {
    return AjouteSature(AjouteSature(AjouteSature(AjouteSature(fSeg, fFac), fCer), fPnt), fGroupe);
}

uint32_t SizeBufPers::GetSize() const {
    return AjouteSature(AjouteSature(fVol, GetTailleMasques()), GetTailleObj());
}

void SizePers::Init(const SizeBufPers& s) {
    fObj = s.GetTailleObj();
    fVol = s.GetTailleVol();
    fMasque = s.GetTailleMasques();
}

void SizePers::Init(const PrmPers& prm) {
    // This form takes what the containers occupy at present, while the SizeBufPers form above
    // takes an estimate.
    fObj = prm.GetTailleActuelleO();
    fVol = prm.GetTailleActuelleV();
    fMasque = prm.GetTailleActuelleM();
}

void SizePers::Inc(const SizePers& s) {
    IncTailleObj(s.fObj);
    IncTailleVol(s.fVol);
    IncTailleMasque(s.fMasque);
}

void SizePers::Dec(const SizePers& s) {
    // There is no floor at zero, so take off only what was added before.
    fObj -= s.fObj;
    fVol -= s.fVol;
    fMasque -= s.fMasque;
}

void SizePers::Inc(const PrmPers& prm) {
    SizePers s;
    s.Init(prm);
    Inc(s);
}

void SizePers::Dec(const PrmPers& prm) {
    SizePers s;
    s.Init(prm);
    Dec(s);
}

uint32_t SizePers::GetTailleTotale() const {
    return AjouteSature(AjouteSature(fObj, fVol), fMasque);
}

// --- PrmPers: construction --------------------------------------------------------

void PrmPers::Init() {
    // Sets the state a run has before its buffer is known. The container pointers are cleared
    // without releasing anything, because the containers live in memory supplied from outside.
    RAZTailles();
    fObs.Init();
    fObjet = nullptr;
    fClip = nullptr;
    fVolume = nullptr;
    fMasque = nullptr;
    fFiltre.SetAll(1, 0, 1, 1);
    fFiltre.SetCouleurSegVariable();
    fFiltre.SetCouleurFacVariable();
    fFiltre.UnSetOnlySelect();
    fPrmMasque.SetPrmInit();
    fCacheCoupe = 0;
    fCoupe.Init();
    fObsInStone = 0;
    fGrisaille.InitGrisaille();
}

// The container pointers are copied, not the containers: afterwards both runs work on the same
// groups and lists. The InitSous methods rely on this and then replace just the pointer they need.
void PrmPers::Init(const PrmPers& p) {
    if (&p == this)
        return;
    fTailleObj = p.fTailleObj;
    fTailleVol = p.fTailleVol;
    fTailleMasque = p.fTailleMasque;
    fObs = p.fObs;
    fObsInStone = p.fObsInStone;
    fGrisaille = p.fGrisaille;
    fClip = p.fClip;
    fObjet = p.fObjet;
    fFiltre.Init(p.fFiltre);
    fVolume = p.fVolume;
    fCalculVolume = p.fCalculVolume;
    fMasque = p.fMasque;
    fPrmMasque.Init(p.fPrmMasque);
    fCoupe.Init(p.fCoupe);
    fCacheCoupe = p.fCacheCoupe;
}

// --- sizing -----------------------------------------------------------------------

void PrmPers::RAZTailles() {
    // The smallest shares that SetPlace can still turn into containers, with room for a second
    // group header on the object side.
    fTailleObj = 2 * PersGroupe::EvalueTaille();
    fTailleVol = VolGroupe::EvalueTaille();
    fTailleMasque = EqListe::EvalueTaille() + EqFixe::EvalueTaille();
}

void PrmPers::MAJTailles(uint32_t vol, uint32_t masque, uint32_t obj) {
    if (IsCalculVolume())
        MAJTaiVol(vol);
    else
        AjusterTaiVol(vol);
    MAJTaiMasque(masque);
    MAJTaiObj(obj);
}

void PrmPers::MAJTailles(const SizeBufPers& s) {
    MAJTailles(s.GetTailleVol(), s.GetTailleMasques(), s.GetTailleObj());
}

void PrmPers::AjusteTailles() {
    // Adds a margin of one fifth to the object estimate, so 1000 becomes 1200.
    fTailleObj = AjouteSature(fTailleObj, fTailleObj / 5);
    AjusterTaiObj(kTailleObjMini);
}

uint32_t PrmPers::GetTaillePlace() const {
    return AjouteSature(AjouteSature(AjouteSature(fTailleVol, fTailleObj), fTailleMasque), kReserve);
}

uint32_t PrmPers::GetTailleActuelleO() const {
    // A container that was not set up counts as empty here and in the two methods below, so sizes
    // can be asked for before SetPlace.
    return fObjet != nullptr ? fObjet->GetTaille() : 0;
}

uint32_t PrmPers::GetTailleActuelleV() const {
    return fVolume != nullptr ? fVolume->GetTaille() : 0;
}

uint32_t PrmPers::GetTailleActuelleM() const {
    return fMasque != nullptr ? fMasque->GetTaille() : 0;
}

uint32_t PrmPers::GetTailleActuelle() const {
    return AjouteSature(AjouteSature(GetTailleActuelleO(), GetTailleActuelleV()), GetTailleActuelleM());
}

// --- the buffer ---------------------------------------------------------------------

bool PrmPers::SetPlace(void* place, uint32_t longueur) {
    // The estimate is checked before the buffer is touched. The result is false when there is no
    // buffer or the estimate reaches the limit; a buffer that is merely too short is reported but
    // still used.
    const uint32_t besoin = GetTaillePlace();
    if (place == nullptr || besoin >= kTaillePlaceMax) {
        // A wrapped or saturated estimate would squeeze the run into a
        // buffer far too small for it: the run is refused instead.
        Bug(100, __LINE__);
        SetObjet();
        SetMasque();
        SetVolume();
        return false;
    }
    if (besoin == 0 || longueur < besoin) {
        Bug(besoin == 0 ? 99 : 100, __LINE__);
        // The estimated shares no longer fit, so the buffer is split evenly: 1000 bytes give 333
        // each, cut to 328 further down. The method still returns true, and a container may be
        // missing if its share is too small.
        const uint32_t tiers = longueur / 3;
        SetPlace(place, tiers, tiers, tiers);
    } else {
        SetPlace(place, fTailleObj, fTailleVol, fTailleMasque);
    }
    return true;
}

void PrmPers::SetPlace(void* place, uint32_t obj, uint32_t vol, uint32_t masque) {
    // In the buffer the order is objects, masks, volumes, which is not the order of the
    // parameters. Rounding the shares to multiples of 8 keeps the later regions as well aligned as
    // the start of the buffer.
    obj = Multiple8(obj);
    vol = Multiple8(vol);
    masque = Multiple8(masque);
    char* p = static_cast<char*>(place);
    // A region too small for its container's header gets none.
    if (obj >= PersGroupe::EvalueTaille()) {
        SetObjet(p, obj);
    } else {
        Bug(100, __LINE__);
        SetObjet();
    }
    if (masque >= EqListe::EvalueTaille() + EqFixe::EvalueTaille()) {
        SetMasqueCA(p + obj, masque);
    } else {
        Bug(100, __LINE__);
        SetMasque();
    }
    if (vol >= VolGroupe::EvalueTaille()) {
        // The offset skips the first two regions even if one of them was too small for its
        // container.
        SetVolume(p + obj + masque, vol);
    } else {
        Bug(100, __LINE__);
        SetVolume();
    }
}

void PrmPers::SetObjet(void* place, uint32_t taille) {
    // The container is constructed inside the region itself, so its header uses part of the size
    // given to Init. The memory still belongs to whoever supplied the buffer, which must outlive
    // the container.
    PersGroupe* g = new (place) PersGroupe();
    g->Init(taille);
    fObjet = g;
}

void PrmPers::SetMasque(void* place, uint32_t taille) {
    EqListe* l = new (place) EqListe();
    l->Init(taille, kCA);
    // A list set up this way starts with one fixed entry, and for that reason SetPlace asks for
    // the room of both a list and an EqFixe.
    l->AjouteFixe(kPA);
    fMasque = l;
}

void PrmPers::SetMasqueCA(void* place, uint32_t taille) {
    SetMasque(place, taille);
    // SetMasque has to run first, since it creates the list whose view is changed here.
    fMasque->SetVue(kCA);
}

void PrmPers::SetMasqueVI(void* place, uint32_t taille) {
    SetMasque(place, taille);
    fMasque->SetVue(kVI);
}

void PrmPers::SetTypeMasque(int32_t d) {
    if (fMasque != nullptr)
        fMasque->SetVue(d);
}

void PrmPers::SetVolume(void* place, uint32_t taille) {
    VolGroupe* g = new (place) VolGroupe();
    g->Init(taille);
    fVolume = g;
}

void PrmPers::SetVolumeAuxil() {
    // Points at an object shared through VolPers, not at a region of this run's buffer.
    fVolume = VolPers::fAuxil;
}

// --- sub-containers -------------------------------------------------------------------

int32_t PrmPers::InitSousMasque(PrmPers& parent, int32_t decisif) {
    if (parent.fMasque == nullptr) {
        Bug(101, __LINE__);
        return 0;
    }
    // The sub-list is opened behind the parent's entries and does not belong to the parent until
    // AjouteSousMasque is called on the parent.
    EqListe* s = parent.fMasque->GetSGroupe(decisif);
    if (s == nullptr) {
        Bug(102, __LINE__);
        return 0;
    }
    // The copy brings in the parent's own list, so fMasque must be replaced after it. As both
    // checks come before the copy, a failure leaves this object unchanged.
    Init(parent);
    fMasque = s;
    return 1;
}

int32_t PrmPers::InitSousMasque(PrmPers& parent, int32_t decisif, uint32_t proprio) {
    if (parent.fMasque == nullptr) {
        Bug(103, __LINE__);
        return 0;
    }
    EqListe* s = parent.fMasque->GetSGroupe(decisif);
    if (s == nullptr) {
        Bug(104, __LINE__);
        return 0;
    }
    // The one difference from the form above: the sub-list is marked with its owner before it is
    // used.
    s->SetProprio(static_cast<int32_t>(proprio));
    Init(parent);
    fMasque = s;
    return 1;
}

int32_t PrmPers::InitSousVolume(PrmPers& parent) {
    if (parent.fVolume == nullptr) {
        Bug(110, __LINE__);
        return 0;
    }
    VolGroupe* s = parent.fVolume->GetSGroupe();
    if (s == nullptr) {
        Bug(111, __LINE__);
        return 0;
    }
    Init(parent);
    fVolume = s;
    return 1;
}

int32_t PrmPers::InitSousObjet(PrmPers& parent) {
    if (parent.fObjet == nullptr) {
        Bug(114, __LINE__);
        return 0;
    }
    PersGroupe* s = parent.fObjet->GetSGroupe();
    if (s == nullptr) {
        Bug(115, __LINE__);
        return 0;
    }
    Init(parent);
    fObjet = s;
    return 1;
}

int32_t PrmPers::InitSousObjMasque(PrmPers& parent, int32_t decisif) {
    if (parent.fObjet == nullptr) {
        Bug(106, __LINE__);
        return 0;
    }
    // Both sub-containers are obtained before the parent is copied, so a run never ends up with a
    // new group and the parent's mask list. Afterwards the parent has to take in the group and the
    // list by separate calls.
    PersGroupe* objet = parent.fObjet->GetSGroupe();
    if (objet == nullptr) {
        Bug(107, __LINE__);
        return 0;
    }
    if (parent.fMasque == nullptr) {
        Bug(108, __LINE__);
        return 0;
    }
    EqListe* masque = parent.fMasque->GetSGroupe(decisif);
    if (masque == nullptr) {
        Bug(109, __LINE__);
        return 0;
    }
    Init(parent);
    fObjet = objet;
    fMasque = masque;
    return 1;
}

void PrmPers::AjouteSousMasque() {
    if (fMasque == nullptr) {
        Bug(105, __LINE__);
        return;
    }
    // Nothing can lie behind a list without room for a list header.
    if (fMasque->IsNotTailleDispo(EqListe::EvalueTaille()))
        return;
    // Looks at the header of the sub-list that InitSousMasque opened there. The room check comes
    // first because this read would otherwise go past the end of the region. An empty sub-list is
    // not taken in, so the parent is left as it was.
    const EqPers* s = reinterpret_cast<const EqPers*>(fMasque->GetSuivant());
    if (!s->EstVide())
        fMasque->AjouteLeSuivant();
}

void PrmPers::AjouteSousVolume() {
    if (fVolume == nullptr) {
        Bug(112, __LINE__);
        return;
    }
    if (fVolume->IsNotTailleDispo(VolGroupe::EvalueTaille()))
        return;
    const VolPers* s = fVolume->GetSuivantVol();
    if (!s->EstVide())
        fVolume->AjouteLeSuivant();
}

void PrmPers::AjouteSousObjet() {
    if (fObjet == nullptr) {
        Bug(116, __LINE__);
        return;
    }
    if (fObjet->IsNotTailleDispo(PersGroupe::EvalueTaille()))
        return;
    PersObj* s = reinterpret_cast<PersObj*>(fObjet->GetSuivant());
    s->TestVide();
    if (!s->EstVide())
        fObjet->AjouteLeSuivant();
}

// --- volumes and masks ----------------------------------------------------------------

void PrmPers::CalculMasque() {
    if (fVolume != nullptr)
        fVolume->CalculMasque(*this);
}

void PrmPers::CalculMasqueInterCoupe(int32_t tranche) {
    if (fVolume != nullptr)
        fVolume->CalculMasqueInterCoupe(*this, tranche);
}

void PrmPers::CalculMasque2() {
    if (fVolume == nullptr || fVolume->GetNbElem() <= 0)
        return;
    // Only the first volume is looked at, and the call has no effect unless it is a VolBloc.
    if (const auto* bloc = dynamic_cast<const VolBloc*>(fVolume->GetFirst()))
        bloc->CalculMasque2(*this);
}

// --- grey-out -----------------------------------------------------------------------------

void PrmPers::SetGrisaille(EULong& couleur) {
    // Just the colour is fixed here; AppliqueGrisaille changes the objects later, and only if the
    // observer is marked as being in stone.
    fGrisaille.Init();
    fGrisaille.SetFlagsVariable();
    fGrisaille.SetCouleurFixe(static_cast<uint32_t>(couleur));
}

// --- work on the result group ---------------------------------------------------------------

void PrmPers::CalculVisible() {
    // Cuts the run's own objects in place, so the hidden parts are gone from them afterwards.
    // KillPetitSeg comes last because cutting can leave new short segments, and it also runs when
    // there are no masks.
    if (fObjet == nullptr) {
        Bug(122, __LINE__);
        return;
    }
    if (fMasque != nullptr && !fMasque->EstVide()) {
        // Each result object meets only the masks whose reach the index
        // finds over it; without an index, every mask of the list.
        IndexMasques index;
        if (IndexMasques::fActif && index.Construire(*fMasque, *fObjet, fObs)) {
            // The control path ends with the same indexed pass as the other branch, so the objects
            // are cut once in either case.
            if (IndexMasques::fControle)
                ControleIndex(index);
            else
                fObjet->PartVisible(*fMasque, index);
            // Published after the walk, so that the count includes the tests made during it.
            IndexMasques::fTestsDerniers = index.GetNbTests();
            IndexMasques::fOctetsDerniers = index.GetOctets();
        } else {
            fObjet->PartVisible(*fMasque);
        }
    }
    fObjet->KillPetitSeg();
}

void PrmPers::ControleIndex(IndexMasques& index) {
    // A copy of the objects walked over the whole list, then another walked
    // through an index of its own; then the objects themselves. Each copy
    // gives its overflow pool elements back before the next walk, so that
    // both walks and the pass itself start from the same pools.
    const uint32_t taille = std::max(fObjet->GetTaille(), fObjet->GetTailleCopie());
    // The first fingerprint comes from the walk over the whole list, the second from the indexed
    // walk.
    std::string empreintes[2];
    bool fait = true;
    for (int32_t k = 0; k < 2 && fait; ++k) {
        TMemo bloc;
        void* adresse = nullptr;
        // TMemo takes a signed size, so a larger copy has to be refused before the cast. Running
        // out of memory gives up the comparison but not the real pass at the end.
        if (taille > static_cast<uint32_t>(INT32_MAX) || bloc.Init(static_cast<int32_t>(taille)) != 0 ||
            bloc.Lock(&adresse) != 0 || adresse == nullptr) {
            fait = false;
            break;
        }
        auto* copie = static_cast<PersGroupe*>(adresse);
        fObjet->Copie(copie, taille);
        IndexMasques autre;
        // The index is built for the copy, because the one passed in was built for the run's own
        // objects. If it cannot be built, the second walk also covers the whole list.
        if (k == 1 && autre.Construire(*fMasque, *copie, fObs))
            copie->PartVisible(*fMasque, autre);
        else
            copie->PartVisible(*fMasque);
        IndexMasques::Empreinte(*copie, empreintes[k]);
        copie->Vider();
        // The copy sits in memory that TMemo owns, so its destructor is called by hand, and before
        // the unlock, while the address still holds.
        copie->~PersGroupe();
        bloc.Unlock();
    }
    // Without both fingerprints there is nothing to compare, and an untouched string must not
    // count as a difference.
    if (fait && empreintes[0] != empreintes[1])
        ++IndexMasques::fNbEcarts;
    fObjet->PartVisible(*fMasque, index);
}

// Uses the mask it is given instead of the run's list, and goes without an index. A null or empty
// mask hides nothing, but short segments are still removed.
void PrmPers::CalculVisible(const EqPers* masque) {
    if (fObjet == nullptr) {
        Bug(125, __LINE__);
        return;
    }
    if (masque != nullptr && !masque->EstVide())
        fObjet->PartVisible(*masque);
    fObjet->KillPetitSeg();
}

void PrmPers::CalculVisibleOnce(PersGroupe* sortie) {
    if (fObjet == nullptr) {
        Bug(118, __LINE__);
        return;
    }
    // This cuts the run's own group before it is added to the output, so the uncut objects cannot
    // be used again. The forms that work on a copy leave them intact.
    CalculVisible();
    if (sortie != nullptr)
        sortie->Ajoute(*fObjet);
}

void PrmPers::CalculVisibleOnce(const EqPers* masque, PersGroupe* sortie) {
    if (fObjet == nullptr) {
        Bug(119, __LINE__);
        return;
    }
    CalculVisible(masque);
    if (sortie != nullptr)
        sortie->Ajoute(*fObjet);
}

// Leaves fObjet as it was, so the same objects can be tried against several masks. The callers
// have already checked that fObjet is not null, as it is used here at once. refCopie is the number
// reported if no memory can be had, which tells the two callers apart.
void PrmPers::CalculVisibleCopie(const EqPers* masque, PersGroupe* sortie, int32_t refCopie) {
    // The copy needs the room of a copy, which may pass the own size.
    const uint32_t taille = std::max(fObjet->GetTaille(), fObjet->GetTailleCopie());
    TMemo bloc;
    if (taille > static_cast<uint32_t>(INT32_MAX) || bloc.Init(static_cast<int32_t>(taille)) != 0) {
        Bug(refCopie, __LINE__);
        return;
    }
    void* adresse = nullptr;
    if (bloc.Lock(&adresse) != 0 || adresse == nullptr) {
        Bug(refCopie, __LINE__);
        return;
    }
    PersObj* copie = static_cast<PersObj*>(adresse);
    fObjet->Copie(copie, taille);
    if (masque != nullptr && !masque->EstVide())
        copie->PartVisible(*masque);
    copie->KillPetitSeg();
    // The output takes the result before the copy is destroyed; without an output the work is
    // simply dropped.
    if (sortie != nullptr)
        sortie->Ajoute(*copie);
    copie->~PersObj();
    bloc.Unlock();
}

void PrmPers::CalculVisible(PersGroupe* sortie) {
    if (fObjet == nullptr) {
        Bug(120, __LINE__);
        return;
    }
    CalculVisibleCopie(fMasque, sortie, 121);
}

void PrmPers::CalculVisible(const EqPers* masque, PersGroupe* sortie) {
    if (fObjet == nullptr) {
        Bug(123, __LINE__);
        return;
    }
    CalculVisibleCopie(masque, sortie, 124);
}

void PrmPers::ModifierSeg(const ModifAttribut& m) {
    if (fObjet == nullptr) {
        Bug(790, __LINE__);
        return;
    }
    fObjet->ModifierSeg(m);
}

void PrmPers::ModifierObjet(const ModifAttribut& m) {
    if (fObjet == nullptr) {
        Bug(117, __LINE__);
        return;
    }
    // When the filter fixes the segment colour, the change goes through ModifierSegFixe instead of
    // the general Modifier.
    if (IsCouleurSegFixe())
        fObjet->ModifierSegFixe(m);
    else
        fObjet->Modifier(m);
}

void PrmPers::AppliqueGrisaille() {
    // This test comes first, so a missing result group is reported only when there is grey-out to
    // apply.
    if (!IsObsInStone())
        return;
    if (fObjet == nullptr) {
        Bug(113, __LINE__);
        return;
    }
    fObjet->Modifier(fGrisaille);
}

void PrmPers::AppliqueClipping() {
    // Having no clip is an ordinary case and passes in silence, whereas a clip without a result
    // group is reported.
    if (fClip == nullptr)
        return;
    if (fObjet == nullptr) {
        Bug(0, __LINE__);
        return;
    }
    fObjet->PartVisible(*fClip);
}

void PrmPers::InitClipConique() {
    // The list is built in a fixed zone instead of the run's buffer. Another call constructs a new
    // list over the previous one, so the earlier cone is lost.
    EqListe* l = new (fZoneConique) EqListe();
    l->Init();
    l->SetTaille(kTailleZoneConique);
    l->AjouteFixe(kPA);
    fClipConique = l;
}

void PrmPers::GetCarreConique(const XPoint3& oeil, const XPoint3& cible, double angle,
                              XPoint3* coins) {
    const XVecteur3 d = cible - oeil;
    XVecteur3 u(0, 1, 0);
    XVecteur3 w(1, 0, 0);
    // Looking straight up or down, the cross product with the vertical would be zero, so the fixed
    // axes above serve as the square's directions.
    if (d.x != 0.0 || d.y != 0.0) {
        u = XVecteur3(0, 0, 1) ^ d;
        w = u ^ d;
    }
    // Half the side of the square, with the angle in radians and measured across the whole cone.
    // From (0, 0, 0) to (10, 0, 0) with a right angle, r is 10, and the corners lie at x = 10 with
    // y and z at plus or minus 10.
    const double r = d.Norme() * std::tan(angle * 0.5);
    u.Normer(r);
    w.Normer(r);
    coins[0] = cible + u + w;
    coins[1] = cible + u - w;
    coins[2] = cible - u - w;
    coins[3] = cible - u + w;
}

void PrmPers::InitClipConique(const XPoint3& oeil, const XPoint3& cible, double angle) {
    // Creates the list that CalculEqV fills at the end, so it must come first. In between, the
    // square around the target becomes a clip volume, and the eye becomes the observer from which
    // its equations are taken.
    InitClipConique();
    XPoint3 coins[4];
    GetCarreConique(oeil, cible, angle, coins);
    VolClip clip;
    clip.Init(coins, 4);
    clip.SetClip();
    PVec3 obs;
    obs.Init(oeil);
    clip.CalculEqV(*fClipConique, obs);
}

void PrmPers::AppliqueClippingConique() {
    if (fClipConique != nullptr && fObjet != nullptr)
        fObjet->PartVisible(*fClipConique);
}

void PrmPers::EtendreTableFac() {
    if (fObjet == nullptr || CoupFac::fSurplu == nullptr) {
        Bug(0, __LINE__);
        return;
    }
    // Lends the unused end of the result group to the face table as extra room. Adding to the
    // group while the loan lasts would write over the same memory.
    CoupFac::fSurplu->SetChainageSuivant3(fObjet->GetSuivant(), fObjet->GetTailleDispo());
}

void PrmPers::LibereTableFac() {
    if (fObjet == nullptr || CoupFac::fSurplu == nullptr) {
        Bug(0, __LINE__);
        return;
    }
    // The loan is found again by its address, so GetSuivant must still give what it gave in
    // EtendreTableFac: the group must not have grown in between.
    CoupFac::fSurplu->SuprimeChainageSuivant(fObjet->GetSuivant());
}

// --- presets ----------------------------------------------------------------------------------

void PrmPers::InitSp(PrmPers& p, EqListe* liste) {
    // Takes everything from p, then replaces the mask list and resets the observer. The order
    // matters, as the copy would bring back p's own list and observer. p itself is not changed.
    Init(p);
    fMasque = liste;
    if (fMasque != nullptr)
        fMasque->SetVue(kCA);
    fObs.Init();
}

void PrmPers::InitSp1(PrmPers& p, EqListe* liste) {
    InitSp(p, liste);
    // This fixed entry is the one difference from InitSp2, which leaves the list's entries as the
    // caller made them.
    if (fMasque != nullptr)
        fMasque->AjouteFixe(kPA);
    fPrmMasque.SetSp1();
}

void PrmPers::InitSp2(PrmPers& p, EqListe* liste) {
    InitSp(p, liste);
    fPrmMasque.SetSp1();
}

void PrmPers::InitSp3(PrmPers& p, EqListe* liste) {
    InitSp(p, liste);
    fPrmMasque.SetSp3();
}

void PrmPers::InitSp4(PrmPers& p, EqListe* liste) {
    InitSp(p, liste);
    fPrmMasque.SetSp4();
}

void PrmPers::InitSp6(VolGroupe* volume, EqListe* liste) {
    // Starts from the default settings and not from another run, so filter, section and sizes are
    // reset too. The caller's volume and mask pointers go in afterwards, because Init clears both.
    Init();
    fVolume = volume;
    fMasque = liste;
    if (fMasque != nullptr)
        fMasque->SetVue(kCA);
    fObs.Init();
    fPrmMasque.SetSp1();
    fClip = nullptr;
    fCacheCoupe = 0;
}

void PrmPers::InitSp7(VolGroupe* volume, EqListe* liste, const PVec3& obs) {
    Init();
    fVolume = volume;
    fMasque = liste;
    if (fMasque != nullptr)
        fMasque->SetVue(kCA);
    // Set after Init, which resets the observer. Together with the standard mask settings, this is
    // what sets the preset apart from InitSp6.
    fObs = obs;
    fPrmMasque.SetStandard();
    fClip = nullptr;
    fCacheCoupe = 0;
}
