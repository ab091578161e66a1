// One captured click: the cursor before snapping, the snapped point, that
// point resolved against the database and its projection in the view. A
// plain value, copied whole into a tool's click table.
#pragma once

#include "database/PntC.h"
#include "geometry/PtVecX2.h"
#include "geometry/PtVecX3.h"

class BaseDD;
class Projection;

class PntS {
public:
    PntS();
    // Stores the raw point and c, resolves c against the base; the projected
    // point changes only when a projection is given.
    void IPntS(const XPoint2& brut, const PntC& c, BaseDD* base, Projection* projection);
    XPoint2 GetPnt2() const { return fProjete; }

    XPoint2 fBrut;     // the cursor in projection-plane coordinates
    PntC fPntC;        // the snapped point
    XPoint3 fPt3;      // fPntC resolved against the database
    XPoint2 fProjete;  // fPt3 seen through the view's projection
};
