/*
 * Reads a hatch's boundary loops by index and appends polyline loops. The arrays for a new loop
 * come from the database's keepArray(), so the hatch must belong to a database before appendLoop()
 * is called.
 */
#include "platform/dxf/OdDbHatch.h"

#include <vector>

#include "platform/dxf/OdDbDatabase.h"
#include "platform/dxf/OdError.h"

ODRX_DEFINE_MEMBERS(OdDbHatch, OdDbEntity, "AcDbHatch", "HATCH")

const OdDbHatchLoop& OdDbHatch::loopAt(int i) const {
    if (i < 0 || i >= numLoops())
        throw OdError(eInvalidInput, "loop out of range");
    return loops_[size_t(i)];
}

int32_t OdDbHatch::loopTypeAt(int i) const {
    return loopAt(i).type;
}

void OdDbHatch::getLoopAt(int i, std::span<const OdGePoint2d>& vertices,
                          std::span<const double>& bulges) const {
    const OdDbHatchLoop& loop = loopAt(i);
    // Tested before the outputs are assigned, so a loop of edges leaves both spans unchanged.
    if (!(loop.type & kPolyline))
        throw OdError(eNotApplicable, "the loop is made of edges");
    vertices = loop.vertices;
    bulges = loop.bulges;
}

void OdDbHatch::appendLoop(int32_t type, std::span<const OdGePoint2d> vertices) {
    if (database() == nullptr)
        throw OdError(eNotApplicable, "a hatch outside a drawing");
    // The list is copied, extended and kept anew; loops_ changes last, so a throw before that
    // leaves the old loops in place.
    std::vector<OdDbHatchLoop> loops(loops_.begin(), loops_.end());
    OdDbHatchLoop& loop = loops.emplace_back();
    // The flag is forced on because getLoopAt() refuses loops without it.
    loop.type = type | kPolyline;
    loop.vertices = database()->keepArray<OdGePoint2d>(vertices);
    loop.closed = true;
    loops_ = database()->keepArray<OdDbHatchLoop>(loops);
}
