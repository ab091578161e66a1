#include "database/ServicesBDD.h"

namespace kiv::database {

namespace {
HeadlessServicesBDD gHeadless;
ServicesBDD* gServices = nullptr;
}  // namespace

ServicesBDD& GetServicesBDD() {
    return gServices != nullptr ? *gServices : gHeadless;
}

void SetServicesBDD(ServicesBDD* services) {
    gServices = services;
}

}  // namespace kiv::database
