// Point-like and face-like entities: points, 3D faces, solids and traces.
// Getters answer world coordinates.
#pragma once

#include "platform/dxf/OdDbObject.h"

class OdDxfReader;

class OdDbPoint : public OdDbEntity {
public:
    ODRX_DECLARE_MEMBERS(OdDbPoint)
    OdGePoint3d position() const { return position_; }
    double thickness() const { return thickness_; }
    OdGeVector3d normal() const { return normal_; }

private:
    friend class OdDxfReader;
    OdGePoint3d position_;
    double thickness_ = 0;
    OdGeVector3d normal_{0, 0, 1};
};

class OdDbFace : public OdDbEntity {
public:
    ODRX_DECLARE_MEMBERS(OdDbFace)
    // Corners 0 to 3 (a triangle repeats its third corner); out of range:
    // OdError eInvalidInput.
    void getVertexAt(int i, OdGePoint3d& p) const;
    // Whether edge i (from corner i to corner i + 1) is drawn.
    bool isEdgeVisibleAt(int i) const;
    // Out of range: OdError eInvalidInput.
    void setVertexAt(int i, const OdGePoint3d& p);
    void makeEdgeInvisibleAt(int i);

private:
    friend class OdDxfReader;
    OdGePoint3d corners_[4];
    int16_t invisibleEdges_ = 0;
};

// The filled quadrilateral of a solid or trace: corners in the file's order
// (the third and fourth cross over when drawn).
class OdDbSolid : public OdDbEntity {
public:
    ODRX_DECLARE_MEMBERS(OdDbSolid)
    void getPointAt(int i, OdGePoint3d& p) const;
    double thickness() const { return thickness_; }
    OdGeVector3d normal() const { return normal_; }
    bool isPlanar() const override { return true; }

protected:
    friend class OdDxfReader;
    OdGePoint3d corners_[4];
    double thickness_ = 0;
    OdGeVector3d normal_{0, 0, 1};
};

class OdDbTrace : public OdDbSolid {
public:
    ODRX_DECLARE_MEMBERS(OdDbTrace)
};
