/*
 * Passes a reversal or a turn on to the planes within the count held by Nb(), one after the other
 * and independently, and combines their separate answers on a point into a single one.
 */
#include "geometry/Plan6.h"

void Plan6::Init() {
    fNb = kNbPlan;
    for (XPlan& p : fPlan)
        p.Init();
}

void Plan6::Init(const XPlan* six) {
    fNb = kNbPlan;
    if (six == fPlan)
        return;
    for (int32_t i = 0; i < kNbPlan; ++i)
        fPlan[i] = six[i];
}

void Plan6::GetPlan(XPlan& p, int32_t i) const {
    if (i >= 0 && i < kNbPlan)
        p = fPlan[i];
}

void Plan6::SetPlan(int32_t i, const XPlan& p) {
    if (i >= 0 && i < kNbPlan)
        fPlan[i] = p;
}

void Plan6::Inverser() {
    for (int32_t i = 0; i < Nb(); ++i)
        fPlan[i].Inverser();
}

void Plan6::MakeVisi(const XPoint3& P) {
    for (int32_t i = 0; i < Nb(); ++i)
        fPlan[i].MakeVisi(P);
}

void Plan6::MakeCach(const XPoint3& P) {
    for (int32_t i = 0; i < Nb(); ++i)
        fPlan[i].MakeCach(P);
}

void Plan6::Orienter(const XPoint3& P, int32_t voulu) {
    for (int32_t i = 0; i < Nb(); ++i)
        fPlan[i].Orienter(P, voulu);
}

int32_t Plan6::Voir(const XPoint3& P) const {
    bool pa = false;
    for (int32_t i = 0; i < Nb(); ++i) {
        const int32_t r = fPlan[i].Voir(P);
        if (r == kVI)
            return kVI;
        // Only noted, because a later plane may still answer '__VI', which wins; '__CA' therefore
        // needs all the counted planes to answer '__CA'.
        if (r == kPA)
            pa = true;
    }
    return pa ? kPA : kCA;
}
