/*
 * Turns two clicked corners into the database box. The clicks may come in any order, since both
 * the preview and the final box sort them per axis: (5, 0, 0) and (2, 3, 0) give (2, 0, 0) to (5,
 * 3, 0). Do() writes the same box to the database and to the preferences, then marks the change
 * and redraws.
 */
#include "tools/FoncDefBoite.h"

#include <algorithm>

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"
#include "views/TDessin.h"

namespace {

XPoint3 Min(const XPoint3& a, const XPoint3& b) {
    return XPoint3(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
}
XPoint3 Max(const XPoint3& a, const XPoint3& b) {
    return XPoint3(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
}

}  // namespace

void FoncDefBoite::Reticule(XPoint3& curseur) {
    Fonction::Reticule(curseur);
    TDessin* d = GetDessin();
    if (fNbClics != 1 || d == nullptr) return;
    XPoint3 p = curseur;
    GetPnt3(&p, 1);
    const XPoint3 lo = Min(p, curseur), hi = Max(p, curseur);
    const XPoint3 coins[8] = {{lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z},
                              {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}};
    d->DrawOptBlocTrav(coins);
}

int16_t FoncDefBoite::Do() {
    XPoint3 p1, p2;
    GetPnt3(&p1, 1);
    GetPnt3(&p2, 2);
    // Cleared before the test, so that a refused pair also starts again from the first corner.
    fNbClics = 0;
    if (p1 == p2) return -1;
    const XPoint3 lo = Min(p1, p2), hi = Max(p1, p2);
    fBase->boiteAccMin = lo;
    fBase->boiteAccMax = hi;
    if (fDoc != nullptr && fDoc->GetPreferences() != nullptr) {
        BaseParam& b = *fDoc->GetPreferences()->fBaseParam;
        // The preferences hold the box in their own type, hence the conversion of each bound.
        b.fXMin = ELBDD(lo.x);
        b.fYMin = ELBDD(lo.y);
        b.fZMin = ELBDD(lo.z);
        b.fXMax = ELBDD(hi.x);
        b.fYMax = ELBDD(hi.y);
        b.fZMax = ELBDD(hi.z);
    }
    fBase->Modified(1);
    if (fDoc != nullptr) fDoc->Tracer(2);
    // The special page, when open, shows the new box.
    if (fDoc != nullptr) fDoc->UpdatePalPref(0);
    return 0;
}
