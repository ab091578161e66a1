// Block references: a block table record placed with a position, scale,
// rotation and extrusion, with its attributes; the array form (rows and
// columns) is OdDbMInsertBlock. Tables are block references too.
#pragma once

#include <span>

#include "platform/dxf/OdDbObject.h"

class OdDxfReader;

struct OdGeScale3d {
    double sx = 1, sy = 1, sz = 1;
};

class OdDbBlockReference : public OdDbEntity {
public:
    ODRX_DECLARE_MEMBERS(OdDbBlockReference)
    OdDbObjectId blockTableRecord() const { return block_; }
    OdGePoint3d position() const { return position_; }
    OdGeScale3d scaleFactors() const { return scale_; }
    double rotation() const { return rotation_; }  // radians
    OdGeVector3d normal() const { return normal_; }
    // The attributes (OdDbAttribute) in the file's order.
    std::span<const OdDbObjectId> attributes() const { return attributes_; }
    bool isPlanar() const override { return true; }
    void setBlockTableRecord(OdDbObjectId id) { block_ = id; }
    void setPosition(const OdGePoint3d& p) { position_ = p; }

protected:
    friend class OdDxfReader;
    OdDbObjectId block_;
    std::string_view blockName_;
    OdGePoint3d position_;
    OdGeScale3d scale_;
    double rotation_ = 0;
    OdGeVector3d normal_{0, 0, 1};
    std::span<const OdDbObjectId> attributes_;
    int16_t columns_ = 1, rows_ = 1;
    double columnSpacing_ = 0, rowSpacing_ = 0;
};

class OdDbMInsertBlock : public OdDbBlockReference {
public:
    ODRX_DECLARE_MEMBERS(OdDbMInsertBlock)
    int16_t columns() const { return columns_; }
    int16_t rows() const { return rows_; }
    double columnSpacing() const { return columnSpacing_; }
    double rowSpacing() const { return rowSpacing_; }
};

class OdDbTable : public OdDbBlockReference {
public:
    ODRX_DECLARE_MEMBERS(OdDbTable)
};
