/*
 * Keeps an observer's integer and double coordinates in step and derives viewing directions and
 * distances according to its kind.
 */
#include "geometry/PVec3.h"

void PVec3::Set(double x, double y, double z) {
    fX = XPoint3(x, y, z);
    // fL is derived from fX, so fX has to be assigned first.
    fL.Init(fX);
}

void PVec3::Set(int32_t x, int32_t y, int32_t z) {
    fL = Point3(x, y, z);
    fX = XPoint3(x, y, z);
}

XVecteur3 PVec3::GetVecteur(const XPoint3& P) const {
    if (fType == kVecteur)
        return GetVecteur();
    if (fType == kPoint)
        return fX - P;
    return XVecteur3(0, 0, 0);
}

Vecteur3 PVec3::GetVecteur(const Point3& P) const {
    if (fType == kVecteur)
        return GetLVecteur();
    if (fType == kPoint)
        return fL - P;
    return Vecteur3(0, 0, 0);
}

double PVec3::Distance(const XPoint3& P) const {
    if (fType != kPoint)
        return 0;
    return ::Distance(P, fX);
}
