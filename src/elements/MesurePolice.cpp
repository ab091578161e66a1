/*
 * Keeps the font measurer in use: a null pointer selects a static object that measures nothing,
 * while the real measurer passes the name and size to the platform's text layout.
 */
#include "elements/MesurePolice.h"

#include "platform/MiseEnPageTexte.h"

namespace kiv::elements {

namespace {

MesurePoliceAbsente gAbsente;
MesurePolice* gMesure = nullptr;

}  // namespace

bool MesurePoliceMiseEnPage::AscentDescent(const char* nom, int16_t taille, double& ascent, double& descent) {
    return kiv::platform::GetMiseEnPageTexte().AscentDescent(nom, 0, taille, ascent, descent);
}

MesurePolice& GetMesurePolice() {
    return gMesure != nullptr ? *gMesure : gAbsente;
}

void SetMesurePolice(MesurePolice* service) {
    gMesure = service;
}

}  // namespace kiv::elements
