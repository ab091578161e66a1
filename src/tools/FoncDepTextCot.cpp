/*
 * Tools that edit dimensions by hand: they move a text, put texts back in place, remove a point of
 * a chain or turn a dimension over. CotationSous finds the target, and where Reticule remembers
 * one in fCible, CibleVivante checks it again before use. Most edits of a single dimension run
 * between PreparerEdition, which takes the snapshot, erases and leaves the database locked, and
 * FinirEdition, which redraws and unlocks. The lasso and the turning over take their own snapshot
 * and manage their own locks.
 */
#include "tools/FoncDepTextCot.h"

#include <cmath>

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/Recherche.h"
#include "database/Regeneration.h"
#include "database/TraceFamille.h"
#include "elements/CotationA.h"
#include "elements/CotationL.h"
#include "elements/StyleCotation.h"
#include "foundation/Alerte.h"
#include "tools/FoncCrTexte.h"
#include "values/PrefSnap.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"
#include "views/TDessin.h"

namespace {

constexpr int16_t kModeleMessage = 1056;
constexpr int16_t kMessageHistorique = 157;
constexpr uint32_t kRetourne = CotationL::kRetourne;

// The live dimension nearest p within the view's snap radius having every
// bit of `masque` that the filter keeps; 0 when none. The database is
// unlocked.
uint32_t CotationSous(TKivDoc* doc, BaseDD* base, TDessin* dessin, XPoint3 p, uint32_t masque, FiltreElem filtre) {
    if (doc == nullptr || base == nullptr || doc->GetPreferences() == nullptr) return 0;
    const double rayon = doc->GetPreferences()->fSelectParam->GetRayonCalage(dessin);
    ElemBase* e = ChercherUn(base, &p, rayon, masque, filtre);
    // Only the identifier leaves this function: the pointer is not to be used once the database is
    // unlocked.
    const uint32_t id = e != nullptr && !e->Is(ElemFlag::kMort) ? e->GetID() : 0;
    if (e != nullptr) base->Unlock();
    return id;
}

// `id` while it still names a live element the filter keeps, else 0: a
// target remembered under the cursor may have been deleted since, or its
// identifier handed to another element by an undo.
uint32_t CibleVivante(BaseDD* base, uint32_t id, FiltreElem filtre) {
    if (base == nullptr || id == 0) return 0;
    ElemBase* e = base->GetElem(id);
    // A filter answers true for an element to reject, hence the negation.
    const bool vivante = e != nullptr && !e->Is(ElemFlag::kMort) && !filtre(e);
    base->Unlock();
    return vivante ? id : 0;
}

// Dimension `id` made ready for an edit by hand: a dimension built from a
// history is refused (message 157 is asked first); otherwise an undo
// snapshot is taken and the dimension is erased from the tool's view. Null
// when refused; otherwise the database stays locked for the caller.
ElemBase* PreparerEdition(Fonction& outil, BaseDD* base, uint32_t id) {
    ElemBase* e = base->GetElem(id);
    // The flag is copied under the lock, because the question below is asked with the database
    // unlocked.
    const bool historique = e != nullptr && e->Is(ElemFlag::kHistorique);
    base->Unlock();
    if (e == nullptr) return nullptr;
    if (historique) {
        outil.Demander(kModeleMessage, kMessageHistorique);
        return nullptr;
    }
    // Taken after the refusals above, so that a refused edit leaves no undo step. The element is
    // then fetched again, since the earlier pointer dates from before the unlock.
    base->ReserveData();
    e = base->GetElem(id);
    if (e == nullptr) {
        base->Unlock();
        return nullptr;
    }
    if (TDessin* dessin = outil.GetDessin()) kiv::database::EffaceUneFamille(*e, dessin);
    return e;
}

// Draws the edited dimension again and unlocks.
void FinirEdition(Fonction& outil, BaseDD* base, ElemBase* e) {
    if (TDessin* dessin = outil.GetDessin()) kiv::database::TraceUneFamille(*e, dessin);
    base->Unlock();
}

XPoint3 Milieu(const XPoint3& a, const XPoint3& b) {
    return XPoint3((a.x + b.x) / 2.0, (a.y + b.y) / 2.0, (a.z + b.z) / 2.0);
}

}  // namespace

// Follows the filters' convention: false keeps a linear dimension, true rejects null and every
// other type.
bool CotationLSeul(ElemBase* e) { return e == nullptr || e->GetType() != ElemType::kCotationL; }

// ---------------------------------------------------------------------------

FoncDepTextCot::FoncDepTextCot() {
    fCommande = 1509;
    fNbClicsVoulus = 2;
    fMemePoint = 1;
    fSurRelache = 0;
}

// Works on a temporary copy for the rubber band and on the real element for Do, so locking and
// drawing are left to the caller. Returns 255 when c is null, of another type, or has no
// sub-dimension for the grabbed point.
int16_t FoncDepTextCot::RecalculCote(Cotation* c, const XPoint3& prise, const XPoint3& nouveau) {
    if (c == nullptr) return 255;
    if (c->GetType() == ElemType::kCotationL) {
        auto* l = static_cast<CotationL*>(c);
        const uint32_t i = l->ChercherSousCotLIndex(prise, 1);
        SousCotL* s = l->GetSousCotL(i);
        if (s == nullptr) return 255;
        StyleCotation style;
        l->GetStyleCotation(style);
        XPoint3 a, b;
        // Sub-dimensions count from 1 and points from 0: sub-dimension 2 joins points 1 and 2.
        l->GetPt(&a, i - 1);
        l->GetPt(&b, i);
        // Texts attached at the end of their sub-dimension move from there.
        const XPoint3 reference = style.Is(StyleCotation::kTextePerpendiculaire) ? b : Milieu(a, b);
        XVecteur3 X, Y, Z;
        l->GetPlan(X, Y, Z);
        XVecteur3 d = nouveau - reference;
        // A turned dimension draws its offsets the other way round.
        if (l->Is(kRetourne)) d = -d;
        // The offset is kept in the dimension's own axes. With ends at (0, 0, 0) and (10, 0, 0)
        // the middle is (5, 0, 0); a text dropped at (7, 3, 0), with X and Y along the usual axes,
        // gets (2, 3), or (-2, -3) on a turned dimension.
        s->decalage.x = d * X;
        // With the option key down the former y offset stays, and the text slides along X alone.
        if (!IsKivOptionKeyDown()) s->decalage.y = d * Y;
        l->Modified();
        return 0;
    }
    if (c->GetType() == ElemType::kCotationA) {
        auto* a = static_cast<CotationA*>(c);
        XVecteur3 X, Y, Z;
        a->GetPlanTexte(X, Y, Z);
        // Unlike the linear case, the position is measured from the centre of the dimension, not
        // from a reference place of the text.
        const XVecteur3 v = nouveau - a->GetCentre();
        a->SeTextePos(XVecteur2(v * X, v * Y));
        a->Modified();
        return 0;
    }
    return 255;
}

void FoncDepTextCot::Reticule(XPoint3& curseur) {
    Fonction::Reticule(curseur);
    TDessin* dessin = GetDessin();
    if (GetNbClics() < 1) {
        // fCible changes only on a hit, so crossing an empty spot keeps the last dimension met.
        if (const uint32_t id = CotationSous(fDoc, fBase, dessin, curseur, ElemFlag::kVisiblesPrincipaux, UneCotation))
            fCible = id;
        return;
    }
    fCible = CibleVivante(fBase, fCible, UneCotation);
    if (fCible == 0 || fBase == nullptr || dessin == nullptr) return;
    XPoint3 prise;
    GetPnt3(&prise, 1);
    ElemBase* copie = nullptr;
    // The text is moved on a duplicate, so the stored dimension keeps its place until Do. If no
    // duplicate can be made, the dimension is drawn as it stands.
    if (fBase->CreerDupliquer(fCible, &copie) == 0 && copie != nullptr) {
        RecalculCote(static_cast<Cotation*>(copie), prise, curseur);
        kiv::database::TraceFamille(*copie, dessin);
        fBase->Unlock();
    } else {
        if (ElemBase* e = fBase->GetElem(fCible)) kiv::database::TraceFamille(*e, dessin);
        fBase->Unlock();
    }
}

int16_t FoncDepTextCot::Do() {
    fNbClics = 0;
    XPoint3 prise, nouveau;
    GetPnt3(&prise, 1);
    GetPnt3(&nouveau, 2);
    const uint32_t cible = CibleVivante(fBase, fCible, UneCotation);
    // Without a live target from the cursor, the dimension is searched for at the first click.
    const uint32_t id = cible != 0 ? cible
                                   : CotationSous(fDoc, fBase, GetDessin(), prise, ElemFlag::kVisiblesPrincipaux,
                                                  UneCotation);
    // Cleared before the edit, so that a refusal does not leave an old target for the next use.
    fCible = 0;
    ElemBase* e = id != 0 && fBase != nullptr ? PreparerEdition(*this, fBase, id) : nullptr;
    if (e == nullptr) return -1;
    const int16_t r = RecalculCote(static_cast<Cotation*>(e), prise, nouveau);
    FinirEdition(*this, fBase, e);
    return r;
}

// ---------------------------------------------------------------------------

namespace {

// The lasso box between two points of the work plane: inside when the
// point's foot lies in its base and the point between its two heights.
struct BoiteLasso {
    XPoint3 bas[4];
    XPoint3 haut[4];
    XVecteur3 normale;

    // Tests the area of the base only; a box without height is accepted and handled in Contient.
    bool Vide() const { return ((bas[1] - bas[0]) ^ (bas[3] - bas[0])).Norme() <= 0.0; }
    bool Contient(const XPoint3& p) const {
        int signe = 0;
        for (int i = 0; i < 4; ++i) {
            // The point must lie on the same side of the four edges, whichever way the corners
            // turn; a zero, on an edge's line, does not decide. For a square from 0 to 4 with its
            // normal along z, (6, 2) gives +8 on the first edge and -8 on the second, and is
            // refused.
            const double s = ((bas[(i + 1) % 4] - bas[i]) ^ (p - bas[i])) * normale;
            const int k = s > 0.0 ? 1 : (s < 0.0 ? -1 : 0);
            if (k == 0) continue;
            if (signe != 0 && k != signe) return false;
            signe = k;
        }
        const XVecteur3 h = haut[0] - bas[0];
        const double hh = h * h;
        // Without height the base alone decides, whatever the altitude of p.
        if (hh <= 0.0) return true;
        // The fraction of the height at which p lies: for a height of 3, a point 1.5 above the
        // base gives 0.5 and is kept, one at 4.5 gives 1.5 and is refused.
        const double t = ((p - bas[0]) * h) / hh;
        return t >= 0.0 && t <= 1.0;
    }
};

// Puts back the texts of the sub-dimensions of a linear dimension without
// history whose two points lie inside the box.
void ModifCota(ElemBase* e, const BoiteLasso& boite) {
    if (e == nullptr || e->GetType() != ElemType::kCotationL || e->Is(ElemFlag::kHistorique) ||
        !e->Is(ElemFlag::kAffichage) || !e->Is(ElemFlag::kSelectionnable))
        return;
    auto* c = static_cast<CotationL*>(e);
    for (uint32_t i = 1; i <= c->GetNbSousCotL(); ++i) {
        XPoint3 a, b;
        if (c->GetPt(&a, i - 1) != 0 || c->GetPt(&b, i) != 0) continue;
        // Decided for each sub-dimension, so a chain that is only partly inside has only some of
        // its texts put back.
        if (boite.Contient(a) && boite.Contient(b)) c->ResetTextePosition(i);
    }
}

}  // namespace

FoncCentreTextCot::FoncCentreTextCot() {
    fCommande = 1510;
    fNbClicsVoulus = 2;
    fMemePoint = 1;
    fSurRelache = 1;
}

void FoncCentreTextCot::Reticule(XPoint3& curseur) {
    Fonction::Reticule(curseur);
    TDessin* dessin = GetDessin();
    if (dessin == nullptr || GetNbClics() < 1 || fRelache != 0) return;
    XPoint3 a;
    GetPnt3(&a, 1);
    XPoint3 bas[4], haut[4];
    for (int i = 0; i < 4; ++i) bas[i] = haut[i] = a;
    InitLasso(a, curseur, bas, haut);
    // The pen is noted before the path and put back after it, so that later drawing does not
    // inherit a change made here.
    const uint32_t type = dessin->GetTypeLigne();
    const int32_t epaisseur = dessin->GetEpaisseur();
    const uint32_t couleur = dessin->GetCouleur();
    dessin->StartPath();
    // Each turn draws one side of the base, one of the top and one upright, twelve edges in all.
    for (int i = 0; i < 4; ++i) {
        dessin->DrawSeg(bas[i], bas[(i + 1) % 4], 1);
        dessin->DrawSeg(haut[i], haut[(i + 1) % 4], 1);
        dessin->DrawSeg(bas[i], haut[i], 1);
    }
    dessin->EndPath();
    dessin->SelectPen(int32_t(type), epaisseur, couleur);
}

int16_t FoncCentreTextCot::Lasso(const XPoint3& a, const XPoint3& b) {
    BoiteLasso boite;
    for (int i = 0; i < 4; ++i) boite.bas[i] = boite.haut[i] = a;
    InitLasso(a, b, boite.bas, boite.haut);
    // Contient multiplies by this normal; with a null one every product would be zero and the base
    // test would accept any point.
    boite.normale = NormalePlanTravail(GetDessin());
    if (boite.Vide()) return -1;
    // One snapshot covers the whole lasso, and it comes after the empty box has been refused.
    fBase->ReserveData();
    const uint32_t n = fBase->GetNbElem();
    // Identifiers start at 1, as 0 stands for no element, so the last one is n itself. Each
    // GetElem is paired with an Unlock within the turn.
    for (uint32_t id = 1; id <= n; ++id) {
        ElemBase* e = fBase->GetElem(id);
        if (e != nullptr && !e->Is(ElemFlag::kMort)) ModifCota(e, boite);
        fBase->Unlock();
    }
    if (n > 0) {
        const PreferenceDoc* p = fDoc->GetPreferences();
        Regeneration::ExecuteAllHistorique(*fBase, p != nullptr ? p->fPrefSnap->fSwitch[PrefSnap::kAutoHist] : 0);
        fDoc->Tracer(2);
    }
    return 0;
}

int16_t FoncCentreTextCot::Do() {
    fNbClics = 0;
    XPoint3 a, b;
    GetPnt3(&a, 1);
    GetPnt3(&b, 2);
    if (fBase == nullptr || fDoc == nullptr) return -1;
    // Two different points make a lasso; the same point twice is a plain click on one dimension.
    if (a != b) return Lasso(a, b);
    const uint32_t id = CotationSous(fDoc, fBase, GetDessin(), a, ElemFlag::kVisiblesPrincipaux, UneCotationL);
    ElemBase* e = id != 0 ? PreparerEdition(*this, fBase, id) : nullptr;
    if (e == nullptr) return -1;
    auto* c = static_cast<CotationL*>(e);
    c->ResetTextePosition(c->ChercherSousCotLIndex(a, 2));
    FinirEdition(*this, fBase, e);
    return 0;
}

// ---------------------------------------------------------------------------

FoncSupSousCot::FoncSupSousCot() {
    fCommande = 1515;
    fNbClicsVoulus = 1;
    fMemePoint = 0;
    fSurRelache = 0;
}

int16_t FoncSupSousCot::Do() {
    fNbClics = 0;
    XPoint3 p;
    GetPnt3(&p, 1);
    const uint32_t id = CotationSous(fDoc, fBase, GetDessin(), p, ElemFlag::kVisiblesPrincipaux, UneCotation);
    ElemBase* e = id != 0 ? PreparerEdition(*this, fBase, id) : nullptr;
    if (e == nullptr) return -1;
    bool supprime = false;
    if (e->GetType() == ElemType::kCotationL) {
        auto* c = static_cast<CotationL*>(e);
        // The chain's point nearest the click; the first of equal distances.
        double meilleur = 1e20;
        uint32_t k = 0;
        // A chain of n sub-dimensions has n + 1 points, hence the <=. With points at x = 0, 4 and
        // 10 and a click at 6, the distances are 6, 2 and 4, and k is 1.
        for (uint32_t i = 0; i <= c->GetNbSousCotL(); ++i) {
            XPoint3 q;
            if (c->GetPt(&q, i) != 0) continue;
            const double d = Distance(p, q);
            if (d < meilleur) {
                meilleur = d;
                k = i;
            }
        }
        supprime = c->SuppressionSousCot(k);
    }
    e->Modified();
    // Also needed when nothing was removed, for instance on a dimension that is not linear:
    // PreparerEdition has erased it and left the database locked.
    FinirEdition(*this, fBase, e);
    return supprime ? 0 : -1;
}

// ---------------------------------------------------------------------------

FoncRetournerCot::FoncRetournerCot() {
    fCommande = 1519;
    fNbClicsVoulus = 1;
    fMemePoint = 1;
    fSurRelache = 0;
}

void FoncRetournerCot::Reticule(XPoint3& curseur) {
    Fonction::Reticule(curseur);
    // Only remembers the target and draws nothing; the mask and filter match those of the search
    // in Do.
    if (const uint32_t id = CotationSous(fDoc, fBase, GetDessin(), curseur, ElemFlag::kAffichageEcran, CotationLSeul))
        fCible = id;
}

int16_t FoncRetournerCot::Do() {
    XPoint3 p;
    GetPnt3(&p, 1);
    const uint32_t cible = CibleVivante(fBase, fCible, CotationLSeul);
    const uint32_t id =
        cible != 0 ? cible : CotationSous(fDoc, fBase, GetDessin(), p, ElemFlag::kAffichageEcran, CotationLSeul);
    fCible = 0;
    fNbClics = 0;
    // Finding no dimension is not reported as an error here.
    if (id == 0 || fBase == nullptr) return 0;
    // Turning a dimension over is a change of its own: Undo turns it back.
    fBase->ReserveData();
    ElemBase* e = fBase->GetElem(id);
    if (e != nullptr && !e->Is(ElemFlag::kMort) && e->GetType() == ElemType::kCotationL) {
        TDessin* dessin = GetDessin();
        // Erased before the flag changes, while the element still has the shape that is on the
        // screen.
        if (dessin != nullptr) kiv::database::EffaceUneFamille(*e, dessin);
        // RecalculCote reads the same bit to reverse the text offsets.
        e->FlagONOFF(kRetourne);
        if (dessin != nullptr) kiv::database::TraceUneFamille(*e, dessin);
    }
    fBase->Unlock();
    return 0;
}
