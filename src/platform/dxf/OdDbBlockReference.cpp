/*
 * Ties the block reference classes to their parents and DXF names; INSERT serves two.
 */
#include "platform/dxf/OdDbBlockReference.h"

ODRX_DEFINE_MEMBERS(OdDbBlockReference, OdDbEntity, "AcDbBlockReference", "INSERT")
ODRX_DEFINE_MEMBERS(OdDbMInsertBlock, OdDbBlockReference, "AcDbMInsertBlock", "INSERT")
ODRX_DEFINE_MEMBERS(OdDbTable, OdDbBlockReference, "AcDbTable", "ACAD_TABLE")
