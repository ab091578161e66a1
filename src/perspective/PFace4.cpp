/*
 * Builds four-corner faces, measures them, tests their outline and cuts them into strips, working
 * answers out afresh from the corners. The outline tests raise a plane along the face normal on an
 * edge or a diagonal and compare the sides on which the other corners fall. Corner order therefore
 * carries meaning, and a crossed outline has to go through EnlevePapillon before the concavity
 * questions, which otherwise report an anomaly. CoinInterneQuad likewise untangles first, then
 * looks for the inner corner.
 */
#include "perspective/PFace4.h"

#include <algorithm>
#include <cmath>

#include "geometry/PlanProj.h"
#include "geometry/PtVecBDD.h"
#include "perspective/BilanPers.h"

namespace {

const char* const kClasse = "PFace4";

// Two answers on the same side of a plane; '__PA' is no side.
bool MemeCote(int32_t a, int32_t b) { return a == b && a != kPA; }

// Strictly visible: on the visible side and farther than the plane offset.
bool StrictementVisible(const XPlan& pl, const XPoint3& p) {
    return pl.Voir(p) == kVI && pl.Distance(p) > XPlan::fEcart;
}

bool SurLePlan(const XPlan& pl, const XPoint3& p) {
    return pl.Voir(p) == kPA || pl.Distance(p) <= XPlan::fEcart;
}

// The longer side sets the count. With a step of 100, a side of 250 gives 350 / 100 = 3.5, so 3
// strips, and an exact 200 also gives 3.
int32_t NombreDeBandes(double a, double b, double pas) {
    const double l = std::max(a, b);
    const int32_t n = TronqueL((l + pas) / pas);
    // At least one strip, at most 20.
    return std::clamp(n, int32_t{1}, int32_t{20});
}

}  // namespace

// False has two meanings: nearly aligned points leave a zero face, whereas two near corners leave
// the parallelogram in place.
bool PFace4::Init3Test(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
    if (IsPresqueAligne(a, b, c)) {
        Init();
        return false;
    }
    Init3(a, b, c);
    return !(fP[0].EstProcheDe(fP[1]) || fP[0].EstProcheDe(fP[2]) || fP[1].EstProcheDe(fP[2]));
}

void PFace4::InitCentre(const XPoint3& c, const XVecteur3& n, XVecteur3 s) {
    XVecteur3 e1 = n.GetOrtho();
    e1.Normer(1);
    XVecteur3 e2 = e1 ^ n;
    e2.Normer(1);
    // a and b are the parts of s along the two in-plane axes, so whatever s has along n drops out.
    const XVecteur3 a = e1 * (e1 * s);
    const XVecteur3 b = e2 * (e2 * s);
    Init(c + a + b, c - a + b, c - a - b, c + a - b);
}

void PFace4::InitCentre(const XPoint3& c, const XVecteur3& n, double h) {
    XVecteur3 e1 = n.GetOrtho();
    e1.Normer(h);
    XVecteur3 e2 = e1 ^ n;
    e2.Normer(h);
    Init(c + e1 + e2, c - e1 + e2, c - e1 - e2, c + e1 - e2);
}

bool PFace4::InitFaceEnglobante(const XPlan& pl, const XPoint3* pts, int32_t n) {
    if (n <= 0 || pts == nullptr) {
        gBilanPers.SetBug(442, __LINE__, kFichierPersGeo, kClasse);
        Init();
        return false;
    }
    if (n <= 2) {
        Init();
        return false;
    }
    if (n == 3)
        return Init3Test(pts[0], pts[1], pts[2]);
    PlanProj plan;
    plan.Init(pl);
    XPoint2 mini = plan.Converti(pts[0]);
    XPoint2 maxi = mini;
    for (int32_t i = 1; i < n; ++i) {
        const XPoint2 p = plan.Converti(pts[i]);
        mini.x = std::min(mini.x, p.x);
        mini.y = std::min(mini.y, p.y);
        maxi.x = std::max(maxi.x, p.x);
        maxi.y = std::max(maxi.y, p.y);
    }
    Init(plan.Converti(mini.x, mini.y), plan.Converti(mini.x, maxi.y),
         plan.Converti(maxi.x, maxi.y), plan.Converti(maxi.x, mini.y));
    return mini.x != maxi.x && mini.y != maxi.y;
}

bool PFace4::InitFaceEnglobante(const XPoint3* pts, int32_t n) {
    if (n <= 0 || pts == nullptr)
        return InitFaceEnglobante(XPlan(), pts, n);
    XPlan pl;
    GetPlan(pl, pts, n);
    return InitFaceEnglobante(pl, pts, n);
}

XPoint3 PFace4::GetPoint(double u, double v) const {
    // The weights add up to 1. For u = 0.25 and v = 1 they are 0.25, 0.75, 0 and 0: a point on
    // edge P0P1, a quarter of the way from P1.
    const double w[4] = {u * v, v * (1 - u), (1 - u) * (1 - v), u * (1 - v)};
    XPoint3 r(0, 0, 0);
    for (int32_t i = 0; i < 4; ++i) {
        r.x += w[i] * fP[i].x;
        r.y += w[i] * fP[i].y;
        r.z += w[i] * fP[i].z;
    }
    return r;
}

XPoint3 PFace4::GetCentre() const { return Milieu(Milieu(fP[0], fP[1]), Milieu(fP[2], fP[3])); }

XVecteur3 PFace4::GetNormal() const {
    XVecteur3 n = (fP[1] - fP[0]) ^ (fP[2] - fP[0]);
    if (n.EstVide())
        n = (fP[2] - fP[1]) ^ (fP[3] - fP[1]);
    if (n.EstVide())
        n = (fP[3] - fP[2]) ^ (fP[0] - fP[2]);
    n.Normer(1);
    return n;
}

// The plane passes through the centre, which shares out any warp: with P3 lying 4 above the plane
// of P0, P1 and P2, the centre is 1 above it, so the corners stand 1, 1, 1 and 3 away.
void PFace4::GetSupport(XPlan& pl) const { pl.Init(GetCentre(), GetNormal()); }

XPoint3 PFace4::Projette(const XPoint3& p) const {
    XPlan pl;
    GetSupport(pl);
    return pl.Projette(p);
}

bool PFace4::EstCoplanaire() const {
    XPlan pl;
    GetSupport(pl);
    if (pl.EstVide())
        return true;
    for (const XPoint3& p : fP)
        if (!pl.Contient(p))
            return false;
    return true;
}

bool PFace4::EstPresqueCoplanaire() const {
    XPlan pl;
    GetSupport(pl);
    if (pl.EstVide())
        return true;
    for (const XPoint3& p : fP)
        if (!pl.ContientPresque(p))
            return false;
    return true;
}

bool PFace4::ContientAlignement() const {
    for (int32_t i = 0; i < 4; ++i)
        if (IsPresqueAligne(fP[i], fP[(i + 1) & 3], fP[(i + 2) & 3]))
            return true;
    return false;
}

bool PFace4::IsAplati() const {
    for (int32_t i = 0; i < 4; ++i)
        if (!IsAligne(fP[i], fP[(i + 1) & 3], fP[(i + 2) & 3]))
            return false;
    return true;
}

namespace {

struct Paire {
    int32_t a, b, code;
};
// Edges come before diagonals, so when P0, P1 and P2 coincide the answer is 0 and not 20.
constexpr Paire kPaires[6] = {{0, 1, 0}, {1, 2, 1}, {2, 3, 2}, {3, 0, 3}, {0, 2, 20}, {1, 3, 13}};

}  // namespace

int32_t PFace4::GetConfondu() const {
    for (const Paire& p : kPaires)
        if (fP[p.a] == fP[p.b])
            return p.code;
    return -1;
}

int32_t PFace4::GetPresqueConfondu() const {
    for (const Paire& p : kPaires)
        if (fP[p.a].EstProcheDe(fP[p.b]))
            return p.code;
    return -1;
}

int32_t PFace4::GetNombreProche() const {
    int32_t n = 0;
    for (const Paire& p : kPaires)
        if (fP[p.a].EstProcheDe(fP[p.b]))
            ++n;
    return n;
}

bool PFace4::IsCoherent() const {
    return GetPresqueConfondu() == -1 && EstPresqueCoplanaire() && CoinConcave() == -1;
}

// Half the cross product of the diagonals: a square of side 2 gives 8 / 2 = 4. The two lobes of a
// crossed outline count against each other.
double PFace4::GetAire() const { return ((fP[0] - fP[2]) ^ (fP[1] - fP[3])).Norme() / 2; }

double PFace4::GetMesureVolumePyramide(const XPoint3& sommet) const {
    return Distance(sommet, Projette(sommet)) * GetAire() / 3;
}

XPoint3 PFace4::GetLointain() const {
    int32_t loin = 1;
    double d = Distance(fP[0], fP[1]);
    for (int32_t i = 2; i < 4; ++i) {
        const double di = Distance(fP[0], fP[i]);
        if (di > d) {
            d = di;
            loin = i;
        }
    }
    return fP[0] + (fP[loin] - fP[0]) * 2;
}

XPoint3 PFace4::MinLasso() const {
    XPoint3 r = fP[0];
    for (int32_t i = 1; i < 4; ++i)
        r = XPoint3(std::min(r.x, fP[i].x), std::min(r.y, fP[i].y), std::min(r.z, fP[i].z));
    return r;
}

XPoint3 PFace4::MaxLasso() const {
    XPoint3 r = fP[0];
    for (int32_t i = 1; i < 4; ++i)
        r = XPoint3(std::max(r.x, fP[i].x), std::max(r.y, fP[i].y), std::max(r.z, fP[i].z));
    return r;
}

Envelope PFace4::GetVolume() const {
    Envelope e;
    e.InitMinMax(MinLasso(), MaxLasso());
    return e;
}

// kPA covers two cases: corners on both sides, or all four on the plane. A corner on the plane
// does not weigh against the side of the others.
int32_t PFace4::Voir(const XPlan& pl) const {
    bool vi = false, ca = false;
    for (const XPoint3& p : fP) {
        const int32_t r = pl.Voir(p);
        if (r == kVI)
            vi = true;
        else if (r == kCA)
            ca = true;
        if (vi && ca)
            return kPA;
    }
    if (vi)
        return kVI;
    if (ca)
        return kCA;
    return kPA;
}

// A corner on the plane is taken at its own turn, and an edge adds an intersection only when its
// ends are strictly on opposite sides. With kVI, kPA, kCA, kCA the result is P1 and a point on
// edge P3P0.
int32_t PFace4::Coupe(const XPlan& pl, XPoint3* out) const {
    int32_t a[4];
    for (int32_t i = 0; i < 4; ++i)
        a[i] = pl.Voir(fP[i]);
    int32_t k = 0;
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t j = (i + 1) & 3;
        if (a[i] == kPA)
            out[k++] = fP[i];
        else if (a[j] != kPA && a[j] != a[i])
            out[k++] = pl.IntersectionI(fP[i], fP[j]);
    }
    return k;
}

XPlan PFace4::PlanPar(int32_t i, int32_t j, const XVecteur3& n) const {
    XPlan pl;
    pl.Init(fP[i], fP[j], n);
    return pl;
}

// In a simple outline at least one diagonal separates the two other corners: both do when convex,
// one when concave. Crossed means that neither does.
bool PFace4::EstPapillon() const {
    const XVecteur3 n = GetNormal();
    const XPlan d02 = PlanPar(0, 2, n);
    const XPlan d13 = PlanPar(1, 3, n);
    return d02.Voir(fP[1]) == d02.Voir(fP[3]) && d13.Voir(fP[0]) == d13.Voir(fP[2]);
}

int32_t PFace4::EnlevePapillon() {
    if (!EstPapillon())
        return 0;
    // P2 and P3 on one side of edge P0P1 means that P1P2 and P3P0 are the crossing edges. Corners
    // (0,0), (2,0), (0,2), (2,2) are such a case, and swapping P2 and P3 gives back the square.
    const XPlan p01 = PlanPar(0, 1, GetNormal());
    if (p01.Voir(fP[2]) == p01.Voir(fP[3])) {
        std::swap(fP[2], fP[3]);
        return 3;
    }
    std::swap(fP[1], fP[2]);
    return 1;
}

int32_t PFace4::CoinConcave() const {
    if (EstPapillon()) {
        gBilanPers.SetBug(544, __LINE__, kFichierPersGeo, kClasse);
        return -2;
    }
    const XVecteur3 n = GetNormal();
    const XPlan d02 = PlanPar(0, 2, n);
    // P1 and P3 on one side of P0P2 leaves 1 or 3 as the concave corner, and edge P0P3 settles
    // which. With (0,0), (2,1), (4,0), (2,4), P1 and P2 both lie below the line y = 2x, hence 1.
    if (MemeCote(d02.Voir(fP[1]), d02.Voir(fP[3]))) {
        const XPlan p03 = PlanPar(0, 3, n);
        return MemeCote(p03.Voir(fP[1]), p03.Voir(fP[2])) ? 1 : 3;
    }
    const XPlan d13 = PlanPar(1, 3, n);
    if (MemeCote(d13.Voir(fP[0]), d13.Voir(fP[2]))) {
        const XPlan p12 = PlanPar(1, 2, n);
        return MemeCote(p12.Voir(fP[0]), p12.Voir(fP[3])) ? 0 : 2;
    }
    return -1;
}

// 1 stands for diagonal P0P2 and 2 for P1P3.
int32_t PFace4::LigneConcave() const {
    if (EstPapillon()) {
        gBilanPers.SetBug(781, __LINE__, kFichierPersGeo, kClasse);
        return -1;
    }
    XVecteur3 n = (fP[1] - fP[0]) ^ (fP[2] - fP[0]);
    const XPlan d02 = PlanPar(0, 2, n);
    if (MemeCote(d02.Voir(fP[1]), d02.Voir(fP[3])))
        return 1;
    const XPlan d13 = PlanPar(1, 3, n);
    if (MemeCote(d13.Voir(fP[0]), d13.Voir(fP[2])))
        return 2;
    return 0;
}

// Not the opposite of EstConvexe: a face with three nearly aligned consecutive corners, or a
// crossed one, gets false from both.
bool PFace4::EstConcave() const { return CoinConcave() >= 0 && !ContientAlignement(); }

bool PFace4::EstConvexe() const { return CoinConcave() == -1 && !ContientAlignement(); }

// Looks for a corner held by the parallelogram that the three others span. It may be a convex one:
// (1,1) followed by (4,0), (4,4), (0,4) lies within the square from 0 to 4, so 0 is returned.
int32_t PFace4::CoinInterne() const {
    const XVecteur3 n = GetNormal();
    for (int32_t i = 0; i < 4; ++i) {
        const XPoint3& pi = fP[i];
        const XPoint3& pn = fP[(i + 1) & 3];
        const XPoint3& po = fP[(i + 2) & 3];
        const XPoint3& pp = fP[(i + 3) & 3];
        XPlan a;
        a.Init(pn, po - pp, n);
        a.MakeCach(pp);
        if (StrictementVisible(a, pi))
            continue;
        XPlan b;
        b.Init(pp, po - pn, n);
        b.MakeCach(pn);
        if (StrictementVisible(b, pi))
            continue;
        // Pi sits on the fourth corner itself: the face is a parallelogram and no corner is
        // inside.
        if (SurLePlan(a, pi) && SurLePlan(b, pi))
            return -1;
        // Pi is not beyond the two sides of the parallelogram (Pp, Po, Pn,
        // Pp + Pn - Po) that meet at its fourth corner. It is its inner corner
        // only when it is not beyond the two other sides either: a corner
        // that lies outside them (the convex corner across an arrow head's
        // notch) would give an enclosing face that leaves it out.
        XPlan c;
        c.Init(po, pp, n);
        c.MakeCach(pn);
        XPlan d;
        d.Init(po, pn, n);
        d.MakeCach(pp);
        if (StrictementVisible(c, pi) || StrictementVisible(d, pi))
            continue;
        return i;
    }
    return -1;
}

XPoint3 PFace4::GetProche(const XPoint3& p) const {
    const XVecteur3 n = GetNormal();
    XPlan bords[4];
    int32_t reponses[4];
    for (int32_t i = 0; i < 4; ++i) {
        bords[i] = PlanPar(i, (i + 1) & 3, n);
        // Turns each edge plane so that the inside of a convex face is its hidden side.
        bords[i].MakeCach(fP[(i + 2) & 3]);
        bords[i].MakeCach(fP[(i + 3) & 3]);
        reponses[i] = bords[i].Voir(p);
    }
    int32_t i = 0;
    while (i < 4 && reponses[i] == kCA)
        ++i;
    if (i == 4)
        return Projette(p);
    // Slides p onto the first edge plane it is not inside of, then clamps to an end of that edge.
    // On the square (0,0), (4,0), (4,4), (0,4), the point (6,-1) moves to (6,0), which is beyond
    // edge 1, so P1 is the answer.
    const XPoint3 q = reponses[i] == kPA ? p : bords[i].Projette(p);
    if (bords[(i + 1) & 3].Voir(q) != kCA)
        return fP[(i + 1) & 3];
    if (bords[(i + 3) & 3].Voir(q) != kCA)
        return fP[i];
    return Projette(q);
}

int32_t PFace4::GetNbSousFaceV(double pas) const {
    return NombreDeBandes(Distance(fP[0], fP[3]), Distance(fP[1], fP[2]), pas);
}

int32_t PFace4::GetNbSousFaceH(double pas) const {
    return NombreDeBandes(Distance(fP[1], fP[0]), Distance(fP[2], fP[3]), pas);
}

// Strips run from edge P2P3 at k = 0 up to P0P1 and keep the parent's corner order. An index out
// of range gives the whole face.
void PFace4::GetSousFaceV(PFace4& out, int32_t k, int32_t n) const {
    if (n <= 1 || k < 0 || k >= n) {
        out = *this;
        return;
    }
    const XVecteur3 a = (fP[0] - fP[3]) / n;
    const XVecteur3 b = (fP[1] - fP[2]) / n;
    // Each corner is computed from its own index, so that neighbouring
    // strips share their edges exactly.
    const XPoint3 A = k == 0 ? fP[2] : fP[2] + b * k;
    const XPoint3 B = k == 0 ? fP[3] : fP[3] + a * k;
    const XPoint3 C = k == n - 1 ? fP[1] : fP[2] + b * (k + 1);
    const XPoint3 D = k == n - 1 ? fP[0] : fP[3] + a * (k + 1);
    out.Init(D, C, A, B);
}

void PFace4::GetSousFaceH(PFace4& out, int32_t k, int32_t n) const {
    if (n <= 1 || k < 0 || k >= n) {
        out = *this;
        return;
    }
    const XVecteur3 a = (fP[0] - fP[1]) / n;
    const XVecteur3 b = (fP[3] - fP[2]) / n;
    const XPoint3 C = k == 0 ? fP[1] : fP[1] + a * k;
    const XPoint3 A = k == 0 ? fP[2] : fP[2] + b * k;
    const XPoint3 D = k == n - 1 ? fP[0] : fP[1] + a * (k + 1);
    const XPoint3 B = k == n - 1 ? fP[3] : fP[2] + b * (k + 1);
    out.Init(D, C, A, B);
}

void PFace4::GetSousFaceHV(PFace4& out, int32_t i, int32_t n, int32_t j, int32_t m) const {
    if (n <= 0 || m <= 0) {
        out = *this;
        return;
    }
    // The upper bound of a cell and the lower bound of the next come from the same division, so
    // neighbours share their corners exactly. Cell (0, 1) of a 2 by 2 grid is the quarter at P1.
    const double u0 = static_cast<double>(i) / n, u1 = static_cast<double>(i + 1) / n;
    const double v0 = static_cast<double>(j) / m, v1 = static_cast<double>(j + 1) / m;
    out.Init(GetPoint(u1, v1), GetPoint(u0, v1), GetPoint(u0, v0), GetPoint(u1, v0));
}

void InitEnvelope(Envelope& e, const PFace4& f) { e.Init(4, f.GetPoints()); }

void AjouteEnvelope(Envelope& e, const PFace4& f) { e.Ajoute(4, f.GetPoints()); }

namespace {

// The corners are handed back in their untangled order, because the index returned refers to that
// order and not to the one received.
int32_t CoinInterneQuad(XPoint3 (&coins)[4]) {
    PFace4 face;
    face.Init(coins);
    face.EnlevePapillon();
    for (int32_t i = 0; i < 4; ++i)
        coins[i] = face.GetPoint(i);
    return face.CoinInterne();
}

}  // namespace

void InstallerPFace4() { SetFaceQuadHook(&CoinInterneQuad); }
