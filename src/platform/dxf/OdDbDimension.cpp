#include "platform/dxf/OdDbDimension.h"

ODRX_DEFINE_MEMBERS(OdDbDimension, OdDbEntity, "AcDbDimension", "DIMENSION")
ODRX_DEFINE_MEMBERS(OdDbAlignedDimension, OdDbDimension, "AcDbAlignedDimension", "DIMENSION")
ODRX_DEFINE_MEMBERS(OdDbRotatedDimension, OdDbDimension, "AcDbRotatedDimension", "DIMENSION")
ODRX_DEFINE_MEMBERS(OdDbRadialDimension, OdDbDimension, "AcDbRadialDimension", "DIMENSION")
ODRX_DEFINE_MEMBERS(OdDbDiametricDimension, OdDbDimension, "AcDbDiametricDimension", "DIMENSION")
ODRX_DEFINE_MEMBERS(OdDb2LineAngularDimension, OdDbDimension, "AcDb2LineAngularDimension",
                    "DIMENSION")
ODRX_DEFINE_MEMBERS(OdDb3PointAngularDimension, OdDbDimension, "AcDb3PointAngularDimension",
                    "DIMENSION")
ODRX_DEFINE_MEMBERS(OdDbOrdinateDimension, OdDbDimension, "AcDbOrdinateDimension", "DIMENSION")
ODRX_DEFINE_MEMBERS(OdDbArcDimension, OdDbDimension, "AcDbArcDimension", "ARC_DIMENSION")
ODRX_DEFINE_MEMBERS(OdDbRadialDimensionLarge, OdDbDimension, "AcDbRadialDimensionLarge",
                    "LARGE_RADIAL_DIMENSION")
