/*
 * Cuts the middle out of a segment lying between two clicked ones and ties the remaining pieces to
 * them. Do runs once both clicks are stored: it finds the third segment near their midpoint,
 * checks for room, works out the cut points, adds the pieces, kills the opened segment and then
 * makes the two junctions. The ids of the clicked segments reach the search filter through two
 * file-level variables, so these must be set before the search.
 */
#include "tools/FoncTrimT.h"

#include "application/TKivDoc.h"
#include "database/Action.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/Recherche.h"
#include "database/TraceFamille.h"
#include "elements/Segment3.h"
#include "tools/FoncRaccordSeg.h"
#include "values/ElemParam.h"
#include "values/PrefSnap.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"
#include "views/TDessin.h"

namespace {

// Snapping on, and the numbered points of elements.
constexpr uint32_t kSnapPointsNumerotes = 66;

uint32_t gSauf1 = 0;
uint32_t gSauf2 = 0;

bool EstSegment(BaseDD* base, uint32_t id) {
    ElemBase* e = base->GetElem(id);
    const bool oui = e != nullptr && !e->Is(ElemFlag::kMort) && e->GetType() == ElemType::kSegment3;
    base->Unlock();
    return oui;
}

}  // namespace

// A true result turns the element down. The clicked segments may themselves pass close to the
// midpoint being searched, so their ids are refused too.
bool SegmentSeulSauf(ElemBase* e) {
    return SegmentSeul(e) || e->GetID() == gSauf1 || e->GetID() == gSauf2;
}

FoncTrimT::FoncTrimT(int16_t commande) {
    fCommande = commande;
    fNbClicsVoulus = 2;
    fFiltre = SegmentSeul;
}

bool FoncTrimT::AvecSnapSpecial(uint32_t* masque) {
    if (masque != nullptr) *masque = kSnapPointsNumerotes;
    return true;
}

int16_t FoncTrimT::Do() {
    if (fBase == nullptr || fDoc == nullptr) return -1;
    PreferenceDoc& prefs = *fDoc->GetPreferences();
    TDessin* dessin = GetDessin();
    const double rayon = prefs.fSelectParam->GetRayonCalage(dessin);
    const PntC C1 = GetPntC(1), C2 = GetPntC(2);
    const uint32_t s1 = C1.GetId1(), s2 = C2.GetId1();
    gSauf1 = s1;
    gSauf2 = s2;
    XPoint3 P1, P2;
    GetPnt3(&P1, 1);
    GetPnt3(&P2, 2);
    XPoint3 M = P1 + (P2 - P1) * 0.5;
    // The clicks are already copied, so resetting the count here leaves the tool ready for two new
    // ones on each exit below.
    fNbClics = 0;
    if (s1 == 0 || s2 == 0 || !EstSegment(fBase, s1) || !EstSegment(fBase, s2)) return -1;
    ElemBase* e3 = ChercherUn(fBase, &M, rayon, ElemFlag::kVisiblesPrincipaux, SegmentSeulSauf);
    if (e3 == nullptr) {
        fBase->Unlock();
        return -1;
    }
    // Whatever is needed from this segment is copied out before Unlock; from then on the code
    // finds it again by id3.
    auto* s3 = static_cast<Segment3*>(e3);
    const uint32_t id3 = s3->GetID();
    const XPoint3 E1 = s3->GetPt1(), E2 = s3->GetPt2();
    // F is the end on the first click's side and G the other, whichever way the segment was drawn,
    // so piece 0 goes with s1 and piece 1 with s2.
    XPoint3 F = E2, G = E1;
    int16_t boutA = 1, boutB = 2;
    if ((E1 - P1).Norme() < (E1 - P2).Norme()) {
        F = E1;
        G = E2;
        boutA = 2;
        boutB = 1;
    }
    const auto m1 = int16_t(C1.GetMod1()), m2 = int16_t(C2.GetMod1());
    // The pieces take the opened segment's settings.
    ElemParam params;
    s3->GetElemParam(&params);
    const int16_t texture = s3->GetTexture(), epaisseur = s3->GetEpaisseur();
    const uint32_t couleur = s3->GetCouleur(1);
    fBase->Unlock();

    fBase->ReserveData();
    // Room for both pieces and both junctions before anything changes.
    const uint32_t place = 2 * uint32_t(sizeof(Segment3)) + 2 * TailleAvecHistorique(sizeof(Action), 0, 2);
    // The block is requested just to learn whether it can be had; a refusal ends the tool before
    // any element is added or killed.
    const bool assez = fBase->GetNouveau(place) != nullptr;
    fBase->Unlock();
    if (!assez) return -1;
    // Both planes are perpendicular to the segment. With F (0,0,0), G (10,0,0) and clicks at
    // (4,1,0) and (6,-1,0), the cuts are (4,0,0) and (6,0,0), and the pieces run from 0 to 4 and
    // from 10 to 6.
    const XVecteur3 d = G - F;
    XPoint3 X1, X2;
    if (!kiv::database::CoupeDroitePlan(F, d, P1, d, X1) || !kiv::database::CoupeDroitePlan(F, d, P2, d, X2))
        return -1;
    // A cut at an end of the segment would leave a piece of no length.
    if (X1 == F || X2 == G) return -1;
    uint32_t pieces[2] = {0, 0};
    const XPoint3 debut[2] = {F, G}, fin[2] = {X1, X2};
    for (int k = 0; k < 2; ++k) {
        Segment3* s = fBase->Nouveau<Segment3>();
        if (s == nullptr) {
            fBase->Unlock();
            return -1;
        }
        s->ISegment3(debut[k], fin[k], fBase, &params);
        s->SetTexture(texture);
        s->SetEpaisseur(epaisseur);
        s->SetCouleur(couleur);
        s->FlagOFF(ElemFlag::kHistorique);
        const int32_t r = k == 0 ? AjouterApresReserve(fBase, s) : fBase->AjouterElement(s, 0, 0);
        if (r == 0) pieces[k] = s->GetID();
        fBase->Unlock();
        if (pieces[k] == 0) return -1;
    }
    // Erased before the kill and the junctions, while the elements still have the shape that was
    // drawn.
    if (dessin != nullptr) dessin->BeginDrawing(0);
    for (uint32_t id : {s1, s2, id3})
        if (ElemBase* e = fBase->GetElem(id); e != nullptr && dessin != nullptr) kiv::database::EffaceFamille(*e, dessin);
    if (ElemBase* e = fBase->GetElem(id3)) e->Tuer(fBase->GetNOFonc() - 1);
    if (dessin != nullptr) dessin->EndDrawing(fBase);
    fBase->Unlock();

    RaccordParam* raccord = prefs.fRaccordParam;
    const unsigned char garder = prefs.fPrefSnap->fSwitch[PrefSnap::kHist];
    FoncRaccordSeg::FaireRaccordSeg(Action::kJonctionL, fBase, raccord, s1, m1, pieces[0], boutA, garder, 0);
    const int16_t r =
        FoncRaccordSeg::FaireRaccordSeg(Action::kJonctionL, fBase, raccord, s2, m2, pieces[1], boutB, garder, 0);
    if (dessin != nullptr) {
        dessin->BeginDrawing(0);
        for (uint32_t id : {pieces[0], pieces[1], s1, s2})
            if (ElemBase* e = fBase->GetElem(id)) e->TraceFamille(dessin);
        dessin->EndDrawing(fBase);
    }
    fBase->Unlock();
    return r;
}
