/*
 * Turns the corners of a triangle or quadrilateral and an observer into planes, and hands them to
 * a plane set, a list or the run's mask. The geometry sits in helpers that take a corner array and
 * its count, so both classes share it and mostly add the choice of edge flags and the reporting of
 * anomalies. The quadrilateral's mask methods first look for a collapsed or warped shape and pass
 * such cases on to triangles. Methods that take a plane array rely on the stored flags, whereas
 * those that fill a set or a list flag the edges themselves.
 */
#include "perspective/VolFac3.h"

#include "perspective/BilanPers.h"
#include "perspective/EqListe.h"
#include "perspective/Faclip.h"
#include "perspective/PFace4.h"
#include "perspective/PrmCoupe.h"
#include "perspective/PrmPers.h"

namespace {

void Bug3(int32_t reference, int32_t ligne) {
    gBilanPers.SetBug(reference, ligne, kFichierPersVol, "VolFac3");
}
void Bug4(int32_t reference, int32_t ligne) {
    gBilanPers.SetBug(reference, ligne, kFichierPersVol, "VolFac4");
}

// The planes through each edge and the observer, n corners; the other
// corners made hidden (cache) or visible. Flags decide unless tous.
int32_t PlansBords(const XPoint3* c, int32_t n, const unsigned char* bord, const PVec3& obs,
                   bool cache, XPlan* plans) {
    // k moves on only when a plane is usable, so an empty one is overwritten by the next edge and
    // the result has no gaps. Plane k therefore need not belong to edge k.
    int32_t k = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (bord[i] == 0)
            continue;
        XPlan& p = plans[k];
        p.Init(c[i], c[(i + 1) % n], obs);
        // Starting at 2 skips the edge's own two corners, which lie in the plane. For n = 4 and i
        // = 3 the edge is c3 to c0, and j = 2 and 3 give c1 and c2.
        for (int32_t j = 2; j < n; ++j) {
            if (cache)
                p.MakeCach(c[(i + j) % n]);
            else
                p.MakeVisi(c[(i + j) % n]);
        }
        if (!p.EstVide())
            ++k;
    }
    return k;
}

// CalculVEq (anti false) and CalculAntiEqS (anti true) on n corners: the
// face plane through the first three corners, then the flagged edges.
int32_t PlansFace(const XPoint3* c, int32_t n, const unsigned char* bord, const PVec3& obs,
                  bool anti, XPlan* plans) {
    XPlan& p0 = plans[0];
    p0.Init(c[0], c[1], c[2]);
    // Without a face plane nothing is built, not even the edges; zero is what callers test to
    // report an anomaly.
    if (p0.EstVide())
        return 0;
    if (anti)
        p0.MakeCach(obs);
    else
        p0.MakeVisi(obs);
    for (int32_t i = 0; i < n; ++i)
        p0.AjusterVI(c[i]);
    // The two forms are opposites. For a face set the inside of the pyramid is hidden by every
    // plane; for a clip set the inside is visible, so that any one plane hides what is outside. At
    // most n + 1 planes result: 4 for a triangle, 5 for a quadrilateral.
    int32_t k = 1 + PlansBords(c, n, bord, obs, !anti, plans + 1);
    if (!anti)
        p0.EcarterM();
    return k;
}

// GetPlanMasque on n corners: every edge, then the face plane.
int32_t PlansMasque(const XPoint3* c, int32_t n, const PrmPers& prm, const PVec3& obs,
                    XPlan* plans) {
    // The stored flags are ignored here: a mask drawn for the face alone needs its full outline. A
    // triangle reads only the first three entries.
    const unsigned char tous[4] = {1, 1, 1, 1};
    const int32_t k = PlansBords(c, n, tous, obs, false, plans);
    // The shift is applied while the other corners are still on the visible side, and the
    // inversion comes last; swapping the two would apply the shift to a plane already turned
    // round.
    for (int32_t i = 0; i < k; ++i) {
        if (prm.IsSBordInt())
            plans[i].EcarterM();
        else if (prm.IsSBordExt())
            plans[i].EcarterP();
        if (prm.IsCacheInt())
            plans[i].Inverser();
    }
    XPlan& f = plans[k];
    if (n == 3)
        f.Init(c[0], c[1], c[2]);
    else
        f.Init4(c);
    // The edge planes are still returned when the corners give no face plane, unlike in PlansFace.
    if (f.EstVide())
        return k;
    // The observer is put on the visible side first so that the shift has a fixed reference,
    // whatever the order of the corners. The final side is chosen afterwards, to agree with the
    // edge planes.
    f.MakeVisi(obs);
    if (prm.IsSFaceInt())
        f.EcarterM();
    else if (prm.IsSFaceExt())
        f.EcarterP();
    if (prm.IsCacheInt())
        f.MakeVisi(obs);
    else
        f.MakeCach(obs);
    return k + 1;
}

int32_t Bip(const XPoint3* c, int32_t n, const XPlan& s, XPoint3* points) {
    // Starting from the last corner lets the first pass test the closing edge. With corners on the
    // visible side, on the plane and on the hidden side, i = 0 gives the crossing between c2 and
    // c0, i = 1 gives c1 itself, and the loop stops at two points. A corner on the plane is not
    // counted again with the next edge, since a crossing needs strictly opposite sides.
    int32_t avant = s.Voir(c[n - 1]);
    int32_t k = 0;
    for (int32_t i = 0; i < n && k < 2; ++i) {
        const int32_t a = s.Voir(c[i]);
        if (a == kPA)
            points[k++] = c[i];
        else if ((a == kVI && avant == kCA) || (a == kCA && avant == kVI))
            points[k++] = s.IntersectionI(c[(i + n - 1) % n], c[i]);
        avant = a;
    }
    return k;
}

int32_t VoirCoins(const XPoint3* c, int32_t n, const XPlan& plan) {
    RegleCote regle;
    for (int32_t i = 0; i < n; ++i)
        if (!regle.Ajoute(plan.Voir(c[i]), false))
            break;
    return regle.Reponse();
}

void FlagsDepuis(const VolPers& v, const PVec3& obs, const XPoint3* c, int32_t n,
                 unsigned char* bord) {
    // An edge is kept when the plane through it and the observer does not cut the volume. For a
    // cube seen squarely from the front, the front face's top edge is flagged, while the back
    // face's top edge is not, its plane passing through the cube. A null observer gives no such
    // plane, so every flag stays clear.
    for (int32_t i = 0; i < n; ++i) {
        bord[i] = 0;
        if (obs.IsNul())
            continue;
        XPlan p;
        p.Init(c[i], c[(i + 1) % n], obs);
        bord[i] = v.Voir(p) != kPA ? 1 : 0;
    }
}

// The run mask of a face of n corners (the section form when tranche >= 0).
void Masque(const XPoint3* c, int32_t n, PrmPers& prm, int32_t tranche) {
    const PVec3 obs = prm.GetObs();
    if (obs.IsNul() || prm.GetMasque() == nullptr)
        return;
    // Seven is the worst case: four edges, the face plane and two section bounds.
    XPlan plans[7];
    int32_t k = PlansMasque(c, n, prm, obs, plans);
    if (k == 0)
        return;
    // A negative slice means the plain form, without section bounds. For an opaque slice, a face
    // wholly on the visible side adds no mask, one that straddles is cut below, and one on the
    // hidden side keeps its full outline.
    if (tranche >= 0) {
        const PrmCoupe& coupe = prm.GetCoupe();
        if (coupe.IsOpaque(tranche)) {
            const int32_t r = coupe.IsInInterPlan(tranche, c, n);
            if (r == kVI)
                return;
            if (r == kPA) {
                XPlan bornes[2];
                const int32_t nb = coupe.GetPlanOpaque(bornes, tranche);
                for (int32_t b = 0; b < nb && k < 7; ++b) {
                    XPoint3 deux[2];
                    // Fewer than two points means the bound does not cut the outline along a
                    // segment, so there is nothing to limit.
                    if (Bip(c, n, bornes[b], deux) <= 1)
                        continue;
                    XPlan& p = plans[k];
                    p.Init(deux[0], deux[1], obs);
                    // The first corner off the bound settles the side, so that the new plane parts
                    // the face as the bound does. Corners lying on the bound cannot tell the sides
                    // apart and are passed over.
                    for (int32_t i = 0; i < n; ++i) {
                        const int32_t cote = bornes[b].Voir(c[i]);
                        if (cote == kPA)
                            continue;
                        if (cote == kVI)
                            p.MakeVisi(c[i]);
                        else
                            p.MakeCach(c[i]);
                        break;
                    }
                    // These planes start with the part to mask on their hidden side, the edge
                    // planes with the inside on their visible side; that is why this inversion
                    // depends on IsCacheExt and the other on IsCacheInt.
                    if (prm.IsCacheExt())
                        p.Inverser();
                    ++k;
                }
            }
        }
    }
    prm.GetMasque()->AjouteFaclip(plans, k, prm.GetCacheInt());
}

// The outline prism of n corners along the normal, other corners visible.
int32_t PlansPrisme(const XPoint3* c, int32_t n, const XVecteur3& normale, XPlan* plans) {
    // The planes contain the given direction instead of the observer, so the prism has no end
    // along it. Empty planes are overwritten as in PlansBords.
    int32_t k = 0;
    for (int32_t i = 0; i < n; ++i) {
        XPlan& p = plans[k];
        p.Init(c[i], c[(i + 1) % n], normale);
        for (int32_t j = 2; j < n; ++j)
            p.MakeVisi(c[(i + j) % n]);
        if (!p.EstVide())
            ++k;
    }
    return k;
}

// With a null observer no edge plane can be built, so clear flags leave just the face plane.
void Drapeaux(unsigned char* bord, int32_t n, const PVec3& obs) {
    for (int32_t i = 0; i < n; ++i)
        bord[i] = obs.IsNul() ? 0 : 1;
}

}  // namespace

// --- VolFac3 ---------------------------------------------------------------------

void VolFac3::Init(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
    fCoin[0] = a;
    fCoin[1] = b;
    fCoin[2] = c;
    SetBordInt();
}

void VolFac3::SetBordExt() {
    for (auto& b : fBord)
        b = 1;
}

void VolFac3::SetBordInt() {
    for (auto& b : fBord)
        b = 0;
}

// Call this after Init, which clears the flags.
void VolFac3::SetBord(const VolPers& v, const PVec3& obs) {
    FlagsDepuis(v, obs, fCoin, kNbCoin, fBord);
}

Envelope VolFac3::GetVolume() const {
    Envelope e;
    e.Init(kNbCoin, fCoin);
    return e;
}

void VolFac3::MAJ(Envelope& e) const {
    for (const auto& c : fCoin)
        e.Ajoute(c);
}

bool VolFac3::EstVide() const {
    // The comparison is exact and includes the closing edge c2 to c0. Each call on such a triangle
    // reports, so CalculMasque leaves 337 followed by its own 342.
    for (int32_t i = 0; i < kNbCoin; ++i) {
        if (fCoin[i] == fCoin[(i + 1) % kNbCoin]) {
            Bug3(337, __LINE__);
            return true;
        }
    }
    return false;
}

int32_t VolFac3::CalculVEq(XPlan* plans, const PVec3& obs) const {
    const int32_t k = PlansFace(fCoin, kNbCoin, fBord, obs, false, plans);
    if (k == 0)
        Bug3(338, __LINE__);
    return k;
}

int32_t VolFac3::CalculAntiEqS(XPlan* plans, const PVec3& obs) const {
    const int32_t k = PlansFace(fCoin, kNbCoin, fBord, obs, true, plans);
    if (k == 0)
        Bug3(339, __LINE__);
    return k;
}

int32_t VolFac3::GetPlanMasque(XPlan* plans, const PrmPers& prm, const PVec3& obs) const {
    return PlansMasque(fCoin, kNbCoin, prm, obs, plans);
}

int32_t VolFac3::GetBip(XPoint3* points, const XPlan& s) const {
    return Bip(fCoin, kNbCoin, s, points);
}

void VolFac3::CalculVEq(Faclip& f, const PVec3& obs) {
    // The set is initialised before the test so that an empty triangle leaves it without planes
    // instead of with its former content.
    f.InitFac();
    if (EstVide())
        return;
    // This overwrites the flags set by SetBord or SetBordInt, and they stay overwritten after the
    // call.
    Drapeaux(fBord, kNbCoin, obs);
    XPlan plans[4];
    f.InitFac(CalculVEq(plans, obs), plans);
}

void VolFac3::CalculAntiEqS(Faclip& f, const PVec3& obs) {
    f.InitFac();
    if (EstVide()) {
        Bug3(340, __LINE__);
        return;
    }
    Drapeaux(fBord, kNbCoin, obs);
    XPlan plans[4];
    f.InitFaclip(CalculAntiEqS(plans, obs), plans, kVI);
}

void VolFac3::CalculEqC(Faclip& f) const {
    f.InitFac();
    if (EstVide()) {
        Bug3(341, __LINE__);
        return;
    }
    // The cross product of two successive edges is perpendicular to the triangle; its length and
    // sense do not matter, since MakeVisi orients each plane by the remaining corner.
    const XVecteur3 n = (fCoin[1] - fCoin[0]) ^ (fCoin[2] - fCoin[1]);
    XPlan plans[3];
    f.InitFaclip(PlansPrisme(fCoin, kNbCoin, n, plans), plans, kVI);
}

void VolFac3::CalculEqV(EqListe& liste, const PVec3& obs) const {
    if (EstVide())
        return;
    // The method is const and needs every edge flagged, so it works on a copy and leaves the flags
    // of this triangle alone.
    VolFac3 t;
    t.Init(fCoin);
    Drapeaux(t.fBord, kNbCoin, obs);
    XPlan plans[4];
    liste.AjouteFac(t.CalculVEq(plans, obs), plans);
}

void VolFac3::CalculAntiEq(EqListe& liste, const PVec3& obs) const {
    if (EstVide())
        return;
    VolFac3 t;
    t.Init(fCoin);
    Drapeaux(t.fBord, kNbCoin, obs);
    XPlan plans[4];
    liste.AjouteClip(t.CalculAntiEqS(plans, obs), plans);
}

void VolFac3::CalculMasque(PrmPers& prm) const {
    if (EstVide()) {
        Bug3(342, __LINE__);
        return;
    }
    Masque(fCoin, kNbCoin, prm, -1);
}

void VolFac3::CalculMasqueInterCoupe(PrmPers& prm, int32_t tranche) const {
    if (EstVide()) {
        Bug3(343, __LINE__);
        return;
    }
    // A negative slice is brought to 0, because Masque would take it for the plain form.
    Masque(fCoin, kNbCoin, prm, tranche < 0 ? 0 : tranche);
}

int32_t VolFac3::Voir(const XPlan& plan) const {
    return VoirCoins(fCoin, kNbCoin, plan);
}

// --- VolFac4 ---------------------------------------------------------------------

void VolFac4::Init(const XPoint3* quatre) {
    for (int32_t i = 0; i < kNbCoin; ++i)
        fCoin[i] = quatre[i];
    SetBordInt();
}

void VolFac4::Init(const PFace4& face) {
    Init(face.GetPoints());
}

void VolFac4::SetBordExt() {
    for (auto& b : fBord)
        b = 1;
}

void VolFac4::SetBordInt() {
    for (auto& b : fBord)
        b = 0;
}

void VolFac4::SetBord(const VolPers& v, const PVec3& obs) {
    FlagsDepuis(v, obs, fCoin, kNbCoin, fBord);
}

XVecteur3 VolFac4::GetNormal() const {
    PFace4 f;
    f.Init(fCoin);
    return f.GetNormal();
}

Envelope VolFac4::GetVolume() const {
    Envelope e;
    e.Init(kNbCoin, fCoin);
    return e;
}

void VolFac4::MAJ(Envelope& e) const {
    for (const auto& c : fCoin)
        e.Ajoute(c);
}

// The test without a report lets each mask method give its own anomaly number; EstVide adds 344.
bool VolFac4::EstVideMuet() const {
    PFace4 f;
    f.Init(fCoin);
    return !f.IsCoherent();
}

bool VolFac4::EstVide() const {
    if (!EstVideMuet())
        return false;
    Bug4(344, __LINE__);
    return true;
}

bool VolFac4::IsFac3(VolFac3& t) const {
    for (int32_t i = 0; i < kNbCoin; ++i) {
        // Closeness is enough here, unlike the exact test of VolFac3::EstVide. The first corner of
        // the pair is kept: if c1 and c2 meet, the triangle is c1, c3, c0. Only the first such
        // pair is merged, and t is untouched when there is none.
        if (fCoin[i].EstProcheDe(fCoin[(i + 1) % kNbCoin])) {
            t.Init(fCoin[i], fCoin[(i + 2) % kNbCoin], fCoin[(i + 3) % kNbCoin]);
            return true;
        }
    }
    return false;
}

bool VolFac4::IsGauche(VolFac3& t1, VolFac3& t2) const {
    PFace4 f;
    f.Init(fCoin);
    if (f.EstCoplanaire())
        return false;
    // Both triangles share the diagonal c2 to c0 and keep the turning order of the quadrilateral.
    t1.Init(fCoin[0], fCoin[1], fCoin[2]);
    t2.Init(fCoin[2], fCoin[3], fCoin[0]);
    return true;
}

// The corners are taken as they are, with the face plane through the first three and no split of a
// warped shape. VolConvexe calls this form directly.
int32_t VolFac4::CalculVEq(XPlan* plans, const PVec3& obs) const {
    return PlansFace(fCoin, kNbCoin, fBord, obs, false, plans);
}

int32_t VolFac4::CalculAntiEqS(XPlan* plans, const PVec3& obs) const {
    const int32_t k = PlansFace(fCoin, kNbCoin, fBord, obs, true, plans);
    if (k == 0)
        Bug4(347, __LINE__);
    return k;
}

int32_t VolFac4::GetPlanMasque(XPlan* plans, const PrmPers& prm, const PVec3& obs) const {
    return PlansMasque(fCoin, kNbCoin, prm, obs, plans);
}

int32_t VolFac4::GetBip(XPoint3* points, const XPlan& s) const {
    return Bip(fCoin, kNbCoin, s, points);
}

void VolFac4::CalculVEq(Faclip& f, const PVec3& obs) {
    VolFac3 t1, t2;
    if (IsFac3(t1)) {
        t1.CalculVEq(f, obs);
    } else if (IsGauche(t1, t2)) {
        t1.CalculVEq(f, obs);
        t2.CalculVEq(f, obs);
    } else if (EstVideMuet()) {
        f.InitFac();
        Bug4(838, __LINE__);
    } else {
        Drapeaux(fBord, kNbCoin, obs);
        XPlan plans[5];
        f.InitFac(CalculVEq(plans, obs), plans);
    }
}

void VolFac4::CalculAntiEqS(Faclip& f, const PVec3& obs) {
    VolFac3 t1, t2;
    if (IsFac3(t1)) {
        t1.CalculAntiEqS(f, obs);
    } else if (IsGauche(t1, t2)) {
        t1.CalculAntiEqS(f, obs);
        t2.CalculAntiEqS(f, obs);
    } else if (EstVideMuet()) {
        f.InitFac();
        Bug4(844, __LINE__);
    } else {
        Drapeaux(fBord, kNbCoin, obs);
        XPlan plans[5];
        f.InitFaclip(CalculAntiEqS(plans, obs), plans, kVI);
    }
}

void VolFac4::CalculEqC(Faclip& f) const {
    VolFac3 t1, t2;
    if (IsFac3(t1)) {
        t1.CalculEqC(f);
    } else if (IsGauche(t1, t2)) {
        t1.CalculEqC(f);
        t2.CalculEqC(f);
    } else if (EstVideMuet()) {
        f.InitFac();
        Bug4(847, __LINE__);
    } else {
        XPlan plans[4];
        f.InitFaclip(PlansPrisme(fCoin, kNbCoin, GetNormal(), plans), plans, kVI);
    }
}

void VolFac4::CalculContour(EqListe& liste, const XVecteur3& v, int32_t premier, int32_t pas) const {
    XPlan plans[4];
    int32_t k = 0;
    // Start and step pick the edges: (0, 1) takes all four, (0, 2) edges 0 and 2, (1, 2) edges 1
    // and 3. With two opposite edges the clip bounds a band that stays open at the other two
    // sides.
    for (int32_t i = premier; i < kNbCoin; i += pas) {
        XPlan& p = plans[k];
        p.Init(fCoin[i], fCoin[(i + 1) % kNbCoin], v);
        p.MakeVisi(fCoin[(i + 2) % kNbCoin]);
        p.MakeVisi(fCoin[(i + 3) % kNbCoin]);
        if (!p.EstVide())
            ++k;
    }
    liste.AjouteClip(k, plans);
}

void VolFac4::CalculEqContour(EqListe& liste, const XVecteur3& v) const {
    CalculContour(liste, v, 0, 1);
}

void VolFac4::CalculEqContour02(EqListe& liste, const XVecteur3& v) const {
    CalculContour(liste, v, 0, 2);
}

void VolFac4::CalculEqContour13(EqListe& liste, const XVecteur3& v) const {
    CalculContour(liste, v, 1, 2);
}

void VolFac4::CalculEqV(EqListe& liste, const PVec3& obs) const {
    VolFac3 t1, t2;
    // The order of the tests matters: a quadrilateral with merged corners is reduced to one
    // triangle before flatness or coherence is looked at. A warped one adds its triangles to the
    // list one after the other.
    if (IsFac3(t1)) {
        t1.CalculEqV(liste, obs);
    } else if (IsGauche(t1, t2)) {
        t1.CalculEqV(liste, obs);
        t2.CalculEqV(liste, obs);
    } else if (EstVideMuet()) {
        Bug4(835, __LINE__);
    } else {
        // Local flags let this const method treat every edge as a border without touching fBord.
        unsigned char bord[kNbCoin];
        Drapeaux(bord, kNbCoin, obs);
        XPlan plans[5];
        liste.AjouteFac(PlansFace(fCoin, kNbCoin, bord, obs, false, plans), plans);
    }
}

void VolFac4::CalculAntiEq(EqListe& liste, const PVec3& obs) const {
    VolFac3 t1, t2;
    if (IsFac3(t1)) {
        t1.CalculAntiEq(liste, obs);
    } else if (IsGauche(t1, t2)) {
        t1.CalculAntiEq(liste, obs);
        t2.CalculAntiEq(liste, obs);
    } else if (EstVideMuet()) {
        Bug4(841, __LINE__);
    } else {
        unsigned char bord[kNbCoin];
        Drapeaux(bord, kNbCoin, obs);
        XPlan plans[5];
        const int32_t k = PlansFace(fCoin, kNbCoin, bord, obs, true, plans);
        if (k == 0)
            Bug4(347, __LINE__);
        liste.AjouteClip(k, plans);
    }
}

void VolFac4::CalculMasque(PrmPers& prm) const {
    VolFac3 t1, t2;
    if (IsFac3(t1)) {
        t1.CalculMasque(prm);
    } else if (IsGauche(t1, t2)) {
        t1.CalculMasque(prm);
        t2.CalculMasque(prm);
    } else if (EstVideMuet()) {
        Bug4(348, __LINE__);
    } else {
        // The slice -1 selects the plain form of Masque.
        Masque(fCoin, kNbCoin, prm, -1);
    }
}

void VolFac4::CalculMasqueInterCoupe(PrmPers& prm, int32_t tranche) const {
    VolFac3 t1, t2;
    if (IsFac3(t1)) {
        // The slice is passed on as received, since the triangle brings a negative one to 0
        // itself.
        t1.CalculMasqueInterCoupe(prm, tranche);
    } else if (IsGauche(t1, t2)) {
        t1.CalculMasqueInterCoupe(prm, tranche);
        t2.CalculMasqueInterCoupe(prm, tranche);
    } else if (EstVideMuet()) {
        Bug4(349, __LINE__);
    } else {
        Masque(fCoin, kNbCoin, prm, tranche < 0 ? 0 : tranche);
    }
}

int32_t VolFac4::Voir(const XPlan& plan) const {
    return VoirCoins(fCoin, kNbCoin, plan);
}
