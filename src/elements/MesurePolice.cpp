#include "elements/MesurePolice.h"

namespace kiv::elements {

namespace {

MesurePoliceAbsente gAbsente;
MesurePolice* gMesure = nullptr;

}  // namespace

MesurePolice& GetMesurePolice() {
    return gMesure != nullptr ? *gMesure : gAbsente;
}

void SetMesurePolice(MesurePolice* service) {
    gMesure = service;
}

}  // namespace kiv::elements
