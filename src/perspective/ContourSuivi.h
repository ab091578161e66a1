// ContourSuivi: follows an outline handed over segment by segment, as a
// visitor of a face's outline, and turns it back into a list of points.
//
// The segments go into two parallel arrays owned by the caller; Trier
// chains them end to start, EnleveAligne merges collinear runs, and the
// extractors write the chained corners.
#pragma once

#include <cstdint>

#include "database/ProcAction.h"
#include "geometry/PtVecX3.h"

class ContourSuivi : public ProcAction {
public:
    ContourSuivi(XPoint3* debuts, XPoint3* fins, int32_t capacite)
        : fDebut(debuts), fFin(fins), fCapacite(capacite < 0 ? 0 : capacite) {}

    // Stores the segment; exactly null ones are ignored, and beyond the
    // capacity the segment is reported (0) and ignored.
    int16_t ActionSeg(const XPoint3& p, const XPoint3& q) override;

    int32_t GetNbSeg() const { return fNb; }
    void Trier();
    void EnleveAligne();
    // The start of segment 0 then each end while the segments follow one
    // another exactly; at most max points; their count.
    int32_t ExtraitContourSimple(XPoint3* out, int32_t max) const;
    // The same through every gap: the first point again, then the start of
    // the next segment, so that the loops follow each other in one list.
    int32_t ExtraitContourMultiple(XPoint3* out, int32_t max) const;

private:
    void Inverser(int32_t i);

    XPoint3* fDebut;
    XPoint3* fFin;
    int32_t fCapacite;
    int32_t fNb = 0;
};
