/*
 * Builds and questions a mask whose outline may be concave. Each useful contour edge becomes a
 * piece of three planes, and the pieces lie one behind another in memory that the mask was given,
 * so the room must be set before anything is added. A point is judged by counting the pieces that
 * hide it: an odd count reverses the default answer. Extended shapes are judged by whether the
 * pieces agree, and cuts are made by folding the pieces' cuts together. The list functions at the
 * end place such masks directly in a list's free space.
 */
#include "perspective/EqConcave.h"

#include <new>

#include "geometry/PtVecBDD.h"
#include "perspective/BilanPers.h"
#include "perspective/CoupFac.h"
#include "perspective/CoupSeg.h"
#include "perspective/EqListe.h"
#include "perspective/PersObj.h"

namespace {

void BugConcave(int32_t reference, int32_t ligne) {
    gBilanPers.SetBug(reference, ligne, kFichierPMasque, "EqConcave");
}

void BugPiece(int32_t reference, int32_t ligne) {
    gBilanPers.SetBug(reference, ligne, kFichierPMasque, "EqFaceC");
}

void BugListe(int32_t reference, int32_t ligne) {
    gBilanPers.SetBug(reference, ligne, kFichierPMasque, "EqListe");
}

int32_t Contraire(int32_t r) {
    return r == kCA ? kVI : kCA;
}

}  // namespace

// --- a piece ---------------------------------------------------------------

void EqFaceC::Init(const XPoint3& centre, int32_t n, const XPlan* plans) {
    EqPers::Init();
    fCentre = centre;
    if (n > 0 && plans != nullptr)
        AjouteEq(n, plans);
}

// Turns each plane so that loin lies on its hidden side.
void EqFaceC::Orienter(const XPoint3& loin) {
    XPlan* p = Plans();
    for (int32_t i = 0; i < GetNbElem(); ++i)
        p[i].MakeCach(loin);
}

// Only counts k planes that already stand behind the existing ones, and drops the remembered size
// because it no longer fits.
void EqFaceC::AjouteEq(int32_t k) {
    if (k <= 0)
        return;
    SetNbElem(GetNbElem() + k);
    OublieTaille();
}

void EqFaceC::AjouteEq(int32_t k, const XPlan* plans) {
    if (k <= 0 || plans == nullptr)
        return;
    // The planes are constructed in raw memory behind the last one, with no check of the room
    // here: the caller has to make sure that they fit.
    XPlan* p = GetNouvelleEq();
    for (int32_t i = 0; i < k; ++i)
        new (p + i) XPlan(plans[i]);
    AjouteEq(k);
}

// Looks at the first plane alone, without asking whether the point lies between the end planes.
int32_t EqFaceC::VoirSimple(const XPoint3& p) const {
    return GetNbElem() > 0 ? Plans()[0].Voir(p) : kND;
}

int32_t EqFaceC::GetPosCoupe(const XPoint3* deux) const {
    if (GetNbElem() <= 0)
        return 0;
    const double f0 = Plans()[0] * deux[0];
    const double f1 = Plans()[0] * deux[1];
    // Equal values mean that the segment runs parallel to the first plane; there is no crossing,
    // and the denominator below would be zero.
    if (f0 == f1) {
        BugPiece(632, __LINE__);
        return 0;
    }
    // The plane's value changes linearly along the segment, so the crossing lies at f0 / (f0 - f1)
    // from the first point: values 3 and -1 give 3/4.
    return Coeff(f0, f0 - f1);
}

void EqFaceC::Copie(EqPers* place, uint32_t taille) const {
    EqFaceC* c = new (place) EqFaceC();
    c->SetTaille(taille);
    c->Init(fCentre, GetNbElem(), Plans());
}

// The planes after the first bound the piece. If one of them answers kCA, the shape is beyond that
// end and the piece has no say (kND); otherwise the first plane alone gives the answer. With no
// planes at all the anomaly is reported and the answer is kND.
template <class F>
int32_t EqFaceC::Parcourir(F reponseDuPlan, int32_t reference, int32_t ligne) const {
    if (GetNbElem() <= 0) {
        BugPiece(reference, ligne);
        return kND;
    }
    const XPlan* p = Plans();
    for (int32_t i = 1; i < GetNbElem(); ++i)
        if (reponseDuPlan(p[i]) == kCA)
            return kND;
    return reponseDuPlan(p[0]);
}

int32_t EqFaceC::VoirP(const XPoint3& pt) const {
    return Parcourir([&](const XPlan& pl) { return pl.Voir(pt); }, 86, __LINE__);
}

int32_t EqFaceC::Voir4P(const XPoint3* quatre) const {
    return Parcourir([&](const XPlan& pl) { return pl.Voir(4, quatre); }, 87, __LINE__);
}

int32_t EqFaceC::VoirNP(int32_t n, const XPoint3* pts) const {
    return Parcourir([&](const XPlan& pl) { return pl.Voir(n, pts); }, 525, __LINE__);
}

int32_t EqFaceC::VoirC(const PCercle& c) const {
    return Parcourir([&](const XPlan& pl) { return c.Voir(pl); }, 88, __LINE__);
}

int32_t EqFaceC::Voir(const Envelope& e) const {
    if (GetNbElem() <= 0)
        return kND;
    const XPlan* p = Plans();
    for (int32_t i = 1; i < GetNbElem(); ++i) {
        const int32_t c = e.VisibleCentral(p[i]);
        // A box that straddles an end plane cannot be given one answer for the whole piece.
        if (c == kPA)
            return kPA;
        if (c == kCA) {
            if (e.VisibleGlobal(p[i]) == kCA)
                return kND;
            // The box reaches past the end only in part. If it is wholly on the visible side of
            // the first plane, the overhang does not matter, since kND and kVI both leave the
            // parity unchanged; otherwise the answer is kPA.
            const int32_t m = e.VisibleGlobal(p[0]);
            return m == kVI ? kND : kPA;
        }
    }
    return e.VisibleGlobal(p[0]);
}

int32_t EqFaceC::VoirB(const XPoint3* deux) const {
    if (GetNbElem() <= 0)
        return kND;
    const XPlan* p = Plans();
    const XVecteur3 d = deux[1] - deux[0];
    // This is the change of the plane's value from one end to the other; zero means that the
    // segment is parallel to the first plane and gets no answer from this piece.
    const double e = p[0] * d;
    if (e == 0.0)
        return kND;
    const double f0 = p[0] * deux[0];
    // Finds where the carrying line meets the first plane, even beyond the segment's ends. Values
    // 3 and -1 at the ends give e = -4 and t = 3/4, inside the segment.
    const double t = -f0 / e;
    const XPoint3 x = deux[0] + d * t;
    for (int32_t i = 1; i < GetNbElem(); ++i)
        if (p[i].Voir(x) == kCA)
            return kND;
    if (t > 0.0 && t < 1.0)
        return kPA;
    // The crossing is not strictly inside, so both ends are on one side, and one end speaks for
    // the segment. When the first end lies on the plane, the other is asked instead.
    return p[0].Voir(f0 == 0.0 ? deux[1] : deux[0]);
}

void EqFaceC::Couper(const XPoint3* deux, CoupSeg& coup) const {
    CouperParPlans(Plans(), GetNbElem(), kVI, kCA, coup,
                   [deux](const XPlan& plan, CoupSegE& t) { t.InitCoup(deux[0], deux[1], plan); });
}

void EqFaceC::Couper(const PCercle& c, CoupSeg& coup) const {
    CouperParPlans(Plans(), GetNbElem(), kVI, kCA, coup,
                   [&c](const XPlan& plan, CoupSegE& t) { c.Coupe(plan, t); });
}

void EqFaceC::Couper(const XPoint3* quatre, CoupFac& coup) const {
    // Starts with the face wholly visible. Planes that hide none of it are skipped, and the loop
    // ends once nothing is left visible.
    coup.Init(kVI);
    const XPlan* p = Plans();
    CoupFac t;
    for (int32_t i = 0; i < GetNbElem(); ++i) {
        t.InitCoup(quatre, p[i]);
        if (t.VisibleGlobal() == kVI)
            continue;
        coup.AjouterPA(t, kCA);
        if (coup.VisibleGlobal() == kCA)
            return;
    }
}

// --- the concave mask --------------------------------------------------------

void EqConcave::Init(int32_t n, const XPoint3* p, int32_t v) {
    // An observer that is neither point nor vector makes Contour look along the contour's own
    // normal.
    Contour(n, p, PVec3(), v);
}

void EqConcave::Init(int32_t n, const XPoint3* p, const XPoint3& oeil, int32_t v) {
    PVec3 o;
    o.Init(oeil);
    Contour(n, p, o, v);
}

void EqConcave::Init(int32_t n, const XPoint3* p, const XVecteur3& dir, int32_t v) {
    PVec3 o;
    o.Init(dir);
    Contour(n, p, o, v);
}

void EqConcave::Init(int32_t n, const XPoint3* p, const PVec3& obs, int32_t v) {
    Contour(n, p, obs, v);
}

void EqConcave::Contour(int32_t n, const XPoint3* p, const PVec3& obs, int32_t v) {
    SetVueInit(v);
    EqPers::Init();
    // Room for all n pieces of three planes is checked before the first is placed, so a contour is
    // not left half built for lack of space. The product is taken in 64 bits so that a large n
    // cannot wrap it round.
    const uint64_t besoin = static_cast<uint64_t>(n > 0 ? n : 0) * EqFaceC::EvalueTaille(3);
    if (n <= 0 || p == nullptr || GetTailleDispo() < besoin) {
        BugConcave(0, __LINE__);
        return;
    }
    const XVecteur3 normale = GetNormal(p, n);
    // A contour without a normal spans no plane; the mask then stays without pieces.
    if (normale.EstVide()) {
        BugConcave(0, __LINE__);
        return;
    }
    // One direction in the contour's plane serves all edges. The parity count only works if each
    // piece is oriented by this same u.
    const XVecteur3 u = normale.GetOrtho();
    for (int32_t i = 0; i < n; ++i) {
        const XPoint3& a = p[i];
        // The modulo joins the last point back to the first, so callers do not repeat the first
        // point at the end.
        const XPoint3& b = p[(i + 1) % n];
        if (obs.IsPoint())
            AjouteFaceContour(a, b, obs.GetXPoint(), u);
        else if (obs.IsVecteur())
            AjouteFaceContour(a, b, obs.GetXVecteur(), u);
        else
            AjouteFaceContour(a, b, normale, u);
    }
}

void EqConcave::Init(const EqConcave& autre) {
    EqPers::Init();
    SetVue(autre.fDecisif);
    // The members start right behind the mask's header, and each one leads to the next. Ajoute
    // copies them one at a time and checks the room in this mask.
    const EqPers* m = reinterpret_cast<const EqPers*>(autre.GetSuite(EvalueTaille()));
    for (int32_t i = 0; i < autre.GetNbElem(); ++i) {
        Ajoute(m);
        m = reinterpret_cast<const EqPers*>(m->GetSuivant());
    }
}

void EqConcave::Inverser() {
    // Changing both answers together exchanges hidden and visible for the whole mask without
    // touching a piece.
    fDecisif = fDecisif == kVI ? kCA : kVI;
    fDefaut = fDefaut == kVI ? kCA : kVI;
}

int32_t EqConcave::OrienterCA(const XPoint3& p) {
    // If p is seen as visible, the mask is inverted and then hides p. A point answered kPA cannot
    // decide the matter, and the mask stays as it is.
    const int32_t a = VoirP(p);
    if (a != kVI)
        return a;
    Inverser();
    return fDefaut;
}

int32_t EqConcave::OrienterVI(const XPoint3& p) {
    const int32_t a = VoirP(p);
    if (a != kCA)
        return a;
    Inverser();
    return fDefaut;
}

EqFaceC* EqConcave::GetFirst() const {
    if (GetNbElem() <= 0) {
        BugConcave(51, __LINE__);
        return nullptr;
    }
    // The cast takes for granted that the first member is an EqFaceC; Ajoute itself accepts other
    // kinds of EqPers.
    return reinterpret_cast<EqFaceC*>(GetSuite(EvalueTaille()));
}

// Builds the piece that hides what lies beyond the edge, on the side away from u, between two end
// planes through a and b. For the square (0,0), (4,0), (4,4), (0,4) with u = +y, the point (2,2)
// is hidden by the top edge only, one reversal, so it is inside. The point (2,-1) is hidden by the
// top and bottom edges, two reversals, so it is outside.
void EqConcave::AjouteFaceContour(const XPoint3& a, const XPoint3& b, const XPoint3& oeil,
                                  const XVecteur3& u) {
    if (a == b)
        return;
    XPlan plans[3];
    plans[0].Init(a, b, oeil);
    // An edge whose plane contains u has no side towards u; it adds no piece, like the two upright
    // edges of that square.
    if (plans[0].Voir(u) == kPA)
        return;
    plans[0].MakeVisi(u);
    // Each end plane is turned so that the other end of the edge is visible, which makes the space
    // between them the part not hidden by either.
    plans[1].Init(a, oeil, u);
    plans[1].MakeVisi(b);
    plans[2].Init(b, oeil, u);
    plans[2].MakeVisi(a);
    AjouteEqFaceC(Milieu(a, b), 3, plans);
}

// The same piece for an observer at infinity: the planes run parallel to dir instead of meeting at
// the eye.
void EqConcave::AjouteFaceContour(const XPoint3& a, const XPoint3& b, const XVecteur3& dir,
                                  const XVecteur3& u) {
    if (a == b)
        return;
    XPlan plans[3];
    plans[0].Init(a, b, dir);
    if (plans[0].Voir(u) == kPA)
        return;
    plans[0].MakeVisi(u);
    plans[1].Init(a, u, dir);
    plans[1].MakeVisi(b);
    plans[2].Init(b, u, dir);
    plans[2].MakeVisi(a);
    AjouteEqFaceC(Milieu(a, b), 3, plans);
}

void EqConcave::AjouteEqFaceC(const XPoint3& centre, int32_t n, const XPlan* plans) {
    if (IsNotTailleDispo(EqFaceC::EvalueTaille(n))) {
        BugConcave(628, __LINE__);
        return;
    }
    // The new piece is first given all the free room, since its final size depends on its planes;
    // AjouteLeSuivant then cuts it down to the size really used.
    const uint32_t libre = GetTailleDispo();
    EqFaceC* f = new (Fin()) EqFaceC();
    f->SetTaille(libre);
    f->Init(centre, n, plans);
    AjouteLeSuivant();
}

// Takes in the member already written at the end of the mask. The room for a header is tested
// first because the member's own size is read from that header. An early return leaves the member
// out.
void EqConcave::AjouteLeSuivant() {
    // Nothing can lie behind a mask without room for a piece's header.
    if (IsNotTailleDispo(EqFaceC::GetEntete())) {
        BugConcave(54, __LINE__);
        return;
    }
    EqPers* r = Fin();
    if (IsNotTailleDispo(r->GetTaille())) {
        BugConcave(54, __LINE__);
        return;
    }
    if (r->EstVide()) {
        BugConcave(55, __LINE__);
        return;
    }
    r->SetVraieTaille();
    AccepteSuivant();
}

void EqConcave::Ajoute(const EqPers* m) {
    if (m == nullptr)
        return;
    if (IsNotTailleDispo(m->GetTaille())) {
        BugConcave(52, __LINE__);
        return;
    }
    // Size and content are checked before copying, so a refused member writes nothing into the
    // mask.
    if (m->EstVide()) {
        BugConcave(53, __LINE__);
        return;
    }
    m->Copie(Fin(), GetTailleDispo());
    AjouteLeSuivant();
}

uint32_t EqConcave::CalculTaille() const {
    const uint32_t t = SommeMembres(EvalueTaille());
    // The sum is returned even when it cannot be stored; that case is only reported.
    if (!StockeTailleConteneur(t))
        BugConcave(870, __LINE__);
    return t;
}

void EqConcave::Copie(EqPers* place, uint32_t taille) const {
    EqConcave* c = new (place) EqConcave();
    // The room must be known before Init, because adding the members checks against it.
    c->SetTaille(taille);
    c->Init(*this);
}

// Starts from the default and reverses it for each piece that answers kCA; kVI and kND change
// nothing. A single kPA ends the walk, since the count is then undecided. The order of the pieces
// does not affect the parity.
template <class Q>
int32_t EqConcave::Parite(Q question) const {
    int32_t r = fDefaut;
    const EqPers* m = reinterpret_cast<const EqPers*>(GetSuite(EvalueTaille()));
    for (int32_t i = 0; i < GetNbElem(); ++i) {
        const int32_t a = question(*m);
        if (a == kPA)
            return kPA;
        if (a == kCA)
            r = Contraire(r);
        m = GetNext(m);
    }
    return r;
}

// Used for shapes with extent, where counting is not enough. Pieces answering kND are passed over;
// the others have to agree, and one hidden answer next to one visible answer gives kPA, as does a
// kPA from a piece.
template <class Q>
int32_t EqConcave::Accord(Q question) const {
    bool cache = false;
    bool visible = false;
    const EqPers* m = reinterpret_cast<const EqPers*>(GetSuite(EvalueTaille()));
    for (int32_t i = 0; i < GetNbElem(); ++i) {
        const int32_t a = question(*m);
        m = GetNext(m);
        if (a == kPA)
            return kPA;
        if (a == kND)
            continue;
        if (a == kCA)
            cache = true;
        else
            visible = true;
        if (cache && visible)
            return kPA;
    }
    return cache ? kCA : kVI;
}

int32_t EqConcave::Voir(const Envelope& e) const {
    return Parite([&](const EqPers& m) { return m.Voir(e); });
}

int32_t EqConcave::VoirP(const XPoint3& p) const {
    return Parite([&](const EqPers& m) { return m.VoirP(p); });
}

int32_t EqConcave::Voir4P(const XPoint3* quatre) const {
    return Accord([&](const EqPers& m) { return m.Voir4P(quatre); });
}

int32_t EqConcave::VoirNP(int32_t n, const XPoint3* p) const {
    return Accord([&](const EqPers& m) { return m.VoirNP(n, p); });
}

int32_t EqConcave::VoirB(const XPoint3* deux) const {
    return Accord([&](const EqPers& m) { return m.VoirB(deux); });
}

int32_t EqConcave::VoirC(const PCercle& c) const {
    return Accord([&](const EqPers& m) { return m.VoirC(c); });
}

void EqConcave::Couper(const XPoint3* deux, CoupSeg& coup) const {
    // The cutting counterpart of Parite: the result starts as the default over the whole segment,
    // and each piece's cut is folded in by AjouterConcave.
    coup.Init(fDefaut);
    CoupSegE t;
    const EqPers* m = reinterpret_cast<const EqPers*>(GetSuite(EvalueTaille()));
    for (int32_t i = 0; i < GetNbElem(); ++i) {
        m->Couper(deux, t);
        coup.AjouterConcave(t);
        m = GetNext(m);
    }
}

void EqConcave::Couper(const PCercle& c, CoupSeg& coup) const {
    coup.Init(fDefaut);
    CoupSegE t;
    const EqPers* m = reinterpret_cast<const EqPers*>(GetSuite(EvalueTaille()));
    for (int32_t i = 0; i < GetNbElem(); ++i) {
        m->Couper(c, t);
        coup.AjouterConcave(t);
        m = GetNext(m);
    }
}

void EqConcave::Couper(const XPoint3* quatre, CoupFac& coup) const {
    coup.Init(fDefaut);
    CoupFac t;
    const EqPers* m = reinterpret_cast<const EqPers*>(GetSuite(EvalueTaille()));
    for (int32_t i = 0; i < GetNbElem(); ++i) {
        // One working cut serves all the pieces, as EqFaceC::Couper resets it before use.
        m->Couper(quatre, t);
        coup.AjouterConcave(t);
        m = GetNext(m);
    }
}

void EqConcave::PartVisible(PersObj& objet) const {
    // Passing *this from here gives the object the mask under its real type, EqConcave, instead of
    // as a general EqPers.
    objet.PartVisible(*this);
}

// --- the list builders that place concave masks -------------------------------

EqConcave* EqListe::GetSEqConcave() {
    if (IsNotTailleDispo(EqConcave::EvalueTaille())) {
        BugListe(867, __LINE__);
        return nullptr;
    }
    const uint32_t libre = GetTailleDispo();
    EqConcave* c = new (Fin()) EqConcave();
    c->Init(libre);
    return c;
}

void EqListe::AjouteFaclipConcave(int32_t n, const XPoint3* p, int32_t v) {
    EqConcave* c = GetSEqConcave();
    if (c == nullptr) {
        BugListe(627, __LINE__);
        return;
    }
    // The contour must be complete before AjouteLeSuivant takes the mask into the list.
    c->Init(n, p, v);
    AjouteLeSuivant();
}

void EqListe::AjouteFaclipConcave(int32_t n, const XPoint3* p, const PVec3& obs, int32_t v) {
    EqConcave* c = GetSEqConcave();
    if (c == nullptr) {
        BugListe(0, __LINE__);
        return;
    }
    c->Init(n, p, obs, v);
    AjouteLeSuivant();
}
