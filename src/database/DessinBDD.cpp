#include "database/DessinBDD.h"

#include "values/ParamServices.h"
#include "values/PreferenceApp.h"

namespace kiv::database {

namespace {
ConvertisseurDessin gConvertisseur = nullptr;
HeadlessServicesTrace gHeadlessTrace;
ServicesTrace* gServicesTrace = nullptr;
}  // namespace

void SetConvertisseurDessin(ConvertisseurDessin convertisseur) {
    gConvertisseur = convertisseur;
}

DessinBDD* Contexte(TDessin* dessin) {
    if (dessin == nullptr || gConvertisseur == nullptr) {
        return nullptr;
    }
    return gConvertisseur(dessin);
}

uint32_t HeadlessServicesTrace::CouleurSelection() {
    return gPref != nullptr ? gPref->fCouleurSelection.Get() : kiv::values::CouleurPalette(4);
}

bool HeadlessServicesTrace::BoiteSelection() {
    return gPref != nullptr && gPref->fDessinSelection != 0;
}

ServicesTrace& GetServicesTrace() {
    return gServicesTrace != nullptr ? *gServicesTrace : gHeadlessTrace;
}

void SetServicesTrace(ServicesTrace* services) {
    gServicesTrace = services;
}

}  // namespace kiv::database
