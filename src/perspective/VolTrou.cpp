/*
 * Turns a hole, held as a ring of point pairs, into planes and mask lists. Each pair joins a point
 * of the start outline to one of the end outline, and two neighbouring pairs span a side. Filling
 * sets the pairs and flags sides as reveals; plane builders then orient side, cap or contour
 * planes for a requested interior, and mask builders shift those planes and add them to an
 * EqListe. Flags must be set before masks are asked for, since several builders skip unflagged
 * sides. The closing methods work reveal by reveal.
 */
#include "perspective/VolTrou.h"

#include <initializer_list>
#include <new>

#include "perspective/BilanPers.h"
#include "perspective/EqListe.h"
#include "perspective/PFace4.h"
#include "perspective/PersFac.h"
#include "perspective/PrmPers.h"
#include "perspective/VolBloc.h"

namespace {

void Bug(int32_t reference, int32_t ligne) {
    gBilanPers.SetBug(reference, ligne, kFichierPVolOuv, "VolTrou");
}

// Points of a reveal face clipped by a section, and the planes of its mask.
constexpr int32_t kPointsReveal = 10;
// Clipping a convex face by a plane adds at most one point, so four corners cut by four opaque
// planes give at most 8, within this 9. MasqueReveal has room for one plane more than
// kPointsReveal, which covers both sizes.
constexpr int32_t kPointsRevealTranche = 9;
// Room of a reveal facet's cut record on the stack.
constexpr size_t kOctetsFacetteReveal = 16384;

// Any value but kCA maps to kCA, kPA included, so the callers pass only kVI or kCA.
int32_t Oppose(int32_t r) {
    return r == kCA ? kVI : kCA;
}

}  // namespace

// Only the base pairs are constructed here. The filling Init methods construct each pair they
// write, which also covers those beyond kNbBipBase.
VolTrou::VolTrou() {
    for (int32_t i = 0; i < kNbBipBase; ++i)
        new (Paires() + i) BipO();
    SetNbElem(0);
}

// --- filling ----------------------------------------------------------------------

void VolTrou::Init() {
    // Clearing the count is enough: the old pairs stay in memory, but loops bounded by fNbBip no
    // longer reach them.
    fNbBip = 0;
    OublieTaille();
}

void VolTrou::Init(const BipO* bips, int32_t n) {
    // A negative n or a null table gives an empty hole, and a surplus is dropped without an
    // anomaly: if GetNbMax() were 8, n = 12 would keep the first 8 pairs.
    const int32_t m = n < 0 || bips == nullptr ? 0 : (n < GetNbMax() ? n : GetNbMax());
    BipO* p = Paires();
    for (int32_t i = 0; i < m; ++i)
        new (p + i) BipO(bips[i]);
    fNbBip = m;
    OublieTaille();
}

void VolTrou::Init(const XPoint3* debuts, const XPoint3* fins, int32_t n) {
    const int32_t m = n < 0 || debuts == nullptr || fins == nullptr ? 0 : (n < GetNbMax() ? n : GetNbMax());
    BipO* p = Paires();
    for (int32_t i = 0; i < m; ++i) {
        new (p + i) BipO();
        p[i].Init(debuts[i], fins[i]);
    }
    fNbBip = m;
    OublieTaille();
}

// An index outside 0 to fNbBip - 1 is ignored here and in the setters by index below, while
// EstTableau and EstUtile answer false for it, so callers need not check k.
void VolTrou::Entoure(int32_t k) {
    if (k >= 0 && k < fNbBip)
        Paires()[k].UnSet();
}

void VolTrou::SetTableau(int32_t k) {
    if (k >= 0 && k < fNbBip)
        Paires()[k].SetTableau();
}

void VolTrou::SetTableau(int32_t k, unsigned char v) {
    if (k >= 0 && k < fNbBip)
        Paires()[k].SetTableau(v);
}

void VolTrou::UnSetTableau(int32_t k) {
    if (k >= 0 && k < fNbBip)
        Paires()[k].UnSetTableau();
}

bool VolTrou::EstTableau(int32_t k) const {
    return k >= 0 && k < fNbBip && Paires()[k].EstTableau();
}

bool VolTrou::EstUtile(int32_t k) const {
    return k >= 0 && k < fNbBip && Paires()[k].EstUtile();
}

void VolTrou::SetTableaux() {
    for (int32_t k = 0; k < fNbBip; ++k)
        Paires()[k].SetTableau();
}

void VolTrou::SetTableaux(const XPlan* tests) {
    // Each side's flag is rewritten, so nothing set earlier survives. A side that is not useful
    // loses its flag without being tested; the others take the block's verdict on their four
    // corners.
    for (int32_t k = 0; k < fNbBip; ++k) {
        if (!EstUtile(k)) {
            UnSetTableau(k);
            continue;
        }
        XPoint3 q[4];
        GetContourTrou(q, k);
        SetTableau(k, VolBloc::IsTableau(tests, q) ? 1 : 0);
    }
}

void VolTrou::SetTableaux(const XPlan* tests, const PrmCoupe& coupe) {
    for (int32_t k = 0; k < fNbBip; ++k) {
        XPoint3 q[4];
        GetContourTrou(q, k);
        // Same rule as without a section, except that a side for which the section answers kVI
        // also loses its flag, whatever the block test would say.
        if (!EstUtile(k) || coupe.IsOpaque(q, 4) == kVI) {
            UnSetTableau(k);
            continue;
        }
        SetTableau(k, VolBloc::IsTableau(tests, q) ? 1 : 0);
    }
}

void VolTrou::SetTableaux(const VolBloc& bloc) {
    XPlan tests[6];
    bloc.FaceTestTableaux(tests);
    SetTableaux(tests);
}

// --- geometry -------------------------------------------------------------------------

void VolTrou::GetContourTrou(XPoint3* q, int32_t k) const {
    // The index picks the face: 0 to fNbBip - 1 for a side, fNbBip for the start cap, any other
    // value for the end cap. A side is walked around its edge, start to start, then end to end, so
    // the four points form a proper outline. A cap writes kNbBipBase points, and q must have room
    // for them.
    const BipO* p = Paires();
    if (k >= 0 && k < fNbBip) {
        const int32_t j = Suivant(k);
        q[0] = p[k].GetDeb();
        q[1] = p[j].GetDeb();
        q[2] = p[j].GetFin();
        q[3] = p[k].GetFin();
        return;
    }
    for (int32_t i = 0; i < kNbBipBase; ++i)
        q[i] = k == fNbBip ? p[i].GetDeb() : p[i].GetFin();
}

// The plane comes back with no chosen side; each caller orients it afterwards against the pairs
// that are not on it.
void VolTrou::PlanCote(XPlan& plan, int32_t k) const {
    plan.Init(Paires()[k], Paires()[Suivant(k)]);
}

void VolTrou::GetDirTrou(XVecteur3* dirs) const {
    for (int32_t k = 0; k < fNbBip && k < kNbBipBase; ++k) {
        XPlan plan;
        PlanCote(plan, k);
        // Starting at j = 2 skips the two pairs that lie on the side. With four pairs and k = 3, j
        // = 2 and 3 give pairs 1 and 2, which turn the normal toward the hole.
        for (int32_t j = 2; j < fNbBip; ++j)
            plan.MakeVisi(Paires()[(k + j) % fNbBip]);
        dirs[k] = plan.GetNormal();
    }
}

int32_t VolTrou::IsIn(const XPoint3& p) const {
    // The reveal planes keep the hole on their kCA side, so a single kVI puts the point outside
    // and ends the search. A kPA is only remembered, because a later plane may still exclude the
    // point. Caps are not tested, so the depth of the hole does not limit the answer.
    XPlan plans[kNbPlanMax];
    const int32_t n = GetTableaux(plans, kCA);
    int32_t r = kCA;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t a = plans[i].Voir(p);
        if (a == kVI)
            return kVI;
        if (a == kPA)
            r = kPA;
    }
    return r;
}

bool VolTrou::EstVide() const {
    if (fNbBip <= 2)
        return true;
    // One side that is both useful and a reveal is enough; without such a side, the hole counts as
    // empty even when its geometry is complete.
    for (int32_t k = 0; k < fNbBip; ++k)
        if (EstUtile(k) && EstTableau(k))
            return false;
    return true;
}

int32_t VolTrou::Voir(const XPlan& plan) const {
    // Points on the plane count for neither side, so a hole that touches the plane with one edge
    // and has its other points on kCA answers kCA, not kPA. When no point is strictly on a side,
    // the answer is kVI.
    bool vi = false;
    bool ca = false;
    for (int32_t i = 0; i < fNbBip && i < kNbBipBase; ++i) {
        for (const XPoint3& p : {Paires()[i].GetDeb(), Paires()[i].GetFin()}) {
            const int32_t a = plan.Voir(p);
            vi = vi || a == kVI;
            ca = ca || a == kCA;
            if (vi && ca)
                return kPA;
        }
    }
    return ca ? kCA : kVI;
}

Envelope VolTrou::GetVolume() const {
    Envelope e;
    for (int32_t i = 0; i < fNbBip; ++i)
        e.Ajoute(Paires()[i].GetDeb(), Paires()[i].GetFin());
    return e;
}

// --- plane builders ------------------------------------------------------------------

void VolTrou::Orienter(XPlan& plan, int32_t k, int32_t interieur) const {
    // Orientation comes first because it decides which side is the visible one, and the AjusterVI
    // calls then act on that side for the two pairs that define the plane.
    for (int32_t j = 2; j < fNbBip; ++j)
        plan.Orienter(Paires()[(k + j) % fNbBip], interieur);
    plan.AjusterVI(Paires()[k]);
    plan.AjusterVI(Paires()[Suivant(k)]);
}

// Writes one plane for each useful side, packed without gaps, so a plane's index is not its side's
// number. With capots the start and end caps follow as the last two, an order CalculEqT relies on.
// The plans array must hold fNbBip + 2 planes in that case. A hole that cannot be built gives 0
// and leaves the array untouched.
int32_t VolTrou::Base(XPlan* plans, int32_t interieur, bool capots) const {
    if (!EstConstructible())
        return 0;
    int32_t n = 0;
    for (int32_t k = 0; k < fNbBip; ++k) {
        if (!EstUtile(k))
            continue;
        PlanCote(plans[n], k);
        Orienter(plans[n], k, interieur);
        ++n;
    }
    if (!capots)
        return n;
    const BipO* p = Paires();
    XPlan& debut = plans[n++];
    // Three starts define the cap, and the ends tell which side of it is the interior. The end cap
    // mirrors this with the roles exchanged.
    debut.Init(p[0].GetDeb(), p[1].GetDeb(), p[2].GetDeb());
    for (int32_t j = 0; j < fNbBip; ++j)
        debut.Orienter(p[j].GetFin(), interieur);
    for (int32_t j = 0; j < fNbBip; ++j)
        debut.AjusterVI(p[j].GetDeb());
    XPlan& fin = plans[n++];
    fin.Init(p[0].GetFin(), p[1].GetFin(), p[2].GetFin());
    for (int32_t j = 0; j < fNbBip; ++j)
        fin.Orienter(p[j].GetDeb(), interieur);
    for (int32_t j = 0; j < fNbBip; ++j)
        fin.AjusterVI(p[j].GetFin());
    return n;
}

int32_t VolTrou::GetEqTrouBase(XPlan* plans, int32_t interieur) const {
    return Base(plans, interieur, true);
}

int32_t VolTrou::GetEqTrouBase2(XPlan* plans, int32_t interieur) const {
    return Base(plans, interieur, false);
}

int32_t VolTrou::GetTableaux(XPlan* plans, int32_t interieur) const {
    if (!EstConstructible())
        return 0;
    int32_t n = 0;
    for (int32_t k = 0; k < fNbBip; ++k) {
        if (!EstTableau(k))
            continue;
        const BipO* p = Paires();
        const int32_t j = Suivant(k);
        const XPoint3 q[4] = {p[k].GetDeb(), p[k].GetFin(), p[j].GetFin(), p[j].GetDeb()};
        // The start of pair k + 2 lies off side k, so it serves as the reference point that
        // settles which side of the plane is the interior.
        plans[n++].Init(q, p[(k + 2) % fNbBip].GetDeb(), interieur);
    }
    return n;
}

int32_t VolTrou::GetTableaux(XPlan* plans, const VolBloc&) const {
    if (!EstConstructible())
        return 0;
    int32_t n = 0;
    for (int32_t k = 0; k < fNbBip; ++k) {
        // Stricter than the overload above: the side must be useful as well as a reveal, and the
        // interior is fixed on kCA.
        if (!EstUtile(k) || !EstTableau(k))
            continue;
        const BipO* p = Paires();
        const int32_t j = Suivant(k);
        const XPoint3 q[4] = {p[k].GetDeb(), p[k].GetFin(), p[j].GetFin(), p[j].GetDeb()};
        plans[n++].Init(q, p[(k + 2) % fNbBip].GetDeb(), kCA);
    }
    return n;
}

// Gives the planes through the observer and the hole's outline on one face of the block. Each
// useful side is cut by the face, and the resulting segment with the observer defines one plane. A
// side that meets the face in fewer than two points gives none, so the count can be lower than the
// number of useful sides.
int32_t VolTrou::GetPlanEqContour(const XPlan& face, XPlan* plans, int32_t interieur, const PVec3& obs) const {
    if (!EstConstructible())
        return 0;
    XVecteur3 dirs[kNbBipBase];
    GetDirTrou(dirs);
    const XVecteur3 normale = face.GetNormal();
    int32_t n = 0;
    for (int32_t k = 0; k < fNbBip; ++k) {
        if (!EstUtile(k))
            continue;
        XPoint3 q[4];
        GetContourTrou(q, k);
        PFace4 facette;
        facette.Init(q);
        XPoint3 trace[4];
        const int32_t c = facette.Coupe(face, trace);
        if (c < 2)
            continue;
        const XPoint3 s = trace[0];
        const XPoint3 e = trace[c - 1];
        // The plane through the observer may be slanted and says nothing by itself about where the
        // hole lies. The helper h stands upright on the face along the same segment and is turned
        // toward the hole with dirs[k]; its normal then tells the final plane which side is the
        // interior.
        XPlan h;
        h.Init(s, e, normale);
        h.MakeVisi(dirs[k]);
        XPlan& plan = plans[n++];
        plan.Init(s, e, obs);
        plan.Orienter(h.GetNormal(), interieur);
        plan.AjusterVI(s);
        plan.AjusterVI(e);
    }
    return n;
}

// --- mask builders ----------------------------------------------------------------------

namespace {
// Only the sign of ecart counts: positive calls EcarterP, negative EcarterM, and zero leaves the
// planes where they are.
void Ecarter(XPlan* plans, int32_t n, int32_t ecart) {
    for (int32_t i = 0; i < n; ++i) {
        if (ecart > 0)
            plans[i].EcarterP();
        else if (ecart < 0)
            plans[i].EcarterM();
    }
}
void Ajouter(EqListe& l, XPlan* plans, int32_t n, bool clip) {
    if (clip)
        l.AjouteClip(n, plans);
    else
        l.AjouteFac(n, plans);
}
}  // namespace

// Shared body of the whole-hole masks: build for the given interior, shift, then add. The shift
// must come before the add, which is the last use of the local planes.
void VolTrou::Trou(EqListe& l, int32_t interieur, int32_t ecart, bool clip) const {
    XPlan plans[kNbPlanMax];
    const int32_t n = GetEqTrouBase(plans, interieur);
    Ecarter(plans, n, ecart);
    Ajouter(l, plans, n, clip);
}

void VolTrou::Contour(const XPlan& face, EqListe& l, const PVec3& obs, int32_t interieur, int32_t ecart,
                      bool clip) const {
    XPlan plans[kNbPlanMax];
    const int32_t n = GetPlanEqContour(face, plans, interieur, obs);
    Ecarter(plans, n, ecart);
    Ajouter(l, plans, n, clip);
}

// The twelve wrappers from here on differ only in their constants. The plain forms put the
// interior on kVI and add a clip; the anti forms put it on kCA and add a face mask. In both
// families Large shifts by -1 and Etroite by 1.
void VolTrou::GetEqTrou(EqListe& l) const {
    Trou(l, kVI, 0, true);
}
void VolTrou::GetEqTrouLarge(EqListe& l) const {
    Trou(l, kVI, -1, true);
}
void VolTrou::GetEqTrouEtroite(EqListe& l) const {
    Trou(l, kVI, 1, true);
}
void VolTrou::GetAntiEqTrou(EqListe& l) const {
    Trou(l, kCA, 0, false);
}
void VolTrou::GetAntiEqTrouLarge(EqListe& l) const {
    Trou(l, kCA, -1, false);
}
void VolTrou::GetAntiEqTrouEtroite(EqListe& l) const {
    Trou(l, kCA, 1, false);
}
void VolTrou::GetEqContour(const XPlan& face, EqListe& l, const PVec3& obs) const {
    Contour(face, l, obs, kVI, 0, true);
}
void VolTrou::GetEqContourLarge(const XPlan& face, EqListe& l, const PVec3& obs) const {
    Contour(face, l, obs, kVI, -1, true);
}
void VolTrou::GetEqContourEtroite(const XPlan& face, EqListe& l, const PVec3& obs) const {
    Contour(face, l, obs, kVI, 1, true);
}
void VolTrou::GetAntiEqContour(const XPlan& face, EqListe& l, const PVec3& obs) const {
    Contour(face, l, obs, kCA, 0, false);
}
void VolTrou::GetAntiEqContourLarge(const XPlan& face, EqListe& l, const PVec3& obs) const {
    Contour(face, l, obs, kCA, -1, false);
}
void VolTrou::GetAntiEqContourEtroite(const XPlan& face, EqListe& l, const PVec3& obs) const {
    Contour(face, l, obs, kCA, 1, false);
}

void VolTrou::CalculEqT(EqListe& l) const {
    if (EstVide())
        return;
    XPlan plans[kNbPlanMax];
    const int32_t n = GetEqTrouBase(plans, kCA);
    // Base puts the caps last, so in a full set the planes n - 2 and n - 1 are the caps, and only
    // they are shifted. A skipped side makes n smaller, and then no plane is moved.
    if (n == kNbPlanMax) {
        plans[n - 2].EcarterP();
        plans[n - 1].EcarterP();
    }
    l.AjouteFac(n, plans);
}

void VolTrou::GetEqTrou2(EqListe& l) const {
    XPlan plans[kNbPlanMax];
    // Without the caps the clip is bounded by the sides alone and runs on along the hole's depth.
    const int32_t n = GetEqTrouBase2(plans, kVI);
    l.AjouteClip(n, plans);
}

void VolTrou::CalculEqC(EqListe& l) const {
    if (!EstConstructible())
        return;
    XPlan plans[kNbPlanMax];
    int32_t n = 0;
    // Every side takes part here, with no test of the useful or reveal flags, so the clip follows
    // the complete outline.
    for (int32_t k = 0; k < fNbBip; ++k) {
        XPlan& plan = plans[n++];
        PlanCote(plan, k);
        for (int32_t j = 2; j < fNbBip; ++j)
            plan.MakeVisi(Paires()[(k + j) % fNbBip]);
        plan.AjusterVI(Paires()[k]);
        plan.AjusterVI(Paires()[Suivant(k)]);
    }
    l.AjouteClip(n, plans);
}

void VolTrou::CalculEqCS(EqListe& l) const {
    if (!EstConstructible())
        return;
    XPlan plans[kNbPlanMax];
    int32_t n = 0;
    for (int32_t k = 0; k < fNbBip; ++k) {
        if (!EstTableau(k))
            continue;
        XPlan& plan = plans[n++];
        PlanCote(plan, k);
        // The reverse orientation of CalculEqC: the other pairs go to the hidden side, and the
        // adjustment is made on that side too. Keep MakeCach and AjusterCA together, since they
        // refer to the same side.
        for (int32_t j = 2; j < fNbBip; ++j)
            plan.MakeCach(Paires()[(k + j) % fNbBip]);
        plan.AjusterCA(Paires()[k]);
        plan.AjusterCA(Paires()[Suivant(k)]);
    }
    l.AjouteFac(n, plans);
}

void VolTrou::CalculCacheExt(EqListe& l) const {
    if (!EstConstructible())
        return;
    XPlan plans[kNbPlanMax];
    int32_t n = 0;
    for (int32_t k = 0; k < fNbBip; ++k) {
        if (!EstUtile(k) || !EstTableau(k))
            continue;
        XPlan& plan = plans[n++];
        PlanCote(plan, k);
        for (int32_t j = 2; j < fNbBip; ++j)
            plan.Orienter(Paires()[(k + j) % fNbBip], kCA);
        plan.AjusterVI(Paires()[k]);
        plan.AjusterVI(Paires()[Suivant(k)]);
        // Shifted after the adjustment, so that the offset is applied to the plane's final
        // position.
        plan.EcarterM();
    }
    l.AjouteFac(n, plans);
}

// --- see-through groups against the block ------------------------------------------

void VolTrou::Composite(EqListe& l, const PVec3& obs, const VolBloc& bloc, Genre genre) const {
    // Builds a two-level list in l: an outer group g holding g1, with the contours on the block's
    // faces turned to the observer, and g2, with the contours on the other faces plus the hole's
    // own prism. Each level is filled before it is accepted, so an early return leaves g out of l
    // and the caller's list gains no partial group.
    struct Recette {
        bool anti;
        int32_t ecart;
        int32_t bugG, bugG1, bugG2;
    };
    // Indexed by the numeric value of Genre, so the rows must stay in the order of that
    // enumeration. A zero in bugG2 means that no anomaly is raised for that step.
    static constexpr Recette kRecettes[] = {
        {false, 0, 421, 422, 0},     // CalculEq
        {false, -1, 423, 424, 425},  // CalculEqLarge
        {false, 1, 426, 427, 428},   // CalculEqEtroite
        {true, 0, 429, 430, 431},    // CalculAntiEqu
        {true, -1, 432, 433, 434},   // CalculAntiEqLarge
    };
    // For kLarge the row gives anti false and ecart -1, so dG is kCA, dSous and interieur are kVI,
    // and the planes are added as clips. Faces seen as kCA then feed g1 and those seen as kVI feed
    // g2.
    const Recette& r = kRecettes[static_cast<int>(genre)];
    // The see-through answers: '__CA' for the visible-side builders, '__VI'
    // for the anti builders; the sub-groups the reverse.
    const int32_t dG = r.anti ? kVI : kCA;
    const int32_t dSous = Oppose(dG);
    const int32_t interieur = r.anti ? kCA : kVI;
    const bool clip = !r.anti;
    auto contour = [&](const XPlan& face, EqListe& cible) { Contour(face, cible, obs, interieur, r.ecart, clip); };
    auto prisme = [&](EqListe& cible) { Trou(cible, interieur, r.ecart, clip); };

    EqListe* g = l.GetSGroupe(dG, kPA);
    if (g == nullptr) {
        Bug(r.bugG, __LINE__);
        return;
    }
    EqListe* g1 = g->GetSGroupe(dSous, kPA);
    if (g1 == nullptr) {
        Bug(r.bugG1, __LINE__);
        return;
    }
    // With a null observer this kind skips the sorting of faces altogether: the prism alone fills
    // g1, and no second sub-group is opened.
    if (genre == Genre::kAntiLarge && obs.IsNul()) {
        prisme(*g1);
        g->AjouteLeSuivant();
        l.AjouteLeSuivant();
        return;
    }
    XPlan faces[6];
    if (r.anti)
        bloc.CalculFace(faces);
    else
        bloc.CalculAntiFace(faces);
    int32_t vues[6];
    VolBloc::CalculViFace(faces, vues, obs);
    // The faces turned to the observer answer '__CA' on inward planes and
    // '__VI' on outward ones.
    const int32_t devant = r.anti ? kVI : kCA;
    for (int32_t i = 0; i < 6; ++i)
        if (vues[i] == devant)
            contour(faces[i], *g1);
    // A plain kind with no contour on the observer's side adds nothing to l, because g has not
    // been accepted yet. The anti kinds carry on with an empty g1.
    if (!r.anti && g1->EstVide())
        return;
    // g1 has to be accepted before g2 is opened, following the same open, fill, accept sequence as
    // the volume groups.
    g->AjouteLeSuivant();
    EqListe* g2 = g->GetSGroupe(dSous, kPA);
    if (g2 == nullptr) {
        if (r.bugG2 != 0)
            Bug(r.bugG2, __LINE__);
        return;
    }
    const int32_t derriere = Oppose(devant);
    for (int32_t i = 0; i < 6; ++i)
        if (vues[i] == derriere)
            contour(faces[i], *g2);
    prisme(*g2);
    g->AjouteLeSuivant();
    l.AjouteLeSuivant();
}

void VolTrou::CalculEq(EqListe& l, const PVec3& obs, const VolBloc& bloc) const {
    Composite(l, obs, bloc, Genre::kEq);
}
void VolTrou::CalculEqLarge(EqListe& l, const PVec3& obs, const VolBloc& bloc) const {
    Composite(l, obs, bloc, Genre::kLarge);
}
void VolTrou::CalculEqEtroite(EqListe& l, const PVec3& obs, const VolBloc& bloc) const {
    Composite(l, obs, bloc, Genre::kEtroite);
}
void VolTrou::CalculAntiEqu(EqListe& l, const PVec3& obs, const VolBloc& bloc) const {
    Composite(l, obs, bloc, Genre::kAnti);
}
void VolTrou::CalculAntiEqLarge(EqListe& l, const PVec3& obs, const VolBloc& bloc) const {
    Composite(l, obs, bloc, Genre::kAntiLarge);
}

// The flat counterpart of Composite: masks go straight into l without sub-groups and without any
// shift. With arriere the faces turned away are used and the prism is added; otherwise only the
// faces turned to the observer. For example, anti false and arriere true give devant kCA and
// choisie kVI.
void VolTrou::Plat(EqListe& l, const PVec3& obs, const VolBloc& bloc, bool anti, bool arriere) const {
    XPlan faces[6];
    if (anti)
        bloc.CalculFace(faces);
    else
        bloc.CalculAntiFace(faces);
    int32_t vues[6];
    VolBloc::CalculViFace(faces, vues, obs);
    const int32_t devant = anti ? kVI : kCA;
    const int32_t choisie = arriere ? Oppose(devant) : devant;
    for (int32_t i = 0; i < 6; ++i) {
        if (vues[i] != choisie)
            continue;
        if (anti)
            GetAntiEqContour(faces[i], l, obs);
        else
            GetEqContour(faces[i], l, obs);
    }
    if (!arriere)
        return;
    if (anti)
        GetAntiEqTrou(l);
    else
        GetEqTrou(l);
}

void VolTrou::CalculEqAr(EqListe& l, const PVec3& obs, const VolBloc& bloc) const {
    Plat(l, obs, bloc, false, true);
}
void VolTrou::CalculEqAv(EqListe& l, const PVec3& obs, const VolBloc& bloc) const {
    Plat(l, obs, bloc, false, false);
}
void VolTrou::CalculAntiEqAr(EqListe& l, const PVec3& obs, const VolBloc& bloc) const {
    Plat(l, obs, bloc, true, true);
}
void VolTrou::CalculAntiEqAv(EqListe& l, const PVec3& obs, const VolBloc& bloc) const {
    Plat(l, obs, bloc, true, false);
}

// --- the eye inside the hole ---------------------------------------------------------

void VolTrou::MasqueReveal(EqListe& l, const XPoint3* poly, int32_t m, const XPoint3& oeil) const {
    // Builds the pyramid from the eye through the polygon's edges, closed by the polygon's own
    // plane, so m points need m + 1 planes and m may not exceed kPointsReveal.
    XPlan plans[kPointsReveal + 1];
    for (int32_t j = 0; j < m; ++j) {
        XPlan& plan = plans[j];
        plan.Init(poly[j], poly[(j + 1) % m], oeil);
        // In a convex polygon the next vertex is enough to show the inner side of an edge. With m
        // = 4 and j = 3 the edge runs from point 3 to point 0, and point 1 is the reference.
        plan.MakeCach(poly[(j + 2) % m]);
        plan.AjusterVI(poly[j]);
        plan.AjusterVI(poly[(j + 1) % m]);
        plan.EcarterM();
    }
    XPlan& fond = plans[m];
    // The eye is put on the visible side of the reveal, so the mask starts at the reveal and
    // covers what lies behind it.
    fond.InitVI(poly, m, oeil);
    for (int32_t j = 0; j < m; ++j)
        fond.AjusterVI(poly[j]);
    fond.EcarterM();
    l.AjouteFac(plans, m + 1);
}

void VolTrou::CalculMasqueInOuv(const PrmPers& prm, EqListe* l, const XPoint3& oeil) const {
    if (l == nullptr || !EstConstructible())
        return;
    const bool coupe = prm.IsCacheCoupe();
    XPlan principal;
    if (coupe) {
        prm.GetCoupe().GetPlanPrincipal(principal);
        // The plane is reversed once, before the loop, because Cacher has to cut away the opposite
        // side for every reveal.
        principal.Inverser();
    }
    for (int32_t k = 0; k < fNbBip; ++k) {
        if (!EstTableau(k))
            continue;
        XPoint3 face[4];
        GetContourTrou(face, k);
        if (!coupe) {
            MasqueReveal(*l, face, 4, oeil);
            continue;
        }
        XPoint3 coupee[kPointsReveal];
        const int32_t m = principal.Cacher(face, 4, coupee, kPointsReveal);
        // Fewer than three points means that the section left no surface of this reveal, so it
        // needs no mask.
        if (m >= 3)
            MasqueReveal(*l, coupee, m, oeil);
    }
}

void VolTrou::CalculMasqueInOuv(const PrmPers& prm, int32_t tranche, EqListe* l, const XPoint3& oeil) const {
    if (l == nullptr || !EstConstructible())
        return;
    const PrmCoupe& coupe = prm.GetCoupe();
    XPlan opaques[4];
    int32_t nbOpaques = 0;
    // If the section does not apply to this slab, nbOpaques stays 0, the clipping loop is skipped
    // and the reveals are masked whole.
    if (prm.IsCacheCoupe() && coupe.IsUtileInterPlan(tranche)) {
        nbOpaques = coupe.GetPlanOpaque(opaques, tranche);
        for (int32_t i = 0; i < nbOpaques; ++i)
            opaques[i].Inverser();
    }
    for (int32_t k = 0; k < fNbBip; ++k) {
        if (!EstTableau(k))
            continue;
        XPoint3 poly[kPointsRevealTranche];
        GetContourTrou(poly, k);
        int32_t m = 4;
        for (int32_t i = 0; i < nbOpaques && m > 2; ++i) {
            XPoint3 coupee[kPointsRevealTranche];
            m = opaques[i].Cacher(poly, m, coupee, kPointsRevealTranche);
            // Each plane must clip what the previous ones left, so the result is copied back into
            // poly. The loop stops once fewer than three points remain.
            for (int32_t j = 0; j < m; ++j)
                poly[j] = coupee[j];
        }
        if (m > 2)
            MasqueReveal(*l, poly, m, oeil);
    }
}

void VolTrou::MasqueParFace(EqListe* cible, const PVec3& obs, EqListe* pierre) const {
    if (cible == nullptr || pierre == nullptr || !EstConstructible())
        return;
    for (int32_t k = 0; k < fNbBip && k < kNbBipBase; ++k) {
        if (!EstTableau(k))
            continue;
        // The reveal is turned to the observer when the observer stands on
        // the hole's side of its plane.
        XPlan cote;
        PlanCote(cote, k);
        Orienter(cote, k, kVI);
        if (cote.Voir(obs) != kVI)
            continue;
        // The reveal lies on the boundary between the hole and the stone:
        // moved the plane tolerance into the stone, the self-hiding list
        // takes it for stone where the block's material backs it.
        XPoint3 quatre[4];
        GetContourTrou(quatre, k);
        // The normal need not have length 1, so dividing by n makes the step exactly fEcart long.
        // A normal of (0, 0, 2) gives the step (0, 0, -fEcart), against the normal and away from
        // the hole. A zero normal leaves the points unmoved and avoids a division by zero.
        const double n = cote.GetNormal().Norme();
        if (n > 0.0) {
            const XVecteur3 pas = cote.GetNormal() * (-XPlan::fEcart / n);
            for (XPoint3& q : quatre)
                q = q + pas;
        }
        alignas(16) unsigned char zone[kOctetsFacetteReveal];
        // The facet is built in the stack buffer, which must be given its room before its points.
        // Placement new does not end the object's life, hence the explicit destructor call before
        // the buffer is reused for the next reveal.
        PersFac* f = ::new (zone) PersFac();
        f->Init(static_cast<uint32_t>(sizeof zone));
        f->Init(quatre);
        f->PartVisible(*pierre);
        f->Inverser();
        f->CreeMasque(*cible, obs);
        f->~PersFac();
    }
}
