/*
 * Walks an element's drawing and raises a caller's flag from its segments. The constructors clear
 * the flag and the segments only ever set it, so one match decides the answer.
 */
#include "database/PACoupePlan.h"

#include "database/DessinBDD.h"

PACoupePlan::PACoupePlan(TDessin* dessin, unsigned char* resultat)
    : ProcDessin(dessin, kExploseFaces), fResultat(resultat), fPlan() {
    // Without a context the plane stays z = 0.
    XPoint3 origine(0, 0, 0);
    XVecteur3 normale(0, 0, 1);
    if (fContexte != nullptr) {
        fContexte->GetPlanTravail(origine, normale);
    }
    fPlan.Init(origine, normale);
    if (fResultat != nullptr) {
        *fResultat = 0;
    }
}

int16_t PACoupePlan::ActionSeg(const XPoint3& p1, const XPoint3& p2) {
    const int16_t s1 = fPlan.Sens(p1);
    const int16_t s2 = fPlan.Sens(p2);
    // Sides 1 and -1 mean a crossing, and 0 an end on the plane.
    if ((s1 == 0 || s2 == 0 || s1 != s2) && fResultat != nullptr) {
        *fResultat = 1;
    }
    return 0;
}

PAInGreen::PAInGreen(TDessin* dessin, unsigned char* resultat)
    : ProcDessin(dessin, kExploseFaces), fResultat(resultat) {
    if (fResultat != nullptr) {
        *fResultat = 0;
    }
}

int16_t PAInGreen::ActionSeg(const XPoint3& p1, const XPoint3& p2) {
    if (p1 != p2 && fResultat != nullptr) {
        *fResultat = 1;
    }
    return 0;
}
