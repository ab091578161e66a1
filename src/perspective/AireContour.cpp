#include "perspective/AireContour.h"

#include <new>
#include <vector>

#include "database/ProcAction.h"
#include "elements/Contour.h"
#include "perspective/BaseDDPers.h"
#include "perspective/PersFac.h"

namespace {

// Collects the start of every outline segment: the outline's corners in
// order. Arcs add nothing, as in the contour's other measures.
class ActionPoints : public ProcAction {
public:
    explicit ActionPoints(std::vector<XPoint3>& p) : fPoints(p) {}
    int16_t ActionSeg(const XPoint3& a, const XPoint3&) override {
        fPoints.push_back(a);
        return 0;
    }

private:
    std::vector<XPoint3>& fPoints;
};

ServicesContourPers gServices;

}  // namespace

double AireContourPers(const XPoint3* points, int32_t n) {
    if (points == nullptr || n < 3)
        return 0.0;
    // The facet takes its cut in its own room, long enough for the outline's
    // ribbons, so that the measure needs none of the run's pools.
    constexpr int32_t kMots = 8000;
    std::vector<uint64_t> place((PersFac::EvalueTaille(kMots) + 7) / 8);
    PersFac* f = new (place.data()) PersFac();
    f->SetTaille(static_cast<uint32_t>(place.size() * 8));
    f->Init(points, n);
    const double aire = f->EstVide() ? 0.0 : f->GetAire();
    f->~PersFac();
    return aire;
}

bool ServicesContourPers::Aire(Contour& contour, double* aire) {
    std::vector<XPoint3> points;
    ActionPoints action(points);
    contour.DoExplosionContourBase(action);
    if (points.size() < 3)
        return false;
    *aire = AireContourPers(points.data(), static_cast<int32_t>(points.size()));
    return true;
}

int32_t ServicesContourPers::GenererSurface(BaseDD* base, const XPoint3& p, const XVecteur3& n, const XVecteur3& d,
                                            int32_t max, XPoint3* out, double* aire) {
    if (base == nullptr) {
        if (aire != nullptr)
            *aire = 0;
        return 0;
    }
    return kiv::perspective::GenererSurface(*base, p, n, d, max, out, aire);
}

ServicesContourPers& GetServicesContourPers() {
    return gServices;
}

void InstallerAireContour() {
    if (&kiv::elements::GetServicesContour() == &gServices)
        return;
    gServices.suivants = &kiv::elements::GetServicesContour();
    kiv::elements::SetServicesContour(&gServices);
}

void RetirerAireContour() {
    if (&kiv::elements::GetServicesContour() == &gServices)
        kiv::elements::SetServicesContour(gServices.suivants);
}
