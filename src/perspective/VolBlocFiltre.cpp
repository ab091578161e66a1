// The single masks a block builds from its six face planes besides its run
// masks: airbags, anti masks, the hiding of its own faces and edges, the
// junction filters and the masks of the volume interface.
#include "perspective/BilanPers.h"
#include "perspective/EqListe.h"
#include "perspective/VolBloc.h"
#include "perspective/VolTrou.h"

namespace {

// Any answer but kCA turns into kCA, kPA included, so Silhouette skips faces answering kPA before
// it calls this.
int32_t Oppose(int32_t r) {
    return r == kCA ? kVI : kCA;
}

// How far a switched-off face's filter reaches into the block.
constexpr double kPorteeFaceCachee = 5000.0;

}  // namespace

// The order matters: the corner planes are first turned towards or away from the block, then moved
// through the chosen extreme points, and the tolerance steps are counted from there. The sign of
// ecarts picks the loop that runs: 2 gives two EcarterP per plane, -1 gives one EcarterM, 0 leaves
// the planes where they are.
void VolBloc::Plans(XPlan* six, Sens sens, Point point, int32_t ecarts) const {
    CalculFaceS(six);
    if (sens == Sens::kSortant)
        MakeCachCentre(six);
    else
        MakeVisiCentre(six);
    switch (point) {
        case Point::kInterieurVI:
            AjusterIVI(six);
            break;
        case Point::kExterieurVI:
            AjusterEVI(six);
            break;
        case Point::kInterieurCA:
            AjusterICA(six);
            break;
        case Point::kExterieurCA:
            AjusterECA(six);
            break;
        case Point::kAucun:
            break;
    }
    for (int32_t i = 0; i < 6; ++i) {
        for (int32_t k = 0; k < ecarts; ++k)
            six[i].EcarterP();
        for (int32_t k = 0; k < -ecarts; ++k)
            six[i].EcarterM();
    }
}

// A non-zero vide is the anomaly number reported for an empty block, which then adds nothing; zero
// skips that test. ligne is the caller's own line, so the report points at the mask that was asked
// for.
void VolBloc::SixPlans(EqListe& l, Sens sens, Point point, int32_t ecarts, bool clip, int32_t vide,
                       int32_t ligne) const {
    if (vide != 0 && EstVide()) {
        BugVolBloc(vide, ligne);
        return;
    }
    XPlan six[6];
    Plans(six, sens, point, ecarts);
    if (clip)
        l.AjouteClip(6, six);
    else
        l.AjouteFac(6, six);
}

// The sign of the step goes with the sense of the planes: through the outer points it is positive
// on outward planes, as here, and negative on inward ones, as in CalculAntiEqSLarge. Through the
// inner points both signs are reversed.
void VolBloc::CalculAirBag(EqListe& l) const {
    SixPlans(l, Sens::kSortant, Point::kExterieurVI, 1, false, 0, __LINE__);
}

void VolBloc::CalculBigAirBag(EqListe& l) const {
    SixPlans(l, Sens::kSortant, Point::kExterieurVI, 2, false, 0, __LINE__);
}

void VolBloc::CalculAntiAirBag(EqListe& l) const {
    SixPlans(l, Sens::kSortant, Point::kInterieurVI, -1, false, 0, __LINE__);
}

void VolBloc::CalculAntiEqSLarge(EqListe& l) const {
    SixPlans(l, Sens::kEntrant, Point::kExterieurVI, -1, true, 0, __LINE__);
}

void VolBloc::CalculAntiEqSEtroite(EqListe& l) const {
    SixPlans(l, Sens::kEntrant, Point::kInterieurVI, 1, true, 0, __LINE__);
}

void VolBloc::CalculCacheFaces(EqListe& l) const {
    SixPlans(l, Sens::kEntrant, Point::kInterieurCA, 1, true, 0, __LINE__);
}

void VolBloc::CalculEqCFiltre(EqListe& l) const {
    SixPlans(l, Sens::kEntrant, Point::kAucun, -1, true, 0, __LINE__);
}

void VolBloc::CalculMasqueFiltre(EqListe& l) const {
    if (EstVide()) {
        BugVolBloc(405, __LINE__);
        return;
    }
    XPlan six[6];
    Plans(six, Sens::kSortant, Point::kInterieurVI, -1);
    // The planes are those of CalculAntiAirBag, turned round only after their step so that the
    // step is still taken with the outward sense. They then go in as a clip instead of a facet
    // mask.
    for (XPlan& p : six)
        p.Inverser();
    l.AjouteClip(6, six);
}

void VolBloc::CalculAutoCache(EqListe& l) const {
    if (EstVide()) {
        BugVolBloc(561, __LINE__);
        return;
    }
    // Without holes the six planes answer alone and go straight into the list. A group is needed
    // only when holes must be able to show what the block's planes hide.
    if (GetNbElem() <= 0) {
        SixPlans(l, Sens::kSortant, Point::kExterieurCA, 0, false, 0, __LINE__);
        return;
    }
    EqListe* s = l.GetSGroupe(kVI);
    if (s == nullptr) {
        BugVolBloc(562, __LINE__);
        return;
    }
    s->SetProprio(GetProprio());
    // The constant goes in first, as the group's global mask. With the block's planes in that
    // place, a query could end on their answer before the holes are asked.
    s->AjouteFixe(kPA);
    SixPlans(*s, Sens::kSortant, Point::kExterieurCA, 0, false, 0, __LINE__);
    PourChaqueTrou([&](const VolTrou& t) { t.GetEqTrou2(*s); });
    // The group joins the list only here, once its members are in place; the failure returns above
    // leave without this call.
    l.AjouteLeSuivant();
}

// --- selected faces and prisms -------------------------------------------------------

void VolBloc::CalculEqCS(EqListe& l) const {
    XPlan six[6];
    Plans(six, Sens::kEntrant, Point::kAucun, 0);
    // Packs the planes of the faces that are on, in face order: with faces 0 and 5 off, n ends at
    // 4 and the array holds sides 1 to 4.
    XPlan choisis[6];
    int32_t n = 0;
    for (int32_t i = 0; i < 6; ++i)
        if (IsFace(i))
            choisis[n++] = six[i];
    l.AjouteClip(n, choisis);
}

// The holes add their clips to the same list as the block, with no group around them.
void VolBloc::CalculEqC(EqListe& l) const {
    CalculEqCS(l);
    PourChaqueTrou([&](const VolTrou& t) { t.CalculEqCS(l); });
}

void VolBloc::CalculEqTS(EqListe& l, int16_t code) const {
    // Each row is a ring of four faces that leaves out one opposite pair, so the mask is a prism
    // open at both ends. Code 1 takes row 0, the bottom, the top and sides 1 and 3, and leaves
    // sides 2 and 4 open; codes 4 and 5 leave out bottom and top. Any other code adds nothing.
    static constexpr int32_t kFaces[3][4] = {{0, 5, 1, 3}, {0, 5, 2, 4}, {1, 2, 3, 4}};
    int32_t choix = -1;
    if (code == 1 || code == 3)
        choix = 0;
    else if (code == 0 || code == 2)
        choix = 1;
    else if (code == 4 || code == 5)
        choix = 2;
    if (choix < 0)
        return;
    XPlan six[6];
    Plans(six, Sens::kSortant, Point::kExterieurCA, 1);
    const int32_t* f = kFaces[choix];
    l.AjouteFac(six[f[0]], six[f[1]], six[f[2]], six[f[3]]);
}

void VolBloc::CalculEqT(EqListe& l, int16_t code) const {
    if (EstVide()) {
        BugVolBloc(392, __LINE__);
        return;
    }
    EqListe* s = l.GetSGroupe(kVI);
    if (s == nullptr) {
        BugVolBloc(393, __LINE__);
        return;
    }
    s->SetProprio(GetProprio());
    s->AjouteFixe(kPA);
    // A code outside 0 to 5 adds no prism here, and the group is then left with the constant and
    // the masks of the holes.
    CalculEqTS(*s, code);
    const PVec3 nul;
    PourChaqueTrou([&](const VolTrou& t) { t.CalculEq(*s, nul, *this); });
    l.AjouteLeSuivant();
}

void VolBloc::CalculCacheAretes(EqListe& l) const {
    XPlan six[6];
    Plans(six, Sens::kEntrant, Point::kInterieurCA, 1);
    EqListe* s = l.GetSGroupe(kVI, kPA);
    if (s == nullptr) {
        BugVolBloc(650, __LINE__);
        return;
    }
    s->SetProprio(GetProprio());
    // Three prisms, each without one opposite pair of faces. A point in the middle of face 0 is
    // within the third, which has neither 0 nor 5. A point on the edge between faces 0 and 1 is
    // beyond a plane of all three: face 0 in the first two, face 1 in the third.
    s->AjouteClip(six[0], six[5], six[1], six[3]);
    s->AjouteClip(six[0], six[5], six[2], six[4]);
    s->AjouteClip(six[1], six[2], six[3], six[4]);
    l.AjouteLeSuivant();
}

// The caller's array needs room for six planes, since every face may be off; the result is 0 when
// all are on.
int32_t VolBloc::PlansEteints(XPlan* eteintes, Sens sens, Point point, int32_t ecarts) const {
    XPlan six[6];
    Plans(six, sens, point, ecarts);
    int32_t n = 0;
    for (int32_t i = 0; i < 6; ++i)
        if (!IsFace(i))
            eteintes[n++] = six[i];
    return n;
}

// --- junction filters ------------------------------------------------------------------

void VolBloc::MasqueFiltreRaccord(EqListe* l) const {
    if (EstVide()) {
        BugVolBloc(404, __LINE__);
        return;
    }
    XPlan eteintes[6];
    const int32_t n = PlansEteints(eteintes, Sens::kEntrant, Point::kInterieurVI, 1);
    // The list may be null here, and a block with all its faces on has nothing to filter; in both
    // cases no mask is added.
    if (n > 0 && l != nullptr)
        l->AjouteClip(n, eteintes);
}

// The counterpart of MasqueFiltreRaccord for the same faces: outward planes through the outer
// points, added as a facet mask instead of a clip.
void VolBloc::AntiMasqueFiltreRaccord(EqListe* l) const {
    if (EstVide()) {
        BugVolBloc(920, __LINE__);
        return;
    }
    XPlan eteintes[6];
    const int32_t n = PlansEteints(eteintes, Sens::kSortant, Point::kExterieurVI, 1);
    if (n > 0 && l != nullptr)
        l->AjouteFac(n, eteintes);
}

void VolBloc::CalculFiltreFaceCachee(EqListe& l) const {
    if (EstVide()) {
        BugVolBloc(928, __LINE__);
        return;
    }
    XPlan eteintes[6];
    const int32_t n = PlansEteints(eteintes, Sens::kSortant, Point::kInterieurVI, -1);
    for (int32_t i = 0; i < n; ++i) {
        // Turned round first, so that the long move that follows carries the plane into the block
        // and not away from it.
        eteintes[i].Inverser();
        eteintes[i].Ecarter(kPorteeFaceCachee);
    }
    l.AjouteFixe(kPA);
    l.AjouteClip(n, eteintes);
}

// --- the masks of the volume interface ---------------------------------------------

int32_t VolBloc::Silhouette(XPlan* plans, int32_t n, const int32_t* vues, const PVec3& obs,
                            int32_t voulu) const {
    // Side s shares three edges: with the bottom, with the side before it (side 4 for side 1) and
    // with the top. Taking these three per side visits each of the twelve edges once. An edge
    // gives a plane only when its two faces answer opposite ways, so a face answering kPA gives
    // none. If side 1 alone is seen, f = 0 yields three planes and f = 1 the fourth, along b1-t1.
    for (int32_t f = 0; f < 4; ++f) {
        const int32_t s = f + 1;
        if (vues[s] == kPA)
            continue;
        const int32_t x = Oppose(vues[s]);
        const int32_t avant = s == 1 ? 4 : s - 1;
        const XPoint3& b0 = fBas[f];
        const XPoint3& b1 = fBas[(f + 1) & 3];
        const XPoint3& t0 = fHaut[f];
        const XPoint3& t1 = fHaut[(f + 1) & 3];
        // The last two points are corners of the opposite edge; they settle which side of the
        // plane through the edge and the observer answers voulu.
        if (vues[0] == x && n < kNbPlanMax)
            plans[n++].Init(b0, b1, obs, fHaut[(f + 2) & 3], fHaut[(f + 3) & 3], voulu);
        if (vues[avant] == x && n < kNbPlanMax)
            plans[n++].Init(b0, t0, obs, fBas[(f + 2) & 3], fHaut[(f + 2) & 3], voulu);
        if (vues[5] == x && n < kNbPlanMax)
            plans[n++].Init(t0, t1, obs, fBas[(f + 2) & 3], fBas[(f + 3) & 3], voulu);
    }
    return n;
}

// The faces are judged on the planes as moved, not on the corner planes. Outward planes with kCA
// and inward planes with kVI both drop the faces turned away from the observer; a face answering
// kPA keeps its plane. Silhouette appends after these, so plans needs room for kNbPlanMax.
int32_t VolBloc::PlansVisibles(XPlan* plans, Sens sens, Point point, int32_t exclu, const PVec3& obs) const {
    XPlan six[6];
    Plans(six, sens, point, 0);
    int32_t vues[6];
    CalculViFace(six, vues, obs);
    int32_t n = 0;
    for (int32_t i = 0; i < 6; ++i)
        if (vues[i] != exclu)
            plans[n++] = six[i];
    return Silhouette(plans, n, vues, obs, exclu);
}

void VolBloc::CalculVEq(EqListe& l, const PVec3& obs) const {
    XPlan plans[kNbPlanMax];
    const int32_t n = PlansVisibles(plans, Sens::kSortant, Point::kInterieurVI, kCA, obs);
    l.AjouteFac(n, plans);
}

void VolBloc::CalculAntiEqS(EqListe& l, const PVec3& obs) const {
    XPlan plans[kNbPlanMax];
    const int32_t n = PlansVisibles(plans, Sens::kEntrant, Point::kExterieurVI, kVI, obs);
    l.AjouteClip(n, plans);
}

void VolBloc::CalculEqV(EqListe& l, const PVec3& obs) const {
    if (EstVide()) {
        BugVolBloc(388, __LINE__);
        return;
    }
    if (GetNbElem() <= 0) {
        CalculVEq(l, obs);
        return;
    }
    EqListe* s = l.GetSGroupe(kVI);
    if (s == nullptr) {
        BugVolBloc(389, __LINE__);
        return;
    }
    s->SetProprio(GetProprio());
    s->AjouteFixe(kPA);
    CalculVEq(*s, obs);
    PourChaqueTrou([&](const VolTrou& t) { t.CalculEqLarge(*s, obs, *this); });
    l.AjouteLeSuivant();
}

void VolBloc::CalculAntiEq(EqListe& l, const PVec3& obs) const {
    if (EstVide()) {
        BugVolBloc(394, __LINE__);
        return;
    }
    // The group is of the opposite kind to that of CalculEqV: it hides as soon as one member
    // hides. It is built even for a block without holes.
    EqListe* s = l.GetSGroupe(kCA);
    if (s == nullptr) {
        BugVolBloc(395, __LINE__);
        return;
    }
    s->SetProprio(GetProprio());
    s->AjouteFixe(kPA);
    CalculAntiEqS(*s, obs);
    PourChaqueTrou([&](const VolTrou& t) { t.CalculAntiEqu(*s, obs, *this); });
    l.AjouteLeSuivant();
}

void VolBloc::CalculAntiEqLarge(EqListe& l) const {
    if (EstVide()) {
        BugVolBloc(396, __LINE__);
        return;
    }
    // This mask depends on no observer, so the holes receive a default vector in place of one.
    const PVec3 nul;
    EqListe* s = l.GetSGroupe(kCA);
    if (s == nullptr) {
        BugVolBloc(397, __LINE__);
        return;
    }
    s->SetProprio(GetProprio());
    s->AjouteFixe(kPA);
    CalculAntiEqSLarge(*s);
    PourChaqueTrou([&](const VolTrou& t) { t.CalculAntiEqLarge(*s, nul, *this); });
    l.AjouteLeSuivant();
}

void VolBloc::CalculAirBagO(EqListe& l) const {
    if (EstVide()) {
        BugVolBloc(390, __LINE__);
        return;
    }
    EqListe* s = l.GetSGroupe(kVI);
    if (s == nullptr) {
        BugVolBloc(391, __LINE__);
        return;
    }
    s->AjouteFixe(kPA);
    s->SetProprio(GetProprio());
    CalculAirBag(*s);
    const PVec3 nul;
    PourChaqueTrou([&](const VolTrou& t) { t.CalculEq(*s, nul, *this); });
    l.AjouteLeSuivant();
}
