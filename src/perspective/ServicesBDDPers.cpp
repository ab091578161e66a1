/*
 * Keeps the installed service as one global pointer, null until set.
 */
#include "perspective/ServicesBDDPers.h"

namespace {
ServicesBDDPers* gServices = nullptr;
}

void SetServicesBDDPers(ServicesBDDPers* services) {
    gServices = services;
}

ServicesBDDPers* GetServicesBDDPers() {
    return gServices;
}
