/*
 * Sets the document's grid from two clicks and snaps points to it. The tool and the snap share the
 * Trame object: Do() writes its origin and angle, and CalerTrame() applies it on a view's work
 * plane.
 */
#include "tools/FoncDefineGrid.h"

#include <cmath>

#include "application/TKivDoc.h"
#include "geometry/Projection.h"
#include "values/PreferenceDoc.h"
#include "values/Trame.h"
#include "views/TDessin.h"

FoncDefineGrid::FoncDefineGrid(int16_t commande) {
    fCommande = commande;
    fNbClicsVoulus = 2;
    // Two clicks on one point set the origin alone.
    fMemePoint = 1;
}

void FoncDefineGrid::Reticule(XPoint3& c) {
    Fonction::Reticule(c);
    TDessin* d = GetDessin();
    if (d == nullptr || fNbClics < 1)
        return;
    XPoint3 p1 = c;
    GetPnt3(&p1, 1);
    d->StartPath();
    d->DrawSeg(p1, c, 1);
    d->EndPath();
}

int16_t FoncDefineGrid::Do() {
    fNbClics = 0;
    TDessin* d = GetDessin();
    if (d == nullptr || d->GetProj() == nullptr || fDoc == nullptr || fDoc->GetPreferences() == nullptr)
        return 0;
    XPoint3 a, b;
    GetPnt3(&a, 1);
    GetPnt3(&b, 2);
    // The clicks are compared after projection, so two points that differ only in depth also keep
    // the angle. Projected points (1, 1) and (1, 4) give atan2(3, 0), a quarter turn in radians.
    const XPoint2 p1 = d->GetProj()->BDDToTrav2(a);
    const XPoint2 p2 = d->GetProj()->BDDToTrav2(b);
    Trame& trame = *fDoc->GetPreferences()->fTrame;
    trame.fOrigineU.Set(p1.x);
    trame.fOrigineV.Set(p1.y);
    // Coincident clicks keep the angle.
    if (p1.x != p2.x || p1.y != p2.y)
        trame.fAngle.Set(std::atan2(p2.y - p1.y, p2.x - p1.x));
    fDoc->UpdatePalPref(0);
    fDoc->Tracer(3);
    return 0;
}

void CalerTrame(Trame& trame, XPoint3& p, TDessin* dessin, double rayon) {
    if (dessin == nullptr)
        return;
    // The work plane is asked for at each call, so the snap follows the view.
    PlanProj plan;
    dessin->GetPlanTravail(plan);
    trame.Caler(p, plan, rayon);
}
