/*
 * Rebuilds a circle or arc from three points through a temporary Cercle, then computes its points
 * as the centre plus cosine and sine shares of two direction vectors.
 */
#include "exchange/ArcExport.h"

#include <cmath>

#include "elements/Cercle.h"
#include "geometry/Plan.h"

namespace kiv::exchange {

namespace {
constexpr double kPas10Degres = 0.17453292519943295;
}

ArcExport::ArcExport(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
    // The arc's own walk: a temporary arc element from the three points.
    Cercle arc;
    arc.ICercle(a, b, c, nullptr, nullptr);
    // t1 is needed for the GetParam call alone; Point steps from t0 by dt.
    double t1 = 0;
    arc.GetParam(t0, t1, dt, n, centre, u, v);
}

XPoint3 ArcExport::Point(uint32_t i) const {
    const double t = t0 + i * dt;
    return centre + u * std::cos(t) + v * std::sin(t);
}

void PointsCercle(const XPoint3& a, const XPoint3& b, const XPoint3& c, XPoint3 (&points)[kPointsCercle]) {
    Cercle cercle;
    cercle.ICercle(a, b, c, nullptr, nullptr);
    XPoint3 centre;
    cercle.GetCentre(centre);
    const double r = cercle.GetRayon();
    XVecteur3 u, v;
    XPlan(centre, cercle.GetNormal(0)).GetVecDir(u, v);
    // Stretched to the radius, u and v let the loop use plain cosines and sines.
    u.Normer(r);
    v.Normer(r);
    for (int i = 0; i < kPointsCercle - 1; ++i) {
        const double t = i * kPas10Degres;
        points[i] = centre + u * std::cos(t) + v * std::sin(t);
    }
    points[kPointsCercle - 1] = points[0];
}

}  // namespace kiv::exchange
