// Contours rebuilt from their construction histories: polylines,
// rectangles, rounded rectangles, regular polygons, ellipses, faces between
// two segments and parts cut out of another contour. Every construction
// writes exactly one run of points, and only when that run fits in the
// record's room with the history behind it; otherwise it answers -1 and the
// contour stays as it was.
#include <cmath>
#include <vector>

#include "database/BaseDD.h"
#include "database/Historique.h"
#include "elements/Contour.h"
#include "elements/Segment3.h"
#include "geometry/Plan.h"
#include "geometry/PtVecBDD.h"

namespace {

constexpr double kPi = 3.141592653589793;

// The element named by constrained point n's first identifier; null when
// the point, the identifier or the element is missing.
ElemBase* ElementDe(Historique* h, uint32_t n, BaseDD* base) {
    // The point number is checked before the history is asked for it, and an identifier of 0
    // counts as no element. The callers therefore have only a null result to test.
    PntC* p = nullptr;
    if (n > h->GetNbPntC() || h->GetPntCPtr(&p, n) != 0 || p == nullptr || base == nullptr || p->GetId1() == 0)
        return nullptr;
    return base->GetElem(p->GetId1());
}

// A null vector comes back unchanged, since it has no direction to scale.
XVecteur3 Unitaire(XVecteur3 v) {
    if (!v.EstVide())
        v.Normer(1.0);
    return v;
}

// A count read from a real parameter: truncated; -1 when it cannot be a
// count of points a run holds.
int32_t Compte(double x) {
    // The negated test also catches NaN, which fails both comparisons, and the bounds keep the
    // cast to int32_t in range. 6.9 gives 6, while -3.0 gives 0 rather than -1, so callers must
    // cope with a count of zero.
    const double t = std::trunc(x);
    if (!(t > -1e9 && t < 1e9))
        return -1;
    return t <= 0.0 ? 0 : int32_t(t);
}

}  // namespace

// Paired function numbers share one construction. An unknown number answers -1 and leaves the
// contour untouched.
int16_t Contour::ExecuteHisto(Historique* h) {
    switch (h->GetNumFonction()) {
    case kPolyligne:
    case kPolyligneBis: return FCrCont(h);
    case kRectangle:
    case kRectangleBis: return FCrContR(h);
    case kRectangleArrondi:
    case kRectangleArrondiBis: return FCrContR2(h);
    case kPolygone:
    case kPolygoneBis: return FCrContPoly(h);
    case kEllipse:
    case kEllipseBis: return FCrContEllipse(h);
    case kDeuxSegments: return FCrCont2Seg(h);
    case kCoupe2: return FCoupeContour2(h);
    default: return -1;
    }
}

int16_t Contour::FCrCont(Historique* h) {
    const uint32_t n = h->GetNbPntC();
    // A count above 32767 is passed as 32768, so the cast to int32_t cannot turn negative and the
    // int16_t header count below is never asked to hold more than it can.
    if (n < 2 || !PlacePour(int32_t(n > uint32_t(INT16_MAX) ? uint32_t(INT16_MAX) + 1 : n), h))
        return -1;
    // Two points enclose no area, so the closed, filled and face flags go. With three or more
    // points the flags stay as they were.
    if (n == 2) {
        FlagOFF(kFerme | kRempli | kFace);
        FlagON(kTrace);
    }
    // The array is emptied first because AddNewType and AddPt append at its end; the header must
    // go in before its points.
    fLongueur = 0;
    AddNewType(kPoints, int16_t(n));
    int16_t code = 0;
    for (uint32_t k = 1; k <= n; ++k) {
        XPoint3 p(0.0, 0.0, 0.0);
        code = h->GetPt(&p, k, fBase);
        AddPt(p);
    }
    CouvrirTableau(h);
    NormaleDesPoints();
    Modified();
    CalculEncombrement();
    return code;
}

namespace {

// The corners, the normal and the axes of a rectangle history.
struct Rectangle {
    // Middle of the diagonal AB.
    XPoint3 C;
    // Half the diagonal, pointing from B to A, so C + H is A.
    XVecteur3 H;
    XVecteur3 X;
    XVecteur3 Y;
    XVecteur3 N;
    int16_t code = 0;
};

// Constrained point 1 gives the normal, 2 and 3 the opposite corners, and an optional 4 the
// direction of X. Without the fourth, both axes come from the plane through A.
Rectangle LireRectangle(Historique* h, BaseDD* base) {
    Rectangle r;
    XPoint3 A(0.0, 0.0, 0.0), B(0.0, 0.0, 0.0);
    r.code |= h->GetVec(&r.N, 1);
    r.code |= h->GetPt(&A, 2, base);
    r.code |= h->GetPt(&B, 3, base);
    if (h->GetNbPntC() >= 4) {
        XVecteur3 x;
        h->GetVec(&x, 4);
        r.X = Unitaire(x);
        r.Y = Unitaire(r.N) ^ r.X;
    } else {
        XVecteur3 z;
        XPlan(A, r.N).GetVecDirH(r.X, r.Y, z);
    }
    r.C = XPoint3((A.x + B.x) / 2.0, (A.y + B.y) / 2.0, (A.z + B.z) / 2.0);
    r.H = (A - B) * 0.5;
    return r;
}

}  // namespace

int16_t Contour::FCrContR(Historique* h) {
    if (!PlacePour(4, h))
        return -1;
    const Rectangle r = LireRectangle(h, fBase);
    fNormal = r.N;
    // The half diagonal is split along the two axes. With A (0,0,0), B (4,2,0) and axes along x
    // and y, C is (2,1,0), a is (-2,0,0) and b is (0,-1,0), so the corners run (0,0,0), (4,0,0),
    // (4,2,0), (0,2,0).
    const XVecteur3 a = r.X * (r.X * r.H);
    const XVecteur3 b = r.Y * (r.Y * r.H);
    const XPoint3 pts[4] = {r.C + a + b, r.C - a + b, r.C - a - b, r.C + a - b};
    EcrireRun(pts, 4, h);
    Modified();
    CalculEncombrement();
    return r.code;
}

int16_t Contour::FCrContR2(Historique* h) {
    // Four quarter arcs of seven points each.
    if (!PlacePour(28, h))
        return -1;
    const Rectangle r = LireRectangle(h, fBase);
    double rayon = 0.0;
    int16_t code = r.code | h->GetParam(&rayon, 1);
    fNormal = r.N;
    // Distances from the centre to the arc centres: a half side of 5 with radius 2 gives 3. Below,
    // a negative distance becomes 0, so the arc centres never cross the middle.
    const double la = std::fabs(r.X * r.H) - rayon;
    const double lb = std::fabs(r.Y * r.H) - rayon;
    const XVecteur3 a = r.X * (la > 0.0 ? la : 0.0);
    const XVecteur3 b = r.Y * (lb > 0.0 ? lb : 0.0);
    const XVecteur3 gX = r.X * rayon;
    const XVecteur3 gY = r.Y * rayon;
    XPoint3 pts[28];
    for (int i = 0; i < 7; ++i) {
        // Steps of 15 degrees from 0 to 90. Each block of seven turns the previous corner's arc by
        // a quarter turn, so the end of one arc and the start of the next bound a straight side.
        const double t = double(i) * kPi / 12.0;
        const double c = std::cos(t), s = std::sin(t);
        pts[i] = r.C + a + b + gX * c + gY * s;
        pts[7 + i] = r.C - a + b + gY * c - gX * s;
        pts[14 + i] = r.C - a - b - gX * c - gY * s;
        pts[21 + i] = r.C + a - b - gY * c + gX * s;
    }
    EcrireRun(pts, 28, h);
    Modified();
    CalculEncombrement();
    return code;
}

int16_t Contour::FCrContPoly(Historique* h) {
    XVecteur3 N;
    XPoint3 C(0.0, 0.0, 0.0), V(0.0, 0.0, 0.0);
    double cotes = 0.0;
    int16_t code = h->GetVec(&N, 1);
    code |= h->GetPt(&C, 2, fBase);
    code |= h->GetPt(&V, 3, fBase);
    code |= h->GetParam(&cotes, 1);
    const int32_t n = Compte(cotes);
    XVecteur3 u = V - C;
    const double R = u.Norme();
    // A count the record cannot hold is refused like a zero radius.
    if (R == 0.0 || n < 0 || !PlacePour(n, h))
        return -1;
    fNormal = N;
    u.Normer(1.0);
    // u has length 1 here so that w does too; both are then stretched to R. V is the first vertex,
    // and with four sides the others are C + w, C - u and C - w.
    XVecteur3 w = Unitaire(N) ^ u;
    u.Normer(R);
    w = w * R;
    std::vector<XPoint3> pts(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const double t = 2.0 * kPi * double(i) / double(n);
        pts[size_t(i)] = C + u * std::cos(t) + w * std::sin(t);
    }
    EcrireRun(pts.data(), n, h);
    Modified();
    CalculEncombrement();
    return code;
}

int16_t Contour::FCrContEllipse(Historique* h) {
    XVecteur3 N;
    XPoint3 C(0.0, 0.0, 0.0), E(0.0, 0.0, 0.0), Q(0.0, 0.0, 0.0);
    double nombre = 0.0;
    int16_t code = h->GetVec(&N, 1);
    code |= h->GetPt(&C, 2, fBase);
    code |= h->GetPt(&E, 3, fBase);
    code |= h->GetPt(&Q, 4, fBase);
    code |= h->GetParam(&nombre, 1);
    const int32_t n = Compte(nombre);
    XVecteur3 u = E - C;
    const double R1 = u.Norme();
    if (R1 == 0.0)
        return -1;
    u.Normer(1.0);
    XVecteur3 w = Unitaire(N) ^ u;
    // Only the part of Q - C along w counts, so Q need not lie on that axis. With C at the origin,
    // E (5,0,0), N along z and Q (1,3,0), R2 is 3. A negative R2 reverses the direction of travel.
    const double R2 = w * (Q - C);
    if (R2 == 0.0 || n < 0 || !PlacePour(n, h))
        return -1;
    fNormal = N;
    u.Normer(R1);
    w = w * R2;
    std::vector<XPoint3> pts(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const double t = 2.0 * kPi * double(i) / double(n);
        pts[size_t(i)] = C + u * std::cos(t) + w * std::sin(t);
    }
    EcrireRun(pts.data(), n, h);
    Modified();
    CalculEncombrement();
    return code;
}

int16_t Contour::FCrCont2Seg(Historique* h) {
    ElemBase* e1 = ElementDe(h, 1, fBase);
    ElemBase* e2 = ElementDe(h, 2, fBase);
    // Only segments give the face its sides.
    if (e1 == nullptr || e2 == nullptr || e1->GetType() != ElemType::kSegment3 ||
        e2->GetType() != ElemType::kSegment3 || !PlacePour(4, h))
        return -1;
    auto* s1 = static_cast<Segment3*>(e1);
    auto* s2 = static_cast<Segment3*>(e2);
    const XPoint3 P1 = s1->GetPt1(), P2 = s1->GetPt2();
    const XPoint3 Q1 = s2->GetPt1(), Q2 = s2->GetPt2();
    XPoint3 pts[4] = {P1, P2, Q2, Q1};
    // Joining the segments end to end can cross the outline. For P1 (0,0), P2 (4,0), Q1 (4,3), Q2
    // (0,3) the first order crosses itself, and swapping the last two points gives a plain
    // rectangle.
    if (EstPapillon(P1, P2, Q2, Q1)) {
        pts[2] = Q1;
        pts[3] = Q2;
    }
    EcrireRun(pts, 4, h);
    FlagON(kFerme | kRempli | kFace);
    FlagOFF(kTrace);
    NormaleDesPoints();
    Modified();
    CalculEncombrement();
    return 0;
}

int16_t Contour::FCoupeContour2(Historique* h) {
    ElemBase* e = ElementDe(h, 1, fBase);
    // Only the low byte of the type is compared, so codes differing in their higher bits pass too;
    // the cast below relies on this test.
    if (e == nullptr || (e->GetType() & 0xFF) != 0x0B)
        return -1;
    auto* source = static_cast<Contour*>(e);
    double ds = 0.0, de = 0.0;
    h->GetParam(&ds, 1);
    h->GetParam(&de, 2);
    const int64_t T = source->GetNbPt();
    // Indices outside the source, or a run longer than the record holds,
    // are refused before anything is written.
    if (!(ds >= 0.0 && de >= 0.0 && ds < double(T) && de < double(T)))
        return -1;
    const int64_t s = int64_t(ds), fin = int64_t(de);
    // Both ends are included, and the run wraps past the last point when s is not before fin. With
    // T = 10, 2 to 5 gives 4 points, and 8 to 1 also gives 4: 8, 9, 0, 1. Equal indices give T + 1
    // points, the whole outline back to its start.
    const int64_t n = s < fin ? fin - s + 1 : T - (s - fin) + 1;
    if (n < 1 || n > INT16_MAX || !PlacePour(int32_t(n), h))
        return -1;
    std::vector<XPoint3> pts(static_cast<size_t>(n));
    int16_t code = 0;
    for (int64_t i = 0; i < n; ++i) {
        const int64_t k = (s + i) % T;
        code = source->GetPt(&pts[size_t(i)], uint32_t(k));
    }
    EcrireRun(pts.data(), int32_t(n), h);
    NormaleDesPoints();
    Modified();
    CalculEncombrement();
    return code;
}
