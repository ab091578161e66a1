/*
 * Turns a sight line's kind, observer, target and half-width into a list of planes that picking
 * tests primitives against. A setter stores the geometry, then CalculMasque chooses the builder
 * for the kind, which orients its planes and passes them to MasquePlan. The list is constructed by
 * placement inside fPlace, so its lifetime is run by hand: the old one is destroyed before another
 * takes its bytes. Setters leave the state alone, so after changing a ready volume CalculMasque
 * must run again, or GetMasque still hands out the mask of the earlier geometry.
 */
#include "views/Viseur.h"

#include <new>

#include "geometry/PVX.h"
#include "geometry/Plan.h"
#include "perspective/BilanPers.h"
#include "perspective/Faclip.h"
#include "views/ProjectionVisee.h"

// The largest mask (the global member and a six-plane face member) fits the
// room behind the list.
static_assert(TailleAlignee(sizeof(EqFixe)) + TailleAlignee(sizeof(Faclip)) +
                      Viseur::kPlansMax * sizeof(XPlan) <=
                  Viseur::kPlaceMembres,
              "the sight volume's mask room is too small");

namespace {

// Line value reported by GetMasque on a volume that is not ready.
constexpr int32_t kLigneMasque = 341;

}  // namespace

Viseur::Viseur() {
    new (fPlace) EqListe();
    Liste()->Init(static_cast<uint32_t>(sizeof(fPlace)), kCA);
}

// Delegating first puts a live list in fPlace, which Init needs because it may destroy that list
// before copying.
Viseur::Viseur(const Viseur& autre) : Viseur() {
    Init(autre);
}

Viseur& Viseur::operator=(const Viseur& autre) {
    Init(autre);
    return *this;
}

Viseur::~Viseur() {
    Liste()->~EqListe();
}

void Viseur::Init(const Viseur& autre) {
    // Copying onto itself would destroy the very list that Copie is about to read.
    if (this == &autre)
        return;
    fEtat = autre.fEtat;
    fGenre = autre.fGenre;
    fObs = autre.fObs;
    fCible = autre.fCible;
    fLargeur = autre.fLargeur;
    if (autre.IsReady()) {
        Liste()->~EqListe();
        autre.Liste()->Copie(reinterpret_cast<EqPers*>(fPlace),
                             static_cast<uint32_t>(sizeof(fPlace)));
    }
}

void Viseur::Init(Projection& projection, const XPoint3& P, double largeur) {
    const Viseur v = kiv::views::GetViseurProj(projection, P, largeur);
    // A ready volume brings its mask; any other leaves a mask that no query
    // reads, so it is emptied rather than kept from an earlier volume.
    if (!v.IsReady())
        InitMasque();
    Init(v);
}

void Viseur::SetLargeur(double largeur) {
    // The comparison is also false for NaN, which therefore becomes the tolerance too.
    fLargeur = largeur > 0.0 ? largeur : PVX::GetEpsilon();
}

void Viseur::SetVisee(int32_t genre, const XPoint3& obs, const XPoint3& cible, double largeur) {
    fGenre = genre;
    fObs = obs;
    fCible = cible;
    SetLargeur(largeur);
}

// --- geometry ---------------------------------------------------------------------

XVecteur3 Viseur::Axe() const {
    const XVecteur3 d = GetDir();
    if (fGenre == kPonctuel && d.EstVide())
        return XVecteur3(0.0, 0.0, 1.0);
    return d;
}

void Viseur::GetDroite(XDroite& droite) const {
    // Based at the target, which lies near the scene: a parallel view puts
    // its observer very far away, where the coordinates keep no precision.
    droite.Init(fCible, GetDir());
}

void Viseur::GetDroiteVisee(XDroite& droite) const {
    switch (fGenre) {
        case kAxoInfinie:
            GetDroite(droite);
            break;
        case kAxoDemi:
        case kConique:
            droite.InitFiniInfini(fObs, fCible);
            break;
        case kAxoFinie:
            droite.InitFini(fObs, fCible);
            break;
        default:
            droite.Init();
            break;
    }
}

// The corners go round the square, so neighbours in the array share a side. Rescaling a and b
// makes the result independent of the axis length: with a width of 2 the offsets are (2,2),
// (2,-2), (-2,-2) and (-2,2) along a and b, giving sides of 4.
void Viseur::GetContourCible(XPoint3* coins) const {
    const XVecteur3 d = Axe();
    XVecteur3 a = d.GetOrtho();
    XVecteur3 b = d ^ a;
    a.Normer(fLargeur);
    b.Normer(fLargeur);
    coins[0] = fCible + a + b;
    coins[1] = fCible + a - b;
    coins[2] = fCible - a - b;
    coins[3] = fCible - a + b;
}

// Fills plans[0] to plans[3] only, leaving later slots to the caller. Each plane holds one side of
// the square and the axis direction, and the two opposite corners tell which side is inside: plane
// 3 passes through corners 3 and 0 and is turned by corners 1 and 2.
void Viseur::PlansCotes(XPlan* plans) const {
    XPoint3 c[4];
    GetContourCible(c);
    const XVecteur3 d = Axe();
    for (int32_t i = 0; i < 4; ++i) {
        plans[i].Init(c[i], c[(i + 1) % 4], d);
        plans[i].MakeCach(c[(i + 2) % 4]);
        plans[i].MakeCach(c[(i + 3) % 4]);
    }
}

// --- mask -------------------------------------------------------------------------

void Viseur::CalculMasque() {
    // Set before the switch so that an unknown kind can replace it with the failed state; the old
    // list then stays in place but GetMasque refuses it.
    SetReady();
    switch (fGenre) {
        case kAxoInfinie:
            MasqueAxoInfini();
            break;
        case kAxoDemi:
            MasqueAxoDemi();
            break;
        case kAxoFinie:
            MasqueAxofini();
            break;
        case kConique:
            MasqueConique();
            break;
        case kPonctuel:
            MasquePonctuel();
            break;
        case kToujour:
            MasqueToujours();
            break;
        case kJamais:
            MasqueJamais();
            break;
        default:
            SetBug();
            break;
    }
}

EqListe* Viseur::GetMasque() {
    if (IsReady())
        return Liste();
    gBilanPers.SetBug(529, kLigneMasque, kFichier, "Viseur");
    return nullptr;
}

const EqListe* Viseur::GetMasque() const {
    return const_cast<Viseur*>(this)->GetMasque();
}

void Viseur::InitMasque() {
    // Starting from a fresh list keeps a second calculation from adding its members to those of
    // the first.
    Liste()->~EqListe();
    new (fPlace) EqListe();
    Liste()->Init(static_cast<uint32_t>(sizeof(fPlace)), kCA);
    Liste()->AjouteFixe(kPA);
}

void Viseur::MasquePlan(const XPlan* plans, int32_t n) {
    InitMasque();
    Liste()->AjouteFac(n, plans);
}

void Viseur::MasqueToujours() {
    InitMasque();
    Liste()->AjouteFixe(kCA);
}

void Viseur::MasqueJamais() {
    InitMasque();
    Liste()->AjouteFixe(kVI);
}

void Viseur::MasqueAxoInfini() {
    XPlan plans[kPlansMax];
    PlansCotes(plans);
    MasquePlan(plans, 4);
}

void Viseur::MasqueAxoDemi() {
    XPlan plans[kPlansMax];
    PlansCotes(plans);
    // This fifth plane crosses the axis at the observer and cuts off what lies behind it; nothing
    // closes the prism beyond the target.
    plans[4].Init(fObs, Axe());
    plans[4].MakeCach(fCible);
    MasquePlan(plans, 5);
}

void Viseur::MasqueAxofini() {
    XPlan plans[kPlansMax];
    PlansCotes(plans);
    const XVecteur3 d = Axe();
    // The two caps face each other: each end point tells the other end's plane which side is
    // inside.
    plans[4].Init(fObs, d);
    plans[4].MakeCach(fCible);
    plans[5].Init(fCible, d);
    plans[5].MakeCach(fObs);
    MasquePlan(plans, 6);
}

void Viseur::MasqueConique() {
    XPoint3 c[4];
    GetContourCible(c);
    XPlan plans[kPlansMax];
    for (int32_t i = 0; i < 4; ++i) {
        // The third argument is a point here, not a direction, so the four planes meet at the
        // observer. No plane stops at the target, so the section keeps growing: with a width of 1
        // at distance 10, the half-side is 2 at distance 20.
        plans[i].Init(c[i], c[(i + 1) % 4], fObs);
        plans[i].MakeCach(c[(i + 2) % 4]);
        plans[i].MakeCach(c[(i + 3) % 4]);
    }
    MasquePlan(plans, 4);
}

void Viseur::MasquePonctuel() {
    XPlan plans[kPlansMax];
    PlansCotes(plans);
    const XVecteur3 d = Axe();
    XVecteur3 v = d;
    // The caps sit one width either side of the target, whatever the axis length: for a target at
    // (0,0,5) and a width of 2 they cross the axis at z = 7 and z = 3, which closes a cube of side
    // 4.
    v.Normer(fLargeur);
    const XPoint3 A = fCible + v;
    const XPoint3 B = fCible - v;
    plans[4].Init(A, d);
    plans[4].MakeCach(B);
    plans[5].Init(B, d);
    plans[5].MakeCach(A);
    MasquePlan(plans, 6);
}
