// How an entity draws itself: it is handed a world-draw context and sends the
// primitives it is made of (circles, arcs, polylines, polygons, meshes,
// shells, texts, curves) to its geometry, with its traits set through the
// sub-entity traits. A block reference pushes its transform and hands each
// entity of its block to draw(). All points are world coordinates.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/dxf/OdDbObject.h"

class OdDbPolyline;

// A 4 × 4 transform of points (rows; the last row 0 0 0 1).
struct OdGeMatrix3d {
    double entry[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static OdGeMatrix3d kIdentity() { return {}; }
    OdGeMatrix3d operator*(const OdGeMatrix3d& b) const;
    OdGePoint3d operator*(const OdGePoint3d& p) const;
    bool operator==(const OdGeMatrix3d&) const = default;
};

enum OdGiArcType { kOdGiArcSimple = 0, kOdGiArcSector = 1, kOdGiArcChord = 2 };
enum OdGiFillType { kOdGiFillAlways = 1, kOdGiFillNever = 2 };
enum OdGiRegenType { kOdGiStandardDisplay = 2, kOdGiHideOrShadeCommand = 3,
                     kOdGiRenderCommand = 4, kOdGiForExplode = 5 };

// A NURBS curve as a spline gives it.
struct OdGiNurbs {
    int degree = 3;
    bool rational = false, periodic = false;
    std::span<const OdGePoint3d> controlPoints;
    std::span<const double> knots, weights;
};

// An elliptical arc by its centre and axes; angles from the major axis.
struct OdGiEllipArc {
    OdGePoint3d center;
    OdGeVector3d majorAxis, minorAxis, normal{0, 0, 1};
    double startAngle = 0, endAngle = 6.283185307179586;
};

class OdGiSubEntityTraits {
public:
    virtual ~OdGiSubEntityTraits() = default;
    virtual void setColor(uint16_t color) = 0;
    virtual void setTrueColor(const OdCmColor& color) = 0;
    virtual void setLayer(OdDbObjectId layer) = 0;
    virtual void setLineWeight(OdDb::LineWeight weight) = 0;
    virtual void setThickness(double thickness) = 0;
    virtual void setFillType(OdGiFillType fill) = 0;
    virtual uint16_t color() const = 0;
    virtual OdGiFillType fillType() const = 0;
};

class OdGiWorldGeometry {
public:
    virtual ~OdGiWorldGeometry() = default;
    virtual void circle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) = 0;
    virtual void circularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                             const OdGeVector3d& startVector, double sweepAngle,
                             OdGiArcType arcType = kOdGiArcSimple) = 0;
    // normal null: none given.
    virtual void polyline(std::span<const OdGePoint3d> vertices, const OdGeVector3d* normal = nullptr,
                          int32_t baseSubEntMarker = -1) = 0;
    virtual void polygon(std::span<const OdGePoint3d> vertices) = 0;
    // numSegs 0: every segment from fromIndex on.
    virtual void pline(const OdDbPolyline& polyline, unsigned fromIndex = 0, unsigned numSegs = 0) = 0;
    // rows × columns vertices, row by row.
    virtual void mesh(int32_t rows, int32_t columns, std::span<const OdGePoint3d> vertices) = 0;
    // faceList: per face its vertex count (negative for a hole) and indices.
    virtual void shell(std::span<const OdGePoint3d> vertices, std::span<const int32_t> faceList) = 0;
    virtual void text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction,
                      double height, double width, double oblique, std::string_view msg) = 0;
    virtual void xline(const OdGePoint3d& first, const OdGePoint3d& second) = 0;
    virtual void ray(const OdGePoint3d& base, const OdGePoint3d& through) = 0;
    virtual void nurbs(const OdGiNurbs& curve) = 0;
    virtual void ellipArc(const OdGiEllipArc& arc) = 0;
    virtual void worldLine(const OdGePoint3d points[2]) = 0;
    virtual void pushModelTransform(const OdGeMatrix3d& transform) = 0;
    virtual void popModelTransform() = 0;
    // Draws another entity (a block's, an attribute) in the current transform.
    virtual void draw(const OdDbEntity* drawable) = 0;
};

class OdGiContext {
public:
    virtual ~OdGiContext() = default;
    virtual OdDbDatabase* database() const = 0;
};

class OdGiWorldDraw {
public:
    virtual ~OdGiWorldDraw() = default;
    virtual OdGiWorldGeometry& geometry() const = 0;
    virtual OdGiSubEntityTraits& subEntityTraits() const = 0;
    virtual OdGiContext* context() const = 0;
    virtual OdGiRegenType regenType() const = 0;
    virtual bool regenAbort() const = 0;
    virtual bool isDragging() const = 0;
    virtual double deviation() const = 0;
    virtual uint32_t numberOfIsolines() const = 0;
};

// Draws the entity through the context: what its kind is made of (see
// OdDbWorldDraw.cpp). False for kinds the kit draws nothing of.
bool odWorldDraw(const OdDbEntity* entity, OdGiWorldDraw* wd);
