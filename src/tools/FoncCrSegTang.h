// The segment tangent to a picked circle: the first click picks the circle,
// the second places the far end; the segment starts at the tangent point
// nearer to the first click.
#pragma once

#include "database/PntC.h"
#include "tools/FoncCrSeg.h"

class Segment3;

class FoncCrSegTang : public FoncCrSeg {
public:
    explicit FoncCrSegTang(int16_t commande = 1204);

    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;

    // Builds, without registering it, the segment whose last history point
    // is `dernier`; the database stays locked when one is answered.
    Segment3* CalculnewSegment(const PntC& dernier);

    PntC fReference;  // the click that picked the circle, naming it
};

// Builds a segment of function `fonction` with the history points given, the
// segment settings and the document's history toggle; not registered, the
// database left locked. Null (unlocked) when it cannot be built.
Segment3* ConstruireSegmentReference(BaseDD* base, SegParam* param, bool garderHisto,
                                     uint32_t fonction, const PntC* points, uint32_t nbPoints);
