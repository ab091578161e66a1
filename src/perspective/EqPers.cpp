/*
 * Masks without geometry of their own: one gives a constant answer, one forwards to a mask it
 * points to, and one forwards to a copy stored right behind its header. Copies are built by
 * placement new in room the caller supplies: construct, set the room, then fill. Asked for
 * visibility while empty, the alias reports an anomaly and answers hidden, whereas the set reports
 * and answers visible. The set counts a member only after it has been built and has passed the
 * room and emptiness tests.
 */
#include "perspective/EqPers.h"

#include <new>

#include "perspective/BilanPers.h"
#include "perspective/CoupFac.h"
#include "perspective/CoupSeg.h"
#include "perspective/EqListe.h"
#include "perspective/Faclip.h"
#include "perspective/PersObj.h"

namespace {

void Bug(int32_t reference, int32_t ligne, const char* classe) {
    gBilanPers.SetBug(reference, ligne, kFichierPMasque, classe);
}

}  // namespace

// --- EqPers ---------------------------------------------------------------------

EqListe* EqPers::fAuxil = nullptr;

// A refused call also clears fAuxil, so a list installed earlier is no longer reachable through
// it. The list lives inside the given bytes, which must outlast every use of fAuxil.
EqListe* EqPers::InitAuxil(char* place, uint32_t taille) {
    if (place == nullptr || taille < EqListe::EvalueTaille()) {
        fAuxil = nullptr;
        return nullptr;
    }
    EqListe* l = new (place) EqListe();
    l->Init(taille, kCA);
    fAuxil = l;
    return l;
}

// EqAlias and EqEnsemble do not override this, so asking either for its decisive answer reports
// anomaly 9 and gives kCA, even when the mask behind it has an answer.
int32_t EqPers::GetVue() const {
    Bug(9, __LINE__, "EqPers");
    return kCA;
}

void EqPers::SetVue() {
    Bug(6, __LINE__, "EqPers");
}
void EqPers::SetVue(int32_t) {
    Bug(7, __LINE__, "EqPers");
}
void EqPers::SetVue(int32_t, int32_t) {
    Bug(8, __LINE__, "EqPers");
}

// --- EqFixe ---------------------------------------------------------------------

void EqFixe::Init(int32_t d, int32_t v) {
    // Both answers are stored as given, without DefautFixe, so a decisive kPA can go with a
    // default of kCA.
    fDecisif = d;
    fDefaut = v;
    CalculTaille();
}

void EqFixe::Copie(EqPers* place, uint32_t taille) const {
    EqFixe* c = new (place) EqFixe();
    c->SetTaille(taille);
    c->Init(fDecisif, fDefaut);
}

// A cut needs a settled visibility, hence the default answer: after InitPA(kCA), Voir returns kPA
// but the whole cut record is set to kCA.
void EqFixe::Couper(const XPoint3*, CoupSeg& coup) const {
    coup.Init(fDefaut);
}
void EqFixe::Couper(const PCercle&, CoupSeg& coup) const {
    coup.Init(fDefaut);
}
void EqFixe::Couper(const XPoint3*, CoupFac& coup) const {
    coup.Init(fDefaut);
}

void EqFixe::PartVisible(PersObj& objet) const {
    // The decisive answer is tested, not the default: kPA hides the whole object even when the
    // default is kVI.
    if (fDecisif != kVI)
        objet.CacherTout();
}

// --- EqAlias --------------------------------------------------------------------

void EqAlias::Init(const EqPers* cible) {
    fCible = cible;
    CalculTaille();
}

void EqAlias::Copie(EqPers* place, uint32_t taille) const {
    EqAlias* c = new (place) EqAlias();
    c->SetTaille(taille);
    // Only the pointer is copied, so the target must outlive both aliases.
    c->Init(fCible);
}

void EqAlias::CopieSousObjet(EqPers* place, uint32_t taille) const {
    if (Vide(36, __LINE__))
        return;
    // The virtual Copie builds a record of the target's own type, not an alias. With no target,
    // nothing is built at the place.
    fCible->Copie(place, taille);
}

// Unlike EstVide, this reports; callers pass their own __LINE__ so that the report names the query
// that failed.
bool EqAlias::Vide(int32_t reference, int32_t ligne) const {
    if (fCible != nullptr)
        return false;
    Bug(reference, ligne, "EqAlias");
    return true;
}

int32_t EqAlias::Voir(const Envelope& e) const {
    return Vide(37, __LINE__) ? kCA : fCible->Voir(e);
}
int32_t EqAlias::VoirP(const XPoint3& p) const {
    return Vide(38, __LINE__) ? kCA : fCible->VoirP(p);
}
int32_t EqAlias::Voir4P(const XPoint3* q) const {
    return Vide(39, __LINE__) ? kCA : fCible->Voir4P(q);
}
int32_t EqAlias::VoirNP(int32_t n, const XPoint3* p) const {
    return Vide(521, __LINE__) ? kCA : fCible->VoirNP(n, p);
}
int32_t EqAlias::VoirB(const XPoint3* d) const {
    return Vide(40, __LINE__) ? kCA : fCible->VoirB(d);
}
int32_t EqAlias::VoirC(const PCercle& c) const {
    return Vide(41, __LINE__) ? kCA : fCible->VoirC(c);
}
// The exact queries are forwarded separately because the inherited versions would fall back on the
// target's fast answers.
int32_t EqAlias::ExactVoir(const Envelope& e) const {
    return Vide(42, __LINE__) ? kCA : fCible->ExactVoir(e);
}
int32_t EqAlias::ExactVoirP(const XPoint3& p) const {
    return Vide(43, __LINE__) ? kCA : fCible->ExactVoirP(p);
}
int32_t EqAlias::ExactVoir4P(const XPoint3* q) const {
    return Vide(44, __LINE__) ? kCA : fCible->ExactVoir4P(q);
}
int32_t EqAlias::ExactVoirNP(int32_t n, const XPoint3* p) const {
    return Vide(522, __LINE__) ? kCA : fCible->ExactVoirNP(n, p);
}
int32_t EqAlias::ExactVoirB(const XPoint3* d) const {
    return Vide(45, __LINE__) ? kCA : fCible->ExactVoirB(d);
}
int32_t EqAlias::ExactVoirC(const PCercle& c) const {
    return Vide(46, __LINE__) ? kCA : fCible->ExactVoirC(c);
}

// An empty alias leaves the cut record as the caller passed it, without the usual initial setting.
void EqAlias::Couper(const XPoint3* d, CoupSeg& coup) const {
    if (!Vide(47, __LINE__))
        fCible->Couper(d, coup);
}

void EqAlias::Couper(const PCercle& c, CoupSeg& coup) const {
    if (!Vide(48, __LINE__))
        fCible->Couper(c, coup);
}

void EqAlias::Couper(const XPoint3* q, CoupFac& coup) const {
    if (!Vide(49, __LINE__))
        fCible->Couper(q, coup);
}

void EqAlias::PartVisible(PersObj& objet) const {
    if (!Vide(50, __LINE__))
        objet.PartVisible(*fCible);
}

// --- EqEnsemble -----------------------------------------------------------------

void EqEnsemble::Init(const EqEnsemble& autre) {
    // The set is emptied first, so autre must be a different set: passing the set itself would
    // lose its member.
    Init();
    // Reference 0 keeps Membre silent, since copying an empty set is normal and gives an empty
    // set.
    if (const EqPers* m = autre.Membre(0, 0))
        Ajoute(m);
}

// No pointer is stored: the member is found by its address, one aligned header past the set. A
// nonzero reference reports an empty set, and 0 does not.
const EqPers* EqEnsemble::Membre(int32_t reference, int32_t ligne) const {
    if (GetNbElem() > 0)
        return reinterpret_cast<const EqPers*>(GetSuite(EvalueTaille()));
    if (reference != 0)
        Bug(reference, ligne, "EqEnsemble");
    return nullptr;
}

EqPers* EqEnsemble::GetFirst() const {
    return const_cast<EqPers*>(Membre(57, __LINE__));
}

// A null mask is ignored without a report. Room is tested before emptiness, so an empty mask that
// is also too large reports 64, not 65.
void EqEnsemble::Ajoute(const EqPers* m) {
    if (m == nullptr)
        return;
    const uint32_t t = m->GetTaille();
    if (IsNotTailleDispo(t)) {
        Bug(64, __LINE__, "EqEnsemble");
        return;
    }
    if (m->EstVide()) {
        Bug(65, __LINE__, "EqEnsemble");
        return;
    }
    // The copy gets exactly the source's size as its room, not all that is left behind the set.
    m->Copie(reinterpret_cast<EqPers*>(GetSuivant()), t);
    AccepteSuivant();
}

// The caller must already have built a mask at GetSuivant(), because its virtual methods are
// called here before it is accepted.
void EqEnsemble::AjouteLeSuivant() {
    if (GetNbElem() != 0) {
        Bug(66, __LINE__, "EqEnsemble");
        return;
    }
    const EqPers* m = reinterpret_cast<const EqPers*>(GetSuivant());
    if (IsNotTailleDispo(m->GetTaille())) {
        Bug(67, __LINE__, "EqEnsemble");
        return;
    }
    if (m->EstVide()) {
        Bug(68, __LINE__, "EqEnsemble");
        return;
    }
    AccepteSuivant();
}

void EqEnsemble::AjouteFixe(int32_t g) {
    if (GetNbElem() != 0) {
        Bug(62, __LINE__, "EqEnsemble");
        return;
    }
    // Room is tested before the placement new, so that nothing is written beyond the set's bytes.
    if (IsNotTailleDispo(EqFixe::EvalueTaille())) {
        Bug(63, __LINE__, "EqEnsemble");
        return;
    }
    EqFixe* f = new (GetSuivant()) EqFixe();
    f->SetTaille(GetTailleDispo());
    f->Init(g);
    AjouteLeSuivant();
}

// With n = 0 or null planes the mask is built without planes, so EstVide is true; AjouteLeSuivant
// then reports 68 and the set stays empty.
void EqEnsemble::AjouteFac(int32_t n, const XPlan* plans) {
    if (GetNbElem() != 0) {
        Bug(60, __LINE__, "EqEnsemble");
        return;
    }
    if (IsNotTailleDispo(Faclip::EvalueTaille(n))) {
        Bug(61, __LINE__, "EqEnsemble");
        return;
    }
    Faclip* f = new (GetSuivant()) Faclip();
    f->SetTaille(GetTailleDispo());
    f->InitFac(n, plans);
    AjouteLeSuivant();
}

// Same steps as AjouteFac with the answers swapped: decisive kCA and default kVI, so one plane is
// enough to hide.
void EqEnsemble::AjouteClip(int32_t n, const XPlan* plans) {
    if (GetNbElem() != 0) {
        Bug(58, __LINE__, "EqEnsemble");
        return;
    }
    if (IsNotTailleDispo(Faclip::EvalueTaille(n))) {
        Bug(59, __LINE__, "EqEnsemble");
        return;
    }
    Faclip* f = new (GetSuivant()) Faclip();
    f->SetTaille(GetTailleDispo());
    f->InitClip(n, plans);
    AjouteLeSuivant();
}

uint32_t EqEnsemble::CalculTaille() const {
    // Init stores the header size directly instead of calling this, so emptying a set does not
    // raise anomaly 56.
    if (GetNbElem() == 0) {
        Bug(56, __LINE__, "EqEnsemble");
        return StockeTaille(EvalueTaille());
    }
    // A set whose member does not fit its room keeps the size it needs: it
    // counts as full, and no later record is built over its member.
    const uint32_t t = SommeMembres(EvalueTaille());
    if (!StockeTailleConteneur(t))
        Bug(872, __LINE__, "EqEnsemble");
    return t;
}

void EqEnsemble::Copie(EqPers* place, uint32_t taille) const {
    EqEnsemble* c = new (place) EqEnsemble();
    // The room must be known before Init, because Ajoute tests it before copying the member.
    c->SetTaille(taille);
    c->Init(*this);
}

// An empty set answers kVI, as it has nothing to hide with, where an empty alias answers kCA.
// Exact queries call the member's exact versions.
#define KIV_ENSEMBLE_QUESTION(nom, ref, decl, args) \
    int32_t EqEnsemble::nom decl const {            \
        const EqPers* m = Membre(ref, __LINE__);    \
        return m != nullptr ? m->nom args : kVI;    \
    }

KIV_ENSEMBLE_QUESTION(Voir, 69, (const Envelope& e), (e))
KIV_ENSEMBLE_QUESTION(VoirP, 70, (const XPoint3& p), (p))
KIV_ENSEMBLE_QUESTION(Voir4P, 71, (const XPoint3* q), (q))
KIV_ENSEMBLE_QUESTION(VoirNP, 523, (int32_t n, const XPoint3* p), (n, p))
KIV_ENSEMBLE_QUESTION(VoirB, 72, (const XPoint3* d), (d))
KIV_ENSEMBLE_QUESTION(VoirC, 73, (const PCercle& c), (c))
KIV_ENSEMBLE_QUESTION(ExactVoir, 74, (const Envelope& e), (e))
KIV_ENSEMBLE_QUESTION(ExactVoirP, 75, (const XPoint3& p), (p))
KIV_ENSEMBLE_QUESTION(ExactVoir4P, 76, (const XPoint3* q), (q))
KIV_ENSEMBLE_QUESTION(ExactVoirNP, 524, (int32_t n, const XPoint3* p), (n, p))
KIV_ENSEMBLE_QUESTION(ExactVoirB, 77, (const XPoint3* d), (d))
KIV_ENSEMBLE_QUESTION(ExactVoirC, 78, (const PCercle& c), (c))

#undef KIV_ENSEMBLE_QUESTION

void EqEnsemble::Couper(const XPoint3* d, CoupSeg& coup) const {
    if (const EqPers* m = Membre(79, __LINE__))
        m->Couper(d, coup);
}

void EqEnsemble::Couper(const PCercle& c, CoupSeg& coup) const {
    if (const EqPers* m = Membre(80, __LINE__))
        m->Couper(c, coup);
}

void EqEnsemble::Couper(const XPoint3* q, CoupFac& coup) const {
    if (const EqPers* m = Membre(81, __LINE__))
        m->Couper(q, coup);
}

// The member applies itself, so a constant member reaches its own PartVisible; the alias instead
// hands its target to the object.
void EqEnsemble::PartVisible(PersObj& objet) const {
    if (const EqPers* m = Membre(82, __LINE__))
        m->PartVisible(objet);
}
