#include "views/CouleursParam.h"

#include "values/ParamServices.h"
#include "views/Couleur.h"

namespace kiv::views {

namespace {

// The headless answers for what belongs to the fonts and the shell; the
// palette colours from the drawing layer's tables.
class ServicesCouleurs : public kiv::values::HeadlessParamServices {
public:
    uint32_t ColorFromClut(int16_t index) override { return ::ColorFromClut(index); }
};

ServicesCouleurs gServices;

}  // namespace

void InstallerCouleursParam() {
    InitPaletteTables();
    kiv::values::SetParamServices(&gServices);
}

void RetirerCouleursParam() {
    if (&kiv::values::GetParamServices() == &gServices)
        kiv::values::SetParamServices(nullptr);
}

}  // namespace kiv::views
