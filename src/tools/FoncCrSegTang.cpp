/*
 * Builds a segment tangent to a picked circle, and holds the shared routine that creates a segment
 * from a reference and further points. That routine answers either a replayed, unregistered
 * segment with the database locked, or null with it unlocked. Whoever receives a segment must
 * therefore release the lock: Do after adding it, Reticule after drawing it.
 */
#include "tools/FoncCrSegTang.h"

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/Historique.h"
#include "database/Recherche.h"
#include "elements/Segment3.h"
#include "values/ElemParam.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"
#include "views/TDessin.h"

Segment3* ConstruireSegmentReference(BaseDD* base, SegParam* p, bool garderHisto, uint32_t fonction,
                                     const PntC* points, uint32_t nbPoints) {
    if (base == nullptr) return nullptr;
    Segment3* s = base->Nouveau<Segment3>(nbPoints, 0);
    if (s == nullptr) {
        base->Unlock();
        return nullptr;
    }
    s->IElement3D(base, p);
    Historique* h = nullptr;
    if (s->GetNewHistorique(&h, fonction, nbPoints, 0) != 0 || h == nullptr) {
        base->Unlock();
        return nullptr;
    }
    if (p != nullptr) {
        s->SetTexture(p->fTypeTrait.Get());
        s->SetEpaisseur(p->fEpaisseur.Get());
        s->SetCouleur(p->fCouleur.Get());
    }
    // History points are numbered from 1, the array from 0.
    for (uint32_t i = 0; i < nbPoints; ++i) h->SetPntC(points[i], i + 1);
    // The replay computes the ends from the points just set, so it must come after them and before
    // the history may be erased.
    if (s->ExecuteHistos() != 0) {
        base->Unlock();
        return nullptr;
    }
    if (!garderHisto) s->EffaceHistorique(uint32_t(sizeof(Segment3)));
    return s;
}

FoncCrSegTang::FoncCrSegTang(int16_t commande) : FoncCrSeg(commande) {
    fNbClicsVoulus = 1;
    fMemePoint = 0;
    fNbPntHist = 2;
    fNbValHist = 0;
}

Segment3* FoncCrSegTang::CalculnewSegment(const PntC& dernier) {
    const PntC points[2] = {fReference, dernier};
    return ConstruireSegmentReference(fBase, GetSegParam(), AvecHistorique(), uint32_t(fCommande), points, 2);
}

int16_t FoncCrSegTang::Do() {
    if (fBase == nullptr || fDoc == nullptr) return -1;
    if (fNbClicsVoulus == 1) {
        XPoint3 p;
        GetPnt3(&p, 1);
        const double rayon = fDoc->GetPreferences()->fSelectParam->GetRayonCalage(GetDessin());
        ElemBase* e = ChercherUn(fBase, &p, rayon, ElemFlag::kAffichageEcran, CercleSeul);
        if (e == nullptr) {
            // A click that finds no circle is forgotten, and the tool goes on waiting for one.
            fNbClics = 0;
            return -1;
        }
        fReference.Init(eSurElement, &p, e->GetID(), 0, 0, 0, nullptr, 0, 0);
        fBase->Unlock();
        fNbClicsVoulus = 2;
        return 0;
    }
    if (Segment3* s = CalculnewSegment(GetPntC(2))) {
        uint32_t id = 0;
        if (fBase->AjouterElement(s, 1, 0) == 0) id = s->GetID();
        // The identifier was taken under the lock; TracerElement fetches the element again by it,
        // and does nothing for 0.
        fBase->Unlock();
        TracerElement(id);
    }
    // The circle is not kept: each tangent starts with a new pick.
    fNbClicsVoulus = 1;
    fNbClics = 0;
    return 0;
}

void FoncCrSegTang::Reticule(XPoint3& curseur) {
    Fonction::Reticule(curseur);
    TDessin* dessin = GetDessin();
    if (dessin == nullptr || fNbClicsVoulus != 2) return;
    if (Segment3* s = CalculnewSegment(GetLastPntC())) {
        s->SetTexture(0);
        s->SetEpaisseur(0);
        s->Trace(dessin);
        fBase->Unlock();
    }
}
