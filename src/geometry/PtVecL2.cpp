/*
 * Implements the plane point and vector operations that need conversion, reporting or more than a
 * line of arithmetic. Wider or floating inputs enter through Init and lose fraction or z. Sums and
 * products stay in 32-bit helpers, while lengths, angles and parallel tests go through double and
 * come back truncated. Misuse is passed to SignalerAnomalie with a numeric code, after which the
 * method still computes its result or returns a default. The Min, Max and Lasso families are
 * stamped out by one macro over four small two-operand functions.
 */
#include "geometry/PtVecL2.h"

#include <algorithm>
#include <cmath>

#include "geometry/Anomalie.h"
#include "geometry/PtVecL3.h"
#include "geometry/PtVecX2.h"
#include "geometry/PtVecX3.h"

namespace {

constexpr const char* kFichier = "PtVecL2";
constexpr double kPiSur2 = 1.5707963267948966;

}  // namespace

// --- Point2 -----------------------------------------------------------------

void Point2::Init(const XPoint2& p) { Init(TronqueL(p.x), TronqueL(p.y)); }
void Point2::Init(const XVecteur2& v) { Init(TronqueL(v.x), TronqueL(v.y)); }
void Point2::Init(const XPoint3& p) { Init(TronqueL(p.x), TronqueL(p.y)); }
void Point2::Init(const XVecteur3& v) { Init(TronqueL(v.x), TronqueL(v.y)); }
void Point2::Init(const Point3& p) { Init(p.x, p.y); }
void Point2::Init(const Vecteur3& v) { Init(v.x, v.y); }

// Widens the box lo..hi to take in this point. The else skips the upper test once the lower bound
// has moved, so lo <= hi must already hold on both axes, for example by seeding both corners with
// the first point.
void Point2::MAJLasso(Point2& lo, Point2& hi) const
{
    if (x < lo.x) lo.x = x; else if (x > hi.x) hi.x = x;
    if (y < lo.y) lo.y = y; else if (y > hi.y) hi.y = y;
}

// A coordinate is written only after its own axis has been read, so A or B may be this point. With
// A.x = 0, a = 1, B.x = 10, b = 3, x is 30 / 4 = 7. Weights summing to 0 give (0, 0).
int32_t Point2::Barycentre(const Point2& A, int32_t a, const Point2& B, int32_t b)
{
    const int32_t w = SommeL(a, b);
    x = QuotientL(SommeL(ProduitL(a, A.x), ProduitL(b, B.x)), w);
    y = QuotientL(SommeL(ProduitL(a, A.y), ProduitL(b, B.y)), w);
    return w;
}

int32_t Point2::Barycentre(const Point2* pts, const int32_t* w, int32_t n)
{
    if (n <= 0) {
        SignalerAnomalie(460, __LINE__, kFichier, "Point2");
        return 0;
    }
    if (n == 1) {
        *this = pts[0];
        return w[0];
    }
    // Folds the points in one at a time, truncating at each step, so the order matters. For x = 0,
    // 1, 5 with unit weights, 1 / 2 gives 0, then 5 / 3 gives 1, where a single division would
    // give 6 / 3 = 2. This point is written last, so it may itself be in pts.
    Point2 acc = pts[0];
    int32_t a = w[0];
    for (int32_t i = 1; i < n; ++i) {
        Point2 r;
        r.Barycentre(acc, a, pts[i], w[i]);
        acc = r;
        a = SommeL(a, w[i]);
    }
    *this = acc;
    return a;
}

// --- Vecteur2 ---------------------------------------------------------------

void Vecteur2::Init(const XPoint2& p) { Init(TronqueL(p.x), TronqueL(p.y)); }
void Vecteur2::Init(const XVecteur2& v) { Init(TronqueL(v.x), TronqueL(v.y)); }
void Vecteur2::Init(const XPoint3& p) { Init(TronqueL(p.x), TronqueL(p.y)); }
void Vecteur2::Init(const XVecteur3& v) { Init(TronqueL(v.x), TronqueL(v.y)); }
void Vecteur2::Init(const Point3& p) { Init(p.x, p.y); }
void Vecteur2::Init(const Vecteur3& v) { Init(v.x, v.y); }

Vecteur2 Vecteur2::operator+=(const Vecteur2& v)
{
    SignalerAnomalie(599, __LINE__, kFichier, "Vecteur2");
    *this = *this + v;
    return *this;
}

Vecteur2 Vecteur2::operator*(double d) const
{
    return Vecteur2(TronqueL(x * d), TronqueL(y * d));
}

Vecteur2 Vecteur2::operator/(double d) const
{
    return Vecteur2(TronqueL(x / d), TronqueL(y / d));
}

Vecteur2 Vecteur2::operator+(int32_t b) const
{
    SignalerAnomalie(596, __LINE__, kFichier, "Vecteur2");
    return Vecteur2(SommeL(x, b), SommeL(y, b));
}

Vecteur2 Vecteur2::operator-(int32_t b) const
{
    SignalerAnomalie(597, __LINE__, kFichier, "Vecteur2");
    return Vecteur2(DiffL(x, b), DiffL(y, b));
}

Vecteur2 Vecteur2::operator+=(int32_t b)
{
    SignalerAnomalie(598, __LINE__, kFichier, "Vecteur2");
    x = SommeL(x, b);
    y = SommeL(y, b);
    return *this;
}

Vecteur2 Vecteur2::operator-=(int32_t b)
{
    SignalerAnomalie(600, __LINE__, kFichier, "Vecteur2");
    x = DiffL(x, b);
    y = DiffL(y, b);
    return *this;
}

Vecteur2& Vecteur2::Normer(int32_t L)
{
    // The null test must precede the division: f would be 0 and each quotient 0 / 0. For (3, 4)
    // and L = 10, f is 0.5 and the result (6, 8). A negative L reverses the vector.
    if (EstVide()) return *this;
    if (L == 0) {
        Init();
        return *this;
    }
    const double f = Norme() / L;
    x = TronqueL(x / f);
    y = TronqueL(y / f);
    return *this;
}

Vecteur2& Vecteur2::Diminuer()
{
    // The floor of 1 keeps the divisor from being 0, as it could be for a null vector.
    const int32_t g = Max(static_cast<int32_t>(1), PGCD(x, y));
    x = QuotientL(x, g);
    y = QuotientL(y, g);
    return *this;
}

// Adds a copy of this vector scaled to length d: (3, 4) with d = 5 becomes (6, 8). A null vector
// stays null.
Vecteur2& Vecteur2::Allonger(int32_t d)
{
    *this += GetFauxVecteur(d);
    return *this;
}

namespace {

// (m − 1)/L + 1 in truncating division, wide so that no value overflows.
int64_t Plafond(int64_t m, int64_t L) { return (m - 1) / L + 1; }
// Widened before negation, since -2147483648 has no 32-bit opposite.
int64_t Magnitude(int32_t c) { return c < 0 ? -static_cast<int64_t>(c) : c; }
int32_t Diviser(int32_t c, int64_t k) { return static_cast<int32_t>(c / k); }

}  // namespace

Vecteur2& Vecteur2::Limiter(int32_t L)
{
    if (L == 0) {
        Init();
        return *this;
    }
    // Both components share one whole divisor, which keeps the direction up to truncation but may
    // shrink more than needed. With L = 5, (11, 4) gives k = 10 / 5 + 1 = 3 and becomes (3, 1). A
    // negative L leaves the vector unchanged.
    const int64_t k = Plafond(std::max(Magnitude(x), Magnitude(y)), L);
    if (k > 1) {
        x = Diviser(x, k);
        y = Diviser(y, k);
    }
    return *this;
}

Vecteur2& Vecteur2::Limiter(const Vecteur2& lim)
{
    // A zero bound on a non-zero component empties the whole vector, not just that component, and
    // nothing is reported.
    if ((lim.x == 0 && x != 0) || (lim.y == 0 && y != 0)) {
        Init();
        return *this;
    }
    // The stricter axis decides for both: (10, 9) within (5, 3) needs 2 and 3, so k = 3 gives (3,
    // 3).
    int64_t k = 1;
    if (lim.x != 0) k = std::max<int64_t>(k, Plafond(Magnitude(x), Magnitude(lim.x)));
    if (lim.y != 0) k = std::max<int64_t>(k, Plafond(Magnitude(y), Magnitude(lim.y)));
    if (k > 1) {
        x = Diviser(x, k);
        y = Diviser(y, k);
    }
    return *this;
}

bool Vecteur2::EstParallele(const Vecteur2& v) const
{
    // The cross product of integers is whole, so the 0.6 band accepts only 0. Opposite vectors
    // pass, and a null vector is parallel to everything.
    const double c = static_cast<double>(x) * v.y - static_cast<double>(y) * v.x;
    return c >= -0.6 && c <= 0.6;
}

bool Vecteur2::EstOrtho(const Vecteur2& v) const
{
    const double d = *this * v;
    return d >= -0.6 && d <= 0.6;
}

bool Vecteur2::EstPresqueParallele(const Vecteur2& v) const
{
    // Angle is unsigned, from 0 to pi, so opposite vectors fail here although EstParallele accepts
    // them.
    const double a = Angle(v, *this);
    return -0.001 < a && a < 0.001;
}

bool Vecteur2::EstPresqueOrtho(const Vecteur2& v) const
{
    // A null vector has angle 0 and fails, whereas EstOrtho accepts it.
    const double d = Abs(Angle(v, *this)) - kPiSur2;
    return -0.001 < d && d < 0.001;
}

// Compares signs on the larger component of this vector only, x winning ties. It is no angle test:
// (5, -2) and (1, 9) agree on x although their dot product is -13.
bool Vecteur2::EstDeMemeSens(const Vecteur2& v) const
{
    if (EstVide() || v.EstVide()) return true;
    if (Magnitude(x) >= Magnitude(y)) return Signe(x) == Signe(v.x);
    return Signe(y) == Signe(v.y);
}

// --- Free functions ---------------------------------------------------------

Vecteur2 operator+(int32_t b, const Vecteur2& u)
{
    SignalerAnomalie(602, __LINE__, kFichier, "Fonc. Vecteur2");
    return Vecteur2(SommeL(b, u.x), SommeL(b, u.y));
}

Vecteur2 operator-(int32_t b, const Vecteur2& u)
{
    SignalerAnomalie(601, __LINE__, kFichier, "Fonc. Vecteur2");
    return Vecteur2(DiffL(b, u.x), DiffL(b, u.y));
}

// These six are not mirror images of the member comparisons, which order by the double length. For
// u = (5, 1), of length 5.099, 5 < u is false but u > 5 is true.
bool operator<(int32_t b, const Vecteur2& u) { return b < TronqueL(u.Norme()); }
bool operator>(int32_t b, const Vecteur2& u) { return b > TronqueL(u.Norme()); }
bool operator<=(int32_t b, const Vecteur2& u) { return b <= TronqueL(u.Norme()); }
bool operator>=(int32_t b, const Vecteur2& u) { return b >= TronqueL(u.Norme()); }
bool operator==(int32_t b, const Vecteur2& u) { return b == TronqueL(u.Norme()); }
bool operator!=(int32_t b, const Vecteur2& u) { return b != TronqueL(u.Norme()); }
Vecteur2 Negatif(const Vecteur2& u) { return u.Negatif(); }
Vecteur2 Positif(const Vecteur2& u) { return u.Positif(); }

double Angle(const Vecteur2& u, const Vecteur2& v)
{
    const double l = u.Norme() * v.Norme();
    if (l == 0.0) return 0.0;
    // Rounding can push the quotient just past 1 or -1, where acos gives NaN, hence the clamp.
    return std::acos(Max(-1.0, Min(1.0, (u * v) / l)));
}

Point2 Coupe(const Point2& A, const Point2& B, int32_t t)
{
    const Vecteur2 d = B - A;
    return Point2(SommeL(A.x, PrdReduit(d.x, t)), SommeL(A.y, PrdReduit(d.y, t)));
}

namespace {

// Works per coordinate, so the result may be neither operand: (1, 5) and (3, 2) give (1, 2).
template <typename T>
T MinC(const T& p, const T& q) { return T(Min(p.x, q.x), Min(p.y, q.y)); }
template <typename T>
T MaxC(const T& p, const T& q) { return T(Max(p.x, q.x), Max(p.y, q.y)); }
Vecteur2 MinN(const Vecteur2& u, const Vecteur2& v) { return u.Norme() < v.Norme() ? u : v; }
Vecteur2 MaxN(const Vecteur2& u, const Vecteur2& v) { return u.Norme() > v.Norme() ? u : v; }

// Left fold, so with MinN and MaxN the last of several equal lengths wins. A code of 0 silences
// the report, and ligne carries the line of the macro use rather than one in here.
template <typename T, typename F>
T Plier(const T* p, int32_t n, F f, int32_t code, int32_t ligne, const char* classe)
{
    if (n <= 0 || p == nullptr) {
        if (code != 0) SignalerAnomalie(code, ligne, kFichier, classe);
        return T();
    }
    T r = p[0];
    for (int32_t i = 1; i < n; ++i) r = f(r, p[i]);
    return r;
}

}  // namespace

// Defines five overloads per name. The one taking a lone pointer reads four elements without
// checking it, while the counted one accepts null or n <= 0 through Plier.
#define KIV_PLI(T, NOM, F, CODE, CLASSE)                                                      \
    T NOM(const T& a, const T& b) { return F(a, b); }                                         \
    T NOM(const T& a, const T& b, const T& c) { return F(F(a, b), c); }                       \
    T NOM(const T& a, const T& b, const T& c, const T& d) { return F(F(F(a, b), c), d); }     \
    T NOM(const T* four) { return NOM(four[0], four[1], four[2], four[3]); }                  \
    T NOM(const T* p, int32_t n) { return Plier(p, n, F, CODE, __LINE__, CLASSE); }

// For points, Min and MinLasso compute the same thing and differ only in the code reported. For
// vectors, Min and Max choose by length and the Lasso forms by coordinate.
KIV_PLI(Point2, Min, MinC<Point2>, 462, "Fonc. Point2")
KIV_PLI(Point2, Max, MaxC<Point2>, 463, "Fonc. Point2")
KIV_PLI(Point2, MinLasso, MinC<Point2>, 464, "Fonc. Point2")
KIV_PLI(Point2, MaxLasso, MaxC<Point2>, 465, "Fonc. Point2")
KIV_PLI(Vecteur2, Min, MinN, 0, "Fonc. Vecteur2")
KIV_PLI(Vecteur2, Max, MaxN, 466, "Fonc. Vecteur2")
KIV_PLI(Vecteur2, MinLasso, MinC<Vecteur2>, 467, "Fonc. Vecteur2")
KIV_PLI(Vecteur2, MaxLasso, MaxC<Vecteur2>, 468, "Fonc. Vecteur2")
#undef KIV_PLI

Point2 Milieu(const Point2& a, const Point2& b) { return a + (b - a) / 2; }

// Truncation pulls the result toward a, so the order of arguments matters: x = 0, 1, 1 gives 0 but
// 1, 0, 1 gives 1.
Point2 Milieu(const Point2& a, const Point2& b, const Point2& c)
{
    Vecteur2 s = b - a;
    s += c - a;  // through the vector sum, as the kernel always did: reports 599
    return a + s / 3;
}

// Truncates in both stages: x = 0, 1, 1, 2 gives 0 and 1, then 0, though the mean is 1.
Point2 Milieu(const Point2& a, const Point2& b, const Point2& c, const Point2& d)
{
    return Milieu(Milieu(a, b), Milieu(c, d));
}

Point2 Milieu(const Point2* four) { return Milieu(four[0], four[1], four[2], four[3]); }

Point2 Milieu(const Point2* pts, int32_t n)
{
    if (n <= 0 || pts == nullptr) {
        SignalerAnomalie(461, __LINE__, kFichier, "Fonc. Point2");
        return Point2();
    }
    Point2 m = pts[0];
    // Dividing each offset before adding keeps the running sum in range at the cost of precision:
    // x = 0, 2, 2 adds 2 / 3 = 0 twice and answers 0. This += is the point's own and reports
    // nothing.
    for (int32_t i = 1; i < n; ++i) m += (pts[i] - pts[0]) / n;
    return m;
}
