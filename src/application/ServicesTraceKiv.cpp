#include "application/ServicesTraceKiv.h"

#include "application/TKivDoc.h"
#include "values/ParamServices.h"
#include "values/PreferenceApp.h"
#include "views/TDessin.h"

uint32_t ServicesTraceKiv::CouleurSelection() {
    return gPref != nullptr ? gPref->fCouleurSelection.Get() : kiv::values::CouleurPalette(4);
}

bool ServicesTraceKiv::BoiteSelection() {
    return gPref != nullptr && gPref->fDessinSelection != 0;
}

TDessin* ServicesTraceKiv::GetDessin(TKivDoc* document) {
    return document != nullptr ? document->GetDessin() : nullptr;
}

void ServicesTraceKiv::EncombrementText(const XPoint3& origine, const XVecteur3& hauteur,
                                        const XVecteur3& largeur, double interligne,
                                        const char* texte, XPoint3* min, XPoint3* max) {
    TDessin::EncombrementText(origine, hauteur, largeur, interligne, texte, min, max);
}
