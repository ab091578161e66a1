// A segment in a run: one perspective segment of its two end points, no
// volume and no mask; in a section, the segment when it lies on a plane and
// its piece inside each slab.
#include "perspective/Segment3Pers.h"

#include "elements/Segment3.h"
#include "geometry/Droite.h"
#include "perspective/EqListe.h"
#include "perspective/PersGroupe.h"
#include "perspective/PersSeg.h"
#include "perspective/PrmPers.h"

namespace kiv::perspective {

namespace {

// Drops a segment that is empty, as one may be after cutting, and does nothing when the run has no
// current group.
void Ajoute(PrmPers& prm, const PersSeg& s) {
    if (prm.GetObjet() != nullptr && !s.EstVide())
        prm.GetObjet()->AjouteSeg(s);
}

}  // namespace

// Works in two stages: the first switch answers what can be told without run parameters, the
// second creates results and needs them. A null prm therefore goes to PersGenre between the two,
// and the second switch can use prm freely.
int32_t Segment3Pers::Operation(OpPers op, ElemBase& e, PrmPers* prm, EqListe* masks, int32_t arg) {
    auto& seg = static_cast<Segment3&>(e);
    switch (op) {
    case OpPers::kVisibleGlobal:
        return masks != nullptr ? e.ExactVisibleGlobal(*masks) : kPA;
    case OpPers::kExactVisibleGlobal: {
        if (masks == nullptr)
            return kPA;
        const XPoint3 deux[2] = {seg.GetPt1(), seg.GetPt2()};
        return masks->ExactVoirB(deux);
    }
    case OpPers::kGetTailleSeg:
        return static_cast<int32_t>(PersSeg::EvalueTaille());
    case OpPers::kGetTailleObj:
        return prm != nullptr && prm->IsSeg() ? e.GetTailleSeg() : 0;
    case OpPers::kGetTailleVolume:
    case OpPers::kGetTailleMasque:
    case OpPers::kGetTailleMasqueCoupe:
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
        return PersGenre::Operation(op, e, prm, masks, arg);
    switch (op) {
    case OpPers::kCreeSeg:
        if (prm->GetObjet() != nullptr)
            prm->GetObjet()->AjouteSeg(seg.GetPt1(), seg.GetPt2(), GetAttributPers(e, *prm));
        return 0;
    case OpPers::kCreeObj:
        if (prm->IsSeg())
            e.CreeSeg(*prm);
        return 0;
    case OpPers::kCreeObjOrient:
    case OpPers::kCreeObjMasque:
        return e.CreeObj(*prm);
    case OpPers::kCreeObjMasqueCoupe:
        return e.CreeObjCoupe(*prm);
    case OpPers::kCreeObjCoupe: {
        // Everything goes into the current group: no sub-result.
        const PrmCoupe& coupe = prm->GetCoupe();
        // Planes come first, then the slabs between and around them; both go back through the
        // element, which leads to the single plane and single slab cases below.
        for (int32_t i = 0; i < coupe.GetNbPlan(); ++i)
            if (coupe.IsUtilePlan(i))
                e.CreeFaceCoupe(*prm, i);
        for (int32_t i = 0; i < coupe.GetNbInterPlan(); ++i)
            e.CreeObjInterCoupe(*prm, i);
        return 0;
    }
    case OpPers::kCreeFaceCoupeSeule: {
        if (!prm->IsSeg())
            return 0;
        XPlan plan;
        prm->GetCoupe().GetPlan(plan, arg);
        const XPoint3 a = seg.GetPt1();
        const XPoint3 b = seg.GetPt2();
        // Both ends must lie on the plane within its tolerance. A segment that merely crosses it,
        // or touches it with one end, gives nothing here.
        if (!plan.ContientPresque(a) || !plan.ContientPresque(b))
            return 0;
        PersSeg s;
        s.Init(a, b, GetAttributPers(e, *prm));
        Ajoute(*prm, s);
        return 0;
    }
    case OpPers::kCreeObjInterCoupe: {
        // This list is shared by the whole engine, so it is set up afresh before use and emptied
        // afterwards. The copy p directs the slab's mask into it while prm keeps its own mask. The
        // mask has to be built before PartVisible, which cuts s down to the piece inside the slab.
        EqListe* aux = EqPers::fAuxil;
        if (!prm->IsSeg() || aux == nullptr)
            return 0;
        PersSeg s;
        s.Init(seg.GetPt1(), seg.GetPt2(), GetAttributPers(e, *prm));
        PrmPers p(*prm);
        p.SetMasque(aux);
        aux->Init(kCA);
        aux->AjouteFixe(kPA);
        prm->GetCoupe().CreeMasqueInterPlan(p, arg);
        aux->PartVisible(s);
        aux->Init();
        // The slab's settings go over the element's own attribute, and must do so before Ajoute
        // tests and stores the segment.
        ModifAttribut m;
        prm->GetCoupe().GetAttributInter(m, arg);
        s.Modifier(m);
        Ajoute(*prm, s);
        return 0;
    }
    default:
        return ElementPlatPers::Operation(op, e, prm, masks, arg);
    }
}

int32_t Segment3Pers::Requete(OpPers op, ElemBase& e, kiv::database::RequetePers& q) {
    if (op != OpPers::kInterDroiteCoupe || q.a == nullptr || q.b == nullptr)
        return ElementPlatPers::Requete(op, e, q);
    XDroite ligne;
    ligne.Init(*q.a, *q.b);
    // The positions found are written to the caller's array, but the answer is only 1 or 0, not
    // their number.
    if (e.InterDroite2(ligne, q.positions, q.max) == 0)
        return 0;
    if (q.prm == nullptr)
        return 1;
    // The first hit counts only if the section does not hide that point; without run parameters
    // the hit stands as it is.
    return q.prm->GetCoupe().IsAffichable(ligne.GetPointPosition(q.positions[0])) != kCA ? 1 : 0;
}

PersGenre* GetSegment3Pers() {
    // One instance, built on the first call, serves every caller and must not be deleted.
    static Segment3Pers genre;
    return &genre;
}

}  // namespace kiv::perspective
