#include "tools/FoncCrMultiFace.h"

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/Historique.h"
#include "database/Recherche.h"
#include "database/TraceFamille.h"
#include "elements/MultiFace.h"
#include "tools/FoncCrContour.h"
#include "values/ElemParam.h"
#include "values/PreferenceDoc.h"
#include "views/TDessin.h"

FoncCrMultiFace::FoncCrMultiFace() {
    fCommande = int16_t(MultiFace::kFonction1800);
    fNbClicsVoulus = 2;
    fNbPntHist = 2;
    fNbValHist = 1;
    fMemePoint = 0;
    fSurRelache = 0;
}

int16_t FoncCrMultiFace::Do() {
    if (fBase == nullptr || fDoc == nullptr) return -1;
    PreferenceDoc& prefs = *fDoc->GetPreferences();
    TDessin* dessin = GetDessin();
    const double rayon = prefs.fSelectParam->GetRayonCalage(dessin);
    // Each click names the face of the wall nearest to it; away from any
    // wall it is a free point, on which the roof cannot stand.
    PntC faces[2];
    for (uint32_t i = 0; i < 2; ++i) {
        XPoint3 p;
        GetPnt3(&p, i + 1);
        XPoint3 q = p;
        if (ElemBase* e = ChercherUn(fBase, &q, rayon, ElemFlag::kAffichageEcran, BlocSeul)) {
            XPoint3 f = p;
            const int32_t face = e->FaceProche(&f, dessin, 0);
            faces[i].Init(eSurElement, &p, e->GetID(), face, 0, 0, nullptr, 0, 0);
        } else {
            faces[i].Init(&p);
        }
        fBase->Unlock();
    }
    // Room for the mesh and its history (a little more than it keeps).
    MultiFace* m = MultiFace::Nouveau(*fBase, MultiFace::EvalueTaille(6, 9, 2, 3) + Historique::TailleMemoire(2, 1));
    if (m == nullptr) {
        // The first click stays: the next one is the second again.
        fBase->Unlock();
        return -1;
    }
    m->IMultiFace(fBase, prefs.fElemParam, 6, 9, 2, 3);
    // The record's size takes in the history that follows the arrays.
    m->CalculTaille(MultiFace::kFonction1800);
    Historique* h = nullptr;
    int16_t r = m->GetNewHistorique(&h, MultiFace::kFonction1800, 2, 1);
    if (r == 0 && h != nullptr) {
        h->SetParam(kHauteurFaitage, 1);
        h->SetPntC(faces[0], 1);
        h->SetPntC(faces[1], 2);
        r = m->ExecuteHistos();
        if (r == 0 && AjouterEtTracer(fBase, m, dessin) == 0) r = -1;
    } else if (r == 0) {
        r = -1;
    }
    fBase->Unlock();
    fNbClics = 0;
    return r;
}
