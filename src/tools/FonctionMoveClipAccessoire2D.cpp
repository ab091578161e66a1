/*
 * Lets the user reshape, move, fit or slide the four-point clip outline of a 2D insert, with a
 * live preview between clicks. Reticule draws that preview from the current captured point, and Do
 * repeats the same geometry on the stored clicks and writes the result into the element. The tools
 * derived from FonctionClipAcc2 take their target from hovering: Survoler notes its id, and Do
 * opens it again by that id. An element is used between fetching it and Unlock, so ids and copied
 * points, not pointers, are carried from one step to the next. An edit erases the drawing, changes
 * it, recomputes its bounding box and draws it again.
 */
#include "tools/FonctionMoveClipAccessoire2D.h"

#include <QPolygon>

#include <new>

#include <cmath>

#include "application/InterfaceFonction.h"
#include "application/TKiVView.h"
#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/DessinBDD.h"
#include "database/ElemBase.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "database/Recherche.h"
#include "database/TraceFamille.h"
#include "elements/Accessoire2D.h"
#include "foundation/Alerte.h"
#include "geometry/Droite.h"
#include "geometry/PtVecBDD.h"
#include "geometry/TMatrice4.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"
#include "views/TDessin.h"

namespace {

constexpr int32_t kSonErreur = 0x40000;
constexpr int16_t kMessageSansCible = 158;
// Pickable, selectable and visible.
constexpr uint32_t kChoisissables = 0x87E2;
constexpr uint32_t kNb = ClipAccessoire2D::kNbPoints;

// The snap radius depends on the drawing context passed in; without a document or its preferences
// a radius of 1.0 is used, so a search can still run.
double Rayon(TKivDoc* doc, TDessin* dessin) {
    return doc != nullptr && doc->GetPreferences() != nullptr
               ? doc->GetPreferences()->fSelectParam->GetRayonCalage(dessin)
               : 1.0;
}

// The outline of the insert when it has four points.
bool Points(Accessoire2D& a, XPoint3* q) {
    // The count is tested before q is written, so a false result leaves the caller's array as it
    // was.
    ClipAccessoire2D* clip = a.GetClipAccessoire2D();
    if (clip == nullptr || clip->GetNbPt() != kNb)
        return false;
    for (uint32_t i = 0; i < kNb; ++i)
        q[i] = clip->GetPt(i);
    return true;
}

// The corner of q nearest p: distances from 2e20 down, the first of equal
// ones keeps it.
int32_t CoinProche(const XPoint3* q, const XPoint3& p) {
    // The strict comparison below makes the lowest index win a tie: distances 5, 3, 3, 9 give
    // corner 1. Corner 0 is the answer when no distance is below the starting value.
    double d = 2e20;
    int32_t coin = 0;
    for (uint32_t i = 0; i < kNb; ++i) {
        const double e = (q[i] - p).Norme();
        if (e < d) {
            d = e;
            coin = int32_t(i);
        }
    }
    return coin;
}

// The side of q whose line passes nearest p.
int32_t CoteProche(const XPoint3* q, const XPoint3& p) {
    double d = 2e20;
    int32_t cote = 0;
    for (uint32_t i = 0; i < kNb; ++i) {
        XDroiteInfinie ligne;
        // The modulo closes the outline, so side 3 runs from corner 3 to corner 0. The distance is
        // to the endless line, not to the segment: with corners (0,0), (10,0), (10,10), (0,10),
        // the point (30,1) is 1 from the line of side 0 and 20 from that of side 1, so side 0 is
        // chosen although the point lies well beyond its end.
        ligne.Init(q[i], q[(i + 1) % kNb]);
        const double e = ligne.Distance(p);
        if (e < d) {
            d = e;
            cote = int32_t(i);
        }
    }
    return cote;
}

// Guards array indexes taken from the public fields fCoin and fCote. An index out of range becomes
// 0 and is not clamped to the nearest end: 3 stays 3, while 4 and -1 both give 0.
int32_t Borne(int32_t i) {
    return i >= 0 && i < int32_t(kNb) ? i : 0;
}

// The live 2D insert `id` (locked), else null.
Accessoire2D* InsertVivant(BaseDD* base, uint32_t id) {
    // Id 0 and a null base are turned away before GetElem is called. The null return does not
    // unlock the base, so callers unlock on that path as well.
    ElemBase* e = id != 0 && base != nullptr ? base->GetElem(id) : nullptr;
    if (e == nullptr || e->Is(ElemFlag::kMort) || e->GetType() != ElemType::kAccessoire2D)
        return nullptr;
    return static_cast<Accessoire2D*>(e);
}

// A history the insert's regeneration would rebuild the edit from.
bool HistoriqueContraire(Accessoire2D& a, bool fit) {
    Historique* h = nullptr;
    // A history that cannot be read counts as none and is kept. With `fit` set, whatever history
    // was read is contrary; otherwise just the kDansRectangle one is, because that history
    // rebuilds the clip itself.
    if (!a.HasHistorique() || a.GetHistorique(&h) != 0 || h == nullptr)
        return false;
    return fit || h->GetNumFonction() == Accessoire2D::kDansRectangle;
}

void EffacerHistorique(Accessoire2D& a) {
    a.EffaceHistorique(uint32_t(a.GetHistoriquePos()));
    a.Modified();
}

// The whole drawing view drawn again: an outline's old place is not
// always covered by erasing the drawing.
void RedessinerVue(TKiVView* vue, TKivDoc* doc) {
    // The tool's own view comes first and the document's is the fallback. The cast gives null when
    // the document's view is of another kind, and nothing is then redrawn.
    if (vue == nullptr && doc != nullptr)
        vue = dynamic_cast<TKiVView*>(doc->GetKiVView());
    if (vue != nullptr)
        vue->InvalidateAll(true, false);
}

}  // namespace

QRegion GetClipRgn(Accessoire2D& insert, TDessin& dessin) {
    ClipAccessoire2D* clip = insert.GetClipAccessoire2D();
    if (clip == nullptr || clip->GetNbPt() != kNb)
        return {};
    XPoint3 q[kNb];
    BaseDD* base = insert.GetBase();
    // The outline is stored in the base's own coordinates, so each corner goes through the base's
    // transform before it is converted to pixels.
    for (uint32_t i = 0; i < kNb; ++i) {
        q[i] = clip->GetPt(i);
        if (base != nullptr)
            base->TransformePt(&q[i]);
    }
    DevPointReel d[kNb];
    if (dessin.User3ToDeviceCoord(q, d, int32_t(kNb)) != 0)
        return {};
    QPolygon polygone;
    // Corners are rounded to the nearest pixel, not truncated: 12.7 becomes 13, where a plain cast
    // would give 12 and shift the region's edge.
    for (const DevPointReel& p : d)
        polygone << QPoint(int(std::lround(p.x)), int(std::lround(p.y)));
    return QRegion(polygone);
}

// ---------------------------------------------------------------------------
// Shared

Accessoire2D* FonctionClipAcc2::Cible(uint32_t id) {
    return InsertVivant(fBase, id);
}

Accessoire2D* FonctionClipAcc2::Chercher(const XPoint3& p) {
    if (fBase == nullptr)
        return nullptr;
    // The search receives a copy because it takes a pointer to a non-const point. The result is
    // returned still locked, so the caller reads what it needs and then unlocks.
    XPoint3 q = p;
    ElemBase* e = ChercherUn(fBase, &q, Rayon(fDoc, GetDessin()), kChoisissables, Acc2DSeul);
    return e != nullptr && e->GetType() == ElemType::kAccessoire2D ? static_cast<Accessoire2D*>(e) : nullptr;
}

// Copies the corners out before unlocking, which lets the caller go on using q without holding the
// element. When the result is false, q has not been written.
bool FonctionClipAcc2::Contour(uint32_t id, XPoint3* q) {
    Accessoire2D* a = Cible(id);
    const bool ok = a != nullptr && Points(*a, q);
    if (fBase != nullptr)
        fBase->Unlock();
    return ok;
}

// Starts from the raw cursor, so that value stands if the captured point resolves to nothing. It
// unlocks the base, so do not call it while still working on a locked element.
XPoint3 FonctionClipAcc2::PointCurseur(const XPoint3& curseur) {
    XPoint3 p = curseur;
    if (fBase != nullptr) {
        GetLastPntC().GetPt(&p, fBase);
        fBase->Unlock();
    }
    return p;
}

void FonctionClipAcc2::DessinerContour(const XPoint3* q) {
    TDessin* dessin = GetDessin();
    if (dessin == nullptr)
        return;
    // The transform is applied to a copy: q stays in the base's coordinates, and callers can go on
    // computing with it or draw it again.
    XPoint3 r[kNb];
    for (uint32_t i = 0; i < kNb; ++i) {
        r[i] = q[i];
        if (fBase != nullptr)
            fBase->TransformePt(&r[i]);
    }
    dessin->StartPath();
    dessin->DrawPLine(r, int32_t(kNb), true);
    dessin->EndPath();
}

void FonctionClipAcc2::Survoler(const XPoint3& curseur, bool selection, int32_t* coin, int32_t* cote) {
    const XPoint3 p = PointCurseur(curseur);
    // Just the id is kept from the element found, since the base is unlocked right after. A miss
    // leaves fAccID alone, so moving slightly off a drawing does not lose the target.
    if (Accessoire2D* a = Chercher(p))
        fAccID = a->GetID();
    if (fBase != nullptr)
        fBase->Unlock();
    XPoint3 q[kNb];
    // When the remembered target has died or has no four-point outline, coin and cote keep their
    // earlier values, which is why their users pass them through Borne.
    if (fAccID == 0 || !Contour(fAccID, q))
        return;
    if (coin != nullptr)
        *coin = CoinProche(q, p);
    if (cote != nullptr)
        *cote = CoteProche(q, p);
    TDessin* dessin = GetDessin();
    if (dessin == nullptr)
        return;
    // The pen is saved here and put back after the outline, so that whatever is drawn next does
    // not inherit the selection colour.
    const uint32_t type = dessin->GetTypeLigne();
    const int32_t epaisseur = dessin->GetEpaisseur();
    const uint32_t couleur = dessin->GetCouleur();
    if (selection)
        dessin->SelectPen(0, 0, kiv::database::GetServicesTrace().CouleurSelection());
    DessinerContour(q);
    if (selection)
        dessin->SelectPen(int32_t(type), epaisseur, couleur);
}

// Resetting the count cancels the click: the next press is click 1 again. For the drag tools it
// also makes UseMouseUp false, so the release of this same press is not taken as click 2.
int16_t FonctionClipAcc2::Do1() {
    FonctionT::Do1();
    if (fAccID == 0) {
        fNbClics = 0;
        if (fDoc != nullptr)
            fDoc->AfficheMessageSon(kSonErreur, "%s", GetKivMessage(kMessageSansCible));
    }
    return 0;
}

// On success the target comes back locked and the caller must unlock the base; on failure that has
// already been done here. The outline is checked before the history is touched, so a target
// without a usable clip keeps its history.
Accessoire2D* FonctionClipAcc2::Ouvrir(uint32_t id, bool avecClip, bool fit) {
    if (fBase == nullptr)
        return nullptr;
    fBase->ReserveData();
    Accessoire2D* a = Cible(id);
    XPoint3 q[kNb];
    if (a == nullptr || (avecClip && !Points(*a, q))) {
        fBase->Unlock();
        return nullptr;
    }
    if (HistoriqueContraire(*a, fit)) {
        if (TDessin* dessin = GetDessin())
            kiv::database::EffaceUneFamille(*a, dessin);
        EffacerHistorique(*a);
    }
    return a;
}

// Expects a target that already has a four-point clip, as Ouvrir guarantees with `avecClip`,
// because the clip pointer is not tested here. The caller keeps the lock and releases it
// afterwards.
void FonctionClipAcc2::Enregistrer(Accessoire2D& a, const XPoint3* q) {
    if (!IsCoherent(q))
        return;
    // Erasing comes before SetPt, while the element still holds the outline it was drawn with. The
    // bounding box is recomputed once the new corners are in, before the drawing is traced again.
    TDessin* dessin = GetDessin();
    if (dessin != nullptr)
        kiv::database::EffaceUneFamille(a, dessin);
    ClipAccessoire2D* clip = a.GetClipAccessoire2D();
    for (uint32_t i = 0; i < kNb; ++i)
        clip->SetPt(i, q[i]);
    a.Modified();
    a.CalculEncombrement();
    if (dessin != nullptr)
        kiv::database::TraceUneFamille(a, dessin);
    RedessinerVue(fVue, fDoc);
}

// ---------------------------------------------------------------------------
// 2101: a rectangular clip

FonctionAddClipAccessoire2D::FonctionAddClipAccessoire2D() {
    fCommande = 2101;
    fNbClicsVoulus = 3;
}

void FonctionAddClipAccessoire2D::Reticule(XPoint3& curseur) {
    // Clicks 1 and 2 need just the cross. From then on the rectangle runs from click 2 to the
    // cursor, built by the same RectangleClip that Do uses, so the preview matches the clip that
    // will be stored.
    if (GetNbClics() < 2) {
        Fonction::Reticule(curseur);
        return;
    }
    TDessin* dessin = GetDessin();
    if (dessin == nullptr || fBase == nullptr)
        return;
    XPoint3 p, q = curseur;
    GetPntC(2).GetPt(&p, fBase);
    GetLastPntC().GetPt(&q, fBase);
    fBase->Unlock();
    XPoint3 coins[kNb];
    RectangleClip(p, q, coins);
    dessin->StartPath();
    dessin->DrawPLine(coins, int32_t(kNb), true);
    dessin->EndPath();
}

int16_t FonctionAddClipAccessoire2D::Do() {
    // This clears the counter alone; the captured points stay in fClics and are read just below.
    // Doing it first leaves the tool ready for a new operation whichever way the method returns.
    fNbClics = 0;
    if (fBase == nullptr)
        return -1;
    XPoint3 p1, p2, p3;
    GetPntC(1).GetPt(&p1, fBase);
    GetPntC(2).GetPt(&p2, fBase);
    GetPntC(3).GetPt(&p3, fBase);
    fBase->Unlock();
    ElemBase* e = ChercherUn(fBase, &p1, Rayon(fDoc, GetDessin()), kChoisissables, Acc2DSeul);
    if (e == nullptr || e->GetType() != ElemType::kAccessoire2D) {
        fBase->Unlock();
        return -1;
    }
    // The id outlives the unlocking below, while the pointer does not; the element is fetched
    // again by id after the undo snapshot and again after it has been enlarged.
    const uint32_t id = e->GetID();
    XPoint3 coins[kNb];
    RectangleClip(p2, p3, coins);
    TDessin* dessin = GetDessin();
    auto* a = static_cast<Accessoire2D*>(e);
    if (dessin != nullptr)
        kiv::database::EffaceUneFamille(*a, dessin);
    fBase->Unlock();
    fBase->ReserveData();
    a = static_cast<Accessoire2D*>(fBase->GetElem(id));
    if (HistoriqueContraire(*a, false))
        EffacerHistorique(*a);
    const bool clippe = a->Is(Accessoire2D::kClip) && a->GetClipAccessoire2D() != nullptr;
    bool pret = clippe;
    // An insert without a clip has no space for one, so the element must grow. The history
    // occupies its tail: with a size of 400 and a history starting at 340, the last 60 bytes must
    // stay behind the inserted room. The element is unlocked before it grows and its address is
    // taken afresh afterwards.
    if (!clippe) {
        // Room for the outline in front of the history.
        const uint32_t historique = a->HasHistorique() ? a->GetTaille() - uint32_t(a->GetHistoriquePos()) : 0;
        fBase->Unlock();
        pret = fBase->AgrandirElement(id, int32_t(sizeof(ClipAccessoire2D)), historique) == 0;
        a = static_cast<Accessoire2D*>(fBase->GetElem(id));
        if (pret) {
            a->FlagON(Accessoire2D::kClip);
            ::new (static_cast<void*>(a->GetClipAccessoire2D())) ClipAccessoire2D();
        }
    }
    // If the room could not be obtained, the outline is left out, but the drawing is still traced
    // below because it was erased earlier.
    if (pret) {
        a->FlagON(Accessoire2D::kClip);
        a->GetClipAccessoire2D()->IClipAccessoire2D(kNb, coins);
        a->Modified();
        a->CalculEncombrement();
    }
    if (dessin != nullptr)
        kiv::database::TraceUneFamille(*a, dessin);
    fBase->Unlock();
    RedessinerVue(fVue, fDoc);
    return 0;
}

// ---------------------------------------------------------------------------
// 2108: one corner

FonctionMoveCoinClipAcc2::FonctionMoveCoinClipAcc2() {
    fCommande = 2108;
    fNbClicsVoulus = 2;
    // With this flag the press is click 1 and the release is click 2, so Do runs when the button
    // is let go.
    fSurRelache = 1;
}

void FonctionMoveCoinClipAcc2::Reticule(XPoint3& curseur) {
    if (GetNbClics() == 0) {
        Fonction::Reticule(curseur);
        Survoler(curseur, true, &fCoin, nullptr);
        return;
    }
    // fCoin was last set while hovering and is not updated during the drag, so the same corner
    // follows the cursor even when it passes nearer to another one.
    XPoint3 q[kNb];
    if (!Contour(fAccID, q))
        return;
    XPoint3 r[kNb] = {q[0], q[1], q[2], q[3]};
    r[Borne(fCoin)] = PointCurseur(curseur);
    DessinerContour(IsCoherent(r) ? r : q);
}

int16_t FonctionMoveCoinClipAcc2::Do() {
    fNbClics = 0;
    // The target is taken and cleared before the edit, so a failed edit leaves no target behind
    // either; the next hover has to find one.
    const uint32_t id = fAccID;
    fAccID = 0;
    Accessoire2D* a = Ouvrir(id, true, false);
    if (a == nullptr)
        return -1;
    XPoint3 q[kNb], m;
    Points(*a, q);
    GetPntC(2).GetPt(&m, fBase);
    q[Borne(fCoin)] = m;
    Enregistrer(*a, q);
    fBase->Unlock();
    return 0;
}

// ---------------------------------------------------------------------------
// 2107: one side

FonctionMoveCoteClipAcc2::FonctionMoveCoteClipAcc2() {
    fCommande = 2107;
    fNbClicsVoulus = 2;
    fSurRelache = 1;
}

// Builds the line through m parallel to the side and drops both ends onto it at right angles. With
// corners (0,0), (10,0), (10,10), (0,10), side 1 and m = (14,3), the line is x = 14 and the ends
// become (14,0) and (14,10); where m lies along the side has no effect. The line is set up before
// either corner changes, since its direction comes from both.
void FonctionMoveCoteClipAcc2::DeplacerCote(XPoint3* q, int32_t i, const XPoint3& m) {
    const int32_t a = Borne(i), b = (a + 1) % int32_t(kNb);
    XDroiteInfinie ligne;
    ligne.Init(m, q[b] - q[a]);
    q[a] = ligne.PlusProche(q[a]);
    q[b] = ligne.PlusProche(q[b]);
}

void FonctionMoveCoteClipAcc2::Reticule(XPoint3& curseur) {
    if (GetNbClics() == 0) {
        Fonction::Reticule(curseur);
        Survoler(curseur, true, nullptr, &fCote);
        return;
    }
    XPoint3 q[kNb];
    if (!Contour(fAccID, q))
        return;
    XPoint3 r[kNb];
    Apercu(q, fCote, PointCurseur(curseur), r);
    DessinerContour(r);
}

// r must be a different array from q: the move is tried in r, and q is the copy it is restored
// from when the result is not coherent.
void FonctionMoveCoteClipAcc2::Apercu(const XPoint3* q, int32_t i, const XPoint3& m, XPoint3* r) {
    for (uint32_t k = 0; k < kNb; ++k)
        r[k] = q[k];
    DeplacerCote(r, i, m);
    if (!IsCoherent(r))
        for (uint32_t k = 0; k < kNb; ++k)
            r[k] = q[k];
}

int16_t FonctionMoveCoteClipAcc2::Do() {
    fNbClics = 0;
    const uint32_t id = fAccID;
    fAccID = 0;
    Accessoire2D* a = Ouvrir(id, true, false);
    if (a == nullptr)
        return -1;
    XPoint3 q[kNb], m;
    Points(*a, q);
    GetPntC(2).GetPt(&m, fBase);
    // Uses the same move as Apercu, and Enregistrer applies the same coherence test, so the
    // release stores the outline the rubber band showed.
    DeplacerCote(q, fCote, m);
    Enregistrer(*a, q);
    fBase->Unlock();
    return 0;
}

// ---------------------------------------------------------------------------
// 2102: the whole clip, or a corner with Option

FonctionMoveClipAccessoire2D::FonctionMoveClipAccessoire2D() {
    fCommande = 2102;
    fNbClicsVoulus = 2;
    fSurRelache = 1;
}

void FonctionMoveClipAccessoire2D::Reticule(XPoint3& curseur) {
    if (GetNbClics() == 0) {
        Fonction::Reticule(curseur);
        // The key is read while hovering and not after the press, so pressing or releasing it
        // during the drag does not switch between moving the clip and moving a corner. The nearest
        // corner is noted in both modes, ready in case the key is down at the press.
        fModeCoin = IsKivOptionKeyDown();
        Survoler(curseur, false, &fCoin, nullptr);
        return;
    }
    XPoint3 q[kNb];
    if (!Contour(fAccID, q))
        return;
    const XPoint3 m = PointCurseur(curseur);
    XPoint3 r[kNb] = {q[0], q[1], q[2], q[3]};
    if (fModeCoin) {
        r[Borne(fCoin)] = m;
        DessinerContour(IsCoherent(r) ? r : q);
        return;
    }
    XPoint3 p1;
    GetPntC(1).GetPt(&p1, fBase);
    fBase->Unlock();
    // The move is the difference between press and cursor, not the cursor position itself: a press
    // at (5,5) and a cursor at (8,1) give (3,-4), taking corner (10,0) to (13,-4). The shape is
    // unchanged by this, so the preview needs no coherence test, and the old outline is drawn
    // beside the new one.
    const XVecteur3 v = m - p1;
    for (XPoint3& p : r)
        p = p + v;
    DessinerContour(r);
    DessinerContour(q);
}

int16_t FonctionMoveClipAccessoire2D::Do() {
    fNbClics = 0;
    const uint32_t id = fAccID;
    fAccID = 0;
    Accessoire2D* a = Ouvrir(id, true, false);
    if (a == nullptr)
        return -1;
    XPoint3 q[kNb], p1, p2;
    Points(*a, q);
    GetPntC(1).GetPt(&p1, fBase);
    GetPntC(2).GetPt(&p2, fBase);
    // Corner mode uses the release point itself, while the whole clip uses the distance from press
    // to release.
    if (fModeCoin) {
        q[Borne(fCoin)] = p2;
        Enregistrer(*a, q);
    } else {
        const XVecteur3 v = p2 - p1;
        for (XPoint3& p : q)
            p = p + v;
        Enregistrer(*a, q);
    }
    fBase->Unlock();
    return 0;
}

// ---------------------------------------------------------------------------
// 2103: the scale fitted to the clip

FonctionFitToClipAccessoire2D::FonctionFitToClipAccessoire2D() {
    fCommande = 2103;
    fNbClicsVoulus = 1;
}

void FonctionFitToClipAccessoire2D::Reticule(XPoint3& curseur) {
    Fonction::Reticule(curseur);
    // Hovering stops once the click is taken, so the target is the drawing last noted before it.
    if (GetNbClics() == 0)
        Survoler(curseur, false, nullptr, nullptr);
}

int16_t FonctionFitToClipAccessoire2D::Do() {
    fNbClics = 0;
    if (fBase == nullptr)
        return -1;
    fBase->ReserveData();
    // An fAccID of 0 is rejected by Cible too, so a click without a target ends here with -1.
    Accessoire2D* a = Cible(fAccID);
    if (a == nullptr) {
        fBase->Unlock();
        return -1;
    }
    TDessin* dessin = GetDessin();
    if (dessin != nullptr)
        kiv::database::EffaceUneFamille(*a, dessin);
    XPoint3 q[kNb];
    // Stays -1 when there is no usable outline; the drawing is then traced again as it was, since
    // it has already been erased.
    int16_t r = -1;
    // Without an outline of four points there is nothing to fit into, and
    // the history stays.
    if (Points(*a, q)) {
        if (HistoriqueContraire(*a, true))
            EffacerHistorique(*a);
        r = a->FitToClip();
        a->CalculEncombrement();
    }
    if (dessin != nullptr)
        kiv::database::TraceUneFamille(*a, dessin);
    fBase->Unlock();
    RedessinerVue(fVue, fDoc);
    return r;
}

// ---------------------------------------------------------------------------
// 2104: sliding inside the clip

FonctionMoveInClipAccessoire2D::FonctionMoveInClipAccessoire2D() {
    fCommande = 2104;
    // The second click may fall on the same raw point as the first, which a double click needs.
    // Releases are not clicks here: the slide is made of two separate presses.
    fMemePoint = 1;
    fSurRelache = 0;
}

int16_t FonctionMoveInClipAccessoire2D::Do0() {
    // The click's step without its mark.
    switch (fNbClics) {
        case 1: return Do1();
        case 2: return Do2();
        default: return 0;
    }
}

int16_t FonctionMoveInClipAccessoire2D::Do1() {
    FonctionT::Do1();
    // Forgets the previous operation's target. Finding none is not an error for this tool, as Do
    // then places a new fitted drawing.
    fAccID = 0;
    if (fBase == nullptr)
        return 0;
    const PntC c = GetPntC(1);
    ElemBase* e = c.GetId1() != 0 ? fBase->GetElem(c.GetId1()) : nullptr;
    // The element named by the captured point is preferred, provided it carries all the bits of
    // kChoisissables. Otherwise the base is unlocked and a search is made within the snap radius
    // of the clicked point.
    if (e != nullptr && !e->Is(ElemFlag::kMort) && e->GetType() == ElemType::kAccessoire2D &&
        (e->GetFlags() & kChoisissables) == kChoisissables) {
        fAccID = e->GetID();
    } else {
        fBase->Unlock();
        XPoint3 p;
        GetPnt3(&p, 1);
        e = ChercherUn(fBase, &p, Rayon(fDoc, GetDessin()), kChoisissables, Acc2DSeul);
        if (e != nullptr && e->GetType() == ElemType::kAccessoire2D)
            fAccID = e->GetID();
    }
    fBase->Unlock();
    return 0;
}

bool FonctionMoveInClipAccessoire2D::ReticuleGlisse(const XPoint3& curseur) {
    TDessin* dessin = GetDessin();
    if (dessin == nullptr || fBase == nullptr)
        return false;
    Accessoire2D* a = InsertVivant(fBase, fAccID);
    if (a == nullptr) {
        fBase->Unlock();
        return false;
    }
    // Click 1, the cursor and the two corners of the bounding box are converted to pixels in one
    // call. What is needed from the element is read before the unlock.
    XPoint3 pts[4];
    GetPntC(1).GetPt(&pts[0], fBase);
    pts[1] = curseur;
    GetLastPntC().GetPt(&pts[1], fBase);
    a->GetEncombrement(&pts[2], &pts[3]);
    const QRegion clip = GetClipRgn(*a, *dessin);
    fBase->Unlock();
    DevPointReel d[4];
    if (dessin->User3ToDeviceCoord(pts, d, 4) != 0 || clip.isEmpty())
        return false;
    const QPoint debut(int(std::lround(d[0].x)), int(std::lround(d[0].y)));
    const QPoint ici(int(std::lround(d[1].x)), int(std::lround(d[1].y)));
    // The box's device rectangle without its edges, where the clip's own
    // outline is drawn: the outline stays and only the drawing slides.
    const QRect boite = QRect(QPoint(int(std::floor(std::fmin(d[2].x, d[3].x))), int(std::floor(std::fmin(d[2].y, d[3].y)))),
                              QPoint(int(std::ceil(std::fmax(d[2].x, d[3].x))), int(std::ceil(std::fmax(d[2].y, d[3].y)))))
                            .adjusted(1, 1, -1, -1);
    // The clip region without its top row and left column, where its
    // outline is drawn.
    const QRegion masque = clip.intersected(clip.translated(1, 1));
    // The offset is cursor minus click 1: from (100,80) to (112,75) it is (12,-5). Box corners at
    // x = 40.3 and 10.6 are ordered and widened to 10 and 41, then trimmed to 11 and 40; a clip
    // covering columns 10 to 19 gives a mask of 11 to 19.
    return dessin->CopieImageVue(boite, ici - debut, masque);
}

void FonctionMoveInClipAccessoire2D::Reticule(XPoint3& curseur) {
    if (fAccID == 0 || GetNbClics() == 0) {
        FoncPoseDrawingFit::Reticule(curseur);
        return;
    }
    // When the picture cannot be slid, for instance because the clip region is empty, a line from
    // click 1 still shows the move.
    if (!ReticuleGlisse(curseur))
        TraitDepuisClic1(curseur);
}

int16_t FonctionMoveInClipAccessoire2D::Do() {
    if (fBase == nullptr) {
        fNbClics = 0;
        return -1;
    }
    XPoint3 p1, p2;
    GetPntC(1).GetPt(&p1, fBase);
    GetPntC(2).GetPt(&p2, fBase);
    fBase->Unlock();
    const bool doubleClic = DoubleClick();
    // Stepping the count back from 2 to 1 keeps click 1 and makes the next click the second one
    // again. The double click is ruled out first, because its two points may coincide as well.
    if (!doubleClic && p1 == p2) {
        // No move yet: the tool waits for another second click.
        --fNbClics;
        return 0;
    }
    fNbClics = 0;
    if (fAccID == 0) {
        Ajouter(CalculNewDrawing(GetPntC(2)));
        fAccID = 0;
        return 0;
    }
    const uint32_t id = fAccID;
    fAccID = 0;
    fBase->ReserveData();
    Accessoire2D* a = InsertVivant(fBase, id);
    if (a == nullptr) {
        fBase->Unlock();
        return -1;
    }
    TDessin* dessin = GetDessin();
    if (dessin != nullptr)
        kiv::database::EffaceUneFamille(*a, dessin);
    // The base is unlocked before Edit runs, and the insert is looked up by id again before and
    // after it. A null after the edit means there is nothing left to trace.
    if (doubleClic) {
        fBase->Unlock();
        a = InsertVivant(fBase, id);
        if (a != nullptr)
            a->Edit(fDoc);
        a = InsertVivant(fBase, id);
    } else {
        // Just a kDansRectangle history is dropped here; another one is kept and replayed after
        // the move.
        if (HistoriqueContraire(*a, false))
            EffacerHistorique(*a);
        TMatrice4 m;
        m.Identite();
        // The slide stays in the plane: p1 = (20,30) and p2 = (25,28) give a translation of
        // (5,-2,0).
        m.SetTranslate(p2.x - p1.x, p2.y - p1.y, 0.0);
        // kClipFixe is raised just around ModifierElem, so that the contents move while the
        // outline stays. It must come off again, or later moves of the insert would leave its clip
        // behind.
        a->FlagON(Accessoire2D::kClipFixe);
        a->ModifierElem(&m, 0);
        a->FlagOFF(Accessoire2D::kClipFixe);
        if (a->HasHistorique())
            a->ExecuteHistos();
        a->CalculEncombrement();
    }
    if (a != nullptr && dessin != nullptr)
        kiv::database::TraceUneFamille(*a, dessin);
    fBase->Unlock();
    RedessinerVue(fVue, fDoc);
    return 0;
}
