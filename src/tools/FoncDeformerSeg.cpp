/*
 * Edits one end of a segment in two passes of Do. The first finds the segment, keeps its
 * identifier in fElemID and asks for a second click; the second builds an action with one replay
 * element and executes it on the segment. Between them, Reticule draws the result on copies of the
 * two ends. fNbClicsVoulus tells the passes apart, and it is reset with fElemID once the edit is
 * done.
 */
#include "tools/FoncDeformerSeg.h"

#include "application/TKiVView.h"
#include "application/TKivDoc.h"
#include "database/Action.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/Historique.h"
#include "database/Recherche.h"
#include "database/Regeneration.h"
#include "database/TraceFamille.h"
#include "elements/Segment3.h"
#include "foundation/Alerte.h"
#include "tools/FoncRaccordSeg.h"
#include "values/PrefSnap.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"
#include "views/TDessin.h"

namespace {

constexpr int16_t kMessageRienSousCurseur = 158;

}  // namespace

FoncDeformerSeg::FoncDeformerSeg(int16_t commande) { fCommande = commande; }

int16_t FoncDeformerSeg::Do() {
    if (fBase == nullptr || fDoc == nullptr) return -1;
    PreferenceDoc& prefs = *fDoc->GetPreferences();
    TDessin* dessin = GetDessin();
    XPoint3 p1;
    GetPnt3(&p1, 1);
    if (fNbClicsVoulus == 1) {
        const double rayon = prefs.fSelectParam->GetRayonCalage(dessin);
        ElemBase* e = ChercherUn(fBase, &p1, rayon, ElemFlag::kVisiblesPrincipaux, SegmentSeul);
        if (e == nullptr) {
            // The next click counts as a first one again, and a miss returns 0, not an error.
            fNbClics = 0;
            fBase->Unlock();
            fDoc->AfficheMessage("%s", GetKivMessage(kMessageRienSousCurseur));
            return 0;
        }
        if (dessin != nullptr) {
            dessin->BeginDrawing(0);
            kiv::database::EffaceFamille(*e, dessin);
            dessin->EndDrawing(fBase);
        }
        // The identifier is kept, not the pointer, because the database is unlocked between the
        // two clicks.
        fElemID = e->GetID();
        fNbClicsVoulus = 2;
        fBase->Unlock();
        return 0;
    }
    // The action's one snapshot, before anything changes.
    fBase->ReserveData();
    if (ElemBase* e = fBase->GetElem(fElemID)) {
        if (dessin != nullptr) kiv::database::EffaceUneFamille(*e, dessin);
    }
    fBase->Unlock();
    Action* a = fBase->Nouveau<Action>(1, 1);
    if (a == nullptr) {
        fBase->Unlock();
        // fElemID and fNbClicsVoulus are kept here, so the picked segment stays and only the
        // second click has to be given again.
        fNbClics = 1;
        return -1;
    }
    a->IAction(fBase, prefs.fRaccordParam, fElemID, 0);
    Historique* h = nullptr;
    int16_t r = a->GetNewHistorique(&h, uint32_t(fCommande), 1, 1);
    if (r == 0 && h != nullptr) {
        h->SetPntC(GetPntC(2), 1);
        ElemBase* seg = fBase->GetElem(fElemID);
        // The end comes from the first click: a segment from x = 0 to 10 picked at x = 9 gives 1,
        // even if the second click falls at x = 2.
        h->SetParam(seg != nullptr ? double(seg->CoinProche(&p1)) : 0.0, 1);
        r = a->ExecuteHistos();
        // The edit has been executed by now; with histories off it stands, but the action is not
        // added.
        if (r == 0 && prefs.fPrefSnap->fSwitch[PrefSnap::kHist] != 0) {
            if (AjouterApresReserve(fBase, a) == 0)
                if (ElemBase* s = fBase->GetElem(fElemID)) s->MiseAJourFamille(1);
        }
    } else if (r == 0) {
        r = -1;
    }
    fBase->Unlock();
    Regeneration::ExecuteAllHistorique(*fBase, prefs.fPrefSnap->fSwitch[PrefSnap::kAutoHist]);
    // Moving a node can change other segments too, so the view is redrawn instead of one family.
    if (fCommande == Action::kDeplacerNoeud) {
        if (auto* vue = fDoc->GetKiVView()) fDoc->Tracer(dynamic_cast<TKiVView*>(vue));
    } else if (ElemBase* s = fBase->GetElem(fElemID)) {
        if (dessin != nullptr) kiv::database::TraceUneFamille(*s, dessin);
    }
    fBase->Unlock();
    fNbClics = 0;
    fNbClicsVoulus = 1;
    fElemID = 0;
    return r;
}

void FoncDeformerSeg::Reticule(XPoint3& curseur) {
    Fonction::Reticule(curseur);
    TDessin* dessin = GetDessin();
    if (dessin == nullptr || fBase == nullptr || fNbClicsVoulus != 2 || fElemID == 0) return;
    ElemBase* e = fBase->GetElem(fElemID);
    if (e == nullptr || e->GetType() != ElemType::kSegment3) {
        fBase->Unlock();
        return;
    }
    auto* s = static_cast<Segment3*>(e);
    XPoint3 p1;
    GetPnt3(&p1, 1);
    fBout = int16_t(s->CoinProche(&p1));
    // The segment as the click would edit it.
    XPoint3 A = s->GetPt1(), B = s->GetPt2();
    // A reference to one of the local copies, so the stored segment does not change. Any value but
    // 0 selects B.
    XPoint3& bout = fBout != 0 ? B : A;
    if (fCommande == Action::kAllonger) {
        const XVecteur3 d = B - A;
        // The cursor is brought onto the segment's line: with A = (0, 0, 0), B = (10, 0, 0) and
        // the cursor at (14, 3, 0), the end goes to (14, 0, 0). A segment without length has no
        // direction and is drawn as it is.
        if (d.Norme() != 0.0) bout = curseur.PlusProcheD(A, d);
    } else {
        bout = curseur;
    }
    dessin->StartPath();
    dessin->DrawSeg(A, B, 1);
    dessin->EndPath();
    fBase->Unlock();
}
