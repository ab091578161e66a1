// A line handler for the DWG/DXF import walk, standing in for the
// converters of each kind: a line becomes a segment through the import's
// creator, its ends placed by the references around it, with the mapped
// layer, colour, line style and pen.
#pragma once

#include "exchange/ConversionACAD.h"
#include "exchange/DbDumper.h"
#include "platform/dxf/OdDbCurve.h"

struct LigneDumper : OdDbEntity_Dumper {
    void dump(OdDbEntity* e, BlockContext& ctx, int) const override {
        auto* l = OdDbLine::cast(e);
        if (l == nullptr)
            return;
        const double u = gAcadToKivUnits;
        XPoint3 a, b;
        const OdGePoint3d p = l->startPoint(), q = l->endPoint();
        kiv::exchange::ECSToWCS(XPoint3(p.x * u, p.y * u, p.z * u), a);
        kiv::exchange::ECSToWCS(XPoint3(q.x * u, q.y * u, q.z * u), b);
        kiv::exchange::ImportercOdLine(a, b, kiv::exchange::ODToKivLayer(*l),
                                       kiv::exchange::ODToKivColor(*l, ctx),
                                       kiv::exchange::ODToKivLineStyle(*l, ctx),
                                       kiv::exchange::ODToKivEpaisseur(*l, ctx));
    }
};
