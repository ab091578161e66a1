/*
 * Picks extremes, centres, normals and planes out of small sets of points and vectors, and judges
 * whether four points make a usable face. The fixed-size and counted forms mostly fold a two-value
 * form over their set, so the tie rule of that form decides which equal value survives. A
 * polygon's plane joins its mean point to its first usable corner normal. The face tests build on
 * one another: side tests against a diagonal give the crossed and concave checks, which IsCoherent
 * joins with closeness and flatness. No state is kept between calls; counted forms given too few
 * values return a default-constructed result, some after reporting an anomaly.
 */
#include "geometry/PtVecBDD.h"

#include <cmath>

#include "geometry/Anomalie.h"
#include "geometry/Plan.h"

namespace {

constexpr const char* kFichier = "PtVecBDD";
constexpr const char* kVec3 = "Fonc. Vec3";
constexpr const char* kPnt3 = "Fonc. Pnt3";
constexpr const char* kGroupe = "Fonc. groupe XPnt3";

// A failed comparison, on a tie or a NaN, yields b; PlusPetit behaves the same way.
inline double PlusGrand(double a, double b) { return a > b ? a : b; }
inline double PlusPetit(double a, double b) { return a < b ? a : b; }

}  // namespace

// --- extremes of vectors ---

XVecteur3 Max(const XVecteur3& a, const XVecteur3& b) { return a.Norme() > b.Norme() ? a : b; }

XVecteur3 Min(const XVecteur3& a, const XVecteur3& b) { return a.Norme() < b.Norme() ? a : b; }

XVecteur3 Max(const XVecteur3& a, const XVecteur3& b, const XVecteur3& c)
{
    return Max(Max(a, b), c);
}

// Folds (a, c) first, then b: the order the kernel has always used.
XVecteur3 Min(const XVecteur3& a, const XVecteur3& b, const XVecteur3& c)
{
    // With three equal lengths b is returned, because the second argument wins each tie; folding
    // a, b, c in turn would return c.
    return Min(Min(a, c), b);
}

XVecteur3 Max(const XVecteur3& a, const XVecteur3& b, const XVecteur3& c, const XVecteur3& d)
{
    // The running result stays in second place, so a later vector must be strictly longer to
    // replace it. Four equal lengths give b, whereas the counted form puts the running result
    // first and gives the last one.
    return Max(d, Max(c, Max(a, b)));
}

XVecteur3 Min(const XVecteur3& a, const XVecteur3& b, const XVecteur3& c, const XVecteur3& d)
{
    return Min(d, Min(c, Min(a, b)));
}

XVecteur3 Max(const XVecteur3* q) { return Max(q[0], q[1], q[2], q[3]); }

XVecteur3 Min(const XVecteur3* q) { return Min(q[0], q[1], q[2], q[3]); }

XVecteur3 Max(const XVecteur3* v, int32_t n)
{
    // An empty set gives a default vector with no report, unlike the counted MaxLasso.
    if (n <= 0) return XVecteur3();
    XVecteur3 r = v[0];
    for (int32_t i = 1; i < n; ++i) r = Max(r, v[i]);
    return r;
}

XVecteur3 Min(const XVecteur3* v, int32_t n)
{
    if (n <= 0) return XVecteur3();
    XVecteur3 r = v[0];
    for (int32_t i = 1; i < n; ++i) r = Min(r, v[i]);
    return r;
}

XVecteur3 MaxLasso(const XVecteur3& a, const XVecteur3& b)
{
    return XVecteur3(PlusGrand(a.x, b.x), PlusGrand(a.y, b.y), PlusGrand(a.z, b.z));
}

XVecteur3 MinLasso(const XVecteur3& a, const XVecteur3& b)
{
    // Each component is chosen separately, so the result can be a corner that matches neither
    // input: (1, 5, 0) and (2, 3, 4) give (1, 3, 0).
    return XVecteur3(PlusPetit(a.x, b.x), PlusPetit(a.y, b.y), PlusPetit(a.z, b.z));
}

XVecteur3 MaxLasso(const XVecteur3& a, const XVecteur3& b, const XVecteur3& c)
{
    return MaxLasso(MaxLasso(a, b), c);
}

XVecteur3 MinLasso(const XVecteur3& a, const XVecteur3& b, const XVecteur3& c)
{
    return MinLasso(MinLasso(a, b), c);
}

XVecteur3 MaxLasso(const XVecteur3& a, const XVecteur3& b, const XVecteur3& c, const XVecteur3& d)
{
    return MaxLasso(MaxLasso(MaxLasso(a, b), c), d);
}

XVecteur3 MinLasso(const XVecteur3& a, const XVecteur3& b, const XVecteur3& c, const XVecteur3& d)
{
    return MinLasso(MinLasso(MinLasso(a, b), c), d);
}

XVecteur3 MaxLasso(const XVecteur3* q) { return MaxLasso(q[0], q[1], q[2], q[3]); }

XVecteur3 MinLasso(const XVecteur3* q) { return MinLasso(q[0], q[1], q[2], q[3]); }

XVecteur3 MaxLasso(const XVecteur3* v, int32_t n)
{
    if (n <= 0) {
        // The empty set is reported here, while MinLasso below returns the same default vector
        // silently.
        SignalerAnomalie(518, __LINE__, kFichier, kVec3);
        return XVecteur3();
    }
    XVecteur3 r = v[0];
    for (int32_t i = 1; i < n; ++i) r = MaxLasso(r, v[i]);
    return r;
}

XVecteur3 MinLasso(const XVecteur3* v, int32_t n)
{
    if (n <= 0) return XVecteur3();
    XVecteur3 r = v[0];
    for (int32_t i = 1; i < n; ++i) r = MinLasso(r, v[i]);
    return r;
}

// --- extremes of points ---

XPoint3 MaxLasso(const XPoint3& p, const XPoint3& q)
{
    return XPoint3(PlusGrand(p.x, q.x), PlusGrand(p.y, q.y), PlusGrand(p.z, q.z));
}

XPoint3 MinLasso(const XPoint3& p, const XPoint3& q)
{
    return XPoint3(PlusPetit(p.x, q.x), PlusPetit(p.y, q.y), PlusPetit(p.z, q.z));
}

XPoint3 Max(const XPoint3& p, const XPoint3& q) { return MaxLasso(p, q); }

XPoint3 Min(const XPoint3& p, const XPoint3& q) { return MinLasso(p, q); }

XPoint3 MaxLasso(const XPoint3& p, const XPoint3& q, const XPoint3& r)
{
    return MaxLasso(MaxLasso(p, q), r);
}

XPoint3 MinLasso(const XPoint3& p, const XPoint3& q, const XPoint3& r)
{
    return MinLasso(MinLasso(p, q), r);
}

XPoint3 Max(const XPoint3& p, const XPoint3& q, const XPoint3& r) { return MaxLasso(p, q, r); }

XPoint3 Min(const XPoint3& p, const XPoint3& q, const XPoint3& r) { return MinLasso(p, q, r); }

XPoint3 MaxLasso(const XPoint3& p, const XPoint3& q, const XPoint3& r, const XPoint3& s)
{
    return MaxLasso(MaxLasso(MaxLasso(p, q), r), s);
}

XPoint3 MinLasso(const XPoint3& p, const XPoint3& q, const XPoint3& r, const XPoint3& s)
{
    return MinLasso(MinLasso(MinLasso(p, q), r), s);
}

XPoint3 Max(const XPoint3& p, const XPoint3& q, const XPoint3& r, const XPoint3& s)
{
    return MaxLasso(p, q, r, s);
}

XPoint3 Min(const XPoint3& p, const XPoint3& q, const XPoint3& r, const XPoint3& s)
{
    return MinLasso(p, q, r, s);
}

XPoint3 MaxLasso(const XPoint3* q) { return MaxLasso(q[0], q[1], q[2], q[3]); }

XPoint3 MinLasso(const XPoint3* q) { return MinLasso(q[0], q[1], q[2], q[3]); }

XPoint3 Max(const XPoint3* q) { return MaxLasso(q); }

XPoint3 Min(const XPoint3* q) { return MinLasso(q); }

namespace {

// Each caller passes its own source line, so that the report keeps one entry
// per operation.
template <bool kMax>
XPoint3 Boite(const XPoint3* p, int32_t n, int32_t code, int32_t ligne)
{
    if (n <= 0) {
        SignalerAnomalie(code, ligne, kFichier, kPnt3);
        return XPoint3();
    }
    XPoint3 r = p[0];
    // kMax is fixed at compile time, so each instantiation folds with a single one of the two
    // operations.
    for (int32_t i = 1; i < n; ++i) r = kMax ? MaxLasso(r, p[i]) : MinLasso(r, p[i]);
    return r;
}

}  // namespace

// Gives the same result as the counted MinLasso; only the anomaly code and the line differ, which
// keeps the two apart in a report.
XPoint3 Min(const XPoint3* p, int32_t n) { return Boite<false>(p, n, 886, __LINE__); }

XPoint3 Max(const XPoint3* p, int32_t n) { return Boite<true>(p, n, 887, __LINE__); }

XPoint3 MinLasso(const XPoint3* p, int32_t n) { return Boite<false>(p, n, 888, __LINE__); }

XPoint3 MaxLasso(const XPoint3* p, int32_t n) { return Boite<true>(p, n, 889, __LINE__); }

// --- centres ---

XPoint3 Milieu(const XPoint3& p, const XPoint3& q) { return p + (q - p) / 2.0; }

XPoint3 Milieu(const XPoint3& p, const XPoint3& q, const XPoint3& r)
{
    return p + ((q - p) + (r - p)) / 3.0;
}

XPoint3 Milieu(const XPoint3& p0, const XPoint3& p1, const XPoint3& p2, const XPoint3& p3)
{
    // The midpoint of two midpoints weighs each corner by a quarter, so the order of the corners
    // does not change the centre beyond rounding.
    return Milieu(Milieu(p0, p1), Milieu(p2, p3));
}

XPoint3 Milieu(const XPoint3* q) { return Milieu(q[0], q[1], q[2], q[3]); }

XPoint3 Milieu(const XPoint3* p, int32_t n)
{
    if (n <= 0) {
        SignalerAnomalie(885, __LINE__, kFichier, kPnt3);
        return XPoint3();
    }
    XPoint3 r = p[0];
    const double nn = static_cast<double>(n);
    // Each offset from p[0] is divided before it is added, which yields the mean of the vertices:
    // x values 0, 3, 6 give 0 + 1 + 2 = 3. A repeated vertex counts twice, and this is not the
    // centroid of the area.
    for (int32_t i = 1; i < n; ++i) r = r + (p[i] - p[0]) / nn;
    return r;
}

// --- normals and products ---

XVecteur3 GetNormal(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3)
{
    return (p2 - p1) ^ (p3 - p1);
}

XVecteur3 GetNormal3(const XPoint3* p) { return GetNormal(p[0], p[1], p[2]); }

XVecteur3 GetNormal(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3, const XPoint3& p4)
{
    // Crosses the diagonals, so one doubled corner still leaves a usable normal. For a flat face
    // the length is twice the area: the unit square has diagonals (1, 1) and (-1, 1), giving 1 + 1
    // = 2.
    return (p3 - p1) ^ (p4 - p2);
}

XVecteur3 GetNormalGaranti(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3,
                           const XPoint3& p4)
{
    return GetNormal(p1, p2, p3, p4);
}

XVecteur3 GetNormal(const XPoint3* q) { return GetNormal(q[0], q[1], q[2], q[3]); }

XVecteur3 GetNormal(const XPoint3* p, int32_t n)
{
    if (n < 3) {
        SignalerAnomalie(890, __LINE__, kFichier, kPnt3);
        return XVecteur3();
    }
    // Tries each run of three consecutive vertices, wrapping past the end, and keeps the first
    // whose normal is not empty. That one corner sets both direction and length; the rest of the
    // outline has no say. Code 891 means that every corner failed.
    for (int32_t i = 0; i < n; ++i) {
        const XVecteur3 v = GetNormal(p[i], p[(i + 1) % n], p[(i + 2) % n]);
        if (!v.EstVide()) return v;
    }
    SignalerAnomalie(891, __LINE__, kFichier, kPnt3);
    return XVecteur3();
}

// The parentheses are required: ^ binds less tightly than * in C++, so without them a * b would be
// evaluated first.
double Mixte(const XVecteur3& a, const XVecteur3& b, const XVecteur3& c) { return a * (b ^ c); }

XVecteur3 GetDirBissectrice(const XVecteur3& a, const XVecteur3& b)
{
    XVecteur3 ua = a;
    XVecteur3 ub = b;
    ua.Normer(1.0);
    ub.Normer(1.0);
    XVecteur3 s = ua + ub;
    XVecteur3 d = ua - ub;
    // For unit vectors the sum is the longer one up to a right angle and the difference beyond it,
    // so the result bisects the smaller angle between the two lines, whatever their senses.
    // Opposite vectors (1, 0, 0) and (-1, 0, 0) have a zero sum and give (1, 0, 0). Taking the
    // longer one also avoids normalising a vector close to zero.
    if (s.Norme() >= d.Norme()) {
        s.Normer(1.0);
        return s;
    }
    d.Normer(1.0);
    return d;
}

// --- planes and points ---

void GetPlan(XPlan& plan, const XPoint3* p, int32_t n)
{
    // With n <= 0 both calls report, codes 885 then 890; with one or two points only the normal
    // does. The plane is initialised in either case.
    const XPoint3 centre = Milieu(p, n);
    const XVecteur3 normale = GetNormal(p, n);
    plan.Init(centre, normale);
}

XPoint3 Coupe(const XPoint3& a, const XPoint3& b, int32_t k)
{
    XVecteur3 v = b - a;
    v.PrdReduit(k);
    return a + v;
}

bool IsXYZCommun(const XPoint3& p, const XPoint3& q)
{
    // One shared coordinate is enough: (0, 5, 9) and (0, 7, 2) match on x.
    return std::fabs(p.x - q.x) < 1e-6 || std::fabs(p.y - q.y) < 1e-6 ||
           std::fabs(p.z - q.z) < 1e-6;
}

bool IsAligne(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3)
{
    return (p2 - p1).EstParallele(p3 - p1);
}

bool IsPresqueAligne(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3)
{
    return (p2 - p1).EstPresqueParallele(p3 - p1);
}

double Distance(const XPoint2& a, const XPoint2& b) { return (a - b).Norme(); }

// --- four-point faces ---
//
// The side tests use planes that contain the face's normal N: the plane
// through a and b containing N answers for a side of the line ab in the face.

namespace {

// The side of c and of d against the plane through a and b containing n.
void Cotes(const XPoint3& a, const XPoint3& b, const XVecteur3& n, const XPoint3& c,
           const XPoint3& d, int32_t& vc, int32_t& vd)
{
    XPlan q;
    q.Init(a, b, n);
    vc = q.Voir(c);
    vd = q.Voir(d);
}

}  // namespace

int32_t GetNombreProche(const XPoint3* q)
{
    int32_t n = 0;
    // The modulo brings in the closing side from q[3] to q[0], so the count runs from 0 to 4.
    for (int32_t i = 0; i < 4; ++i) {
        if (q[i].EstProcheDe(q[(i + 1) % 4])) ++n;
    }
    return n;
}

bool EstPapillon(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3, const XPoint3& p4)
{
    const XVecteur3 n = XPlan(p1, p2, p3).GetNormal();
    int32_t a, b;
    // A crossed outline has p2 and p4 on one side of the line p1p3, and p1 and p3 on one side of
    // p2p4. A convex face fails the first test and a concave one fails one of the two. Equal
    // answers match even when both are kPA, which LigneConcave excludes.
    Cotes(p1, p3, n, p2, p4, a, b);
    if (a != b) return false;
    Cotes(p2, p4, n, p1, p3, a, b);
    return a == b;
}

int32_t EnlevePapillon(XPoint3& p1, XPoint3& p2, XPoint3& p3, XPoint3& p4)
{
    XPlan plan;
    plan.Init4(p1, p2, p3, p4);
    const XVecteur3 n = plan.GetNormal();
    int32_t a, b;
    Cotes(p1, p3, n, p2, p4, a, b);
    if (a != b) return 0;
    Cotes(p2, p4, n, p1, p3, a, b);
    if (a != b) return 0;
    // The outline is crossed; this finds which pair of opposite sides meets. If p3 and p4 lie on
    // one side of p1p2, the crossing is between p2p3 and p4p1, and exchanging p3 and p4 undoes it.
    // Otherwise p1p2 crosses p3p4: (0,0), (1,1), (1,0), (0,1) becomes a square once p2 and p3 are
    // exchanged. The return value tells the caller which exchange was made, 0 meaning none.
    Cotes(p1, p2, n, p3, p4, a, b);
    if (a == b) {
        Swap(p3, p4);
        return 3;
    }
    Swap(p2, p3);
    return 1;
}

int32_t LigneConcave(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3, const XPoint3& p4)
{
    if (EstPapillon(p1, p2, p3, p4)) {
        SignalerAnomalie(893, __LINE__, kFichier, kGroupe);
        return -1;
    }
    const XVecteur3 n = XPlan(p1, p2, p3).GetNormal();
    int32_t a, b;
    Cotes(p1, p3, n, p2, p4, a, b);
    // Returns 1 when the diagonal p1p3 leaves both other corners on one side, so the reflex corner
    // is p2 or p4; 2 is the same for p2p4 and p1 or p3. For (0,0), (4,0), (1,1), (0,4) the answer
    // is 2, the reflex corner being p3.
    if (a == b && a != kPA) return 1;
    Cotes(p2, p4, n, p1, p3, a, b);
    if (a == b && a != kPA) return 2;
    return 0;
}

bool EstPresqueCoplanaire(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3,
                          const XPoint3& p4)
{
    const XPlan q(p1, p2, p3);
    // Three points that define no plane pass without p4 being looked at.
    return q.EstVide() || q.ContientPresque(p4);
}

bool EstPresqueCoplanaire(const XPoint3* q) { return EstPresqueCoplanaire(q[0], q[1], q[2], q[3]); }

bool IsPresqueCoplanaire(const XPoint3* q)
{
    // Each rotation tests a different corner against the plane of the other three, since the
    // tolerance test can pass for one triple and fail for another.
    return EstPresqueCoplanaire(q[0], q[1], q[2], q[3]) &&
           EstPresqueCoplanaire(q[1], q[2], q[3], q[0]) &&
           EstPresqueCoplanaire(q[2], q[3], q[0], q[1]) &&
           EstPresqueCoplanaire(q[3], q[0], q[1], q[2]);
}

bool IsCoherent(const XPoint3* q)
{
    // One pair of close neighbours is allowed, so a triangle with a doubled corner can pass. The
    // count comes first, so faces with more close pairs stop before LigneConcave, which reports
    // crossed outlines; its -1 is rejected here too.
    return GetNombreProche(q) <= 1 && LigneConcave(q[0], q[1], q[2], q[3]) == 0 &&
           IsPresqueCoplanaire(q);
}

bool IsCoherent(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3, const XPoint3& p4)
{
    const XPoint3 q[4] = {p1, p2, p3, p4};
    return IsCoherent(q);
}

// --- exchanging and sorting ---

void Swap(XPoint3& a, XPoint3& b)
{
    const XPoint3 t = a;
    a = b;
    b = t;
}

void Swap(XVecteur3& a, XVecteur3& b)
{
    const XVecteur3 t = a;
    a = b;
    b = t;
}

void TriSurY(XPoint3 (*s)[2], int32_t n)
{
    for (int32_t i = 0; i + 1 < n; ++i) {
        for (int32_t j = i + 1; j < n; ++j) {
            // Orders by the first end's y, then by the second end's y. Segments move whole and
            // their ends are not reordered: y pairs (3, 1), (1, 5), (1, 2) become (1, 2), (1, 5),
            // (3, 1). Segments equal on both keys may change relative order.
            if (s[j][0].y < s[i][0].y || (s[j][0].y == s[i][0].y && s[j][1].y < s[i][1].y)) {
                Swap(s[i][0], s[j][0]);
                Swap(s[i][1], s[j][1]);
            }
        }
    }
}
