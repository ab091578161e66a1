/*
 * Steps a tool through its clicks: Do0 runs the base class first, then picks the step by fNbClics.
 * Unless overridden, a step goes through Etape, which files the cursor's snapped point in a slot
 * and makes it the reference that LastClickPt resolves.
 */
#include "tools/FonctionT.h"

#include "database/BaseDD.h"
#include "database/Recherche.h"
#include "views/TDessin.h"

FonctionT::FonctionT() {
    const XPoint3 origine(0, 0, 0);
    for (PntC& s : fSlots) s.Init(&origine);
    fDernierClicPntC.Init(&origine);
    fFiltre = Visible;
}

int16_t FonctionT::Do0() {
    Fonction::Do0();
    switch (fNbClics) {
        case 1: return Do1();
        case 2: return Do2();
        case 3: return Do3();
        case 4: return Do4();
        case 5: return Do5();
        default: return 0;
    }
}

int16_t FonctionT::Etape(int n) {
    // n is not checked here: Do1 to Do5 pass 1 to 5, the only values that fit the five slots.
    fSlots[n - 1] = GetLastPntC();
    fDernierClicPntC = fSlots[n - 1];
    return 0;
}

XPoint3 FonctionT::LastPt() {
    XPoint3 p = fPointCourant;
    GetLastPntC().GetPt(&p, fBase);
    return p;
}

XPoint3 FonctionT::LastClickPt() {
    XPoint3 p = fDernierClic;
    fDernierClicPntC.GetPt(&p, fBase);
    return p;
}

void FonctionT::SetPntC(const PntC& c, int16_t n) {
    if (n >= 1 && n <= 5) fSlots[n - 1] = c;
}

PntC FonctionT::GetPntC(int16_t n) const { return n >= 2 && n <= 5 ? fSlots[n - 1] : fSlots[0]; }

void FonctionT::DecalePntC() {
    for (int i = 0; i < 4; ++i) fSlots[i] = fSlots[i + 1];
}

XVecteur3 FonctionT::CalculNewVecNormal(TDessin* dessin, const XPoint2& a, const XPoint2& b) {
    XPoint3 o;
    XVecteur3 N, V;
    dessin->GetPlanTravail(o, N);
    dessin->GetPlanProj(o, V);
    const double nv = N * V;
    // From (0, 0) to (3, -5) the sum is -2, so a normal with positive nv is reversed.
    if ((b.x - a.x) + (b.y - a.y) >= 0) {
        if (nv < 0) N = N * -1.0;
    } else {
        if (nv > 0) N = N * -1.0;
        // A normal lying in the projection plane turns as well.
        else if (nv == 0) N = N * -1.0;
    }
    return N;
}
