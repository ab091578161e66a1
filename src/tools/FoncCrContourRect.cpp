/*
 * Builds contours from two or three clicks by replaying a history of constrained points. Each
 * CalculNewContour lines up its points, the work plane normal first, and hands them to Construire,
 * which sizes the record, applies the settings and replays. Do adds the result to the database,
 * while TracerApercu builds the same contour and only draws it. fNbPntHist and fNbValHist, set in
 * the constructors, must agree with the arrays passed.
 */
#include "tools/FoncCrContourRect.h"

#include <cmath>

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/Historique.h"
#include "database/TraceFamille.h"
#include "elements/Contour.h"
#include "geometry/Plan.h"
#include "tools/FoncCrContour.h"
#include "tools/FoncCrTexte.h"
#include "values/ElemParam.h"
#include "values/PreferenceDoc.h"
#include "values/Trame.h"
#include "views/TDessin.h"

namespace {

bool Arrondi(int16_t c) { return c == Contour::kRectangleArrondi || c == Contour::kRectangleArrondiBis; }

}  // namespace

FoncCrContourRect::FoncCrContourRect(int16_t commande) {
    fCommande = commande;
    fNbClicsVoulus = 2;
    fNbPntHist = 4;
    fNbValHist = Arrondi(commande) ? 1 : 0;
    // Once the first corner is taken the release is a click: the shape is
    // dragged out from it.
    fSurRelache = 1;
    fMemePoint = 0;
}

// A setting outside 3 to kNbPointsMax gives -1, which Construire refuses: with 2 sides no contour
// is made and Do returns -1.
int32_t FoncCrContourRect::NombrePoints() const {
    const uint32_t n = fDoc->GetPreferences()->fContourParam->fNbCotes.Get();
    return n >= 3 && n <= kNbPointsMax ? int32_t(n) : -1;
}

// `points` must hold at least fNbPntHist entries, and `valeur` is ignored when fNbValHist is 0.
// The contour comes back with the database locked; a failed allocation or replay unlocks it.
Contour* FoncCrContourRect::Construire(int32_t nbPoints, const PntC* points, double valeur) {
    if (fBase == nullptr || fDoc == nullptr || nbPoints < 0) return nullptr;
    const auto nbPnt = uint32_t(fNbPntHist), nbVal = uint32_t(fNbValHist);
    Contour* c = NouveauContour<Contour>(fBase, nbPoints, nbPnt, nbVal);
    if (c == nullptr) return nullptr;
    InitContourParam(*c, fBase, *fDoc->GetPreferences()->fContourParam, Rempli());
    Historique* h = nullptr;
    if (c->GetNewHistorique(&h, uint32_t(fCommande), nbPnt, nbVal) != 0 || h == nullptr) {
        fBase->Unlock();
        return nullptr;
    }
    for (uint32_t i = 0; i < nbPnt; ++i) h->SetPntC(points[i], i + 1);
    if (nbVal >= 1) h->SetParam(valeur, 1);
    if (c->ExecuteHistos() != 0) {
        fBase->Unlock();
        return nullptr;
    }
    if (!AvecHistorique(fDoc)) SansHistoriqueContour(*c);
    return c;
}

Contour* FoncCrContourRect::CalculNewContour(const PntC& dernier) {
    if (fDoc == nullptr) return nullptr;
    PreferenceDoc& prefs = *fDoc->GetPreferences();
    // The first side follows the grid's turn in the work plane.
    XVecteur3 H(1, 0, 0), V(0, 1, 0), Z(0, 0, 1);
    if (TDessin* dessin = GetDessin()) {
        XPlan plan;
        dessin->GetPlanTravail(plan);
        plan.GetVecDirH(H, V, Z);
    }
    // The angle is in radians and turns the side from H towards V: 0 gives H, a quarter turn gives
    // V.
    const double a = prefs.fTrame->fAngle.Get();
    const XVecteur3 d = H * std::cos(a) + V * std::sin(a);
    PntC cote;
    cote.Init(&d);
    const PntC points[4] = {VecteurPlanTravail(GetDessin()), GetPntC(1), dernier, cote};
    // The radius is passed for a plain rectangle too, but stored only for a rounded one, whose
    // fNbValHist is 1.
    return Construire(Arrondi(fCommande) ? 28 : 4, points, double(prefs.fContourParam->fRayon.Get()));
}

void FoncCrContourRect::TracerApercu(const PntC& dernier) {
    TDessin* dessin = GetDessin();
    if (dessin == nullptr) return;
    if (Contour* c = CalculNewContour(dernier)) {
        c->SetTexture(0);
        c->SetEpaisseur(0);
        c->FlagOFF(Contour::kRempli);
        c->Trace(dessin);
        fBase->Unlock();
    }
}

void FoncCrContourRect::Reticule(XPoint3& curseur) {
    Fonction::Reticule(curseur);
    if (GetNbClics() >= 1) TracerApercu(GetLastPntC());
}

int16_t FoncCrContourRect::Do() {
    // Cleared first, so that a failed build also starts over; the clicks are then read by rank.
    fNbClics = 0;
    Contour* c = CalculNewContour(GetPntC(int16_t(fNbClicsVoulus)));
    if (c == nullptr) return -1;
    return AjouterEtTracer(fBase, c, GetDessin()) != 0 ? 0 : -1;
}

// ---------------------------------------------------------------------------

FoncCrPolygone::FoncCrPolygone(int16_t commande) : FoncCrContourRect(commande) {
    // Replaces the base's 4: CalculNewContour passes three points, and Construire would read past
    // them with the larger count.
    fNbPntHist = 3;
    fNbValHist = 1;
}

Contour* FoncCrPolygone::CalculNewContour(const PntC& dernier) {
    if (fDoc == nullptr) return nullptr;
    const int32_t n = NombrePoints();
    const PntC points[3] = {VecteurPlanTravail(GetDessin()), GetPntC(1), dernier};
    // The side count serves twice: 6 gives a record of 6 points and a history value of 6.0.
    return Construire(n, points, double(n));
}

// ---------------------------------------------------------------------------

FoncCrEllipse::FoncCrEllipse(int16_t commande) : FoncCrContourRect(commande) {
    // Three clicks and the normal make the four history points.
    fNbClicsVoulus = 3;
    fNbPntHist = 4;
    fNbValHist = 1;
}

Contour* FoncCrEllipse::CalculNewContour(const PntC& dernier) {
    if (fDoc == nullptr) return nullptr;
    const int32_t n = NombrePoints();
    const PntC points[4] = {VecteurPlanTravail(GetDessin()), GetPntC(1), GetPntC(2), dernier};
    return Construire(n, points, double(n));
}

void FoncCrEllipse::Reticule(XPoint3& curseur) {
    Fonction::Reticule(curseur);
    TDessin* dessin = GetDessin();
    if (dessin == nullptr || fBase == nullptr) return;
    // CalculNewContour reads the second click, so after the first one only a line can be shown.
    if (GetNbClics() == 1)
        TraitDepuisClic1(curseur);
    else if (GetNbClics() == 2)
        TracerApercu(GetLastPntC());
}
