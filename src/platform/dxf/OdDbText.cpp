/*
 * Gives the text classes their runtime type data and works out a multiline text's direction and
 * angle from either of two stored forms: a direction vector, which wins when it has length, or an
 * angle in the text's plane.
 */
#include "platform/dxf/OdDbText.h"

#include <cmath>

#include "platform/dxf/OdDbDatabase.h"
#include "platform/dxf/OdError.h"

ODRX_DEFINE_MEMBERS(OdDbText, OdDbEntity, "AcDbText", "TEXT")
ODRX_DEFINE_MEMBERS(OdDbAttribute, OdDbText, "AcDbAttribute", "ATTRIB")
ODRX_DEFINE_MEMBERS(OdDbAttributeDefinition, OdDbText, "AcDbAttributeDefinition", "ATTDEF")
ODRX_DEFINE_MEMBERS(OdDbMText, OdDbEntity, "AcDbMText", "MTEXT")

OdGeVector3d OdDbMText::direction() const {
    if (xDirection_.length() > 0)
        return xDirection_.normal();
    OdGeOcs ocs(normal_);
    return ocs.xAxis * std::cos(rotation_) + ocs.yAxis * std::sin(rotation_);
}

double OdDbMText::rotation() const {
    if (xDirection_.length() == 0)
        return rotation_;
    OdGeOcs ocs(normal_);
    // Length cancels out: components 0 along X and 2 along Y give atan2(2, 0), about 1.571.
    return std::atan2(xDirection_.dotProduct(ocs.yAxis), xDirection_.dotProduct(ocs.xAxis));
}

void OdDbMText::setContents(std::string_view text) {
    if (database() == nullptr)
        throw OdError(eNotApplicable, "a text outside a drawing");
    // contents_ is only a view, so the database has to hold the characters.
    contents_ = database()->keep(text);
}
