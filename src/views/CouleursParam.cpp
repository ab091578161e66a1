#include "views/CouleursParam.h"

#include "values/ParamServices.h"
#include "views/Couleur.h"
#include "views/TDessin.h"

namespace kiv::views {

namespace {

// The headless answers for what belongs to the fonts and the shell; the
// palette colours from the drawing layer's tables, and a view's scale (a
// pixel is den / num database units).
class ServicesCouleurs : public kiv::values::HeadlessParamServices {
public:
    uint32_t ColorFromClut(int16_t index) override { return ::ColorFromClut(index); }
    bool EchelleDessin(TDessin* dessin, int32_t& diviseur, int32_t& multiplicateur) override {
        if (dessin == nullptr)
            return false;
        XPoint2 origine;
        int32_t num = 0, den = 0;
        dessin->GetEchelle(&origine, &num, &den);
        if (num <= 0 || den <= 0)
            return false;
        diviseur = num;
        multiplicateur = den;
        return true;
    }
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
