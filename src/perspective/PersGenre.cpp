/*
 * Answers the perspective operations asked of an element: a handler registered for its type takes
 * them, and otherwise the shared behaviour does. OperationGenerique is that behaviour; it often
 * calls back the element's own operations, so that sizes, masks, hidden parts and sections can be
 * put together from the element's segments, faces and volume. PrmPers carries the target group,
 * the mask list and the cut from step to step. The auxiliary volume group, object group and mask
 * list are shared, so a step that fills one must empty it before it returns.
 */
#include "perspective/PersGenre.h"

#include <array>

#include "database/BaseDD.h"
#include "database/ElemBase.h"

namespace kiv::perspective {

namespace {

// A slot is free when its genre is null, whatever number its type still holds.
struct Entree {
    int32_t type = 0;
    PersGenre* genre = nullptr;
};

// Few kinds exist; a short table scanned in order costs less than a hash per
// request and never allocates.
std::array<Entree, 64> gGenres{};

}  // namespace

// Registers or replaces the handler of a type, or removes it when genre is null. False means that
// the type is new and all 64 slots are taken. The table keeps the bare pointer and does not free
// it, so a handler must live as long as it is registered.
bool SetPersGenre(int32_t type, PersGenre* genre) {
    Entree* libre = nullptr;
    // The scan goes on past a free slot, because the type may sit behind it. With types 5 and 6 in
    // slots 0 and 1 and 5 then removed, registering 6 again must find slot 1 and not fill slot 0
    // as well.
    for (auto& e : gGenres) {
        if (e.genre != nullptr && e.type == type) {
            e.genre = genre;
            return true;
        }
        if (e.genre == nullptr && libre == nullptr)
            libre = &e;
    }
    // Removing a type that is not registered counts as success.
    if (genre == nullptr)
        return true;
    if (libre == nullptr)
        return false;
    libre->type = type;
    libre->genre = genre;
    return true;
}

PersGenre* GetPersGenre(int32_t type) {
    for (const auto& e : gGenres)
        if (e.genre != nullptr && e.type == type)
            return e.genre;
    return nullptr;
}

// The handler is looked up at each call, so one registered later also serves elements that already
// exist.
int32_t ServicesPersKiv::Defaut(OpPers op, ElemBase& element, PrmPers* prm, EqListe* masks, int32_t arg) {
    if (PersGenre* genre = GetPersGenre(element.GetType()))
        return genre->Operation(op, element, prm, masks, arg);
    return OperationGenerique(op, element, prm, masks, arg);
}

int32_t PersGenre::Requete(OpPers op, ElemBase& element, kiv::database::RequetePers& q) {
    if (op == OpPers::kExactVisibleGlobal && q.masks != nullptr) {
        // Zero from the operation means that it has no answer, and the default carried by the
        // query is given instead.
        const int32_t r = Operation(op, element, q.prm, q.masks, 0);
        return r != 0 ? r : q.defaut;
    }
    if (op == OpPers::kInterDroite2 && q.droite != nullptr)
        return InterDroite2Generique(element, *q.droite, q.positions, q.max);
    if (op == OpPers::kCoupeFace && q.face != nullptr)
        return CoupeFaceGenerique(element, *q.face);
    // A query of another kind, or one that lacks the data it needs, gets the default its caller
    // put in it.
    return q.defaut;
}

int32_t ServicesPersKiv::Requete(OpPers op, ElemBase& element, kiv::database::RequetePers& q) {
    if (PersGenre* genre = GetPersGenre(element.GetType()))
        return genre->Requete(op, element, q);
    // Types without a handler share this one instance, built at the first request.
    static PersGenre generique;
    return generique.Requete(op, element, q);
}

ServicesPersKiv& GetServicesPersKiv() {
    static ServicesPersKiv services;
    return services;
}

}  // namespace kiv::perspective


// --- the behaviour every kind shares ------------------------------------------

#include <algorithm>
#include <cmath>
#include <new>

#include "geometry/Droite.h"
#include "perspective/BilanPers.h"
#include "perspective/CreePers.h"
#include "perspective/EnvelopePers.h"
#include "perspective/EqListe.h"
#include "perspective/PersFac.h"
#include "perspective/PersGroupe.h"
#include "perspective/PrmPers.h"
#include "perspective/VolGroupe.h"

namespace kiv::perspective {

namespace {

constexpr const char* kFichierPrsElem = "Source/S2/Pers/S/PrsElem";

void Bug(int32_t code, int32_t ligne, const char* classe = "ElemBase P") {
    gBilanPers.SetBug(code, ligne, kFichierPrsElem, classe);
}

// Sizes are added up in 64 bits and capped here, so that a sum past INT32_MAX does not come out
// negative.
int32_t Borne(uint64_t n) {
    return n > uint64_t{INT32_MAX} ? INT32_MAX : static_cast<int32_t>(n);
}

// A negative size counts as nothing; cast directly, -1 would become 4294967295.
uint32_t Positif(int32_t n) {
    return n > 0 ? static_cast<uint32_t>(n) : 0;
}

// Runs `construire` on a copy of the parameters whose volume group is the
// shared auxiliary one, lets the volume make its masks in the run's list,
// then empties the auxiliary group and hands the observer-inside-a-wall flag
// back.
template <class F>
void MasqueParVolume(ElemBase& e, PrmPers& prm, F calcul) {
    if (VolPers::fAuxil == nullptr)
        return;
    // The copy leaves the caller's volume group in place. There is a single auxiliary group, so
    // calcul must not come back into this function: the inner call would empty the group that the
    // outer one is still using.
    PrmPers p;
    p.Init(prm);
    p.SetVolume(VolPers::fAuxil);
    e.CreeVolume(p);
    calcul(p);
    VolPers::fAuxil->Init();
    prm.SetObsInStone(p);
}

// The rectangle of the plane enclosing the plane's section of the box; false
// when the plane misses the box.
bool GrandeFaceCoupe(const Envelope& boite, const XPlan& plan, XPoint3* quatre) {
    if (!boite.EstPrete())
        return false;
    XPoint3 bas[4];
    XPoint3 haut[4];
    boite.GetBasHaut(bas, haut);
    // Corners 0 to 3 are the bottom and 4 to 7 the top, with corner i joined to corner i + 4. The
    // edge table depends on this order.
    const XPoint3 coins[8] = {bas[0], bas[1], bas[2], bas[3], haut[0], haut[1], haut[2], haut[3]};
    static constexpr int kAretes[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                           {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    // A null normal defines no plane and is refused before the division.
    const double n = plan.fNormal.Norme();
    if (n <= 0.0)
        return false;
    const XVecteur3 z = plan.fNormal * (1.0 / n);
    // The axis crossed with z must not be nearly parallel to it, or u would be close to null. For
    // a normal of (0, 0, 2), z is (0, 0, 1), the x axis is chosen, and u = (0, -1, 0) and v = (1,
    // 0, 0).
    XVecteur3 u = std::fabs(z.z) < 0.9 ? XVecteur3(0, 0, 1) ^ z : XVecteur3(1, 0, 0) ^ z;
    u = u * (1.0 / u.Norme());
    const XVecteur3 v = z ^ u;
    double umin = 0, umax = 0, vmin = 0, vmax = 0;
    int nb = 0;
    // Widens the range in u and v by one point, measured from the plane's origin. The first point
    // sets all four limits, so the zeros they start with do not count.
    auto ajoute = [&](const XPoint3& p) {
        const XVecteur3 d = p - plan.fOrigine;
        const double a = d * u;
        const double b = d * v;
        if (nb++ == 0) {
            umin = umax = a;
            vmin = vmax = b;
            return;
        }
        umin = std::min(umin, a);
        umax = std::max(umax, a);
        vmin = std::min(vmin, b);
        vmax = std::max(vmax, b);
    };
    for (const auto& ar : kAretes) {
        const double d0 = plan.DistanceAlgebrique(coins[ar[0]]);
        const double d1 = plan.DistanceAlgebrique(coins[ar[1]]);
        // Only the first end is tested for lying on the plane, which is enough because each of the
        // eight corners is the first end of some edge. Adding a corner twice does not change the
        // range.
        if (d0 == 0.0)
            ajoute(coins[ar[0]]);
        // Strictly opposite signs mean a crossing inside the edge, and the divisor cannot be zero.
        // With d0 = -1 and d1 = 3 the point lies at -1 / -4 = 0.25 of the edge.
        if ((d0 < 0.0 && d1 > 0.0) || (d0 > 0.0 && d1 < 0.0))
            ajoute(coins[ar[0]] + (coins[ar[1]] - coins[ar[0]]) * (d0 / (d0 - d1)));
    }
    if (nb == 0)
        return false;
    // A plane that touches the box at one corner only still gives true, with four equal points.
    quatre[0] = plan.fOrigine + u * umin + v * vmin;
    quatre[1] = plan.fOrigine + u * umax + v * vmin;
    quatre[2] = plan.fOrigine + u * umax + v * vmax;
    quatre[3] = plan.fOrigine + u * umin + v * vmax;
    return true;
}

// Builds the kinds of object the run asks for in one sub-object, which is added to the caller's
// parameters once all are made. If the sub-object cannot be opened, the anomaly is recorded and
// nothing is built; the result is 0 either way.
int16_t CreeObj(ElemBase& e, PrmPers& prm) {
    PrmPers sous;
    if (sous.InitSousObjet(prm) == 0) {
        Bug(145, __LINE__);
        return 0;
    }
    if (prm.IsSeg())
        e.CreeSeg(sous);
    if (prm.IsFac())
        e.CreeFac(sous);
    if (prm.IsCer())
        e.CreeCer(sous);
    if (prm.IsPnt())
        e.CreePnt(sous);
    prm.AjouteSousObjet();
    return 0;
}

// Members of the run's current group placed from number `depuis` on lose
// their duplicate segments. Only what the element just built is looked at:
// the rest of the run's result was cleaned by its own elements.
void KillDoubleSegDepuis(PersGroupe* g, int32_t depuis) {
    if (g == nullptr)
        return;
    PersObj* m = g->GetFirst();
    // Numbers are positions in the group: with 4 members before the build, the new ones start at
    // number 4.
    for (int32_t i = 0; i < g->GetNbElem(); ++i, m = g->GetNext(m))
        if (i >= depuis && m->IsType(kPersGroupe))
            static_cast<PersGroupe*>(m)->KillDoubleSeg();
}

// Makes the element's masks, builds the element, then hides it behind those masks. The masks must
// come first, since whether any were added decides where the object is built.
template <class Masquer, class Construire>
int16_t ObjMasque(PrmPers& prm, Masquer masquer, Construire construire, bool doubles) {
    EqListe* liste = prm.GetMasque();
    // The end of the list before the element adds to it, which is also where its own masks will
    // start.
    const char* fin = liste != nullptr ? liste->GetSuivant() : nullptr;
    masquer(prm);
    // With no new mask, or no auxiliary group to work in, the object is built straight into the
    // target.
    if (liste == nullptr || liste->GetSuivant() == fin || PersObj::fAuxil == nullptr) {
        PersGroupe* g = prm.GetObjet();
        const int32_t avant = g != nullptr ? g->GetNbElem() : 0;
        construire(prm);
        if (doubles)
            KillDoubleSegDepuis(g, avant);
        return 0;
    }
    // The object goes to the auxiliary group first, so that only what the visibility step keeps
    // reaches the target.
    PrmPers p(prm);
    p.SetObjet(PersObj::fAuxil);
    construire(p);
    if (doubles)
        PersObj::fAuxil->KillDoubleSeg();
    // The test starts at fin, so masks that were in the list beforehand are not tried here.
    p.CalculVisibleOnce(reinterpret_cast<const EqPers*>(fin), prm.GetObjet());
    PersObj::fAuxil->Vider();
    PersObj::fAuxil->Init();
    return 0;
}

// Works like ObjMasque, except that the element's masks go to the auxiliary list through a copy of
// the parameters, and the run's own list does not receive them.
int16_t CreeObjOrient(ElemBase& e, PrmPers& prm) {
    EqListe* aux = EqPers::fAuxil;
    if (aux == nullptr || PersObj::fAuxil == nullptr) {
        e.CreeObj(prm);
        return 0;
    }
    PrmPers p(prm);
    p.SetMasque(aux);
    aux->AjouteFixe(kPA);
    e.CreeMasque(p);
    if (aux->EstVide()) {
        e.CreeObj(prm);
    } else {
        PrmPers q(prm);
        q.SetObjet(PersObj::fAuxil);
        e.CreeObj(q);
        q.SetMasque(aux);
        q.CalculVisibleOnce(prm.GetObjet());
        PersObj::fAuxil->Vider();
        PersObj::fAuxil->Init();
    }
    aux->Init();
    return 0;
}

int16_t CreeMasqueCoupe(ElemBase& e, PrmPers& prm) {
    Envelope boite;
    BoitePers(e, boite);
    const PrmCoupe& coupe = prm.GetCoupe();
    // With kVI the element makes no mask, and with kCA it masks as if there were no cut. In
    // between, each opaque slab between planes makes its own masks.
    const int32_t r = coupe.IsOpaque(boite);
    if (r == kVI)
        return 0;
    if (r == kCA)
        return e.CreeMasqueSansCoupe(prm);
    for (int32_t i = 0; i < coupe.GetNbInterPlan(); ++i)
        if (coupe.IsOpaque(i))
            e.CreeMasqueInterCoupe(prm, i);
    return 0;
}

int16_t CreeObjCoupe(ElemBase& e, PrmPers& prm) {
    PrmPers sous;
    if (sous.InitSousObjet(prm) == 0) {
        Bug(147, __LINE__);
        return 0;
    }
    // Section faces come first, one per plane in use, then the parts of the element between
    // planes. All go to the same sub-object, so the caller receives them together.
    const PrmCoupe& coupe = prm.GetCoupe();
    for (int32_t i = 0; i < coupe.GetNbPlan(); ++i)
        if (coupe.IsUtilePlan(i))
            e.CreeFaceCoupe(sous, i);
    for (int32_t i = 0; i < coupe.GetNbInterPlan(); ++i)
        if (coupe.IsUtileInterPlan(i))
            e.CreeObjInterCoupe(sous, i);
    prm.AjouteSousObjet();
    return 0;
}

}  // namespace

// Reduces the face to the part that the masks of the element's volume let through. The element has
// to supply only its volume; the masks go to a private list, not to that of the run.
int16_t CoupeFaceGenerique(ElemBase& e, PersFac& face) {
    if (VolPers::fAuxil == nullptr)
        return 0;
    // The list lives in a static buffer that each call uses again, so a call must not begin while
    // another is still running.
    alignas(16) static char zone[8192];
    EqListe* liste = new (zone) EqListe();
    liste->Init(sizeof(zone), kCA);
    liste->AjouteFixe(kPA);
    PrmPers p;
    p.InitSp6(VolPers::fAuxil, liste);
    e.CreeVolume(p);
    p.CalculMasque();
    VolPers::fAuxil->Init();
    liste->PartVisible(face);
    // An object made by placement new needs its destructor called by hand; the buffer stays for
    // the next call.
    liste->~EqListe();
    return 0;
}

namespace {

int16_t CreeFaceCoupeSeule(ElemBase& e, PrmPers& prm, int32_t plan) {
    const PrmCoupe& coupe = prm.GetCoupe();
    if (!coupe.IsCoupe()) {
        Bug(149, __LINE__);
        return 0;
    }
    XPlan section;
    coupe.GetPlan(section, plan);
    Envelope boite;
    BoitePers(e, boite);
    XPoint3 quatre[4];
    // The rectangle encloses the section of the whole box, so it is usually larger than the
    // section wanted, and CoupeFace trims it to the element. A plane that misses the box gives no
    // face.
    if (!GrandeFaceCoupe(boite, section, quatre))
        return 0;
    PersFac face;
    face.Init(quatre, GetAttributPers(e, prm));
    e.CoupeFace(face);
    // The plane's attributes go over those of the element, and before the face or its outline is
    // handed to the group.
    ModifAttribut m;
    coupe.GetAttributPlan(m, plan);
    face.Modifier(m);
    if (PersGroupe* g = prm.GetObjet()) {
        // The two tests are independent: a run that asks for faces and segments gets both the
        // section and its outline.
        if (prm.IsFac())
            g->Ajoute(face);
        if (prm.IsSeg())
            face.GetSegContour(*g);
    }
    return 0;
}

int16_t CreeObjInterCoupe(ElemBase& e, PrmPers& prm, int32_t tranche) {
    const PrmCoupe& coupe = prm.GetCoupe();
    if (!coupe.IsUtileInterPlan(tranche)) {
        Bug(150, __LINE__);
        return 0;
    }
    PrmPers sous;
    if (sous.InitSousObjet(prm) == 0) {
        Bug(151, __LINE__);
        return 0;
    }
    // A slab that is not opaque gets no faces, only the other kinds the run asks for.
    if (!coupe.IsOpaque(tranche))
        sous.UnSetFac();
    // The object is built whole, without the cut, and then reduced to the slab by the masks made
    // below in the auxiliary list.
    e.CreeObjSansCoupe(sous);
    if (EqListe* aux = EqPers::fAuxil) {
        sous.SetMasque(aux);
        aux->Init(kCA);
        aux->AjouteFixe(kPA);
        coupe.CreeMasqueInterPlan(sous, tranche);
        sous.CalculVisible();
        aux->Init();
    }
    ModifAttribut m;
    coupe.GetAttributInter(m, tranche);
    // Applied while the part is still a separate sub-object, so that the slab's attributes touch
    // only its own objects.
    sous.ModifierObjet(m);
    prm.AjouteSousObjet();
    return 0;
}

}  // namespace

// Leaves the box defined in both cases: an element without extent resets it, so callers may ignore
// the result and test the box instead.
bool BoitePers(ElemBase& e, Envelope& boite) {
    XPoint3 lo;
    XPoint3 hi;
    if (e.GetEncombrement(&lo, &hi) == 0) {
        boite.Init();
        return false;
    }
    boite.InitMinMax(lo, hi);
    return true;
}

// Shortens a copy of the line to the element's box first, so that a line which misses the box
// never reaches the exact test in InterBip2. If the box does not yield its six planes, the line
// goes on at full length.
int32_t InterDroite2Generique(ElemBase& e, const XDroite& ligne, double* positions, int32_t max) {
    XDroite reste;
    reste.Init(ligne);
    Envelope boite;
    XPlan six[6];
    if (BoitePers(e, boite) && CreeAntiEq(boite, six) == kPA)
        for (const XPlan& plan : six)
            reste.Raccourci(plan);
    if (reste.EstVide())
        return 0;
    return e.InterBip2(reste, positions, max);
}

void FGetEncombrement(ElemBase& e, Envelope& boite) {
    BoitePers(e, boite);
    BaseDD* base = e.GetBase();
    // The element count of the database bounds the walk, so a child chain that loops still ends:
    // with 3 elements, at most 3 children are visited at each level. Without a database no child
    // is visited.
    uint32_t garde = base != nullptr ? base->GetNbElem() : 0;
    for (ElemBase* c = e.GetFirstEnfant(); c != nullptr && garde-- > 0; c = e.GetNextEnfant(c)) {
        Envelope enfant;
        FGetEncombrement(*c, enfant);
        // A box still in its new state has no extent to add.
        if (!enfant.EstNouvelle())
            boite.Ajoute(enfant);
    }
}

Attribut GetAttributPers(ElemBase& e) {
    Attribut a;
    a.SetCouleur(e.GetCouleur(0));
    a.SetTexture(e.GetTexture());
    a.SetEpais(e.GetEpaisseur());
    a.SetBrosse(e.GetBrosse());
    a.SetLayer(e.GetCalque());
    a.SetLayerD(e.GetDrawingFlag());
    a.SetId(e.GetID());
    a.SetBase(e.GetBase());
    return a;
}

Attribut GetAttributPers(ElemBase& e, PrmPers& prm) {
    Attribut a = GetAttributPers(e);
    // A segment colour fixed by the run replaces the element's own.
    if (prm.IsCouleurSegFixe())
        a.SetCouleur(prm.GetCouleurSegFixe());
    return a;
}

void CreeMasqueGlobalSimple(ElemBase&, PrmPers& prm) {
    if (prm.GetMasque() == nullptr) {
        Bug(882, __LINE__);
        return;
    }
    prm.GetMasque()->AjouteFixe(kPA);
}

void CreeEqGlobale(ElemBase& e, EqListe& liste, const PVec3& obs) {
    Envelope boite;
    BoitePers(e, boite);
    CreeEquation(boite, liste, obs);
}

void SetAttributSeg(ElemBase& e, const Attribut& a) {
    e.SetCalque(static_cast<uint16_t>(a.GetLayer()));
    e.SetCouleur(a.GetCouleurSeg());
    e.SetTexture(static_cast<int16_t>(a.GetTextureSeg()));
    e.SetEpaisseur(static_cast<int16_t>(a.GetEpaisSeg()));
    e.SetBrosse(a.GetBrosseSeg());
    // The flags restart from a default DFlag. Those that GetAttributPers read into an attribute
    // are not put back, nor are its id and base.
    e.SetDrawingFlags(DFlag());
}

void SetAttribut(ElemBase& e, const Attribut& a) {
    SetAttributSeg(e, a);
}

// Sets the same fields as SetAttributSeg, from the face values of the attribute.
void SetAttributFac(ElemBase& e, const Attribut& a) {
    e.SetCalque(static_cast<uint16_t>(a.GetLayer()));
    e.SetCouleur(a.GetCouleurFac());
    e.SetTexture(static_cast<int16_t>(a.GetTextureFac()));
    e.SetEpaisseur(static_cast<int16_t>(a.GetEpaisFac()));
    e.SetBrosse(a.GetBrosseFac());
    e.SetDrawingFlags(DFlag());
}

int32_t OperationGenerique(OpPers op, ElemBase& e, PrmPers* prm, EqListe* masks, int32_t arg) {
    // The operations that take the run's parameters do nothing without them.
    switch (op) {
    // These operations do not use prm, so they must get past the null test.
    case OpPers::kVisibleGlobal:
    case OpPers::kExactVisibleGlobal:
    case OpPers::kGetTailleSeg:
    case OpPers::kGetTailleFac:
    case OpPers::kGetTailleCer:
    case OpPers::kGetTaillePnt:
    case OpPers::kGetTailleVolume:
    case OpPers::kGetTailleMasque:
        break;
    default:
        if (prm == nullptr)
            return 0;
    }
    switch (op) {
    case OpPers::kVisibleGlobal: {
        if (masks == nullptr)
            return kPA;
        Envelope boite;
        BoitePers(e, boite);
        // The box is the cheap test; the element's exact one runs only when the box leaves the
        // answer at kPA.
        const int32_t r = masks->ExactVoir(boite);
        return r == kPA ? e.ExactVisibleGlobal(*masks) : r;
    }
    case OpPers::kExactVisibleGlobal:
        return kPA;
    case OpPers::kMAJTailles:
        prm->MAJTailles(Positif(e.GetTailleVolume()), Positif(e.GetTailleMasque()), Positif(e.GetTailleObj(*prm)));
        return 0;
    case OpPers::kMAJTaillesC:
        // Differs from kMAJTailles in the mask size alone, which is asked for the cut element.
        prm->MAJTailles(Positif(e.GetTailleVolume()), Positif(e.GetTailleMasqueCoupe(*prm)),
                        Positif(e.GetTailleObj(*prm)));
        return 0;
    case OpPers::kGetTailleObj: {
        // The enclosing group is counted even if nothing goes in it. With only faces asked for and
        // a face size of 200, the answer is the group's size plus 200.
        uint64_t n = PersGroupe::EvalueTaille();
        if (prm->IsSeg())
            n += Positif(e.GetTailleSeg());
        if (prm->IsFac())
            n += Positif(e.GetTailleFac());
        if (prm->IsCer())
            n += Positif(e.GetTailleCer());
        if (prm->IsPnt())
            n += Positif(e.GetTaillePnt());
        return Borne(n);
    }
    case OpPers::kGetTailleObjCoupe: {
        const uint64_t s = Positif(e.GetTailleObj(*prm));
        if (prm->IsCacheSansCoupe())
            return Borne(s + PersGroupe::EvalueTaille());
        Envelope boite;
        BoitePers(e, boite);
        const int32_t n = prm->GetCoupe().GetNbDomaine(boite);
        if (n <= 0)
            return 0;
        // Each of the n parts may need as much room as the whole object: n = 3 and s = 400 give
        // the group's size plus 1200. The 64-bit product cannot overflow before Borne caps it.
        return Borne(PersGroupe::EvalueTaille() + uint64_t(n) * s);
    }
    case OpPers::kCreeObj:
        return CreeObj(e, *prm);
    case OpPers::kCreeObjOrient:
        return CreeObjOrient(e, *prm);
    case OpPers::kCreeMasque:
        MasqueParVolume(e, *prm, [](PrmPers& p) { p.CalculMasque(); });
        return 0;
    case OpPers::kCreeMasqueSansCoupe:
        MasqueParVolume(e, *prm, [](PrmPers& p) {
            p.UnSetCoupe();
            p.CalculMasque();
        });
        return 0;
    case OpPers::kCreeMasqueInterCoupe:
        MasqueParVolume(e, *prm, [arg](PrmPers& p) { p.CalculMasqueInterCoupe(arg); });
        return 0;
    case OpPers::kCreeMasqueCoupe:
        return CreeMasqueCoupe(e, *prm);
    case OpPers::kCreeMasqueGlobal: {
        Envelope boite;
        BoitePers(e, boite);
        // A box that is neither ready nor full offers nothing to make masks from, so the fixed
        // answer kPA goes into the list instead.
        if (!boite.EstPrete() && !boite.EstPleine()) {
            if (prm->GetMasque() == nullptr)
                Bug(146, __LINE__);
            else
                prm->GetMasque()->AjouteFixe(kPA);
            return 0;
        }
        CalculMasque(boite, *prm);
        return 0;
    }
    case OpPers::kCreeObjMasque:
        // The last argument asks for duplicate segments to be removed; the cut form below passes
        // false and keeps its segments as built.
        return ObjMasque(
            *prm, [&](PrmPers& p) { e.CreeMasque(p); }, [&](PrmPers& p) { e.CreeObj(p); }, true);
    case OpPers::kCreeObjMasqueCoupe:
        return ObjMasque(
            *prm, [&](PrmPers& p) { e.CreeMasqueCoupe(p); }, [&](PrmPers& p) { e.CreeObjCoupe(p); }, false);
    case OpPers::kIsMasqueCoupe: {
        Envelope boite;
        BoitePers(e, boite);
        return prm->GetCoupe().IsOpaque(boite) != kVI ? 1 : 0;
    }
    case OpPers::kIsObjCoupe: {
        Envelope boite;
        BoitePers(e, boite);
        return prm->GetCoupe().IsAffichable(boite) != kVI ? 1 : 0;
    }
    case OpPers::kCreeObjCoupe:
        return CreeObjCoupe(e, *prm);
    case OpPers::kCreeObjSansCoupe: {
        // The cut is removed from a copy, so the caller's parameters keep theirs.
        PrmPers p(*prm);
        p.UnSetCoupe();
        return e.CreeObj(p);
    }
    case OpPers::kCreeFaceCoupe:
        // The plane number is checked here; CreeFaceCoupeSeule itself checks only that the run has
        // a cut.
        if (!prm->GetCoupe().IsUtilePlan(arg)) {
            Bug(148, __LINE__);
            return 0;
        }
        return e.CreeFaceCoupeSeule(*prm, arg);
    case OpPers::kCreeFaceCoupeSeule:
        return CreeFaceCoupeSeule(e, *prm, arg);
    case OpPers::kCreeObjInterCoupe:
        return CreeObjInterCoupe(e, *prm, arg);
    case OpPers::kFCreeObj: {
        CreePersObj v;
        // The argument is narrowed to unsigned char, so only values from 0 to 255 arrive
        // unchanged.
        v.Init(static_cast<unsigned char>(arg));
        e.DoFamillePK(*prm, v);
        return 0;
    }
    case OpPers::kFCreeObjMasque: {
        CreePersObjMasque v;
        v.Init(masks, static_cast<unsigned char>(arg));
        e.DoFamilleP(*prm, v);
        return 0;
    }
    case OpPers::kFCreeObjMasqueCoupe: {
        CreePersObjMasqueCoupe v;
        v.Init(masks, static_cast<unsigned char>(arg));
        e.DoFamilleP(*prm, v);
        return 0;
    }
    case OpPers::kFCreeObjCoupe: {
        CreePersObjCoupe v;
        e.DoFamillePK(*prm, v);
        return 0;
    }
    case OpPers::kFCreeMasqueGlobal: {
        Envelope boite;
        // The box takes in the children too, where kCreeMasqueGlobal uses the element's own, so
        // one global mask serves the whole family.
        FGetEncombrement(e, boite);
        CalculMasque(boite, *prm);
        return 0;
    }
    // An element that supplies none of these has size 0 and builds nothing, which the sums and
    // builders above accept as a normal case.
    case OpPers::kGetTailleSeg:
    case OpPers::kGetTailleFac:
    case OpPers::kGetTailleCer:
    case OpPers::kGetTaillePnt:
    case OpPers::kGetTailleVolume:
    case OpPers::kGetTailleMasque:
    case OpPers::kGetTailleMasqueCoupe:
    case OpPers::kCreeSeg:
    case OpPers::kCreeFac:
    case OpPers::kCreeCer:
    case OpPers::kCreePnt:
    case OpPers::kCreeVolume:
    // The line queries come through Requete.
    case OpPers::kInterBip:
    case OpPers::kInterBipSO:
    case OpPers::kInterDroite:
    case OpPers::kInterDroiteCoupe:
    case OpPers::kInterBip2:
    case OpPers::kInterDroite2:
    case OpPers::kCoupeFace:
        return 0;
    }
    return 0;
}

}  // namespace kiv::perspective
