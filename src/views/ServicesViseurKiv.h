// The element base's picking queries against a sight volume: segments,
// texts, circles, contours and dimensions ask the volume about their own
// geometry, every other kind about its bounding box.
#pragma once

#include "database/ServicesViseur.h"

namespace kiv::views {

class ServicesViseurKiv : public kiv::database::ServicesViseur {
public:
    // For a kind without its own question: without a ready volume with its
    // mask, not in sight, with anomaly 144 (not ready) or 526 (no mask);
    // otherwise in sight unless the element's global answer to the volume's
    // mask is '__VI'.
    int32_t IsInSight(ElemBase& e, Viseur& v) override;
    XPoint3 GetPointProche(ElemBase& e, Viseur& v) override;
    double DistanceOeil(ElemBase& e, Viseur& v) override;
    double DistanceLat(ElemBase& e, Viseur& v) override;
};

ServicesViseurKiv& GetServicesViseurKiv();

}  // namespace kiv::views
