/*
 * Turns single clicks into a junction of two blocks. ChercherBloc finds the block under the click;
 * JoindreFaces notes it as first or second pick in fID1 and fID2, which last from one click to the
 * next, and once both are set hands them to FaireRaccord0 or FaireRaccordT. The block pointer is
 * used only between ChercherBloc and the Unlock that follows it.
 */
#include "tools/FoncRaccord.h"

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/Recherche.h"
#include "elements/Bloc.h"
#include "foundation/Alerte.h"
#include "platform/qt/InputState.h"
#include "tools/FoncRaccord0.h"
#include "tools/FoncRaccordT.h"
#include "values/ElemParam.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"

namespace {

// A one-answer message and the question on a top or bottom face.
constexpr int16_t kModeleMessage = 1056;
constexpr int16_t kQuestionFaceHorizontale = 179;

}  // namespace

FoncRaccord::FoncRaccord(int16_t commande) {
    fCommande = commande;
    fNbClicsVoulus = 1;
    fSurRelache = 0;
}

Bloc* FoncRaccord::ChercherBloc(XPoint3* p) {
    GetPnt3(p, 1);
    // Callers use fBase and fDoc untested once a block comes back, so this test covers them too.
    if (fBase == nullptr || fDoc == nullptr)
        return nullptr;
    const double rayon = fDoc->GetPreferences()->fSelectParam->GetRayonCalage(GetDessin());
    ElemBase* e = ChercherUn(fBase, p, rayon, ElemFlag::kVisiblesPrincipaux, BlocSeul);
    Bloc* b = EnBloc(e);
    if (b == nullptr)
        fBase->Unlock();
    return b;
}

bool FoncRaccord::CoinDeFin1(Bloc& bloc, XPoint3* p) {
    const uint32_t c = bloc.CoinProche8(p);
    return c == 1 || c == 2 || c == 5 || c == 6;
}

void FoncRaccord::Redessiner() {
    if (fDoc != nullptr)
        fDoc->Tracer(2);
}

int16_t FoncRaccord::JoindreFaces(bool droit) {
    fNbClics = 0;
    if (!kiv::qt::InputState::Get().ShiftDown())
        fID2 = 0;
    XPoint3 p;
    Bloc* b = ChercherBloc(&p);
    if (b == nullptr)
        return -1;
    TDessin* dessin = GetDessin();
    const uint32_t id = b->GetID();
    const int32_t face = b->FaceProche(&p, dessin, 0);
    const auto faceCliquee = static_cast<int16_t>(face < 0 ? 0 : face);
    // Second click. When Shift has kept fID2 from the junction before, the other branch runs
    // instead: the click names a new first block and the junction is made at once.
    if (fID1 != 0 && fID2 == 0) {
        fBase->Unlock();
        fID2 = id;
        fCote2 = faceCliquee;
        if (fCommande != 23009 && (fCote2 == 4 || fCote2 == 5))
            Demander(kModeleMessage, kQuestionFaceHorizontale);
    } else {
        const bool fin1 = CoinDeFin1(*b, &p);
        fBase->Unlock();
        fID1 = id;
        // A T takes an end, not the clicked face: nearest corner 5 gives side 1, corner 3 gives
        // side 3. Command 23009 keeps the clicked face.
        if (droit || fCommande == 23009)
            fCote1 = faceCliquee;
        else
            fCote1 = static_cast<int16_t>(fin1 ? 1 : 3);
        if (fID2 == 0)
            return 0;
    }
    if (fID1 == fID2) {
        fID1 = fID2 = 0;
        return 0;
    }
    if (fCommande != 23009)
        fCote2 = FoncRaccordT::FaceEnFace(fBase, fID1, fCote1, fID2, fCote2, droit);
    fBase->ReserveData();
    RaccordParam* params = fDoc->GetPreferences()->fRaccordParam;
    const int16_t r = droit ? FoncRaccord0::FaireRaccord0(fBase, params, fID1, fCote1, fID2, fCote2, params->fSRac)
                            : FoncRaccordT::FaireRaccordT(fBase, params, fID1, fCote1, fID2, fCote2, params->fSRac);
    fBase->Unlock();
    Redessiner();
    // fID2 stays set for a next click with Shift down.
    fID1 = 0;
    return r;
}
