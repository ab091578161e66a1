/*
 * Joins two blocks end to end through a Raccord0: a pair of faces already joined is refused, and
 * otherwise the junction is set up, executed and, with garder set, added. Do leaves the picking of
 * blocks and faces to JoindreFaces, which calls FaireRaccord0 back.
 */
#include "tools/FoncRaccord0.h"

#include "database/BaseDD.h"
#include "database/ElemRelation.h"
#include "elements/Bloc.h"
#include "foundation/Alerte.h"
#include "tools/RaccordBloc.h"
#include "values/ElemParam.h"

namespace {

constexpr int16_t kMessageRaccordExiste = 326;

}  // namespace

int16_t FoncRaccord0::FaireRaccord0(BaseDD* base, RaccordParam* params, uint32_t id1, int16_t side1,
                                    uint32_t id2, int16_t side2, unsigned char garder) {
    if (!kiv::tools::BlocsDuRaccord(base, id1, id2, garder))
        return -1;
    auto* b1 = static_cast<Bloc*>(base->GetElem(id1));
    const bool existe = b1->ExisteEnfantRaccord0(side1, base->GetElem(id2), side2);
    base->Unlock();
    if (existe) {
        PrintMessage("%s", GetKivMessage(kMessageRaccordExiste));
        return -1;
    }
    Raccord0* r = base->Nouveau<Raccord0>();
    if (r == nullptr) {
        base->Unlock();
        return -1;
    }
    r->IRaccord0(base, params, id1, id2, side1, side2);
    // A straight junction never hides the walls' edges.
    r->FlagON(ElemRelation::kFacesVisibles);
    const int16_t code = r->ExecuteHistos();
    // The histories have run by now; with garder 0 the junction is not added and their code is the
    // answer.
    if (garder == 0) {
        base->Unlock();
        return code;
    }
    return kiv::tools::AjouterRaccord(base, r, id1, side1, id2, side2, code);
}

int16_t FoncRaccord0::Do() { return JoindreFaces(true); }
