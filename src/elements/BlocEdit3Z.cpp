// The three heights of a block: three vertical edges take typed lengths and
// the top face is laid on the plane of their new top corners.
#include <cmath>

#include "database/BaseDD.h"
#include "elements/Bloc.h"
#include "geometry/Plan.h"

namespace {

EditeurBloc3Z gEditeur3Z = nullptr;

}  // namespace

void SetEditeurBloc3Z(EditeurBloc3Z editeur) {
    gEditeur3Z = editeur;
}

EditeurBloc3Z GetEditeurBloc3Z() {
    return gEditeur3Z;
}

int16_t Bloc::Hauteurs3Z(int16_t a, int16_t b, int16_t c, double ha, double hb, double hc) {
    const int16_t e[3] = {a, b, c};
    const double h[3] = {ha, hb, hc};
    for (int i = 0; i < 3; ++i)
        if (e[i] < 0 || e[i] > 3 || !(h[i] > 0.0) || !std::isfinite(h[i]))
            return -1;
    if (a == b || b == c || a == c)
        return -1;
    XPoint3 avant[4];
    for (uint32_t i = 0; i < 4; ++i)
        avant[i] = fHaut[i];
    auto refuser = [&] {
        for (uint32_t i = 0; i < 4; ++i)
            fHaut[i] = avant[i];
        return int16_t(-1);
    };
    for (int i = 0; i < 3; ++i) {
        XVecteur3 v = fHaut[e[i]] - fBas[e[i]];
        if (v.Norme() <= 0.0)
            return refuser();
        v.Normer(h[i]);
        fHaut[e[i]] = fBas[e[i]] + v;
    }
    // The top laid on the plane of the three new corners: the fourth slides
    // along its edge, and the result must be coherent.
    const XPlan plan(fHaut[a], fHaut[b], fHaut[c]);
    if (plan.EstVide() || AjusteSurPlan(plan, 5, 1) == 0)
        return refuser();
    Modified();
    CalculEncombrement();
    return 0;
}

bool Bloc::Edit3Z(TKivDoc* document, int16_t a, int16_t b, int16_t c) {
    return gEditeur3Z != nullptr && gEditeur3Z(document, *this, a, b, c);
}
