// Entities the kit knows by class and name but whose contents it keeps no
// further: the import passes them by.
#pragma once

#include "platform/dxf/OdDbObject.h"

#define OD_KIT_ENTITY(Cls, Base)      \
    class Cls : public Base {         \
    public:                           \
        ODRX_DECLARE_MEMBERS(Cls)     \
    };

OD_KIT_ENTITY(OdDbBody, OdDbEntity)
OD_KIT_ENTITY(OdDb3dSolid, OdDbEntity)
OD_KIT_ENTITY(OdDbRegion, OdDbEntity)
OD_KIT_ENTITY(OdDbFcf, OdDbEntity)
OD_KIT_ENTITY(OdDbOle2Frame, OdDbEntity)
OD_KIT_ENTITY(OdDbRasterImage, OdDbEntity)
OD_KIT_ENTITY(OdDbWipeout, OdDbRasterImage)
OD_KIT_ENTITY(OdDbShape, OdDbEntity)
OD_KIT_ENTITY(OdDbViewport, OdDbEntity)
OD_KIT_ENTITY(OdDbArcAlignedText, OdDbEntity)
OD_KIT_ENTITY(OdDbProxyEntity, OdDbEntity)
OD_KIT_ENTITY(OdDbProxyObject, OdDbObject)

#undef OD_KIT_ENTITY

class OdDxfReader;

// A multiline keeps its plane's normal besides its class.
class OdDbMline : public OdDbEntity {
public:
    ODRX_DECLARE_MEMBERS(OdDbMline)
    OdGeVector3d normal() const { return normal_; }

private:
    friend class OdDxfReader;
    OdGeVector3d normal_{0, 0, 1};
};
