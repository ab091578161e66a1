// Texts: single-line texts, block attributes and their definitions, and
// multiline texts. Texts are UTF-8 with the file's \U+XXXX escapes decoded;
// multiline formatting codes stay as the file gives them.
#pragma once

#include <string_view>

#include "platform/dxf/OdDbObject.h"

class OdDxfReader;

class OdDbText : public OdDbEntity {
public:
    ODRX_DECLARE_MEMBERS(OdDbText)
    OdGePoint3d position() const { return position_; }
    OdGePoint3d alignmentPoint() const { return alignment_; }
    double height() const { return height_; }
    double rotation() const { return rotation_; }         // radians
    double oblique() const { return oblique_; }           // radians
    double widthFactor() const { return widthFactor_; }
    std::string_view textString() const { return text_; }
    OdDbObjectId textStyle() const { return style_; }
    OdGeVector3d normal() const { return normal_; }
    double thickness() const { return thickness_; }
    // 0 left, 1 centre, 2 right, 3 aligned, 4 middle, 5 fit.
    int16_t horizontalMode() const { return hMode_; }
    // 0 baseline, 1 bottom, 2 middle, 3 top.
    int16_t verticalMode() const { return vMode_; }
    bool isMirroredInX() const { return generation_ & 2; }
    bool isMirroredInY() const { return generation_ & 4; }
    bool isPlanar() const override { return true; }

protected:
    friend class OdDxfReader;
    OdGePoint3d position_, alignment_;
    double height_ = 0, rotation_ = 0, oblique_ = 0, widthFactor_ = 1, thickness_ = 0;
    std::string_view text_;
    OdDbObjectId style_;
    OdGeVector3d normal_{0, 0, 1};
    int16_t hMode_ = 0, vMode_ = 0, generation_ = 0;
    std::string_view styleName_ = "STANDARD";
};

class OdDbAttribute : public OdDbText {
public:
    ODRX_DECLARE_MEMBERS(OdDbAttribute)
    std::string_view tag() const { return tag_; }
    bool isInvisible() const { return flags_ & 1; }
    bool isConstant() const { return flags_ & 2; }
    bool isVerifiable() const { return flags_ & 4; }
    bool isPreset() const { return flags_ & 8; }
    int16_t fieldLength() const { return fieldLength_; }

protected:
    friend class OdDxfReader;
    std::string_view tag_;
    int16_t flags_ = 0, fieldLength_ = 0;
};

class OdDbAttributeDefinition : public OdDbText {
public:
    ODRX_DECLARE_MEMBERS(OdDbAttributeDefinition)
    std::string_view tag() const { return tag_; }
    std::string_view prompt() const { return prompt_; }
    bool isInvisible() const { return flags_ & 1; }
    bool isConstant() const { return flags_ & 2; }
    bool isVerifiable() const { return flags_ & 4; }
    bool isPreset() const { return flags_ & 8; }
    int16_t fieldLength() const { return fieldLength_; }

private:
    friend class OdDxfReader;
    std::string_view tag_, prompt_;
    int16_t flags_ = 0, fieldLength_ = 0;
};

class OdDbMText : public OdDbEntity {
public:
    ODRX_DECLARE_MEMBERS(OdDbMText)
    enum AttachmentPoint : int16_t {
        kTopLeft = 1, kTopCenter, kTopRight, kMiddleLeft, kMiddleCenter, kMiddleRight,
        kBottomLeft, kBottomCenter, kBottomRight,
    };
    OdGePoint3d location() const { return location_; }
    OdGeVector3d normal() const { return normal_; }
    // The text's direction in world coordinates, and its angle in its plane.
    OdGeVector3d direction() const;
    double rotation() const;
    double textHeight() const { return height_; }
    double width() const { return width_; }
    int16_t attachment() const { return attachment_; }
    int16_t flowDirection() const { return flow_; }
    double lineSpacingFactor() const { return lineSpacing_; }
    double actualHeight() const { return actualHeight_; }
    double actualWidth() const { return actualWidth_; }
    // The whole contents with their formatting codes.
    std::string_view contents() const { return contents_; }
    OdDbObjectId textStyle() const { return style_; }
    bool isPlanar() const override { return true; }
    void setLocation(const OdGePoint3d& p) { location_ = p; }
    void setNormal(const OdGeVector3d& n) { normal_ = n; }
    // The angle of the text in its plane, from the X axis of the plane's
    // object coordinates.
    void setRotation(double a) { rotation_ = a; xDirection_ = {}; }
    void setTextHeight(double h) { height_ = h; }
    void setWidth(double w) { width_ = w; }
    void setAttachment(AttachmentPoint a) { attachment_ = a; }
    // Kept in the database of the text (appended to a block first).
    void setContents(std::string_view text);
    void setTextStyle(OdDbObjectId id) { style_ = id; }

private:
    friend class OdDxfReader;
    OdGePoint3d location_;
    OdGeVector3d normal_{0, 0, 1};
    OdGeVector3d xDirection_{0, 0, 0};  // null when the file gives an angle
    double rotation_ = 0, height_ = 0, width_ = 0, lineSpacing_ = 1;
    double actualHeight_ = 0, actualWidth_ = 0;
    int16_t attachment_ = 1, flow_ = 1;
    std::string_view contents_;
    OdDbObjectId style_;
    std::string_view styleName_ = "STANDARD";
};
