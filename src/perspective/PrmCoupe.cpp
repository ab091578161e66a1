/*
 * Holds how space is cut by section planes and a clip prism, and answers where points and boxes
 * fall against that cut. The whole-settings methods fill the planes first and then the attributes,
 * opacity flags and side modes kept per plane or per slab, since some of those setters work up to
 * the plane count. The queries wrap a point or a box in a small plane test and run it through
 * shared templates, which combine the plane answers into a slab, clip, display or opacity answer.
 * The mask methods turn the same slab bounds into entries of a run's mask list, or cut a result
 * object directly.
 */
#include "perspective/PrmCoupe.h"

#include <algorithm>

#include "perspective/BilanPers.h"
#include "perspective/EqListe.h"
#include "perspective/Faclip.h"
#include "perspective/PersObj.h"
#include "perspective/PrmPers.h"

namespace {

// Records the report and returns, so the caller still has to choose what it gives back: here
// false, 0 or a plain return.
void Bug(int32_t reference, int32_t ligne) {
    gBilanPers.SetBug(reference, ligne, kFichierPersPrm, "PrmCoupe");
}

// The plane tests of a point and of a box.
struct TestPoint {
    // Holds a reference, as TestBoite does, so the tested object must outlive the test. The
    // methods here build it for the length of one query.
    const XPoint3& p;
    int32_t operator()(const XPlan& plan) const { return plan.Voir(p); }
};
struct TestBoite {
    const Envelope& e;
    int32_t operator()(const XPlan& plan) const { return e.VisibleGlobal(plan); }
};

// Over an array of points: '__CA' (also for none) when every point answers
// '__CA', '__VI' when every one answers '__VI', else '__PA'.
template <class F>
int32_t SurPoints(const XPoint3* points, int32_t nombre, F reponse) {
    if (points == nullptr || nombre <= 0)
        return kCA;
    // Answers are gathered as three flags. One point answering '__VI' and another '__CA' set two
    // of them, so neither uniform case below applies and the result is '__PA'.
    bool vi = false, ca = false, pa = false;
    for (int32_t i = 0; i < nombre; ++i) {
        const int32_t r = reponse(points[i]);
        vi |= r == kVI;
        ca |= r == kCA;
        pa |= r != kVI && r != kCA;
    }
    if (ca && !vi && !pa)
        return kCA;
    if (vi && !ca && !pa)
        return kVI;
    return kPA;
}

}  // namespace

// --- whole settings ---------------------------------------------------------

void PrmCoupe::Init() {
    // The mode is set after this call because the Init it reaches ends in multi-plane mode. The
    // planes stay stored, ready for a later change of mode.
    Init(XPoint3(0, 0, 0), kDistanceA, kDistanceB);
    fMode = kSans;
}

void PrmCoupe::Init(const XPoint3& p, double a, double b) {
    XPlan plan;
    plan.Init(p, XVecteur3(0, 0, 1));
    Init(plan, a, b);
}

// SetPlan comes first: it fixes three planes, hence slabs 0 to 3, with plane 1 as the principal.
// The blanket attribute resets follow, since they would wipe the textures set one by one below
// them. Plane 2 and slab 3 receive texture 0 where the others in use receive -1, and slab 3 is the
// one flagged opaque.
void PrmCoupe::Init(const XPlan& plan, double a, double b) {
    SetPlan(plan, a, b);
    SetAttributPlan();
    SetAttributInter();
    fPlanRef.Init();
    fAttPlan[0].SetTextureFixe(-1);
    fAttPlan[1].SetTextureFixe(-1);
    fAttPlan[2].SetTextureFixe(0);
    fAttInter[0].SetTextureFixe(-1);
    fAttInter[1].SetTextureFixe(-1);
    fAttInter[2].SetTextureFixe(-1);
    fAttInter[3].SetTextureFixe(0);
    fMode = kMulti;
    std::fill(std::begin(fOpaque), std::end(fOpaque), 0);
    fOpaque[3] = 1;
    // MakeCote stops at the plane count, so this has to come after SetPlan.
    MakeCoupeInt();
    // A zero count is enough to switch the prism off, because IsClip asks for planes as well as
    // for the fClip flag.
    fNbClip = 0;
}

void PrmCoupe::InitSection(const XPlan& plan) {
    SetPlan(plan);
    SetAttributPlan();
    SetAttributInter();
    fPlanRef.Init();
    fAttPlan[0].SetTextureFixe(0);
    fAttInter[0].SetTextureFixe(-1);
    fAttInter[1].SetTextureFixe(-1);
    fMode = kMulti;
    fOpaque[0] = 0;
    // The flag counts only while slab 1's attribute does not hide everything, as IsOpaque(k) tests
    // both.
    fOpaque[1] = 1;
    MakeCoupeInt();
    fNbClip = 0;
}

void PrmCoupe::InitCoupe(const XPlan& plan) {
    InitSection(plan);
    // Must follow InitSection, which has just fixed this texture at -1.
    fAttInter[1].TextureVariable();
}

// Entries beyond the source's counts are not copied; the target keeps its own there. The counts
// are clamped before they bound the loops, which therefore stay inside the arrays.
void PrmCoupe::Init(const PrmCoupe& c) {
    if (&c == this)
        return;
    fMode = c.fMode;
    fNbPlan = std::clamp(c.fNbPlan, 0, kNbPlanMax);
    fPrincipal = std::clamp(c.fPrincipal, 0, kNbPlanMax);
    // The clamp above still admits 4, which is no plane index. With 2 planes, a principal of 3
    // becomes 1 here.
    BornePrincipal();
    fPlanRef.Init(c.fPlanRef);
    for (int32_t k = 0; k < fNbPlan; ++k) {
        fPlans[k].Init(c.fPlans[k]);
        fAttPlan[k] = c.fAttPlan[k];
        fAttInter[k] = c.fAttInter[k];
        fOpaque[k] = c.fOpaque[k];
        fCote[k] = c.fCote[k];
    }
    // There is one slab more than there are planes, so the last slab's entries fall outside the
    // loop.
    fAttInter[fNbPlan] = c.fAttInter[fNbPlan];
    fOpaque[fNbPlan] = c.fOpaque[fNbPlan];
    fClip = c.fClip;
    fNbClip = std::clamp(c.fNbClip, 0, kNbClipMax);
    for (int32_t i = 0; i < fNbClip; ++i)
        fClips[i].Init(c.fClips[i]);
}

// --- planes -----------------------------------------------------------------

void PrmCoupe::BornePrincipal() {
    if (fPrincipal < 0)
        fPrincipal = 0;
    // With no planes the index becomes 0, still a valid slot of fPlans. That matters because
    // GetPlanPrincipal and the single-plane tests index the array unchecked.
    if (fPrincipal >= fNbPlan)
        fPrincipal = fNbPlan > 0 ? fNbPlan - 1 : 0;
}

// The limit is the array size and not the plane count, so a slot beyond the planes in use can be
// read. A bad index leaves p as it was.
void PrmCoupe::GetPlan(XPlan& p, int32_t k) const {
    if (k >= 0 && k < kNbPlanMax)
        p.Init(fPlans[k]);
}

void PrmCoupe::SetNbPlan(int32_t nombre) {
    fNbPlan = std::clamp(nombre, 0, kNbPlanMax);
    BornePrincipal();
}

void PrmCoupe::SetPlan(const XPlan* plans, int32_t nombre, int32_t principal) {
    // Stored unchecked, then bounded by SetNbPlan once the new count is known; in the other order
    // it could stay out of range. A null array counts as zero planes.
    fPrincipal = principal;
    SetNbPlan(plans != nullptr ? nombre : 0);
    for (int32_t k = 0; k < fNbPlan; ++k)
        fPlans[k].Init(plans[k]);
}

void PrmCoupe::SetPlan(const XPlan& plan) {
    SetPlan(&plan, 1, 0);
}

void PrmCoupe::SetPlan(const XPlan& plan, double a, double b) {
    XPlan trois[3];
    trois[0].Init(plan);
    // For a horizontal plane at z = 0 with a = 18000 and b = 50000, the three planes lie at z =
    // 50000, 0 and -18000. They run against their normal, so PlansEnOrdre answers false for them.
    trois[0].Ecarter(b);
    trois[1].Init(plan);
    trois[2].Init(plan);
    trois[2].Ecarter(-a);
    SetPlan(trois, 3, 1);
}

// --- attributes, opacity, side modes ----------------------------------------

void PrmCoupe::SetAttributPlan() {
    // Covers the whole array, slots beyond the planes in use included, so that a later rise of the
    // plane count finds them reset too.
    for (ModifAttribut& m : fAttPlan) {
        m.Init();
        m.LayerVariable();
    }
}

void PrmCoupe::SetAttributInter() {
    for (ModifAttribut& m : fAttInter) {
        m.Init();
        m.LayerVariable();
    }
}

void PrmCoupe::SetAttributPlan(int32_t k) {
    if (k >= 0 && k < kNbPlanMax)
        fAttPlan[k].Init();
}

void PrmCoupe::SetAttributInter(int32_t k) {
    if (k >= 0 && k < kNbInterMax)
        fAttInter[k].Init();
}

void PrmCoupe::SetAttributPlan(const ModifAttribut& m, int32_t k) {
    if (k >= 0 && k < kNbPlanMax)
        fAttPlan[k] = m;
}

void PrmCoupe::SetAttributInter(const ModifAttribut& m, int32_t k) {
    if (k >= 0 && k < kNbInterMax)
        fAttInter[k] = m;
}

void PrmCoupe::GetAttributPlan(ModifAttribut& m, int32_t k) const {
    if (k >= 0 && k < kNbPlanMax)
        m = fAttPlan[k];
}

void PrmCoupe::GetAttributInter(ModifAttribut& m, int32_t k) const {
    if (k >= 0 && k < kNbInterMax)
        m = fAttInter[k];
}

void PrmCoupe::SetAttributPlan(const ModifAttribut* m) {
    if (m == nullptr)
        return;
    // The caller's array needs one entry per plane in use, so the plane count must be set before
    // this call. The slab form below reads one entry more.
    for (int32_t k = 0; k < fNbPlan; ++k)
        fAttPlan[k] = m[k];
}

void PrmCoupe::SetAttributInter(const ModifAttribut* m) {
    if (m == nullptr)
        return;
    for (int32_t k = 0; k <= fNbPlan; ++k)
        fAttInter[k] = m[k];
}

void PrmCoupe::SetOpaque(int32_t k) {
    if (k >= 0 && k < kNbInterMax)
        fOpaque[k] = 1;
}

void PrmCoupe::UnSetOpaque(int32_t k) {
    if (k >= 0 && k < kNbInterMax)
        fOpaque[k] = 0;
}

void PrmCoupe::SetOpaque() {
    // With 3 planes and principal 1, slabs 0 and 1 become opaque and slabs 2 and 3 do not.
    for (int32_t k = 0; k <= fNbPlan; ++k)
        fOpaque[k] = k <= fPrincipal ? 1 : 0;
}

void PrmCoupe::MakeCote(int32_t mode) {
    for (int32_t k = 0; k < fNbPlan; ++k)
        fCote[k] = mode;
}

void PrmCoupe::MakeCote(int32_t k, int32_t mode) {
    if (k >= 0 && k < kNbPlanMax)
        fCote[k] = mode;
}

// --- clip prism ---------------------------------------------------------------

void PrmCoupe::SetClip(const XPlan* plans, int32_t nombre) {
    // A null array leaves no prism planes, and IsClip then answers false although fClip is set
    // below.
    fNbClip = plans != nullptr ? std::clamp(nombre, 0, kNbClipMax) : 0;
    for (int32_t i = 0; i < fNbClip; ++i)
        fClips[i].Init(plans[i]);
    fClip = 1;
}

void PrmCoupe::SetClip(const XPoint3* points, int32_t nombre) {
    XPlan principal;
    // The normal is read once, so moving the principal plane afterwards does not move the prism. A
    // polygon of more than four points is cut to its first four, and the last side then runs from
    // the fourth back to the first.
    GetPlanPrincipal(principal);
    const XVecteur3 normale = principal.GetNormal();
    fNbClip = points != nullptr ? std::clamp(nombre, 0, kNbClipMax) : 0;
    // The polygon closes on its first point.
    for (int32_t i = 0; i < fNbClip; ++i)
        fClips[i].Init(points[i], points[(i + 1) % fNbClip], normale);
    fClip = 1;
}

// Turns the prism back on with the planes it already holds, for instance after UnsetClip. After
// RAZClip the count is 0 and the prism stays inactive.
void PrmCoupe::SetClip() {
    if (fNbClip < 0 || fNbClip > kNbClipMax)
        fNbClip = 0;
    fClip = 1;
}

XPlan PrmCoupe::GetClip(int32_t i) const {
    XPlan p;
    if (i >= 0 && i < kNbClipMax)
        p.Init(fClips[i]);
    return p;
}

// --- where things lie ---------------------------------------------------------

template <class T>
int32_t PrmCoupe::Tranche(int32_t k, T test) const {
    // The test gives '__CA' on a plane's negative side and '__VI' on its positive side; the
    // answers are recombined here for the slab. Without planes the whole of space counts as one
    // slab, so the answer is "inside" whatever k is.
    const int32_t n = fNbPlan;
    if (n == 0)
        return kCA;
    if (k < 0 || k > n)
        return kVI;
    if (k == 0)
        return test(fPlans[0]);
    if (k == n) {
        const int32_t t = test(fPlans[n - 1]);
        // The last slab lies on the positive side of its one plane, so the two outright answers
        // swap and a crossing stays a crossing.
        return t == kVI ? kCA : (t == kCA ? kVI : kPA);
    }
    // Take planes at z = 0 and z = 10 with normals up, and k = 1. A box from 2 to 5 answers '__VI'
    // to the first and '__CA' to the second, so it is inside. A box from 8 to 12 crosses the
    // second and gives '__PA'. Crossing plane k - 1 settles the answer without asking plane k.
    const int32_t t = test(fPlans[k - 1]);
    if (t == kCA)
        return kVI;
    if (t == kPA)
        return kPA;
    return test(fPlans[k]);
}

// True when a single prism plane rejects the whole thing; a box that merely crosses planes is not
// rejected.
template <class T>
bool PrmCoupe::HorsClip(T test) const {
    if (!IsClip())
        return false;
    for (int32_t i = 0; i < fNbClip; ++i)
        if (test(fClips[i]) == kCA)
            return true;
    return false;
}

// The three-way form of HorsClip. One rejection wins over crossings met earlier, so '__PA' can be
// returned only after the loop has asked the remaining planes.
template <class T>
int32_t PrmCoupe::Clip(T test) const {
    if (fNbClip <= 0 || fClip == 0)
        return kVI;
    bool pa = false;
    for (int32_t i = 0; i < fNbClip && i < kNbClipMax; ++i) {
        const int32_t r = test(fClips[i]);
        if (r == kCA)
            return kCA;
        pa |= r == kPA;
    }
    return pa ? kPA : kVI;
}

// The mode is tested first, then the prism, then the section. With several planes, crossing a
// shown plane gives '__PA' before the slabs are looked at; after that, touching a shown slab, even
// partly, is enough for '__VI'. In the standard settings a box from z = -20000 to -17000 crosses
// plane 2 and is partial, while one from -1000 to 1000 lies in slab 3 and is shown.
template <class T>
int32_t PrmCoupe::Affichable(T test) const {
    if (fMode == kSans)
        return kVI;
    if (HorsClip(test))
        return kCA;
    if (fMode == kSimple)
        return test(fPlans[fPrincipal]);
    for (int32_t k = 0; k < fNbPlan; ++k)
        if (IsUtilePlan(k) && test(fPlans[k]) == kPA)
            return kPA;
    for (int32_t k = 0; k <= fNbPlan; ++k)
        if (IsUtileInterPlan(k) && Tranche(k, test) != kVI)
            return kVI;
    return kCA;
}

// '__CA' means inside opaque matter here, and '__VI' outside it. Slabs are asked in rising number,
// and the first opaque one touched decides even if it is merely crossed.
template <class T>
int32_t PrmCoupe::Opaque(T test) const {
    if (fMode == kSans)
        return kCA;
    if (HorsClip(test))
        return kVI;
    if (fMode == kSimple)
        return test(fPlans[fPrincipal]);
    for (int32_t k = 0; k <= fNbPlan; ++k) {
        if (!IsOpaque(k))
            continue;
        const int32_t t = Tranche(k, test);
        if (t != kVI)
            return t;
    }
    return kVI;
}

// The check is against the array size, not the plane count. A bad index answers '__PA', which
// commits to neither side.
int32_t PrmCoupe::IsOnPlan(const XPoint3& p, int32_t k) const {
    return k >= 0 && k < kNbPlanMax ? fPlans[k].Voir(p) : kPA;
}

int32_t PrmCoupe::IsOnPlan(const Envelope& e, int32_t k) const {
    return k >= 0 && k < kNbPlanMax ? e.VisibleGlobal(fPlans[k]) : kPA;
}

int32_t PrmCoupe::IsOnPlan(int32_t k, const XPoint3* points, int32_t nombre) const {
    // Unlike SurPoints, an answer that is neither '__VI' nor '__CA' is ignored here. No points, or
    // a null array, gives '__CA'.
    bool vi = false, ca = false;
    for (int32_t i = 0; points != nullptr && i < nombre; ++i) {
        const int32_t r = IsOnPlan(points[i], k);
        vi |= r == kVI;
        ca |= r == kCA;
    }
    if (vi && ca)
        return kPA;
    return vi ? kVI : kCA;
}

int32_t PrmCoupe::IsInInterPlan(const XPoint3& p, int32_t k) const {
    return Tranche(k, TestPoint{p});
}

int32_t PrmCoupe::IsInInterPlan(const Envelope& e, int32_t k) const {
    return Tranche(k, TestBoite{e});
}

int32_t PrmCoupe::IsInInterPlan(int32_t k, const XPoint3* points, int32_t nombre) const {
    // The array form of the plane test, plane by plane.
    return Tranche(k, [&](const XPlan& plan) {
        // The plane number is recovered from its address, which works because Tranche hands the
        // test references into fPlans itself. Passing a copy of a plane would break this.
        const int32_t i = static_cast<int32_t>(&plan - fPlans);
        return IsOnPlan(i, points, nombre);
    });
}

int32_t PrmCoupe::IsClip(const XPoint3& p) const {
    return Clip(TestPoint{p});
}

int32_t PrmCoupe::IsClip(const Envelope& e) const {
    return Clip(TestBoite{e});
}

int32_t PrmCoupe::IsAffichable(const XPoint3& p) const {
    return Affichable(TestPoint{p});
}

int32_t PrmCoupe::IsAffichable(const Envelope& e) const {
    return Affichable(TestBoite{e});
}

int32_t PrmCoupe::IsAffichable(const XPoint3* points, int32_t nombre) const {
    return SurPoints(points, nombre, [&](const XPoint3& p) { return IsAffichable(p); });
}

int32_t PrmCoupe::IsOpaque(const XPoint3& p) const {
    return Opaque(TestPoint{p});
}

int32_t PrmCoupe::IsOpaque(const Envelope& e) const {
    return Opaque(TestBoite{e});
}

int32_t PrmCoupe::IsOpaque(const XPoint3* points, int32_t nombre) const {
    return SurPoints(points, nombre, [&](const XPoint3& p) { return IsOpaque(p); });
}

int32_t PrmCoupe::GetNbDomaine3D(const Envelope& e) const {
    const TestBoite test{e};
    if (fMode == kSans)
        return 1;
    if (HorsClip(test))
        return 0;
    if (fMode == kSimple) {
        const int32_t t = test(fPlans[fPrincipal]);
        return t == kPA ? 2 : (t == kVI ? 1 : 0);
    }
    // Hidden slabs count too. With planes at z = 0, 10 and 20 and normals up, a box from 5 to 15
    // touches slabs 1 and 2, so the result is 2.
    int32_t nombre = 0;
    for (int32_t k = 0; k <= fNbPlan; ++k)
        if (Tranche(k, test) != kVI)
            ++nombre;
    return nombre;
}

int32_t PrmCoupe::GetNbDomaine(const Envelope& e) const {
    const TestBoite test{e};
    if (fMode == kSans)
        return 1;
    if (HorsClip(test))
        return 0;
    if (fMode == kSimple) {
        const int32_t t = test(fPlans[fPrincipal]);
        // A box across the single plane counts 3: its two sides and the section face between them.
        return t == kPA ? 3 : (t == kVI ? 1 : 0);
    }
    int32_t nombre = GetNbDomaine3D(e);
    // In the three-plane example of GetNbDomaine3D, the box also crosses the plane at z = 10,
    // which raises 2 to 3 if that plane is shown.
    for (int32_t k = 0; k < fNbPlan; ++k)
        if (IsUtilePlan(k) && test(fPlans[k]) == kPA)
            ++nombre;
    return nombre;
}

bool PrmCoupe::IsOpaque(int32_t k) const {
    if (k < 0 || k > fNbPlan) {
        Bug(94, __LINE__);
        return false;
    }
    // A slab that is not shown does not count as opaque, even with its flag set.
    return !fAttInter[k].CacheTout() && fOpaque[k] != 0;
}

bool PrmCoupe::IsUtileInterPlan(int32_t k) const {
    if (k < 0 || k > fNbPlan) {
        Bug(93, __LINE__);
        return false;
    }
    return !fAttInter[k].CacheTout();
}

bool PrmCoupe::IsUtilePlan(int32_t k) const {
    // The bound differs from the slab checks above: index n is a valid slab but no plane.
    if (k < 0 || k >= fNbPlan) {
        Bug(92, __LINE__);
        return false;
    }
    return !fAttPlan[k].CacheTout();
}

int32_t PrmCoupe::GetNbPlanOpaque(int32_t k) const {
    if (k < 0 || k > fNbPlan) {
        Bug(95, __LINE__);
        return 0;
    }
    if (!IsOpaque(k))
        return 0;
    return k == 0 || k == fNbPlan ? 1 : 2;
}

// The array needs room for two planes, and k must already be checked. The planes are turned so
// that the slab lies on their negative side: with 3 planes, slab 1 gives plane 0 reversed and
// plane 1 as it is.
int32_t PrmCoupe::Bornes(XPlan* plans, int32_t k) const {
    const int32_t n = fNbPlan;
    if (n == 0)
        return 0;
    if (k == 0) {
        plans[0].Init(fPlans[0]);
        return 1;
    }
    plans[0].Init(fPlans[k - 1]);
    plans[0].Inverser();
    if (k == n)
        return 1;
    plans[1].Init(fPlans[k]);
    return 2;
}

int32_t PrmCoupe::GetPlanOpaque(XPlan* plans, int32_t k) const {
    if (k < 0 || k > fNbPlan) {
        Bug(96, __LINE__);
        return 0;
    }
    if (plans == nullptr || !IsOpaque(k))
        return 0;
    return Bornes(plans, k);
}

int32_t PrmCoupe::GetContourIP(XPlan* plans, int32_t k) const {
    if (k < 0 || k > fNbPlan) {
        Bug(788, __LINE__);
        return 0;
    }
    return plans != nullptr ? Bornes(plans, k) : 0;
}

// --- masks ------------------------------------------------------------------------

void PrmCoupe::CreeMasqueClip(PrmPers& prm) const {
    if (IsClip() && prm.GetMasque() != nullptr)
        prm.GetMasque()->AjouteClip(fNbClip, fClips);
}

void PrmCoupe::CreeMasqueInterPlan(PrmPers& prm, int32_t k) const {
    if (fNbPlan == 0) {
        Bug(97, __LINE__);
        return;
    }
    XPlan bornes[2];
    const int32_t n = GetContourIP(bornes, k);
    if (n == 0) {
        Bug(789, __LINE__);
        return;
    }
    // GetContourIP puts the slab on the planes' negative side, whereas a clip keeps what is on the
    // positive side, so the bounds are reversed before they are added.
    for (int32_t i = 0; i < n; ++i) {
        bornes[i].Inverser();
        bornes[i].EcarterP();
    }
    if (prm.GetMasque() != nullptr)
        prm.GetMasque()->AjouteClip(n, bornes);
}

void PrmCoupe::CreeAntiMasqueInterPlan(PrmPers& prm, int32_t k) const {
    if (fNbPlan == 0) {
        Bug(98, __LINE__);
        return;
    }
    XPlan bornes[2];
    const int32_t n = GetContourIP(bornes, k);
    // The bounds go in unreversed, because here the inside of the slab is what hides.
    if (n > 0 && prm.GetMasque() != nullptr)
        prm.GetMasque()->AjouteFac(n, bornes);
}

bool PrmCoupe::PlansEnOrdre() const {
    // Comparing neighbours by one origin point is enough because the planes are parallel. Zero or
    // one plane counts as in order.
    for (int32_t k = 1; k < fNbPlan; ++k)
        if (fPlans[k - 1].Voir(fPlans[k].GetOrigine()) == kCA)
            return false;
    return true;
}

void PrmCoupe::CreeAntiMasqueHorsVisibles(EqListe& liste, int32_t k) const {
    // Shown as soon as one member shows: outside slab k, or inside a shown
    // slab.
    EqListe* s = liste.GetSGroupe(kVI, kPA);
    if (s == nullptr)
        return;
    XPlan bornes[2];
    // The array is filled while the arguments are evaluated, before AjouteFac reads it. The loop
    // below then reuses it for the bounds of the shown slabs.
    s->AjouteFac(Bornes(bornes, k), bornes);
    for (int32_t j = 0; j <= fNbPlan; ++j) {
        if (!IsUtileInterPlan(j))
            continue;
        const int32_t n = Bornes(bornes, j);
        for (int32_t i = 0; i < n; ++i) {
            bornes[i].Inverser();
            bornes[i].EcarterP();
        }
        s->AjouteClip(n, bornes);
    }
    // The group was built behind the list, and this call makes it part of the list, so it comes
    // after the last entry.
    liste.AjouteLeSuivant();
}

void PrmCoupe::CreeMasqueGlobal(PrmPers& prm) const {
    PrmPers s;
    // s works on a new sub-list of the run's masks. If none can be opened, the method leaves
    // without adding a mask.
    if (!s.InitSousMasque(prm, kCA))
        return;
    s.GetMasque()->AjouteFixe(kPA);
    if (IsClip())
        s.GetMasque()->AjouteClip(fNbClip, fClips);
    // Planes in order along their normal leave the slabs apart, and a slab
    // not shown is hidden whole. Planes out of order (the standard settings
    // run from b down to -a) make slabs overlap: a slab not shown is then
    // hidden only where no shown slab is.
    const bool enOrdre = PlansEnOrdre();
    for (int32_t k = 0; k <= fNbPlan; ++k) {
        if (IsUtileInterPlan(k))
            continue;
        // In the standard settings slab 0 is what lies below z = 50000, and it is hidden, but slab
        // 3, above z = -18000, is shown. A point at z = 0 is in both, and only the second branch
        // keeps it visible.
        if (enOrdre)
            CreeAntiMasqueInterPlan(s, k);
        else
            CreeAntiMasqueHorsVisibles(*s.GetMasque(), k);
    }
    prm.AjouteSousMasque();
}

void PrmCoupe::CacherExtInterplan(PersObj& objet, int32_t k) const {
    XPlan bornes[2];
    // Bornes makes no check of its own, so k is tested here. A bad index and a cut without planes
    // both end in the same report.
    const int32_t n = fNbPlan > 0 && k >= 0 && k <= fNbPlan ? Bornes(bornes, k) : 0;
    if (n == 0) {
        Bug(0, __LINE__);
        return;
    }
    // The object is cut by one plane at a time. What the first pass leaves meets the second, so
    // the part between the two bounds remains.
    for (int32_t i = 0; i < n; ++i) {
        bornes[i].Inverser();
        bornes[i].EcarterP();
        FaclipE<1> clip;
        clip.InitClip(1, &bornes[i]);
        clip.PartVisible(objet);
    }
}
