// Free functions of the geometry kernel that answer one question each: where
// two lines, a line and a circle, two circles, or a line and a plane meet;
// how far a point lies from a line or a plane; what angle three points make;
// which frame belongs to a normal.
//
// They are stateless and report no anomaly: failures are result codes, and
// output points are not written when there is no result. The rounding of
// numbers (`round`, `modulo`, `arrondit`) is in Arrondi.h.
#pragma once

#include <cstdint>

#include "geometry/Arrondi.h"
#include "geometry/PtVecX2.h"
#include "geometry/PtVecX3.h"

class Point2;
class TAngle;

// --- angles ---------------------------------------------------------------

// The angle at B from BA to BC, counter-clockwise, in (-pi, pi], written to
// out. Answers 0, or -1 with out untouched when A = B or C = B.
int16_t Angle(const XPoint2* A, const XPoint2* B, const XPoint2* C, double* out);
// The direction angle of Q - P from the +x axis, in (-pi, pi]; -1 when
// P = Q.
int16_t Angle2Pt(const XPoint2* P, const XPoint2* Q, double* out);
// The angle at B from BA to BC, in [-pi, pi) (a TAngle of min -pi).
TAngle Angle3Pt(const XPoint2* A, const XPoint2* B, const XPoint2* C);
// The angle at B between BA and BC measured in the points' own plane, in
// [0, pi]: 0 or 180 degrees for aligned points, otherwise the angle of the
// three points projected along their normal (A - B) x (C - B) by the views'
// parallel projection (Projection.h). Until the views library installs its
// projection service, the same angle is taken from the two vectors.
TAngle Angle3Pt(const XPoint3* A, const XPoint3* B, const XPoint3* C);
// The previous angle, negated (into [0, 2 pi)) when the normal
// (A - B) x (C - B) is not of the same sense as ref: the counter-clockwise
// angle from BA to BC seen from the side ref points to.
TAngle Angle3Pt(const XPoint3* A, const XPoint3* B, const XPoint3* C, const XVecteur3* ref);

// --- lines and circles in the plane ----------------------------------------

// Result of IntDroit when the lines do not meet (parallel, or the point is
// beyond +-1e20).
inline constexpr int16_t kIntDroitAucune = 99;

// The line P1P2 and the line A x + B y = C: 99 when they do not meet;
// otherwise out is written and the answer is 1 when the point lies on the
// segment P1P2 within 0.1, else 0.
int16_t IntDroit(const XPoint2* P1, const XPoint2* P2, double A, double B, double C, XPoint2* out);
// The lines P1P2 and Q1Q2: 99 when they do not meet; otherwise 0, plus 1
// when the point lies on the segment P1P2, plus 10 when it lies on Q1Q2.
int16_t IntDroit(const XPoint2* P1, const XPoint2* P2, const XPoint2* Q1, const XPoint2* Q2,
                 XPoint2* out);
// The same on integer points; the intersection is truncated toward zero. An
// intersection beyond the 32-bit range counts as none (99).
int16_t IntDroit(const Point2* P1, const Point2* P2, double A, double B, double C, Point2* out);
int16_t IntDroit(const Point2* P1, const Point2* P2, const Point2* Q1, const Point2* Q2,
                 Point2* out);

// The 0, 1 or 2 points where the line AB meets the circle, written to out[0]
// and out[1] with whole-number coordinates (truncated toward zero). A line
// whose truncated distance to the centre is r or r + 1 counts as tangent.
int16_t IntersectionCercleDroite(const XPoint2* A, const XPoint2* B, const XPoint2* centre,
                                 double r, XPoint2* out);
// Those points of IntersectionCercleDroite that lie in the box of A and B,
// bounds included, packed into out; answers how many.
int16_t IntersectionCercleSegment(const XPoint2* A, const XPoint2* B, const XPoint2* centre,
                                  double r, XPoint2* out);
// The 0, 1 or 2 points where two circles of the plane meet.
int16_t IntersectionCercleCercle(const XPoint2* c1, double r1, const XPoint2* c2, double r2,
                                 XPoint2* out);
// The distance from P to the line AB, truncated toward zero to a whole
// number; the distance to A when A = B.
double DisPtDroite(const XPoint2* A, const XPoint2* B, const XPoint2* P);

// --- space -------------------------------------------------------------------

// The plane through three points as a x + b y + c z = d, with
// (a, b, c) = (P2 - P1) x (P3 - P1) and d = (a, b, c) . P3.
void EquationPlan(const XPoint3* P1, const XPoint3* P2, const XPoint3* P3, double* a, double* b,
                  double* c, double* d);

// Codes of IntersectionDroitePlan.
enum : int16_t {
    kDroitePlanParallele = 0,  // no point; out not written
    kDroitePlanCoteP1 = 1,     // at P1 or beyond it, away from P2
    kDroitePlanEntre = 2,      // strictly between P1 and P2
    kDroitePlanCoteP2 = 3,     // at P2 or beyond it
};
// Where the line P1P2 meets the plane through Q1, Q2, Q3.
int16_t IntersectionDroitePlan(const XPoint3* P1, const XPoint3* P2, const XPoint3* Q1,
                               const XPoint3* Q2, const XPoint3* Q3, XPoint3* out);

// The 0, 1 or 2 points where two circles of a common plane with normal n
// meet, with a tolerance of 1e-5 on the distance of the centres. Circles
// tangent within that tolerance give their one tangent point.
int16_t IntersectionCercleCercle(const XPoint3& c1, double r1, const XVecteur3& n,
                                 const XPoint3& c2, double r2, XPoint3* out);

// The centre of the circle through three points; false when they are
// aligned.
bool CentreCercle3Pt(const XPoint3* A, const XPoint3* B, const XPoint3* C, XPoint3* out);
// The bounding box of the full circle through A, B, C, written to lo and
// hi; the box of the three points when they are aligned. Answers 0.
int16_t EncombrementCercle(const XPoint3* A, const XPoint3* B, const XPoint3* C, XPoint3* lo,
                           XPoint3* hi);

// The distance from Q to the plane through P1, P2, P3; 0 when the three
// points are aligned (a plane through them then passes through Q).
double DisPtPlan(const XPoint3* P1, const XPoint3* P2, const XPoint3* P3, const XPoint3* Q);
// The distance from P to the line AB; the distance to A when A = B.
double DisPtDroite(const XPoint3* A, const XPoint3* B, const XPoint3* P);

// A right-handed unit frame whose Z is n brought to length 1; the world axes
// when n is vertical (upward or downward) or null.
void GetRepere(const XVecteur3& n, XVecteur3& X, XVecteur3& Y, XVecteur3& Z);
// The frame of the DXF arbitrary-axis algorithm for the unit normal n
// (threshold 1/64).
void GetRepereACAD(const XVecteur3& n, XVecteur3& X, XVecteur3& Y, XVecteur3& Z);
