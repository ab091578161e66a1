/*
 * Builds a list of masks in one stretch of buffer and draws visibility answers and cuts from it. A
 * typical builder checks the free room, constructs a record at the end of the list with that whole
 * room as its size, fills it, and has AjouteLeSuivant settle and accept it. The first member
 * accepted serves as the global mask, so it must be added before the masks proper. Quick questions
 * ask only the global mask; exact ones ask it first, then walk the other members until one gives
 * the decisive answer. Failures are recorded in gBilanPers as numbered anomalies.
 */
#include "perspective/EqListe.h"

#include <new>

#include "database/KbArret.h"
#include "geometry/PtVecBDD.h"
#include "perspective/BilanPers.h"
#include "perspective/CoupFac.h"
#include "perspective/CoupSeg.h"
#include "perspective/Faclip.h"
#include "perspective/PersObj.h"

namespace {

// The line is a parameter so that a helper shared by several methods can record the line of the
// method that called it instead of its own.
void Bug(int32_t reference, int32_t ligne) {
    gBilanPers.SetBug(reference, ligne, kFichierPMasque, "EqListe");
}

// The answer of an empty list: its default, '__ND' read as '__VI'.
int32_t ReponseVide(int32_t defaut) {
    return defaut == kND ? kVI : defaut;
}

// Bounds the plane array that AjouteConvexe keeps on the stack.
constexpr int32_t kCoinsMax = 10;

}  // namespace

void EqListe::Init(int32_t d) {
    EqPers::Init();
    SetVue(d);
}

// The source pointer advances by the source's own records, whatever becomes of the copy, so a
// member refused by Ajoute does not stop the ones after it.
void EqListe::Init(const EqListe& autre) {
    Init(autre.fDecisif);
    const EqPers* m = reinterpret_cast<const EqPers*>(autre.GetSuite(EvalueTaille()));
    for (int32_t i = 0; i < autre.GetNbElem(); ++i) {
        Ajoute(m);
        m = reinterpret_cast<const EqPers*>(m->GetSuivant());
    }
}

EqPers* EqListe::GetGlobal() const {
    if (GetNbElem() > 0)
        return reinterpret_cast<EqPers*>(GetSuite(EvalueTaille()));
    Bug(10, __LINE__);
    return nullptr;
}

EqPers* EqListe::GetFirst() const {
    if (EstVide())
        return nullptr;
    return GetNext(reinterpret_cast<EqPers*>(GetSuite(EvalueTaille())));
}

uint32_t EqListe::CalculTaille() const {
    // A list whose members need more than its room keeps that size: it
    // counts as full, and no later record is built over its members.
    const uint32_t t = SommeMembres(EvalueTaille());
    // The full sum is returned even when it could not be stored.
    if (!StockeTailleConteneur(t))
        Bug(866, __LINE__);
    return t;
}

void EqListe::Copie(EqPers* place, uint32_t taille) const {
    EqListe* c = new (place) EqListe();
    // The size is given before Init because Init appends the members through Ajoute, which checks
    // the free room for each.
    c->SetTaille(taille);
    c->Init(*this);
}

// --- building -----------------------------------------------------------------

EqListe* EqListe::GetSGroupe(int32_t d) {
    if (IsNotTailleDispo(EvalueTaille())) {
        Bug(11, __LINE__);
        return nullptr;
    }
    // The sub-list gets all the free room so that it can grow in place. The parent's end does not
    // move until AjouteLeSuivant accepts the sub-list, so another builder called on the parent
    // before then would write over the same bytes.
    const uint32_t libre = GetTailleDispo();
    EqListe* s = new (GetSuivant()) EqListe();
    s->Init(libre, d);
    return s;
}

EqListe* EqListe::GetSGroupe(int32_t d, int32_t g) {
    EqListe* s = GetSGroupe(d);
    if (s == nullptr) {
        Bug(12, __LINE__);
        return nullptr;
    }
    // AjouteFixe returns nothing, so the member count tells whether it succeeded. The constant
    // becomes member 0. At least one more mask must follow before the parent accepts the sub-list,
    // since a list of one member counts as empty and would be dropped.
    s->AjouteFixe(g);
    if (s->GetNbElem() <= 0) {
        Bug(13, __LINE__);
        return nullptr;
    }
    return s;
}

void EqListe::AjouteFixe(int32_t g) {
    if (IsNotTailleDispo(EqFixe::EvalueTaille())) {
        Bug(16, __LINE__);
        return;
    }
    const uint32_t libre = GetTailleDispo();
    EqFixe* f = new (GetSuivant()) EqFixe();
    f->SetTaille(libre);
    f->Init(g);
    AjouteLeSuivant();
}

void EqListe::AjouteAlias(const EqPers* m) {
    if (IsNotTailleDispo(EqAlias::EvalueTaille())) {
        Bug(17, __LINE__);
        return;
    }
    const uint32_t libre = GetTailleDispo();
    EqAlias* a = new (GetSuivant()) EqAlias();
    a->SetTaille(libre);
    a->Init(m);
    AjouteLeSuivant();
}

void EqListe::Ajoute(const EqPers* m) {
    // An empty source is an anomaly here, whereas AjouteLeSuivant drops an empty record silently.
    // A list holding only its global mask is refused too.
    if (m == nullptr || m->EstVide()) {
        Bug(18, __LINE__);
        return;
    }
    if (IsNotTailleDispo(m->GetTaille())) {
        Bug(19, __LINE__);
        return;
    }
    m->Copie(Fin(), GetTailleDispo());
    AjouteLeSuivant();
}

void EqListe::AjouteLeSuivant() {
    EqPers* r = Fin();
    // An empty record is dropped: the next builder overwrites it.
    if (r->EstVide())
        return;
    // Until now the record carried the whole free room as its size. It must be settled before
    // acceptance, so that the next member can be placed right behind this one.
    r->SetVraieTaille();
    if (!AccepteSuivant())
        Bug(22, __LINE__);
}

void EqListe::EnleveLeDernier() {
    if (GetNbElem() <= 0) {
        Bug(569, __LINE__);
        return;
    }
    // The member's bytes stay where they are; only the count drops, and the next builder reuses
    // the place. The remembered size still included that member, so it has to be forgotten as
    // well.
    SetNbElem(GetNbElem() - 1);
    OublieTaille();
}

// d is the decisive answer and v the default one. The caller computes besoin, and its anomaly
// number and line are used if that room is lacking.
void EqListe::AjoutePlans(int32_t n, const XPlan* plans, int32_t d, int32_t v, uint32_t besoin,
                          int32_t reference, int32_t ligne) {
    if (IsNotTailleDispo(besoin)) {
        Bug(reference, ligne);
        return;
    }
    const uint32_t libre = GetTailleDispo();
    Faclip* f = new (GetSuivant()) Faclip();
    f->SetTaille(libre);
    f->InitFaclip(v);
    f->SetVue(d, v);
    f->SetPlan(n, plans);
    AjouteLeSuivant();
}

void EqListe::AjouteClip(int32_t n, const XPlan* plans) {
    AjoutePlans(n, plans, kCA, kVI, Faclip::EvalueTaille(n), 14, __LINE__);
}

void EqListe::AjouteFac(int32_t n, const XPlan* plans) {
    AjoutePlans(n, plans, kVI, kCA, Faclip::EvalueTaille(n), 15, __LINE__);
}

void EqListe::AjouteFaclip(const XPlan* plans, int32_t n, int32_t v) {
    // With v '__VI' the answers are those of AjouteClip (decisive '__CA'); with '__CA' they are
    // those of AjouteFac (decisive '__VI').
    AjoutePlans(n, plans, v == kVI ? kCA : kVI, v, Faclip::EvalueTaille(n), 0, __LINE__);
}

void EqListe::AjouteClip(const XPlan& p0, const XPlan& p1, const XPlan& p2, const XPlan& p3) {
    const XPlan q[4] = {p0, p1, p2, p3};
    AjoutePlans(4, q, kCA, kVI, Faclip::EvalueTaille(), 868, __LINE__);
}

void EqListe::AjouteFac(const XPlan& p0, const XPlan& p1, const XPlan& p2, const XPlan& p3) {
    const XPlan q[4] = {p0, p1, p2, p3};
    AjoutePlans(4, q, kVI, kCA, Faclip::EvalueTaille(), 869, __LINE__);
}

void EqListe::AjouteFaclip(const XPlan& p0, const XPlan& p1, const XPlan& p2, const XPlan& p3,
                           int32_t v) {
    const XPlan q[4] = {p0, p1, p2, p3};
    AjoutePlans(4, q, v == kVI ? kCA : kVI, v, Faclip::EvalueTaille(), 0, __LINE__);
}

Faclip* EqListe::GetSFaclip(int32_t n) {
    if (IsNotTailleDispo(Faclip::EvalueTaille(n))) {
        Bug(0, __LINE__);
        return nullptr;
    }
    const uint32_t libre = GetTailleDispo();
    Faclip* f = new (GetSuivant()) Faclip();
    f->SetTaille(libre);
    return f;
}

// genre: 0 clip, 1 face, 2 answers chosen by v.
void EqListe::AjouteConvexe(int32_t n, const XPoint3* coins, int32_t genre, int32_t v,
                            int32_t refNormale, int32_t refNombre, int32_t ligne) {
    if (coins == nullptr || n < 3) {
        Bug(refNormale, ligne);
        return;
    }
    const XVecteur3 normale = GetNormal(coins, n);
    if (normale.EstVide()) {
        Bug(refNormale, ligne);
        return;
    }
    // Extra corners are dropped after the anomaly and the polygon closes early: with 12 corners,
    // 10 and 11 are ignored and the last edge runs from corner 9 to corner 0. The normal was still
    // taken from all 12.
    if (n > kCoinsMax) {
        Bug(refNombre, ligne);
        n = kCoinsMax;
    }
    XPlan plans[kCoinsMax];
    for (int32_t i = 0; i < n; ++i) {
        // Plane i holds edge i and the normal. The corner after the edge serves as witness,
        // because in a convex polygon it lies on the inner side. With 4 corners, i = 3 gives the
        // edge 3-0 and the witness 1.
        plans[i].Init(coins[i], coins[(i + 1) % n], normale);
        const XPoint3& temoin = coins[(i + 2) % n];
        // The inner side receives the mask's default answer: visible for a clip, hidden for a
        // face, v otherwise. These answers must match the ones set by the builder chosen below.
        if (genre == 0)
            plans[i].MakeVisi(temoin);
        else if (genre == 1)
            plans[i].MakeCach(temoin);
        else
            plans[i].Orienter(temoin, v);
    }
    if (genre == 0)
        AjouteClip(n, plans);
    else if (genre == 1)
        AjouteFac(n, plans);
    else
        AjouteFaclip(plans, n, v);
}

void EqListe::AjouteClipConvexe(int32_t n, const XPoint3* coins) {
    AjouteConvexe(n, coins, 0, kVI, 623, 624, __LINE__);
}
void EqListe::AjouteFacConvexe(int32_t n, const XPoint3* coins) {
    AjouteConvexe(n, coins, 1, kCA, 620, 621, __LINE__);
}
void EqListe::AjouteFaclipConvexe(int32_t n, const XPoint3* coins, int32_t v) {
    AjouteConvexe(n, coins, 2, v, 672, 673, __LINE__);
}

// --- answers --------------------------------------------------------------------

template <class Q>
int32_t EqListe::Rapide(Q question, int32_t reference, int32_t ligne) const {
    if (EstVide()) {
        Bug(reference, ligne);
        return ReponseVide(fDefaut);
    }
    // Only the default answer can be trusted from the global mask alone. Its decisive answer also
    // becomes '__PA', since the masks proper have yet to be asked: with default '__VI', a global
    // '__CA' gives '__PA'.
    const int32_t a = question(*GetGlobal());
    return a == fDefaut ? a : kPA;
}

// The global mask gets the quick question and the members the exact one, so a nested list is
// walked in depth only when it is a mask proper.
template <class Q, class E>
int32_t EqListe::Exacte(Q rapide, E exacte, int32_t reference, int32_t ligne) const {
    if (EstVide()) {
        Bug(reference, ligne);
        return ReponseVide(fDefaut);
    }
    const EqPers* m = GetGlobal();
    if (rapide(*m) == fDefaut)
        return fDefaut;
    int32_t r = fDefaut;
    for (int32_t i = 1; i < GetNbElem(); ++i) {
        m = GetNext(m);
        const int32_t a = exacte(*m);
        // One decisive member settles the list, whatever the others say. Otherwise a single '__PA'
        // is enough to make the result partial. With decisive '__CA' and default '__VI', the
        // answers '__VI', '__PA', '__CA' give '__CA', while '__VI', '__PA', '__VI' give '__PA'.
        if (a == fDecisif)
            return fDecisif;
        if (a == kPA)
            r = kPA;
    }
    return r;
}

int32_t EqListe::Voir(const Envelope& e) const {
    return Rapide([&](const EqPers& m) { return m.Voir(e); }, 23, __LINE__);
}
int32_t EqListe::VoirP(const XPoint3& p) const {
    return Rapide([&](const EqPers& m) { return m.VoirP(p); }, 24, __LINE__);
}
int32_t EqListe::Voir4P(const XPoint3* q) const {
    return Rapide([&](const EqPers& m) { return m.Voir4P(q); }, 25, __LINE__);
}
int32_t EqListe::VoirNP(int32_t n, const XPoint3* p) const {
    return Rapide([&](const EqPers& m) { return m.VoirNP(n, p); }, 519, __LINE__);
}
int32_t EqListe::VoirB(const XPoint3* d) const {
    return Rapide([&](const EqPers& m) { return m.VoirB(d); }, 26, __LINE__);
}
int32_t EqListe::VoirC(const PCercle& c) const {
    return Rapide([&](const EqPers& m) { return m.VoirC(c); }, 27, __LINE__);
}

int32_t EqListe::ExactVoir(const Envelope& e) const {
    return Exacte([&](const EqPers& m) { return m.Voir(e); },
                  [&](const EqPers& m) { return m.ExactVoir(e); }, 28, __LINE__);
}
int32_t EqListe::ExactVoirP(const XPoint3& p) const {
    return Exacte([&](const EqPers& m) { return m.VoirP(p); },
                  [&](const EqPers& m) { return m.ExactVoirP(p); }, 29, __LINE__);
}
int32_t EqListe::ExactVoir4P(const XPoint3* q) const {
    return Exacte([&](const EqPers& m) { return m.Voir4P(q); },
                  [&](const EqPers& m) { return m.ExactVoir4P(q); }, 30, __LINE__);
}
int32_t EqListe::ExactVoirNP(int32_t n, const XPoint3* p) const {
    return Exacte([&](const EqPers& m) { return m.VoirNP(n, p); },
                  [&](const EqPers& m) { return m.ExactVoirNP(n, p); }, 520, __LINE__);
}
int32_t EqListe::ExactVoirB(const XPoint3* d) const {
    return Exacte([&](const EqPers& m) { return m.VoirB(d); },
                  [&](const EqPers& m) { return m.ExactVoirB(d); }, 31, __LINE__);
}
int32_t EqListe::ExactVoirC(const PCercle& c) const {
    return Exacte([&](const EqPers& m) { return m.VoirC(c); },
                  [&](const EqPers& m) { return m.ExactVoirC(c); }, 32, __LINE__);
}

// The global mask serves only as the starting point of the walk: it is neither asked nor cut
// against. The scratch cut t is reused from one member to the next.
template <class C>
void EqListe::CouperMembres(C couper, CoupSeg& coup, int32_t reference, int32_t ligne) const {
    // Done before the empty test, so that an empty list still leaves a usable cut, wholly at the
    // default answer.
    coup.Init(fDefaut);
    if (EstVide()) {
        Bug(reference, ligne);
        return;
    }
    CoupSegE t;
    const EqPers* m = GetGlobal();
    for (int32_t i = 1; i < GetNbElem(); ++i) {
        m = GetNext(m);
        couper(*m, t);
        coup.AjouterPA(t, fDecisif);
        // Once the whole primitive has the decisive answer, later members cannot change it.
        if (coup.VisibleGlobal() == fDecisif)
            return;
    }
}

void EqListe::Couper(const XPoint3* deux, CoupSeg& coup) const {
    CouperMembres([&](const EqPers& m, CoupSeg& t) { m.Couper(deux, t); }, coup, 33, __LINE__);
}

void EqListe::Couper(const PCercle& c, CoupSeg& coup) const {
    CouperMembres([&](const EqPers& m, CoupSeg& t) { m.Couper(c, t); }, coup, 34, __LINE__);
}

// The same walk as CouperMembres, written out because a face is cut into a CoupFac and not a
// CoupSeg.
void EqListe::Couper(const XPoint3* quatre, CoupFac& coup) const {
    coup.Init(fDefaut);
    if (EstVide()) {
        Bug(35, __LINE__);
        return;
    }
    // Member cuts can be long: the scratch record has room of its own.
    CoupFacE t;
    const EqPers* m = GetGlobal();
    for (int32_t i = 1; i < GetNbElem(); ++i) {
        m = GetNext(m);
        m->Couper(quatre, t);
        coup.AjouterPA(t, fDecisif);
        if (coup.VisibleGlobal() == fDecisif)
            return;
    }
}

void EqListe::PartVisible(PersObj& objet) const {
    if (KbArret())
        return;
    // Such a list shows what any one member shows, so applying its members in turn would wrongly
    // demand that all of them show it. The object therefore receives the list as a whole. A '__CA'
    // list hides what any member hides, and its masks can be applied one by one.
    if (fDecisif == kVI) {
        objet.PartVisible(*this);
        return;
    }
    const EqPers* m = GetGlobal();
    if (m == nullptr)
        return;
    // The global mask covers the others, so an object whose volume it leaves visible needs none of
    // them.
    if (m->Voir(objet.GetVolume()) == kVI)
        return;
    for (int32_t i = 1; i < GetNbElem(); ++i) {
        m = GetNext(m);
        // The stop request is polled again before each mask, so a long list can be abandoned
        // midway, with only the earlier masks applied.
        if (KbArret())
            return;
        m->PartVisible(objet);
    }
}
