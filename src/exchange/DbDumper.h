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

// A contour of one run of n points (fewer than 2, or more than one run
// holds: not made), closed and filled as asked, with the document's contour
// defaults: 0 when added or not made, -1 without room.
int16_t ImportercOdContour(const XPoint3* points, int32_t n, uint8_t closed, uint8_t filled,
                           const XVecteur3& normal, uint16_t layer, uint32_t colour, int16_t style,
                           int32_t pen);
// A construction point with the document's point defaults: 0, -1 without
// room.
int16_t ImportercPoint(const XPoint3& p, uint16_t layer, uint32_t colour);
// A face mesh of the first np points, ns segments, nt triangles and nq
// quadrilaterals of the mesh scratch tables (a point or a segment for one or
// two points); one whose indices leave the points is dropped. The tables are
// emptied in every case. 0 when added or dropped, -1 without room.
int16_t ImportercMFace(uint16_t np, uint16_t ns, uint16_t nt, uint16_t nq, uint16_t layer,
                       uint32_t colour);
// A full circle by its centre, normal and radius: 0 when added or dropped
// as incoherent, -1 without room, else the code of its construction.
int16_t ImportercOdCercle(const XPoint3& centre, const XVecteur3& normal, double radius,
                          uint16_t layer, uint32_t colour, int16_t style, int32_t pen);
// An arc through its start, intermediate and end points (a full circle
// with `full`): 0 when added or dropped as incoherent, -1 without room.
int16_t ImportercOdArc3(const XPoint3& start, const XPoint3& end, const XPoint3& inter, uint8_t full,
                        uint16_t layer, uint32_t colour, int16_t style, int32_t pen);

// A text by its insertion point, a point along its baseline and its plane's
// normal, with the document's text defaults, the text (at most 2047 units
// kept), its text style, attach point, character height and paragraph
// width: 0 when added or dropped as incoherent, -1 without room, else the
// code of its placement.
int16_t ImportercText(const XPoint3& p1, const XPoint3& p2, const XVecteur3& normal, const char16_t* text,
                      int32_t length, uint32_t style, uint16_t layer, uint32_t colour, int16_t attach,
                      double height, double width);
// A linear dimension from p1 to p2 whose dimension line passes through p3,
// with the document's dimension defaults, the given style and the override
// text of message 18: 0 when added or dropped (coinciding points), -1
// without room.
int16_t ImportercDimension1(XPoint3 p1, XPoint3 p2, const XPoint3& p3, double angle, const XVecteur3& normal,
                            int16_t style, uint16_t layer, uint32_t colour);

// Entities walked in one conversion, those of expanded references
// included: a file whose references multiply beyond it is walked this far.
inline int32_t gEntitesMax = 20'000'000;

// Whether the user stopped the walk (reset when a conversion opens).
bool ImportArrete();
// Clears the walk's state (when a conversion opens).
void ReinitialiserParcours();
// Counts the walks: what a converter keeps from entity to entity is taken
// again when this changes.
uint32_t NumeroParcours();

}  // namespace kiv::exchange
