// A leader: a line or spline through its vertices with an arrowhead at the
// first, pointing at an annotation (a multiline text, a tolerance frame or
// a block reference) or at nothing. Vertices are in world coordinates.
#pragma once

#include <span>

#include "platform/dxf/OdDbCurve.h"

class OdDxfReader;

class OdDbLeader : public OdDbCurve {
public:
    ODRX_DECLARE_MEMBERS(OdDbLeader)
    enum AnnoType { kMText = 0, kFcf = 1, kBlockRef = 2, kNoAnno = 3 };

    OdDbObjectId dimensionStyle() const { return style_; }
    // The annotation's object (null without one) and its kind as the file
    // gives it.
    OdDbObjectId annotationObjId() const { return annotation_; }
    AnnoType annoType() const { return AnnoType(annoType_); }
    int16_t annoTypeValue() const { return annoType_; }
    double annoHeight() const { return annoHeight_; }
    double annoWidth() const { return annoWidth_; }
    // From the annotation's placement to the last vertex.
    OdGeVector3d annotationOffset() const { return annotationOffset_; }
    OdGeVector3d annotationXDir() const { return xDir_; }
    bool hasArrowHead() const { return arrowHead_; }
    bool hasHookLine() const { return hookLine_; }
    // Whether the hook line runs along the horizontal direction.
    bool isHookLineOnXDir() const { return hookOnXDir_; }
    bool isSplined() const { return splined_; }
    int numVertices() const { return int(vertices_.size()); }
    std::span<const OdGePoint3d> vertices() const { return vertices_; }
    OdGePoint3d vertexAt(int i) const { return vertices_[size_t(i)]; }
    OdGeVector3d normal() const { return normal_; }
    bool isPlanar() const override { return true; }

private:
    friend class OdDxfReader;
    std::string_view styleName_;
    OdDbObjectId style_, annotation_;
    uint64_t annotationHandle_ = 0;
    std::span<const OdGePoint3d> vertices_;
    OdGeVector3d annotationOffset_, xDir_{1, 0, 0}, normal_{0, 0, 1};
    double annoHeight_ = 0, annoWidth_ = 0;
    int16_t annoType_ = 3;
    // As writers take them when the file leaves them out.
    bool arrowHead_ = true, hookLine_ = true, hookOnXDir_ = true, splined_ = false;
};
