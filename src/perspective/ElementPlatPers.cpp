/*
 * Decides how a planar element appears in a section and adds the outcome to the run as a
 * sub-result. The plane test compares the element's box, flattened onto its own plane, with the
 * section plane. Elements on a plane go in whole, others are cut by slab, and text-carrying ones
 * skip the test. Operations not handled here pass on to the base class.
 */
#include "perspective/ElementPlatPers.h"

#include "database/ElemBase.h"
#include "geometry/Envelope.h"
#include "perspective/BilanPers.h"
#include "perspective/PrmPers.h"

namespace kiv::perspective {

namespace {

constexpr const char* kFichier = "Source/S2/Pers/S/PrsElem";

// Builds the element whole in a sub-result of the run's current group.
int32_t Entier(ElemBase& e, PrmPers& prm, int32_t anomalie, int32_t ligne, const char* classe) {
    PrmPers sous;
    // A zero answer means no sub-result could be opened: the anomaly is recorded and nothing is
    // added. Callers get 0 either way, so the return value does not tell failure from success.
    if (sous.InitSousObjet(prm) == 0) {
        gBilanPers.SetBug(anomalie, ligne, kFichier, classe);
        return 0;
    }
    e.CreeObj(sous);
    prm.AjouteSousObjet();
    return 0;
}

}  // namespace

bool VueDeProfil(ElemBase& e, const PVec3& obs) {
    if (obs.IsNul())
        return false;
    XPlan plan;
    e.GetPlan(plan, 0);
    return plan.Voir(obs) == kPA;
}

bool IsOnPlan(ElemBase& e, const XPlan& plan) {
    Envelope boite;
    // Without a usable box there are no corners to test, and the element counts as off the plane.
    if (!BoitePers(e, boite) || !boite.EstPrete())
        return false;
    XPlan propre;
    e.GetPlan(propre, 0);
    XPoint3 bas[4];
    XPoint3 haut[4];
    boite.GetBasHaut(bas, haut);
    // Projecting first removes the thickness of the box. For an element in z = 0 whose box runs
    // from z = -1 to 1, the corners come back to z = 0 and the plane z = 0 matches.
    for (int i = 0; i < 4; ++i)
        if (!plan.ContientPresque(propre.Projette(bas[i])) || !plan.ContientPresque(propre.Projette(haut[i])))
            return false;
    return true;
}

int32_t ElementPlatPers::Operation(OpPers op, ElemBase& e, PrmPers* prm, EqListe* masks, int32_t arg) {
    if (prm == nullptr)
        return PersGenre::Operation(op, e, prm, masks, arg);
    const PrmCoupe& coupe = prm->GetCoupe();
    switch (op) {
    case OpPers::kCreeObjCoupe: {
        PrmPers sous;
        if (sous.InitSousObjet(*prm) == 0) {
            gBilanPers.SetBug(685, __LINE__, kFichier, "ElementPlat");
            return 0;
        }
        for (int32_t i = 0; i < coupe.GetNbPlan(); ++i) {
            if (!coupe.IsUtilePlan(i))
                continue;
            XPlan plan;
            coupe.GetPlan(plan, i);
            // The first plane in use that carries the element settles the matter; returning here
            // keeps it from being added again for another plane or for the slabs.
            if (IsOnPlan(e, plan)) {
                e.CreeObj(sous);
                prm->AjouteSousObjet();
                return 0;
            }
        }
        // Pieces from all useful slabs gather in the same sub-result, which is added once after
        // the loop.
        for (int32_t i = 0; i < coupe.GetNbInterPlan(); ++i)
            if (coupe.IsUtileInterPlan(i))
                e.CreeObjInterCoupe(sous, i);
        prm->AjouteSousObjet();
        return 0;
    }
    case OpPers::kCreeFaceCoupeSeule: {
        XPlan plan;
        // Here arg is the index of the section plane.
        coupe.GetPlan(plan, arg);
        if (!IsOnPlan(e, plan))
            return 0;
        return Entier(e, *prm, 205, __LINE__, "ElementPlat");
    }
    default:
        return PersGenre::Operation(op, e, prm, masks, arg);
    }
}

int32_t ElementTxPers::Operation(OpPers op, ElemBase& e, PrmPers* prm, EqListe* masks, int32_t arg) {
    // A null run is left to the parent class, which hands it on to PersGenre.
    if (op == OpPers::kCreeObjCoupe && prm != nullptr)
        return Entier(e, *prm, 884, __LINE__, "ElementTx");
    return ElementPlatPers::Operation(op, e, prm, masks, arg);
}

}  // namespace kiv::perspective
