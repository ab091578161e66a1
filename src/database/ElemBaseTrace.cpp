// Drawing and primitive output of the element base: the defaults and the
// family walks. The selection pen and colour, and the OpenGL display lists,
// come with the primitive visitor and the drawing context.
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/ProcDessin.h"
#include "database/TraceFamille.h"

int16_t ElemBase::DoExplosion(ProcAction&) {
    return 0;
}

int16_t ElemBase::DoExplosionFamille(ProcAction& visitor) {
    return kiv::database::DoExplosionFamille(*this, visitor);
}

int16_t ElemBase::DoExplosionGreenFamille(ProcDessin& visitor) {
    return kiv::database::DoExplosionGreenFamille(*this, visitor);
}

int16_t ElemBase::OdWrite(void*) {
    return 0;
}

int16_t ElemBase::OdWriteFamille(void*) {
    return 0;
}

int16_t ElemBase::DoTrace(ProcDessin& visitor) {
    return DoExplosion(visitor);
}

int16_t ElemBase::DoTraceFamille(ProcDessin& visitor) {
    return kiv::database::DoTraceFamille(*this, visitor);
}

int16_t ElemBase::DoExplosionGreen(ProcDessin&) {
    return 0;
}

int16_t ElemBase::DoTraceGreenFamille(ProcDessin& visitor) {
    if (!Is(ElemFlag::kAffichage))
        return 0;
    return DoExplosionGreenFamille(visitor);
}

int16_t ElemBase::CoupeGreen(TDessin*) {
    return 0;
}

void ElemBase::TraceFamille(TDessin* dessin) {
    kiv::database::TraceFamille(*this, dessin);
}

void ElemBase::Trace(TDessin*) {}

void ElemBase::TraceEncombrement(TDessin*) {}

void ElemBase::TraceGL(ProcDessin* visitor) {
    kiv::database::TraceGL(*this, visitor);
}
