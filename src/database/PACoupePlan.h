// The two working-plane tests. PACoupePlan: does an element touch or cross
// the view's working plane (contours and texts). PAInGreen: does an
// element's working-plane drawing hold a segment of non-zero length (blocks,
// accessories, face meshes). Both draw every other primitive on the device.
#pragma once

#include "database/ProcDessin.h"
#include "geometry/Plan.h"

class PACoupePlan : public ProcDessin {
public:
    // Walk mode 2, the device's working plane; *resultat = 0.
    PACoupePlan(TDessin* dessin, unsigned char* resultat);

    int16_t ActionSeg(const XPoint3& p1, const XPoint3& p2) override;

    const XPlan& GetPlan() const { return fPlan; }

private:
    unsigned char* fResultat;
    XPlan fPlan;
};

class PAInGreen : public ProcDessin {
public:
    // Walk mode 2; *resultat = 0.
    PAInGreen(TDessin* dessin, unsigned char* resultat);

    int16_t ActionSeg(const XPoint3& p1, const XPoint3& p2) override;

private:
    unsigned char* fResultat;
};
