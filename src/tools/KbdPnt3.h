// The model of the typed-point dialog: one point held at once in every form
// the dialog offers (database axes, work-plane axes turned by the grid
// angle, polar in the work plane, distance along the current direction),
// absolute or relative to a reference point, each form an editable value,
// with the conversions that bring the other forms in line after one was
// edited.
#pragma once

#include <cstdint>

#include "geometry/PlanProj.h"
#include "geometry/PtVecX3.h"
#include "values/ELBDD.h"

class KbdPnt3 {
public:
    KbdPnt3() = default;
    KbdPnt3(const KbdPnt3&) = default;
    KbdPnt3& operator=(const KbdPnt3&) = default;

    // Loads a clicked point (absolute database coordinates) and derives
    // every form; the result of RectToOther.
    int16_t Init(const XPoint3& point, const XPoint3& reference, uint8_t mode, const PlanProj& plan, double angle);
    // Absolute (1) or relative (0): the values are taken to be in the other
    // mode and converted. 1.
    int16_t SetMode(uint8_t mode);
    uint8_t GetMode() const { return fMode; }

    // After x, y or z changed: 0, or -1 when a direction was missing.
    int16_t RectToOther();
    // After u or v changed.
    int16_t TrvRectToOther();
    // After the plane radius or plane angle changed.
    int16_t TrvPolToOther();
    // After the distance changed: the direction stays.
    int16_t SphToOther();

    // A triple from the database form (x, y, z) to the work-plane form
    // (u, v, h) and back, in the current mode.
    void BDD2TRV(XPoint3& p) const;
    void TRV2BDD(XPoint3& p) const;

    // (x, y, z) as they stand.
    XPoint3 GetXYZ() const { return XPoint3(fX.Get(), fY.Get(), fZ.Get()); }
    // The absolute database point.
    XPoint3 GetPoint() const;

    double fAngleTrame = 0.0;  // the grid angle, radians
    ELBDD fX, fY, fZ;          // 'xxxx', 'yyyy', 'zzzz'
    uint8_t fMode = 1;         // 'abso': 1 absolute, 0 relative
    PlanProj fPlan;
    XVecteur3 fReference;
    EAngle fAzimut;
    ELBDD fDistance;           // 'rrrr'
    EAngle fInclinaison;
    ELBDD fU, fV;              // 'xxx2', 'yyy2'
    ELBDD fH;
    ELBDD fRayonPlan;          // 'rayo'
    EAngle fAnglePlan;         // 'angl'

private:
    // The spherical direction of (x, y, z): true when the distance gave
    // the inclination and x, y the azimuth.
    bool Spherique();
    // Plane radius and angle from (u, v): true when (u, v) has a direction.
    bool Polaire();
    // (x, y, z) from (u, v, h), then the spherical direction.
    void TrvVersRect();
    // (u, v, h) from (x, y, z), then the plane radius and angle: Polaire's
    // answer.
    bool RectVersTrv();
};
