/*
 * Keeps a list of perspective objects packed one after another in a single block of room, and lets
 * the list act as one object. New members are built directly in the free room after the last one,
 * at the place GetSuivant gives, and belong to the group only once they are measured and counted.
 * Most requests are then passed to each member in turn, nested groups included. The masking and
 * cutting operations first compare the group's box with the mask or plane, so that a group out of
 * reach costs one test. The member count, the stored size, the box and the marker fMarqueur are
 * shared by all of this and must stay in step.
 */
#include "perspective/PersGroupe.h"

#include "perspective/PersFac.h"
#include "perspective/PersFace.h"

#include <new>

#include "database/KbArret.h"
#include "perspective/BilanPers.h"
#include "perspective/DessinPers.h"
#include "perspective/EqListe.h"
#include "perspective/EqPers.h"
#include "perspective/IndexMasques.h"
#include "perspective/PersCer.h"
#include "perspective/PersPnt.h"
#include "perspective/PersSeg.h"

namespace {

// Records an anomaly in the run's report and returns, so each caller has to leave by itself. Some
// references serve two places (293, 301 and 302), and there ligne tells them apart.
void Bug(int32_t reference, int32_t ligne) {
    gBilanPers.SetBug(reference, ligne, kFichierPersObj, "PersGroupe");
}

// Fixed lengths of the working arrays of KillDoubleSeg and Trace2. Segments beyond them are left
// out of the arrays without an anomaly being recorded.
constexpr int32_t kRefDoubleMax = 16;
constexpr int32_t kTrace2Max = 12;

}  // namespace

// Empties the group. The box goes back to new, which here means not computed: additions then leave
// it alone until GetVolume asks for it.
void PersGroupe::Init() {
    PersObj::Init();
    SetNbElem(0);
    fMarqueur = kPA;
    fVolume.Init();
}

// Calls f on each member in storage order. A return inside f ends the work on that member only, so
// loops that must stop early are written out by hand elsewhere.
template <class F>
void PersGroupe::PourChaque(F f) const {
    PersObj* m = GetFirst();
    for (int32_t i = 0; i < GetNbElem(); ++i) {
        // The next member is found before f runs, because its place follows from the current
        // member, which f may change.
        PersObj* suivant = GetNext(m);
        f(*m);
        m = suivant;
    }
}

// Goes down through groups whose only member is itself a group and returns the first that is not
// such a wrapper. For a group holding one group that holds segments A and B, the result is the
// inner group.
PersGroupe* PersGroupe::Innermost() const {
    const PersGroupe* g = this;
    while (g->GetNbElem() == 1 && g->GetFirst()->IsType(kPersGroupe))
        g = static_cast<const PersGroupe*>(g->GetFirst());
    return const_cast<PersGroupe*>(g);
}

// Refills this group with copies of the members of autre, without its single-member wrapper
// levels. Ajoute skips the empty members and refuses, with anomaly 274, those that no longer fit,
// so the copy can hold fewer members than the source.
void PersGroupe::Init(const PersGroupe& autre) {
    const PersGroupe* source = autre.Innermost();
    Init();
    source->PourChaque([&](const PersObj& m) { Ajoute(m); });
}

// --- building -----------------------------------------------------------------------

void PersGroupe::Compte(const PersObj& r) {
    // The size is read while the count still leaves r out, then stored with r added: a group of
    // size 200 taking a member of size 80 ends at 280. The member must already have its true size.
    const uint32_t avant = GetTaille();
    SetNbElem(GetNbElem() + 1);
    // A box already computed is extended at once. A new one stays new, since extending it with r
    // alone would make it look complete without the earlier members.
    if (!fVolume.EstNouvelle())
        r.MAJVolume(fVolume);
    StockeTaille(avant + r.GetTaille());
    fMarqueur = kPA;
}

// Opens a subgroup in the free room and gives it all of that room. It is not counted yet: until
// AccepteSiPlein or AjouteLeSuivant takes it, anything else added to this group is written over
// the same place.
PersGroupe* PersGroupe::GetSGroupe() {
    if (IsNotTailleDispo(EvalueTaille())) {
        Bug(272, __LINE__);
        return nullptr;
    }
    const uint32_t libre = GetTailleDispo();
    PersGroupe* g = new (GetSuivant()) PersGroupe();
    g->Init(libre);
    return g;
}

// Counts the object already built at the free place. Room for a bare object is checked before its
// fields are read, then its true size is set and checked in turn. An empty object is refused with
// anomaly 297.
void PersGroupe::AjouteLeSuivant() {
    if (IsNotTailleDispo(PersObj::EvalueTaille())) {
        Bug(296, __LINE__);
        return;
    }
    PersObj* r = reinterpret_cast<PersObj*>(GetSuivant());
    if (r->EstVide()) {
        Bug(297, __LINE__);
        return;
    }
    r->SetVraieTaille();
    if (IsNotTailleDispo(r->GetTaille())) {
        Bug(298, __LINE__);
        return;
    }
    Compte(*r);
}

// Takes the object at the free place if it holds something. An empty one is dropped silently,
// unlike in AjouteLeSuivant, and its place serves for the next addition.
void PersGroupe::AccepteSiPlein() {
    if (!reinterpret_cast<PersObj*>(GetSuivant())->EstVide())
        AjouteLeSuivant();
}

void PersGroupe::Ajoute(const PersObj& objet) {
    if (objet.EstVide())
        return;
    // The room asked for is the full copy size. A group's copy may turn out smaller, as wrapper
    // levels and empty members are dropped, so the true size is set again after Copie.
    if (IsNotTailleDispo(objet.GetTailleCopie())) {
        Bug(274, __LINE__);
        return;
    }
    PersObj* c = reinterpret_cast<PersObj*>(GetSuivant());
    objet.Copie(c, GetTailleDispo());
    c->SetVraieTaille();
    Compte(*c);
}

// Starts a segment at the free place with all the remaining room as its size. The caller fills it
// and passes it to AjouteSuivantSeg, which cuts the size down and counts it.
PersSeg* PersGroupe::GetSSeg() {
    if (IsNotTailleDispo(PersSeg::EvalueTaille())) {
        Bug(785, __LINE__);
        return nullptr;
    }
    const uint32_t libre = GetTailleDispo();
    PersSeg* s = new (GetSuivant()) PersSeg();
    s->SetTaille(libre);
    return s;
}

// Does for a segment what Compte does for other objects, but extends the box with the two end
// points directly. The segment must be the one GetSSeg just returned, with nothing added in
// between.
void PersGroupe::AjouteSuivantSeg(PersSeg& s) {
    s.SetVraieTaille();
    const uint32_t avant = GetTaille();
    SetNbElem(GetNbElem() + 1);
    if (!fVolume.EstNouvelle())
        fVolume.Ajoute(s.GetDeb(), s.GetFin());
    StockeTaille(avant + s.GetTaille());
    fMarqueur = kPA;
}

void PersGroupe::AjouteSeg(const XPoint3* deux, const Attribut& a) {
    AjouteSeg(deux[0], deux[1], a);
}

// The caller's reference and ligne are passed in so that the anomaly names the public method that
// failed. When room is short, two anomalies are recorded: 785 by GetSSeg, then the caller's.
void PersGroupe::AjouteSegCoupe(const XPoint3* deux, const CoupSeg& coup, const Attribut& a,
                                int32_t reference, int32_t ligne) {
    PersSeg* s = GetSSeg();
    if (s == nullptr) {
        Bug(reference, ligne);
        return;
    }
    s->Init(deux, coup, a);
    AjouteSuivantSeg(*s);
}

void PersGroupe::AjouteSeg(const XPoint3* deux, const CoupSeg& coup, const Attribut& a) {
    AjouteSegCoupe(deux, coup, a, 276, __LINE__);
}

void PersGroupe::AjouteSeg(const XPoint3* deux, const CoupSegE& coup, const Attribut& a) {
    AjouteSegCoupe(deux, coup, a, 277, __LINE__);
}

void PersGroupe::AjouteSeg(const XPoint3& p1, const XPoint3& p2, const Attribut& a) {
    PersSeg* s = GetSSeg();
    if (s == nullptr) {
        Bug(278, __LINE__);
        return;
    }
    s->Init(p1, p2, a);
    AjouteSuivantSeg(*s);
}

void PersGroupe::AjouteSeg(const PersSeg& seg) {
    PersSeg* s = GetSSeg();
    if (s == nullptr) {
        Bug(279, __LINE__);
        return;
    }
    s->Init(seg);
    AjouteSuivantSeg(*s);
}

void PersGroupe::AjouteSegCoupe(const PersSeg& seg, const CoupSeg& coup, int32_t reference,
                                int32_t ligne) {
    PersSeg* s = GetSSeg();
    if (s == nullptr) {
        Bug(reference, ligne);
        return;
    }
    s->Init(seg, coup);
    AjouteSuivantSeg(*s);
}

void PersGroupe::AjouteSeg(const PersSeg& seg, const CoupSeg& coup) {
    AjouteSegCoupe(seg, coup, 280, __LINE__);
}

void PersGroupe::AjouteSeg(const PersSeg& seg, const CoupSegE& coup) {
    AjouteSegCoupe(seg, coup, 281, __LINE__);
}

// Builds the cut circle in place and lets AjouteLeSuivant measure and count it. If the cut leaves
// it empty, it is therefore refused with anomaly 297.
void PersGroupe::AjouteCer(const PersCer& c, const CoupSegE& coup) {
    if (IsNotTailleDispo(PersCer::EvalueTaille())) {
        Bug(786, __LINE__);
        Bug(284, __LINE__);
        return;
    }
    const uint32_t libre = GetTailleDispo();
    PersCer* n = new (GetSuivant()) PersCer();
    n->SetTaille(libre);
    n->Init(c, coup);
    AjouteLeSuivant();
}

void PersGroupe::AjoutePnt(const PersPnt& p) {
    if (IsNotTailleDispo(PersPnt::EvalueTaille())) {
        Bug(287, __LINE__);
        return;
    }
    const uint32_t libre = GetTailleDispo();
    PersPnt* c = new (GetSuivant()) PersPnt();
    c->SetTaille(libre);
    c->Init(p);
    AjouteLeSuivant();
}

void PersGroupe::AjoutePnt(const XPoint3& p) {
    PersPnt t;
    t.Init(p);
    AjoutePnt(t);
}

void PersGroupe::AjoutePnt(const XPoint3& p, const Attribut& a) {
    PersPnt t;
    t.Init(p);
    t.SetAttribut(a);
    AjoutePnt(t);
}

// Works on a local copy, so the attributes of p stay as they were.
void PersGroupe::AjoutePnt(const PersPnt& p, const Attribut& a) {
    PersPnt t(p);
    t.SetAttribut(a);
    AjoutePnt(t);
}

// Empties each segment that has the same contour as an earlier one; the first is kept. Emptied
// segments stay in place, so the count and the layout do not change. Each nested group starts its
// own list, so the same segment in two different groups is kept in both.
void PersGroupe::KillDoubleSeg() {
    const PersSeg* refs[kRefDoubleMax];
    int32_t nb = 0;
    PourChaque([&](PersObj& m) {
        if (m.IsType(kPersGroupe)) {
            static_cast<PersGroupe&>(m).KillDoubleSeg();
            return;
        }
        if (!m.IsType(kPersSeg))
            return;
        PersSeg& s = static_cast<PersSeg&>(m);
        for (int32_t i = 0; i < nb; ++i) {
            if (s.AMemeContour(*refs[i])) {
                s.Vider();
                return;
            }
        }
        // Only the first 16 distinct segments are remembered. A repeat of the 17th is not
        // recognised and stays.
        if (nb < kRefDoubleMax)
            refs[nb++] = &s;
    });
}

// Draws the direct segment members as one path, each device segment once. Nested groups and other
// kinds of members are passed over, and at most 12 segments are drawn.
void PersGroupe::Trace2(TDessin* dessin) const {
    DessinPers* d = ContextePers(dessin);
    if (d == nullptr)
        return;
    XPoint2 debuts[kTrace2Max];
    XPoint2 fins[kTrace2Max];
    int32_t nb = 0;
    PourChaque([&](const PersObj& m) {
        if (!m.IsType(kPersSeg))
            return;
        const PersSeg& s = static_cast<const PersSeg&>(m);
        const int32_t n = s.GetNbSousElement();
        for (int32_t i = 0; i < n && nb < kTrace2Max; ++i) {
            const XPoint2 a = d->Projette(s.GetDebutSousElement(i));
            const XPoint2 b = d->Projette(s.GetFinSousElement(i));
            if (a == b)
                return;
            // Doubles are looked for in device coordinates, so two segments distinct in space but
            // falling on the same device points are drawn once. Direction does not count: A to B
            // matches B to A.
            const XPoint2 da = d->UserToDeviceCoord(a);
            const XPoint2 db = d->UserToDeviceCoord(b);
            bool deja = false;
            for (int32_t k = 0; k < nb && !deja; ++k)
                deja = (debuts[k] == da && fins[k] == db) || (debuts[k] == db && fins[k] == da);
            if (!deja) {
                debuts[nb] = da;
                fins[nb] = db;
                ++nb;
            }
        }
    });
    d->StartPath();
    d->DrawSegRc(debuts, fins, nb, 1);
    d->EndPath();
}

// --- sizes and envelope ---------------------------------------------------------------

uint32_t PersGroupe::CalculTaille() const {
    // A group whose members need more than its room keeps that size and
    // counts as full.
    const uint32_t t = SommeMembres(EvalueTaille());
    StockeTailleConteneur(t);
    return t;
}

// Adds up what the members would need if copied, rather than reading the stored size, which may
// include room that the copies do not use.
uint32_t PersGroupe::GetTailleCopie() const {
    uint32_t t = EvalueTaille();
    PourChaque([&](const PersObj& m) { t += m.GetTailleCopie(); });
    return t;
}

// The room has to be given first, since filling the group from this one goes through Ajoute, which
// checks each member against the room left.
void PersGroupe::Copie(PersObj* place, uint32_t taille) const {
    PersGroupe* g = new (place) PersGroupe();
    g->Init(taille);
    g->Init(*this);
}

void PersGroupe::CalculVolume() {
    fVolume.InitVide();
    PourChaque([&](const PersObj& m) { m.MAJVolume(fVolume); });
}

// Computes the box on first request and keeps it, hence the const_cast. Emptying or cutting
// members does not reset it here, so it can be larger than what remains; the early tests against
// masks stay valid with a box that is too large.
Envelope PersGroupe::GetVolume() const {
    if (fVolume.EstNouvelle())
        const_cast<PersGroupe*>(this)->CalculVolume();
    return fVolume;
}

// With no box computed yet, the members extend e directly and the group's own box stays new.
void PersGroupe::MAJVolume(Envelope& e) const {
    if (!fVolume.EstNouvelle())
        e.Ajoute(fVolume);
    else
        PourChaque([&](const PersObj& m) { m.MAJVolume(e); });
}

// --- forwarding -------------------------------------------------------------------------

void PersGroupe::Trace(TDessin* dessin) const {
    PourChaque([&](const PersObj& m) { m.Trace(dessin); });
}
void PersGroupe::TraceLin(TDessin* dessin) const {
    PourChaque([&](const PersObj& m) { m.TraceLin(dessin); });
}
void PersGroupe::TraceSur(TDessin* dessin, unsigned char eclaire) const {
    PourChaque([&](const PersObj& m) { m.TraceSur(dessin, eclaire); });
}

// Empties the members but keeps them counted, and leaves fMarqueur as it was. TestVide is what
// later turns the marker to hidden.
void PersGroupe::Vider() {
    PourChaque([&](PersObj& m) { m.Vider(); });
}
void PersGroupe::Modifier(const ModifAttribut& x) {
    PourChaque([&](PersObj& m) { m.Modifier(x); });
}
void PersGroupe::ModifierSeg(const ModifAttribut& x) {
    PourChaque([&](PersObj& m) { m.ModifierSeg(x); });
}
void PersGroupe::ModifierSegFixe(const ModifAttribut& x) {
    PourChaque([&](PersObj& m) { m.ModifierSegFixe(x); });
}
void PersGroupe::LumiereSimple() {
    PourChaque([&](PersObj& m) { m.LumiereSimple(); });
}
void PersGroupe::Colorer(const ColorLight& regle) {
    PourChaque([&](PersObj& m) { m.Colorer(regle); });
}
void PersGroupe::KillPetitSeg() {
    PourChaque([&](PersObj& m) { m.KillPetitSeg(); });
}

// The hidden marker set here makes EstPlein answer false and PartVisible return at once.
// VisibleGlobal does not read it and asks the members again.
void PersGroupe::CacherTout() {
    PourChaque([&](PersObj& m) { m.CacherTout(); });
    fMarqueur = kCA;
}

uint32_t PersGroupe::GetTailleBDD() const {
    uint32_t t = 0;
    PourChaque([&](const PersObj& m) { t += m.GetTailleBDD(); });
    return t;
}
uint32_t PersGroupe::GetTailleBDDSeg() const {
    uint32_t t = 0;
    PourChaque([&](const PersObj& m) { t += m.GetTailleBDDSeg(); });
    return t;
}
void PersGroupe::GetBDD(BaseDD* b) const {
    PourChaque([&](const PersObj& m) { m.GetBDD(b); });
}
void PersGroupe::GetBDD(BaseDD* b, Projection* p) const {
    PourChaque([&](const PersObj& m) { m.GetBDD(b, p); });
}
void PersGroupe::GetBDDSeg(BaseDD* b) const {
    PourChaque([&](const PersObj& m) { m.GetBDDSeg(b); });
}
void PersGroupe::GetBDDSeg(BaseDD* b, Projection* p) const {
    PourChaque([&](const PersObj& m) { m.GetBDDSeg(b, p); });
}
void PersGroupe::GetBDDLum(BaseDD* b, unsigned char e) const {
    PourChaque([&](const PersObj& m) { m.GetBDDLum(b, e); });
}
void PersGroupe::GetBDDLum(BaseDD* b, Projection* p, unsigned char e) const {
    PourChaque([&](const PersObj& m) { m.GetBDDLum(b, p, e); });
}
void PersGroupe::GetBDDLin(BaseDD* b) const {
    PourChaque([&](const PersObj& m) { m.GetBDDLin(b); });
}
void PersGroupe::GetBDDLin(BaseDD* b, Projection* p) const {
    PourChaque([&](const PersObj& m) { m.GetBDDLin(b, p); });
}
void PersGroupe::GetBDDSur(BaseDD* b) const {
    PourChaque([&](const PersObj& m) { m.GetBDDSur(b); });
}
void PersGroupe::GetBDDSur(BaseDD* b, Projection* p) const {
    PourChaque([&](const PersObj& m) { m.GetBDDSur(b, p); });
}

// --- answers ----------------------------------------------------------------------------

bool PersGroupe::EstPlein() const {
    if (fMarqueur == kCA)
        return false;
    bool plein = true;
    PourChaque([&](const PersObj& m) { plein = plein && m.EstPlein(); });
    return plein;
}

// Marks the group hidden when all its members turn out empty. The walk stops at the first member
// that is not, so the members after it are not tested in this call. A group already hidden or
// without members is left unchanged.
void PersGroupe::TestVide() {
    if (fMarqueur == kCA || GetNbElem() == 0)
        return;
    PersObj* m = GetFirst();
    for (int32_t i = 0; i < GetNbElem(); ++i) {
        m->TestVide();
        if (!m->EstVide()) {
            fMarqueur = kPA;
            return;
        }
        m = GetNext(m);
    }
    fMarqueur = kCA;
}

int32_t PersGroupe::VisibleGlobal() const {
    // A group without members reads as hidden.
    if (GetNbElem() == 0)
        return kCA;
    // The first member's answer is the reference, and one different answer makes the group
    // partial. Visible, visible, hidden gives kPA; hidden for all gives kCA. A partial first
    // member settles the result at once.
    const int32_t premier = GetFirst()->VisibleGlobal();
    if (premier == kPA)
        return kPA;
    int32_t r = premier;
    PourChaque([&](const PersObj& m) {
        if (m.VisibleGlobal() != premier)
            r = kPA;
    });
    return r;
}

// Same rule as VisibleGlobal, but the result is stored, in the nested members too. The walk
// therefore goes on after the group is known to be partial, so that each member refreshes its own
// marker.
int32_t PersGroupe::SetVisibleGlobal() {
    if (GetNbElem() == 0) {
        fMarqueur = kCA;
        return fMarqueur;
    }
    fMarqueur = GetFirst()->VisibleGlobal();
    const int32_t premier = fMarqueur;
    PourChaque([&](PersObj& m) {
        if (m.SetVisibleGlobal() != premier)
            fMarqueur = kPA;
    });
    return fMarqueur;
}

// Cuts the members in place by one mask. Nothing is done when the whole box is visible past the
// mask. The group's marker is not updated here; TestVide or SetVisibleGlobal does that.
void PersGroupe::PartVisible(const EqPers& masque) {
    if (fMarqueur == kCA)
        return;
    if (masque.Voir(GetVolume()) == kVI)
        return;
    PersObj* m = GetFirst();
    for (int32_t i = 0; i < GetNbElem(); ++i) {
        // A stop leaves the members before this one cut and the rest untouched, so the group is
        // then only partly processed.
        if (KbArret())
            return;
        masque.PartVisible(*m);
        m = GetNext(m);
    }
}

void PersGroupe::PartVisible(const EqListe& liste, IndexMasques& index) {
    if (fMarqueur == kCA)
        return;
    if (liste.Voir(GetVolume()) == kVI)
        return;
    PersObj* m = GetFirst();
    for (int32_t i = 0; i < GetNbElem(); ++i) {
        if (KbArret())
            return;
        // The index stands between the list and the member, so the masks are applied through it
        // and not by the list directly.
        index.PartVisible(liste, *m);
        m = GetNext(m);
    }
}

void PersGroupe::PartieVisible(PersGroupe& sortie, const EqPers& masque) const {
    if (GetNbElem() == 0)
        return;
    // A lone member writes straight into sortie, which avoids adding a group level around a single
    // result.
    if (GetNbElem() == 1) {
        GetFirst()->PartieVisible(sortie, masque);
        return;
    }
    PersGroupe* s = sortie.GetSGroupe();
    if (s == nullptr) {
        Bug(299, __LINE__);
        return;
    }
    // Nothing is masked, so the whole group is copied. Ajoute writes at the place where s was
    // opened; this is sound because s has not been counted and is no longer used.
    if (masque.Voir(GetVolume()) == kVI) {
        sortie.Ajoute(*this);
        return;
    }
    // The members write into s while sortie still does not count it. Nothing may be added to
    // sortie directly before AccepteSiPlein, which drops s if every part came out empty.
    PourChaque([&](const PersObj& m) { m.PartieVisible(*s, masque); });
    sortie.AccepteSiPlein();
}

void PersGroupe::PartieCache(PersGroupe& sortie, const EqPers& masque) const {
    if (GetNbElem() == 0)
        return;
    if (GetNbElem() == 1) {
        GetFirst()->PartieCache(sortie, masque);
        return;
    }
    PersGroupe* s = sortie.GetSGroupe();
    if (s == nullptr) {
        Bug(300, __LINE__);
        return;
    }
    // A fully visible box has no hidden part. The subgroup just opened is simply left uncounted.
    if (masque.Voir(GetVolume()) == kVI)
        return;
    PourChaque([&](const PersObj& m) { m.PartieCache(*s, masque); });
    sortie.AccepteSiPlein();
}

// Splits the group into its visible and hidden parts in one walk. The two outputs must be
// different groups: with the same one, sv and sc would be opened at the same place and overwrite
// each other.
void PersGroupe::PartieVisibleCache(PersGroupe& visible, PersGroupe& cache,
                                    const EqPers& masque) const {
    if (GetNbElem() == 0)
        return;
    if (GetNbElem() == 1) {
        GetFirst()->PartieVisibleCache(visible, cache, masque);
        return;
    }
    PersGroupe* sv = visible.GetSGroupe();
    if (sv == nullptr) {
        Bug(301, __LINE__);
        return;
    }
    if (masque.Voir(GetVolume()) == kVI) {
        // The copy is made inside the subgroup already opened, and the hidden output is not
        // touched at all.
        sv->Init(*this);
        visible.AccepteSiPlein();
        return;
    }
    PersGroupe* sc = cache.GetSGroupe();
    if (sc == nullptr) {
        Bug(302, __LINE__);
        return;
    }
    PourChaque([&](const PersObj& m) { m.PartieVisibleCache(*sv, *sc, masque); });
    visible.AccepteSiPlein();
    cache.AccepteSiPlein();
}

// Same split against a list of masks. The box is tested against the full list, then each member is
// cut with the list that the index gives for that member.
void PersGroupe::PartieVisibleCache(PersGroupe& visible, PersGroupe& cache, const EqListe& liste,
                                    IndexMasques& index) const {
    if (GetNbElem() == 0)
        return;
    if (GetNbElem() == 1) {
        GetFirst()->PartieVisibleCache(visible, cache, index.ListeDe(liste, *GetFirst()));
        return;
    }
    PersGroupe* sv = visible.GetSGroupe();
    if (sv == nullptr) {
        Bug(301, __LINE__);
        return;
    }
    if (liste.Voir(GetVolume()) == kVI) {
        sv->Init(*this);
        visible.AccepteSiPlein();
        return;
    }
    PersGroupe* sc = cache.GetSGroupe();
    if (sc == nullptr) {
        Bug(302, __LINE__);
        return;
    }
    PourChaque([&](const PersObj& m) { m.PartieVisibleCache(*sv, *sc, index.ListeDe(liste, m)); });
    visible.AccepteSiPlein();
    cache.AccepteSiPlein();
}

void PersGroupe::Intersection(PersGroupe& sortie, const XPlan& plan) const {
    if (GetNbElem() == 0)
        return;
    if (GetNbElem() == 1) {
        GetFirst()->Intersection(sortie, plan);
        return;
    }
    // Only a box that the plane crosses can hold a crossing; a box wholly on one side ends the
    // work before any output is opened.
    if (GetVolume().VisibleGlobal(plan) != kPA)
        return;
    PersGroupe* s = sortie.GetSGroupe();
    if (s == nullptr) {
        Bug(303, __LINE__);
        return;
    }
    PourChaque([&](const PersObj& m) { m.Intersection(*s, plan); });
    sortie.AccepteSiPlein();
}

// --- facets and faces -------------------------------------------------------------

PersFac* PersGroupe::GetSFac() {
    if (IsNotTailleDispo(PersFac::EvalueTaille())) {
        Bug(273, __LINE__);
        return nullptr;
    }
    const uint32_t libre = GetTailleDispo();
    PersFac* f = new (GetSuivant()) PersFac();
    f->SetTaille(libre);
    return f;
}

PersFace* PersGroupe::GetSFace() {
    if (IsNotTailleDispo(PersFace::EvalueTaille())) {
        Bug(787, __LINE__);
        return nullptr;
    }
    const uint32_t libre = GetTailleDispo();
    PersFace* f = new (GetSuivant()) PersFace();
    f->SetTaille(libre);
    return f;
}

// An incoherent facet is recorded as anomaly 937 and not counted, so the group is unchanged and
// the next addition reuses the place. The check comes before the true size is set.
void PersGroupe::AjouteSuivantFac(PersFac& f) {
    if (!f.EstCoherent()) {
        Bug(937, __LINE__);
        return;
    }
    f.SetVraieTaille();
    Compte(f);
}

// Same rule as for facets, with anomaly 938. Whatever makes up the face must be set before this
// call, because the next member is placed right after the size fixed here.
void PersGroupe::AjouteSuivantFace(PersFace& f) {
    if (!f.EstCoherent()) {
        Bug(938, __LINE__);
        return;
    }
    f.SetVraieTaille();
    Compte(f);
}

void PersGroupe::AjouteFac(const XPoint3* quatre, const Attribut& a) {
    PersFac* f = GetSFac();
    if (f == nullptr) {
        Bug(288, __LINE__);
        return;
    }
    f->Init(quatre, a);
    AjouteSuivantFac(*f);
}

void PersGroupe::AjouteFac(const PersFac& src, const CoupFac& coup) {
    PersFac* f = GetSFac();
    if (f == nullptr) {
        Bug(289, __LINE__);
        return;
    }
    f->Init(src, coup);
    AjouteSuivantFac(*f);
}

void PersGroupe::AjouteFac3(const XPoint3* trois, const Attribut& a) {
    PersFac* f = GetSFac();
    if (f == nullptr) {
        Bug(291, __LINE__);
        return;
    }
    // Init3 receives only the three points, so the attributes are set separately before the facet
    // is counted.
    f->Init3(trois);
    f->SetAttribut(a);
    AjouteSuivantFac(*f);
}

void PersGroupe::AjouteFace(const XPoint3* quatre, const Attribut& a) {
    PersFace* f = GetSFace();
    if (f == nullptr) {
        Bug(292, __LINE__);
        return;
    }
    f->Init(quatre, a);
    AjouteSuivantFace(*f);
}

void PersGroupe::AjouteFace(const XPoint3* quatre, const Attribut& a, TypePersFace type) {
    PersFace* f = GetSFace();
    if (f == nullptr) {
        Bug(293, __LINE__);
        return;
    }
    f->Init(quatre, a);
    f->SetTypeFace(type);
    AjouteSuivantFace(*f);
}

void PersGroupe::AjouteFace(const PersFace& src, const CoupFac& coup) {
    PersFace* f = GetSFace();
    if (f == nullptr) {
        Bug(294, __LINE__);
        return;
    }
    f->Init(src, coup);
    AjouteSuivantFace(*f);
}

void PersGroupe::AjouteFaceT(const XPoint3* quatre, const Attribut& a, const PTexte& t) {
    PersFace* f = GetSFace();
    if (f == nullptr) {
        Bug(293, __LINE__);
        return;
    }
    f->Init(quatre, a);
    // The face is turned into a text face before it receives the text, and both steps come before
    // AjouteSuivantFace, which checks and measures the finished face.
    f->SetTexte();
    f->MAJTexte(t);
    AjouteSuivantFace(*f);
}

void PersGroupe::AjouteFaceC(const XPoint3* quatre, const Attribut& a, const TMatrice4& m) {
    PersFace* f = GetSFace();
    if (f == nullptr) {
        Bug(939, __LINE__);
        return;
    }
    f->Init(quatre, a);
    // Same order as for a text face: the kind first, then its matrix, then the check and the
    // count.
    f->SetCotation();
    f->MAJCotation(m);
    AjouteSuivantFace(*f);
}
