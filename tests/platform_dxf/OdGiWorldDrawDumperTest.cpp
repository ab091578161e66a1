// The world-draw trace: what the kit's entities draw, written as a group of
// lines per primitive by the trace's world-draw sink.
#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <string>
#include <vector>

#include "DxfFixtures.h"
#include "KitConsole.h"
#include "platform/dxf/MyServices.h"
#include "platform/dxf/OdDbBlockReference.h"
#include "platform/dxf/OdGiWorldDrawDumper.h"
#include "platform/dxf/OdTrace.h"

namespace {

class WorldDraw : public ::testing::Test {
protected:
    KitConsole console;
    static std::vector<std::string>& Lines() { return KitConsole::lines(); }
    static std::vector<std::string> Trace() { return KitConsole::items(); }
};

const std::string kDrawing =
    "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
    "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n5\n20\n2\nB\n70\n0\n10\n0\n20\n0\n30\n0\n"
    "0\nLINE\n5\n22\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n0\nENDBLK\n5\n21\n0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n"
    "0\nCIRCLE\n5\n30\n8\n0\n10\n1\n20\n2\n30\n0\n40\n3\n"
    "0\nINSERT\n5\n31\n8\n0\n2\nB\n10\n100\n20\n0\n30\n0\n41\n2\n42\n2\n43\n2\n50\n90\n"
    "0\nLWPOLYLINE\n5\n32\n100\nAcDbEntity\n8\n0\n100\nAcDbPolyline\n90\n2\n70\n0\n"
    "10\n0\n20\n0\n42\n1\n10\n2\n20\n0\n"
    "0\nMULTILEADER\n5\n33\n100\nAcDbEntity\n8\n0\n100\nAcDbMLeader\n"
    "0\nSOLID\n5\n34\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n12\n0\n22\n1\n32\n0\n13\n1\n23\n1\n33\n0\n"
    "0\nENDSEC\n0\nEOF\n";

TEST_F(WorldDraw, EachPrimitiveIsAGroupOfLines) {
    const auto db = dxftest::ReadBytes(kDrawing);
    const auto entities = dxftest::ModelSpace(*db);
    ASSERT_EQ(entities.size(), 5u);

    dumpWorldDraw(entities[0], 1);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"1 <AcDbCircle> = [30]", "2 WorldDraw()", "3 circle()",
                                                 "4 center = [1.0 2.0 0.0]", "4 radius = 3.0",
                                                 "4 normal = [0.0 0.0 1.0]"}));

    // A reference: its transform as a matrix of four rows, the first without
    // label, then each entity of the block handed on, not drawn.
    Lines().clear();
    dumpWorldDraw(entities[1], 0);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"0 <AcDbBlockReference> = [31]", "1 WorldDraw()",
                                                 "2 pushModelTransform()", "3  = [0.0 -2.0 0.0 100.0]",
                                                 "3 xfm = [2.0 0.0 0.0 0.0]", "3 xfm = [0.0 0.0 2.0 0.0]",
                                                 "3 xfm = [0.0 0.0 0.0 1.0]", "2 draw() = <AcDbLine>",
                                                 "2 popModelTransform()"}));

    Lines().clear();
    dumpWorldDraw(entities[2], 0);
    EXPECT_EQ(Trace(), (std::vector<std::string>{
                           "0 <AcDbPolyline> = [32]", "1 WorldDraw()", "2 pline()", "3 fromIndex = 0",
                           "3 numSegs = 0", "3 Closed = false", "3 Has Width = false", "3 ConstantWidth = 0.0",
                           "3 Elevation = 0.0", "3 Normal = [0.0 0.0 1.0]", "3 Thickness = 0.0", "3 Vertex 0",
                           "4 Segment Type = kArc", "4 Point = [0.0 0.0]", "4 Bulge = 1.0",
                           "4 Bulge Angle = 180.0d", "3 Vertex 1", "4 Segment Type = kEmpty",
                           "4 Point = [2.0 0.0]", "4 Bulge = 0.0"}));

    // A class the kit does not model draws nothing.
    Lines().clear();
    dumpWorldDraw(entities[3], 0);
    ASSERT_EQ(Trace().size(), 2u);
    EXPECT_EQ(Trace()[1], "1 WorldDraw()");

    // A solid sets its fill and draws its corners in drawing order.
    Lines().clear();
    dumpWorldDraw(entities[4], 0);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"0 <AcDbSolid> = [34]", "1 WorldDraw()", "2 setFillType()",
                                                 "3 FillType = kOdGiFillAlways", "2 polygon()",
                                                 "3 vertexList[0] = [0.0 0.0 0.0]",
                                                 "3 vertexList[1] = [1.0 0.0 0.0]",
                                                 "3 vertexList[2] = [1.0 1.0 0.0]",
                                                 "3 vertexList[3] = [0.0 1.0 0.0]"}));
}

// The reference's transform places the block's line where the reference
// says: (100,0,0), scale 2, turned 90°.
TEST_F(WorldDraw, TheReferenceTransformPlacesTheBlock) {
    const auto db = dxftest::ReadBytes(kDrawing);
    const auto* insert = OdDbBlockReference::cast(dxftest::ModelSpace(*db)[1]);
    struct Catch : OdGiWorldGeometryDumper {
        Catch() : OdGiWorldGeometryDumper(0) {}
        OdGeMatrix3d m;
        void pushModelTransform(const OdGeMatrix3d& t) override { m = t; }
    };
    struct Draw : OdGiWorldDrawDumper {
        Draw() : OdGiWorldDrawDumper(0, nullptr) {}
        mutable Catch c;
        OdGiWorldGeometry& geometry() const override { return c; }
    } draw;
    ASSERT_TRUE(odWorldDraw(insert, &draw));
    EXPECT_EQ((draw.c.m * OdGePoint3d{0, 0, 0}), (OdGePoint3d{100, 0, 0}));
    EXPECT_EQ((draw.c.m * OdGePoint3d{1, 0, 0}), (OdGePoint3d{100, 2, 0}));
}

// The shell's face list and the mesh's grid.
TEST_F(WorldDraw, ShellsListTheirFacesAndHoles) {
    OdGiWorldGeometryDumper g(0);
    const OdGePoint3d v[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const int32_t faces[] = {3, 0, 1, 2, -3, 0, 2, 3, 3, 1, 2, 3};
    g.shell(v, faces);
    const auto t = Trace();
    ASSERT_EQ(t.size(), 10u);
    EXPECT_EQ(t[1], "1 numVertices = 4");
    EXPECT_EQ(t[2], "1 faceListSize = 12");
    EXPECT_EQ(t[7], "1 Face 0 = {0 1 2}");
    EXPECT_EQ(t[8], "1 Hole 0 = {0 2 3}");
    EXPECT_EQ(t[9], "1 Face 1 = {1 2 3}");
    // A face list cut short ends without reading past it.
    Lines().clear();
    const int32_t cut[] = {4, 0, 1};
    g.shell(v, cut);
    EXPECT_EQ(Trace().back(), "1 Face 0 = {0 1}");
}

// An elliptical arc's ends lie on the ellipse along their angles from the
// major axis: at 45 degrees on an ellipse of radii 2 and 1, the point
// (0.894, 0.894), not the point of parameter 45 degrees (1.414, 0.707).
TEST_F(WorldDraw, AnEllipticalArcEndsWhereItsAnglesMeetTheEllipse) {
    OdGiWorldGeometryDumper g(0);
    OdGiEllipArc arc;
    arc.majorAxis = {2, 0, 0};
    arc.minorAxis = {0, 1, 0};
    arc.startAngle = 0;
    arc.endAngle = std::numbers::pi / 4;
    g.ellipArc(arc);
    const auto t = Trace();
    ASSERT_EQ(t.size(), 11u);
    EXPECT_EQ(t[9], "1 Start Point = [2.0 0.0 0.0]");
    EXPECT_EQ(t[10], "1 End Point = [0.9 0.9 0.0]");
}

}  // namespace
