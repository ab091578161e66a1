#include "platform/dxf/OdDbObject.h"

#include <charconv>

#include "platform/dxf/OdDbSymbolTableRecord.h"
#include "platform/dxf/OdError.h"

ODRX_DEFINE_MEMBERS(OdDbObject, OdRxObject, "AcDbObject", "")
ODRX_DEFINE_MEMBERS(OdDbEntity, OdDbObject, "AcDbEntity", "")

std::string OdDbHandle::ascii() const {
    // Upper-case hexadecimal digits, as "%llX" writes them.
    char text[20];
    char* end = std::to_chars(text, text + sizeof text, value_, 16).ptr;
    for (char* c = text; c < end; ++c)
        if (*c >= 'a')
            *c = char(*c - 'a' + 'A');
    return std::string(text, size_t(end - text));
}

OdDbObject* OdDbObjectId::safeOpenObject() const {
    if (!object_)
        throw OdError(eNullObjectId);
    return object_;
}

OdDbHandle OdDbObjectId::getHandle() const {
    return object_ ? object_->getDbHandle() : OdDbHandle();
}

void OdCmColor::setColorIndex(int16_t index) {
    index_ = index;
    if (index == 0)
        method_ = kByBlock;
    else if (index == 256)
        method_ = kByLayer;
    else if (index == 257)
        method_ = kNone;
    else
        method_ = kByACI;
}

void OdCmColor::setRGB(uint8_t r, uint8_t g, uint8_t b) {
    method_ = kByColor;
    rgb_ = uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

std::string_view OdDbEntity::layer() const {
    auto* l = OdDbLayerTableRecord::cast(layer_.openObject());
    return l ? l->getName() : std::string_view();
}

bool OdDbEntity::getPlane(OdGePoint3d&, OdGeVector3d&, OdGeVector3d&) const {
    return false;
}
