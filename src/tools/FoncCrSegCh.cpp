/*
 * Collects clicked vertices, then builds the legs between them as segments that meet at mitred
 * corners, once for each parallel line of the settings. fNbClicsVoulus holds the state: 1 while no
 * chain is open, 2 while vertices are being added to fSommets. Do adds a vertex for a new click
 * and calls Construire when the last one is clicked again. Construire takes one parallel at a time
 * from the first vertex to the last, moving the end of the previous leg to the corner before it
 * creates the next. Nothing enters the database until then; Reticule draws the open chain from
 * fSommets.
 */
#include "tools/FoncCrSegCh.h"

#include "application/TKivDoc.h"
#include "database/Action.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/Historique.h"
#include "database/TraceFamille.h"
#include "elements/Segment3.h"
#include "tools/FoncRaccordSeg.h"
#include "values/ElemParam.h"
#include "values/PreferenceDoc.h"
#include "views/TDessin.h"

FoncCrSegCh::FoncCrSegCh(int16_t commande) : FoncCrSeg(commande) {
    fNbClicsVoulus = 1;
    fMemePoint = 1;
    fNbPntHist = 2;
    fNbValHist = 0;
}

int16_t FoncCrSegCh::Do() {
    if (fNbClicsVoulus == 1) {
        fSommets.clear();
        fSommets.push_back(GetLastClickPntC());
        fNbClicsVoulus = 2;
        return 0;
    }
    if (!IsSameClick()) {
        fSommets.push_back(GetLastClickPntC());
        // The count goes back to one click with two wanted, so the following click calls Do again
        // and the chain can grow without limit.
        fNbClics = 1;
        fMemePoint = 1;
        // The newest click becomes the first of the click table.
        if (!fClics.empty()) fClics.erase(fClics.begin());
        return 0;
    }
    // The repeated click adds no vertex of its own; it only closes the chain, and the state then
    // returns to waiting for a first vertex.
    Construire();
    fSommets.clear();
    fNbClics = 0;
    fNbClicsVoulus = 1;
    fMemePoint = 0;
    return 0;
}

void FoncCrSegCh::Construire() {
    if (fSommets.size() < 2 || fBase == nullptr) return;
    TDessin* dessin = GetDessin();
    if (dessin != nullptr) dessin->BeginDrawing(0);
    const SegParam* p = GetSegParam();
    uint32_t N = p != nullptr ? p->fNombre.Get() : 1;
    uint32_t premier = 0;
    // A count of 0 stands for one line alone, the parallel of index 1, where the base tool would
    // build nothing.
    if (N == 0) {
        premier = 1;
        N = 2;
    }
    RaccordParam* raccord = fDoc != nullptr ? fDoc->GetPreferences()->fRaccordParam : nullptr;
    const unsigned char garder = raccord != nullptr ? raccord->fSRac : 0;
    // Stays 1 until a segment has really been made, so that the snapshot is taken once and one
    // Undo removes the whole chain.
    unsigned char undo = 1;
    for (uint32_t i = premier; i < N; ++i) {
        // Starts at 0 for each parallel, so the first leg of one line is never joined to the last
        // leg of another.
        uint32_t precedent = 0;
        for (size_t j = 0; j + 1 < fSommets.size(); ++j) {
            const XPoint3 A = Resoudre(fSommets[j]), B = Resoudre(fSommets[j + 1]);
            XPoint3 A2, B2;
            SegmentParallele(A, B, &A2, &B2, i);
            // The previous leg is found again by its identifier and used only if it is still a
            // live segment.
            ElemBase* e = precedent != 0 ? fBase->GetElem(precedent) : nullptr;
            if (e != nullptr && !e->Is(ElemFlag::kMort) && e->GetType() == ElemType::kSegment3) {
                auto* s = static_cast<Segment3*>(e);
                XPoint3 S1 = s->GetPt1(), S2 = s->GetPt2();
                Historique* h = nullptr;
                const bool avecHisto = s->HasHistorique() && s->GetHistorique(&h) == 0 && h != nullptr &&
                                       h->GetNbPntC() >= 2;
                // A segment with a history is read and changed through its history points, since a
                // replay recomputes its ends from them; one without is changed directly.
                if (avecHisto) {
                    h->GetPt(&S1, 1, fBase);
                    h->GetPt(&S2, 2, fBase);
                }
                // The corner: where this leg's line crosses the previous one.
                const XVecteur3 d = B2 - A2, u = S2 - S1;
                XPoint3 X;
                // The plane holds the previous leg and stands upright on the plane of the two
                // legs. For vertices (0,0), (10,0), (10,10) shifted 2 to the right, the legs lie
                // on y = -2 and x = 12 and meet at X = (12,-2), which ends the first and starts
                // the second.
                if (kiv::database::CoupeDroitePlan(A2, d, S2, u ^ (u ^ d), X)) {
                    // Erased before its end moves, while the old geometry is still there to be
                    // erased.
                    if (dessin != nullptr) kiv::database::EffaceFamille(*s, dessin);
                    if (avecHisto) {
                        h->SetPntC(PntCLibre(X), 2);
                        s->ExecuteHistos();
                    } else {
                        s->SetPt2(X);
                        s->Modified();
                    }
                    if (dessin != nullptr) s->TraceFamille(dessin);
                    A2 = X;
                }
            }
            fBase->Unlock();
            const uint32_t id = TraiterSegment(PntCLibre(A2), PntCLibre(B2), undo);
            if (id != 0) {
                // The joint needs both legs registered. A previous leg exists only after a
                // success, so undo is already 0 here and the joint takes no snapshot of its own.
                if (precedent != 0 && raccord != nullptr)
                    FoncRaccordSeg::FaireRaccordSeg(Action::kJonctionL, fBase, raccord, precedent, 1, id, 0, garder,
                                                    undo);
                precedent = id;
                undo = 0;
            }
        }
    }
    if (dessin != nullptr) dessin->EndDrawing(fBase);
}

void FoncCrSegCh::DoBeforeDelete(int16_t) {
    // A single vertex makes no leg, so such a chain is dropped without building.
    if (fSommets.size() < 2 || fNbClicsVoulus != 2) return;
    fNbClics = 2;
    fDernierClicVue = fClicPrecedentVue;
    Do();
}

void FoncCrSegCh::Reticule(XPoint3& curseur) {
    Fonction::Reticule(curseur);
    TDessin* dessin = GetDessin();
    if (dessin == nullptr || fBase == nullptr || fSommets.empty()) return;
    const SegParam* p = GetSegParam();
    uint32_t premier = 0, N = p != nullptr ? p->fNombre.Get() : 1;
    if (N == 0) {
        premier = 1;
        N = 2;
    }
    XPoint3 Q = curseur;
    GetLastPntC().GetPt(&Q, fBase);
    dessin->StartPath();
    for (size_t j = 0; j + 1 < fSommets.size(); ++j) {
        XPoint3 A = Resoudre(fSommets[j]), B = Resoudre(fSommets[j + 1]);
        // Copies are passed because A and B also receive the result.
        if (premier == 1) SegmentParallele(XPoint3(A), XPoint3(B), &A, &B, 1);
        dessin->DrawSeg(A, B, 1);
    }
    const XPoint3 dernier = Resoudre(fSommets.back());
    // The moving leg is shown for each parallel, while the legs already placed are drawn above as
    // one line.
    for (uint32_t i = premier; i < N; ++i) {
        XPoint3 A, B;
        SegmentParallele(dernier, Q, &A, &B, i);
        dessin->DrawSeg(A, B, 1);
    }
    dessin->EndPath();
    fBase->Unlock();
}
