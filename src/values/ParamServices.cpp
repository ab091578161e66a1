/*
 * Holds one pointer to the installed services and falls back to a static headless object while it
 * is null, so callers get a usable reference before any installation.
 */
#include "values/ParamServices.h"

#include "values/EValue.h"

namespace kiv::values {

namespace {
HeadlessParamServices gHeadless;
ParamServices* gServices = nullptr;
}  // namespace

int16_t HeadlessParamServices::FonteNameToInd(const char*, EShort* index) {
    if (index != nullptr) index->Set(0);
    return 1;
}

ParamServices& GetParamServices() { return gServices != nullptr ? *gServices : gHeadless; }

void SetParamServices(ParamServices* services) { gServices = services; }

uint32_t CouleurPalette(int16_t index) { return GetParamServices().ColorFromClut(index); }

}  // namespace kiv::values
