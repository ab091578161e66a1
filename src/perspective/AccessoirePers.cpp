/*
 * Carries out the perspective operations of an accessory by handing them to the elements of its
 * library database, copy by copy of its grid. AccessoirePers::Operation is the way in: size
 * requests mostly go through Estimation, which multiplies one pass over the library by the number
 * of copies, and build requests go through Construire. Construire opens a sub-record with Init,
 * sends the elements to it through DoLoopK or DoLoop, and closes it with Termine, in that order.
 * CreeObjMasqueCoupe walks the grid itself because it opens and closes a sub-record for each copy.
 * Both grid walks pair a successful BeforeLoop with Libere and then AfterLoop.
 */
#include "perspective/AccessoirePers.h"

#include "database/BaseDD.h"
#include "elements/Accessoire3D.h"
#include "perspective/Attribut.h"
#include "perspective/BilanPers.h"
#include "perspective/EqListe.h"
#include "perspective/Faclip.h"
#include "perspective/PersGroupe.h"
#include "perspective/VolGroupe.h"

namespace {

void BugAcc(int32_t reference, int32_t ligne) {
    gBilanPers.SetBug(reference, ligne, kFichierPrsAcc, "Accessoire3D");
}

struct DescriptionAction {
    const char* nom;
    int32_t anomalie;
};

// Gives the name and anomaly number that Init reports when a sub-record cannot be opened. The
// numbers follow the order of this switch, not that of the enumeration: kCObjCoupe is the fifth
// Genre but has 807, so a number cannot be computed from the enumerator's value.
DescriptionAction Description(PersAccPrm::Genre g) {
    using G = PersAccPrm::Genre;
    switch (g) {
    case G::kCreeSeg: return {"PersAccCreeSeg", 796};
    case G::kCreeFac: return {"PersAccCreeFac", 797};
    case G::kCreeCer: return {"PersAccCreeCer", 798};
    case G::kCreeObj: return {"PersAccCreeObj", 799};
    case G::kCreeObjOrient: return {"PersAccCreeObjOrient", 800};
    case G::kCreeVolume: return {"PersAccCreeVolume", 801};
    case G::kCreeMasque: return {"PersAccCreeMasque", 802};
    case G::kCreeObjMasque: return {"PersAccCreeObjMasque", 803};
    case G::kCreeMasqueCoupe: return {"PersAccCreeMasqueCoupe", 804};
    case G::kCMasqueSansCoupe: return {"PersAccCMasqueSansCoupe", 805};
    case G::kCMasqueInterCoupe: return {"PersAccCMasqueInterCoupe", 806};
    case G::kCObjCoupe: return {"PersAccCObjCoupe", 807};
    case G::kCObjSansCoupe: return {"PersAccCObjSansCoupe", 808};
    case G::kCFaceCoupe: return {"PersAccCFaceCoupe", 809};
    case G::kCFaceCoupeSeule: return {"PersAccCFaceCoupeSeule", 810};
    case G::kCObjInterCoupe: return {"PersAccCObjInterCoupe", 811};
    }
    // Reached only by a value outside the enumeration, since each Genre has its case above.
    return {"PersAcc", 0};
}

// The fixed part of a mask estimate, used both by kGetTailleMasque and by PersAccTMasqueCoupe, so
// the plain and section estimates start from the same head.
uint32_t TeteMasques() {
    return AjouteSature(EqListe::EvalueTaille(), Faclip::EvalueTaille(11));
}

// Without the test, a negative size would turn into a huge one in the cast: -1 would count as
// 4,294,967,295 bytes and saturate the whole sum.
uint32_t Positif(int32_t n) {
    return n > 0 ? static_cast<uint32_t>(n) : 0;
}

// n × the number of copies, held at 2^32 - 1.
uint32_t ParCopie(const Accessoire3D& acc, uint32_t n) {
    // Multiplied in 64 bits so that the excess is still visible to the test below: 3,000,000,000
    // bytes for a 2 × 1 grid give 6,000,000,000, held at 4,294,967,295, where 32 bits would wrap
    // to 1,705,032,704.
    const uint64_t t = uint64_t{n} * acc.GetNbRepXBorne() * acc.GetNbRepYBorne();
    return t > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(t);
}

// Operation returns a signed value, so a saturated estimate is held at INT32_MAX; a plain cast of
// 2^32 - 1 would come back as -1.
int32_t EnInt32(uint32_t n) {
    return n > static_cast<uint32_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(n);
}

// A head plus the sum over every library element, per copy.
template <class F>
uint32_t Estimation(Accessoire3D& acc, uint32_t tete, F f) {
    // The head is inside the sum that ParCopie multiplies, so it counts once per copy. With a head
    // of 100, two elements of 40 and 60 and a 2 × 3 grid, the result is (100 + 100) × 6 = 1200.
    // The elements are measured once, without BeforeLoop or InLoop and without the IsGoodForPers
    // filter of the build loops.
    uint32_t s = tete;
    const uint32_t n = acc.GetNbElem();
    // Library elements are numbered from 1 to n, and a number that yields no element adds nothing.
    for (uint32_t k = 1; k <= n; ++k)
        if (ElemBase* e = acc.GetElem(k))
            s = AjouteSature(s, f(*e));
    // Comes after the last use of an element; ParCopie then needs only the two grid bounds.
    acc.Libere();
    return ParCopie(acc, s);
}

// The body shared by DoLoopK and DoLoop, which differ only in the anomaly they report. A 2 × 3
// grid is visited as (0,0), (0,1), (0,2), (1,0), (1,1), (1,2), and a library of 4 elements then
// gives at most 24 calls to the action.
void Boucle(Accessoire3D& acc, PersAcc& action, int32_t anomalie, int32_t ligne) {
    Accessoire3D::EtatBoucle etat;
    // On failure the walk ends here without Libere or AfterLoop, which belong to a loop that has
    // begun.
    if (!acc.BeforeLoop(etat)) {
        BugAcc(anomalie, ligne);
        return;
    }
    const uint32_t nx = acc.GetNbRepXBorne(), ny = acc.GetNbRepYBorne();
    for (uint32_t i = 0; i < nx; ++i) {
        for (uint32_t j = 0; j < ny; ++j) {
            // Must come before the elements of the copy are fetched, since it sets the placement
            // for that copy. Copies count from 0, elements from 1.
            acc.InLoop(etat, static_cast<int32_t>(i), static_cast<int32_t>(j));
            const uint32_t n = acc.GetNbElem();
            for (uint32_t k = 1; k <= n; ++k) {
                ElemBase* e = acc.GetElem(k);
                // Elements that may not take part in a run are dropped here, so an action does not
                // have to test for them.
                if (e != nullptr && e->IsGoodForPers())
                    action.ActionSousObjet(*e);
            }
        }
    }
    acc.Libere();
    acc.AfterLoop(etat);
}

// Construct, Init, loop, Termine.
template <class A>
int16_t Construire(Accessoire3D& acc, PrmPers& prm, bool k, uint32_t layer = 1, int32_t numero = 0) {
    // Layer and number are set ahead of Init and the loop because the action reads them later: the
    // number in ActionSousObjet, the layer in Termine.
    A action(prm);
    action.SetLayer(layer);
    action.SetNumero(numero);
    // When Init refuses, neither the loop nor Termine runs, so no unopened sub-record is closed
    // into the caller's container.
    if (action.Init(acc)) {
        if (k)
            DoLoopK(acc, action);
        else
            DoLoop(acc, action);
        action.Termine();
    }
    // The result is 0 whether or not anything was built; a sub-record that could not be opened
    // shows only in the anomaly report.
    return 0;
}

// The section variant of the combined mask-and-object operation: one
// sub-record per copy.
int16_t CreeObjMasqueCoupe(Accessoire3D& acc, PrmPers& prm) {
    Accessoire3D::EtatBoucle etat;
    if (!acc.BeforeLoop(etat))
        return 0;
    const uint32_t nx = acc.GetNbRepXBorne(), ny = acc.GetNbRepYBorne();
    // The break below leaves only the inner loop; this flag ends the outer one too. The function
    // then still reaches Libere and AfterLoop, and the copies closed before the failure stay in
    // the caller's parameters.
    bool arret = false;
    for (uint32_t i = 0; i < nx && !arret; ++i) {
        for (uint32_t j = 0; j < ny; ++j) {
            acc.InLoop(etat, static_cast<int32_t>(i), static_cast<int32_t>(j));
            // A fresh record for each copy, so nothing carries over from the sub-record of the
            // previous one.
            PrmPers sous;
            if (sous.InitSousObjMasque(prm, prm.GetCacheInt()) == 0) {
                BugAcc(875, __LINE__);
                arret = true;
                break;
            }
            // The accessory's global mask goes in first, once the sub-record is open and before
            // any element builds into it, as in PersAccPrm::Init.
            acc.CreeMasqueGlobal(sous);
            const uint32_t n = acc.GetNbElem();
            for (uint32_t k = 1; k <= n; ++k) {
                ElemBase* e = acc.GetElem(k);
                if (e != nullptr && e->IsGoodForPers())
                    e->FCreeObjMasqueCoupe(sous, nullptr, 1);
            }
            // Closes the sub-record of this copy before the next one is opened; SetObsInStone
            // follows the closing, as it does in Termine.
            prm.AjouteSousObjMasque();
            prm.SetObsInStone(sous);
        }
    }
    acc.Libere();
    acc.AfterLoop(etat);
    return 0;
}

// Combines the visibility of the library elements into one answer: the common value when they
// agree, kPA as soon as they differ. The grid plays no part, as each element is asked once. An
// accessory reported as empty, or a library with no elements, answers kVI; only the first is
// reported as an anomaly.
int32_t ExactVisibleGlobal(Accessoire3D& acc, EqListe& masques) {
    if (acc.EstVide()) {
        BugAcc(183, __LINE__);
        return kVI;
    }
    const uint32_t n = acc.GetNbElem();
    if (n == 0) {
        acc.Libere();
        return kVI;
    }
    int32_t r = kND;
    for (uint32_t k = 1; k <= n; ++k) {
        ElemBase* e = acc.GetElem(k);
        if (e == nullptr)
            continue;
        const int32_t a = e->ExactVisibleGlobal(masques);
        // Here kND means that no answer has been kept yet, so the first element sets r without a
        // comparison. Two kVI answers leave kVI; kVI followed by a different value gives kPA.
        // Nothing can change kPA afterwards, hence the early exit.
        if (a == kPA || (r != kND && r != a)) {
            r = kPA;
            break;
        }
        r = a;
    }
    acc.Libere();
    // Still undecided after the loop, for example when each number gave a null element: reported,
    // and answered as kVI.
    if (r == kND) {
        BugAcc(184, __LINE__);
        return kVI;
    }
    return r;
}

}  // namespace

// --- the actions ----------------------------------------------------------------

bool PersAccPrm::Init(Accessoire3D& acc) {
    using G = Genre;
    PrmPers& p = *fPrm;
    int32_t ok = 0;
    // Opens the type of sub-record that suits the kind of action. The three single-primitive kinds
    // first ask whether the run wants their primitive and leave without a report if not; `ok`
    // stays 0 unless an opening succeeds.
    switch (fGenre) {
    case G::kCreeSeg:
        if (!p.IsSeg())
            return false;
        ok = fSous.InitSousObjet(p);
        break;
    case G::kCreeFac:
        if (!p.IsFac())
            return false;
        ok = fSous.InitSousObjet(p);
        break;
    case G::kCreeCer:
        if (!p.IsCer())
            return false;
        ok = fSous.InitSousObjet(p);
        break;
    case G::kCreeObj:
    case G::kCObjCoupe:
    case G::kCreeObjOrient:
    case G::kCObjSansCoupe:
    case G::kCObjInterCoupe:
    case G::kCFaceCoupe:
    case G::kCFaceCoupeSeule: ok = fSous.InitSousObjet(p); break;
    case G::kCreeVolume: ok = fSous.InitSousVolume(p); break;
    case G::kCreeMasque:
    case G::kCreeMasqueCoupe:
    case G::kCMasqueSansCoupe:
    case G::kCMasqueInterCoupe: ok = fSous.InitSousMasque(p, p.GetCacheInt()); break;
    case G::kCreeObjMasque: ok = fSous.InitSousObjMasque(p, p.GetCacheInt()); break;
    }
    if (ok == 0) {
        const DescriptionAction d = Description(fGenre);
        gBilanPers.SetBug(d.anomalie, __LINE__, kFichierPersProc, d.nom);
        return false;
    }
    // A second switch, because the global mask is written into fSous and so needs the sub-record
    // that was just opened. It also has to precede the loop, which adds the elements' own masks.
    switch (fGenre) {
    case G::kCreeMasque:
    case G::kCreeMasqueCoupe:
    case G::kCMasqueSansCoupe:
    case G::kCMasqueInterCoupe:
    case G::kCreeObjMasque: acc.CreeMasqueGlobal(fSous); break;
    default: break;
    }
    return true;
}

// Passes the open sub-record, not the caller's parameters, to the element. Only the three
// InterCoupe and FaceCoupe object kinds and kCMasqueInterCoupe use fNumero, which matches the
// operations that forward `arg`.
void PersAccPrm::ActionSousObjet(ElemBase& e) {
    using G = Genre;
    switch (fGenre) {
    case G::kCreeSeg: e.CreeSeg(fSous); break;
    case G::kCreeFac: e.CreeFac(fSous); break;
    case G::kCreeCer: e.CreeCer(fSous); break;
    case G::kCreeObj: e.FCreeObj(fSous, 1); break;
    case G::kCObjCoupe: e.FCreeObjCoupe(fSous); break;
    case G::kCreeObjOrient: e.FCreeObjOrient(fSous); break;
    case G::kCObjSansCoupe: e.FCreeObjSansCoupe(fSous); break;
    case G::kCObjInterCoupe: e.FCreeObjInterCoupe(fSous, fNumero); break;
    case G::kCFaceCoupe: e.FCreeFaceCoupe(fSous, fNumero); break;
    case G::kCFaceCoupeSeule: e.CreeFaceCoupeSeule(fSous, fNumero); break;
    case G::kCreeVolume: e.FCreeVolume(fSous); break;
    case G::kCreeMasque: e.FCreeMasque(fSous); break;
    case G::kCreeMasqueCoupe: e.FCreeMasqueCoupe(fSous); break;
    case G::kCMasqueSansCoupe: e.FCreeMasqueSansCoupe(fSous); break;
    case G::kCMasqueInterCoupe: e.FCreeMasqueInterCoupe(fSous, fNumero); break;
    case G::kCreeObjMasque: e.FCreeObjMasque(fSous, nullptr, 1); break;
    }
}

// The closing call must be the partner of the InitSous call chosen in Init for the same Genre; a
// new kind needs its case in both, as well as in ActionSousObjet and Description.
void PersAccPrm::Termine() {
    using G = Genre;
    PrmPers& p = *fPrm;
    switch (fGenre) {
    case G::kCreeObj:
    case G::kCObjCoupe:
        // The layer is imposed on the group while it is still reachable through fSous, before it
        // is closed into the caller's. Only these two kinds do so, and they are the two for which
        // Operation passes the accessory's layer. Without a group the step is skipped, but the
        // sub-record is still closed.
        if (PersGroupe* g = fSous.GetObjet()) {
            // Every primitive of the accessory lies on the accessory's layer.
            ModifAttribut m;
            m.Init();
            m.SetFlagsVariable();
            m.SetLayerFixe(fLayer);
            g->Modifier(m);
        }
        p.AjouteSousObjet();
        break;
    case G::kCreeSeg:
    case G::kCreeFac:
    case G::kCreeCer:
    case G::kCreeObjOrient:
    case G::kCObjSansCoupe:
    case G::kCObjInterCoupe:
    case G::kCFaceCoupe:
    case G::kCFaceCoupeSeule: p.AjouteSousObjet(); break;
    case G::kCreeVolume: p.AjouteSousVolume(); break;
    case G::kCreeMasque:
    case G::kCreeMasqueCoupe:
    case G::kCMasqueSansCoupe:
    case G::kCMasqueInterCoupe:
        p.AjouteSousMasque();
        p.SetObsInStone(fSous);
        break;
    case G::kCreeObjMasque:
        p.AjouteSousObjMasque();
        p.SetObsInStone(fSous);
        break;
    }
}

// The head is counted once here and each copy adds its own measured sizes. With a head of 100 and
// elements of 40 and 60 in each copy of a 2 × 3 grid, the total is 100 + 600 = 700, where
// Estimation would give 1200.
PersAccTMasqueCoupe::PersAccTMasqueCoupe(PrmPers& prm) : fPrm(&prm), fTaille(TeteMasques()) {}

void PersAccTMasqueCoupe::ActionSousObjet(ElemBase& e) {
    fTaille = AjouteSature(fTaille, e.FGetTailleMasqueCoupe(*fPrm));
}

// The line number is taken here rather than in Boucle, so a report tells which of the two loops
// was called.
void DoLoopK(Accessoire3D& acc, PersAcc& action) {
    Boucle(acc, action, 874, __LINE__);
}

void DoLoop(Accessoire3D& acc, PersAcc& action) {
    Boucle(acc, action, 873, __LINE__);
}

// --- the accessory's operations ---------------------------------------------------

namespace kiv::perspective {

// Works in two stages: the first switch holds the operations that need no parameters, the second
// those that do. An operation handled by neither goes to PersGenre.
int32_t AccessoirePers::Operation(OpPers op, ElemBase& element, PrmPers* prm, EqListe* masks,
                                  int32_t arg) {
    // The cast is not checked, so the element must really be an Accessoire3D.
    auto& acc = static_cast<Accessoire3D&>(element);
    switch (op) {
    case OpPers::kGetTailleSeg:
        return EnInt32(Estimation(acc, PersGroupe::EvalueTaille(),
                                  [](ElemBase& e) { return Positif(e.GetTailleSeg()); }));
    case OpPers::kGetTailleFac:
        return EnInt32(Estimation(acc, PersGroupe::EvalueTaille(),
                                  [](ElemBase& e) { return Positif(e.GetTailleFac()); }));
    case OpPers::kGetTailleCer:
        return EnInt32(Estimation(acc, PersGroupe::EvalueTaille(),
                                  [](ElemBase& e) { return Positif(e.GetTailleCer()); }));
    case OpPers::kGetTailleVolume:
        return EnInt32(Estimation(acc, VolGroupe::EvalueTaille(),
                                  [](ElemBase& e) { return e.FGetTailleVolume(); }));
    case OpPers::kGetTailleMasque:
        return EnInt32(
            Estimation(acc, TeteMasques(), [](ElemBase& e) { return e.FGetTailleMasque(); }));
    case OpPers::kExactVisibleGlobal:
        return masks != nullptr ? ExactVisibleGlobal(acc, *masks) : 0;
    default: break;
    }
    // Has to stay between the two switches, because everything below dereferences prm.
    if (prm == nullptr)
        return PersGenre::Operation(op, element, prm, masks, arg);
    PrmPers& p = *prm;
    const uint32_t layer = acc.GetCalque();
    switch (op) {
    case OpPers::kGetTailleObj:
        return EnInt32(Estimation(acc, PersGroupe::EvalueTaille(),
                                  [&](ElemBase& e) { return e.FGetTailleObj(p); }));
    // Measured through the grid loop rather than by Estimation, so that each copy is sized with
    // its own placement and only eligible elements count.
    case OpPers::kGetTailleMasqueCoupe: {
        PersAccTMasqueCoupe t(p);
        DoLoopK(acc, t);
        return EnInt32(t.GetTaille());
    }
    case OpPers::kCreeSeg: return Construire<PersAccCreeSeg>(acc, p, true);
    case OpPers::kCreeFac: return Construire<PersAccCreeFac>(acc, p, true);
    case OpPers::kCreeCer: return Construire<PersAccCreeCer>(acc, p, true);
    case OpPers::kCreeObj: return Construire<PersAccCreeObj>(acc, p, true, layer);
    case OpPers::kCreeObjOrient: return Construire<PersAccCreeObjOrient>(acc, p, false);
    case OpPers::kCreeVolume: return Construire<PersAccCreeVolume>(acc, p, true);
    case OpPers::kCreeMasque: return Construire<PersAccCreeMasque>(acc, p, true);
    case OpPers::kCreeObjMasque: return Construire<PersAccCreeObjMasque>(acc, p, false);
    case OpPers::kCreeObjMasqueCoupe: return CreeObjMasqueCoupe(acc, p);
    case OpPers::kCreeMasqueCoupe: return Construire<PersAccCreeMasqueCoupe>(acc, p, true);
    case OpPers::kCreeMasqueSansCoupe: return Construire<PersAccCMasqueSansCoupe>(acc, p, true);
    case OpPers::kCreeMasqueInterCoupe:
        // The 1 restates the default layer only to reach the last parameter, through which `arg`
        // becomes the action's number.
        return Construire<PersAccCMasqueInterCoupe>(acc, p, true, 1, arg);
    case OpPers::kCreeObjCoupe: return Construire<PersAccCObjCoupe>(acc, p, true, layer);
    case OpPers::kCreeObjSansCoupe: return Construire<PersAccCObjSansCoupe>(acc, p, true);
    case OpPers::kCreeFaceCoupe: return Construire<PersAccCFaceCoupe>(acc, p, true, 1, arg);
    case OpPers::kCreeFaceCoupeSeule:
        return Construire<PersAccCFaceCoupeSeule>(acc, p, true, 1, arg);
    case OpPers::kCreeObjInterCoupe:
        return Construire<PersAccCObjInterCoupe>(acc, p, true, 1, arg);
    default: return PersGenre::Operation(op, element, prm, masks, arg);
    }
}

// One shared instance, built on the first call and kept until the program ends; callers must not
// delete the pointer.
PersGenre* GetAccessoirePers() {
    static AccessoirePers genre;
    return &genre;
}

}  // namespace kiv::perspective
