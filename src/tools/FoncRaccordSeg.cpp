/*
 * Joins segments by way of an Action element that carries the two element ids and the picked ends,
 * and whose history makes the change when executed. Do gathers the picks in fElem1 and fElem2 over
 * the clicks, erases both families, takes the undo snapshot, runs FaireRaccordSeg and draws the
 * families again. The snapshot has to come before the change, which is why Do passes undo 2 and a
 * kept element is added through AjouterApresReserve.
 */
#include "tools/FoncRaccordSeg.h"

#include "application/TKivDoc.h"
#include "database/Action.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/Historique.h"
#include "database/Recherche.h"
#include "database/TraceFamille.h"
#include "platform/qt/InputState.h"
#include "values/ElemParam.h"
#include "values/PrefSnap.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"
#include "views/TDessin.h"

int32_t AjouterApresReserve(BaseDD* base, ElemBase* element) {
    // AjouterElement gets undo 1 here, and blocking the reserve keeps it from taking a second
    // snapshot. The block must be lifted again, or later actions would go without theirs.
    base->SetReserveBloquee(1);
    const int32_t r = base->AjouterElement(element, 1, 0);
    base->SetReserveBloquee(0);
    return r;
}

FoncRaccordSeg::FoncRaccordSeg(int16_t commande) {
    fCommande = commande;
    fNbClicsVoulus = 1;
    fNbPntHist = 0;
    fNbValHist = commande == Action::kJonctionT ? 1 : 2;
}

int16_t FoncRaccordSeg::FaireRaccordSeg(uint32_t fonction, BaseDD* base, RaccordParam* param, uint32_t id1,
                                        int16_t bout1, uint32_t id2, int16_t bout2, unsigned char garder,
                                        unsigned char undo) {
    if (base == nullptr) return -1;
    // f is 1 for the T and 2 for the L, as many as the end values set below; any other function
    // gives 0 and is refused before anything is built.
    const uint32_t f = fonction == Action::kJonctionT ? 1 : fonction == Action::kJonctionL ? 2 : 0;
    if (f == 0) return -1;
    Action* a = base->Nouveau<Action>(0, f);
    if (a == nullptr) {
        base->Unlock();
        return -1;
    }
    a->IAction(base, param, id1, id2);
    Historique* h = nullptr;
    int16_t r = a->GetNewHistorique(&h, fonction, 0, f);
    if (r != 0 || h == nullptr) {
        base->Unlock();
        return r != 0 ? r : int16_t(-1);
    }
    h->SetParam(bout1, 1);
    if (f == 2) h->SetParam(bout2, 2);
    r = a->ExecuteHistos();
    if (r == 0 && garder != 0) {
        // A caller that took the snapshot itself passes undo 2.
        const int32_t ajout = undo == 2 ? AjouterApresReserve(base, a) : base->AjouterElement(a, undo, 0);
        if (ajout == 0) {
            for (uint32_t id : {id1, id2})
                if (ElemBase* e = id != 0 ? base->GetElem(id) : nullptr) e->MiseAJourFamille(1);
        }
    }
    base->Unlock();
    return r;
}

int16_t FoncRaccordSeg::Do() {
    if (fBase == nullptr || fDoc == nullptr) return -1;
    PreferenceDoc& prefs = *fDoc->GetPreferences();
    TDessin* dessin = GetDessin();
    const double rayon = prefs.fSelectParam->GetRayonCalage(dessin);
    fNbClics = 0;
    XPoint3 p;
    GetPnt3(&p, 1);
    if (!kiv::qt::InputState::Get().CurrentModifiers().shift) fElem2 = 0;
    bool joindre = false;
    if (fElem1 == 0) {
        ElemBase* e = ChercherUn(fBase, &p, rayon, ElemFlag::kVisiblesPrincipaux, SegmentSeul);
        if (e == nullptr) {
            fBase->Unlock();
            return -1;
        }
        fElem1 = e->GetID();
        fBout1 = int16_t(e->CoinProche(&p));
        fBase->Unlock();
        if (fElem2 == 0) return 0;
        // With Shift down the second element may still be set from the last junction. The T joins
        // to it at once; the L drops it and waits for a new second click.
        if (fCommande == Action::kJonctionL) {
            fElem2 = 0;
            return 0;
        }
        joindre = true;
    }
    if (!joindre && fElem2 == 0) {
        ElemBase* e = ChercherUn(fBase, &p, rayon, ElemFlag::kVisiblesPrincipaux,
                                 fCommande == Action::kJonctionT ? SegmentBlocCercle : SegmentSeul);
        if (e == nullptr) {
            fBase->Unlock();
            return -1;
        }
        fElem2 = e->GetID();
        fBout2 = int16_t(e->CoinProche(&p));
        fBase->Unlock();
    }
    if (fElem1 == fElem2) {
        fElem1 = fElem2 = 0;
        return 0;
    }
    auto famille = [&](bool effacer) {
        if (dessin == nullptr) return;
        dessin->BeginDrawing(0);
        for (uint32_t id : {fElem1, fElem2})
            if (ElemBase* e = fBase->GetElem(id)) {
                if (effacer)
                    kiv::database::EffaceFamille(*e, dessin);
                else
                    e->TraceFamille(dessin);
            }
        dessin->EndDrawing(fBase);
        fBase->Unlock();
    };
    // Erased while the elements still have their old shape, since the change replaces it.
    famille(true);
    fBase->ReserveData();
    const unsigned char garder = prefs.fPrefSnap->fSwitch[PrefSnap::kHist];
    const int16_t r = FaireRaccordSeg(uint32_t(fCommande), fBase, prefs.fRaccordParam, fElem1, fBout1, fElem2,
                                      fBout2, garder, 2);
    famille(false);
    // After success fElem2 is kept for a next click with Shift; after a failure both picks are
    // forgotten.
    fElem1 = 0;
    if (r != 0) fElem2 = 0;
    return r;
}
