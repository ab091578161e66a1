/*
 * Implements the longer operations of 3D points and vectors: nearest points, weighted means,
 * scaling, angles and decompositions. The nearest-point methods build an XPlan through the point,
 * perpendicular to the line, and cut the line with it. On the vector side, Normer sets the length
 * for the unit copies, for DirOrtho and for Oblique, which does the work of splitting a vector
 * along two or three directions. Normer leaves a null vector null, and EstPresqueOrtho and
 * DirOrtho rely on that.
 */
#include "geometry/PtVecX3.h"

#include <cmath>

#include "geometry/Anomalie.h"
#include "geometry/Plan.h"
#include "geometry/PtVecL2.h"
#include "geometry/PtVecL3.h"
#include "geometry/PtVecX2.h"

namespace {

constexpr const char* kFichier = "PtVecX3";
constexpr const char* kFichierFonc = "PtVecBDD";
constexpr double kPi = 3.141592653589793;

// A NaN fails both comparisons, so it counts as incoherent, like an infinity.
bool Coherent(double c) { return c >= -1e20 && c <= 1e20; }

// Half away from zero; the kernel's rounding.
double Arrondi(double v) { return std::trunc(v >= 0 ? v + 0.5 : v - 0.5); }

}  // namespace

// --- XPoint3 ----------------------------------------------------------------

void XPoint3::Init(const XPoint2& p) { Init(p.x, p.y, 0.0); }
void XPoint3::Init(const XVecteur2& v) { Init(v.x, v.y, 0.0); }
void XPoint3::Init(const Point2& p) { Init(p.x, p.y, 0.0); }
void XPoint3::Init(const Vecteur2& v) { Init(v.x, v.y, 0.0); }
void XPoint3::Init(const Point3& p) { Init(p.x, p.y, p.z); }
void XPoint3::Init(const Vecteur3& v) { Init(v.x, v.y, v.z); }

bool XPoint3::IsCoherent() const { return Coherent(x) && Coherent(y) && Coherent(z); }

double XPoint3::Barycentre(const XPoint3& p1, double w1, const XPoint3& p2, double w2)
{
    // The sum must not be 0. Each axis reads only its own coordinate, so p1 or p2 may be this
    // point.
    const double w = w1 + w2;
    x = (w1 * p1.x + w2 * p2.x) / w;
    y = (w1 * p1.y + w2 * p2.y) / w;
    z = (w1 * p1.z + w2 * p2.z) / w;
    return w;
}

double XPoint3::Barycentre(const XPoint3* p, const double* w, int32_t n)
{
    if (n < 1) {
        SignalerAnomalie(506, __LINE__, kFichier, "XPoint3");
        return 0.0;
    }
    if (n == 1) {
        *this = p[0];
        return w[0];
    }
    XPoint3 acc = p[0];
    double poids = w[0];
    // acc is the mean so far and poids its weight. For x = 0, 4, 8 with weights 1, 1, 2 the mean
    // goes to 2, then to (2·2 + 2·8) / 4 = 5. Each running total must differ from 0, not just the
    // last.
    for (int32_t i = 1; i < n; ++i) {
        Barycentre(acc, poids, p[i], w[i]);
        poids = poids + w[i];
        acc = *this;
    }
    return poids;
}

void XPoint3::MAJLasso(XPoint3& min, XPoint3& max) const
{
    // The box must already be ordered: a coordinate that lowers min is not tested against max.
    if (min.x > x) min.x = x; else if (x > max.x) max.x = x;
    if (min.y > y) min.y = y; else if (y > max.y) max.y = y;
    if (min.z > z) min.z = z; else if (z > max.z) max.z = z;
}

XPoint3 XPoint3::PlusProche(const XPoint3& p1, const XPoint3& p2) const
{
    const XPoint3 f = PlusProcheD(p1, p2);
    const double l = Distance(p1, p2);
    // A foot inside the segment is no farther from either end than the ends are from each other.
    // With ends at x = 0 and 10 and the foot at 13, the distance 13 exceeds 10, so the nearer end
    // is taken; a tie goes to p1.
    if (l >= Distance(f, p1) && l >= Distance(f, p2)) return f;
    return Distance(*this, p2) >= Distance(*this, p1) ? p1 : p2;
}

XPoint3 XPoint3::PlusProcheD(const XPoint3& p1, const XPoint3& p2) const
{
    return PlusProcheD(p1, p2 - p1);
}


XPoint3 XPoint3::PlusProcheD(const XPoint3& p, const XVecteur3& v) const
{
    // A null v makes the plane report its own anomaly and answer its origin.
    return XPlan(*this, v).Intersection(p, v);
}

XPoint3 XPoint3::PlusProche(const XPoint3& p, const XVecteur3& v) const
{
    const XPlan plan(*this, v);
    // kCA is the case in which the foot lies ahead of p along v; otherwise the start itself is
    // nearest.
    if (plan.Voir(p) == kCA) return plan.Intersection(p, v);
    return p;
}

bool XPoint3::EstEntreL(const XPoint3& a, const XPoint3& b) const
{
    if (EstProcheDe(a) || EstProcheDe(b)) return true;
    const XPlan plan(*this, a - b);
    const int32_t va = plan.Voir(a);
    const int32_t vb = plan.Voir(b);
    // Ends on the same side mean that the plane cuts the line beyond the segment, so the crossing
    // must not be tested.
    if (va == kPA || vb == kPA || va == vb) return false;
    return EstProcheDe(plan.IntersectionI(a, b));
}

// --- XVecteur3 --------------------------------------------------------------

void XVecteur3::Init(const XPoint2& p) { Init(p.x, p.y, 0.0); }
void XVecteur3::Init(const XVecteur2& v) { Init(v.x, v.y, 0.0); }
void XVecteur3::Init(const Point2& p) { Init(p.x, p.y, 0.0); }
void XVecteur3::Init(const Vecteur2& v) { Init(v.x, v.y, 0.0); }
void XVecteur3::Init(const Point3& p) { Init(p.x, p.y, p.z); }
void XVecteur3::Init(const Vecteur3& v) { Init(v.x, v.y, v.z); }

bool XVecteur3::IsCoherent() const { return Coherent(x) && Coherent(y) && Coherent(z); }

XVecteur3 XVecteur3::operator>>(int32_t n) const
{
    XVecteur3 c(*this);
    c >>= n;
    return c;
}

XVecteur3 XVecteur3::operator>>=(int32_t n)
{
    if (n > 0) *this *= std::pow(0.5, n);
    return *this;
}

XVecteur3 XVecteur3::operator<<(int32_t n) const
{
    XVecteur3 c(*this);
    c <<= n;
    return c;
}

XVecteur3 XVecteur3::operator<<=(int32_t n)
{
    if (n > 0) *this *= std::pow(2.0, n);
    return *this;
}

void XVecteur3::PrdReduit(int32_t n)
{
    x = ::PrdReduit(x, n);
    y = ::PrdReduit(y, n);
    z = ::PrdReduit(z, n);
}

XVecteur3 XVecteur3::operator+(double d) const
{
    SignalerAnomalie(907, __LINE__, kFichier, "XVecteur3");
    return XVecteur3(x + d, y + d, z + d);
}

XVecteur3 XVecteur3::operator-(double d) const
{
    SignalerAnomalie(614, __LINE__, kFichier, "XVecteur3");
    return XVecteur3(x - d, y - d, z - d);
}

XVecteur3 XVecteur3::operator+=(double d)
{
    SignalerAnomalie(616, __LINE__, kFichier, "XVecteur3");
    x += d; y += d; z += d;
    return *this;
}

XVecteur3 XVecteur3::operator-=(double d)
{
    SignalerAnomalie(617, __LINE__, kFichier, "XVecteur3");
    x -= d; y -= d; z -= d;
    return *this;
}

XVecteur3& XVecteur3::Normer(double L)
{
    if (EstVide()) return *this;
    if (L == 0.0) {
        Init();
        return *this;
    }
    // For (3, 4, 0) and L = 10, f is 0.5 and the result (6, 8, 0). The null test above keeps f
    // from being 0.
    const double f = Norme() / L;
    x /= f; y /= f; z /= f;
    return *this;
}

XVecteur3& XVecteur3::Clean0()
{
    if (Abs(x) < 1e-6) x = 0.0;
    if (Abs(y) < 1e-6) y = 0.0;
    if (Abs(z) < 1e-6) z = 0.0;
    return *this;
}

XVecteur3& XVecteur3::Allonger(double d)
{
    *this += GetFauxVecteur(d);
    return *this;
}

XVecteur3& XVecteur3::Limiter(double b)
{
    if (b == 0.0) {
        Init();
        return *this;
    }
    const double m = Max(Abs(x), Abs(y), Abs(z));
    // With m = 101 and b = 50, u is 100 / 50 + 1 = 3 and m ends near 33.7. For a positive b, u
    // exceeds 1 as soon as m does, so a vector already within b shrinks too.
    const double u = (m - 1.0) / b + 1.0;
    if (u > 1.0) *this /= u;
    return *this;
}

XVecteur3& XVecteur3::Limiter(const XVecteur3& bound)
{
    if ((bound.x == 0.0 && x != 0.0) || (bound.y == 0.0 && y != 0.0) ||
        (bound.z == 0.0 && z != 0.0)) {
        SignalerAnomalie(517, __LINE__, kFichier, "XVecteur3");
        Init();
        return *this;
    }
    // The largest ratio divides all three components, which keeps the direction. For (101, 41, 0)
    // and bounds (50, 10, 0) the ratios are 3 and 5, giving (20.2, 8.2, 0).
    double u = 1.0;
    if (bound.x != 0.0) u = Max(u, (Abs(x) - 1.0) / Abs(bound.x) + 1.0);
    if (bound.y != 0.0) u = Max(u, (Abs(y) - 1.0) / Abs(bound.y) + 1.0);
    if (bound.z != 0.0) u = Max(u, (Abs(z) - 1.0) / Abs(bound.z) + 1.0);
    if (u > 1.0) *this /= u;
    return *this;
}

XVecteur3 XVecteur3::GetOrtho() const
{
    if (x != 0.0) return XVecteur3(y, -x, 0.0);
    return XVecteur3(0.0, -z, y);
}

XVecteur3 XVecteur3::DirOrtho(const XVecteur3& w) const
{
    XVecteur3 n = *this ^ w;
    n.Normer(16384.0);
    return n;
}

double XVecteur3::Angle(const XVecteur3& w) const
{
    const double l = Norme() * w.Norme();
    if (l == 0.0) return 0.0;
    // Rounding can push the quotient just past +-1 for parallel vectors.
    return std::acos(Max(-1.0, Min(1.0, (*this * w) / l)));
}

bool XVecteur3::EstPresqueOrtho(const XVecteur3& w) const
{
    // At length 1 the dot product is the cosine, so the limit does not depend on the lengths. A
    // null vector counts as orthogonal.
    const XVecteur3 a = GetFauxVecteur(1.0);
    const XVecteur3 b = w.GetFauxVecteur(1.0);
    return Abs(a * b) < 1e-6;
}

bool XVecteur3::EstPetitAngle(const XVecteur3& w, double e) const
{
    const double a = Abs(Angle(w));
    // Taking off the nearest multiple of π lets opposite vectors count as parallel: an angle of
    // 3.1 leaves about -0.04.
    const double d = a - Arrondi(a / kPi) * kPi;
    return -e < d && d < e;
}

// Compares signs only on this vector's largest axis, so the order matters unless the vectors are
// nearly parallel: (3, 2, 0) against (1, -5, 0) is true, the reverse false.
bool XVecteur3::EstDeMemeSens(const XVecteur3& w) const
{
    if (EstVide() || w.EstVide()) return true;
    const double ax = Abs(x), ay = Abs(y), az = Abs(z);
    if (ax >= ay && ax >= az) return Signe(x) == Signe(w.x);
    if (ay >= az) return Signe(y) == Signe(w.y);
    return Signe(z) == Signe(w.z);
}

void XVecteur3::GetComposant(const XVecteur3& v, XVecteur3& out) const
{
    out = v * ((*this * v) / (v * v));
}

double XVecteur3::GetComposant(const XVecteur3& v) const
{
    if (v.EstVide()) return 0.0;
    return (*this * v) / (v * v);
}

double XVecteur3::GetComposantLineaire(const XVecteur3& v) const
{
    const double l = v.Norme();
    if (l == 0.0) return 0.0;
    return (*this * v) / (l * l);
}

namespace {

// Component along u of a vector split against the plane through the origin
// of normal n (at length 1000); u itself when u lies in that plane.
XVecteur3 Oblique(const XVecteur3& v, const XVecteur3& u, XVecteur3 n)
{
    // n is a copy, and its length cancels in t / s. For v = (5, 3, 0), u = (1, 1, 0) and n along
    // x, t / s is 5 and the result (5, 5, 0); the rest, (0, -2, 0), lies in the plane.
    n.Diminuer();
    const double t = v * n;
    const double s = u * n;
    if (s != 0.0) return u * (t / s);
    return u;
}

}  // namespace

void XVecteur3::GetComposant(const XVecteur3& u1, const XVecteur3& u2, XVecteur3& out1,
                             XVecteur3& out2) const
{
    // u2 ^ n is normal to the plane holding u2 and n, so the part of this vector outside the plane
    // of u1 and u2 goes to out2.
    const XVecteur3 n = u1 ^ u2;
    const XVecteur3 c1 = Oblique(*this, u1, u2 ^ n);
    const XVecteur3 c2 = *this - c1;
    out1 = c1;
    out2 = c2;
}

void XVecteur3::GetComposant(const XVecteur3& u1, const XVecteur3& u2, const XVecteur3& u3,
                             XVecteur3& out1, XVecteur3& out2, XVecteur3& out3) const
{
    const XVecteur3 c1 = Oblique(*this, u1, u2 ^ u3);
    const XVecteur3 c2 = Oblique(*this, u2, u3 ^ u1);
    // out3 still reads this vector after these two writes, so neither out1 nor out2 may refer to
    // it.
    out1 = c1;
    out2 = c2;
    out3 = *this - c1 - c2;
}

// --- Free operators ---------------------------------------------------------

XVecteur3 operator-(double d, const XVecteur3& v)
{
    SignalerAnomalie(618, __LINE__, kFichierFonc, "Fonc. Vec3");
    return XVecteur3(d - v.x, d - v.y, d - v.z);
}
