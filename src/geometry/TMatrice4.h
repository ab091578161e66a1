// 4x4 affine transforms of doubles: moving, rotating, mirroring and scaling
// elements, placing accessories, the axonometric projection of a view and the
// extrusion frame of imported entities.
//
// Points are column vectors: x' = m00 x + m01 y + m02 z + m03, and so on; the
// translation lies in column 3 and row 3 is (0, 0, 0, 1) for every matrix the
// class builds. The operations named Init... overwrite the matrix; those
// named Set... (but SetRot) multiply it on the right by a new transform
// (this = this x M), so the Set... called last is the first applied to
// points.
#pragma once

#include <cstdint>

#include "geometry/PtVecX3.h"

class Point2;
class Point3;
class TAngle;
class Parallelepipede;

// The matrix tolerance; never changed at run time.
extern const double gToleranceMath;

class TMatrice4 {
public:
    // Row by row: m[row][column].
    double m[4][4];

    // The identity.
    TMatrice4();

    // Operations that overwrite the matrix.
    void Identite();
    void InitMatrice4(const double (*a)[4]);
    void InitMatrice4(const TMatrice4* o);
    // The local frame (X, Y, Z, O) to world: columns X, Y, Z and O, the axes
    // used as they are.
    void InitMatrice4(const XVecteur3* X, const XVecteur3* Y, const XVecteur3* Z,
                      const XPoint3* O);
    void InitTranslate(double tx, double ty, double tz);
    void InitScale(double sx, double sy, double sz);
    void InitHomothetie(double sx, double sy, double sz) { InitScale(sx, sy, sz); }
    void InitRotX(const TAngle* a);
    void InitRotY(const TAngle* a);
    // Counter-clockwise seen from +Z.
    void InitRotZ(const TAngle* a);
    // The arbitrary-axis frame of an extrusion direction (threshold 1/64), in
    // the 3x3 block only; row 3 and column 3 are kept.
    void InitAcadExtru(const XVecteur3* n);
    // Mirror in the plane through P with normal n.
    void InitSymetriePlan(const XPoint3* P, const XVecteur3* n);

    // Operations that compose: this = this x M.
    void ProdMat(const TMatrice4* M);
    void SetTranslate(double tx, double ty, double tz);
    void SetScale(double sx, double sy, double sz);
    void SetHomothetie(double sx, double sy, double sz) { SetScale(sx, sy, sz); }
    void SetRotX(const TAngle* a);
    void SetRotY(const TAngle* a);
    void SetRotZ(const TAngle* a);
    void SetSymetriePlan(const XPoint3* P, const XVecteur3* n);
    void SetAcadExtru(double nx, double ny, double nz);

    // Replaces the matrix by the rotation of angle a about the line through
    // P along axis, counter-clockwise seen from the tip of the axis. Returns
    // 0, or -1 with the identity when the axis is shorter than
    // gToleranceMath. An axis within 1e-5 of X is taken as exactly X.
    int16_t SetRot(const XPoint3* P, const XVecteur3* axis, const TAngle* a);
    int16_t SetRot(const XPoint3& P, const XVecteur3& axis, const TAngle& a);

    // Transforms of points, in place; all return 0.
    int16_t Transforme(XPoint3* pts, uint32_t n) const;
    // Integer points: the results truncated toward zero.
    int16_t Transforme(Point3* pts, uint32_t n) const;
    // 2D points taken in the plane z = 0, truncated toward zero.
    int16_t Transforme(Point2* pts, uint32_t n) const;
    // The box of the eight transformed corners (it grows under rotation).
    int16_t Transforme(Parallelepipede& box) const;
    // Projective transform with division by the fourth coordinate, in the
    // same column-vector convention as Transforme: w = m30 x + m31 y + m32 z
    // + m33. A point whose w is 0 is left unchanged and the answer is -1;
    // otherwise 0.
    int16_t TransformeHomogene(XPoint3* pts, uint32_t n) const;

    // True when the 16 entries are bit for bit those of the identity.
    bool IsIdentite() const;
    // Every entry below gToleranceMath in absolute value becomes +0.0.
    void Normalise();
};
