// The crossing of two segments or circles, as a constrained point of type
// intersection resolves it. Segments count as unbounded lines and arcs as
// whole circles. The output holds, on entry, the position the user clicked:
// of two crossings the nearer one is written. 0 when a crossing was written,
// -1 otherwise (touching circles write their touching point and still answer
// -1). The database calls IntersectionElement through the hook the launch
// installs (SetIntersectionElement).
#pragma once

#include <cstdint>

#include "geometry/PtVecX3.h"

class Cercle;
class ElemBase;
class Segment3;

namespace kiv::elements {

// Dispatches on the two type codes (segment 3, circle 10); any other pair
// answers -1 with the output untouched.
int16_t IntersectionElement(ElemBase* a, ElemBase* b, XPoint3* p);
// The point of the first segment's line nearest the second's line (their
// crossing when they share a plane); -1 when the lines are parallel.
int16_t IntersectionSegSeg(Segment3& s1, Segment3& s2, XPoint3* p);
// The segment projected along the circle's normal onto its plane, crossed
// with the circle. Works in the frame of the views' axonometric projection;
// -1 while no projection service is installed.
int16_t IntersectionSegCer(Segment3& s, Cercle& c, XPoint3* p);
// Two coplanar circles; -1 for circles in different planes.
int16_t IntersectionCerCer(Cercle& c1, Cercle& c2, XPoint3* p);

}  // namespace kiv::elements
