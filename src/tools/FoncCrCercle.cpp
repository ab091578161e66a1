/*
 * Builds circles and arcs from clicks, each by executing a construction history on a new Cercle.
 * Each class puts its clicks into history slots in its own CalculNewCercle; the result goes either
 * to a preview through Reticule or into the drawing through Do and Ajouter. Construire is the
 * common end of these paths and returns a circle with the database still locked, or null with the
 * lock already released. The two tangent tools work in stages, first picking elements and then
 * points, and use fNbClicsVoulus to remember the stage they are in.
 */
#include "tools/FoncCrCercle.h"

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/Historique.h"
#include "database/Recherche.h"
#include "database/TraceFamille.h"
#include "elements/Cercle.h"
#include "tools/FoncCrContour.h"
#include "tools/FoncCrTexte.h"
#include "values/ElemParam.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"
#include "views/TDessin.h"

// A range test: it holds only while the circle commands keep consecutive numbers from kCentreRayon
// to kArcCentre.
bool EstCommandeCercle(int16_t c) { return c >= int16_t(Cercle::kCentreRayon) && c <= int16_t(Cercle::kArcCentre); }

FoncCrCercle::FoncCrCercle(int16_t commande) {
    fCommande = commande;
    fNbClicsVoulus = 3;
    // The two commands built on a centre need a fourth slot for the work-plane vector, though the
    // tool still takes three clicks.
    fNbPntHist = commande == Cercle::kArcCentreRayon || commande == Cercle::kArcCentre ? 4 : 3;
    fNbValHist = 1;
    fMemePoint = 0;
    fSurRelache = 0;
}

// Makes a history point that carries both the clicked position and the identifier of the element
// it was given on.
PntC FoncCrCercle::PointElement(const XPoint3& p, uint32_t id) {
    PntC c;
    c.Init(eSurElement, &p, id, 0, 0, 0, nullptr, 0, 0);
    return c;
}

// `points` must hold at least nbPoints entries. `valeurs` may be null when nbValeurs is 0, as it
// is then never read. The slots must be filled before ExecuteHistos, which computes the circle
// from them, and each failure releases the lock before returning null.
Cercle* FoncCrCercle::Construire(uint32_t fonction, const PntC* points, uint32_t nbPoints, const double* valeurs,
                                 uint32_t nbValeurs) {
    if (fBase == nullptr || fDoc == nullptr) return nullptr;
    CercleParam& p = *fDoc->GetPreferences()->fCercleParam;
    Cercle* c = fBase->Nouveau<Cercle>(nbPoints, nbValeurs);
    if (c == nullptr) {
        fBase->Unlock();
        return nullptr;
    }
    c->IElement3D(fBase, &p);
    Historique* h = nullptr;
    if (c->GetNewHistorique(&h, fonction, nbPoints, nbValeurs) != 0 || h == nullptr) {
        fBase->Unlock();
        return nullptr;
    }
    c->SetTexture(p.fTypeTrait.Get());
    c->SetEpaisseur(p.fEpaisseur.Get());
    c->SetCouleur(p.fCouleur.Get());
    for (uint32_t i = 0; i < nbPoints; ++i) h->SetPntC(points[i], i + 1);
    for (uint32_t i = 0; i < nbValeurs; ++i) h->SetParam(valeurs[i], i + 1);
    if (c->ExecuteHistos() != 0) {
        fBase->Unlock();
        return nullptr;
    }
    // Dropping the history has to wait until it has been executed; the circle then keeps its shape
    // without it.
    if (!AvecHistorique(fDoc)) c->EffaceHistorique(uint32_t(sizeof(Cercle)));
    return c;
}

// The slots do not follow the order of the clicks: `dernier`, the third click or the cursor, goes
// into slot 2 and the second click into slot 3. The one value slot is filled in every case, with
// the radius for kArcCentreRayon and 0 for the others.
Cercle* FoncCrCercle::CalculNewCercle(const PntC& dernier) {
    if (fDoc == nullptr) return nullptr;
    const double rayon = double(fDoc->GetPreferences()->fCercleParam->fRayon.Get());
    if (fCommande == Cercle::kArcCentreRayon || fCommande == Cercle::kArcCentre) {
        const PntC points[4] = {GetPntC(1), dernier, GetPntC(2), VecteurPlanTravail(GetDessin())};
        const double valeur = fCommande == Cercle::kArcCentreRayon ? rayon : 0.0;
        return Construire(uint32_t(fCommande), points, 4, &valeur, 1);
    }
    const PntC points[3] = {GetPntC(1), dernier, GetPntC(2)};
    const double inutile = 0.0;
    return Construire(uint32_t(fCommande), points, 3, &inutile, 1);
}

bool FoncCrCercle::Ajouter(const PntC& dernier) {
    Cercle* c = CalculNewCercle(dernier);
    return c != nullptr && AjouterEtTracer(fBase, c, GetDessin()) != 0;
}

// Texture and thickness are set to 0 on the temporary circle only, so the settings stay untouched.
// The circle is never registered, and the lock left by Construire is released here once it is
// drawn.
void FoncCrCercle::TracerApercu(const PntC& dernier, bool famille) {
    TDessin* dessin = GetDessin();
    if (dessin == nullptr) return;
    if (Cercle* c = CalculNewCercle(dernier)) {
        c->SetTexture(0);
        c->SetEpaisseur(0);
        if (famille)
            c->TraceFamille(dessin);
        else
            c->Trace(dessin);
        fBase->Unlock();
    }
}

// fBase and fDoc must be set, which Do checks first. Returns 0 when no segment or circle lies
// within the snap radius.
uint32_t FoncCrCercle::ChercherSegOuCercle(XPoint3 p) {
    const double rayon = fDoc->GetPreferences()->fSelectParam->GetRayonCalage(GetDessin());
    ElemBase* e = ChercherUn(fBase, &p, rayon, ElemFlag::kAffichageEcran, SegmentOuCercle);
    const uint32_t id = e != nullptr ? e->GetID() : 0;
    fBase->Unlock();
    return id;
}

void FoncCrCercle::Reticule(XPoint3& curseur) {
    if (GetNbClics() == 1)
        TraitDepuisClic1(curseur);
    else if (GetNbClics() == 2)
        TracerApercu(GetLastPntC(), true);
    Fonction::Reticule(curseur);
}

int16_t FoncCrCercle::Do() {
    // The count goes back to zero before the circle is built, so the next click starts afresh
    // whether or not this one succeeds; the points themselves can still be read.
    fNbClics = 0;
    return Ajouter(GetPntC(3)) ? 0 : 1;
}

// ---------------------------------------------------------------------------

FoncCrCercle1Pt::FoncCrCercle1Pt(int16_t commande) : FoncCrCercle(commande) {
    fNbClicsVoulus = 1;
    fNbPntHist = 2;
    fNbValHist = commande == Cercle::kCentreRayonAngles ? 3 : 1;
}

Cercle* FoncCrCercle1Pt::CalculNewCercle(const PntC& dernier) {
    if (fDoc == nullptr) return nullptr;
    const CercleParam& p = *fDoc->GetPreferences()->fCercleParam;
    const PntC points[2] = {VecteurPlanTravail(GetDessin()), dernier};
    // All three values are prepared, but fNbValHist decides how many are stored: 3 for
    // kCentreRayonAngles, otherwise the radius alone.
    const double valeurs[3] = {double(p.fRayon.Get()), p.fAngleDebut.Get(), p.fAngleFin.Get()};
    return Construire(uint32_t(fCommande), points, 2, valeurs, uint32_t(fNbValHist));
}

// One point is enough for this circle, so the preview follows the cursor before any click.
void FoncCrCercle1Pt::Reticule(XPoint3& curseur) {
    Fonction::Reticule(curseur);
    TracerApercu(GetLastPntC());
}

int16_t FoncCrCercle1Pt::Do() {
    fNbClics = 0;
    return Ajouter(GetPntC(1)) ? 0 : 1;
}

// ---------------------------------------------------------------------------

FoncCrCercle2Pt::FoncCrCercle2Pt(int16_t commande) : FoncCrCercle(commande) {
    fNbClicsVoulus = 2;
    fNbPntHist = 3;
    fNbValHist = commande == Cercle::kCentrePointAngles ? 2 : 0;
}

Cercle* FoncCrCercle2Pt::CalculNewCercle(const PntC& dernier) {
    if (fDoc == nullptr) return nullptr;
    const CercleParam& p = *fDoc->GetPreferences()->fCercleParam;
    const PntC points[3] = {VecteurPlanTravail(GetDessin()), GetPntC(1), dernier};
    // The angles are stored only for kCentrePointAngles; for the other commands the count is 0 and
    // the array is ignored.
    const double valeurs[2] = {p.fAngleDebut.Get(), p.fAngleFin.Get()};
    return Construire(uint32_t(fCommande), points, 3, valeurs, uint32_t(fNbValHist));
}

void FoncCrCercle2Pt::Reticule(XPoint3& curseur) {
    Fonction::Reticule(curseur);
    if (GetNbClics() >= 1) TracerApercu(GetLastPntC());
}

int16_t FoncCrCercle2Pt::Do() {
    XPoint3 p;
    GetPnt3(&p, 2);
    // The second point given twice running ends a series: nothing is built
    // and the next click is a new first one.
    if (fDeuxiemeConnu && p == fDeuxieme) {
        fNbClics = 0;
        return 0;
    }
    fDeuxieme = p;
    fDeuxiemeConnu = true;
    const bool fait = Ajouter(GetPntC(2));
    // Concentric circles keep their centre for the next one.
    fNbClics = fCommande == Cercle::kCentrePoint2 ? 1 : 0;
    return fait ? 0 : -1;
}

// ---------------------------------------------------------------------------

FoncCrCercleTang1::FoncCrCercleTang1(int16_t commande) : FoncCrCercle(commande) {
    // This count doubles as the stage: 1 while the element is sought, 2 once fElement is known and
    // the last point is awaited.
    fNbClicsVoulus = 1;
    fNbPntHist = 3;
    fNbValHist = 0;
}

Cercle* FoncCrCercleTang1::CalculNewCercle(const PntC& dernier) {
    const PntC points[3] = {VecteurPlanTravail(GetDessin()), fElement, dernier};
    return Construire(uint32_t(fCommande), points, 3, nullptr, 0);
}

void FoncCrCercleTang1::Reticule(XPoint3& curseur) {
    Fonction::Reticule(curseur);
    // Before the second stage fElement does not yet hold this circle's element, so there is
    // nothing to preview.
    if (fNbClicsVoulus == 2 && GetNbClics() >= 1) TracerApercu(GetLastPntC());
}

int16_t FoncCrCercleTang1::Do() {
    if (fBase == nullptr || fDoc == nullptr) return -1;
    if (fNbClicsVoulus == 1) {
        XPoint3 p;
        GetPnt3(&p, 1);
        const uint32_t id = ChercherSegOuCercle(p);
        if (id == 0) {
            fNbClics = 0;
            return -1;
        }
        fElement = PointElement(p, id);
        // fNbClics is left alone, so the click that picked the element counts as the first of two
        // and the next one completes the circle.
        fNbClicsVoulus = 2;
        return 0;
    }
    const bool fait = Ajouter(GetPntC(2));
    // Both counts are reset even when the circle could not be built, so the tool goes back to
    // picking an element.
    fNbClicsVoulus = 1;
    fNbClics = 0;
    return fait ? 0 : -1;
}

// ---------------------------------------------------------------------------

FoncCrCercleTang2::FoncCrCercleTang2(int16_t commande) : FoncCrCercle(commande) {
    fNbClicsVoulus = 2;
    fNbPntHist = commande == Cercle::kArcTangentDeux ? 5 : 4;
    fNbValHist = 0;
}

// The slot count follows `fonction`, not fCommande: the arc tool can preview a full circle with
// kTangentDeux, which takes four slots and leaves `dernier` out.
Cercle* FoncCrCercleTang2::Tangent(uint32_t fonction, const PntC& choix, const PntC& dernier) {
    const PntC points[5] = {VecteurPlanTravail(GetDessin()), fElements[0], fElements[1], choix, dernier};
    return Construire(fonction, points, fonction == Cercle::kArcTangentDeux ? 5 : 4, nullptr, 0);
}

Cercle* FoncCrCercleTang2::CalculNewCercle(const PntC& dernier) {
    if (fCommande == Cercle::kArcTangentDeux) return Tangent(uint32_t(fCommande), GetPntC(3), dernier);
    // Here the last point is itself the choice point; the second argument only fills the fifth
    // place, which is not stored.
    return Tangent(uint32_t(fCommande), dernier, dernier);
}

void FoncCrCercleTang2::Reticule(XPoint3& curseur) {
    Fonction::Reticule(curseur);
    TDessin* dessin = GetDessin();
    // While two clicks are awaited the elements are not known yet, so nothing can be drawn.
    if (dessin == nullptr || fNbClicsVoulus == 2) return;
    // The full circle while the choice point is sought, then the arc.
    Cercle* c = GetNbClics() == 3 ? CalculNewCercle(GetLastPntC())
                                  : Tangent(Cercle::kTangentDeux, GetLastPntC(), GetLastPntC());
    if (c != nullptr) {
        c->SetTexture(0);
        c->SetEpaisseur(0);
        c->Trace(dessin);
        fBase->Unlock();
    }
}

// Runs twice for each circle: after two clicks to find the elements, then after the last point to
// build it. A failure at either stage puts the tool back at the first click.
int16_t FoncCrCercleTang2::Do() {
    if (fBase == nullptr || fDoc == nullptr) return -1;
    if (fNbClicsVoulus == 2) {
        const double rayon = fDoc->GetPreferences()->fSelectParam->GetRayonCalage(GetDessin());
        uint32_t ids[2] = {0, 0};
        XPoint3 p[2];
        for (uint32_t i = 0; i < 2; ++i) {
            GetPnt3(&p[i], i + 1);
            ElemBase* premier = nullptr;
            ElemBase* second = nullptr;
            // The search works on a copy, so the clicked position stored with the element stays
            // exactly as given.
            XPoint3 q = p[i];
            ChercherDeuxSegCer(fBase, &q, &premier, &second, rayon, ElemFlag::kAffichageEcran);
            if (premier != nullptr) ids[i] = premier->GetID();
            fBase->Unlock();
        }
        // Two different elements are required: a miss, or the same identifier found twice, throws
        // both clicks away.
        if (ids[0] == 0 || ids[1] == 0 || ids[0] == ids[1]) {
            fNbClics = 0;
            return -1;
        }
        fElements[0] = PointElement(p[0], ids[0]);
        fElements[1] = PointElement(p[1], ids[1]);
        // The two picks stay counted, so 3 asks for one more click, the choice point, and 4 for
        // two, the choice point and the arc's last point.
        fNbClicsVoulus = fCommande == Cercle::kArcTangentDeux ? 4 : 3;
        return 0;
    }
    // The awaited count is also the slot of the last click: 3 for the circle, or 4 for the arc,
    // whose choice point is then read from slot 3.
    const bool fait = Ajouter(GetPntC(int16_t(fNbClicsVoulus)));
    fNbClicsVoulus = 2;
    fNbClics = 0;
    return fait ? 0 : -1;
}

// ---------------------------------------------------------------------------

int16_t DoCmdCercle(TKivDoc& doc, int16_t commande) {
    // kPasPourMoi tells the caller that the command is not a circle command, and no tool is
    // created.
    if (!EstCommandeCercle(commande)) return TKivDoc::kPasPourMoi;
    return doc.CreerFonction(commande, commande);
}
