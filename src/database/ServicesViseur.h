// The picking queries of the element base against a sight volume belong to
// the views, which own the sight volume and install them at launch. Without
// them no element is in sight and distances are the largest.
#pragma once

#include <cstdint>

#include "geometry/PtVecX3.h"

class ElemBase;
class Viseur;

namespace kiv::database {

class ServicesViseur {
public:
    virtual ~ServicesViseur() = default;
    virtual int32_t IsInSight(ElemBase& e, Viseur& v) = 0;
    virtual XPoint3 GetPointProche(ElemBase& e, Viseur& v) = 0;
    virtual double DistanceOeil(ElemBase& e, Viseur& v) = 0;
    virtual double DistanceLat(ElemBase& e, Viseur& v) = 0;
};

ServicesViseur* GetServicesViseur();
void SetServicesViseur(ServicesViseur* services);

}  // namespace kiv::database
