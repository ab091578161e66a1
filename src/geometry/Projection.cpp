#include "geometry/Projection.h"

namespace {
ServiceProjection* gServiceProjection = nullptr;
}

Projection::~Projection() = default;

ServiceProjection* GetServiceProjection()
{
    return gServiceProjection;
}

void SetServiceProjection(ServiceProjection* service)
{
    gServiceProjection = service;
}
