// The element part of a parameter block: layer, reference, drawing set, plane
// number and the two option bytes.
#include "database/ElemBase.h"

#if __has_include("values/ElemParam.h")
#include "values/ElemParam.h"
#define KIV_ELEMPARAM 1
#endif

void ElemBase::SetElemParam(ElemParam* params) {
#ifdef KIV_ELEMPARAM
    if (params == nullptr)
        return;
    fCalque = params->fCalque.Get();
    fReference = params->fReference.Get();
    fDrawingFlags = params->fDrawingFlags;
    fNumPlan = params->fNumPlan.Get();
    fOptions[0] = params->fOptions[0];
    fOptions[1] = params->fOptions[1];
#else
    (void)params;
#endif
}

void ElemBase::GetElemParam(ElemParam* params) {
#ifdef KIV_ELEMPARAM
    if (params == nullptr)
        return;
    params->fCalque.Set(fCalque);
    params->fReference.Set(fReference);
    params->fDrawingFlags = fDrawingFlags;
    params->fNumPlan.Set(fNumPlan);
    params->fOptions[0] = fOptions[0];
    params->fOptions[1] = fOptions[1];
#else
    (void)params;
#endif
}
