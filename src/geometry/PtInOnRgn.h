// Where a plane point lies with respect to a polygon of XPoint2 vertices.
//
// The outline runs from each vertex to the next and from the last back to
// the first; a last vertex equal to the first is ignored. The test counts
// crossings on the four half-axes from the point, on the vertices' offsets
// from the point truncated to whole units, and treats a point on an edge or
// a vertex as inside (a vertex less than one unit away in both coordinates
// counts as the point itself).
#pragma once

#include <cstdint>

#include "geometry/PtVecX2.h"

// Box outcode bits of PtOutRgn, and its answer for a point in or on the
// polygon.
enum : uint16_t {
    kRgnXBas = 0x1,
    kRgnXHaut = 0x2,
    kRgnYBas = 0x4,
    kRgnYHaut = 0x8,
    kRgnDedans = 0x10,
};

// True when P lies inside the polygon or on its outline. lo and hi are the
// polygon's bounding box (component-wise minimum and maximum of the
// vertices); a point outside it is outside. An outline of a single point
// (n = 1, or two equal vertices) holds only that point; no vertex at all
// holds nothing.
bool PtInOnRgn(const XPoint2* P, const XPoint2* poly, uint16_t n, const XPoint2* lo,
               const XPoint2* hi);
// The same, with the bounding box computed from the vertices.
bool PtInOnRgn(const XPoint2* P, const XPoint2* poly, uint16_t n);

// The box outcode of P: 0x1 when P.x < lo.x, otherwise 0x2 when P.x > hi.x;
// ORed with 0x4 when P.y < lo.y, otherwise 0x8 when P.y > hi.y. Inside the
// box the answer is 0x10 when PtInOnRgn is true, 0 otherwise.
uint16_t PtOutRgn(const XPoint2* P, const XPoint2* poly, uint16_t n, const XPoint2* lo,
                  const XPoint2* hi);
// The same, with the bounding box computed from the vertices (0 with no
// vertex at all).
uint16_t PtOutRgn(const XPoint2* P, const XPoint2* poly, uint16_t n);
