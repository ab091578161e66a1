/*
 * Out-of-line half of the plane's double points and vectors: conversions from the other point and
 * vector types, weighted centres, length and limit operations, angle tests, and extremes over two,
 * three, four or n operands. Lengths go through Norme, and the near-parallel and near-orthogonal
 * tests go through the free Angle. The Min, Max and Lasso families are generated by one macro over
 * a shared fold. Reported misuse goes to SignalerAnomalie with a code, line and class label, after
 * which the function still returns a value.
 */
#include "geometry/PtVecX2.h"

#include <cmath>

#include "geometry/Anomalie.h"
#include "geometry/PtVecL2.h"
#include "geometry/PtVecL3.h"
#include "geometry/PtVecX3.h"

namespace {

constexpr const char* kFichier = "PtVecX2";
constexpr double kPiSur2 = 1.5707963267948966;

}  // namespace

// --- XPoint2 ----------------------------------------------------------------

void XPoint2::Init(const Point2& p) { Init(p.x, p.y); }
void XPoint2::Init(const Vecteur2& v) { Init(v.x, v.y); }
// From 3D, z is dropped: the result is the projection along the z axis.
void XPoint2::Init(const XPoint3& p) { Init(p.x, p.y); }
void XPoint2::Init(const XVecteur3& v) { Init(v.x, v.y); }
void XPoint2::Init(const Point3& p) { Init(p.x, p.y); }
void XPoint2::Init(const Vecteur3& v) { Init(v.x, v.y); }

// Start the box from a real point. With an inverted start such as lo = 1e20, hi = −1e20, the first
// point would move lo and the else would skip hi.
void XPoint2::MAJLasso(XPoint2& lo, XPoint2& hi) const
{
    if (x < lo.x) lo.x = x; else if (x > hi.x) hi.x = x;
    if (y < lo.y) lo.y = y; else if (y > hi.y) hi.y = y;
}

// The weights must not sum to 0. The returned sum lets a caller carry the centre on as a single
// weighted point, as the array form does.
double XPoint2::Barycentre(const XPoint2& A, double a, const XPoint2& B, double b)
{
    const double w = a + b;
    x = (a * A.x + b * B.x) / w;
    y = (a * A.y + b * B.y) / w;
    return w;
}

double XPoint2::Barycentre(const XPoint2* pts, const double* w, int32_t n)
{
    if (n < 1) {
        SignalerAnomalie(498, __LINE__, kFichier, "XPoint2");
        return 0.0;
    }
    if (n == 1) {
        *this = pts[0];
        return w[0];
    }
    // Running centre: acc stands for the points so far with their total weight a. For x = 0, 4, 8
    // with weights 1, 1, 2, acc goes to 2 (weight 2), then to (2·2 + 2·8) / 4 = 5. Each partial
    // sum of weights must therefore be non-zero, not just the total.
    XPoint2 acc = pts[0];
    double a = w[0];
    for (int32_t i = 1; i < n; ++i) {
        XPoint2 r;
        r.Barycentre(acc, a, pts[i], w[i]);
        acc = r;
        a = a + w[i];
    }
    *this = acc;
    return a;
}

// --- XVecteur2 --------------------------------------------------------------

void XVecteur2::Init(const Point2& p) { Init(p.x, p.y); }
void XVecteur2::Init(const Vecteur2& v) { Init(v.x, v.y); }
void XVecteur2::Init(const XPoint3& p) { Init(p.x, p.y); }
void XVecteur2::Init(const XVecteur3& v) { Init(v.x, v.y); }
void XVecteur2::Init(const Point3& p) { Init(p.x, p.y); }
void XVecteur2::Init(const Vecteur3& v) { Init(v.x, v.y); }

XVecteur2 XVecteur2::operator+(double d) const
{
    SignalerAnomalie(610, __LINE__, kFichier, "XVecteur2");
    return XVecteur2(x + d, y + d);
}

XVecteur2 XVecteur2::operator-(double d) const
{
    SignalerAnomalie(609, __LINE__, kFichier, "XVecteur2");
    return XVecteur2(x - d, y - d);
}

XVecteur2 XVecteur2::operator-=(double d)
{
    SignalerAnomalie(611, __LINE__, kFichier, "XVecteur2");
    x -= d;
    y -= d;
    return *this;
}

XVecteur2& XVecteur2::Normer(double L)
{
    // Tested first because a zero length would make the division below 0/0.
    if (EstVide()) return *this;
    if (L == 0.0) {
        Init();
        return *this;
    }
    // The components are divided by length / L: (3, 4) with L = 10 gives f = 0.5, hence (6, 8).
    const double f = Norme() / L;
    x /= f;
    y /= f;
    return *this;
}

// Adds a vector of length d along the current direction: a length of 5 with d = −2 becomes 3. A
// null vector has no direction and stays null.
XVecteur2& XVecteur2::Allonger(double d)
{
    *this += GetFauxVecteur(d);
    return *this;
}

XVecteur2& XVecteur2::Limiter(double L)
{
    if (L == 0.0) {
        Init();
        return *this;
    }
    const double m = Max(Abs(x), Abs(y));
    const double u = (m - 1.0) / L + 1.0;
    if (u > 1.0) *this /= u;
    return *this;
}

XVecteur2& XVecteur2::Limiter(const XVecteur2& lim)
{
    // A zero bound on an axis where the vector is not zero admits no multiple of it except the
    // null vector.
    if ((lim.x == 0.0 && x != 0.0) || (lim.y == 0.0 && y != 0.0)) {
        Init();
        return *this;
    }
    // The larger of the two axis ratios divides both components, which keeps the direction. An
    // axis with a zero bound is skipped, since its component is already 0 here.
    double u = 1.0;
    if (lim.x != 0.0) u = Max(u, (Abs(x) - 1.0) / Abs(lim.x) + 1.0);
    if (lim.y != 0.0) u = Max(u, (Abs(y) - 1.0) / Abs(lim.y) + 1.0);
    if (u > 1.0) *this /= u;
    return *this;
}

// The threshold is absolute, so a vector shorter than 1e-6 becomes null.
XVecteur2& XVecteur2::Clean0()
{
    if (Abs(x) < 1e-6) x = 0.0;
    if (Abs(y) < 1e-6) y = 0.0;
    return *this;
}

// A null vector passes, because Angle answers 0 for it.
bool XVecteur2::EstPresqueParallele(const XVecteur2& v) const
{
    const double a = Angle(v, *this);
    return -1e-6 < a && a < 1e-6;
}

// A null vector fails, because its angle of 0 is far from π/2.
bool XVecteur2::EstPresqueOrtho(const XVecteur2& v) const
{
    const double d = Abs(Angle(v, *this)) - kPiSur2;
    return -1e-6 < d && d < 1e-6;
}

bool XVecteur2::EstDeMemeSens(const XVecteur2& v) const
{
    // A null vector agrees with every direction.
    if (EstVide() || v.EstVide()) return true;
    // Only the dominant axis of this vector is compared, so the test is not symmetric: (5, 1)
    // accepts (2, −9) on x, while (2, −9) rejects (5, 1) on y.
    if (Abs(x) >= Abs(y)) return Signe(x) == Signe(v.x);
    return Signe(y) == Signe(v.y);
}

// --- Free functions ---------------------------------------------------------

XVecteur2 operator-(double d, const XVecteur2& u)
{
    SignalerAnomalie(612, __LINE__, kFichier, "Fonc. XVecteur2");
    return XVecteur2(d - u.x, d - u.y);
}

XVecteur2 operator+(double d, const XVecteur2& u)
{
    SignalerAnomalie(613, __LINE__, kFichier, "Fonc. XVecteur2");
    return XVecteur2(d + u.x, d + u.y);
}

double Angle(const XVecteur2& u, const XVecteur2& v)
{
    const double l = u.Norme() * v.Norme();
    if (l == 0.0) return 0.0;
    // Rounding can push the quotient just past +-1 for parallel vectors.
    return std::acos(Max(-1.0, Min(1.0, (u * v) / l)));
}

namespace {

// The result may be neither operand: (1, 5) and (3, 2) give (1, 2).
template <typename T>
T MinC(const T& p, const T& q) { return T(Min(p.x, q.x), Min(p.y, q.y)); }
template <typename T>
T MaxC(const T& p, const T& q) { return T(Max(p.x, q.x), Max(p.y, q.y)); }
// By length, one operand is returned whole. In a fold, the last of equally long vectors wins.
XVecteur2 MinN(const XVecteur2& u, const XVecteur2& v) { return u.Norme() < v.Norme() ? u : v; }
XVecteur2 MaxN(const XVecteur2& u, const XVecteur2& v) { return u.Norme() > v.Norme() ? u : v; }

// Fold of an array; n <= 0 answers (0, 0), reported when code is not 0.
template <typename T, typename F>
T Plier(const T* p, int32_t n, F f, int32_t code, int32_t ligne, const char* classe)
{
    if (n <= 0 || p == nullptr) {
        if (code != 0) SignalerAnomalie(code, ligne, kFichier, classe);
        return T();
    }
    // Seeding with the first element avoids needing a neutral start value.
    T r = p[0];
    for (int32_t i = 1; i < n; ++i) r = f(r, p[i]);
    return r;
}

}  // namespace

// Defines the five overloads of one extreme. The pointer form without a count reads exactly four
// elements and does not test for null. __LINE__ expands where the macro is used, so a report
// carries the line of the entry below.
#define KIV_PLI(T, NOM, F, CODE, CLASSE)                                                      \
    T NOM(const T& a, const T& b) { return F(a, b); }                                         \
    T NOM(const T& a, const T& b, const T& c) { return F(F(a, b), c); }                       \
    T NOM(const T& a, const T& b, const T& c, const T& d) { return F(F(F(a, b), c), d); }     \
    T NOM(const T* four) { return NOM(four[0], four[1], four[2], four[3]); }                  \
    T NOM(const T* p, int32_t n) { return Plier(p, n, F, CODE, __LINE__, CLASSE); }

// Code 0 keeps this one silent on an empty array.
KIV_PLI(XPoint2, Min, MinC<XPoint2>, 0, "Fonc. XPoint2")
KIV_PLI(XPoint2, Max, MaxC<XPoint2>, 499, "Fonc. XPoint2")
KIV_PLI(XPoint2, MinLasso, MinC<XPoint2>, 500, "Fonc. XPoint2")
KIV_PLI(XPoint2, MaxLasso, MaxC<XPoint2>, 501, "Fonc. XPoint2")
KIV_PLI(XVecteur2, Min, MinN, 502, "Fonc. XVecteur2")
KIV_PLI(XVecteur2, Max, MaxN, 503, "Fonc. XVecteur2")
KIV_PLI(XVecteur2, MinLasso, MinC<XVecteur2>, 504, "Fonc. XVecteur2")
KIV_PLI(XVecteur2, MaxLasso, MaxC<XVecteur2>, 505, "Fonc. XVecteur2")
#undef KIV_PLI

XPoint2 Milieu(const XPoint2& p, const XPoint2& q) { return p + (q - p) * 0.5; }

// Averages offsets from p rather than summing raw coordinates, which limits rounding far from the
// origin.
XPoint2 Milieu(const XPoint2& p, const XPoint2& q, const XPoint2& r)
{
    return p + ((q - p) + (r - p)) / 3.0;
}

XPoint2 Milieu(const XPoint2& p, const XPoint2& q, const XPoint2& r, const XPoint2& s)
{
    return Milieu(Milieu(p, q), Milieu(r, s));
}

XPoint2 Milieu(const XPoint2* four) { return Milieu(four[0], four[1], four[2], four[3]); }

XPoint2 Milieu(const XPoint2* pts, int32_t n)
{
    if (n <= 0 || pts == nullptr) return XPoint2();
    if (n == 1) return pts[0];
    const double f = 1.0 / n;
    // Element 0 has a zero offset, so the loop starts at 1 while f still counts all n points: x =
    // 10, 13, 16 gives 10 + 1 + 2 = 13.
    XPoint2 m = pts[0];
    for (int32_t i = 1; i < n; ++i) {
        m.x += (pts[i].x - pts[0].x) * f;
        m.y += (pts[i].y - pts[0].y) * f;
    }
    return m;
}
