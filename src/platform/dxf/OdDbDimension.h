// Dimensions. Definition points are in world coordinates.
#pragma once

#include <string>
#include <string_view>

#include "platform/dxf/OdDbDimStyleValues.h"
#include "platform/dxf/OdDbObject.h"

class OdDxfReader;

// Its dimension-style variables are its style's with its own overrides.
class OdDbDimension : public OdDbEntity, public OdDbDimStyleVariables {
public:
    ODRX_DECLARE_MEMBERS(OdDbDimension)
    // The override text ("" shows the measurement, "<>" stands for it).
    std::string_view dimensionText() const { return text_; }
    OdDbObjectId dimensionStyle() const { return style_; }
    // The block that draws the dimension, when the file has one.
    OdDbObjectId dimBlockId() const { return block_; }
    OdGePoint3d textPosition() const { return textPosition_; }
    double textRotation() const { return textRotation_; }
    double measurement() const { return measurement_; }
    OdGeVector3d normal() const { return normal_; }
    bool isUsingDefaultTextPosition() const { return !(type_ & 128); }
    bool isPlanar() const override { return true; }

    // The text background: its colour and its kind (dimtfill).
    void getBgrndTxtColor(OdCmColor& color, uint16_t& flags) const {
        color = values_.dimtfillclr;
        flags = uint16_t(values_.dimtfill);
    }
    OdDbObjectId getDimExt1Linetype() const { return values_.dimltex1; }
    OdDbObjectId getDimExt2Linetype() const { return values_.dimltex2; }
    OdDbObjectId getDimLinetype() const { return values_.dimltype; }
    // A measurement as the dimension shows it: rounded by dimrnd, written
    // in the linear units with dimdec, dimzin and dimdsep, set in dimpost;
    // then put in the place of "<>" in the text, which an empty text is.
    // A text without "<>" is shown as it is.
    void formatMeasurement(std::string& out, double measurement, std::string_view dimensionText) const;

protected:
    friend class OdDxfReader;
    std::string_view text_, styleName_, blockName_;
    OdDbObjectId style_, block_;
    OdGePoint3d defPoint_, textPosition_;
    OdGePoint3d p13_, p14_, p15_, p16_;
    double textRotation_ = 0, measurement_ = 0, rotation_ = 0, oblique_ = 0, leaderLength_ = 0;
    OdGeVector3d normal_{0, 0, 1};
    int16_t type_ = 0;
};

class OdDbAlignedDimension : public OdDbDimension {
public:
    ODRX_DECLARE_MEMBERS(OdDbAlignedDimension)
    OdGePoint3d xLine1Point() const { return p13_; }
    OdGePoint3d xLine2Point() const { return p14_; }
    OdGePoint3d dimLinePoint() const { return defPoint_; }
    double oblique() const { return oblique_; }
};

class OdDbRotatedDimension : public OdDbDimension {
public:
    ODRX_DECLARE_MEMBERS(OdDbRotatedDimension)
    OdGePoint3d xLine1Point() const { return p13_; }
    OdGePoint3d xLine2Point() const { return p14_; }
    OdGePoint3d dimLinePoint() const { return defPoint_; }
    double rotation() const { return rotation_; }  // radians
    double oblique() const { return oblique_; }
};

class OdDbRadialDimension : public OdDbDimension {
public:
    ODRX_DECLARE_MEMBERS(OdDbRadialDimension)
    OdGePoint3d center() const { return defPoint_; }
    OdGePoint3d chordPoint() const { return p15_; }
    double leaderLength() const { return leaderLength_; }
};

class OdDbDiametricDimension : public OdDbDimension {
public:
    ODRX_DECLARE_MEMBERS(OdDbDiametricDimension)
    OdGePoint3d chordPoint() const { return p15_; }
    OdGePoint3d farChordPoint() const { return defPoint_; }
    double leaderLength() const { return leaderLength_; }
};

class OdDb2LineAngularDimension : public OdDbDimension {
public:
    ODRX_DECLARE_MEMBERS(OdDb2LineAngularDimension)
    OdGePoint3d xLine1Start() const { return p13_; }
    OdGePoint3d xLine1End() const { return p14_; }
    OdGePoint3d xLine2Start() const { return p15_; }
    OdGePoint3d xLine2End() const { return defPoint_; }
    OdGePoint3d arcPoint() const { return p16_; }
};

class OdDb3PointAngularDimension : public OdDbDimension {
public:
    ODRX_DECLARE_MEMBERS(OdDb3PointAngularDimension)
    OdGePoint3d arcPoint() const { return defPoint_; }
    OdGePoint3d xLine1Point() const { return p13_; }
    OdGePoint3d xLine2Point() const { return p14_; }
    OdGePoint3d centerPoint() const { return p15_; }
};

class OdDbOrdinateDimension : public OdDbDimension {
public:
    ODRX_DECLARE_MEMBERS(OdDbOrdinateDimension)
    bool isUsingXAxis() const { return type_ & 64; }
    OdGePoint3d origin() const { return defPoint_; }
    OdGePoint3d definingPoint() const { return p13_; }
    OdGePoint3d leaderEndPoint() const { return p14_; }
};

class OdDbArcDimension : public OdDbDimension {
public:
    ODRX_DECLARE_MEMBERS(OdDbArcDimension)
    // The point that places the dimension's arc.
    OdGePoint3d arcPoint() const { return defPoint_; }
    OdGePoint3d xLine1Point() const { return p13_; }
    OdGePoint3d xLine2Point() const { return p14_; }
    OdGePoint3d centerPoint() const { return p15_; }
    // Where the arc length symbol stands: dimarcsym.
    int16_t arcSymbolType() const { return dimarcsym(); }
    bool isPartial() const { return partial_; }
    bool hasLeader() const { return hasLeader_; }
    OdGePoint3d leader1Point() const { return leader1_; }
    OdGePoint3d leader2Point() const { return leader2_; }

private:
    friend class OdDxfReader;
    bool partial_ = false, hasLeader_ = false;
    OdGePoint3d leader1_, leader2_;
};

class OdDbRadialDimensionLarge : public OdDbDimension {
public:
    ODRX_DECLARE_MEMBERS(OdDbRadialDimensionLarge)
};
