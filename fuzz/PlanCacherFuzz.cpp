// Clips arbitrary polygons by arbitrary planes, in doubles and in integers,
// into outputs of exactly the room given: never a write past it, and the
// room CapaciteCacher gives is always enough.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "geometry/Plan.h"
#include "geometry/PlanLX.h"

namespace {

// Takes sizeof(T) bytes off the front of the input, moving data and size on together so that
// successive calls read successive fields. When too few bytes remain it returns false and changes
// nothing, out included. The copy goes through memcpy because data may not be aligned for T.
template <typename T>
bool Lire(const uint8_t*& data, size_t& size, T& out)
{
    if (size < sizeof(T)) return false;
    std::memcpy(&out, data, sizeof(T));
    data += sizeof(T);
    size -= sizeof(T);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint8_t reduction = 0;
    double o[3], n[3];
    if (!Lire(data, size, reduction)) return 0;
    for (double& v : o)
        if (!Lire(data, size, v)) return 0;
    for (double& v : n)
        if (!Lire(data, size, v)) return 0;

    XPlan q;
    q.fOrigine = XPoint3(o[0], o[1], o[2]);
    q.fNormal = XVecteur3(n[0], n[1], n[2]);
    std::vector<XPoint3> poly;
    std::vector<Point3> polyL;
    int32_t c[3] = {0, 0, 0};
    // Only whole triples of 12 bytes enter the loop, so the reads inside cannot fail. With none, c
    // stays at zero and both polygons are empty.
    while (size >= sizeof(c) && poly.size() < 200) {
        for (int32_t& v : c) Lire(data, size, v);
        polyL.emplace_back(c[0], c[1], c[2]);
        poly.emplace_back(c[0] * 0.37, c[1] * 0.37, c[2] * 0.37);
    }
    const int32_t nb = static_cast<int32_t>(poly.size());

    std::vector<XPoint3> out(XPlan::CapaciteCacher(nb));
    const int32_t k = q.Cacher(poly.data(), nb, out.data(), static_cast<int32_t>(out.size()));
    if (k < 0 || k > static_cast<int32_t>(out.size())) std::abort();
    // Repeats the clip with up to 255 places fewer: room 10 and reduction 3 leave 7. A negative
    // result is accepted here, but any count returned must equal k.
    std::vector<XPoint3> court(out.size() > reduction ? out.size() - reduction : 0);
    const int32_t kc = q.Cacher(poly.data(), nb, court.data(), static_cast<int32_t>(court.size()));
    if (kc > static_cast<int32_t>(court.size())) std::abort();
    if (kc >= 0 && kc != k) std::abort();

    LPlan l;
    l.fOrigine = Point3(c[0] / 3, c[1] / 5, c[2] / 7);
    // The first component runs from -128 to 127, the others from -999 to 999, and all may be zero.
    l.fNormal = Vecteur3(static_cast<int32_t>(reduction) - 128, c[1] % 1000, c[2] % 1000);
    std::vector<Point3> outL(LPlan::CapaciteCacher(nb));
    const int32_t kl = l.Cacher(polyL.data(), nb, outL.data(), static_cast<int32_t>(outL.size()));
    if (kl < 0 || kl > static_cast<int32_t>(outL.size())) std::abort();
    return 0;
}
