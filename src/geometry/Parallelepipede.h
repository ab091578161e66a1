// Axis-aligned boxes of doubles in space.
//
// `Parallelepipede` gathers selected points and is transformed by the 4x4
// matrix; `Volume` is its twin whose point test answers an outcode. A box is
// empty when its two corners are equal (a single point); a flat box is not.
#pragma once

#include <cstdint>

#include "geometry/PtVecX3.h"

class Projection;
class Rect2;

class Parallelepipede {
public:
    XPoint3 pMin;  // lowest x, y and z
    XPoint3 pMax;  // highest x, y and z

    Parallelepipede() = default;

    // The box of P and Q, corners ordered component by component.
    void Init(const XPoint3* P, const XPoint3* Q);
    // Grows the box to hold P, each of the six bounds tested on its own.
    void AddPnt3(const XPoint3* P);
    // Widens each bound by B's, unless B is empty.
    void AddParallelepipede(const Parallelepipede* B);
    void Move(double dx, double dy, double dz);
    // P inside or on the border on all three axes.
    bool Pnt3In(const XPoint3* P) const;
    // P strictly outside on at least one axis.
    bool Pnt3Out(const XPoint3* P) const;
    bool IsEmpty() const;
    // R becomes the bounding rectangle of the eight corners projected by the
    // view projection.
    void Parallelepipede2Rect2(Projection* proj, Rect2* R) const;

    bool operator==(const Parallelepipede& b) const;
    bool operator!=(const Parallelepipede& b) const { return !(*this == b); }
};

// Outcode bits of a point against a Volume.
enum : uint16_t {
    kVolumeXBas = 0x1,
    kVolumeXHaut = 0x2,
    kVolumeYBas = 0x4,
    kVolumeYHaut = 0x8,
    kVolumeZBas = 0x10,
    kVolumeZHaut = 0x20,
};

class Volume {
public:
    XPoint3 pMin;
    XPoint3 pMax;

    Volume() = default;

    void IVolume(const XPoint3* P, const XPoint3* Q);
    void AddPoint3(const XPoint3* P);
    void Move(const XVecteur3* v);
    // The outcode of P: 0x1 x below pMin.x, else 0x2 x above pMax.x; 0x4 and
    // 0x8 for y; 0x10 and 0x20 for z. 0 inside or on the border.
    uint16_t Point3In(const XPoint3* P) const;
    bool IsEmpty() const;
    void GetRect(Projection* proj, Rect2* R) const;

    bool operator==(const Volume* v) const;
    bool operator!=(const Volume* v) const { return !(*this == v); }
    bool operator==(const Volume& v) const { return *this == &v; }
    bool operator!=(const Volume& v) const { return !(*this == &v); }
};
