// PVec3: the observer of a perspective: null, a point (a conic view's eye) or
// a direction (a parallel view), kept in integer and double form. Setting the
// doubles sets the integers by truncation toward zero; setting the integers
// sets the doubles exactly.
#pragma once

#include <cstdint>

#include "geometry/PtVecL3.h"
#include "geometry/PtVecX3.h"

class PVec3 : public PVX {
public:
    static constexpr int32_t kNul = 0;
    static constexpr int32_t kPoint = 1;
    static constexpr int32_t kVecteur = 2;

    PVec3() = default;
    PVec3(const PVec3& e) = default;
    PVec3& operator=(const PVec3& e) = default;

    void Init() {
        fType = kNul;
        Set(int32_t{0}, int32_t{0}, int32_t{0});
    }
    void Init(const PVec3& e) { *this = e; }
    void Init(const XPoint3& P) {
        fType = kPoint;
        Set(P.x, P.y, P.z);
    }
    void Init(const Point3& P) {
        fType = kPoint;
        Set(P.x, P.y, P.z);
    }
    void Init(const XVecteur3& v) {
        fType = kVecteur;
        Set(v.x, v.y, v.z);
    }
    void Init(const Vecteur3& v) {
        fType = kVecteur;
        Set(v.x, v.y, v.z);
    }

    // Doubles as given, integers truncated toward zero; the kind is unchanged.
    void Set(double x, double y, double z);
    // Integers as given, doubles exactly; the kind is unchanged.
    void Set(int32_t x, int32_t y, int32_t z);

    void SetPoint() { fType = kPoint; }
    void SetVecteur() { fType = kVecteur; }
    void SetNul() { fType = kNul; }
    bool IsPoint() const { return fType == kPoint; }
    bool IsVecteur() const { return fType == kVecteur; }
    bool IsNul() const { return fType == kNul; }
    bool EstVide() const { return fType == kNul; }
    int32_t GetType() const { return fType; }

    XPoint3 GetPoint() const { return fX; }
    XPoint3 GetXPoint() const { return fX; }
    Point3 GetLPoint() const { return fL; }
    XVecteur3 GetVecteur() const { return XVecteur3(fX.x, fX.y, fX.z); }
    XVecteur3 GetXVecteur() const { return GetVecteur(); }
    Vecteur3 GetLVecteur() const { return Vecteur3(fL.x, fL.y, fL.z); }
    // The direction from P towards the observer: a direction gives itself, a
    // point gives eye - P, null gives (0, 0, 0).
    XVecteur3 GetVecteur(const XPoint3& P) const;
    Vecteur3 GetVecteur(const Point3& P) const;
    // A point observer: |P - eye|; otherwise 0.
    double Distance(const XPoint3& P) const;

private:
    int32_t fType = kNul;
    Point3 fL;
    XPoint3 fX;
};
