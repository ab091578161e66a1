// The converters of a DWG/DXF import: each turns one kind of drawing entity
// into elements of the document being filled, through the creators of the
// walk (DbDumper.h), with the layer, line style, colour and pen the entity
// maps to under its block context. Lengths are multiplied by
// gAcadToKivUnits and points carried by the references around the entity
// (ECSToWCS). Each answers the code of its last creation: 0 when made (or
// dropped as not holding together), -1 without room, else the code of the
// failing construction step.
#pragma once

#include <cstdint>

#include "exchange/OdDbEntity_Dumper.h"
#include "geometry/PtVecX3.h"

struct OdGePoint3d;
class OdDb2dPolyline;
class OdDb3dPolyline;
class OdDbAlignedDimension;
class OdDbArc;
class OdDbCircle;
class OdDbEllipse;
class OdDbFace;
class OdDbHatch;
class OdDbMInsertBlock;
class OdDbMText;
class OdDbMline;
class OdDbPoint;
class OdDbPolyFaceMesh;
class OdDbPolygonMesh;
class OdDbPolyline;
class OdDbRotatedDimension;
class OdDbSolid;
class OdDbSpline;
class OdDbText;

namespace kiv::exchange {

// A line from start to end (drawing units, before the references' transform)
// of the given thickness: a segment, or for a thickness of class 5 a wall
// of that height along the normal (one face mesh).
int16_t TraiterLine(const XPoint3& start, const XPoint3& end, const XVecteur3& normal, double thickness,
                    uint16_t layer, uint32_t colour, int16_t style, int32_t pen);
// A construction point, with a segment along its normal for a thickness.
int16_t TraiterPoint(OdDbPoint* point, BlockContext& context);
// A closed filled contour of the four corners.
int16_t TraiterSolid(OdDbSolid* solid, BlockContext& context);
// A face mesh of the four corners, its visible edges as segments.
int16_t Traiter3DFace(OdDbFace* face, BlockContext& context);
// A contour through every vertex.
int16_t Traiter3DPolyLine(OdDb3dPolyline* polyline, BlockContext& context);
int16_t Traiter2DPolyLine(OdDb2dPolyline* polyline, BlockContext& context);
// A contour; with bulges, segments and arcs edge by edge, grouped, and with
// a thickness the walls of its edges as one face mesh.
int16_t TraiterPolyLine(OdDbPolyline* polyline, BlockContext& context);
// An arc through its ends and middle, a circle when its angles are equal;
// with a thickness of class 5, its top and its side faces, grouped.
int16_t TraiterArc(OdDbArc* arc, BlockContext& context);
int16_t TraiterCercle(OdDbCircle* circle, BlockContext& context);
// A contour of points 10 degrees apart at most (37 for a full ellipse).
int16_t TraiterEllipse(OdDbEllipse* ellipse, BlockContext& context);
// The control polygon (the fit points when the spline has no control
// points), as a contour in palette colour 3.
int16_t TraiterSpline(OdDbSpline* spline, BlockContext& context);
// Loop `loop` of a hatch, a polyline loop, as a closed contour (filled for a
// solid fill); an arc of a bulged edge becomes ten chords.
int16_t TraiterPolyLineHatch(OdDbHatch* hatch, BlockContext& context, int loop);
int16_t TraiterPolyFaceMesh(OdDbPolyFaceMesh* mesh, BlockContext& context);
// A mesh of M × N vertices: its quadrilaterals and their edges. A mesh
// whose vertices are not M × N makes nothing.
int16_t TraiterPolygonMesh(OdDbPolygonMesh* mesh, BlockContext& context);
// The attributes of a multiple insertion, as texts, grouped from three on.
int16_t TraiterInsert(OdDbMInsertBlock* insert, BlockContext& context);
// Read, nothing made.
int16_t TraiterMLine(OdDbMline* mline, BlockContext& context);

// A text, an attribute (an attribute definition makes nothing) or a
// multiline text: a text element with a text style made or reused for its
// font and height.
int16_t TraiterText(OdDbText* text, BlockContext& context);
int16_t TraiterMText(OdDbMText* text, BlockContext& context);
// Aligned and rotated dimensions: linear dimensions of the document's
// dimension style 1.
int16_t TraiterAlignedDim(OdDbAlignedDimension* dimension, BlockContext& context);
int16_t TraiterRotatedDim(OdDbRotatedDimension* dimension, BlockContext& context);

// A point of the drawing in system units, not yet placed; a point placed by
// the references around it; a direction at a point (not placed) carried by
// them, at length 1.
XPoint3 LuOd(const OdGePoint3d& p);
XPoint3 PlaceOd(const XPoint3& p);
XVecteur3 DirectionPlacee(const XPoint3& at, const XVecteur3& dir);

// A bulge (the tangent of a quarter of an arc's angle) too small to give
// the arc a centre: the edge is straight.
bool BombeeDroite(double bulge);

}  // namespace kiv::exchange
