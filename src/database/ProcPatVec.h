// Draws the segments of a vector hatch pattern shifted by an offset.
#pragma once

#include "database/ProcAction.h"

class TDessin;

class ProcPatVec : public ProcAction {
public:
    // The offset point is taken as a vector.
    ProcPatVec(TDessin* dessin, XPoint3* decalage);

    int16_t ActionSeg(const XPoint3& p1, const XPoint3& p2) override;

private:
    TDessin* fDessin;
    XPoint3* fDecalage;
};
