#include "tools/FoncRaccordT.h"

#include "database/BaseDD.h"
#include "database/ElemRelation.h"
#include "elements/Bloc.h"
#include "foundation/Alerte.h"
#include "tools/RaccordBloc.h"
#include "values/ElemParam.h"

namespace {

constexpr int16_t kMessageRaccordRemplace = 156;

}  // namespace

int16_t FoncRaccordT::FaireRaccordT(BaseDD* base, RaccordParam* params, uint32_t id1, int16_t side1,
                                    uint32_t id2, int16_t side2, unsigned char garder) {
    if (!kiv::tools::BlocsDuRaccord(base, id1, id2, garder))
        return -1;
    auto* b1 = static_cast<Bloc*>(base->GetElem(id1));
    ElemBase* j = nullptr;
    if (b1->GetEnfantRaccord(side1, &j, 0) != 0 && j != nullptr) {
        PrintMessage("%s", GetKivMessage(kMessageRaccordRemplace));
        j->Tuer(base->GetNOFonc());
    }
    base->Unlock();
    RaccordT* r = base->Nouveau<RaccordT>();
    if (r == nullptr) {
        base->Unlock();
        return -1;
    }
    r->IRaccordT(base, params, id1, id2, side1, side2);
    return kiv::tools::FinirRaccord(base, r, id1, side1, id2, side2, garder);
}
