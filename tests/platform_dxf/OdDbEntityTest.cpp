// Entities of ezdxf drawings of every version, ASCII and binary, read back
// with their numbers in world coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "DxfFixtures.h"
#include "platform/dxf/OdDbBlockReference.h"
#include "platform/dxf/OdDbCurve.h"
#include "platform/dxf/OdDbDimension.h"
#include "platform/dxf/OdDbFace.h"
#include "platform/dxf/OdDbHatch.h"
#include "platform/dxf/OdDbLeader.h"
#include "platform/dxf/OdDbSymbolTableRecord.h"
#include "platform/dxf/OdDbText.h"
#include "platform/dxf/OdError.h"

using namespace dxftest;

namespace {

constexpr double kPi = 3.14159265358979323846;

// For points that went through a rotation or a sine, where the last digits may differ. Coordinates
// taken straight from the file are compared with == elsewhere.
void ExpectNear(const OdGePoint3d& a, const OdGePoint3d& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-9) << what;
    EXPECT_NEAR(a.y, b.y, 1e-9) << what;
    EXPECT_NEAR(a.z, b.z, 1e-9) << what;
}

// Casts and reports the class actually found. It returns a value, so it cannot use ASSERT, which
// needs a void function; callers therefore test the pointer with ASSERT_TRUE before using it.
template <class T>
const T* As(OdDbEntity* e) {
    const T* t = T::cast(e);
    EXPECT_NE(t, nullptr) << (e ? e->isA()->name() : "null");
    return t;
}

}  // namespace

// The model space index used in each test is the entity's place in the drawing, so the size is
// asserted before any index is used.
class Entities : public DxfVersionTest {};
INSTANTIATE_DXF_VERSIONS(Entities);

TEST_P(Entities, LinesAndPointsWithThickness) {
    auto db = Read("lines");
    auto ms = ModelSpace(*db);
    ASSERT_EQ(ms.size(), 3u);
    const auto* line = As<OdDbLine>(ms[0]);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->isA()->name(), "AcDbLine");
    EXPECT_EQ(line->startPoint(), (OdGePoint3d{0, 0, 0}));
    EXPECT_EQ(line->endPoint(), (OdGePoint3d{1000, 0, 0}));
    EXPECT_DOUBLE_EQ(line->thickness(), 2500);
    EXPECT_EQ(line->normal(), (OdGeVector3d{0, 0, 1}));
    OdGePoint3d o;
    OdGeVector3d u, v;
    // A line fits into many planes, so what matters is that the axes returned form a right-handed
    // pair whose cross product is the line's normal.
    ASSERT_TRUE(line->isPlanar() && line->getPlane(o, u, v));
    EXPECT_EQ(u.crossProduct(v), (OdGeVector3d{0, 0, 1}));
    EXPECT_EQ(line->layer(), "0");
    // A line that gives no colour of its own takes the layer's. The third entity below asks for
    // the block's colour and line type, which is a different setting.
    EXPECT_TRUE(line->color().isByLayer());
    const auto* point = As<OdDbPoint>(ms[1]);
    ASSERT_TRUE(point);
    EXPECT_EQ(point->position(), (OdGePoint3d{1, 2, 3}));
    EXPECT_DOUBLE_EQ(point->thickness(), 4);
    EXPECT_TRUE(ms[2]->color().isByBlock());
    EXPECT_TRUE(odNamesEqual(ms[2]->linetype(), "ByBlock")) << ms[2]->linetype();
}

TEST_P(Entities, CirclesAndArcsInWorldCoordinates) {
    auto db = Read("circles");
    auto ms = ModelSpace(*db);
    ASSERT_EQ(ms.size(), 4u);
    const auto* c = As<OdDbCircle>(ms[0]);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->center(), (OdGePoint3d{50, 50, 0}));
    EXPECT_DOUBLE_EQ(c->radius(), 10);
    EXPECT_DOUBLE_EQ(c->thickness(), 30);
    // Extrusion (0, 0, -1): the object X axis is world -X.
    const auto* mirrored = As<OdDbCircle>(ms[1]);
    ASSERT_TRUE(mirrored);
    // The centre is x = 10 in the object's own system; with the X axis turned round it becomes -10
    // in the world. Y keeps its direction.
    ExpectNear(mirrored->center(), {-10, 0, 0}, "circle centre");
    EXPECT_EQ(mirrored->normal(), (OdGeVector3d{0, 0, -1}));
    const auto* arc = As<OdDbArc>(ms[2]);
    ASSERT_TRUE(arc);
    // Angles come out in radians, although DXF stores them in degrees.
    EXPECT_NEAR(arc->startAngle(), 0, 1e-12);
    EXPECT_NEAR(arc->endAngle(), kPi / 2, 1e-12);
    ExpectNear(arc->getStartPoint(), {5, 0, 0}, "arc start");
    ExpectNear(arc->getEndPoint(), {0, 5, 0}, "arc end");
    // The middle of the parameter range must be the middle of the arc: for a quarter circle of
    // radius 5 that is 45 degrees, about (3.54, 3.54).
    double mid = (arc->getStartParam() + arc->getEndParam()) / 2;
    ExpectNear(arc->getPointAtParam(mid), {5 * std::cos(kPi / 4), 5 * std::sin(kPi / 4), 0},
               "arc middle");
    const auto* arc2 = As<OdDbArc>(ms[3]);
    ASSERT_TRUE(arc2);
    // The same turned X axis, now with angles: the centre is (3, 4) in the object's system, and
    // angle 0 points along its X axis, so the start lies 5 to the left in the world, at x = -8.
    ExpectNear(arc2->center(), {-3, 4, 0}, "mirrored arc centre");
    ExpectNear(arc2->getStartPoint(), {-8, 4, 0}, "mirrored arc start");
}

TEST_P(Entities, FacesSolidsAndTraces) {
    auto db = Read("faces");
    auto ms = ModelSpace(*db);
    ASSERT_EQ(ms.size(), 3u);
    const auto* face = As<OdDbFace>(ms[0]);
    ASSERT_TRUE(face);
    OdGePoint3d p;
    // Corners count from 0, so this is the third one.
    face->getVertexAt(2, p);
    EXPECT_EQ(p, (OdGePoint3d{1, 1, 1}));
    // 1 and 4 are bit values, not edge numbers: bit 0 hides edge 0 and bit 2 hides edge 2, which
    // leaves edges 1 and 3 visible.
    const bool visible[4] = {false, true, false, true};  // invisible edges 1 + 4
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(face->isEdgeVisibleAt(i), visible[i]) << i;
    const auto* solid = As<OdDbSolid>(ms[1]);
    ASSERT_TRUE(solid);
    // Corners come in the order of the file, where the last two are crossed: the outline runs 0,
    // 1, 3, 2. Joining them as 0, 1, 2, 3 would draw a bow tie.
    const OdGePoint3d corners[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    for (int i = 0; i < 4; ++i) {
        solid->getPointAt(i, p);
        EXPECT_EQ(p, corners[i]) << i;
    }
    const auto* trace = As<OdDbTrace>(ms[2]);
    ASSERT_TRUE(trace);
    trace->getPointAt(3, p);  // three corners given: the fourth repeats the third
    EXPECT_EQ(p, (OdGePoint3d{0, 2, 0}));
}

TEST_P(Entities, PolyfaceKeepsSignedVertexNumbers) {
    auto db = Read("polyface");
    auto ms = ModelSpace(*db);
    ASSERT_EQ(ms.size(), 1u);
    const auto* mesh = As<OdDbPolyFaceMesh>(ms[0]);
    ASSERT_TRUE(mesh);
    auto v = mesh->vertices();
    // Positions and faces share one list: five positions come first, then two face records, so
    // v[4] is the last position and v[5] the first face.
    ASSERT_EQ(v.size(), 7u);
    EXPECT_EQ(v[4].position, (OdGePoint3d{2, 0, 0}));
    ASSERT_TRUE(v[5].flags & OdDbPolylineVertex::kFaceRecord);
    // Vertex numbers count from 1. A minus sign hides the edge that starts at that vertex, so -2
    // hides the edge from 2 to 3. A 0 means no vertex, which makes the second face a triangle.
    // Dropping the sign or treating 0 as an index would break both.
    const int16_t first[4] = {1, -2, 3, 4}, second[4] = {2, 5, 3, 0};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(v[5].faceVertex[k], first[k]) << k;
        EXPECT_EQ(v[6].faceVertex[k], second[k]) << k;
    }
}

TEST_P(Entities, PolygonMeshThreeByFour) {
    auto db = Read("mesh");
    auto ms = ModelSpace(*db);
    ASSERT_EQ(ms.size(), 1u);
    const auto* mesh = As<OdDbPolygonMesh>(ms[0]);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->mSize(), 3);
    EXPECT_EQ(mesh->nSize(), 4);
    EXPECT_FALSE(mesh->isMClosed());
    EXPECT_FALSE(mesh->isNClosed());
    ASSERT_EQ(mesh->vertices().size(), 12u);
    // The vertices are stored row by row, so vertex (m, n) is at m * nSize + n: 2 * 4 + 3 = 11,
    // the last of the 12.
    EXPECT_EQ(mesh->vertices()[2 * 4 + 3].position, (OdGePoint3d{20, 30, 6}));
}

TEST_P(Entities, PolylinesWithBulgesAndWidths) {
    auto db = Read("polylines");
    auto ms = ModelSpace(*db);
    // R12 has no lightweight polylines; the two old kinds come first, so their indexes are the
    // same in all versions.
    ASSERT_EQ(ms.size(), R12() ? 2u : 4u);
    const auto* p2 = As<OdDb2dPolyline>(ms[0]);
    ASSERT_TRUE(p2);
    EXPECT_TRUE(p2->isClosed());
    auto v = p2->vertices();
    ASSERT_EQ(v.size(), 3u);
    // A bulge is the tangent of a quarter of the arc's angle, so 1 is a half circle: tan(180 / 4
    // degrees).
    EXPECT_DOUBLE_EQ(v[0].bulge, 1);
    // Start and end width differ on this segment, so it tapers; each width must be kept
    // separately.
    EXPECT_DOUBLE_EQ(v[1].startWidth, 0.5);
    EXPECT_DOUBLE_EQ(v[1].endWidth, 1);
    EXPECT_EQ(v[2].position, (OdGePoint3d{2, 2, 0}));
    const auto* p3 = As<OdDb3dPolyline>(ms[1]);
    ASSERT_TRUE(p3);
    ASSERT_EQ(p3->vertices().size(), 3u);
    EXPECT_EQ(p3->vertices()[2].position, (OdGePoint3d{2, 0, 2}));
    if (R12())
        return;
    const auto* lw = As<OdDbPolyline>(ms[2]);
    ASSERT_TRUE(lw);
    ASSERT_EQ(lw->numVerts(), 3u);
    EXPECT_TRUE(lw->isClosed());
    EXPECT_TRUE(lw->hasBulges());
    EXPECT_TRUE(lw->hasWidth());
    EXPECT_DOUBLE_EQ(lw->getBulgeAt(0), 1);
    EXPECT_DOUBLE_EQ(lw->getBulgeAt(1), 0);
    double s, e;
    lw->getWidthsAt(1, s, e);
    // Width is asked for by segment, and both ends are given even where they are equal.
    EXPECT_DOUBLE_EQ(s, 0.5);
    EXPECT_DOUBLE_EQ(e, 0.5);
    EXPECT_DOUBLE_EQ(lw->thickness(), 7);
    OdGePoint3d p;
    lw->getPointAt(1, p);
    // The vertices have just X and Y in the file; Z comes from the polyline's elevation, here 3.
    EXPECT_EQ(p, (OdGePoint3d{2, 0, 3}));
    const auto* flipped = As<OdDbPolyline>(ms[3]);
    ASSERT_TRUE(flipped);
    flipped->getPointAt(1, p);
    // In the object's system the vertex is (1, 0) at elevation 2. The reversed normal turns round
    // both X and the elevation, which gives (-1, 0, -2).
    ExpectNear(p, {-1, 0, -2}, "vertex under extrusion -Z");
    EXPECT_FALSE(flipped->hasBulges());
    // This polyline has two vertices, so 2 is the first index out of range; it throws and does not
    // return a made-up point.
    EXPECT_THROW(flipped->getPointAt(2, p), OdError);
}

TEST_P(Entities, EllipsesSplinesAndHelices) {
    if (!Has("curves"))
        return;  // R12 holds no such entities
    auto db = Read("curves");
    auto ms = ModelSpace(*db);
    ASSERT_EQ(ms.size(), 4u);
    const auto* full = As<OdDbEllipse>(ms[0]);
    ASSERT_TRUE(full);
    EXPECT_TRUE(full->isClosed());
    EXPECT_EQ(full->majorAxis(), (OdGeVector3d{20, 0, 0}));
    // The file gives the major axis and a ratio; the minor axis is derived, here 20 * 0.5 = 10 at
    // a right angle to it.
    EXPECT_NEAR(full->minorAxis().y, 10, 1e-12);
    // A full ellipse must keep a span of 2 pi. If the end angle were brought back into one turn,
    // the span would be 0 and the curve empty.
    EXPECT_NEAR(full->endAngle() - full->startAngle(), 2 * kPi, 1e-12);
    const auto* arc = As<OdDbEllipse>(ms[1]);
    ASSERT_TRUE(arc);
    EXPECT_FALSE(arc->isClosed());
    EXPECT_NEAR(arc->endParam() - arc->startParam(), kPi / 3, 1e-12);
    const auto* spline = As<OdDbSpline>(ms[2]);
    ASSERT_TRUE(spline);
    EXPECT_EQ(spline->color().colorIndex(), 5);
    int degree;
    bool rational, closed, periodic;
    std::span<const OdGePoint3d> cps;
    std::span<const double> knots, weights;
    double ct, kt;
    // Fills all the variables declared above. The three spans are views, so the database has to
    // stay alive while they are read.
    spline->getNurbsData(degree, rational, closed, periodic, cps, knots, weights, ct, kt);
    EXPECT_EQ(degree, 3);
    EXPECT_FALSE(closed);
    ASSERT_EQ(cps.size(), 4u);
    EXPECT_EQ(cps[3], (OdGePoint3d{30, 10, 0}));
    // A spline needs as many knots as control points plus degree plus one: 4 + 3 + 1 = 8.
    EXPECT_EQ(knots.size(), 8u);
    // A helix is a spline to the kit's class tree.
    const auto* helix = As<OdDbHelix>(ms[3]);
    ASSERT_TRUE(helix);
    // Code that handles splines therefore meets helices as well and has to test for the helix
    // first if it wants to treat it differently.
    EXPECT_TRUE(helix->isKindOf(OdDbSpline::desc()));
    EXPECT_DOUBLE_EQ(helix->baseRadius(), 5);
    EXPECT_DOUBLE_EQ(helix->turns(), 3);
    EXPECT_GT(helix->numControlPoints(), 4);
}

TEST_P(Entities, HatchesLoopsFillAndAssociativity) {
    if (!Has("hatches"))
        return;  // R12 holds no hatches
    auto db = Read("hatches");
    auto ms = ModelSpace(*db);
    ASSERT_EQ(ms.size(), 4u);
    const auto* solid = As<OdDbHatch>(ms[0]);
    ASSERT_TRUE(solid);
    EXPECT_TRUE(solid->isSolidFill());
    EXPECT_EQ(solid->patternName(), "SOLID");
    ASSERT_EQ(solid->numLoops(), 1);
    // The loop type is a set of bits, so the polyline bit is tested with & and not by comparing
    // the whole value.
    EXPECT_TRUE(solid->loopTypeAt(0) & OdDbHatch::kPolyline);
    std::span<const OdGePoint2d> vertices;
    std::span<const double> bulges;
    solid->getLoopAt(0, vertices, bulges);
    ASSERT_EQ(vertices.size(), 4u);
    // There is one bulge per vertex, for the segment that starts there, so both lists can be
    // walked with one index.
    ASSERT_EQ(bulges.size(), 4u);
    EXPECT_DOUBLE_EQ(bulges[0], 1);
    EXPECT_EQ(vertices[2], (OdGePoint2d{2, 2}));
    EXPECT_FALSE(solid->associative());

    const auto* pattern = As<OdDbHatch>(ms[1]);
    ASSERT_TRUE(pattern);
    EXPECT_FALSE(pattern->isSolidFill());
    EXPECT_EQ(pattern->patternName(), "ANSI31");
    EXPECT_NEAR(pattern->patternAngle(), kPi / 4, 1e-12);
    EXPECT_DOUBLE_EQ(pattern->patternScale(), 2);
    ASSERT_EQ(pattern->numLoops(), 1);
    EXPECT_FALSE(pattern->loopTypeAt(0) & OdDbHatch::kPolyline);
    // getLoopAt serves polyline loops alone. A loop of separate edges throws, so callers check the
    // kPolyline bit first and go through loopAt for the edges.
    EXPECT_THROW(pattern->getLoopAt(0, vertices, bulges), OdError);
    auto edges = pattern->loopAt(0).edges;
    ASSERT_EQ(edges.size(), 4u);
    EXPECT_EQ(edges[0].type, OdDbHatchEdge::kLine);
    EXPECT_EQ(edges[1].type, OdDbHatchEdge::kCircArc);
    EXPECT_DOUBLE_EQ(edges[1].radius, 5);
    EXPECT_EQ(edges[2].type, OdDbHatchEdge::kEllArc);
    EXPECT_EQ(edges[3].end, (OdGePoint2d{0, 0}));

    const auto* linked = As<OdDbHatch>(ms[3]);
    ASSERT_TRUE(linked);
    EXPECT_TRUE(linked->associative());
    ASSERT_EQ(linked->associatedObjectIds().size(), 1u);
    // The handle in the file was resolved to the very object in model space, the entity just
    // before the hatch, and not to a copy.
    EXPECT_EQ(linked->associatedObjectIds()[0].openObject(), ms[2]);
}

TEST_P(Entities, TextsDecodedWithTheirStyles) {
    auto db = Read("texts");
    auto ms = ModelSpace(*db);
    ASSERT_EQ(ms.size(), R12() ? 2u : 3u);
    const auto* text = As<OdDbText>(ms[0]);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->textString(), "Hello");
    EXPECT_EQ(text->position(), (OdGePoint3d{10, 20, 0}));
    EXPECT_DOUBLE_EQ(text->height(), 2.5);
    // Stored in degrees, given in radians: 15 degrees is about 0.262.
    EXPECT_NEAR(text->oblique(), 15 * kPi / 180, 1e-12);
    EXPECT_EQ(text->textStyle(), db->textStyleTable().getAt("Fixed"));
    // Accents survive every version's encoding (code page, \U+ or UTF-8).
    EXPECT_EQ(As<OdDbText>(ms[1])->textString(), "\xC3\xA9t\xC3\xA9 \xC3\x85");
    // A text that names no other style has to end up with the Standard style and not with a null
    // id.
    EXPECT_EQ(As<OdDbText>(ms[1])->textStyle(), db->getTextStyleStandardId());
    if (R12())
        return;
    const auto* mtext = As<OdDbMText>(ms[2]);
    ASSERT_TRUE(mtext);
    // The formatting codes stay in the contents: \f selects a font inside the braces and \P starts
    // a new paragraph. Just the character encoding is resolved, so callers must parse the codes
    // themselves.
    EXPECT_EQ(mtext->contents(), "{\\fArial;Big} words\\Pmore \xC3\xA9");
    EXPECT_EQ(mtext->attachment(), OdDbMText::kMiddleCenter);
    EXPECT_DOUBLE_EQ(mtext->textHeight(), 3);
    EXPECT_EQ(mtext->location(), (OdGePoint3d{1, 2, 0}));
    EXPECT_NEAR(mtext->rotation(), kPi / 2, 1e-12);
}

TEST_P(Entities, DimensionPoints) {
    auto db = Read("dimensions");
    auto ms = ModelSpace(*db);
    ASSERT_EQ(ms.size(), 3u);
    const auto* aligned = As<OdDbAlignedDimension>(ms[0]);
    ASSERT_TRUE(aligned);
    EXPECT_EQ(aligned->xLine1Point(), (OdGePoint3d{0, 0, 0}));
    EXPECT_EQ(aligned->xLine2Point(), (OdGePoint3d{1000, 0, 0}));
    // A point that the dimension line passes through, 500 away from the measured points, and not
    // an end of the line.
    EXPECT_EQ(aligned->dimLinePoint(), (OdGePoint3d{0, 500, 0}));
    EXPECT_EQ(aligned->dimensionStyle(), db->dimStyleTable().getAt("EZDXF"));  // ezdxf's default
    // The block holds the drawn picture of the dimension, kept beside the points that define it.
    EXPECT_FALSE(aligned->dimBlockId().isNull());
    const auto* rotated = As<OdDbRotatedDimension>(ms[1]);
    ASSERT_TRUE(rotated);
    // A turned dimension measures along its own direction: at pi / 2 the points (0, 0) and (300,
    // 400) are 400 apart, not 500.
    EXPECT_NEAR(rotated->rotation(), kPi / 2, 1e-12);
    EXPECT_EQ(rotated->xLine1Point(), (OdGePoint3d{0, 0, 0}));
    EXPECT_EQ(rotated->xLine2Point(), (OdGePoint3d{300, 400, 0}));
    EXPECT_EQ(rotated->dimLinePoint(), (OdGePoint3d{500, 0, 0}));
    EXPECT_TRUE(As<OdDbRadialDimension>(ms[2]));
}

// A dimension style's formatting, background and line-type variables; a
// dimension takes them from its style unless it overrides them itself; a
// leader keeps its path, hook line and style.
TEST_P(Entities, DimensionStyleVariablesOverridesAndLeaders) {
    if (!Has("annotations"))
        GTEST_SKIP() << "text backgrounds and dimension line types exist from 2007 on";
    auto db = Read("annotations");
    const auto* style = Open<OdDbDimStyleTableRecord>(db->dimStyleTable().getAt("Filled"));
    ASSERT_TRUE(style);
    EXPECT_EQ(style->flags(), 0);  // the second group 70 is dimtfillclr, not the flags
    EXPECT_EQ(style->dimdec(), 3);
    EXPECT_EQ(style->dimlunit(), 2);
    EXPECT_EQ(style->dimrnd(), 0.5);
    // 8 drops trailing zeros after the decimal sign; the formatting checks further down depend on
    // it.
    EXPECT_EQ(style->dimzin(), 8);
    EXPECT_EQ(style->dimpost(), "");
    EXPECT_EQ(style->dimdsep(), u',');
    EXPECT_EQ(style->dimtfill(), 2);
    EXPECT_EQ(style->dimtfillclr().colorIndex(), 3);
    EXPECT_EQ(style->dimarcsym(), 1);
    EXPECT_EQ(style->dimltype(), db->linetypeTable().getAt("DASHED"));
    EXPECT_EQ(style->dimltex1(), db->linetypeTable().getAt("CENTER"));
    EXPECT_EQ(style->dimltex2(), db->linetypeTable().getAt("DASHED"));
    // Two null ids would also be equal, so the comparisons above prove a resolved line type just
    // together with this check.
    EXPECT_FALSE(style->dimltype().isNull());
    // The drawing's standard style keeps the defaults.
    const auto* standard = Open<OdDbDimStyleTableRecord>(db->dimStyleTable().getAt("Standard"));
    ASSERT_TRUE(standard);
    EXPECT_EQ(standard->dimtfill(), 0);
    EXPECT_TRUE(standard->dimtfillclr().isByBlock());
    EXPECT_TRUE(standard->dimltype().isNull());

    auto ms = ModelSpace(*db);
    ASSERT_EQ(ms.size(), 3u);
    const auto* plain = As<OdDbRadialDimension>(ms[0]);
    // Both dimensions use the style read above; the first takes everything from it, the second
    // overrides some variables.
    const auto* own = As<OdDbRadialDimension>(ms[1]);
    ASSERT_TRUE(plain && own);
    EXPECT_EQ(plain->dimdec(), 3);
    EXPECT_EQ(plain->dimpost(), "");
    EXPECT_EQ(plain->getDimLinetype(), style->dimltype());
    EXPECT_EQ(own->dimdec(), 1);
    EXPECT_EQ(own->dimtfill(), 1);
    EXPECT_EQ(own->dimpost(), "R<>");
    EXPECT_EQ(own->dimzin(), 0);
    EXPECT_EQ(own->dimrnd(), 0.5);  // not overridden: the style's
    EXPECT_EQ(own->getDimExt1Linetype(), style->dimltex1());
    std::string text;
    plain->formatMeasurement(text, plain->measurement(), plain->dimensionText());
    EXPECT_EQ(text, "12,5");  // 12.25 rounded to 0.5, three digits less the trailing zeros
    // Mixes both sources: the one decimal and the text "R<>" are its own, the comma and the
    // rounding to 0.5 come from the style. The number takes the place of <>, which gives "R7,5".
    own->formatMeasurement(text, own->measurement(), own->dimensionText());
    EXPECT_EQ(text, "R7,5");

    const auto* leader = As<OdDbLeader>(ms[2]);
    ASSERT_TRUE(leader);
    EXPECT_EQ(leader->dimensionStyle(), db->dimStyleTable().getAt("Filled"));
    ASSERT_EQ(leader->numVertices(), 3);
    EXPECT_EQ(leader->vertexAt(1), (OdGePoint3d{10, 10, 0}));
    EXPECT_TRUE(leader->hasHookLine());
    EXPECT_TRUE(leader->isHookLineOnXDir());
    // Hook line, spline and arrow head are independent settings, so all are checked; the path has
    // three vertices either way.
    EXPECT_TRUE(leader->isSplined());
    EXPECT_TRUE(leader->hasArrowHead());
    EXPECT_EQ(leader->annoType(), OdDbLeader::kNoAnno);
    EXPECT_TRUE(leader->annotationObjId().isNull());
}

// Real drawings: an arc dimension's own groups 70 and 71 (partial, leader)
// do not replace the dimension's kind; a leader points at its multiline
// text; a style of the ISO kind writes two decimals with a comma.
TEST(DimensionsOfOtherPrograms, ArcDimensionsLeadersAndIsoStyles) {
    const std::filesystem::path folder = "/work/shared/dwg-samples";
    if (!std::filesystem::exists(folder / "example_2000.dxf") || !std::filesystem::exists(folder / "2013_Leader.dxf"))
        GTEST_SKIP() << "no sample drawings here";
    auto db = ReadPath(folder / "example_2000.dxf");
    const OdDbArcDimension* arc = nullptr;
    // Keeps the first arc dimension and ignores later ones. The pointer belongs to the database
    // and is valid just as long as that is.
    for (OdDbEntity* e : ModelSpace(*db))
        if (!arc)
            arc = OdDbArcDimension::cast(e);
    ASSERT_TRUE(arc);
    EXPECT_EQ(arc->getDbHandle().value(), 0x399u);
    EXPECT_FALSE(arc->isPartial());
    EXPECT_FALSE(arc->hasLeader());
    // 37 is 32 + 5; the bit 128, which marks text placed by the user, is not in it.
    EXPECT_TRUE(arc->isUsingDefaultTextPosition());  // kind 37
    EXPECT_EQ(arc->centerPoint(), (OdGePoint3d{5929.403601723592, 3203.807283161913, 0}));
    EXPECT_EQ(arc->arcPoint(), (OdGePoint3d{6125.38141402653, 2865.165568658142, 0}));
    EXPECT_EQ(arc->dimdec(), 2);
    EXPECT_EQ(arc->dimzin(), 8);
    EXPECT_EQ(arc->dimdsep(), u',');
    std::string text;
    arc->formatMeasurement(text, arc->measurement(), arc->dimensionText());
    EXPECT_EQ(text, "2675,62");

    // Replaces the first database, so `arc` must not be used from here on.
    db = ReadPath(folder / "2013_Leader.dxf");
    const OdDbLeader* leader = nullptr;
    for (OdDbEntity* e : ModelSpace(*db))
        if (!leader)
            leader = OdDbLeader::cast(e);
    ASSERT_TRUE(leader);
    EXPECT_EQ(leader->annoType(), OdDbLeader::kMText);
    EXPECT_EQ(leader->annotationObjId().openObject()->getDbHandle().value(), 0x731u);
    // Compared without a tolerance: reading the decimal text has to give exactly the double that
    // the compiler makes of the same digits.
    EXPECT_EQ(leader->annoWidth(), 0.8251023192360163);
    EXPECT_EQ(leader->annotationOffset(), (OdGeVector3d{0, -0.09, 0}));
    EXPECT_FALSE(leader->hasArrowHead());
    EXPECT_TRUE(leader->isSplined());
    EXPECT_TRUE(leader->hasHookLine());  // no group 75: a hook line, as writers take it
    EXPECT_EQ(leader->numVertices(), 3);
}
