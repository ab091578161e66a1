/*
 * Implements integer points and vectors of space: conversions, weighted centres, nearest points on
 * lines and segments, cross products, length limits and splitting a vector along given directions.
 * Point queries build an LPlan through this point, perpendicular to the line, and intersect the
 * two. Vector work runs in double where 32 bits would not hold it and truncates on the way back.
 * The decompositions build on the cross product and on ObliqueL, and give the last component
 * whatever remains, so that the parts add up to the original.
 */
#include "geometry/PtVecL3.h"

#include <algorithm>
#include <cmath>

#include "geometry/Anomalie.h"
#include "geometry/PlanLX.h"
#include "geometry/PtVecL2.h"
#include "geometry/PtVecX2.h"
#include "geometry/PtVecX3.h"

namespace {

constexpr const char* kFichier = "PtVecL3";
constexpr double kPi = 3.141592653589793;
constexpr double kPiSur2 = 1.5707963267948966;

// Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
double Arrondi(double v) { return std::trunc(v >= 0 ? v + 0.5 : v - 0.5); }
int64_t Magnitude(int32_t c) { return c < 0 ? -static_cast<int64_t>(c) : c; }

}  // namespace

// --- Point3 -----------------------------------------------------------------

void Point3::Init(const Point2& p) { Init(p.x, p.y, 0); }
void Point3::Init(const Vecteur2& v) { Init(v.x, v.y, 0); }
void Point3::Init(const XPoint2& p) { Init(TronqueL(p.x), TronqueL(p.y), 0); }
void Point3::Init(const XVecteur2& v) { Init(TronqueL(v.x), TronqueL(v.y), 0); }
void Point3::Init(const XPoint3& p) { Init(TronqueL(p.x), TronqueL(p.y), TronqueL(p.z)); }
void Point3::Init(const XVecteur3& v) { Init(TronqueL(v.x), TronqueL(v.y), TronqueL(v.z)); }

// The products are 32-bit, so weight times coordinate must fit: 30000 times 100000 already wraps.
// Weights summing to 0 give the origin.
int32_t Point3::Barycentre(const Point3& p1, int32_t w1, const Point3& p2, int32_t w2)
{
    const int32_t w = SommeL(w1, w2);
    const Point3 a = p1, b = p2;  // either may be this point
    x = QuotientL(SommeL(ProduitL(w2, b.x), ProduitL(w1, a.x)), w);
    y = QuotientL(SommeL(ProduitL(w2, b.y), ProduitL(w1, a.y)), w);
    z = QuotientL(SommeL(ProduitL(w2, b.z), ProduitL(w1, a.z)), w);
    return w;
}

int32_t Point3::Barycentre(const Point3* p, const int32_t* w, int32_t n)
{
    if (n <= 0) {
        SignalerAnomalie(469, __LINE__, kFichier, "Point3");
        return 0;
    }
    if (n == 1) {
        *this = p[0];
        return w[0];
    }
    // The accumulated centre is divided by the running weight at each step, so no partial sum of
    // weights should be 0. Weights 1, -1, 1 reach 0 at the second point, which resets the centre
    // to the origin, and the result is then p[2] alone.
    Point3 acc = p[0];
    int32_t poids = w[0];
    for (int32_t i = 1; i < n; ++i) {
        Point3 r;
        r.Barycentre(acc, poids, p[i], w[i]);
        acc = r;
        poids = SommeL(poids, w[i]);
    }
    *this = acc;
    return poids;
}

// As in the plane, min <= max must hold on each axis beforehand, because a coordinate that lowers
// min is not tested against max.
void Point3::MAJLasso(Point3& min, Point3& max) const
{
    if (min.x > x) min.x = x; else if (x > max.x) max.x = x;
    if (min.y > y) min.y = y; else if (y > max.y) max.y = y;
    if (min.z > z) min.z = z; else if (z > max.z) max.z = z;
}

Point3 Point3::PlusProcheD(const Point3& p1, const Point3& p2) const
{
    return PlusProcheD(p1, p2 - p1);
}


// Foot of the perpendicular from this point to the line through p along v, found where the plane
// through this point normal to v cuts that line. From (3, 4, 0) to the x axis it is (3, 0, 0).
Point3 Point3::PlusProcheD(const Point3& p, const Vecteur3& v) const
{
    // A null v makes the plane report its own anomaly and answer its origin.
    return LPlan(*this, v).Intersection(p, v);
}

Point3 Point3::PlusProche(const Point3& p, const Vecteur3& v) const
{
    const LPlan plan(*this, v);
    // The foot is used only when the plane answers kCA for p. Any other answer returns p itself.
    if (plan.Voir(p) == kCA) return plan.Intersection(p, v);
    return p;
}

bool Point3::EstEntreL(const Point3& a, const Point3& b) const
{
    // Tested first so that a point close to either end is accepted before the plane can reject it.
    if (EstProcheDe(a) || EstProcheDe(b)) return true;
    const LPlan plan(*this, a - b);
    const int32_t va = plan.Voir(a);
    const int32_t vb = plan.Voir(b);
    // The ends must get different answers, neither of them kPA. This also rejects a == b, whose
    // difference gives no usable normal. What remains is to check that the crossing lies near this
    // point.
    if (va == kPA || vb == kPA || va == vb) return false;
    return EstProcheDe(plan.IntersectionI(a, b));
}

namespace {

// Differences are taken in double, so distant points do not wrap as they would in 32 bits.
int32_t DistanceTronquee(const Point3& a, const Point3& b)
{
    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    const double dz = static_cast<double>(a.z) - b.z;
    return TronqueL(Sqrt(dx * dx + dy * dy + dz * dz));
}

}  // namespace

Point3 Point3::PlusProche(const Point3& p1, const Point3& p2) const
{
    const Point3 f = PlusProcheD(p1, p2);
    const int32_t l = DistanceTronquee(p1, p2);
    const int32_t a = DistanceTronquee(f, p1);
    const int32_t b = DistanceTronquee(f, p2);
    // The foot lies within the segment when it is no farther from either end than the ends are
    // from each other. Distances are truncated, so a foot less than a unit too far can still pass.
    // For (13, 4, 0) against (0, 0, 0)-(10, 0, 0), the foot is 13 from p1, over 10, so the nearer
    // end p2 is returned. Equal distances give p1.
    if (a <= l && b <= l) return f;
    const int32_t dA = DistanceTronquee(*this, p1);
    const int32_t dB = DistanceTronquee(*this, p2);
    return dA > dB ? p2 : p1;
}

// --- Vecteur3 ---------------------------------------------------------------

void Vecteur3::Init(const Point2& p) { Init(p.x, p.y, 0); }
void Vecteur3::Init(const Vecteur2& v) { Init(v.x, v.y, 0); }
void Vecteur3::Init(const XPoint2& p) { Init(TronqueL(p.x), TronqueL(p.y), 0); }
void Vecteur3::Init(const XVecteur2& v) { Init(TronqueL(v.x), TronqueL(v.y), 0); }
void Vecteur3::Init(const XPoint3& p) { Init(TronqueL(p.x), TronqueL(p.y), TronqueL(p.z)); }
void Vecteur3::Init(const XVecteur3& v) { Init(TronqueL(v.x), TronqueL(v.y), TronqueL(v.z)); }

Vecteur3 Vecteur3::operator^(const Vecteur3& w) const
{
    double cx = ProduitEnCroix(y, w.z, z, w.y);
    double cy = ProduitEnCroix(z, w.x, x, w.z);
    double cz = ProduitEnCroix(x, w.y, y, w.x);
    const double g = Max(Abs(cx), Abs(cy), Abs(cz));
    constexpr double kBorne = 1073741820.0;
    // Scales all three components by one factor so that the largest fits in 32 bits: 2147483640
    // gives f = 0.5. The direction survives but the length does not, so callers must not take the
    // length as an area.
    if (g > kBorne) {
        const double f = kBorne / g;
        cx *= f;
        cy *= f;
        cz *= f;
    }
    return Vecteur3(TronqueL(cx), TronqueL(cy), TronqueL(cz));
}

Vecteur3 Vecteur3::operator*(double k) const
{
    return Vecteur3(TronqueL(x * k), TronqueL(y * k), TronqueL(z * k));
}

Vecteur3 Vecteur3::operator/=(double k)
{
    x = TronqueL(x / k);
    y = TronqueL(y / k);
    z = TronqueL(z / k);
    return *this;
}

void Vecteur3::PrdReduit(int32_t n)
{
    // The :: is required, since the member of the same name hides the free function.
    x = ::PrdReduit(x, n);
    y = ::PrdReduit(y, n);
    z = ::PrdReduit(z, n);
}

// The report does not stop the operation. The four scalar forms use consecutive codes, 603 to 606.
Vecteur3 Vecteur3::operator+(int32_t d) const
{
    SignalerAnomalie(603, __LINE__, kFichier, "Vecteur3");
    return Vecteur3(SommeL(x, d), SommeL(y, d), SommeL(z, d));
}

Vecteur3 Vecteur3::operator-(int32_t d) const
{
    SignalerAnomalie(604, __LINE__, kFichier, "Vecteur3");
    return Vecteur3(DiffL(x, d), DiffL(y, d), DiffL(z, d));
}

Vecteur3 Vecteur3::operator+=(int32_t d)
{
    SignalerAnomalie(605, __LINE__, kFichier, "Vecteur3");
    Init(SommeL(x, d), SommeL(y, d), SommeL(z, d));
    return *this;
}

Vecteur3 Vecteur3::operator-=(int32_t d)
{
    SignalerAnomalie(606, __LINE__, kFichier, "Vecteur3");
    Init(DiffL(x, d), DiffL(y, d), DiffL(z, d));
    return *this;
}

Vecteur3& Vecteur3::Normer(int32_t L)
{
    if (EstVide()) return *this;
    if (L == 0) {
        Init();
        return *this;
    }
    // Vecteur2 divides by Norme / L instead. Because truncation follows, exchanging the two forms
    // can move a component by one unit.
    const double f = L / Norme();
    Init(TronqueL(x * f), TronqueL(y * f), TronqueL(z * f));
    return *this;
}

Vecteur3& Vecteur3::Diminuer()
{
    // At least 1, so the divisions below never see a zero divisor.
    const int32_t g = Max(static_cast<int32_t>(1), PGCD(x, y, z));
    Init(QuotientL(x, g), QuotientL(y, g), QuotientL(z, g));
    return *this;
}

Vecteur3& Vecteur3::Allonger(int32_t d)
{
    *this += GetFauxVecteur(d);
    return *this;
}

Vecteur3& Vecteur3::Limiter(int32_t b)
{
    if (b == 0) {
        Init();
        return *this;
    }
    // The largest component sets one divisor for all three: (12, 7, 3) with b = 5 gives e = 11 / 5
    // + 1 = 3 and becomes (4, 2, 1).
    const int64_t m = std::max({Magnitude(x), Magnitude(y), Magnitude(z)});
    const int64_t e = (m - 1) / b + 1;
    if (e > 1) Init(static_cast<int32_t>(x / e), static_cast<int32_t>(y / e), static_cast<int32_t>(z / e));
    return *this;
}

Vecteur3& Vecteur3::Limiter(const Vecteur3& bound)
{
    // Same rule as in the plane, but here the emptied vector is reported, as 493.
    if ((bound.x == 0 && x != 0) || (bound.y == 0 && y != 0) || (bound.z == 0 && z != 0)) {
        SignalerAnomalie(493, __LINE__, kFichier, "Vecteur3");
        Init();
        return *this;
    }
    int64_t e = 1;
    if (bound.x != 0) e = std::max<int64_t>(e, (Magnitude(x) - 1) / Magnitude(bound.x) + 1);
    if (bound.y != 0) e = std::max<int64_t>(e, (Magnitude(y) - 1) / Magnitude(bound.y) + 1);
    if (bound.z != 0) e = std::max<int64_t>(e, (Magnitude(z) - 1) / Magnitude(bound.z) + 1);
    if (e > 1) Init(static_cast<int32_t>(x / e), static_cast<int32_t>(y / e), static_cast<int32_t>(z / e));
    return *this;
}

Vecteur3 Vecteur3::GetOrtho() const
{
    // Both forms have a zero dot product with this vector. The choice on x avoids a null answer:
    // (y, -x, 0) would vanish for a vector along z, while (0, -z, y) is null only if the vector
    // is.
    if (x != 0) return Vecteur3(y, OpposeL(x), 0);
    return Vecteur3(0, OpposeL(z), y);
}

Vecteur3 Vecteur3::DirOrtho(const Vecteur3& w) const
{
    Vecteur3 n = *this ^ w;
    // Parallel inputs give a null cross product, which Normer leaves as it is, so a null result
    // must be expected.
    n.Normer(16384);
    return n;
}

double Vecteur3::Angle(const Vecteur3& w) const
{
    const double l = Norme() * w.Norme();
    if (l == 0.0) return 0.0;
    return std::acos(Max(-1.0, Min(1.0, (*this * w) / l)));
}

bool Vecteur3::EstPresqueOrtho(const Vecteur3& w) const
{
    const double d = Abs(Angle(w)) - kPiSur2;
    return -0.001 < d && d < 0.001;
}

bool Vecteur3::EstParallele(const Vecteur3& w) const
{
    // The three pairs cover the three components of the cross product. One is not enough: (1, 1,
    // 0) and (1, 1, 5) agree in x and y alone.
    return TestEnCroix(x, w.y, w.x, y) && TestEnCroix(y, w.z, w.y, z) && TestEnCroix(z, w.x, w.z, x);
}

bool Vecteur3::EstPetitAngle(const Vecteur3& w, double e) const
{
    const double a = Abs(Angle(w));
    // Measures the distance to the nearest multiple of pi, so opposite vectors count as a small
    // angle: 3.14 gives about -0.0016. With e = 0 the strict test always fails.
    const double d = a - Arrondi(a / kPi) * kPi;
    return -e < d && d < e;
}

bool Vecteur3::EstDeMemeSens(const Vecteur3& w) const
{
    if (EstVide() || w.EstVide()) return true;
    // The largest component of this vector decides, ties going to x, then y.
    const int64_t ax = Magnitude(x), ay = Magnitude(y), az = Magnitude(z);
    if (ax >= ay && ax >= az) return Signe(x) == Signe(w.x);
    if (ay >= az) return Signe(y) == Signe(w.y);
    return Signe(z) == Signe(w.z);
}

// Gives the factor t for which t times v is the projection on v: (6, 0, 0) on (3, 0, 0) gives 18 /
// 9 = 2.
double Vecteur3::GetComposantLineaire(const Vecteur3& v) const
{
    const double l = v.Norme();
    if (l == 0.0) return 0.0;
    return (*this * v) / (l * l);
}

void Vecteur3::GetComposant(const Vecteur3& v, Vecteur3& out) const
{
    // Projects the origin on the plane through the tip of this vector normal to v, which yields
    // the component along v: (3, 4, 0) on (10, 0, 0) gives (3, 0, 0).
    Point3 pointe;
    pointe.Init(*this);
    out.Init(LPlan(pointe, v).Projette(Point3()));
}

// Measures the integer component, so its rounding shows in the factor, unlike a direct call to
// GetComposantLineaire.
double Vecteur3::GetComposant(const Vecteur3& v) const
{
    Vecteur3 out;
    GetComposant(v, out);
    return out.GetComposantLineaire(v);
}

namespace {

// Component along u of v split against the plane through the origin of
// normal n (reduced by its greatest common divisor); u itself when u lies in
// that plane.
Vecteur3 ObliqueL(const Vecteur3& v, const Vecteur3& u, Vecteur3 n)
{
    // Only the ratio t / s uses n, so dividing out a common factor does not alter the result.
    n.Diminuer();
    const double t = v * n;
    const double s = u * n;
    if (s != 0.0) return u * (t / s);
    return u;
}

}  // namespace

void Vecteur3::GetComposant(const Vecteur3& u1, const Vecteur3& u2, Vecteur3& out1,
                            Vecteur3& out2) const
{
    const Vecteur3 n = u1 ^ u2;
    // u2 ^ n is normal to the plane holding u2 and n, so c1 is the share along u1. The rest,
    // including any part outside the plane of u1 and u2, goes to c2: (5, 3, 2) on the x and y axes
    // gives (5, 0, 0) and (0, 3, 2).
    const Vecteur3 c1 = ObliqueL(*this, u1, u2 ^ n);
    const Vecteur3 c2 = *this - c1;
    out1 = c1;
    out2 = c2;
}

void Vecteur3::GetComposant(const Vecteur3& u1, const Vecteur3& u2, const Vecteur3& u3,
                            Vecteur3& out1, Vecteur3& out2, Vecteur3& out3) const
{
    // Each share is measured against the plane of the other two directions. If the three are
    // coplanar, ObliqueL returns u1 and u2 themselves.
    const Vecteur3 c1 = ObliqueL(*this, u1, u2 ^ u3);
    const Vecteur3 c2 = ObliqueL(*this, u2, u3 ^ u1);
    // Takes the truncation left by the first two, so it may not be an exact multiple of u3. The
    // outputs are written last, so they may be the same objects as the inputs.
    const Vecteur3 c3 = *this - c1 - c2;
    out1 = c1;
    out2 = c2;
    out3 = c3;
}
