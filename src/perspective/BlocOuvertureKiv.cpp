/*
 * Answers the database search's questions about an opening by way of the block it pierces. Each
 * request first resolves the opening's father record, then hands the geometry to the block
 * intersections or to the material test. Without a father block there are no crossings and a point
 * counts as kVI.
 */
#include "perspective/BlocOuvertureKiv.h"

#include "database/BaseDD.h"
#include "elements/Bloc.h"
#include "perspective/BlocInter.h"
#include "perspective/BlocPers.h"
#include "perspective/PrmPers.h"

namespace {

BlocOuvertureKiv gBlocOuverture;

// The block the opening pierces, read at once (the record lock released);
// null when the father is not a block.
const Bloc* Pere(ElemBase* ouverture) {
    BaseDD* base = ouverture != nullptr ? ouverture->GetBase() : nullptr;
    // Record ids run from 1 to GetNbElem(), so 0 (no father) and anything larger are turned away
    // before the lookup.
    if (base == nullptr || ouverture->GetIDPere() == 0 || ouverture->GetIDPere() > base->GetNbElem())
        return nullptr;
    // Only a lock that was not held on entry is released; a lock the caller already holds stays.
    const bool verrouille = base->IsLocked();
    ElemBase* pere = base->GetElem(ouverture->GetIDPere());
    if (!verrouille)
        base->Unlock();
    if (pere == nullptr || pere->GetType() != ElemType::kBloc)
        return nullptr;
    return static_cast<const Bloc*>(pere);
}

}  // namespace

int32_t BlocOuvertureKiv::InterSegment(ElemBase* ouverture, XPoint3& a, XPoint3& b, double* t, int32_t max,
                                       PrmPers* prm) {
    const Bloc* bloc = Pere(ouverture);
    if (bloc == nullptr || t == nullptr || max <= 0)
        return 0;
    if (prm != nullptr)
        return kiv::perspective::InterDroiteCoupe(*bloc, a, b, t, max, prm->GetCoupe());
    return kiv::perspective::InterDroite(*bloc, a, b, t, max);
}

int32_t BlocOuvertureKiv::IsInStone(ElemBase* ouverture, const XPoint3& p) {
    const Bloc* bloc = Pere(ouverture);
    if (bloc == nullptr)
        return kVI;
    return kiv::perspective::BlocPers::IsInStone(const_cast<Bloc&>(*bloc), p);
}

BlocOuvertureKiv& GetBlocOuvertureKiv() { return gBlocOuverture; }
