// The points by which the exports write circles and arcs received as three
// points: an arc in the steps of its own element's walk, a full circle in
// 37 points every 10 degrees, the last one the first.
#pragma once

#include <cstdint>

#include "geometry/PtVecX3.h"

namespace kiv::exchange {

inline constexpr int kPointsCercle = 37;

// The arc from a to b through c: point(i) for i = 0 to n.
struct ArcExport {
    ArcExport(const XPoint3& a, const XPoint3& b, const XPoint3& c);
    XPoint3 Point(uint32_t i) const;

    double t0 = 0;
    double dt = 0;
    uint32_t n = 0;
    XPoint3 centre;
    XVecteur3 u;
    XVecteur3 v;
};

// The full circle through a, b and c; the last point is the first exactly,
// with no rounding of the full turn left in it.
void PointsCercle(const XPoint3& a, const XPoint3& b, const XPoint3& c, XPoint3 (&points)[kPointsCercle]);

}  // namespace kiv::exchange
