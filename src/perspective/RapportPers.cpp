/*
 * Stamps clock readings into five slots, prints the message of a step, and computes a light
 * direction from the view. The slots all start from one reading, so two that were never taken
 * again differ by zero. The light computation is a free function that shares no state with the
 * readings.
 */
#include "perspective/RapportPers.h"

#include <cmath>

#include "foundation/Alerte.h"
#include "geometry/PVec3.h"

RapportPers::RapportPers() {
    UnsignedWide maintenant{};
    GetPrecTime(&maintenant);
    for (UnsignedWide& ti : t)
        ti = maintenant;
}

void RapportPers::Affiche(int32_t etape) const {
    if (etape < 1 || etape > 5)
        return;
    PrintMessage(GetKivMessage(kMessagesEtapes[etape - 1]), static_cast<long>(etape));
}

void RapportPers::Top(int i) {
    if (i >= 0 && i < 5)
        GetPrecTime(&t[i]);
}

namespace {
void Normer(XVecteur3& v) {
    const double n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (n > 0) {
        v.x /= n;
        v.y /= n;
        v.z /= n;
    }
}
}  // namespace

XVecteur3 DirectionLumiereVue(const PVec3& obs, const XPoint3& cible) {
    constexpr double kAngleA = 0.767944870877505;  // 44 degrees
    constexpr double kAngleL = 0.78539816339744830962;  // 45 degrees
    XVecteur3 v = obs.GetVecteur(cible);
    XVecteur3 u(0, 0, 1);
    // Straight above or below the target (at any height): flattening would
    // leave no direction at all.
    if (v.x == 0 && v.y == 0 && v.z != 0)
        u = XVecteur3(0, 1, 0);
    else
        v.z = 0;
    // W = (-V) x U.
    XVecteur3 w(-v.y * u.z + v.z * u.y, -v.z * u.x + v.x * u.z, -v.x * u.y + v.y * u.x);
    // The cross product needs the unscaled vectors only for its direction, so scaling can wait
    // until here. A zero vector stays zero instead of being divided by zero.
    Normer(w);
    Normer(u);
    Normer(v);
    const double sa = std::sin(kAngleA), ca = std::cos(kAngleA);
    const XVecteur3 a(u.x * sa + w.x * ca, u.y * sa + w.y * ca, u.z * sa + w.z * ca);
    const double sl = std::sin(kAngleL), cl = std::cos(kAngleL);
    // With v = (1, 0, 0), u is (0, 0, 1) and w is (0, 1, 0), which gives about (0.707, 0.509,
    // 0.491).
    return XVecteur3(a.x * cl + v.x * sl, a.y * cl + v.y * sl, a.z * cl + v.z * sl);
}
