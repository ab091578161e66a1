/*
 * Keeps a segment as two fixed end points plus a cut record that says which pieces between them
 * are visible. Masking never moves the ends: the mask produces a cut of the whole segment, which
 * is combined with the segment's own cut, in place or in a copy sent to an output group. Drawing
 * and conversion then walk the visible pieces. The cut's capacity determines the record size, so a
 * change of room or cut is followed by OublieTaille, and room must be set before a cut is copied
 * in.
 */
#include "perspective/PersSeg.h"

#include <cstddef>
#include <new>

#include "database/ProcAction.h"
#include "geometry/Projection.h"
#include "geometry/PtVecBDD.h"
#include "geometry/PVX.h"
#include "perspective/BilanPers.h"
#include "perspective/DessinPers.h"
#include "perspective/EqPers.h"
#include "perspective/PersGroupe.h"
#include "perspective/ServicesBDDPers.h"

namespace {

void Bug(int32_t reference, int32_t ligne) {
    gBilanPers.SetBug(reference, ligne, kFichierPersSeg, "PersSeg");
}

constexpr int32_t F = CoupSeg::kPleineEchelle;

}  // namespace

uint32_t PersSeg::GetFixe() {
    // The cut record is the last field, so that a larger room gives it the
    // positions that fit behind the record.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    return static_cast<uint32_t>(offsetof(PersSeg, fCoup));
#pragma GCC diagnostic pop
}

// Converts one unit of length into cut positions, the threshold under which a piece counts as
// tiny. A length of 5000 gives 209715 after truncation. Very long segments are held at a minimum
// of 10, and a zero, negative or NaN length gives the full scale.
int32_t PersSeg::SeuilPetitSeg(double longueur) {
    // 1048576000 / L overflows 32 bits below L of about 0.49: the quotient
    // is taken in doubles and clamped to the full scale, which hides every
    // piece of a segment shorter than one unit.
    if (!(longueur > 0))
        return F;
    const double q = static_cast<double>(F) / longueur;
    if (q >= static_cast<double>(F))
        return F;
    const int32_t t = static_cast<int32_t>(q);
    return t > 10 ? t : 10;
}

void PersSeg::Init() {
    PersObj::Init();
    SetAttribut();
    fDeb = XPoint3(0, 0, 0);
    fFin = XPoint3(0, 0, 0);
    fCoup.Vider();
}

void PersSeg::Init(const XPoint3* deux, const CoupSeg& coup, const Attribut& at) {
    SetAttribut(at);
    // SetContour resets the cut to wholly visible, so the given cut has to be copied after it.
    SetContour(deux[0], deux[1]);
    fCoup.Init(coup);
}

void PersSeg::Init(const PersSeg& s) {
    Init(s, s.fCoup);
}

// Accepts the segment itself as source, which replaces only its cut, and its own cut as the cut,
// which is then left alone. The lit end colours are not copied.
void PersSeg::Init(const PersSeg& s, const CoupSeg& coup) {
    if (&s != this) {
        SetAttribut(s);
        fDeb = s.fDeb;
        fFin = s.fFin;
    }
    if (&coup != &fCoup)
        fCoup.Init(coup);
    OublieTaille();
}

void PersSeg::SetContour(const XPoint3& a, const XPoint3& b) {
    fDeb = a;
    fFin = b;
    SetCoupe(kVI);
}

void PersSeg::SetCoupe(int32_t code) {
    fCoup.Init(code);
    OublieTaille();
}

XPoint3 PersSeg::GetPoint(int32_t position) const {
    return Coupe(fDeb, fFin, position);
}

double PersSeg::GetPosDebutSousElement(int32_t n, double longueur) const {
    return PrdReduit(longueur, fCoup.GetDebutSousSegment(n));
}

double PersSeg::GetPosFinSousElement(int32_t n, double longueur) const {
    return PrdReduit(longueur, fCoup.GetFinSousSegment(n));
}

void PersSeg::Balayage(ProcAction& action) const {
    const int32_t n = GetNbSousElement();
    for (int32_t i = 0; i < n; ++i)
        action.ActionSeg(GetDebutSousElement(i), GetFinSousElement(i));
}

// Direction does not matter: a segment from A to B matches one from B to A.
bool PersSeg::AMemeContour(const PersSeg& s) const {
    return (fDeb == s.fDeb && fFin == s.fFin) || (fDeb == s.fFin && fFin == s.fDeb);
}

// --- sizes --------------------------------------------------------------------------

uint32_t PersSeg::CalculTaille() const {
    // The size follows the cut's room, not its use, so that a record keeps
    // its place among its neighbours whatever its cut becomes.
    return StockeTaille(TailleAlignee(GetFixe() + fCoup.GetTailleMax()));
}

// Counts only the cuts in use, so a copy can be smaller than its source; an empty segment needs no
// room at all.
uint32_t PersSeg::GetTailleCopie() const {
    if (EstVide())
        return 0;
    return EvalueTaille(fCoup.GetNbCoupure());
}

void PersSeg::SetTaille(uint32_t taille) {
    PersObj::SetTaille(taille);
    // What remains behind the fixed part is rounded down to a multiple of 8 bytes before it is
    // turned into a number of cuts, so 47 spare bytes count as 40. A room below the smallest
    // record leaves the capacity as it was.
    if (taille >= EvalueTaille())
        fCoup.SetMaxCoupure(CoupSeg::GetNbCoupure((taille - GetFixe()) & ~7u));
    OublieTaille();
}

void PersSeg::SetVraieTaille() {
    fCoup.SetVraieTaille();
    // The stored size must be forgotten between shrinking the cut and asking for the size, or the
    // old value could be stored again.
    OublieTaille();
    PersObj::SetTaille(GetTaille());
}

void PersSeg::Copie(PersObj* place, uint32_t taille) const {
    PersSeg* c = new (place) PersSeg();
    // The room comes first because it sets how many cuts the copy can hold when Init fills them
    // in.
    c->SetTaille(taille);
    c->Init(*this);
}

Envelope PersSeg::GetVolume() const {
    Envelope e;
    e.Init(fDeb, fFin);
    return e;
}

// --- visibility ---------------------------------------------------------------------

bool PersSeg::EstVide() const {
    return fCoup.VisibleGlobal() == kCA || GetAttribut().EstVide();
}

void PersSeg::Vider() {
    fCoup.Vider();
    OublieTaille();
}

void PersSeg::CacherTout() {
    SetCoupe(kCA);
}

// The mask works on the full segment and ignores the segment's own cut; callers combine the two.
void PersSeg::CoupeDuMasque(const EqPers& masque, CoupSeg& m) const {
    const XPoint3 deux[2] = {fDeb, fFin};
    masque.Couper(deux, m);
}

void PersSeg::PartVisible(const EqPers& masque) {
    if (fCoup.VisibleGlobal() == kCA)
        return;
    CoupSegE m;
    CoupeDuMasque(masque, m);
    // A mask that hides nothing leaves the cut and the stored size untouched.
    if (m.VisibleGlobal() == kVI)
        return;
    fCoup.AjouterPA(m, kCA);
    OublieTaille();
}

void PersSeg::PartieVisible(PersGroupe& sortie, const EqPers& masque) const {
    if (fCoup.VisibleGlobal() == kCA)
        return;
    // Tests room for the smallest record before the mask is computed, so 259 can be reported even
    // for a segment the mask would hide entirely.
    if (sortie.IsNotTailleDispo(EvalueTaille())) {
        Bug(259, __LINE__);
        return;
    }
    CoupSegE m;
    CoupeDuMasque(masque, m);
    CoupSegE v;
    v.AjouterPA(m, fCoup, kCA);
    if (v.VisibleGlobal() != kCA)
        sortie.AjouteSeg(*this, v);
}

void PersSeg::PartieCache(PersGroupe& sortie, const EqPers& masque) const {
    if (sortie.IsNotTailleDispo(EvalueTaille())) {
        Bug(260, __LINE__);
        return;
    }
    CoupSegE m;
    CoupeDuMasque(masque, m);
    CoupSegE v;
    v.AjouterPA(m, fCoup, kCA);
    if (v.VisibleGlobal() == kVI)
        return;
    // Inverting the combined cut outputs everything hidden, including pieces the segment's own cut
    // had already hidden.
    v.Inverser();
    sortie.AjouteSeg(*this, v);
}

void PersSeg::PartieVisibleCache(PersGroupe& visible, PersGroupe& cache,
                                 const EqPers& masque) const {
    // Gives up only when both groups lack room; if just one is full, the other still receives its
    // part.
    if (visible.IsNotTailleDispo(EvalueTaille()) && cache.IsNotTailleDispo(EvalueTaille())) {
        Bug(261, __LINE__);
        return;
    }
    CoupSegE m;
    CoupeDuMasque(masque, m);
    CoupSegE v;
    v.AjouterPA(m, fCoup, kCA);
    if (v.VisibleGlobal() != kCA)
        visible.AjouteSeg(*this, v);
    // Hidden output: what was visible in the segment's own cut and is hidden
    // by this mask.
    m.Inverser();
    // Suppose the segment is visible from 0 to 60 percent and the mask hides 40 to 100. The
    // visible output is 0 to 40, the inverted mask shows 40 to 100, and combined with the own cut
    // this leaves 40 to 60 as hidden output.
    CoupSegE h;
    h.AjouterPA(m, fCoup, kCA);
    if (h.VisibleGlobal() != kCA)
        cache.AjouteSeg(*this, h);
}

// --- attributes, light, small pieces ------------------------------------------------

void PersSeg::ModifierSegFixe(const ModifAttribut& m) {
    // Works on a copy because the override belongs to the caller and is const; CouleurVariable
    // changes only the copy.
    ModifAttribut c;
    c.Init(m);
    c.CouleurVariable();
    c.Modifier(GetAttribut());
}

void PersSeg::LumiereSimple() {
    fCouleurDeb = fCouleurFin = GetAttribut().GetCouleurSeg();
}

void PersSeg::KillPetitSeg() {
    const double l = GetLongueur();
    // Coincident ends leave nothing to show, so the segment is emptied before any threshold is
    // needed.
    if (l == 0) {
        Vider();
        return;
    }
    const int32_t seuil = SeuilPetitSeg(l);
    // A wholly visible segment is one piece of the full scale.
    if (fCoup.VisibleGlobal() == kVI) {
        // Only a length of at most one unit reaches the full scale: 0.8 is hidden whole, while 2
        // gives half the scale and stays.
        if (seuil >= F)
            CacherTout();
        return;
    }
    fCoup.KillPetitSeg(seuil);
    OublieTaille();
}

// --- drawing and conversion ---------------------------------------------------------

void PersSeg::Trace(TDessin* dessin) const {
    if (GetAttribut().EstVide()) {
        Bug(589, __LINE__);
        return;
    }
    DessinPers* d = ContextePers(dessin);
    if (d == nullptr)
        return;
    // One pen serves all the pieces, since they share the segment's attribute.
    GetAttribut().SelectPen(dessin);
    const int32_t n = GetNbSousElement();
    for (int32_t i = 0; i < n; ++i)
        d->DrawSegSansClip(GetDebutSousElement(i), GetFinSousElement(i));
}

uint32_t PersSeg::GetTailleBDD() const {
    ServicesBDDPers* s = GetServicesBDDPers();
    if (EstVide() || s == nullptr)
        return 0;
    const int32_t n = GetNbSousElement();
    // Has to agree with the form Convertir chooses, which passes this size to GetMultiFace. Three
    // pieces ask for 6 points and 3 segments in one mesh.
    return n == 1 ? s->TailleSeg() : s->TailleMultiFace(2 * n, n, 0, 0);
}

uint32_t PersSeg::GetTailleBDDSeg() const {
    ServicesBDDPers* s = GetServicesBDDPers();
    if (EstVide() || s == nullptr)
        return 0;
    // Sized for one separate segment per piece; a projected conversion may use less, as it skips
    // pieces that shrink to a point.
    return s->TailleSeg() * static_cast<uint32_t>(GetNbSousElement());
}

// With parSeg each piece becomes its own database segment. Otherwise a single piece is stored as a
// segment and several are gathered in one mesh.
void PersSeg::Convertir(BaseDD* base, Projection* projection, bool parSeg) const {
    if (EstVide())
        return;
    ServicesBDDPers* s = GetServicesBDDPers();
    auto bout = [&](const XPoint3& p) {
        return projection != nullptr ? projection->BDDToProj2Z0(p) : p;
    };
    const int32_t n = GetNbSousElement();
    if (parSeg) {
        for (int32_t i = 0; i < n; ++i) {
            const XPoint3 a = bout(GetDebutSousElement(i));
            const XPoint3 b = bout(GetFinSousElement(i));
            // A piece seen end-on projects to nearly one point and is skipped; without a
            // projection no such test is made.
            if (projection != nullptr && a.EstProcheDe(b))
                continue;
            // The first failure stops the loop, and pieces already added stay in the base.
            if (s == nullptr || !s->AjouteSeg(base, a, b, GetAttribut())) {
                Bug(projection != nullptr ? 265 : 264, __LINE__);
                return;
            }
        }
        return;
    }
    if (n == 1) {
        if (s != nullptr)
            s->AjouteSeg(base, bout(GetDebutSousElement(0)), bout(GetFinSousElement(0)),
                         GetAttribut());
        return;
    }
    MultiFace* maillage =
        s != nullptr ? s->GetMultiFace(base, GetTailleBDD(), GetAttribut()) : nullptr;
    if (maillage == nullptr) {
        Bug(projection != nullptr ? 263 : 262, __LINE__);
        return;
    }
    // A nonzero result abandons the mesh before any segment is put in it.
    if (s->SetNbPSFMini(maillage) != 0) {
        Bug(projection != nullptr ? 832 : 648, __LINE__);
        return;
    }
    for (int32_t i = 0; i < n; ++i)
        s->AjouterSegment(maillage, bout(GetDebutSousElement(i)), bout(GetFinSousElement(i)));
    // The mesh is handed to the base only once all its segments are in.
    s->AjouterMultiFace(base, maillage, GetAttribut());
}
