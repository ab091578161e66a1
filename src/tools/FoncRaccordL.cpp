#include "tools/FoncRaccordL.h"

#include "database/BaseDD.h"
#include "database/ElemRelation.h"
#include "elements/Bloc.h"
#include "foundation/Alerte.h"
#include "tools/RaccordBloc.h"
#include "values/ElemParam.h"

namespace {

constexpr int16_t kMessageRaccordRemplace = 156;

}  // namespace

int16_t FoncRaccordL::FaireRaccordL(BaseDD* base, RaccordParam* params, uint32_t id1, int16_t side1,
                                    uint32_t id2, int16_t side2, unsigned char garder,
                                    unsigned char* compacter, unsigned char afficherMessage) {
    if (compacter != nullptr)
        *compacter = 0;
    if (!kiv::tools::BlocsDuRaccord(base, id1, id2, garder))
        return -1;
    RaccordL* r = base->Nouveau<RaccordL>();
    if (r == nullptr) {
        base->Unlock();
        return -1;
    }
    r->IRaccordL(base, params, id1, id2, side1, side2);

    // The junctions already on the joined faces go.
    auto* b1 = static_cast<Bloc*>(base->GetElem(id1));
    auto* b2 = static_cast<Bloc*>(base->GetElem(id2));
    ElemBase* j1 = nullptr;
    ElemBase* j2 = nullptr;
    if (b1->GetEnfantRaccord(FaceDe(side1), &j1, 0) == 0)
        j1 = nullptr;
    if (b2->GetEnfantRaccord(FaceDe(side2), &j2, 0) == 0)
        j2 = nullptr;
    if (j1 != nullptr || j2 != nullptr) {
        if (afficherMessage != 0)
            PrintMessage("%s", GetKivMessage(kMessageRaccordRemplace));
        const uint32_t op = base->GetNOFonc();
        if (j1 != nullptr)
            j1->Tuer(op);
        if (j2 != nullptr && j2 != j1)
            j2->Tuer(op);
        if (compacter != nullptr)
            *compacter = 1;
    }
    return kiv::tools::FinirRaccord(base, r, id1, side1, id2, side2, garder);
}
