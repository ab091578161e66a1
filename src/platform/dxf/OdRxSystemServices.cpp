/*
 * Holds the one services pointer of the running conversion, set and cleared from outside and not
 * owned here.
 */
#include "platform/dxf/OdRxSystemServices.h"

namespace {
OdRxSystemServices* gServices = nullptr;
}

void odInitialize(OdRxSystemServices* services) {
    // Handing over the same object again is accepted.
    if (gServices != nullptr && services != nullptr && services != gServices)
        throw OdError(eInvalidInput, "a conversion is already running");
    gServices = services;
}

void odUninitialize() {
    gServices = nullptr;
}

OdRxSystemServices* odrxSystemServices() {
    if (gServices == nullptr)
        throw OdError(eNotInitializedYet);
    return gServices;
}
