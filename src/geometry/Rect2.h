// Axis-aligned rectangles of doubles: the window of a view, zoom rectangles,
// clipping and the print frame.
//
// Bounds are inclusive. A rectangle is not normalised on every change: only
// the operations that say so order their bounds. A rectangle is empty when
// its width or its height is exactly 0; an inverted one (min above max) is
// not empty by that test.
#pragma once

#include "geometry/PtVecX2.h"

class Rect2 {
public:
    double xMin = 0.0;
    double yMin = 0.0;
    double xMax = 0.0;
    double yMax = 0.0;

    Rect2() = default;

    // The rectangle with corners P and Q, ordered.
    void IRect2(const XPoint2* P, const XPoint2* Q);
    // Grows the rectangle to hold P, each bound tested on its own.
    void AddPnt2(const XPoint2* P);
    // Widens each bound by R's, unless R is empty. This rectangle is not
    // tested: an all-zero rectangle that receives R keeps the origin.
    void AddRect2(const Rect2* R);
    // The bounds of A and B together; no emptiness test.
    void UnionRect2(const Rect2* A, const Rect2* B);
    // The common part of A and B; disjoint rectangles give an inverted
    // result, which callers test themselves.
    void SectRect2(const Rect2* A, const Rect2* B);
    void Move(double dx, double dy);
    // Moves each bound inward by dx and dy (outward when negative); a
    // minimum that passes its maximum collapses onto the maximum.
    void InsetRect2(double dx, double dy);
    bool Pnt2In(const XPoint2* P) const;
    bool Pnt2Out(const XPoint2* P) const;
    bool IsEmpty() const;

    bool operator==(const Rect2& r) const;
    bool operator!=(const Rect2& r) const { return !(*this == r); }
};

// The twin of Rect2 with its own operation names.
class XRect2 {
public:
    double xMin = 0.0;
    double yMin = 0.0;
    double xMax = 0.0;
    double yMax = 0.0;

    XRect2() = default;

    void IXRect2(const XPoint2* P, const XPoint2* Q);
    void AddXPoint2(const XPoint2* P);
    void AddXRect2(const XRect2* R);
    void UnionXRect2(const XRect2* A, const XRect2* B);
    void SectXRect2(const XRect2* A, const XRect2* B);
    void Move(double dx, double dy);
    bool XPoint2In(const XPoint2* P) const;
    bool XPoint2Out(const XPoint2* P) const;
    bool IsEmpty() const;

    bool operator==(const XRect2& r) const;
    bool operator!=(const XRect2& r) const { return !(*this == r); }
};
