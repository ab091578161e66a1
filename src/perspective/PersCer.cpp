/*
 * Keeps a circle in space together with the angular cut that tells which of its arcs are visible,
 * and turns those arcs into chords, drawing calls or database elements. The Init and SetCoupe
 * methods fill attribute, circle and cut. The mask operations then narrow the cut in place or
 * write the remaining pieces as new circles to an output group, and drawing and conversion read
 * the result through the sub-element accessors. The record's size depends on the cut, so changes
 * to the cut go with OublieTaille; otherwise GetTaille would keep answering the cached byte count.
 */
#include "perspective/PersCer.h"

#include <climits>
#include <cstddef>
#include <new>

#include "geometry/Projection.h"
#include "perspective/BilanPers.h"
#include "perspective/DessinPers.h"
#include "perspective/EqPers.h"
#include "perspective/Light.h"
#include "perspective/PersGroupe.h"
#include "perspective/ServicesBDDPers.h"

namespace {

// The line is passed in because __LINE__ has to expand at the place that detects the problem, not
// here.
void Bug(int32_t reference, int32_t ligne) {
    gBilanPers.SetBug(reference, ligne, kFichierPersCer, "PersCer");
}

constexpr int32_t F = CoupSeg::kPleineEchelle;

}  // namespace

uint32_t PersCer::GetFixe() {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    return static_cast<uint32_t>(offsetof(PersCer, fCoup));
#pragma GCC diagnostic pop
}

// --- construction ---------------------------------------------------------------------

void PersCer::Init() {
    PersObj::Init();
    SetAttribut();
    fCercle.Init();
    fCoup.Vider();
}

void PersCer::Init(const PCercle& c) {
    Init(c, Attribut());
}

void PersCer::Init(const PCercle& c, const Attribut& a) {
    SetAttribut(a);
    fCercle = c;
    fCoup.Vider();
    OublieTaille();
}

void PersCer::Init(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
    SetAttribut();
    fCercle.Init(a, b, c);
    fCoup.Vider();
    OublieTaille();
}

void PersCer::Init(const XPoint3& centre, const XVecteur3& normale, double rayon) {
    SetAttribut();
    fCercle.Init(centre, normale, rayon);
    fCoup.Vider();
    OublieTaille();
}

void PersCer::Init(const PCercle& c, const CoupSeg& coup, const Attribut& a) {
    SetAttribut(a);
    fCercle = c;
    // The caller may pass this record's own cut, as Init(c) does when c is this object; it is then
    // already in place and must not be copied onto itself.
    if (&coup != &fCoup)
        fCoup.Init(coup);
    OublieTaille();
}

void PersCer::Init(const PersCer& c, const CoupSeg& coup, const Attribut& a) {
    Init(c.fCercle, coup, a);
}

void PersCer::Init(const PersCer& c, const CoupSeg& coup) {
    if (&c != this) {
        SetAttribut(c);
        fCercle = c.fCercle;
    }
    if (&coup != &fCoup)
        fCoup.Init(coup);
    OublieTaille();
}

void PersCer::Init(const PersCer& c) {
    Init(c, c.fCoup);
}

void PersCer::SetCoupe(int32_t code) {
    fCoup.Init(code);
    OublieTaille();
}

void PersCer::SetCoupe(const CoupSeg& coup) {
    if (&coup != &fCoup)
        fCoup.Init(coup);
    OublieTaille();
}

void PersCer::SetCoupe(const XPoint3& a, const XPoint3& m, const XPoint3& b) {
    // The circle has to work out the arc first; GetCoupInterne then hands the resulting cut over
    // to fCoup.
    fCercle.SetCoupe(a, m, b);
    fCercle.GetCoupInterne(fCoup);
    OublieTaille();
}

// --- visible arcs ---------------------------------------------------------------------

int32_t PersCer::GetNbSousElement() const {
    return fCoup.EstVide() ? 0 : fCoup.GetNbSousSegment();
}

int32_t PersCer::GetCoefDebutSousElement(int32_t i) const {
    return fCoup.GetDebutSousSegment(i);
}

int32_t PersCer::GetCoefFinSousElement(int32_t i) const {
    return fCoup.GetFinSousSegment(i);
}

XPoint3 PersCer::GetMillieuSousElement(int32_t i) const {
    const int32_t d = GetCoefDebutSousElement(i);
    const int32_t f = GetCoefFinSousElement(i);
    // Both lie in [0, F]: their halves add without overflow.
    return GetPoint(d / 2 + f / 2);
}

template <class F>
void PersCer::PourChaqueCorde(F f) const {
    const int32_t n = GetNbSousElement();
    for (int32_t i = 0; i < n; ++i) {
        const int32_t s = GetCoefDebutSousElement(i);
        const int32_t e = GetCoefFinSousElement(i);
        XPoint3 p = GetPoint(s);
        // In 64 bits: the last step before the full scale must not wrap.
        for (int64_t c = int64_t(s) + kPasCorde; c < e; c += kPasCorde) {
            const XPoint3 q = GetPoint(static_cast<int32_t>(c));
            // When f answers false the start point stays, so the next chord runs from the old
            // start and absorbs the rejected one.
            if (f(p, q))
                p = q;
        }
        // The closing chord ends exactly at e, whatever the step leaves over. An arc shorter than
        // one step gets this chord alone.
        f(p, GetPoint(e));
    }
}

void PersCer::GetSeg(PersGroupe* g) const {
    if (g == nullptr)
        return;
    PersGroupe* sous = g->GetSGroupe();
    if (sous == nullptr)
        return;
    PourChaqueCorde([&](const XPoint3& p, const XPoint3& q) {
        sous->AjouteSeg(p, q, GetAttribut());
        return true;
    });
    // The sub-group is counted by g after it has been filled, following the build-then-accept
    // order of the run buffer.
    g->AjouteLeSuivant();
}

// --- sizes ----------------------------------------------------------------------------

uint32_t PersCer::CalculTaille() const {
    // Counts the cut's full capacity, not the positions in use; GetTailleCopie counts the used
    // ones, so a copy may be smaller than its source.
    return StockeTaille(TailleAlignee(GetFixe() + fCoup.GetTailleMax()));
}

uint32_t PersCer::GetTailleCopie() const {
    return EvalueTaille(fCoup.GetNbCoupure());
}

void PersCer::SetTaille(uint32_t taille) {
    // The test guarantees that the subtraction cannot wrap below zero. The room behind the fixed
    // part is rounded down to a multiple of 8, so 61 bytes count as 56. With less room than the
    // smallest record the cut keeps its capacity.
    PersObj::SetTaille(taille);
    if (taille >= EvalueTaille())
        fCoup.SetMaxCoupure(CoupSeg::GetNbCoupure((taille - GetFixe()) & ~7u));
    OublieTaille();
}

void PersCer::SetVraieTaille() {
    // The cut is closed first, then the stale size is dropped so that GetTaille recomputes it. The
    // base SetTaille is called directly because the override would size the cut again.
    fCoup.SetVraieTaille();
    OublieTaille();
    PersObj::SetTaille(GetTaille());
}

void PersCer::Copie(PersObj* place, uint32_t taille) const {
    // Builds the copy in the caller's memory. SetTaille must precede Init, since it gives the cut
    // the capacity into which Init copies the positions.
    PersCer* c = new (place) PersCer();
    c->SetTaille(taille);
    c->Init(*this);
}

// --- visibility -----------------------------------------------------------------------

void PersCer::TestVide() {
    if (fCercle.EstVide())
        SetCoupe(kCA);
}

bool PersCer::EstVide() const {
    // Either no cut has been given or the cut hides the whole turn; both leave nothing to draw.
    return fCoup.EstVide() || fCoup.VisibleGlobal() == kCA;
}

void PersCer::Vider() {
    fCoup.Vider();
    OublieTaille();
}

void PersCer::CacherTout() {
    SetCoupe(kCA);
}

void PersCer::KillPetitSeg() {
    if (fCoup.VisibleGlobal() == kVI || fCoup.EstVide())
        return;
    fCoup.KillPetitSeg(10);
    OublieTaille();
}

void PersCer::Colorer(const ColorLight& regle) {
    // The centre stands for the whole circle, which therefore gets a single colour.
    fCouleur = regle.GetCouleur(fCercle.GetCentre(), fCouleur, GetAttribut().GetCouleurSeg());
}

void PersCer::PartVisible(const EqPers& masque) {
    if (fCoup.VisibleGlobal() == kCA)
        return;
    CoupSegE t;
    masque.Couper(fCercle, t);
    // A mask that hides nothing leaves the cut and the cached size untouched.
    if (t.VisibleGlobal() == kVI)
        return;
    fCoup.AjouterPA(t, kCA);
    OublieTaille();
}

void PersCer::PartieVisible(PersGroupe& sortie, const EqPers& masque) const {
    if (fCoup.VisibleGlobal() == kCA)
        return;
    if (sortie.IsNotTailleDispo(EvalueTaille())) {
        Bug(268, __LINE__);
        return;
    }
    CoupSegE t;
    masque.Couper(fCercle, t);
    // Starts from the mask's cut and merges the own one into it, so this circle stays unchanged
    // and the output receives what both leave visible.
    t.AjouterPA(fCoup, kCA);
    if (t.VisibleGlobal() != kCA)
        sortie.AjouteCer(*this, t);
}

void PersCer::PartieCache(PersGroupe& sortie, const EqPers& masque) const {
    if (sortie.IsNotTailleDispo(EvalueTaille())) {
        Bug(269, __LINE__);
        return;
    }
    CoupSegE t;
    masque.Couper(fCercle, t);
    t.AjouterPA(fCoup, kCA);
    if (t.VisibleGlobal() == kVI)
        return;
    // At this point t shows what both cuts leave visible, so its inverse also holds arcs that the
    // own cut already hid. With a circle visible on its first half and a mask hiding nothing, the
    // second half is output.
    t.Inverser();
    sortie.AjouteCer(*this, t);
}

void PersCer::PartieVisibleCache(PersGroupe& visible, PersGroupe& cache,
                                 const EqPers& masque) const {
    if (visible.IsNotTailleDispo(EvalueTaille())) {
        Bug(270, __LINE__);
        return;
    }
    CoupSegE t;
    masque.Couper(fCercle, t);
    CoupSegE t2;
    // The mask's cut is saved before t is merged with the own cut, because the hidden part is
    // derived from the mask alone.
    t2.Init(t);
    t.AjouterPA(fCoup, kCA);
    if (t.VisibleGlobal() != kCA)
        visible.AjouteCer(*this, t);
    // Hidden by the mask and visible before.
    t2.Inverser();
    t2.AjouterPA(fCoup, kCA);
    if (t2.VisibleGlobal() != kCA)
        cache.AjouteCer(*this, t2);
}

// --- drawing and conversion -----------------------------------------------------------

void PersCer::Trace(TDessin* dessin) const {
    if (GetAttribut().EstVide()) {
        Bug(590, __LINE__);
        return;
    }
    DessinPers* d = ContextePers(dessin);
    if (d == nullptr || EstVide())
        return;
    GetAttribut().SelectPen(dessin);
    if (EstPlein()) {
        // A full turn has coinciding ends, so it is passed as three distinct points at 0, half and
        // quarter turn, with the last argument true.
        d->DrawArc(GetPoint(0), GetPoint(kDemi), GetPoint(kQuart), true);
        return;
    }
    const int32_t n = GetNbSousElement();
    for (int32_t i = 0; i < n; ++i)
        d->DrawArc(GetDebutSousElement(i), GetFinSousElement(i), GetMillieuSousElement(i), false);
}

int32_t PersCer::GetNbCorde() const {
    int64_t total = 0;
    const int32_t n = EstVide() ? 0 : GetNbSousElement();
    for (int32_t i = 0; i < n; ++i) {
        const int64_t l = int64_t(GetCoefFinSousElement(i)) - GetCoefDebutSousElement(i);
        // Rounds up, as the walk ends with a shorter chord. A whole turn gives 49: 48 steps reach
        // 1048575984, and one more chord covers the remaining 16 units. An arc of zero length
        // still counts as one.
        total += l <= 0 ? 1 : (l + kPasCorde - 1) / kPasCorde;
    }
    // The cap keeps the doubling in GetTailleMaillage within 32 bits.
    return total > INT32_MAX / 4 ? INT32_MAX / 4 : static_cast<int32_t>(total);
}

uint32_t PersCer::GetTailleMaillage(ServicesBDDPers& s) const {
    const int32_t n = GetNbSousElement();
    // Room for every chord: n + 48 segments hold the chords of one whole
    // turn only, and a mesh that fills up drops the rest.
    const int32_t c = GetNbCorde();
    const int32_t segments = c > n + 48 ? c : n + 48;
    const int32_t points = 2 * c > 2 * n + 96 ? 2 * c : 2 * n + 96;
    return s.TailleMultiFace(points, segments, 0, 0);
}

uint32_t PersCer::GetTailleBDD() const {
    ServicesBDDPers* s = GetServicesBDDPers();
    const int32_t n = EstVide() ? 0 : GetNbSousElement();
    if (n == 0 || s == nullptr)
        return 0;
    // The caller may convert to circles or to a projected mesh, so the larger need is answered.
    // The product is formed in 64 bits and the result is capped at UINT32_MAX instead of wrapping.
    const uint64_t cercles = uint64_t(s->TailleCercle()) * uint64_t(n);
    const uint64_t maillage = GetTailleMaillage(*s);
    const uint64_t t = cercles > maillage ? cercles : maillage;
    return t > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(t);
}

void PersCer::GetBDD(BaseDD* base) const {
    if (EstVide())
        return;
    ServicesBDDPers* s = GetServicesBDDPers();
    if (s == nullptr)
        return;
    if (EstPlein()) {
        // The points run in order along the circle: start, middle, end. The whole circle uses half
        // a turn as its third point, since position 1048576000 would fall back on the start.
        const XPoint3 trois[3] = {GetPoint(0), GetPoint(kQuart), GetPoint(kDemi)};
        s->AjouteCercle(base, trois, 1, GetAttribut());
        return;
    }
    const int32_t n = GetNbSousElement();
    for (int32_t i = 0; i < n; ++i) {
        const XPoint3 trois[3] = {GetDebutSousElement(i), GetMillieuSousElement(i), GetFinSousElement(i)};
        if (!s->AjouteCercle(base, trois, 0, GetAttribut()))
            return;
    }
}

void PersCer::GetBDD(BaseDD* base, Projection* projection) const {
    const int32_t n = EstVide() ? 0 : GetNbSousElement();
    if (n == 0 || projection == nullptr)
        return;
    ServicesBDDPers* s = GetServicesBDDPers();
    MultiFace* maillage =
        s != nullptr ? s->GetMultiFace(base, GetTailleMaillage(*s), GetAttribut())
                     : nullptr;
    if (maillage == nullptr) {
        Bug(638, __LINE__);
        return;
    }
    if (s->SetNbPSFMini(maillage) != 0) {
        Bug(639, __LINE__);
        return;
    }
    // The chords of a visible arc, its ends projected on the drawing plane;
    // a chord whose ends come close there is merged with the next.
    for (int32_t i = 0; i < n; ++i) {
        const int32_t d = GetCoefDebutSousElement(i);
        const int32_t e = GetCoefFinSousElement(i);
        XPoint3 p = projection->BDDToProj2Z0(GetPoint(d));
        for (int64_t c = int64_t(d) + kPasCorde; c < e; c += kPasCorde) {
            const XPoint3 q = projection->BDDToProj2Z0(GetPoint(static_cast<int32_t>(c)));
            // Closeness is measured after projection, where a chord seen end-on can shrink to
            // almost nothing. Keeping p lets short steps add up until they give a usable segment.
            if (!q.EstProcheDe(p)) {
                s->AjouterSegment(maillage, p, q);
                p = q;
            }
        }
        const XPoint3 q = projection->BDDToProj2Z0(GetPoint(e));
        if (!q.EstProcheDe(p))
            s->AjouterSegment(maillage, p, q);
    }
    // The mesh is added to the base once it holds the segments of every arc; the early returns
    // above leave before this step.
    s->AjouterMultiFace(base, maillage, GetAttribut());
}
