/*
 * Writes a text trace of what an entity draws: a world-draw context whose traits and geometry
 * print the calls they receive instead of rendering them. dumpWorldDraw() hands this context to
 * odWorldDraw(), which calls back into the methods here. A call prints its name at level_ and its
 * arguments one level deeper, in the order the entity makes them. Nothing is carried from one call
 * to the next, so points appear as passed, whatever transform was pushed before.
 */
#include "platform/dxf/OdGiWorldDrawDumper.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/dxf/OdDbCurve.h"
#include "platform/dxf/OdTrace.h"

namespace {

const char* ArcTypeName(OdGiArcType t) {
    switch (t) {
    case kOdGiArcSimple: return "kOdGiArcSimple";
    case kOdGiArcSector: return "kOdGiArcSector";
    case kOdGiArcChord: return "kOdGiArcChord";
    }
    return "???";
}

const char* FillTypeName(OdGiFillType t) {
    switch (t) {
    case kOdGiFillAlways: return "kOdGiFillAlways";
    case kOdGiFillNever: return "kOdGiFillNever";
    }
    return "???";
}

// The pattern must hold exactly one %d, which takes the index counted from 0: "vertexList[%d]"
// labels the third point vertexList[2]. An empty span prints nothing.
void Points(int level, const char* pattern, std::span<const OdGePoint3d> points) {
    for (size_t i = 0; i < points.size(); ++i)
        writeLine(level, toString(pattern, int(i)), toString(points[i]));
}

// Four lines, one per row; the first without label.
void Matrix(int level, const char* label, const OdGeMatrix3d& m) {
    for (int i = 0; i < 4; ++i) {
        std::string row = "[";
        for (int j = 0; j < 4; ++j) {
            if (j > 0)
                row += ' ';
            row += toString(m.entry[i][j]);
        }
        row += ']';
        writeLine(level, i == 0 ? "" : label, row);
    }
}

}  // namespace

void OdGiSubEntityTraitsDumper::setColor(uint16_t color) {
    writeLine(level_, "setColor()");
    writeValue(level_ + 1, "Color", int(color));
}

void OdGiSubEntityTraitsDumper::setTrueColor(const OdCmColor& color) {
    writeLine(level_, "setTrueColor()");
    writeValue(level_ + 1, "TrueColor", color);
}

void OdGiSubEntityTraitsDumper::setLayer(OdDbObjectId layer) {
    writeLine(level_, "setLayer()");
    writeValue(level_ + 1, "Layer", layer);
}

void OdGiSubEntityTraitsDumper::setLineWeight(OdDb::LineWeight weight) {
    writeLine(level_, "setLineWeight()");
    writeValue(level_ + 1, "LineWeight", weight);
}

void OdGiSubEntityTraitsDumper::setThickness(double thickness) {
    writeLine(level_, "setThickness()");
    writeValue(level_ + 1, "Thickness", thickness);
}

void OdGiSubEntityTraitsDumper::setFillType(OdGiFillType fill) {
    writeLine(level_, "setFillType()");
    // Written by name, as the arc type is, so the trace does not show a bare enum number.
    writeLine(level_ + 1, "FillType", FillTypeName(fill));
}

void OdGiWorldGeometryDumper::circle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) {
    writeLine(level_, "circle()");
    writeValue(level_ + 1, "center", center);
    writeValue(level_ + 1, "radius", radius);
    writeValue(level_ + 1, "normal", normal);
}

void OdGiWorldGeometryDumper::circularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                                          const OdGeVector3d& startVector, double sweepAngle,
                                          OdGiArcType arcType) {
    writeLine(level_, "circularArc()");
    writeValue(level_ + 1, "center", center);
    writeValue(level_ + 1, "radius", radius);
    writeValue(level_ + 1, "normal", normal);
    writeValue(level_ + 1, "startVector", startVector);
    // Angles arrive in radians and go through writeDegreeValue, here and in the other methods that
    // print one.
    writeDegreeValue(level_ + 1, "sweepAngle", sweepAngle);
    writeLine(level_ + 1, "arcType", ArcTypeName(arcType));
}

void OdGiWorldGeometryDumper::polyline(std::span<const OdGePoint3d> vertices, const OdGeVector3d* normal,
                                       int32_t baseSubEntMarker) {
    writeLine(level_, "polyline()");
    // The line is left out when the caller gave no normal, which keeps that case apart from a
    // normal that was given.
    if (normal != nullptr)
        writeValue(level_ + 1, "normal", *normal);
    writeValue(level_ + 1, "lBaseSubEntMarker", int(baseSubEntMarker));
    Points(level_ + 1, "vertexList[%d]", vertices);
}

void OdGiWorldGeometryDumper::polygon(std::span<const OdGePoint3d> vertices) {
    writeLine(level_, "polygon()");
    Points(level_ + 1, "vertexList[%d]", vertices);
}

void OdGiWorldGeometryDumper::pline(const OdDbPolyline& p, unsigned fromIndex, unsigned numSegs) {
    const int l = level_ + 1;
    writeLine(level_, "pline()");
    writeValue(l, "fromIndex", int(fromIndex));
    writeValue(l, "numSegs", int(numSegs));
    writeValue(l, "Closed", p.isClosed());
    writeValue(l, "Has Width", p.hasWidth());
    // The result tells whether one width holds for the whole polyline; if so it is printed once
    // here and the vertices below leave their widths out.
    double constant = 0;
    const bool isConstant = p.getConstantWidth(constant);
    if (isConstant)
        writeValue(l, "ConstantWidth", constant);
    writeValue(l, "Elevation", p.elevation());
    writeValue(l, "Normal", p.normal());
    writeValue(l, "Thickness", p.thickness());
    const unsigned n = p.numVerts();
    // numSegs 0 means up to the last vertex, and a larger request is cut at n. With 5 vertices,
    // fromIndex 1 and numSegs 2 print vertices 1 and 2; a fromIndex of 5 or more with numSegs 0
    // prints none.
    const unsigned last = numSegs == 0 ? n : std::min(n, fromIndex + numSegs);
    for (unsigned i = fromIndex; i < last; ++i) {
        writeLine(l, toString("Vertex %d", int(i)));
        OdGePoint2d at, next;
        p.getPointAt(i, at);
        // A segment runs from vertex i to the next one. The last vertex has a next one only on a
        // closed polyline, where the modulo below wraps to vertex 0: with 4 vertices, (3 + 1) % 4
        // is 0. A single vertex has none even when closed.
        const bool hasNext = i + 1 < n || (p.isClosed() && n > 1);
        if (hasNext)
            p.getPointAt((i + 1) % n, next);
        const double bulge = p.getBulgeAt(i);
        // The order of the tests matters: next is filled only when hasNext holds, so kEmpty must
        // be ruled out before the points are compared, and two equal points count as kCoincident
        // even with a bulge.
        const char* type = n == 1 ? "kPoint" : !hasNext ? "kEmpty" : at == next ? "kCoincident"
                                             : bulge != 0 ? "kArc" : "kLine";
        writeLine(l + 1, "Segment Type", type);
        writeValue(l + 1, "Point", at);
        if (p.hasWidth() && !isConstant) {
            double start = 0, end = 0;
            p.getWidthsAt(i, start, end);
            writeValue(l + 1, "Start Width", start);
            writeValue(l + 1, "End Width", end);
        }
        writeValue(l + 1, "Bulge", bulge);
        // Among the names above only kArc has an A in second place; another name beginning with kA
        // would be taken for an arc. The bulge is the tangent of a quarter of the arc's angle, so
        // a bulge of 1 gives 4 × 45 = 180 degrees, and a negative bulge a negative angle.
        if (type[1] == 'A')  // kArc
            writeDegreeValue(l + 1, "Bulge Angle", 4.0 * std::atan(bulge));
    }
}

void OdGiWorldGeometryDumper::mesh(int32_t rows, int32_t columns, std::span<const OdGePoint3d> vertices) {
    writeLine(level_, "mesh()");
    writeValue(level_ + 1, "numRows", int(rows));
    writeValue(level_ + 1, "numColumns", int(columns));
    // Numbered straight through the rows: with 4 columns, Vertex 6 is row 1, column 2, both
    // counted from 0. The span alone sets how many are printed; rows and columns are not checked
    // against it.
    Points(level_ + 1, "Vertex %d", vertices);
}

void OdGiWorldGeometryDumper::shell(std::span<const OdGePoint3d> vertices, std::span<const int32_t> faceList) {
    writeLine(level_, "shell()");
    writeValue(level_ + 1, "numVertices", int(vertices.size()));
    // The number of list entries, counts included, not the number of faces.
    writeValue(level_ + 1, "faceListSize", int(faceList.size()));
    Points(level_ + 1, "Vertex %d", vertices);
    int faces = 0, holes = 0;
    std::string indices;
    // Each pass takes one count and the indices after it, so the loop head has no step. The list 4
    // 0 1 2 3 -3 4 5 6 prints Face 0 as {0 1 2 3} and Hole 0 as {4 5 6}.
    for (size_t i = 0; i < faceList.size();) {
        const int32_t count = faceList[i++];
        // Widened first, because the lowest 32-bit value has no positive counterpart in 32 bits.
        const size_t n = size_t(std::abs(int64_t(count)));
        indices = "{";
        // The second test stops at the end of a list whose last count promises more indices than
        // follow.
        for (size_t k = 0; k < n && i < faceList.size(); ++k, ++i) {
            if (k > 0)
                indices += ' ';
            indices += std::to_string(faceList[i]);
        }
        indices += '}';
        // Faces and holes are numbered apart; the conditional evaluates one branch, so one counter
        // steps.
        writeLine(level_ + 1, count < 0 ? toString("Hole %d", holes++) : toString("Face %d", faces++), indices);
    }
}

void OdGiWorldGeometryDumper::text(const OdGePoint3d& position, const OdGeVector3d& normal,
                                   const OdGeVector3d& direction, double height, double width, double oblique,
                                   std::string_view msg) {
    writeLine(level_, "text()");
    writeValue(level_ + 1, "position", position);
    writeValue(level_ + 1, "normal", normal);
    writeValue(level_ + 1, "direction", direction);
    writeValue(level_ + 1, "height", height);
    writeValue(level_ + 1, "width", width);
    writeDegreeValue(level_ + 1, "oblique", oblique);
    writeValue(level_ + 1, "msg", msg);
}

void OdGiWorldGeometryDumper::xline(const OdGePoint3d& first, const OdGePoint3d& second) {
    writeLine(level_, "xline()");
    writeValue(level_ + 1, "firstPoint", first);
    writeValue(level_ + 1, "secondPoint", second);
}

void OdGiWorldGeometryDumper::ray(const OdGePoint3d& base, const OdGePoint3d& through) {
    writeLine(level_, "ray()");
    writeValue(level_ + 1, "basePoint", base);
    writeValue(level_ + 1, "throughPoint", through);
}

void OdGiWorldGeometryDumper::nurbs(const OdGiNurbs& c) {
    const int l = level_ + 1;
    writeLine(level_, "nurbs()");
    writeValue(l, "Degree", c.degree);
    writeValue(l, "Rational", c.rational);
    writeValue(l, "Periodic", c.periodic);
    writeValue(l, "Number of control points", int(c.controlPoints.size()));
    Points(l, "Control Point %d", c.controlPoints);
    // The count is printed ahead of the list, so an empty knot list still shows in the trace.
    writeValue(l, "Number of Knots", int(c.knots.size()));
    for (size_t i = 0; i < c.knots.size(); ++i)
        writeLine(l, toString("Knot %d", int(i)), toString(c.knots[i]));
    // Weights given with a curve not marked rational are left out.
    if (c.rational) {
        writeValue(l, "Number of Weights", int(c.weights.size()));
        for (size_t i = 0; i < c.weights.size(); ++i)
            writeLine(l, toString("Weight %d", int(i)), toString(c.weights[i]));
    }
}

void OdGiWorldGeometryDumper::ellipArc(const OdGiEllipArc& a) {
    const int l = level_ + 1;
    writeLine(level_, "ellipArc()");
    writeValue(l, "Center", a.center);
    writeValue(l, "Major Axis", a.majorAxis);
    writeValue(l, "Minor Axis", a.minorAxis);
    writeValue(l, "Major Radius", a.majorAxis.length());
    writeValue(l, "Minor Radius", a.minorAxis.length());
    writeDegreeValue(l, "Start Angle", a.startAngle);
    writeDegreeValue(l, "End Angle", a.endAngle);
    writeValue(l, "Normal", a.normal);
    // The arc's ends lie where the rays at its start and end angles, taken
    // from the major axis, meet the ellipse.
    const double major = a.majorAxis.length(), minor = a.minorAxis.length();
    // Turns an angle into a point. The factors c × minor / r and s × major / r are the cosine and
    // sine of the ellipse's own parameter, which differs from the angle unless the radii are
    // equal. With radii 2 and 1 at 45 degrees, r is 1.581 and the factors are 0.447 and 0.894,
    // giving 0.894 along both axes: a point on the 45 degree ray.
    auto at = [&](double angle) {
        const double c = std::cos(angle), s = std::sin(angle);
        const double r = std::sqrt(minor * minor * c * c + major * major * s * s);
        // r is 0 when, for instance, the minor axis is null and the angle 0; the angle then serves
        // as the parameter, which avoids a division by zero. Written as a negation so that a NaN
        // takes this way too.
        if (!(r > 0))
            return a.center + a.majorAxis * c + a.minorAxis * s;
        return a.center + (a.majorAxis * (c * minor) + a.minorAxis * (s * major)) * (1.0 / r);
    };
    writeValue(l, "Start Point", at(a.startAngle));
    writeValue(l, "End Point", at(a.endAngle));
}

// The parameter is a plain pointer despite its [2]: the caller must supply two points.
void OdGiWorldGeometryDumper::worldLine(const OdGePoint3d points[2]) {
    writeLine(level_, "worldLine()");
    writeValue(level_ + 1, "points[0]", points[0]);
    writeValue(level_ + 1, "points[1]", points[1]);
}

// The transform is printed and not applied, and level_ stays the same, so calls up to the matching
// pop are not indented further.
void OdGiWorldGeometryDumper::pushModelTransform(const OdGeMatrix3d& transform) {
    writeLine(level_, "pushModelTransform()");
    Matrix(level_ + 1, "xfm", transform);
}

void OdGiWorldGeometryDumper::popModelTransform() {
    writeLine(level_, "popModelTransform()");
}

// Names the class of the entity and does not go into it, so the contents of a block do not appear
// in the trace.
void OdGiWorldGeometryDumper::draw(const OdDbEntity* drawable) {
    writeLine(level_, "draw()", drawable != nullptr ? toString(drawable->isA()) : std::string("Null"));
}

// The entity must not be null, as its database is read for the context. The header stands at
// level, the "WorldDraw()" line one deeper and the traced calls start at level + 2. The result of
// odWorldDraw() is not used: for a kind the kit draws nothing of, it is false.
void dumpWorldDraw(const OdDbEntity* entity, int level) {
    dumpHeader(entity, level);
    writeLine(level + 1, "WorldDraw()");
    OdGiWorldDrawDumper sink(level + 2, entity->database());
    odWorldDraw(entity, &sink);
}
