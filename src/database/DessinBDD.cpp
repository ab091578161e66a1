#include "database/DessinBDD.h"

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

ServicesTrace& GetServicesTrace() {
    return gServicesTrace != nullptr ? *gServicesTrace : gHeadlessTrace;
}

void SetServicesTrace(ServicesTrace* services) {
    gServicesTrace = services;
}

}  // namespace kiv::database
