/*
 * Builds planes with their own axes, converts between world points and plane coordinates, and
 * reduces polygons to segments or four corners. The constructions from points, vectors or an XPlan
 * all lead to the point-and-normal Init, which derives the axes and then guards the cached lengths
 * that the conversions divide by. The free conversions set up a temporary Triedre at each call
 * instead. GetFaceEnglobante uses a temporary PlanProj for five points or more, and the installed
 * hook for exactly four.
 */
#include "geometry/PlanProj.h"

#include <algorithm>

#include "geometry/Anomalie.h"
#include "geometry/PtVecBDD.h"

namespace {

const char* const kFichier = "Plan";
const char* const kClasse = "Fonc. Plan";

FaceQuadHook gFaceQuadHook = nullptr;

}  // namespace

void PlanProj::SansLongueurNulle() {
    // The axis itself stays null, so its coordinate comes out as 0 instead of a division of 0 by
    // 0.
    if (fRepere.fNormeA == 0)
        fRepere.fNormeA = 1;
    if (fRepere.fNormeB == 0)
        fRepere.fNormeB = 1;
    if (fRepere.fNormeC == 0)
        fRepere.fNormeC = 1;
}

void PlanProj::Init() { Init(XPoint3(0, 0, 0), XVecteur3(0, 0, 1)); }

void PlanProj::Init(const PlanProj& p) {
    fPlan = p.fPlan;
    fOrigine = p.fOrigine;
    fRepere.fA = p.fRepere.fA;
    fRepere.fB = p.fRepere.fB;
    fRepere.fC = p.fRepere.fC;
    fRepere.fNormeA = p.fRepere.fNormeA;
    fRepere.fNormeB = p.fRepere.fNormeB;
    fRepere.fNormeC = p.fRepere.fNormeC;
}

void PlanProj::Init(const XPoint3& P, const XVecteur3& N) {
    fPlan.Init(P, N);
    fOrigine = P;
    // For N = (0, -1, 0) this gives X = (1, 0, 0) and Y = N x X = (0, 0, 1), so Y points upwards
    // on a vertical plane.
    XVecteur3 X(-N.y, N.x, 0);  // (0, 0, 1) x N
    // A vertical normal leaves no horizontal direction to derive. The sign chosen keeps Y at (0,
    // 1, 0) for both N = (0, 0, 1) and N = (0, 0, -1).
    if (X.EstVide())
        X = XVecteur3(N.z >= 0 ? 1 : -1, 0, 0);
    fRepere.Init(N, X, N ^ X);
    // Must follow the frame's Init, which sets the lengths being checked.
    SansLongueurNulle();
}

void PlanProj::Init(const XPoint3& P, const XVecteur3& N, const XVecteur3& X, const XVecteur3& Y) {
    fPlan.Init(P, N);
    fOrigine = P;
    fRepere.Init(N, X, Y);
    SansLongueurNulle();
}

void PlanProj::Init(const XPoint3& P, const XVecteur3& a, const XVecteur3& b) { Init(P, a ^ b); }

// The direction comes first in the product: with P at the origin, Q = (0, 1, 0) and v = (1, 0, 0),
// the normal is (0, 0, 1). The other order would reverse it.
void PlanProj::Init(const XPoint3& P, const XPoint3& Q, const XVecteur3& v) { Init(P, v ^ (Q - P)); }

void PlanProj::Init(const XPoint3& P, const XPoint3& Q, const XPoint3& R) {
    Init(P, (Q - P) ^ (R - P));
}

// The axes are derived afresh from the normal, so axes given earlier by a caller do not survive a
// passage through an XPlan.
void PlanProj::Init(const XPlan& p) { Init(p.GetOrigine(), p.GetNormal()); }

void PlanProj::SetOrigine(const XPoint3& P) {
    // The origin is held twice and both copies must move together: Distance reads the plane,
    // Contient and the conversions read fOrigine.
    fPlan.SetOrigine(P);
    fOrigine = P;
}

XPoint3 PlanProj::Converti(double u, double v) const {
    // Dividing by the length makes u a true distance: with X = (2, 0, 0), u = 6 moves the point by
    // (6, 0, 0).
    return fOrigine + fRepere.fB * (u / fRepere.fNormeB) + fRepere.fC * (v / fRepere.fNormeC);
}

XPoint2 PlanProj::Converti(const XPoint3& P) const {
    const XVecteur3 d = P - fOrigine;
    return XPoint2((d * fRepere.fB) / fRepere.fNormeB, (d * fRepere.fC) / fRepere.fNormeC);
}

bool PlanProj::EstPresqueParallele(const PlanProj& o) const {
    // The leading :: is required, since the member of the same name hides the free function.
    return ::EstPresqueParallele(fRepere.fA, o.fRepere.fA);
}

bool PlanProj::EstPresqueOrtho(const PlanProj& o) const {
    return ::EstPresqueOrtho(fRepere.fA, o.fRepere.fA);
}

XPoint3 Converti(const XPlan& p, const XPoint3& P) {
    Triedre t;
    t.Init(p);
    // A point is taken relative to the plane's origin first; the vector form below has no position
    // to remove.
    const XVecteur3 r = t.Converti(P - p.GetOrigine());
    return XPoint3(r.x, r.y, r.z);
}

XVecteur3 Converti(const XPlan& p, const XVecteur3& v) {
    Triedre t;
    t.Init(p);
    return t.Converti(v);
}

XPoint3 Extrait(const XPlan& p, const XPoint3& P) {
    Triedre t;
    t.Init(p);
    return p.GetOrigine() + t.Extrait(XVecteur3(P.x, P.y, P.z));
}

XVecteur3 Extrait(const XPlan& p, const XVecteur3& v) {
    Triedre t;
    t.Init(p);
    return t.Extrait(v);
}

bool GetBipointContour(const XPlan& pl, XPoint3* out, const XPoint3* pts, int32_t n) {
    if (out == nullptr || pts == nullptr || n <= 0)
        return false;
    // The answers are taken as the walk needs them: no table, so no limit on
    // the number of points.
    bool horsDuPlan = false;
    // A polygon lying wholly on the plane has no crossing, yet its first two vertices would pass
    // for one in the walk below, so it is refused here.
    for (int32_t i = 0; i < n && !horsDuPlan; ++i)
        horsDuPlan = pl.Voir(pts[i]) != kPA;
    if (!horsDuPlan)
        return false;
    int32_t k = 0;
    int32_t vi = pl.Voir(pts[0]);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t j = i + 1 < n ? i + 1 : 0;
        const int32_t vj = pl.Voir(pts[j]);
        // A vertex on the plane is recorded only as the start of an edge, which keeps it from
        // counting twice. Sides of front, on, back, on give exactly the second and fourth
        // vertices.
        if (vi == kPA) {
            out[k++] = pts[i];
        } else if (vj != kPA && vj != vi) {
            XPoint3 p;
            if (pl.Intersec(pts[i], pts[j], p))
                out[k++] = p;
        }
        // The walk stops at the second point, so further crossings of a concave outline are not
        // looked at.
        if (k == 2)
            return true;
        vi = vj;
    }
    return false;
}

bool GetFaceAplatie(XPoint3* out, const XPoint3* pts, int32_t n) {
    if (n <= 1 || out == nullptr || pts == nullptr) {
        SignalerAnomalie(860, __LINE__, kFichier, kClasse);
        return false;
    }
    if (n == 2) {
        out[0] = pts[0];
        out[1] = pts[1];
        return !out[0].EstProcheDe(out[1]);
    }
    out[0] = pts[0];
    int32_t i = 1;
    // Skips repeats of the first point; if all coincide there is no segment to measure.
    while (i < n && pts[i].EstProcheDe(out[0]))
        ++i;
    if (i >= n)
        return false;
    out[1] = pts[i];
    double b = Distance(out[0], out[1]);
    for (++i; i < n; ++i) {
        const XPoint3& p = pts[i];
        if (p.EstProcheDe(out[0]) || p.EstProcheDe(out[1]))
            continue;
        // One success among the three orders is enough to accept p as aligned.
        if (!IsPresqueAligne(out[0], out[1], p) && !IsPresqueAligne(out[1], out[0], p) &&
            !IsPresqueAligne(p, out[1], out[0]))
            return false;
        const double d = Distance(out[0], p);
        const double e = Distance(out[1], p);
        // A distance at least as long as the segment puts p beyond an end, and the nearer end is
        // replaced. With ends at 0 and 10 and p at 14, d = 14 and e = 4, so out[1] becomes p and b
        // becomes 14.
        if (!(b > d && b > e)) {
            if (d <= e) {
                out[0] = p;
                b = e;
            } else {
                out[1] = p;
                b = d;
            }
        }
    }
    return true;
}

namespace {

void CoinsNuls(XPoint3* out) {
    for (int32_t i = 0; i < 4; ++i)
        out[i] = XPoint3(0, 0, 0);
}

}  // namespace

bool GetFaceEnglobante(const XPlan& pl, XPoint3* out, const XPoint3* pts, int32_t n) {
    if (out == nullptr)
        return false;
    if (n <= 0 || pts == nullptr) {
        SignalerAnomalie(442, __LINE__, kFichier, kClasse);
        CoinsNuls(out);
        return false;
    }
    if (n <= 2) {
        CoinsNuls(out);
        return false;
    }
    if (n == 3) {
        if (IsAligne(pts[0], pts[1], pts[2])) {
            CoinsNuls(out);
            return false;
        }
        out[0] = pts[0];
        out[1] = pts[1];
        out[2] = pts[2];
        // Completes a parallelogram: (0, 0), (4, 0), (4, 3) give (0, 3).
        out[3] = pts[0] + (pts[2] - pts[1]);
        return !(out[0].EstProcheDe(out[1]) || out[0].EstProcheDe(out[2]) ||
                 out[1].EstProcheDe(out[2]));
    }
    if (n == 4) {
        if (gFaceQuadHook == nullptr) {
            SignalerAnomalie(0, __LINE__, kFichier, kClasse);
            CoinsNuls(out);
            return false;
        }
        // Works on a copy because the hook may swap corners in place.
        XPoint3 coins[4] = {pts[0], pts[1], pts[2], pts[3]};
        const int32_t g = gFaceQuadHook(coins);
        if (g < 0) {
            for (int32_t i = 0; i < 4; ++i)
                out[i] = coins[i];
        } else {
            // Starts from the corner opposite the concave one and replaces the concave one by a
            // parallelogram corner. With g = 1 and coins (4, 0), (1, 1), (0, 4), (0, 0), out[2]
            // becomes (4, 4).
            out[0] = coins[(g + 2) % 4];
            out[1] = coins[(g + 3) % 4];
            out[3] = coins[(g + 1) % 4];
            out[2] = out[1] + (out[3] - out[0]);
        }
        if (IsPresqueAligne(out[0], out[1], out[2])) {
            CoinsNuls(out);
            return false;
        }
        return !(out[0].EstProcheDe(out[1]) || out[0].EstProcheDe(out[2]) ||
                 out[0].EstProcheDe(out[3]));
    }
    PlanProj plan;
    plan.Init(pl);
    // Starting from the first point, not from zero, keeps the box tight when the polygon lies far
    // from the origin.
    XPoint2 mini = plan.Converti(pts[0]);
    XPoint2 maxi = mini;
    for (int32_t i = 1; i < n; ++i) {
        const XPoint2 p = plan.Converti(pts[i]);
        mini.x = std::min(mini.x, p.x);
        mini.y = std::min(mini.y, p.y);
        maxi.x = std::max(maxi.x, p.x);
        maxi.y = std::max(maxi.y, p.y);
    }
    out[0] = plan.Converti(mini.x, mini.y);
    out[1] = plan.Converti(mini.x, maxi.y);
    out[2] = plan.Converti(maxi.x, maxi.y);
    out[3] = plan.Converti(maxi.x, mini.y);
    // The comparison is exact, and the four corners stay filled even when the answer is false.
    return mini.x != maxi.x && mini.y != maxi.y;
}

void SetFaceQuadHook(FaceQuadHook hook) { gFaceQuadHook = hook; }

FaceQuadHook GetFaceQuadHook() { return gFaceQuadHook; }
