/*
 * Aims a 3D view and draws through it: points are projected, segments are cut by a mask list, and
 * the result goes to the 2D layers underneath. Choosing a viewpoint slot builds its projection,
 * then the masks from the visible window and the scale; the drawing calls afterwards read only
 * fProj and fMasque, so these two must stay in step. CoteBDD and CotePers are adapters by which
 * the database and the perspective results draw into the same context. A file-wide pointer names
 * the context that takes short text output between BeginDrawing and EndDrawing, and
 * InstallerDessin registers the functions other modules reach a context by.
 */
#include "views/TDessin.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/ProcDessin.h"
#include "elements/Contour.h"
#include "foundation/Chaine.h"
#include "geometry/Plan.h"
#include "geometry/PtVecBDD.h"
#include "geometry/Rect2.h"
#include "perspective/Attribut.h"
#include "perspective/CoupSeg.h"
#include "perspective/EqListe.h"
#include "perspective/PrmPers.h"
#include "platform/MacRoman.h"
#include "platform/MiseEnPageTexte.h"
#include "views/AffichageGL.h"
#include "views/InterfaceGL.h"
#include "views/ProcDessinGL.h"
#include "views/SurfaceDessin.h"

namespace {

// Every slot starts aimed from this observer at this target, at 1/5000.
const XPoint3 kCibleDefaut(0.0, 0.0, 100000.0);
// Seen from here the default target lies at (-1000000, 1000000, -1000000), so the line of sight
// drops equally along the three axes.
const XPoint3 kObsDefaut(1000000.0, -1000000.0, 1100000.0);
constexpr int32_t kDenDefaut = 5000;
// Slots 5 and 6 look horizontally along +X and +Y.
const XPoint3 kObsSlot5(-1000.0, 0.0, 100000.0);
const XPoint3 kObsSlot6(0.0, -1000.0, 100000.0);

}  // namespace

TDessin::TDessin() {
    for (int i = 0; i < kNbListes; ++i) {
        // The lists are built in place in fStockage, memory this object holds itself. They are
        // never passed to delete; the destructor has to call ~EqListe on each of them.
        fListes[i] = new (fStockage[i]) EqListe();
        fListes[i]->SetTaille(kTailleListe);
    }
    const Photo defaut(kCibleDefaut, kObsDefaut, 1, kDenDefaut, XPoint2(0.0, 0.0));
    for (Photo& p : fPhotos)
        p = defaut;
    // Only the observer is replaced. The target and the 1/5000 scale stay those of the default,
    // and as observer and target share z = 100000 the line of sight is level.
    fPhotos[5].SetObs(kObsSlot5);
    fPhotos[6].SetObs(kObsSlot6);
    fIndexPhoto = 0;
    // Selecting slot 0 gives the context its first projection, before the visitors are made and
    // handed over.
    SelectPhoto(0u);
    fProcEcran = std::make_unique<ProcDessin>(this, 1);
    // The OpenGL visitors only record calls when asked: they are made with
    // the context, whether or not OpenGL turns out to be available.
    fProcLignesGL = std::make_unique<ProcDessinGLS>(this, 1);
    fProcOmbreGL = std::make_unique<ProcDessinGL>(this, 2);
    SetProcDessins(fProcEcran.get(), fProcLignesGL.get(), fProcOmbreGL.get());
    fGreenChange = 1;
}

TDessin::~TDessin() {
    // Without this the text output would keep pointing at a destroyed context, and the next
    // DessinerHex would draw through it.
    if (kiv::views::GetSortieTexte() == this)
        kiv::views::DessinerHex(nullptr);
    // The visitors are owned by members, which are destroyed before the base classes. The base is
    // given null pointers first, so that it holds none to a deleted visitor.
    SetProcDessins(nullptr, nullptr, nullptr);
    // fMasque points at one of the lists destroyed just below and owns nothing, so it is cleared
    // before them.
    fMasque = nullptr;
    for (EqListe*& l : fListes) {
        l->~EqListe();
        l = nullptr;
    }
}

// --- projection and work plane ------------------------------------------------------

void TDessin::SetProj(Projection* p) {
    (void)fProj.release();
    fProj.reset(p);
}

// With no projection the context behaves as a plan view: z is dropped, so (3, 4, 7) gives (3, 4).
// The other fallbacks agree with this, using a horizontal plane through the origin with its normal
// along +Z.
XPoint2 TDessin::Projette(const XPoint3& p) {
    return fProj != nullptr ? fProj->Projette(p) : XPoint2(p.x, p.y);
}

bool TDessin::IsProjVerticale() {
    return fProj != nullptr && fProj->IsVerticale();
}

int16_t TDessin::GetTypeProj() {
    return fProj != nullptr ? static_cast<int16_t>(fProj->GetType())
                            : static_cast<int16_t>(Projection::kRien);
}

XPoint3 TDessin::GetObsClic() {
    return fProj != nullptr ? fProj->GetObsClic() : XPoint3(0.0, 0.0, 0.0);
}

void TDessin::GetPlanTravail(XPoint3& origine, XVecteur3& normale) {
    if (fProj != nullptr) {
        fProj->GetPlanTravail(origine, normale);
    } else {
        origine = XPoint3(0.0, 0.0, 0.0);
        normale = XVecteur3(0.0, 0.0, 1.0);
    }
}

void TDessin::GetPlanTravail(PlanProj& plan) {
    if (fProj != nullptr)
        fProj->GetPlanTravail(plan);
    else
        plan.Init();
}

void TDessin::GetPlanTravail(XPlan& plan) {
    if (fProj != nullptr)
        fProj->GetPlanTravail(plan);
    else
        plan.Init(XPoint3(0.0, 0.0, 0.0), XVecteur3(0.0, 0.0, 1.0));
}

void TDessin::GetPlanProj(XPoint3& origine, XVecteur3& normale) {
    if (fProj != nullptr) {
        fProj->GetPlanProj(origine, normale);
    } else {
        origine = XPoint3(0.0, 0.0, 0.0);
        normale = XVecteur3(0.0, 0.0, 1.0);
    }
}

void TDessin::SetPlanTravail(const XPoint3& origine, const XVecteur3& normale) {
    if (fProj != nullptr)
        fProj->InitTravail(origine, normale);
    fGreenChange = 1;
}

void TDessin::ResetPalGreen() {
    if (GetProprietaire() != nullptr)
        GetProprietaire()->ResetPalGreen();
}

// Remembers the present work plane in fOldGreen, from which PermuteGreen takes it back.
void TDessin::ChangeOldGreen() {
    ResetPalGreen();
    GetPlanTravail(fOldGreen);
}

// Swaps the work plane with the remembered one, so a second call restores the first state. The
// current plane is copied before InitTravail replaces it.
void TDessin::PermuteGreen() {
    if (fProj == nullptr)
        return;
    const PlanProj courant = fProj->GetPlanTravail();
    fProj->InitTravail(fOldGreen);
    fOldGreen = courant;
}

// --- viewpoints ------------------------------------------------------------------------

Photo TDessin::GetPhoto(uint32_t n) const {
    // An unknown slot number gives slot 0, whereas SetPhoto ignores it.
    return fPhotos[n < kNbPhotos ? n : 0];
}

// Only the stored viewpoint changes; the view on screen follows when the slot is selected.
void TDessin::SetPhoto(uint32_t n, const Photo& photo) {
    if (n < kNbPhotos)
        fPhotos[n] = photo;
}

// Copies the scale now in force into the current slot. It is called after the scale was changed
// directly in TDessin2D, since that path does not update the slot as TDessin::SetScale does.
void TDessin::SetPhotoScale() {
    XPoint2 origine;
    int32_t num = 1;
    int32_t den = 1;
    TDessin2D::GetEchelle(&origine, &num, &den);
    Photo& p = fPhotos[fIndexPhoto];
    p.SetOrigine(origine);
    p.SetEchelle(num, den);
}

void TDessin::InitProjectionPhoto(int32_t n, const Photo& photo) {
    // There is no slot beyond the seventh: such a call changes nothing.
    if (n < 0 || n >= kNbPhotos)
        return;
    const uint32_t slot = static_cast<uint32_t>(n);
    fIndexPhoto = slot;
    fPhotos[slot] = photo;
    // Slot 3 is the cut view and slot 4 the section view. The type must be set before
    // MiseAJourClipVol is called, because ConstruitMasques chooses the mask list by it.
    fTypeClip = slot == 3 ? kClipCoupe : (slot == 4 ? kClipSection : kClipAucun);

    // The work plane survives the change of view.
    XPlan travail(XPoint3(0.0, 0.0, 0.0), XVecteur3(0.0, 0.0, 1.0));
    if (fProj != nullptr)
        fProj->GetPlanTravail(travail);
    std::unique_ptr<Projection> nouvelle = fPhotos[slot].InitProjection(slot, travail);
    // If no projection could be made the former one stays in use. Otherwise the former one moves
    // to fOldProj, which deletes whatever it held before.
    if (nouvelle != nullptr) {
        fOldProj = std::move(fProj);
        fProj = std::move(nouvelle);
    }
    MiseAJourClipVol();
    const Photo& p = fPhotos[slot];
    const XPoint2 origine = p.GetOrigine();
    SetScale(&origine, p.GetNumerateur(), p.GetDenominateur(), 0);
}

void TDessin::SelectPhoto(int16_t n, const Photo& photo) {
    if (n < 0 || n >= kNbPhotos)
        return;
    // The copy is needed because SelectPhoto(uint32_t) passes a reference to the slot itself. The
    // mask rebuild inside InitProjectionPhoto goes through SetScale, which writes the scale then
    // in force into that slot; reading photo afterwards would give the scale of the view being
    // left.
    const Photo copie = photo;
    InitProjectionPhoto(n, copie);
    const XPoint2 origine = copie.GetOrigine();
    SetScale(&origine, copie.GetNumerateur(), copie.GetDenominateur(), 1);
    if (fProj != nullptr)
        fProj->NProj(copie.GetObs(), copie.GetCible());
}

void TDessin::SelectPhoto(uint32_t n) {
    if (n < kNbPhotos)
        SelectPhoto(static_cast<int16_t>(n), fPhotos[n]);
}

// Re-aims the current view and records the new aim and scale in its slot. Slot 0 is left alone, as
// is a context without a projection.
void TDessin::ResetPhoto(const XPoint3& cible, const XPoint3& observateur) {
    if (fIndexPhoto == 0 || fProj == nullptr)
        return;
    fProj->NProj(observateur, cible);
    Photo& p = fPhotos[fIndexPhoto];
    p.SetCible(cible);
    p.SetObs(observateur);
    SetPhotoScale();
}

void TDessin::SetAutoScale(BaseDD* base) {
    if (base == nullptr)
        return;
    Rect2 r;
    bool premier = true;
    const uint32_t n = base->GetNbElem();
    for (uint32_t i = 1; i <= n; ++i) {
        // Elements are numbered from 1 to n inclusive. Missing ones, those not displayed and those
        // that have a father or a mother are passed over, as are those giving no extent.
        ElemBase* e = base->GetElem(i);
        if (e == nullptr || !e->Is(ElemFlag::kAffichage) || e->GetIDPere() != 0 ||
            e->GetIDMere() != 0)
            continue;
        XPoint3 lo;
        XPoint3 hi;
        if (e->GetEncombrement(&lo, &hi) == 0)
            continue;
        // The bits of k choose the corner: k = 5 takes hi.x, lo.y and hi.z. All eight are
        // projected because in an oblique view any of them may be the outermost.
        for (int k = 0; k < 8; ++k) {
            const XPoint3 coin((k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z);
            const XPoint2 q = Projette(coin);
            if (premier) {
                // The first point starts the rectangle, so that the origin does not count as part
                // of the drawing when the elements lie far from it.
                r.IRect2(&q, &q);
                premier = false;
            } else {
                r.AddPnt2(&q);
            }
        }
    }
    base->Unlock();
    // A negative inset widens the rectangle by a twentieth on each side: x from 0 to 100 becomes
    // -5 to 105.
    r.InsetRect2(-0.05 * (r.xMax - r.xMin), -0.05 * (r.yMax - r.yMin));
    const XPoint2 bas(r.xMin, r.yMin);
    const XPoint2 haut(r.xMax, r.yMax);
    if (TDessin2D::SetScale(&bas, &haut, 1) == 0)
        SetPhotoScale();
}

// --- scale and masks ---------------------------------------------------------------------

int16_t TDessin::SetScale(const XPoint2* origine, int32_t num, int32_t den, unsigned char garder) {
    XPoint2 o;
    int32_t n = 1;
    int32_t d = 1;
    TDessin2D::GetEchelle(&o, &n, &d);
    if (origine == nullptr)
        origine = &o;
    // An unchanged scale is skipped only while masks exist. A null fMasque therefore forces the
    // rebuild even when origin and scale are the same.
    if (fMasque != nullptr && origine->x == o.x && origine->y == o.y && num == n && den == d) {
        // Nothing to rebuild; asked to, the scale is still kept as the previous one.
        if (garder)
            TDessin2D::SetScale(origine, num, den, garder);
        return 0;
    }
    // A refused scale returns its code before the slot or the masks are touched, so both still
    // match the former scale.
    const int16_t code = TDessin2D::SetScale(origine, num, den, garder);
    if (code != 0)
        return code;
    Photo& p = fPhotos[fIndexPhoto];
    p.SetEchelle(num, den);
    p.SetOrigine(*origine);
    if (fProj == nullptr)
        return 0;
    // The scale is already set and stored at this point; a non-zero code from here means only that
    // the masks were not built.
    return ConstruitMasques();
}

void TDessin::MiseAJourClipVol() {
    fNewClip = 1;
    // Clearing the mask defeats the shortcut in SetScale, which is then called with the scale
    // already in force for the sake of the rebuild alone.
    fMasque = nullptr;
    XPoint2 o;
    int32_t n = 1;
    int32_t d = 1;
    TDessin2D::GetEchelle(&o, &n, &d);
    SetScale(&o, n, d, 0);
}

int16_t TDessin::ConstruitMasques() {
    const Rect2& v = GetVisible();
    // A window with neither width nor height encloses no volume. The function leaves before
    // touching the lists, and fMasque keeps its value.
    if (v.xMax - v.xMin == 0.0 && v.yMax - v.yMin == 0.0)
        return 1;
    // The corners go round the window in order, as the outline of a polygon, and are then taken
    // back into space to form the base of the clip volume.
    const XPoint2 coins[4] = {XPoint2(v.xMin, v.yMin), XPoint2(v.xMax, v.yMin),
                              XPoint2(v.xMax, v.yMax), XPoint2(v.xMin, v.yMax)};
    for (int i = 0; i < 4; ++i)
        fCoinsFenetre[i] = fProj->DeProjette(coins[i]);
    fClipVol.Init(fCoinsFenetre, 4);
    const PVec3 obs = fProj->GetObs();

    for (EqListe* l : fListes) {
        l->Init(kTailleListe, kCA);
        l->AjouteFixe(kPA);
    }

    // A faces down one unit above the work plane, B up one unit below it.
    XPoint3 o;
    XVecteur3 normale;
    GetPlanTravail(o, normale);
    XPlan dessous(o, normale);
    dessous.Ecarter(-1.0);
    XPlan dessus(o, -normale);
    dessus.Ecarter(-1.0);
    // The cut list gets the upper plane only, the section list both. With a horizontal work plane
    // at z = 300 they lie at 301 and 299, and the section is the layer two units thick between
    // them.
    fListes[kListeCoupe]->AjouteFac(1, &dessus);
    fListes[kListeSection]->AjouteFac(1, &dessus);
    fListes[kListeSection]->AjouteFac(1, &dessous);

    // What lies outside the window's volume is hidden in the plain and the cut views.
    fClipVol.SetClip();
    fClipVol.CalculEqV(*fListes[kListeClipVol], obs);
    fClipVol.CalculEqV(*fListes[kListeCoupe], obs);

    // All three lists are filled whatever the view type, because DrawSegTrav uses the window's
    // list in the cut and section views too.
    fMasque = fTypeClip == kClipCoupe     ? fListes[kListeCoupe]
              : fTypeClip == kClipSection ? fListes[kListeSection]
                                          : fListes[kListeClipVol];
    fNewClip = 1;
    return 0;
}

void TDessin::InitPrmPers() {
    if (fPrmPers == nullptr) {
        // The parameters are created at the first call and kept. If memory runs out fPrmPers stays
        // null, so callers must test it.
        fPrmPers.reset(new (std::nothrow) PrmPers());
        if (fPrmPers == nullptr)
            return;
        fPrmPers->Init();
    }
    XPlan plan;
    GetPlanTravail(plan);
    plan.Inverser();
    PrmCoupe& coupe = fPrmPers->GetCoupe();
    // The cut is reset each time, so that one left by a cut or section view does not carry over
    // into a plain view.
    coupe.Init();
    if (fTypeClip == kClipCoupe)
        coupe.InitCoupe(plan);
    else if (fTypeClip == kClipSection)
        coupe.InitSection(plan);
}

// --- projected primitives ------------------------------------------------------------------

void TDessin::MoveTo(const XPoint3& p) {
    const XPoint2 q = Projette(p);
    MoveTo2(q.x, q.y, 1);
}

void TDessin::LineTo(const XPoint3& p) {
    const XPoint2 q = Projette(p);
    LineTo2(q.x, q.y);
}

void TDessin::DrawImage(const XPoint3& a, const XPoint3& b, int32_t max, unsigned char forcer) {
    XPoint2* image = fImage;
    int32_t n = 2;
    if (fProj != nullptr) {
        // One segment may project to several points, or to none. They are gathered in fImage, a
        // buffer shared by all calls, hence the cap on max.
        n = fProj->Projetter(a, b, image, std::min(max, kMaxPointsImage));
    } else {
        image[0] = XPoint2(a.x, a.y);
        image[1] = XPoint2(b.x, b.y);
    }
    if (n < 1)
        return;
    MoveTo2(image[0].x, image[0].y, forcer);
    for (int32_t i = 1; i < n; ++i)
        LineTo2(image[i].x, image[i].y);
}

void TDessin::DrawSegMasque(const XPoint3& a, const XPoint3& b, const EqListe* masque,
                            unsigned char forcer) {
    XPoint3 debut = a;
    XPoint3 fin = b;
    // A list without masks proper leaves the segment whole.
    if (masque != nullptr && !masque->EstVide()) {
        const XPoint3 deux[2] = {a, b};
        CoupSeg coup;
        masque->Couper(deux, coup);
        // The segment is drawn only if exactly one piece of it remains. When that piece is
        // partial, both its ends are worked out from the original a and b, so moving the first
        // does not disturb the second.
        if (coup.GetNbSousSegment() != 1)
            return;
        if (coup == kPA) {
            debut = Coupe(a, b, coup.GetDebutSousSegment(0));
            fin = Coupe(a, b, coup.GetFinSousSegment(0));
        }
    }
    DrawImage(debut, fin, kMaxPointsImage, forcer);
}

void TDessin::DrawSeg(const XPoint3& a, const XPoint3& b, unsigned char forcer) {
    DrawSegMasque(a, b, fMasque, forcer);
}

// Work lines are limited by the window's volume only, not by the cut or section planes. If no
// masks have been built the segment is drawn whole.
void TDessin::DrawSegTrav(const XPoint3& a, const XPoint3& b) {
    DrawSegMasque(a, b, fMasque != nullptr ? fListes[kListeClipVol] : nullptr, 1);
}

void TDessin::DrawSegSansClip(const XPoint3& a, const XPoint3& b) {
    StartPath();
    DrawImage(a, b, kMaxPointsImage, 1);
    EndPath();
}

void TDessin::DrawMarker(const XPoint3& p, int16_t genre, uint32_t couleur) {
    if (fMasque != nullptr) {
        // A marker is shown or hidden whole, by its point, and only the first entry of the mask
        // list is consulted.
        const EqPers* premier = fMasque->GetFirst();
        if (premier != nullptr && premier->VoirP(p) == kCA)
            return;
    }
    const XPoint2 q = Projette(p);
    TDessin2D::DrawMarker(&q, genre, couleur);
}

void TDessin::DrawPntB(const XPoint3& p, double f) {
    StartPath();
    MoveTo(p);
    // When f exceeds a pixel a square of side 2f is drawn round the point. With f = 2 at (10, 10)
    // the pen goes right to (12, 10), then through (12, 12), (8, 12), (8, 8) and (12, 8) back to
    // (12, 12). Smaller points become a line of no length.
    if (GetPixelTaille() < f) {
        const XPoint2 q = Projette(p);
        LineTo2(q.x + f, q.y);
        LineTo2(q.x + f, q.y + f);
        LineTo2(q.x - f, q.y + f);
        LineTo2(q.x - f, q.y - f);
        LineTo2(q.x + f, q.y - f);
        LineTo2(q.x + f, q.y + f);
    } else {
        LineTo(p);
    }
    EndPath();
}

// Extends the box in min and max to take in the text; the caller must have initialised both, as
// existing bounds are kept. Lines end at a carriage return and text past 2047 characters is not
// counted.
void TDessin::EncombrementText(const XPoint3& origine, const XVecteur3& hauteur,
                               const XVecteur3& largeur, double interligne, const char* texte,
                               XPoint3* min, XPoint3* max) {
    if (texte == nullptr || min == nullptr || max == nullptr)
        return;
    constexpr size_t kMaxCaracteres = 2047;
    constexpr int kMaxLignes = 2048;
    const size_t longueur = strnlen(texte, kMaxCaracteres);
    XVecteur3 pas = -hauteur;
    // Each line lies one step against the height vector from the one before; a zero spacing is
    // taken as 1.
    pas.Normer(interligne != 0.0 ? interligne : 1.0);
    XPoint3 ligne = origine;
    size_t debut = 0;
    for (int i = 0; i < kMaxLignes && debut <= longueur; ++i) {
        size_t fin = debut;
        while (fin < longueur && texte[fin] != '\r')
            ++fin;
        // A line holding only its end character adds nothing after the first.
        const bool vide = i > 0 && fin == debut;
        // With "AB\r" the second line starts and ends at 3, the length of the text, and is left
        // out. An empty first line still counts, so empty text extends the box at its origin.
        if (!vide) {
            ligne.MAJLasso(*min, *max);
            (ligne + hauteur).MAJLasso(*min, *max);
            (ligne + largeur).MAJLasso(*min, *max);
        }
        if (fin >= longueur)
            break;
        debut = fin + 1;
        ligne = ligne + pas;
    }
}

// --- the view as search and snap see it -------------------------------------------------------

bool TDessin::EstDeTypeConique() {
    return fProj != nullptr && fProj->EstDeTypeConique();
}

void TDessin::GetObs(XPoint3& oeil, XVecteur3& direction) {
    if (fProj == nullptr) {
        oeil = XPoint3(0.0, 0.0, 0.0);
        direction = XVecteur3(0.0, 0.0, -1.0);
        return;
    }
    oeil = fProj->GetObsClic();
    if (fProj->EstDeTypeConique()) {
        // In a conical view the direction runs from the eye to the target and is not normalised;
        // in the others it is the reversed normal of the projection plane, the same for every
        // point.
        direction = fProj->GetCible() - oeil;
    } else {
        XPoint3 o;
        XVecteur3 n;
        fProj->GetPlanProj(o, n);
        direction = -n;
    }
}

XPoint3 TDessin::Trav3ToProj3(const XPoint3& p) {
    return fProj != nullptr ? fProj->Trav3ToProj3(p) : p;
}

XPoint3 TDessin::DeplaceTravail(const XPoint3& p) {
    return fProj != nullptr ? fProj->DeplaceTravail(p) : p;
}

// --- the context as the database draws through it
// -------------------------------------------------

void TDessin::CoteBDD::SelectPen(int16_t type, int16_t epaisseur, uint32_t couleur) {
    // The qualified name calls the TDessinDevice version directly, without virtual dispatch.
    fD.TDessinDevice::SelectPen(type, epaisseur, couleur);
}

void TDessin::CoteBDD::SelectBrush(uint32_t pattern, uint32_t couleur) {
    fD.TDessinDevice::SelectBrush(pattern, couleur);
}

void TDessin::CoteBDD::RestartDash() {
    fD.RestartDash();
}

int16_t TDessin::CoteBDD::SetWrMode(int16_t mode) {
    return fD.TDessinDevice::SetWrMode(mode);
}

void TDessin::CoteBDD::StartPath() {
    fD.StartPath();
}

void TDessin::CoteBDD::EndPath() {
    fD.EndPath();
}

bool TDessin::CoteBDD::UseOpenGL() {
    return fD.UseOpenGL();
}

void TDessin::CoteBDD::DrawMarker(const XPoint3* p, int16_t genre, uint32_t couleur) {
    if (p != nullptr)
        fD.DrawMarker(*p, genre, couleur);
}

void TDessin::CoteBDD::DrawSeg(const XPoint3* p1, const XPoint3* p2, unsigned char nouveauTrait) {
    if (p1 != nullptr && p2 != nullptr)
        fD.DrawSeg(*p1, *p2, nouveauTrait);
}

void TDessin::CoteBDD::DrawCercle(const XPoint3& depart, const XPoint3& fin, const XPoint3& inter,
                                  bool plein) {
    fD.DrawArc(depart, fin, inter, plein);
}

void TDessin::CoteBDD::DrawText(const XPoint3& origine, const XVecteur3& hauteur,
                                const XVecteur3& largeur, double interligne, double paragraphe,
                                const char* texte) {
    if (texte == nullptr)
        return;
    // Stored texts are Mac Roman.
    constexpr size_t kMax = 2047;
    char16_t unicode[kMax];
    size_t n = 0;
    while (n < kMax && texte[n] != '\0') {
        // Each byte gives one UTF-16 unit, so the buffer holds any text within the limit. The cast
        // keeps bytes above 127 from becoming negative where char is signed. No terminator is
        // written; the length goes with the call.
        unicode[n] = kiv::platform::MacRomanToUnicode(static_cast<unsigned char>(texte[n]));
        ++n;
    }
    fD.DrawText(origine, hauteur, largeur, interligne, paragraphe, unicode,
                static_cast<int32_t>(n));
}

void TDessin::CoteBDD::EncombrementText(const XPoint3& origine, const XVecteur3& hauteur,
                                        const XVecteur3& largeur, double taille, const char* texte,
                                        XPoint3* min, XPoint3* max) {
    TDessin::EncombrementText(origine, hauteur, largeur, taille, texte, min, max);
}

void TDessin::CoteBDD::GetPlanTravail(XPoint3& origine, XVecteur3& normale) {
    fD.GetPlanTravail(origine, normale);
}

bool TDessin::CoteBDD::EstCache(const XPoint3& p) {
    const EqListe* m = fD.fMasque;
    // With no mask, or an empty one, nothing counts as hidden.
    return m != nullptr && !m->EstVide() && m->ExactVoirP(p) == kCA;
}

ProcDessin* TDessin::CoteBDD::GetProcDessin() {
    return fD.TDessin2D::GetProcDessin();
}

// While the tool feedback is recorded, elements draw into its list.
bool TDessin::CoteBDD::ModeImmediat() {
    return fD.FeedbackEnCours();
}

uint32_t TDessin::CoteBDD::GenListeGL() {
    // Without an OpenGL surface the result is 0, which OpenGL never gives as the name of a list.
    return fD.GetSurfaceGL() != nullptr ? kiv::views::GL().GenLists(1) : 0;
}

void TDessin::CoteBDD::NewListeGL(uint32_t liste) {
    // GL_COMPILE records the calls without executing them. EndListeGL must follow before another
    // list is begun.
    kiv::views::GL().NewList(liste, GL_COMPILE);
}

void TDessin::CoteBDD::EndListeGL() {
    kiv::views::GL().EndList();
}

int16_t TDessin::CoteBDD::FlushGL(BaseDD& base) {
    return kiv::views::FlushGL(base, fD);
}

int16_t TDessin::CoteBDD::CreerGL(BaseDD& base) {
    return kiv::views::CreerGL(base, fD);
}

void TDessin::EndDrawing(BaseDD* base) {
    // The OpenGL content is flushed while the drawing is still open, before the base class ends
    // it.
    if (UseOpenGL() && base != nullptr)
        base->FlushGL(this, nullptr);
    TDessin2D::EndDrawing(base);
}

namespace {
TDessin* gSortieTexte = nullptr;
}  // namespace

void TDessin::CoteBDD::BeginDrawing(int16_t mode) {
    fD.BeginDrawing(static_cast<unsigned char>(mode));
    gSortieTexte = &fD;
}

void TDessin::CoteBDD::EndDrawing(BaseDD* base) {
    fD.EndDrawing(base);
    // The output is given up only if it is still this context; one that began drawing in the
    // meantime keeps it.
    if (gSortieTexte == &fD)
        gSortieTexte = nullptr;
}

// --- the context as the perspective results draw through it
// ------------------------------------------

void TDessin::CotePers::SelectPen(int32_t texture, int32_t epais, uint32_t couleur) {
    fD.TDessinDevice::SelectPen(texture, epais, couleur);
}

void TDessin::CotePers::SelectBrush(uint32_t brosse, uint32_t couleur) {
    fD.TDessinDevice::SelectBrush(brosse, couleur);
}

void TDessin::CotePers::DrawSegSansClip(const XPoint3& a, const XPoint3& b) {
    fD.DrawSegSansClip(a, b);
}

void TDessin::CotePers::DrawPntB(const XPoint3& p, double force, const Attribut& attribut) {
    fD.TDessinDevice::SelectPen(attribut.GetTexture(), attribut.GetEpais(),
                                attribut.GetCouleurSeg());
    fD.DrawPntB(p, force);
}

void TDessin::CotePers::DrawArc(const XPoint3& a, const XPoint3& b, const XPoint3& m, bool plein) {
    fD.DrawArc(a, b, m, plein);
}

XPoint2 TDessin::CotePers::Projette(const XPoint3& p) {
    return fD.Projette(p);
}

XPoint2 TDessin::CotePers::UserToDeviceCoord(const XPoint2& p) {
    double x = 0.0;
    double y = 0.0;
    fD.TDessin2D::UserToDeviceCoord(p.x, p.y, &x, &y);
    return XPoint2(x, y);
}

void TDessin::CotePers::StartPath() {
    fD.StartPath();
}

void TDessin::CotePers::DrawSegRc(const XPoint2* debuts, const XPoint2* fins, int32_t n,
                                  unsigned char saut) {
    if (debuts == nullptr || fins == nullptr || n <= 0)
        return;
    // Result groups draw a handful of pieces at a time: they are passed on in
    // stack batches, so a redraw allocates nothing per group.
    constexpr int32_t kLot = 32;
    DevPointReel a[kLot];
    DevPointReel b[kLot];
    // Seventy segments go out as batches of 32, 32 and 6, each with the same saut.
    for (int32_t debut = 0; debut < n; debut += kLot) {
        const int32_t m = std::min(kLot, n - debut);
        for (int32_t i = 0; i < m; ++i) {
            a[i] = DevPointReel{debuts[debut + i].x, debuts[debut + i].y};
            b[i] = DevPointReel{fins[debut + i].x, fins[debut + i].y};
        }
        fD.DrawSegRc(a, b, m, saut);
    }
}

void TDessin::CotePers::EndPath() {
    fD.EndPath();
}

void TDessin::CotePers::FillArea(const XPoint3* points, int32_t n) {
    fD.FillArea(points, n);
}

void TDessin::CotePers::DrawHachure(const XPoint3* coins, uint32_t style, BaseDD* base, bool ferme) {
    // A temporary four-point contour filled with the style: shown in every
    // view, filled, a face, without its outline.
    Contour4 c;
    c.FlagON(0x7E0 | Contour::kRempli | Contour::kFace);
    // The closed flag is cleared first so that it depends on ferme alone, whatever a new contour
    // starts with.
    c.FlagOFF(Contour::kTrace | Contour::kFerme);
    if (ferme)
        c.FlagON(Contour::kFerme);
    c.SetBrosse(style);
    c.SetBase(base);
    c.Set4Pt(coins);
    c.FlagON(0x1000);
    c.Trace(&fD);
}

// --- launch
// ------------------------------------------------------------------------------------------------

namespace {

kiv::database::DessinBDD* DessinBDDDe(TDessin* dessin) {
    return dessin != nullptr ? &dessin->GetDessinBDD() : nullptr;
}

DessinPers* DessinPersDe(TDessin* dessin) {
    return dessin != nullptr ? &dessin->GetDessinPers() : nullptr;
}

// The return converts to the VueSnap base, which may shift the address; a null pointer stays null.
// A plain cast through void* would lose that shift.
kiv::database::VueSnap* VueSnapDe(TDessin* dessin) {
    return dessin;
}

}  // namespace

namespace kiv::views {

TDessin* GetSortieTexte() {
    return gSortieTexte;
}

// Writes up to eight characters at the current position of the output context, then moves the
// position to their end, so that successive calls line up. A null argument only detaches the
// output.
void DessinerHex(const char* chiffres) {
    TDessin* d = gSortieTexte;
    if (chiffres == nullptr) {
        // A context going away stops being the output.
        gSortieTexte = nullptr;
        return;
    }
    if (d == nullptr || d->GetCurrentCGContext() == nullptr)
        return;
    constexpr double kTaille = 9.0;
    const char* kPolice = "Geneva";
    char16_t texte[9];
    int32_t n = 0;
    while (n < 8 && chiffres[n] != '\0') {
        texte[n] = static_cast<char16_t>(static_cast<unsigned char>(chiffres[n]));
        ++n;
    }
    const XPoint2 p = d->GetPosition();
    LigneTexteDevice ligne;
    if (d->TDessin2D::UserToDeviceCoord(p.x, p.y, &ligne.x, &ligne.y) != 0)
        return;
    ligne.taille = kTaille;
    ligne.police = kPolice;
    ligne.texte = texte;
    ligne.longueur = n;
    d->DrawTextRc(ligne);
    const double largeur =
        kiv::platform::GetMiseEnPageTexte().Largeur(kPolice, 0, kTaille, chiffres, n);
    // The measured width is brought to user units before it is added to p.x, which is a user
    // coordinate. With a width of 50, a pixel size of 2 and an x scale of 1 the position advances
    // by 100.
    d->MoveTo2(p.x + largeur * d->GetPixelTaille() / d->GetEchelleX(), p.y, 1);
}

void InstallerDessin() {
    kiv::database::SetConvertisseurDessin(&DessinBDDDe);
    SetHexOutput(&DessinerHex);
    SetConvertisseurDessinPers(&DessinPersDe);
    kiv::database::SetConvertisseurVueSnap(&VueSnapDe);
}

// Undoes InstallerDessin by clearing its four registrations, and releases the OpenGL context once
// they are gone.
void RetirerDessin() {
    SetHexOutput(nullptr);
    kiv::database::SetConvertisseurVueSnap(nullptr);
    SetConvertisseurDessinPers(nullptr);
    kiv::database::SetConvertisseurDessin(nullptr);
    LibererContexteGL();
}

}  // namespace kiv::views
