/*
 * Joins two blocks at a corner. Do collects the picks over two clicks and codes each as a face
 * plus 256 times the lateral face that bounds it; FaireRaccordL then builds the new junction,
 * kills those already on the two faces and lets FinirRaccord complete the work. The compacter flag
 * travels back so that Do can compact the base after its Unlock.
 */
#include "tools/FoncRaccordL.h"

#include "application/TKivDoc.h"
#include "values/PreferenceDoc.h"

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
    // Made before the old junctions are killed, so that a failure here leaves them in place.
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
        // One junction can hold both faces and is then found from each block; it is killed only
        // once.
        if (j2 != nullptr && j2 != j1)
            j2->Tuer(op);
        if (compacter != nullptr)
            *compacter = 1;
    }
    return kiv::tools::FinirRaccord(base, r, id1, side1, id2, side2, garder);
}

int16_t FoncRaccordL::Do() {
    fNbClics = 0;
    XPoint3 p;
    Bloc* b = ChercherBloc(&p);
    if (b == nullptr)
        return -1;
    TDessin* dessin = GetDessin();
    int16_t cote = 0;
    if (fCommande == 23008) {
        const int32_t f = b->FaceProche(&p, dessin, 0);
        const int32_t lat = f >= 0 ? b->Face2LatProche(static_cast<int16_t>(f), &p, dessin, 0) : -1;
        // Face 3 bounded by lateral face 2 gives 3 + 256 * 2 = 515. A face or lateral face not
        // found counts as 0.
        cote = static_cast<int16_t>((f < 0 ? 0 : f) + 256 * (lat < 0 ? 0 : lat));
    }
    const bool fin1 = CoinDeFin1(*b, &p);
    const uint32_t id = b->GetID();
    fBase->Unlock();
    if (fID1 == 0) {
        fID1 = id;
        fCote1 = fCommande == 23008 ? cote : static_cast<int16_t>(fin1 ? 1 : 515);
        return 0;
    }
    fID2 = id;
    // The two clicks take opposite lateral faces for the same end: at end 1 the first pick gives 1
    // (face 1, lateral 0) and the second 513 (face 1, lateral 2); at the other end they give 515
    // and 3.
    fCote2 = fCommande == 23008 ? cote : static_cast<int16_t>(fin1 ? 513 : 3);
    if (fID1 == fID2) {
        fID1 = fID2 = 0;
        return -1;
    }
    fBase->ReserveData();
    RaccordParam* params = fDoc->GetPreferences()->fRaccordParam;
    unsigned char compacter = 0;
    const int16_t r = FaireRaccordL(fBase, params, fID1, fCote1, fID2, fCote2, params->fSRac, &compacter, 1);
    fBase->Unlock();
    if (compacter == 1)
        fBase->Compacter();
    Redessiner();
    fID1 = fID2 = 0;
    return r;
}
