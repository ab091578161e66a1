// What saved view states and named drawings use of a view's drawing context
// (the 3D drawing context implements it): its window and scale, work plane,
// projection plane and observer, projection and clip kinds, and its
// viewpoint slots.
#pragma once

#include <cstdint>

#include "geometry/PtVecX2.h"
#include "geometry/PtVecX3.h"
#include "views/Photo.h"

class ContexteVue {
public:
    virtual ~ContexteVue() = default;

    // The 2D window origin and the scale numerator and denominator.
    virtual void GetEchelle(XPoint2& origin, int32_t& numerator, int32_t& denominator) = 0;
    // 0 done, non-zero when the scale is refused or the window is a point.
    virtual int16_t SetScale(const XPoint2& origin, int32_t numerator, int32_t denominator,
                             unsigned char flag) = 0;
    virtual void GetPlanTravail(XPoint3& origin, XVecteur3& normal) = 0;
    virtual void SetPlanTravail(const XPoint3& origin, const XVecteur3& normal) = 0;
    // Origin and normal of the projection plane.
    virtual void GetPlanProj(XPoint3& origin, XVecteur3& normal) = 0;
    // The observer point used for picking.
    virtual XPoint3 GetObsClic() = 0;
    virtual int16_t GetTypeProj() = 0;
    virtual int16_t GetTypeClip() = 0;
    // Builds the projection of viewpoint slot `slot` from `photo` and
    // selects the slot.
    virtual void SelectPhoto(int16_t slot, const Photo& photo) = 0;
    // The same without selecting it as a named drawing applies it.
    virtual void InitProjectionPhoto(int32_t slot, const Photo& photo) = 0;
    virtual int32_t GetIndexPhoto() = 0;
    virtual Photo GetCurrentPhoto() = 0;
    // Rebuilds the clip masks for a new state.
    virtual void MiseAJourClipVol() = 0;
};
