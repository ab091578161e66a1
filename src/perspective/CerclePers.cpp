/*
 * Turns a circle or arc element into perspective records and answers the run's requests about it.
 * Geometry is read from the element as a centre, normal and radius, plus start, middle and end
 * points when it is not full. Sizing and creation each send a visitor through the element's
 * DoExplosion, and creation writes into the group held by the run parameters. Mask requests return
 * 0, and whatever is not handled here goes to the base classes.
 */
#include "perspective/CerclePers.h"

#include <algorithm>

#include "elements/Cercle.h"
#include "perspective/BilanPers.h"
#include "perspective/BlocPers.h"
#include "perspective/CoupSeg.h"
#include "perspective/EqListe.h"
#include "perspective/PCercle.h"
#include "perspective/PersCer.h"
#include "perspective/PrmPers.h"
#include "perspective/ProcActionP.h"

namespace kiv::perspective {

namespace {

void Bug(int32_t reference, int32_t ligne) {
    gBilanPers.SetBug(reference, ligne, kFichierPersBDDC, "Cercle");
}

// Sizes are unsigned but operations return int32_t: 3000000000 comes back as 2147483647 instead of
// turning negative.
int32_t Borne(uint32_t t) {
    return t > uint32_t(INT32_MAX) ? INT32_MAX : int32_t(t);
}

}  // namespace

void CerclePers::GetSupport(Cercle& c, PCercle& out) {
    XPoint3 centre;
    c.GetCentre(centre);
    out.Init(centre, c.GetNormal(0), c.GetRayon());
}

void CerclePers::GetCoup(Cercle& c, PCercle& out) {
    if (c.IsPlein()) {
        out.SetEntier();
        return;
    }
    XPoint3 s, i, e;
    c.GetPDep(s);
    c.GetPInter(i);
    c.GetPFin(e);
    out.SetCoupe(s, i, e);
}

void CerclePers::GetSupportArc(Cercle& c, PCercle& out) {
    GetSupport(c, out);
    GetCoup(c, out);
}

void CerclePers::GetCoup(Cercle& c, const PersCer& cercle, CoupSeg& coup) {
    if (c.IsPlein()) {
        coup.Init(kVI);
        return;
    }
    XPoint3 s, i, e;
    c.GetPDep(s);
    c.GetPInter(i);
    c.GetPFin(e);
    const int32_t pa = cercle.GetPos(s);
    const int32_t pb = cercle.GetPos(e);
    // Ends at the same position leave no interval to build, so the cut becomes kCA and the anomaly
    // is recorded.
    if (pa == pb) {
        coup.Init(kCA);
        Bug(200, __LINE__);
        return;
    }
    // Sorting loses the arc's direction, so the middle point decides which side is meant. With
    // ends at 900 and 100, a middle at 500 keeps 100..900, while one at 950 inverts the cut.
    const int32_t a = std::min(pa, pb);
    const int32_t b = std::max(pa, pb);
    coup.Init(a, b, CoupSeg::kPleineEchelle);
    const int32_t m = cercle.GetPos(i);
    if (m < a || m > b)
        coup.Inverser();
}

void CerclePers::GetCercleSeul(Cercle& c, PersCer& out) {
    XPoint3 centre;
    c.GetCentre(centre);
    // Must come before GetCoup, which measures the arc's points as positions on this circle.
    out.Init(centre, c.GetNormal(0), c.GetRayon());
    CoupSegE coup;
    GetCoup(c, out, coup);
    out.SetCoupe(coup);
}

uint32_t CerclePers::GetTailleCer(Cercle& c) {
    ProcActionNbCerPers compte;
    if (c.DoExplosion(compte) != 0)
        Bug(744, __LINE__);
    return compte.GetTailleNecessaire();
}

// Returns 0 on every path; a missing group or a failed explosion shows only in the anomaly report.
int16_t CerclePers::CreeCer(Cercle& c, PrmPers& prm) {
    PersGroupe* g = prm.GetObjet();
    if (g == nullptr) {
        Bug(745, __LINE__);
        return 0;
    }
    ProcActionCerPers collecte;
    collecte.SetBuffer(g);
    collecte.SetAttribut(AttributPers(c, prm));
    if (c.DoExplosion(collecte) != 0)
        Bug(746, __LINE__);
    return 0;
}

int16_t CerclePers::CreeObj(Cercle& c, PrmPers& prm) {
    return prm.IsCer() ? CreeCer(c, prm) : 0;
}

int32_t CerclePers::Operation(OpPers op, ElemBase& element, PrmPers* prm, EqListe* masks, int32_t arg) {
    Cercle& c = static_cast<Cercle&>(element);
    // These cases never touch prm, so they work without a run; the second switch dereferences it,
    // hence the null test between them.
    switch (op) {
        case OpPers::kGetTailleCer:
            return Borne(GetTailleCer(c));
        case OpPers::kCreeMasque:
        case OpPers::kCreeMasqueCoupe:
        case OpPers::kCreeMasqueSansCoupe:
        case OpPers::kCreeMasqueInterCoupe:
        case OpPers::kIsMasqueCoupe:
            return 0;
        default:
            break;
    }
    if (prm == nullptr)
        return ElementPlatPers::Operation(op, element, prm, masks, arg);
    switch (op) {
        case OpPers::kGetTailleObj:
            // Same IsCer condition as CreeObj, so no size is asked for when nothing will be
            // created. kCreeCer skips that test.
            return prm->IsCer() ? Borne(GetTailleCer(c)) : 0;
        case OpPers::kCreeCer:
            return CreeCer(c, *prm);
        case OpPers::kCreeObj:
        case OpPers::kCreeObjOrient:
        case OpPers::kCreeObjMasque:
            return CreeObj(c, *prm);
        case OpPers::kCreeObjMasqueCoupe:
            return ElementPlatPers::Operation(OpPers::kCreeObjCoupe, element, prm, masks, arg);
        default:
            return ElementPlatPers::Operation(op, element, prm, masks, arg);
    }
}

int32_t CerclePers::Requete(OpPers op, ElemBase& element, kiv::database::RequetePers& q) {
    if (op == OpPers::kExactVisibleGlobal && q.masks != nullptr) {
        PCercle support;
        GetSupport(static_cast<Cercle&>(element), support);
        return q.masks->ExactVoirC(support);
    }
    return PersGenre::Requete(op, element, q);
}

PersGenre* GenreCerclePers() {
    // One shared instance, built on the first call; callers must not delete it.
    static CerclePers genre;
    return &genre;
}

}  // namespace kiv::perspective
