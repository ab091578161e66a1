/*
 * Builds oriented planes from integer points and answers sides, distances, intersections,
 * projections and clipping on them. The initialisers lead to an origin and a reduced normal, and
 * the value of a point against that pair decides its side. Turning only reverses the normal, while
 * shifting only moves the origin, so the two can be combined without disturbing each other.
 * Intersections and point projections compute a scale in doubles and come back to integers in
 * Deplace. Local coordinates are left to a temporary XPlan.
 */
#include "geometry/PlanLX.h"

#include <cmath>

#include "geometry/Anomalie.h"
#include "geometry/LDroite.h"

namespace {

constexpr const char* kFichier = "PlanLX";
constexpr const char* kClasse = "LPlan";

// The exact difference of two coordinates, kept wide so that points far
// apart never wrap around.
inline double Ecart(int32_t a, int32_t b) { return static_cast<double>(a) - static_cast<double>(b); }

// P moved by the vector w scaled by k, each product truncated toward zero
// before it is added; computed wide and held within 32 bits.
inline Point3 Deplace(const Point3& P, double wx, double wy, double wz, double k)
{
    // Truncating the product and not the sum matters for negative moves: 10 moved by −2.5 gives 10
    // − 2 = 8, whereas truncating 7.5 would give 7.
    return Point3(TronqueL(P.x + std::trunc(wx * k)), TronqueL(P.y + std::trunc(wy * k)),
                  TronqueL(P.z + std::trunc(wz * k)));
}

inline Point3 VersPoint3(const XPoint3& p)
{
    Point3 r;
    r.Init(p);
    return r;
}

inline Vecteur3 VersVecteur3(const XVecteur3& v)
{
    Vecteur3 r;
    r.Init(v);
    return r;
}

}  // namespace

int32_t LPlan::fEcart = 0;

// A negative distance would make the nearly-containment tests refuse every point, since Distance
// is never below 0; it is replaced by 1, while 0 is kept.
void LPlan::InitEcart(int32_t ecart) { fEcart = ecart < 0 ? 1 : ecart; }

// --- access and basic changes ---

LPlan::LPlan(const Point3& P, const Vecteur3& N) { Init(P, N); }

LPlan::LPlan(const Point3& P1, const Point3& P2, const Point3& P3) { Init(P1, P2, P3); }

void LPlan::Init(const LPlan& autre)
{
    fOrigine = autre.fOrigine;
    fNormal = autre.fNormal;
}

void LPlan::Init(const Point3& P, const Vecteur3& N)
{
    fOrigine = P;
    fNormal = N;
    // Shortening keeps the direction exact, for example (6, 4, 2) becomes (3, 2, 1), and keeps the
    // later products small.
    fNormal.Diminuer();
}

// Only the normal is cleared and the origin stays. A null normal marks the empty plane, on which
// any point has the value 0 and answers '__PA'.
void LPlan::Init() { fNormal.Init(); }

void LPlan::Optimiser() { fNormal.Diminuer(); }

void LPlan::Inverser() { fNormal = -fNormal; }

// --- construction ---

void LPlan::Init(const Point3& P, const Vecteur3& u, const Vecteur3& w)
{
    fOrigine = P;
    // The order of u and w fixes the visible side: swapping them reverses the normal. Parallel or
    // null vectors leave the plane empty.
    fNormal = u ^ w;
    fNormal.Diminuer();
}

void LPlan::Init(const Point3& P1, const Point3& P2, const Point3& P3)
{
    Init(P1, P2 - P1, P3 - P1);
}

void LPlan::Init(const Point3* pts) { Init(pts[0], pts[1], pts[2]); }

void LPlan::Init(const Point3& P1, const Point3& P2, const Vecteur3& v) { Init(P1, P2 - P1, v); }

void LPlan::Init(const Point3& P, const LDroite& d) { Init(P, d.fPoint, d.fDir); }

void LPlan::Init(const Point3& P, const LDroiteInfinie& d) { Init(P, d.fPoint, d.fDir); }

void LPlan::InitOrtho(const Point3& P, const LDroite& d) { Init(P, d.fDir); }

void LPlan::InitOrtho(const Point3& P, const LDroiteInfinie& d) { Init(P, d.fDir); }

void LPlan::Init4(const Point3* pts) { Init4(pts[0], pts[1], pts[2], pts[3]); }

void LPlan::Init4(const Point3& P1, const Point3& P2, const Point3& P3, const Point3& P4)
{
    // Each further try runs only when the three points before it were aligned or coincident, and
    // it replaces the origin as well. With P2 equal to P3 the first two tries are empty and P3,
    // P4, P1 gives the plane; four aligned points leave it empty.
    Init(P1, P2, P3);
    if (EstVide()) Init(P2, P3, P4);
    if (EstVide()) Init(P3, P4, P1);
}

void LPlan::Init(const Point3& P1, const Point3& P2, const Point3& P3, const Point3& P4)
{
    Init4(P1, P2, P3, P4);
}

void LPlan::Init(const Point3* pts, int32_t n, const Point3& ref, int32_t voulu)
{
    if (n < 3) {
        Init();
        return;
    }
    Init(pts[0], pts[1], pts[2]);
    if (Voir(ref) != voulu) Inverser();
    // The turn has to come first, since it decides which corners count as hidden. Each push moves
    // the plane toward its hidden side only, so corners already accepted stay accepted, and the
    // origin ends on a corner with the lowest value.
    for (int32_t i = 0; i < n; ++i) AjusterVI(pts[i]);
}

void LPlan::Init(const Point3* pts, const Point3& ref, int32_t voulu) { Init(pts, 4, ref, voulu); }

void LPlan::Init(const Point3& P1, const Point3& P2, const Point3& P3, const Point3& P4,
                 const Point3& ref, int32_t voulu)
{
    const Point3 coins[4] = {P1, P2, P3, P4};
    Init(coins, 4, ref, voulu);
}

void LPlan::InitVI(const Point3* pts, int32_t n, const Point3& ref)
{
    if (n < 3) {
        Init();
        return;
    }
    Init(pts[0], pts[1], pts[2]);
    MakeVisi(ref);
    for (int32_t i = 0; i < n; ++i) AjusterVI(pts[i]);
}

void LPlan::InitVI(const Point3* pts, const Point3& ref) { InitVI(pts, 4, ref); }

void LPlan::InitVI(const Point3& P1, const Point3& P2, const Point3& P3, const Point3& P4,
                   const Point3& ref)
{
    const Point3 coins[4] = {P1, P2, P3, P4};
    InitVI(coins, 4, ref);
}

void LPlan::InitCA(const Point3* pts, int32_t n, const Point3& ref)
{
    if (n < 3) {
        Init();
        return;
    }
    Init(pts[0], pts[1], pts[2]);
    MakeCach(ref);
    // The corners are kept off the '__CA' side here too; only ref is turned to it. The side of ref
    // is taken before the pushes and is not tested again.
    for (int32_t i = 0; i < n; ++i) AjusterVI(pts[i]);
}

void LPlan::InitCA(const Point3* pts, const Point3& ref) { InitCA(pts, 4, ref); }

void LPlan::InitCA(const Point3& P1, const Point3& P2, const Point3& P3, const Point3& P4,
                   const Point3& ref)
{
    const Point3 coins[4] = {P1, P2, P3, P4};
    InitCA(coins, 4, ref);
}

// --- products ---

double LPlan::operator*(const Point3& P) const
{
    // The differences are widened before subtracting: from −2000000000 to 2000000000 is
    // 4000000000, which does not fit in 32 bits.
    return Ecart(P.x, fOrigine.x) * fNormal.x + Ecart(P.y, fOrigine.y) * fNormal.y +
           Ecart(P.z, fOrigine.z) * fNormal.z;
}

double LPlan::operator*(int32_t x) const
{
    // The components are widened before their absolute value is taken, because the lowest 32-bit
    // integer has no positive counterpart. For x not below 0, the result bounds how far the value
    // of a point can change when each coordinate moves by at most x.
    const double somme = std::fabs(static_cast<double>(fNormal.x)) +
                         std::fabs(static_cast<double>(fNormal.y)) +
                         std::fabs(static_cast<double>(fNormal.z));
    return x * somme;
}

double LPlan::GetPosDelta(const Vecteur3& h) const
{
    return std::fabs(static_cast<double>(fNormal.x)) * h.x +
           std::fabs(static_cast<double>(fNormal.y)) * h.y +
           std::fabs(static_cast<double>(fNormal.z)) * h.z;
}

bool LPlan::IntersecteS(const Point3& A, const Point3& B) const
{
    const int16_t a = Sens(A);
    const int16_t b = Sens(B);
    // An end lying on the plane does not count as a crossing here, whereas IntersecS accepts it.
    return a != 0 && b != 0 && a != b;
}

bool LPlan::Intersecte(const Point3& A, const Point3& B) const
{
    // Tests the endless line through A and B, not the segment: it only asks that the direction is
    // not parallel to the plane. Equal points give false.
    return Ecart(A.x, B.x) * fNormal.x + Ecart(A.y, B.y) * fNormal.y +
               Ecart(A.z, B.z) * fNormal.z !=
           0.0;
}

// --- turning ---

void LPlan::Orienter(int16_t sens, int32_t voulu)
{
    // A point on the plane (sens 0) gives no side to choose from, so the normal is left as it is;
    // so does a voulu other than '__VI' or '__CA'.
    if ((sens > 0 && voulu == kCA) || (sens < 0 && voulu == kVI)) Inverser();
}

void LPlan::MakeVisi(int16_t sens)
{
    if (sens < 0) Inverser();
}

void LPlan::MakeCach(int16_t sens)
{
    if (sens > 0) Inverser();
}

// --- shifting ---

void LPlan::Ecarter(int32_t d)
{
    // The length is set on a copy, so the stored normal keeps its short exact form.
    Vecteur3 v = fNormal;
    v.Normer(d);
    fOrigine = fOrigine + v;
}

void LPlan::AjusterVI(const Point3& P)
{
    // With the normal unchanged, taking P as origin brings its value to exactly 0, the smallest
    // shift that stops it being hidden.
    if (Sens(P) == -1) fOrigine = P;
}

void LPlan::AjusterVI(const XPoint3& P) { AjusterVI(VersPoint3(P)); }

void LPlan::AjusterCA(const Point3& P)
{
    // A value of 0 is acted on as well, because a point on the plane answers '__PA' and not
    // '__CA'.
    if (Sens(P) >= 0) {
        fOrigine = P;
        Ecarter(1);
    }
}

void LPlan::AjusterCA(const XPoint3& P) { AjusterCA(VersPoint3(P)); }

// --- distances ---

int32_t LPlan::DistanceAlgebrique(const Point3& P) const
{
    // Tested before the division, as a null normal has the length 0.
    if (fNormal.EstVide()) {
        SignalerAnomalie(862, 684, kFichier, kClasse);
        return 0;
    }
    // A result of 0 does not prove containment: with normal (3, 4, 0) and P one unit along x from
    // the origin, the value is 3 and 3 / 5 truncates to 0. Contient tests the value itself.
    return TronqueL((*this * P) / fNormal.Norme());
}

int32_t LPlan::Distance(const Point3& P) const
{
    if (fNormal.EstVide()) {
        SignalerAnomalie(861, 672, kFichier, kClasse);
        return 0;
    }
    return TronqueL(std::fabs(*this * P) / fNormal.Norme());
}

bool LPlan::ContientPresqueC(const Point3& P) const
{
    // Doubled as a real, so that a large fEcart cannot overflow.
    return Distance(P) <= 2.0 * static_cast<double>(fEcart);
}

bool LPlan::ContientPresque(int32_t n, const Point3* pts) const
{
    // An empty list answers true.
    for (int32_t i = 0; i < n; ++i) {
        if (!ContientPresque(pts[i])) return false;
    }
    return true;
}

bool LPlan::EstConfondu(const LPlan& autre) const
{
    // Opposite normals also count, since their cross product is null: the test ignores which side
    // is visible.
    return (fNormal ^ autre.fNormal).EstVide() && Sens(autre.fOrigine) == 0;
}

bool LPlan::EstPresqueConfondu(const LPlan& autre) const
{
    return fNormal.EstPresqueParallele(autre.fNormal) && Distance(autre.fOrigine) <= fEcart;
}

// --- intersections ---

// The point where the line through P along (wx, wy, wz) meets the plane;
// P itself for a direction parallel to the plane. The direction is taken
// wide, so that the difference of two distant points never wraps.
Point3 LPlan::IntersectionLarge(const Point3& P, double wx, double wy, double wz) const
{
    const double wn = wx * fNormal.x + wy * fNormal.y + wz * fNormal.z;
    if (wn == 0.0) return P;
    // Stepping back along the direction by value / wn brings the value to 0. With origin (0, 0,
    // 0), normal (0, 0, 1), P = (0, 0, 10) and direction (3, 0, −4), the scale is −2.5 and the
    // result (7, 0, 0), 7.5 being truncated.
    return Deplace(P, -wx, -wy, -wz, (*this * P) / wn);
}

bool LPlan::ParalleleLarge(double wx, double wy, double wz) const
{
    if (wx * fNormal.x + wy * fNormal.y + wz * fNormal.z != 0.0) return false;
    SignalerAnomalie(437, 1050, kFichier, kClasse);
    return true;
}

Point3 LPlan::IntersectionC(const Point3& P, const Vecteur3& w) const
{
    return IntersectionLarge(P, w.x, w.y, w.z);
}

Point3 LPlan::Intersection(const Point3& P, const Vecteur3& w) const
{
    // A parallel direction is reported and answered with the origin of the plane; IntersectionC
    // returns P silently instead.
    if (ParalleleLarge(w.x, w.y, w.z)) return fOrigine;
    return IntersectionLarge(P, w.x, w.y, w.z);
}

Point3 LPlan::Intersection(const Point3& A, const Point3& B) const
{
    const double wx = Ecart(B.x, A.x), wy = Ecart(B.y, A.y), wz = Ecart(B.z, A.z);
    if (ParalleleLarge(wx, wy, wz)) return fOrigine;
    return IntersectionLarge(A, wx, wy, wz);
}

Point3 LPlan::IntersectionE(const Point3& A, const Point3& B) const
{
    return IntersectionLarge(A, Ecart(B.x, A.x), Ecart(B.y, A.y), Ecart(B.z, A.z));
}

Point3 LPlan::IntersectionI(const Point3& A, const Point3& B) const
{
    return IntersectionLarge(A, Ecart(B.x, A.x), Ecart(B.y, A.y), Ecart(B.z, A.z));
}

bool LPlan::IntersecS(const Point3& A, const Point3& B, Point3& out) const
{
    const double a = *this * A;
    const double b = *this * B;
    // Values of 0 pass, so a segment that touches the plane with one end is accepted. If both ends
    // lie on it, d is 0 and the answer is false, with out untouched.
    if ((a > 0.0 && b > 0.0) || (a < 0.0 && b < 0.0)) return false;
    const double d = b - a;
    if (d == 0.0) return false;
    // The scale lies between 0 and 1: a = 10 and b = −30 give −10 / −40 = 0.25, a quarter of the
    // way from A.
    out = Deplace(A, Ecart(B.x, A.x), Ecart(B.y, A.y), Ecart(B.z, A.z), -a / d);
    return true;
}

bool LPlan::Intersec(const Point3& A, const Point3& B, Point3& out) const
{
    const double a = *this * A;
    const double d = *this * B - a;
    if (d == 0.0) return false;
    // The scale is not bounded here, so the point may fall outside the segment: a = 10 and b = 30
    // give −0.5, before A.
    out = Deplace(A, Ecart(B.x, A.x), Ecart(B.y, A.y), Ecart(B.z, A.z), -a / d);
    return true;
}

// --- projections ---

Point3 LPlan::Projette(const Point3& P) const
{
    const double nn = fNormal * fNormal;
    if (nn == 0.0) return P;
    // Dividing by the squared length makes up for a normal that is not of unit length. With normal
    // (1, 1, 0) and P at (4, 0, 0) from the origin, 4 / 2 = 2 moves P to (2, −2, 0).
    return Deplace(P, -static_cast<double>(fNormal.x), -static_cast<double>(fNormal.y),
                   -static_cast<double>(fNormal.z), (*this * P) / nn);
}

Vecteur3 LPlan::Projette(const Vecteur3& w) const
{
    // The origin is its own projection, so the difference is the in-plane part of w.
    return Projette(fOrigine + w) - fOrigine;
}

double LPlan::GetAngle(const Vecteur3& w) const { return Projette(w).Angle(w); }

// --- in-plane axes ---

void LPlan::GetVecDir(Vecteur3& X, Vecteur3& Y) const
{
    const int32_t a = fNormal.x;
    const int32_t b = fNormal.y;
    const int32_t c = fNormal.z;
    // A normal along z would make the general X below null. A null normal also comes here and
    // gives two null axes.
    if (a == 0 && b == 0) {
        X = Vecteur3(c, 0, 0);
        Y = Vecteur3(0, c, 0);
        return;
    }
    X = Vecteur3(OpposeL(b), a, 0);
    if (c != 0) {
        const double da = a;
        const double db = b;
        // The squares are taken in doubles because they can exceed 32 bits. Truncation may leave Y
        // slightly off the plane: normal (1, 2, 2) gives (−1, −2, 2), whose product with the
        // normal is −1.
        Y = Vecteur3(OpposeL(a), OpposeL(b), TronqueL((da * da + db * db) / c));
    } else {
        Y = Vecteur3(0, 0, 1000);
    }
}

void LPlan::GetVecDir(Vecteur3& X, Vecteur3& Y, Vecteur3& Z) const
{
    GetVecDir(X, Y);
    Z = fNormal;
}

Vecteur3 LPlan::GetX() const
{
    Vecteur3 X, Y;
    GetVecDir(X, Y);
    return X;
}

Vecteur3 LPlan::GetY() const
{
    Vecteur3 X, Y;
    GetVecDir(X, Y);
    return Y;
}

// --- local coordinates, in doubles through the frame of the normal ---

XPlan LPlan::EnDoubles() const
{
    // Rebuilt at each call, so there is no second copy to keep in step with the integer plane.
    XPlan q;
    q.fOrigine.Init(fOrigine);
    q.fNormal.Init(fNormal);
    return q;
}

Point3 LPlan::Extrait(const Point3& p) const
{
    XPoint3 x;
    x.Init(p);
    return VersPoint3(EnDoubles().Extrait(x));
}

Vecteur3 LPlan::Extrait(const Vecteur3& w) const
{
    XVecteur3 x;
    x.Init(w);
    return VersVecteur3(EnDoubles().Extrait(x));
}

Point3 LPlan::Converti(const Point3& P) const
{
    XPoint3 x;
    x.Init(P);
    return VersPoint3(EnDoubles().Converti(x));
}

Vecteur3 LPlan::Converti(const Vecteur3& w) const
{
    XVecteur3 x;
    x.Init(w);
    return VersVecteur3(EnDoubles().Converti(x));
}

// --- point arrays ---

int32_t LPlan::Voir(int32_t n, const Point3* pts) const
{
    bool vi = false;
    bool ca = false;
    for (int32_t i = 0; i < n; ++i) {
        const int16_t s = Sens(pts[i]);
        // Points on the plane are neutral: values 5, 0, 3 answer '__VI'. '__PA' means points on
        // both sides, or none off the plane, which includes an empty list.
        if (s > 0) vi = true;
        else if (s < 0) ca = true;
        if (vi && ca) return kPA;
    }
    if (vi) return kVI;
    if (ca) return kCA;
    return kPA;
}

int32_t LPlan::Cacher(const Point3* pts, int32_t n, Point3* out, int32_t capacite) const
{
    if (n <= 0) return 0;
    int32_t k = 0;
    const int16_t premier = Sens(pts[0]);
    int16_t si = premier;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t j = i + 1 < n ? i + 1 : 0;
        // The closing edge reuses the side of the first point instead of computing it again.
        const int16_t sj = j == 0 ? premier : Sens(pts[j]);
        if (si >= 0) {
            if (k >= capacite) return -1;
            out[k++] = pts[i];
        }
        // Only a strict change of side adds a crossing; a corner on the plane is already kept once
        // by the test above. Sides +, +, −, − give two corners and two crossings, and +, −, +, −
        // gives 2 + 4 = 6, the room that CapaciteCacher(4) grants.
        if ((si > 0 && sj < 0) || (si < 0 && sj > 0)) {
            if (k >= capacite) return -1;
            // Truncation starts from pts[i], so the direction of the edge matters: halfway between
            // x = 0 and x = 5 gives 2 one way and 3 the other.
            out[k++] = IntersectionI(pts[i], pts[j]);
        }
        si = sj;
    }
    return k;
}
