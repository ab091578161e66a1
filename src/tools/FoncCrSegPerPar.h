// Segments perpendicular (1202) or parallel (1203) to a picked segment: the
// first click picks the reference, then each pair of clicks (a start point,
// then the point that sets the length) builds one segment.
#pragma once

#include "database/PntC.h"
#include "tools/FoncCrSeg.h"

class Segment3;

class FoncCrSegPerPar : public FoncCrSeg {
public:
    explicit FoncCrSegPerPar(int16_t commande);

    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;

    // Builds, without registering it, the segment whose last history point
    // is `dernier`; the database stays locked when one is answered.
    Segment3* CalculnewSegment(const PntC& dernier);

    PntC fReference;  // the click that picked the segment, naming it
};
