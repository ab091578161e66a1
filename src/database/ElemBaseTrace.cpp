// Drawing and primitive output of the element base: the defaults and the
// family walks. The selection pen and colour, and the OpenGL display lists,
// come with the primitive visitor and the drawing context.
#include "database/BaseDD.h"
#include "database/ElemBase.h"

int16_t ElemBase::DoExplosion(ProcAction&) {
    return 0;
}

int16_t ElemBase::DoExplosionFamille(ProcAction& visitor) {
    int16_t err = DoExplosion(visitor);
    if (Is(ElemFlag::kSimplifie))
        return err;
    uint32_t guard = fBase != nullptr ? fBase->GetNbElem() : 0;
    for (ElemBase* c = GetFirstEnfant(); c != nullptr && guard-- > 0; c = GetNextEnfant(c))
        err |= c->DoExplosionFamille(visitor);
    return err;
}

int16_t ElemBase::DoExplosionGreenFamille(ProcDessin& visitor) {
    int16_t err = DoExplosionGreen(visitor);
    if (Is(ElemFlag::kSimplifie))
        return err;
    uint32_t guard = fBase != nullptr ? fBase->GetNbElem() : 0;
    for (ElemBase* c = GetFirstEnfant(); c != nullptr && guard-- > 0; c = GetNextEnfant(c))
        err |= c->DoTraceGreenFamille(visitor);
    return err;
}

int16_t ElemBase::OdWrite(void*) {
    return 0;
}

int16_t ElemBase::OdWriteFamille(void*) {
    return 0;
}

int16_t ElemBase::DoTrace(ProcDessin&) {
    return 0;
}

int16_t ElemBase::DoTraceFamille(ProcDessin& visitor) {
    if (!Is(ElemFlag::kAffichage))
        return 0;
    int16_t err = DoTrace(visitor);
    if (Is(ElemFlag::kSimplifie))
        return err;
    uint32_t guard = fBase != nullptr ? fBase->GetNbElem() : 0;
    for (ElemBase* c = GetFirstEnfant(); c != nullptr && guard-- > 0; c = GetNextEnfant(c))
        err |= c->DoTraceFamille(visitor);
    return err;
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
    if (!Is(ElemFlag::kAffichageEcran))
        return;
    Trace(dessin);
    if (Is(ElemFlag::kSimplifie))
        return;
    uint32_t guard = fBase != nullptr ? fBase->GetNbElem() : 0;
    for (ElemBase* c = GetFirstEnfant(); c != nullptr && guard-- > 0; c = GetNextEnfant(c))
        c->TraceFamille(dessin);
}

void ElemBase::Trace(TDessin*) {}

void ElemBase::TraceEncombrement(TDessin*) {}

void ElemBase::TraceGL(ProcDessin*) {}
