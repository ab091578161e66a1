// Change of frame between the integer 2D coordinates of a plane and integer
// 3D points, built from three points.
#pragma once

#include <cstdint>

#include "geometry/PtVecL3.h"
#include "geometry/TMatrice3.h"

class Point2;

class TChangementRepere {
public:
    // The inverse of the passage matrix.
    TMatrice3 inverse;
    // Rows: the unit first axis U, second axis V and normal W of the plane.
    TMatrice3 passage;
    // The plane's origin.
    Point3 origin;

    // The frame with origin O, first axis towards A, in the plane of O, A
    // and B: U, V, W orthonormal and right-handed. Answers 0, or 1 when A = O
    // or when O, A and B are aligned (the fields written so far keep their
    // new values).
    int16_t InitMatricePassage(const Point3* O, const Point3* A, const Point3* B);
    // out = arrondit(p.x U + p.y V) + origin, per coordinate.
    void Passage2DVers3D(const Point2* p, Point3* out) const;
    // The plane coordinates of p: (p - origin) times the inverse, each
    // rounded with arrondit.
    void Passage3DVers2D(const Point3* p, Point2* out) const;
};
