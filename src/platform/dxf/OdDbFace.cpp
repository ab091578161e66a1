/*
 * Gives access by index to the corners of faces and solids and to a face's edge flags. An index
 * outside 0 to 3 throws before anything is read or written, so a failed call leaves the entity and
 * the caller's point as they were.
 */
#include "platform/dxf/OdDbFace.h"

#include "platform/dxf/OdError.h"

ODRX_DEFINE_MEMBERS(OdDbPoint, OdDbEntity, "AcDbPoint", "POINT")
ODRX_DEFINE_MEMBERS(OdDbFace, OdDbEntity, "AcDbFace", "3DFACE")
ODRX_DEFINE_MEMBERS(OdDbSolid, OdDbEntity, "AcDbSolid", "SOLID")
ODRX_DEFINE_MEMBERS(OdDbTrace, OdDbSolid, "AcDbTrace", "TRACE")

void OdDbFace::getVertexAt(int i, OdGePoint3d& p) const {
    if (i < 0 || i > 3)
        throw OdError(eInvalidInput, "corner out of range");
    p = corners_[i];
}

bool OdDbFace::isEdgeVisibleAt(int i) const {
    if (i < 0 || i > 3)
        throw OdError(eInvalidInput, "edge out of range");
    // A set bit hides its edge: 5 hides edges 0 and 2, and 0 shows all four.
    return !(invisibleEdges_ & (1 << i));
}

void OdDbSolid::getPointAt(int i, OdGePoint3d& p) const {
    if (i < 0 || i > 3)
        throw OdError(eInvalidInput, "corner out of range");
    p = corners_[i];
}

void OdDbFace::setVertexAt(int i, const OdGePoint3d& p) {
    if (i < 0 || i > 3)
        throw OdError(eInvalidInput, "corner out of range");
    corners_[i] = p;
}

void OdDbFace::makeEdgeInvisibleAt(int i) {
    if (i < 0 || i > 3)
        throw OdError(eInvalidInput, "edge out of range");
    invisibleEdges_ = int16_t(invisibleEdges_ | (1 << i));
}
