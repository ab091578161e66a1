/*
 * Picks a reference segment, then builds one perpendicular or parallel segment for each later pair
 * of clicks. fNbClicsVoulus is 1 while the reference is awaited and 3 afterwards, and fReference
 * keeps the pick from one pair to the next. Do and Reticule both build through CalculnewSegment,
 * but only Do registers the result.
 */
#include "tools/FoncCrSegPerPar.h"

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/Recherche.h"
#include "elements/Segment3.h"
#include "tools/FoncCrSegTang.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"
#include "views/TDessin.h"

FoncCrSegPerPar::FoncCrSegPerPar(int16_t commande) : FoncCrSeg(commande) {
    fNbClicsVoulus = 1;
    fMemePoint = 1;
    fNbPntHist = 3;
    fNbValHist = 0;
}

Segment3* FoncCrSegPerPar::CalculnewSegment(const PntC& dernier) {
    // The order is fixed by the history: reference, start point, then the point that sets the
    // length.
    const PntC points[3] = {fReference, GetPntC(2), dernier};
    return ConstruireSegmentReference(fBase, GetSegParam(), AvecHistorique(), uint32_t(fCommande), points, 3);
}

int16_t FoncCrSegPerPar::Do() {
    if (fBase == nullptr || fDoc == nullptr) return -1;
    if (fNbClicsVoulus == 1) {
        XPoint3 p;
        GetPnt3(&p, 1);
        const double rayon = fDoc->GetPreferences()->fSelectParam->GetRayonCalage(GetDessin());
        ElemBase* e = ChercherUn(fBase, &p, rayon, ElemFlag::kAffichageEcran, SegmentSeul);
        if (e == nullptr) {
            fNbClics = 0;
            return -1;
        }
        fReference.Init(eSurElement, &p, e->GetID(), 0, 0, 0, nullptr, 0, 0);
        fBase->Unlock();
        fNbClicsVoulus = 3;
        return 0;
    }
    if (Segment3* s = CalculnewSegment(GetPntC(3))) {
        uint32_t id = 0;
        if (fBase->AjouterElement(s, 1, 0) == 0) id = s->GetID();
        fBase->Unlock();
        TracerElement(id);
    }
    // The reference stays: the next two clicks build another segment.
    fNbClicsVoulus = 3;
    // The pick still counts as click 1, so the next pair fills clicks 2 and 3.
    fNbClics = 1;
    return 0;
}

void FoncCrSegPerPar::Reticule(XPoint3& curseur) {
    Fonction::Reticule(curseur);
    TDessin* dessin = GetDessin();
    if (dessin == nullptr || fNbClicsVoulus != 3 || GetNbClics() < 2) return;
    if (Segment3* s = CalculnewSegment(GetLastPntC())) {
        // This trial segment is never added to the database; it is drawn with texture and
        // thickness 0, then the lock left by CalculnewSegment is released.
        s->SetTexture(0);
        s->SetEpaisseur(0);
        s->Trace(dessin);
        fBase->Unlock();
    }
}
