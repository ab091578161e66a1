// The element part of a parameter block: layer, reference, drawing set, plane
// number and the two option bytes.
#include "database/ElemBase.h"
#include "values/ElemParam.h"

void ElemBase::SetElemParam(ElemParam* params) {
    if (params == nullptr)
        return;
    fCalque = params->fCalque.Get();
    fReference = params->fReference.Get();
    fDrawingFlags = params->fDrawingFlags;
    fNumPlan = params->fNumPlan.Get();
    fOptions[0] = params->fOptions[0];
    fOptions[1] = params->fOptions[1];
}

void ElemBase::GetElemParam(ElemParam* params) {
    if (params == nullptr)
        return;
    params->fCalque.Set(fCalque);
    params->fReference.Set(fReference);
    params->fDrawingFlags = fDrawingFlags;
    params->fNumPlan.Set(fNumPlan);
    params->fOptions[0] = fOptions[0];
    params->fOptions[1] = fOptions[1];
}
