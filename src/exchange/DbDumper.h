// The walk of a drawing's model space during a DWG/DXF import, and the
// element creators the converters share. The walker expands block
// references itself: their insertion transform composes into gMat4Acad,
// their entities take the reference's colour, pen and line style as by-block
// values, and what one reference makes (three elements or more) becomes one
// group on the reference's layer. Every other entity goes to the handler its
// class carries for OdDbEntity_Dumper.
#pragma once

#include <cstdint>

#include "exchange/OdDbEntity_Dumper.h"
#include "geometry/PtVecX3.h"

class OdDbDatabase;
class OdDbObjectId;

class DbDumper {
public:
    // References nested deeper than this are not expanded.
    static constexpr int kProfondeurMax = 64;

    // Walks model space: every entity, in order, with a fresh model-space
    // context. A kit error ends the walk (what was made stays), so does the
    // user's stop.
    static void dumpBlocks(OdDbDatabase& db, const BlockContext& context, int level);
    static void dumpEntity(const OdDbObjectId& id, const BlockContext& context, int level);
};

namespace kiv::exchange {

// Groups what was added from identifier `first` on when that is three
// elements or more; the group goes to the layer, unselected.
void ArreterGroupeOd(uint32_t first, uint16_t layer);
// A point of the block being expanded in the world (the transform of the
// references around it).
void ECSToWCS(const XPoint3& in, XPoint3& out);
// A segment: 0 when added or dropped for coinciding ends, -1 without room.
int16_t ImportercOdLine(const XPoint3& p1, const XPoint3& p2, uint16_t layer, uint32_t colour,
                        int16_t style, int32_t pen);

// Entities walked in one conversion, those of expanded references
// included: a file whose references multiply beyond it is walked this far.
inline int32_t gEntitesMax = 20'000'000;

// Whether the user stopped the walk (reset when a conversion opens).
bool ImportArrete();
// Clears the walk's state (when a conversion opens).
void ReinitialiserParcours();

}  // namespace kiv::exchange
