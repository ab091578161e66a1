/*
 * Keeps the pointer to the installed element services and answers with the headless object while
 * that pointer is null.
 */
#include "database/ServicesElements.h"

namespace kiv::database {

namespace {
HeadlessServicesElements gHeadless;
ServicesElements* gServices = nullptr;
}  // namespace

ServicesElements& GetServicesElements() {
    return gServices != nullptr ? *gServices : gHeadless;
}

void SetServicesElements(ServicesElements* services) {
    gServices = services;
}

}  // namespace kiv::database
