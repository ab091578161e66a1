/*
 * Ties OdDbLeader into the kit's runtime classes as a curve.
 */
#include "platform/dxf/OdDbLeader.h"

ODRX_DEFINE_MEMBERS(OdDbLeader, OdDbCurve, "AcDbLeader", "LEADER")
