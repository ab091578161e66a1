/*
 * Hands out the installed length-unit services, or one static headless object while the pointer is
 * null.
 */
#include "values/UniteServices.h"

namespace kiv::values {

namespace {
HeadlessUniteServices gHeadless;
UniteServices* gServices = nullptr;
}  // namespace

UniteServices& GetUniteServices() { return gServices != nullptr ? *gServices : gHeadless; }

void SetUniteServices(UniteServices* services) { gServices = services; }

}  // namespace kiv::values
