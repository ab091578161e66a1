/*
 * Computes angles, intersections, distances and local frames for points, lines, circles and
 * planes, first in the plane and then in space. The functions keep no state between calls: they
 * write results through pointers or references, and many return a count or a position code that
 * must be read before the output is used. The integer line versions convert to doubles and share
 * the double solver, and the circle and segment test filters the points found for the whole line.
 * In space, the circle centre and the point-to-line distance are built from intersections of XPlan
 * and XDroite objects.
 */
#include "geometry/Intersection.h"

#include <cmath>

#include "geometry/Droite.h"
#include "geometry/Plan.h"
#include "geometry/Projection.h"
#include "geometry/PtVecBDD.h"
#include "geometry/PtVecL2.h"
#include "geometry/TAngle.h"

namespace {

constexpr double kPi = 3.141592653589793;

double Dist(const XPoint2& a, const XPoint2& b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// A lies on the segment PQ within 0.1: the two distances add up to its
// length.
bool SurSegment(const XPoint2& a, const XPoint2& p, const XPoint2& q)
{
    // The tolerance is on the sum of distances, so it is looser sideways than at the ends. For a
    // segment of length 100, a point midway may be about 2.2 off the line, but one beyond an end
    // only 0.05.
    return std::fabs(Dist(a, p) + Dist(a, q) - Dist(q, p)) <= 0.1;
}

// Whole-number coordinates, truncated toward zero to a 32-bit integer.
XPoint2 Tronque(double x, double y)
{
    return XPoint2(TronqueEntier32(x), TronqueEntier32(y));
}

bool DansEntier32(double v)
{
    // The open bounds sit one past each 32-bit limit because truncation goes toward zero:
    // 2147483647.9 still becomes 2147483647. NaN fails both comparisons and is refused.
    return v > -2147483649.0 && v < 2147483648.0;
}

double Borne(double v, double lo, double hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

bool EstNul(const XVecteur3& v)
{
    // The comparison is exact, so a tiny but non-zero vector does not count as null.
    return v.x == 0.0 && v.y == 0.0 && v.z == 0.0;
}

}  // namespace

// --- angles ---------------------------------------------------------------

int16_t Angle(const XPoint2* A, const XPoint2* B, const XPoint2* C, double* out)
{
    // Gives the signed angle at B from BA to BC, counter-clockwise positive, from the sine and
    // cosine of the two vectors. If A or C coincides with B, it returns -1 and leaves *out unset.
    const double ux = A->x - B->x, uy = A->y - B->y;
    const double vx = C->x - B->x, vy = C->y - B->y;
    const double n = std::sqrt((ux * ux + uy * uy) * (vx * vx + vy * vy));
    if (n == 0.0) return -1;
    const double s = (ux * vy - uy * vx) / n;
    const double c = (ux * vx + uy * vy) / n;
    if (c != 0.0) {
        // atan only covers -pi/2 to pi/2, so a negative cosine needs a half turn added or removed.
        // BA = (1, 0) and BC = (-1, 1) give t = -pi/4 and a positive sine, hence 3pi/4.
        const double t = std::atan(s / c);
        if (c > 0.0)
            *out = t;
        else
            *out = s >= 0.0 ? t + kPi : t - kPi;
    } else if (s > 0.0) {
        *out = kPi / 2.0;
    } else if (s < 0.0) {
        *out = -kPi / 2.0;
    } else {
        *out = 0.0;  // both vanish only by underflow of tiny vectors
    }
    return 0;
}

int16_t Angle2Pt(const XPoint2* P, const XPoint2* Q, double* out)
{
    // A helper point to the right of P turns the three-point angle into the direction of PQ from
    // the x axis. Its distance of 999 cancels in the division by the lengths. Coincident P and Q
    // give -1.
    const XPoint2 A(P->x + 999.0, P->y);
    return Angle(&A, P, Q, out);
}

TAngle Angle3Pt(const XPoint2* A, const XPoint2* B, const XPoint2* C)
{
    const double ux = A->x - B->x, uy = A->y - B->y;
    const double vx = C->x - B->x, vy = C->y - B->y;
    // A point that coincides with B is given direction 0, so this version has no failure result,
    // unlike Angle.
    const double a = (ux == 0.0 && uy == 0.0) ? 0.0 : std::atan2(uy, ux);
    const double c = (vx == 0.0 && vy == 0.0) ? 0.0 : std::atan2(vy, vx);
    TAngle t;
    // The raw difference can exceed a half turn: directions -3pi/4 and 3pi/4 give 3pi/2.
    t.SetAngleRadian(c - a, -kPi);
    return t;
}

TAngle Angle3Pt(const XPoint3* A, const XPoint3* B, const XPoint3* C)
{
    const XVecteur3 u = *A - *B;
    const XVecteur3 v = *C - *B;
    const XVecteur3 n = u ^ v;
    // Aligned points define no plane to measure in, so the angle is set directly to 0 or 180
    // degrees.
    if (EstNul(n)) {
        TAngle t;
        if (u.EstDeMemeSens(v))
            t.SetAngleRadian(0.0);
        else
            t.SetAngleDegres(180.0);
        return t;
    }
    // The projection service is optional. When there is one, the points are projected along n and
    // measured in the plane; otherwise the angle comes straight from the two vectors.
    if (ServiceProjection* service = GetServiceProjection()) {
        const XPoint3 pts[3] = {*A, *B, *C};
        XPoint2 q[3];
        service->ProjetteAxo(n, *B, pts, q, 3);
        return Angle3Pt(&q[0], &q[1], &q[2]);
    }
    // Seen along n, BA turns counter-clockwise onto BC by the unsigned angle
    // of the two vectors.
    TAngle t;
    t.SetAngleRadian(Angle(u, v), -kPi);
    return t;
}

TAngle Angle3Pt(const XPoint3* A, const XPoint3* B, const XPoint3* C, const XVecteur3* ref)
{
    TAngle t = Angle3Pt(A, B, C);
    // The normal follows the order of A, B and C, so the sign has to come from ref. With BA along
    // x and BC along y the normal is +z: a ref of +z keeps the angle, a ref of -z negates it.
    const XVecteur3 n = (*A - *B) ^ (*C - *B);
    if (!n.EstDeMemeSens(*ref)) t = -t;
    return t;
}

// --- lines and circles in the plane ----------------------------------------

int16_t IntDroit(const XPoint2* P1, const XPoint2* P2, double A, double B, double C, XPoint2* out)
{
    // Writes the line P1P2 as dy x + dxn y = K and solves it with A x + B y = C by determinants.
    // For (0, 0)-(10, 0) and x = 5, dxn is -10 and det is 10, which gives (5, 0) and a return of
    // 1.
    const double dy = P2->y - P1->y;
    const double dxn = P1->x - P2->x;
    const double K = dy * P1->x + dxn * P1->y;
    const double p = dy * B;
    const double q = A * dxn;
    double r;
    // r is the ratio of the two slopes, inverted when q is too small to divide by. Slopes within
    // about 1 % of each other, such as 1 and 1.005, count as parallel. The 0.01 limits on p, q and
    // det are absolute, so they also depend on the size of the coefficients.
    if (std::fabs(q) < 0.01) {
        if (std::fabs(p) < 0.01) return kIntDroitAucune;
        r = q / p;
    } else {
        r = p / q;
    }
    if (std::fabs(1.0 - r) <= 0.01) return kIntDroitAucune;  // parallel
    const double det = p - q;
    if (std::fabs(det) < 0.01) return kIntDroitAucune;
    const double x = (B * K - C * dxn) / det;
    const double y = (dy * C - A * K) / det;
    // Written as negated ranges so that NaN is refused as well. *out is set only past this point,
    // and it is set even when the crossing lies outside the segment.
    if (!(x > -1e20 && x < 1e20) || !(y > -1e20 && y < 1e20)) return kIntDroitAucune;
    *out = XPoint2(x, y);
    return SurSegment(*out, *P1, *P2) ? 1 : 0;
}

int16_t IntDroit(const XPoint2* P1, const XPoint2* P2, const XPoint2* Q1, const XPoint2* Q2,
                 XPoint2* out)
{
    const double A = Q2->y - Q1->y;
    const double B = Q1->x - Q2->x;
    const double C = Q1->x * A + Q1->y * B;
    int16_t r = IntDroit(P1, P2, A, B, C, out);
    // The no-intersection code must leave before 10 is added. The other results are 0 for neither
    // segment, 1 for P only, 10 for Q only and 11 for both.
    if (r == kIntDroitAucune) return r;
    if (SurSegment(*out, *Q1, *Q2)) r += 10;
    return r;
}

int16_t IntDroit(const Point2* P1, const Point2* P2, double A, double B, double C, Point2* out)
{
    const XPoint2 p1(P1->x, P1->y);
    const XPoint2 p2(P2->x, P2->y);
    XPoint2 i;
    const int16_t r = IntDroit(&p1, &p2, A, B, C, &i);
    if (r == kIntDroitAucune) return r;
    // Checked before truncation, because a crossing of nearly parallel lines can lie far outside
    // the 32-bit range. *out is then left untouched.
    if (!DansEntier32(i.x) || !DansEntier32(i.y)) return kIntDroitAucune;
    out->x = TronqueEntier32(i.x);
    out->y = TronqueEntier32(i.y);
    return r;
}

int16_t IntDroit(const Point2* P1, const Point2* P2, const Point2* Q1, const Point2* Q2,
                 Point2* out)
{
    // The subtraction is done in 64 bits because the difference of two 32-bit coordinates can need
    // 33.
    const double A = static_cast<double>(static_cast<int64_t>(Q2->y) - Q1->y);
    const double B = static_cast<double>(static_cast<int64_t>(Q1->x) - Q2->x);
    const double C = Q1->x * A + Q1->y * B;
    int16_t r = IntDroit(P1, P2, A, B, C, out);
    if (r == kIntDroitAucune) return r;
    // This test uses the truncated point, whereas the test on P1P2 used the point before
    // truncation.
    const XPoint2 i(out->x, out->y);
    if (SurSegment(i, XPoint2(Q1->x, Q1->y), XPoint2(Q2->x, Q2->y))) r += 10;
    return r;
}

int16_t IntersectionCercleDroite(const XPoint2* A, const XPoint2* B, const XPoint2* centre,
                                 double r, XPoint2* out)
{
    const double cx = centre->x, cy = centre->y;
    // Puts y = m x + k into the circle equation, which leaves w x² - 2h x + ... = 0 with D as its
    // reduced discriminant. For radius 5 about the origin and the line y = 3, D is 16 and the
    // points are (4, 3) and (-4, 3), larger x first. Near-vertical lines go to the branch below,
    // where no slope is needed.
    if (std::fabs(B->x - A->x) > 1e-6) {
        const double m = (B->y - A->y) / (B->x - A->x);
        const double k = A->y - A->x * m;
        const double h = cx + m * cy - m * k;
        const double w = 1.0 + m * m;
        const double D = h * h - w * (cx * cx + cy * cy + k * k - 2.0 * k * cy - r * r);
        bool tangente = D == 0.0;
        if (D < 0.0) {
            // A line that narrowly misses still counts as tangent. DisPtDroite returns whole
            // numbers, so with r = 5 the line y = 6.5 has distance 6 and is accepted, giving (0,
            // 6). A radius that is not whole can never match here.
            const double d = DisPtDroite(A, B, centre);
            if (d != r && d != r + 1.0) return 0;
            tangente = true;
        }
        if (tangente) {
            const double x = h / w;
            out[0] = Tronque(x, m * x + k);
            return 1;
        }
        const double x1 = (h + std::sqrt(D)) / w;
        const double x2 = (h - std::sqrt(D)) / w;
        out[0] = Tronque(x1, m * x1 + k);
        out[1] = Tronque(x2, m * x2 + k);
        return 2;
    }
    // Vertical line x = A.x.
    const double e = cx - A->x;
    if (std::fabs(e) > r) return 0;
    if (r == std::fabs(e)) {
        out[0] = Tronque(A->x, cy);
        return 1;
    }
    const double t = std::sqrt(r * r - e * e);
    out[0] = Tronque(A->x, cy + t);
    out[1] = Tronque(A->x, cy - t);
    return 2;
}

int16_t IntersectionCercleSegment(const XPoint2* A, const XPoint2* B, const XPoint2* centre,
                                  double r, XPoint2* out)
{
    XPoint2 points[2];
    const int16_t n = IntersectionCercleDroite(A, B, centre, r, points);
    const double x0 = A->x < B->x ? A->x : B->x;
    const double x1 = A->x < B->x ? B->x : A->x;
    const double y0 = A->y < B->y ? A->y : B->y;
    const double y1 = A->y < B->y ? B->y : A->y;
    int16_t k = 0;
    for (int16_t i = 0; i < n; ++i) {
        const XPoint2& p = points[i];
        // The points already lie on the line, so comparing them with the box around AB is enough;
        // ends are included. They were truncated beforehand, so one slightly past an end may still
        // be kept.
        if (p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1) out[k++] = p;
    }
    return k;
}

int16_t IntersectionCercleCercle(const XPoint2* c1, double r1, const XPoint2* c2, double r2,
                                 XPoint2* out)
{
    const XPoint2* C1 = c1;
    const XPoint2* C2 = c2;
    double R = r1, rho = r2;
    // The larger circle becomes C1, so that R - rho is not negative. The order of the two output
    // points therefore depends on which radius is larger.
    if (r2 > r1) {
        C1 = c2;
        C2 = c1;
        R = r2;
        rho = r1;
    }
    if (C1->x == C2->x && C1->y == C2->y) return 0;
    const double e = Dist(*C1, *C2);
    // No crossing when one circle lies inside the other or they are too far apart. Concentric
    // circles, identical ones included, have already returned 0.
    if (R - rho > e || e > R + rho) return 0;
    double theta;
    if (Angle2Pt(C1, C2, &theta) != 0) return 0;
    if (e == R + rho) {
        out[0] = XPoint2(C1->x + R * std::cos(theta), C1->y + R * std::sin(theta));
        return 1;
    }
    // Rounding can carry the cosine just past 1 at a tangency.
    const double alpha = std::acos(Borne(((R * R - rho * rho) + e * e) * 0.5 / e / R, -1.0, 1.0));
    out[0] = XPoint2(C1->x + R * std::cos(theta + alpha), C1->y + R * std::sin(theta + alpha));
    out[1] = XPoint2(C1->x + R * std::cos(theta - alpha), C1->y + R * std::sin(theta - alpha));
    return 2;
}

double DisPtDroite(const XPoint2* A, const XPoint2* B, const XPoint2* P)
{
    const double ux = B->x - A->x, uy = B->y - A->y;
    const double vx = P->x - A->x, vy = P->y - A->y;
    const double l = std::sqrt(ux * ux + uy * uy);
    // Distances are cut to whole numbers, 5.9 to 5, and the tangent test in
    // IntersectionCercleDroite relies on this. Coincident A and B give the distance to A.
    if (l == 0.0) return std::trunc(std::sqrt(vx * vx + vy * vy));
    return std::trunc(std::fabs(ux * vy - uy * vx) / l);
}

// --- space -------------------------------------------------------------------

void EquationPlan(const XPoint3* P1, const XPoint3* P2, const XPoint3* P3, double* a, double* b,
                  double* c, double* d)
{
    // The plane is a x + b y + c z = d, with d on the right-hand side and the normal not reduced
    // to unit length. Aligned points make all four values 0.
    const XVecteur3 n = (*P2 - *P1) ^ (*P3 - *P1);
    *a = n.x;
    *b = n.y;
    *c = n.z;
    *d = n.x * P3->x + n.y * P3->y + n.z * P3->z;
}

int16_t IntersectionDroitePlan(const XPoint3* P1, const XPoint3* P2, const XPoint3* Q1,
                               const XPoint3* Q2, const XPoint3* Q3, XPoint3* out)
{
    double a, b, c, d;
    EquationPlan(Q1, Q2, Q3, &a, &b, &c, &d);
    // v points from P2 to P1, so t is 0 at P1 and -1 at P2. With P1 at z = 10, P2 at z = 0 and the
    // plane z = 4, t is -0.6, which is between. P1 itself counts as its own side, and so does P2.
    const XVecteur3 v = *P1 - *P2;
    const double den = a * v.x + b * v.y + c * v.z;
    // Also taken when the line lies in the plane or when Q1, Q2 and Q3 are aligned; *out is not
    // written.
    if (den == 0.0) return kDroitePlanParallele;
    const double t = (d - a * P1->x - b * P1->y - c * P1->z) / den;
    *out = XPoint3(P1->x + t * v.x, P1->y + t * v.y, P1->z + t * v.z);
    if (t >= 0.0) return kDroitePlanCoteP1;
    if (t > -1.0) return kDroitePlanEntre;
    return kDroitePlanCoteP2;
}

int16_t IntersectionCercleCercle(const XPoint3& c1, double r1, const XVecteur3& n,
                                 const XPoint3& c2, double r2, XPoint3* out)
{
    const XPoint3* C1 = &c1;
    const XPoint3* C2 = &c2;
    double R = r1, rho = r2;
    if (r2 > r1) {
        C1 = &c2;
        C2 = &c1;
        R = r2;
        rho = r1;
    }
    if (*C1 == *C2) return 0;
    const double g = Distance(*C1, *C2);
    if (R - rho - g > 1e-5 || g - (R + rho) > 1e-5) return 0;
    // u and w are perpendicular axes of length R in the plane of the circles, so a cosine and sine
    // mix of them stays on the circle around C1. n must be normal to that plane, but its length
    // does not matter.
    XVecteur3 u = *C2 - *C1;
    XVecteur3 w = n ^ u;
    u.Normer(R);
    w.Normer(R);
    if (g == R + rho || g == R - rho) {
        out[0] = *C1 + u;
        return 1;
    }
    // Radii 5 and 3 at distance 8 give exactly 1. A distance a little over 8, still within the
    // 1e-5 tolerance, gives more than 1, for which acos has no value.
    const double cosinus = (R * R - rho * rho + g * g) * 0.5 / g / R;
    if (!(cosinus < 1.0)) {
        // Tangent within the tolerance: the one point on the line of the
        // centres.
        out[0] = *C1 + u;
        return 1;
    }
    const double alpha = std::acos(cosinus < -1.0 ? -1.0 : cosinus);
    const double ca = std::cos(alpha), sa = std::sin(alpha);
    out[0] = *C1 + u * ca + w * sa;
    out[1] = *C1 + u * ca - w * sa;
    return 2;
}

bool CentreCercle3Pt(const XPoint3* A, const XPoint3* B, const XPoint3* C, XPoint3* out)
{
    // Points equally far from A, B and C form the line where the bisecting planes of AB and BC
    // meet; the centre is where that line crosses the plane of the three points. Aligned points
    // make the bisecting planes parallel, so the line is empty.
    XPlan plan;
    plan.Init(*A, *B, *C);
    XPlan mediateur1;
    mediateur1.Init(Milieu(*A, *B), *B - *A);
    XPlan mediateur2;
    mediateur2.Init(Milieu(*B, *C), *C - *B);
    XDroite axe;
    axe.Init(mediateur1, mediateur2);
    if (axe.EstVide()) return false;  // aligned points
    return axe.Intersection(plan, *out);
}

int16_t EncombrementCercle(const XPoint3* A, const XPoint3* B, const XPoint3* C, XPoint3* lo,
                           XPoint3* hi)
{
    XPoint3 centre;
    if (!CentreCercle3Pt(A, B, C, &centre)) {
        // Aligned points: no circle, the box of the three points.
        *lo = XPoint3(std::fmin(A->x, std::fmin(B->x, C->x)), std::fmin(A->y, std::fmin(B->y, C->y)),
                      std::fmin(A->z, std::fmin(B->z, C->z)));
        *hi = XPoint3(std::fmax(A->x, std::fmax(B->x, C->x)), std::fmax(A->y, std::fmax(B->y, C->y)),
                      std::fmax(A->z, std::fmax(B->z, C->z)));
        return 0;
    }
    // The circle of radius r and unit normal n reaches r sqrt(1 - n_i^2)
    // from its centre along axis i.
    const double r = Distance(centre, *A);
    // A circle of radius 5 with its normal along z gives a half-size of (5, 5, 0). The box is that
    // of the whole circle, not of the arc from A to C. The fmax calls keep rounding in n from
    // putting a negative number under the root.
    XVecteur3 n = (*B - *A) ^ (*C - *A);
    n.Normer(1.0);
    const XVecteur3 e(r * std::sqrt(std::fmax(0.0, 1.0 - n.x * n.x)),
                      r * std::sqrt(std::fmax(0.0, 1.0 - n.y * n.y)),
                      r * std::sqrt(std::fmax(0.0, 1.0 - n.z * n.z)));
    *lo = centre - e;
    *hi = centre + e;
    return 0;
}

double DisPtPlan(const XPoint3* P1, const XPoint3* P2, const XPoint3* P3, const XPoint3* Q)
{
    const XVecteur3 n = (*P2 - *P1) ^ (*P2 - *P3);
    // Aligned points define no plane and answer 0, the same as a point lying on the plane.
    if (EstNul(n)) return 0.0;
    XPlan plan;
    plan.Init(*P2, n);
    return Distance(*Q, plan.Intersection(*Q, n));
}

double DisPtDroite(const XPoint3* A, const XPoint3* B, const XPoint3* P)
{
    // Without this the plane below would get a null normal. The foot of the perpendicular is found
    // where the plane through P, normal to AB, cuts the line. Unlike the version for plane points,
    // the result is not truncated.
    if (*A == *B) return Distance(*P, *A);
    XPlan plan;
    plan.Init(*P, *B - *A);
    XDroite droite;
    droite.Init(*A, *B);
    XPoint3 pied;
    if (!droite.Intersection(plan, pied)) return Distance(*P, *A);
    return Distance(*P, pied);
}

void GetRepere(const XVecteur3& n, XVecteur3& X, XVecteur3& Y, XVecteur3& Z)
{
    // X is made horizontal and perpendicular to n, and Y completes the frame: n = (1, 0, 0) gives
    // X = (0, 1, 0) and Y = (0, 0, 1). For a vertical n the cross product vanishes and the world
    // axes are returned, so Z points up even when n points down.
    XVecteur3 N = n;
    N.Normer(1.0);
    X = XVecteur3(1.0, 0.0, 0.0);
    Y = XVecteur3(0.0, 1.0, 0.0);
    Z = XVecteur3(0.0, 0.0, 1.0);
    XVecteur3 d = XVecteur3(0.0, 0.0, 1.0) ^ N;
    if (d.Norme() < 1e-5) return;  // vertical, upward or downward
    X = d;
    X.Normer(1.0);
    Z = N;
    Y = Z ^ X;
    Y.Normer(1.0);
}

void GetRepereACAD(const XVecteur3& n, XVecteur3& X, XVecteur3& Y, XVecteur3& Z)
{
    // The helper axis W switches to y when n is close to vertical, which keeps W ^ n away from
    // zero. The threshold is compared with raw components, so n should have unit length. Unlike
    // GetRepere, Z follows n even downward: (0, 0, -1) gives X = (-1, 0, 0) and Y = (0, 1, 0). n
    // is read again after X and Y are written, so it must not be the same object as either.
    const double seuil = 1.0 / 64.0;
    const XVecteur3 W = (std::fabs(n.x) < seuil && std::fabs(n.y) < seuil)
                            ? XVecteur3(0.0, 1.0, 0.0)
                            : XVecteur3(0.0, 0.0, 1.0);
    X = W ^ n;
    X.Normer(1.0);
    Y = n ^ X;
    Y.Normer(1.0);
    Z = n;
    Z.Normer(1.0);
}
