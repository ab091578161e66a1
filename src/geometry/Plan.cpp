/*
 * Represents a plane by an origin point and a normal that need not be of unit length, and builds,
 * turns, shifts, intersects and projects with it. The product of the plane and a point is a signed
 * value: its sign tells the side, positive for kVI and negative for kCA, and dividing it by the
 * normal's length gives a distance. A null normal marks an empty plane, which several methods
 * handle apart. The near tests share the static fEcart, so InitEcart should run before them.
 */
#include "geometry/Plan.h"

#include <cmath>

#include "geometry/Anomalie.h"
#include "geometry/Droite.h"
#include "geometry/PtVecBDD.h"
#include "geometry/PtVecL3.h"
#include "geometry/Triedre.h"

namespace {

// Anomalies of the double plane are filed under this source name.
constexpr const char* kFichier = "PlanLX";
constexpr const char* kClasse = "XPlan";

// Side of a value: the dead band of ±0.001 around 0.
inline int16_t SensDe(double x)
{
    // Sens passes a value that is not divided by the normal's length, so the band's width in space
    // depends on that length: with a normal of length 10 it covers points within 0.0001 of the
    // plane.
    return static_cast<int16_t>(Signe(x));
}

}  // namespace

// While this is 0, the near tests that use it accept only a distance of exactly 0.
double XPlan::fEcart = 0.0;

void XPlan::InitEcart(double ecart)
{
    // A negative tolerance falls back to 1.0, whereas 0 is kept as an exact setting.
    fEcart = ecart < 0.0 ? 1.0 : ecart;
}

// --- access and basic changes ---

XPlan::XPlan(const XPoint3& P, const XVecteur3& N) { Init(P, N); }

XPlan::XPlan(const XPoint3& P1, const XPoint3& P2, const XPoint3& P3) { Init(P1, P2, P3); }

void XPlan::Init(const XPlan& autre)
{
    fOrigine = autre.fOrigine;
    fNormal = autre.fNormal;
}

void XPlan::Init(const XPoint3& P, const XVecteur3& N)
{
    fOrigine = P;
    fNormal = N;
    fNormal.Diminuer();
}

// Only the normal is cleared, which is enough for EstVide; fOrigine keeps its former value.
void XPlan::Init() { fNormal = XVecteur3(0.0, 0.0, 0.0); }

void XPlan::Optimiser() { fNormal.Diminuer(); }

void XPlan::Normer() { fNormal.Normer(1.0); }

// Exchanges the two sides while the plane stays in place.
void XPlan::Inverser() { fNormal = -fNormal; }

bool XPlan::EstVide() const { return fNormal.EstVide(); }

// --- construction ---

void XPlan::Init(const XPoint3& P, const XVecteur3& u, const XVecteur3& w)
{
    fOrigine = P;
    // The order of u and w decides the positive side: (1, 0, 0) and (0, 1, 0) give (0, 0, 1), and
    // exchanging them gives the opposite. Parallel vectors give a null normal, hence an empty
    // plane.
    fNormal = u ^ w;
    fNormal.Diminuer();
}

void XPlan::Init(const XPoint3& P1, const XPoint3& P2, const XPoint3& P3)
{
    Init(P1, P2 - P1, P3 - P1);
}

void XPlan::Init(const XPoint3* pts) { Init(pts[0], pts[1], pts[2]); }

void XPlan::Init(const XPoint3& P1, const XPoint3& P2, const XVecteur3& v)
{
    Init(P1, P2 - P1, v);
}

void XPlan::Init(const XPoint3& P, const XDroite& d)
{
    // A point P lying on the line makes both in-plane vectors parallel and leaves the plane empty.
    Init(P, d.fPoint, d.fDir);
}

void XPlan::Init(const XPoint3& P, const XDroiteInfinie& d)
{
    Init(P, d.fPoint, d.fDir);
}

void XPlan::InitOrtho(const XPoint3& P, const XDroite& d) { Init(P, d.fDir); }

void XPlan::InitOrtho(const XPoint3& P, const XDroiteInfinie& d) { Init(P, d.fDir); }

void XPlan::Init(const XPoint3* pts, int32_t n)
{
    fOrigine = ::Milieu(pts, n);
    fNormal = ::GetNormal(pts, n);
}

void XPlan::Init4(const XPoint3* pts) { Init4(pts[0], pts[1], pts[2], pts[3]); }

void XPlan::Init4(const XPoint3& P1, const XPoint3& P2, const XPoint3& P3, const XPoint3& P4)
{
    Init(P1, P2, P3);
    // Aligned or repeated corners can empty the first triple. If P2 equals P3 the first two
    // attempts fail and P3, P4, P1 settles it. The triples follow the same cyclic order, so a
    // convex contour keeps its orientation.
    if (EstVide()) Init(P2, P3, P4);
    if (EstVide()) Init(P3, P4, P1);
}

void XPlan::Init(const XPoint3& P1, const XPoint3& P2, const XPoint3& P3, const XPoint3&)
{
    Init(P1, P2, P3);
    // The fourth point takes no part in the plane; Init4 is the form that falls back on it.
    SignalerAnomalie(438, 1370, kFichier, kClasse);
}

// Pushes the plane so that none of the corners lies on its '__CA' side, each
// corner tested against the plane as moved by the previous ones.
void XPlan::InitOriente(const XPoint3* coins, int32_t n)
{
    // One pass is enough: moving the origin to a corner of negative value raises the value of
    // every other point by the same amount, so corners already accepted cannot fall back to the
    // negative side.
    for (int32_t i = 0; i < n; ++i) AjusterVI(coins[i]);
}

void XPlan::Init(const XPoint3* pts, int32_t n, const XPoint3& ref, int32_t voulu)
{
    // Fewer than three corners make no plane: never read past the array.
    if (n < 3) {
        Init();
        return;
    }
    Init(pts[0], pts[1], pts[2]);
    // Turning must come before InitOriente. Flipping afterwards would put the corners just brought
    // to the positive side on the negative one.
    if (Voir(ref) != voulu) Inverser();
    InitOriente(pts, n);
}

// Passes a fixed count, so pts must hold four points.
void XPlan::Init(const XPoint3* pts, const XPoint3& ref, int32_t voulu) { Init(pts, 4, ref, voulu); }

void XPlan::Init(const XPoint3& P1, const XPoint3& P2, const XPoint3& P3, const XPoint3& P4,
                 const XPoint3& ref, int32_t voulu)
{
    const XPoint3 coins[4] = {P1, P2, P3, P4};
    Init(coins, 4, ref, voulu);
}

void XPlan::InitVI(const XPoint3* pts, int32_t n, const XPoint3& ref)
{
    if (n < 3) {
        Init();
        return;
    }
    Init(pts[0], pts[1], pts[2]);
    MakeVisi(ref);
    InitOriente(pts, n);
}

void XPlan::InitVI(const XPoint3* pts, const XPoint3& ref) { InitVI(pts, 4, ref); }

void XPlan::InitVI(const XPoint3& P1, const XPoint3& P2, const XPoint3& P3, const XPoint3& P4,
                   const XPoint3& ref)
{
    const XPoint3 coins[4] = {P1, P2, P3, P4};
    InitVI(coins, 4, ref);
}

void XPlan::InitCA(const XPoint3* pts, int32_t n, const XPoint3& ref)
{
    if (n < 3) {
        Init();
        return;
    }
    Init(pts[0], pts[1], pts[2]);
    MakeCach(ref);
    // The corners are pushed towards the positive side here too, as in InitVI; only the side
    // wanted for ref differs.
    InitOriente(pts, n);
}

void XPlan::InitCA(const XPoint3* pts, const XPoint3& ref) { InitCA(pts, 4, ref); }

void XPlan::InitCA(const XPoint3& P1, const XPoint3& P2, const XPoint3& P3, const XPoint3& P4,
                   const XPoint3& ref)
{
    const XPoint3 coins[4] = {P1, P2, P3, P4};
    InitCA(coins, 4, ref);
}

// --- sides ---

int16_t XPlan::Sens(const XPoint3& P) const { return SensDe(*this * P); }

// The origin plays no part for a vector: the sign tells whether w runs with the normal or against
// it.
int16_t XPlan::Sens(const XVecteur3& w) const { return SensDe(w * fNormal); }

bool XPlan::IntersecteS(const XPoint3& A, const XPoint3& B) const
{
    const int16_t a = Sens(A);
    const int16_t b = Sens(B);
    // An end inside the dead band has side 0 and does not count as crossing.
    return a != 0 && b != 0 && a != b;
}

bool XPlan::Intersecte(const XPoint3& A, const XPoint3& B) const
{
    // Concerns the infinite line through A and B: two points on the same side still give true
    // unless the line is parallel to the plane.
    return (A - B) * fNormal != 0.0;
}

// --- turning ---

void XPlan::Orienter(int16_t sens, int32_t voulu)
{
    // A side of 0, or one that already matches, leaves the normal as it is.
    if ((sens > 0 && voulu == kCA) || (sens < 0 && voulu == kVI)) Inverser();
}

void XPlan::MakeVisi(int16_t sens)
{
    if (sens < 0) Inverser();
}

void XPlan::MakeCach(int16_t sens)
{
    if (sens > 0) Inverser();
}

// --- shifting ---

void XPlan::Ecarter(double d)
{
    // Working on a copy lets the shift have length d without changing the length of fNormal.
    XVecteur3 v = fNormal;
    v.Normer(d);
    fOrigine = fOrigine + v;
}

void XPlan::AjusterVI(const XPoint3& P)
{
    // With the plane z = 0 and normal (0, 0, 1), a point at z = -3 moves the plane to z = -3 and
    // then has value 0. Points in the dead band move nothing.
    if (Sens(P) == -1) fOrigine = P;
}

void XPlan::AjusterVI(const Point3& P)
{
    XPoint3 x;
    x.Init(P);
    AjusterVI(x);
}

void XPlan::AjusterCA(const XPoint3& P)
{
    if (Sens(P) >= 0) {
        fOrigine = P;
        // Going through P alone would leave it at side 0. With a unit normal, a point at z = 2
        // puts the plane at z = 2.01, so its value is -0.01, beyond the dead band.
        Ecarter(0.01);
    }
}

void XPlan::AjusterCA(const Point3& P)
{
    XPoint3 x;
    x.Init(P);
    AjusterCA(x);
}

// --- distances ---

double XPlan::DistanceAlgebrique(const XPoint3& P) const
{
    // A null normal would mean dividing by zero, so an anomaly is filed and 0 answered.
    if (fNormal.EstVide()) {
        SignalerAnomalie(865, 1804, kFichier, kClasse);
        return 0.0;
    }
    return (*this * P) / fNormal.Norme();
}

double XPlan::Distance(const XPoint3& P) const
{
    if (fNormal.EstVide()) {
        SignalerAnomalie(864, 1792, kFichier, kClasse);
        return 0.0;
    }
    return std::fabs(*this * P) / fNormal.Norme();
}

// Distance answers 0 for an empty plane, so the point is then accepted; check EstVide first where
// that matters.
bool XPlan::ContientPresque(const XPoint3& P) const { return Distance(P) <= fEcart; }

bool XPlan::ContientPresqueC(const XPoint3& P) const { return Distance(P) <= 2.0 * fEcart; }

bool XPlan::ContientPresque(int32_t n, const XPoint3* pts) const
{
    // Stops at the first point too far away; an n of 0 or less gives true.
    for (int32_t i = 0; i < n; ++i) {
        if (!ContientPresque(pts[i])) return false;
    }
    return true;
}

bool XPlan::EstConfondu(const XPlan& autre) const
{
    // Opposite normals also pass, so two coincident planes may still disagree about which side is
    // positive.
    return (fNormal ^ autre.fNormal).EstVide() && Sens(autre.fOrigine) == 0;
}

bool XPlan::EstPresqueConfondu(const XPlan& autre) const
{
    return fNormal.EstPresqueParallele(autre.fNormal) && Distance(autre.fOrigine) <= fEcart;
}

// --- directions (a vector is parallel to the plane when orthogonal to the normal) ---

bool XPlan::EstParallele(const XVecteur3& w) const { return w * fNormal == 0.0; }

bool XPlan::EstOrtho(const XVecteur3& w) const { return (w ^ fNormal).EstVide(); }

bool XPlan::EstPresqueParallele(const XVecteur3& w) const { return w.EstPresqueOrtho(fNormal); }

bool XPlan::EstPresqueOrtho(const XVecteur3& w) const { return w.EstPresqueParallele(fNormal); }

// Between two planes the normals are compared directly, without the exchange of parallel and
// orthogonal that a vector needs.
bool XPlan::EstParallele(const XPlan& q) const { return (fNormal ^ q.fNormal).EstVide(); }

bool XPlan::EstOrtho(const XPlan& q) const { return fNormal * q.fNormal == 0.0; }

bool XPlan::EstPresqueParallele(const XPlan& q) const
{
    return fNormal.EstPresqueParallele(q.fNormal);
}

bool XPlan::EstPresqueOrtho(const XPlan& q) const { return fNormal.EstPresqueOrtho(q.fNormal); }

// --- intersections ---

XPoint3 XPlan::IntersectionC(const XPoint3& P, const XVecteur3& w) const
{
    const double wn = w * fNormal;
    // A direction parallel to the plane meets it nowhere: keep P rather than
    // spread infinities.
    if (wn == 0.0) return P;
    // With the plane z = 0, P = (0, 0, 4) and w = (0, 0, -2), the factor is 4 / -2 = -2 and the
    // result is (0, 0, 0). The length of w cancels out.
    return P - w * ((*this * P) / wn);
}

XPoint3 XPlan::Intersection(const XPoint3& P, const XVecteur3& w) const
{
    // Unlike IntersectionC, which quietly gives P back, a parallel direction here files an anomaly
    // and yields the plane's origin.
    if (w * fNormal == 0.0) {
        SignalerAnomalie(440, 2235, kFichier, kClasse);
        return fOrigine;
    }
    return IntersectionC(P, w);
}

XPoint3 XPlan::Intersection(const XPoint3& A, const XPoint3& B) const
{
    return Intersection(A, B - A);
}

XPoint3 XPlan::IntersectionE(const XPoint3& A, const XPoint3& B) const
{
    return IntersectionC(A, B - A);
}

XPoint3 XPlan::IntersectionI(const XPoint3& A, const XPoint3& B) const
{
    return IntersectionC(A, B - A);
}

bool XPlan::IntersecS(const XPoint3& A, const XPoint3& B, XPoint3& out) const
{
    const double a = *this * A;
    const double b = *this * B;
    // Uses exact signs, not the dead band of Sens, so a segment that just touches the plane with
    // one end is accepted.
    if ((a > 0.0 && b > 0.0) || (a < 0.0 && b < 0.0)) return false;
    const double d = b - a;
    // After the test above, equal values mean that both ends are on the plane: there is no single
    // point to give, and out is left untouched.
    if (d == 0.0) return false;
    // Values -1 at A and 3 at B give 1/4, a quarter of the way from A to B.
    out = A + (B - A) * (-a / d);
    return true;
}

bool XPlan::Intersec(const XPoint3& A, const XPoint3& B, XPoint3& out) const
{
    const double a = *this * A;
    const double d = *this * B - a;
    if (d == 0.0) return false;
    // Without a side test the point may fall outside the segment: values 1 and 3 give -1/2, before
    // A.
    out = A + (B - A) * (-a / d);
    return true;
}

// --- projections ---

XPoint3 XPlan::Projette(const XPoint3& P) const
{
    const double nn = fNormal * fNormal;
    // An empty plane has no foot to give: the point stays where it is.
    if (nn == 0.0) return P;
    // Dividing by the squared length makes up for a normal that is not unit. With normal (0, 0, 2)
    // and origin (0, 0, 0), a point at z = 3 has value 6; 6 / 4 times the normal removes exactly
    // 3.
    return P - fNormal * ((*this * P) / nn);
}

// The component of w lying in the plane, that is Projette (origin + w) −
// origin, worked out on w itself: going through the origin would leave the
// rounding of origin + w behind, so that a w along the normal could keep a
// tiny residue pointing either way instead of vanishing.
XVecteur3 XPlan::Projette(const XVecteur3& w) const
{
    const double nn = fNormal * fNormal;
    if (nn == 0.0) return w;
    return w - fNormal * ((w * fNormal) / nn);
}

double XPlan::GetAngle(const XVecteur3& w) const { return Projette(w).Angle(w); }

// --- in-plane axes ---

void XPlan::GetVecDir(XVecteur3& X, XVecteur3& Y) const
{
    const XVecteur3 haut(0.0, 0.0, 1.0);
    // Near the vertical, the horizontal vector built further down would shrink towards zero and
    // lose its direction, so fixed axes are used.
    if (fNormal.EstPresqueParallele(haut)) {
        if (fNormal.z > 0.0) {
            X = XVecteur3(1.0, 0.0, 0.0);
            Y = XVecteur3(0.0, 1.0, 0.0);
        } else {
            X = XVecteur3(-1.0, 0.0, 0.0);
            Y = XVecteur3(0.0, -1.0, 0.0);
        }
        return;
    }
    X = XVecteur3(-fNormal.y, fNormal.x, 0.0);
    if (std::fabs(fNormal.z) > 1e-6) {
        // The z of this product is x² + y² of the normal, so Y climbs whichever way the normal
        // points. The other branch gives the limit for an upright plane.
        Y = fNormal ^ X;
        Y.Normer(1.0);
    } else {
        Y = XVecteur3(0.0, 0.0, 1.0);
    }
    X.Normer(1.0);
}

void XPlan::GetVecDir(XVecteur3& X, XVecteur3& Y, XVecteur3& Z) const
{
    GetVecDir(X, Y);
    // Z is the normal as stored, so unlike X and Y it need not have length 1.
    Z = fNormal;
}

XVecteur3 XPlan::GetX() const
{
    XVecteur3 X, Y;
    GetVecDir(X, Y);
    return X;
}

XVecteur3 XPlan::GetY() const
{
    XVecteur3 X, Y;
    GetVecDir(X, Y);
    return Y;
}

namespace {

// Picks one of two opposite horizontal directions: (-1, 5) and (0, -2) point backwards, while (0,
// 0) does not.
bool PointeEnArriere(const XVecteur3& v) { return v.x < 0.0 || (v.x == 0.0 && v.y < 0.0); }

}  // namespace

void XPlan::GetVecDirH(XVecteur3& X, XVecteur3& Y, XVecteur3& Z) const
{
    GetVecDir(X, Y);
    // The decisions below compare components with exactly zero, so Clean0 has to run before them.
    X.Clean0();
    Y.Clean0();
    Z = X ^ Y;
    if (Z.z > 0.0) return;
    if (Z.z < 0.0) {
        // Two of the three vectors are reversed together, which keeps Z equal to X ^ Y.
        Z = -Z;
        if (PointeEnArriere(X)) X = -X;
        else Y = -Y;
        return;
    }
    // Z is horizontal from here on, so Y decides what is up. Reversals again go in pairs.
    if (Y.z > 0.0) {
        if (PointeEnArriere(X)) {
            X = -X;
            Z = -Z;
        }
    } else if (Y.z < 0.0) {
        Y = -Y;
        if (PointeEnArriere(X)) X = -X;
        else Z = -Z;
    } else {
        const XVecteur3 t = X;
        X = Y;
        Y = t;
    }
}

// --- local coordinates ---
//
// Through the frame of the normal alone (Triedre::Init of one vector): the
// first local coordinate runs along the normal.

XPoint3 XPlan::Extrait(const XPoint3& p) const
{
    Triedre t;
    t.Init(fNormal);
    // Mirrors Converti, which subtracts the origin before changing frame: here the frame is left
    // first and the origin added last.
    return fOrigine + (t.Extrait(p) - XPoint3());
}

XVecteur3 XPlan::Extrait(const XVecteur3& w) const
{
    Triedre t;
    t.Init(fNormal);
    return t.Extrait(w);
}

XPoint3 XPlan::Converti(const XPoint3& P) const
{
    Triedre t;
    t.Init(fNormal);
    // Taking the difference from fOrigine first gives the plane's origin the local coordinates (0,
    // 0, 0).
    const XVecteur3 v = t.Converti(P - fOrigine);
    return XPoint3(v.x, v.y, v.z);
}

XVecteur3 XPlan::Converti(const XVecteur3& w) const
{
    Triedre t;
    t.Init(fNormal);
    return t.Converti(w);
}

// --- point arrays ---

int32_t XPlan::Voir(int32_t n, const XPoint3* pts) const
{
    bool vi = false;
    bool ca = false;
    for (int32_t i = 0; i < n; ++i) {
        const int16_t s = Sens(pts[i]);
        if (s > 0) vi = true;
        else if (s < 0) ca = true;
        // kPA covers more than points on both sides: no points at all, or points that are all in
        // the dead band, also end there.
        if (vi && ca) return kPA;
    }
    if (vi) return kVI;
    if (ca) return kCA;
    return kPA;
}

int32_t XPlan::Cacher(const XPoint3* pts, int32_t n, XPoint3* out, int32_t capacite) const
{
    // Clips the closed contour to the side where Sens is not negative. A square with sides +, +,
    // -, - yields its first two corners and two crossings. A convex contour gains at most one
    // point, so n + 1 slots suffice. out must not overlap pts, since writing can run ahead of
    // reading.
    if (n <= 0) return 0;
    int32_t k = 0;
    const int16_t premier = Sens(pts[0]);
    int16_t si = premier;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t j = i + 1 < n ? i + 1 : 0;
        // The closing edge reuses the side computed for the first corner.
        const int16_t sj = j == 0 ? premier : Sens(pts[j]);
        if (si >= 0) {
            // On -1, out already holds the points written so far.
            if (k >= capacite) return -1;
            out[k++] = pts[i];
        }
        // Strictly opposite sides are required because a corner on the plane is already kept
        // above; accepting 0 here would output it twice.
        if ((si > 0 && sj < 0) || (si < 0 && sj > 0)) {
            if (k >= capacite) return -1;
            out[k++] = IntersectionI(pts[i], pts[j]);
        }
        si = sj;
    }
    return k;
}
