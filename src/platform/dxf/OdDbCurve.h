// Curves of a drawing: lines, circles, arcs, ellipses, splines and helices,
// rays and construction lines, and the polylines. Every getter answers world
// coordinates: the reader applies the arbitrary-axis rule to what the file
// gives in object coordinates.
#pragma once

#include <cstdint>
#include <span>

#include "platform/dxf/OdDbObject.h"

class OdDxfReader;

class OdDbCurve : public OdDbEntity {
public:
    ODRX_DECLARE_MEMBERS(OdDbCurve)
    virtual bool isClosed() const { return false; }
};

class OdDbLine : public OdDbCurve {
public:
    ODRX_DECLARE_MEMBERS(OdDbLine)
    OdGePoint3d startPoint() const { return start_; }
    OdGePoint3d endPoint() const { return end_; }
    OdGeVector3d normal() const { return normal_; }
    double thickness() const { return thickness_; }
    bool isPlanar() const override { return true; }
    // The plane through the line whose u × v is the line's normal.
    bool getPlane(OdGePoint3d& origin, OdGeVector3d& u, OdGeVector3d& v) const override;
    void setStartPoint(const OdGePoint3d& p) { start_ = p; }
    void setEndPoint(const OdGePoint3d& p) { end_ = p; }
    void setThickness(double t) { thickness_ = t; }
    void setNormal(const OdGeVector3d& n) { normal_ = n; }

private:
    friend class OdDxfReader;
    OdGePoint3d start_, end_;
    OdGeVector3d normal_{0, 0, 1};
    double thickness_ = 0;
};

class OdDbCircle : public OdDbCurve {
public:
    ODRX_DECLARE_MEMBERS(OdDbCircle)
    OdGePoint3d center() const { return center_; }
    double radius() const { return radius_; }
    OdGeVector3d normal() const { return normal_; }
    double thickness() const { return thickness_; }
    bool isClosed() const override { return true; }
    bool isPlanar() const override { return true; }
    void setCenter(const OdGePoint3d& c) { center_ = c; }
    void setRadius(double r) { radius_ = r; }
    void setNormal(const OdGeVector3d& n) { normal_ = n; }
    void setThickness(double t) { thickness_ = t; }

protected:
    friend class OdDxfReader;
    OdGePoint3d center_;
    double radius_ = 0;
    OdGeVector3d normal_{0, 0, 1};
    double thickness_ = 0;
};

class OdDbArc : public OdDbCurve {
public:
    ODRX_DECLARE_MEMBERS(OdDbArc)
    OdGePoint3d center() const { return center_; }
    double radius() const { return radius_; }
    OdGeVector3d normal() const { return normal_; }
    double thickness() const { return thickness_; }
    // Angles in radians, counterclockwise about the normal from the X axis
    // of the arc's object coordinates.
    double startAngle() const { return startAngle_; }
    double endAngle() const { return endAngle_; }
    bool isPlanar() const override { return true; }
    // Parameters are angles.
    double getStartParam() const { return startAngle_; }
    double getEndParam() const;
    OdGePoint3d getPointAtParam(double param) const;
    OdGePoint3d getStartPoint() const { return getPointAtParam(startAngle_); }
    OdGePoint3d getEndPoint() const { return getPointAtParam(endAngle_); }
    void setCenter(const OdGePoint3d& c) { center_ = c; }
    void setRadius(double r) { radius_ = r; }
    void setNormal(const OdGeVector3d& n) { normal_ = n; }
    void setThickness(double t) { thickness_ = t; }
    void setStartAngle(double a) { startAngle_ = a; }
    void setEndAngle(double a) { endAngle_ = a; }

private:
    friend class OdDxfReader;
    OdGePoint3d center_;
    double radius_ = 0;
    OdGeVector3d normal_{0, 0, 1};
    double thickness_ = 0;
    double startAngle_ = 0, endAngle_ = 0;
};

class OdDbEllipse : public OdDbCurve {
public:
    ODRX_DECLARE_MEMBERS(OdDbEllipse)
    OdGePoint3d center() const { return center_; }
    OdGeVector3d normal() const { return normal_; }
    OdGeVector3d majorAxis() const { return majorAxis_; }
    OdGeVector3d minorAxis() const;
    double radiusRatio() const { return ratio_; }
    // Parameters as stored (0 to 2π for a full ellipse), and the angles they
    // stand for, measured from the major axis: the end angle follows the
    // start by the arc's sweep.
    double startParam() const { return startParam_; }
    double endParam() const { return endParam_; }
    double startAngle() const;
    double endAngle() const;
    bool isClosed() const override;
    bool isPlanar() const override { return true; }

private:
    friend class OdDxfReader;
    OdGePoint3d center_;
    OdGeVector3d normal_{0, 0, 1};
    OdGeVector3d majorAxis_{1, 0, 0};
    double ratio_ = 1;
    double startParam_ = 0, endParam_ = 6.283185307179586;
    double paramSweep() const;
};

class OdDbSpline : public OdDbCurve {
public:
    ODRX_DECLARE_MEMBERS(OdDbSpline)
    void getNurbsData(int& degree, bool& rational, bool& closed, bool& periodic,
                      std::span<const OdGePoint3d>& controlPoints, std::span<const double>& knots,
                      std::span<const double>& weights, double& controlPtTol,
                      double& knotTol) const;
    int degree() const { return degree_; }
    int numControlPoints() const { return int(controlPoints_.size()); }
    std::span<const OdGePoint3d> fitPoints() const { return fitPoints_; }
    bool isClosed() const override { return flags_ & 1; }
    bool isPeriodic() const { return flags_ & 2; }
    bool isRational() const { return flags_ & 4; }
    bool isPlanar() const override { return flags_ & 8; }
    OdGeVector3d normal() const { return normal_; }

private:
    friend class OdDxfReader;
    int16_t flags_ = 0;
    int degree_ = 3;
    std::span<const OdGePoint3d> controlPoints_, fitPoints_;
    std::span<const double> knots_, weights_;
    double knotTol_ = 1e-10, controlPtTol_ = 1e-10, fitTol_ = 1e-10;
    OdGeVector3d normal_{0, 0, 1};
};

// A helix is a spline (its NURBS data approximate it) with its axis and turns.
class OdDbHelix : public OdDbSpline {
public:
    ODRX_DECLARE_MEMBERS(OdDbHelix)
    OdGePoint3d axisPoint() const { return axisPoint_; }
    OdGeVector3d axisVector() const { return axisVector_; }
    OdGePoint3d startPoint() const { return startPoint_; }
    double baseRadius() const { return radius_; }
    double turns() const { return turns_; }
    double turnHeight() const { return turnHeight_; }
    bool twistIsClockwise() const { return !ccw_; }

private:
    friend class OdDxfReader;
    OdGePoint3d axisPoint_, startPoint_;
    OdGeVector3d axisVector_{0, 0, 1};
    double radius_ = 0, turns_ = 0, turnHeight_ = 0;
    bool ccw_ = true;
};

// A line without end (construction line) or with one (ray): a base point and
// a direction.
class OdDbUnboundedLine : public OdDbCurve {
public:
    OdGePoint3d basePoint() const { return base_; }
    OdGeVector3d unitDir() const { return dir_; }

private:
    friend class OdDxfReader;
    OdGePoint3d base_;
    OdGeVector3d dir_{1, 0, 0};
};

class OdDbRay : public OdDbUnboundedLine {
public:
    ODRX_DECLARE_MEMBERS(OdDbRay)
};

class OdDbXline : public OdDbUnboundedLine {
public:
    ODRX_DECLARE_MEMBERS(OdDbXline)
};

// A lightweight polyline: 2D vertices in its plane with bulges and widths.
class OdDbPolyline : public OdDbCurve {
public:
    ODRX_DECLARE_MEMBERS(OdDbPolyline)
    unsigned numVerts() const { return unsigned(points_.size()); }
    // Vertex i in world coordinates, or in the polyline's own plane. Vertices
    // out of range throw OdError eInvalidInput.
    void getPointAt(unsigned i, OdGePoint3d& p) const;
    void getPointAt(unsigned i, OdGePoint2d& p) const;
    double getBulgeAt(unsigned i) const;
    void getWidthsAt(unsigned i, double& start, double& end) const;
    bool hasBulges() const;
    bool hasWidth() const;
    bool getConstantWidth(double& w) const;
    bool isClosed() const override { return flags_ & 1; }
    OdGeVector3d normal() const { return normal_; }
    double thickness() const { return thickness_; }
    double elevation() const { return elevation_; }
    bool isPlanar() const override { return true; }

private:
    friend class OdDxfReader;
    int16_t flags_ = 0;
    std::span<const OdGePoint2d> points_;
    std::span<const double> bulges_, startWidths_, endWidths_;
    double constantWidth_ = 0;
    bool hasConstantWidth_ = false;
    OdGeVector3d normal_{0, 0, 1};
    double thickness_ = 0, elevation_ = 0;
};

// A vertex of a polyline entity (2D, 3D, polyface or polygon mesh). Positions
// are in world coordinates.
struct OdDbPolylineVertex {
    enum : int16_t {
        kExtraVertex = 1,       // made by curve fitting
        kCurveFitTangent = 2,
        kSplineVertex = 8,
        kSplineFrame = 16,
        k3dPolylineVertex = 32,
        k3dMeshVertex = 64,
        kFaceRecord = 128,  // a polyface face: four vertex numbers, no position
    };
    OdGePoint3d position;
    double bulge = 0, startWidth = 0, endWidth = 0, tangent = 0;
    int16_t flags = 0;
    // Face records: 1-based vertex numbers, negative for an invisible edge
    // starting there, 0 for none.
    int16_t faceVertex[4] = {0, 0, 0, 0};
};

class OdDbPolylineBase : public OdDbCurve {
public:
    std::span<const OdDbPolylineVertex> vertices() const { return vertices_; }
    int16_t polylineFlags() const { return flags_; }
    OdGeVector3d normal() const { return normal_; }
    double thickness() const { return thickness_; }
    double elevation() const { return elevation_; }
    double defaultStartWidth() const { return startWidth_; }
    double defaultEndWidth() const { return endWidth_; }

protected:
    friend class OdDxfReader;
    int16_t flags_ = 0;
    std::span<const OdDbPolylineVertex> vertices_;
    OdGeVector3d normal_{0, 0, 1};
    double thickness_ = 0, elevation_ = 0, startWidth_ = 0, endWidth_ = 0;
    int16_t mCount_ = 0, nCount_ = 0, mDensity_ = 0, nDensity_ = 0, curveType_ = 0;
};

class OdDb2dPolyline : public OdDbPolylineBase {
public:
    ODRX_DECLARE_MEMBERS(OdDb2dPolyline)
    bool isClosed() const override { return flags_ & 1; }
    bool isPlanar() const override { return true; }
    // 0 plain, 5 quadratic, 6 cubic B-spline, 8 Bezier (the file's curve type).
    int16_t polyType() const { return curveType_; }
};

class OdDb3dPolyline : public OdDbPolylineBase {
public:
    ODRX_DECLARE_MEMBERS(OdDb3dPolyline)
    bool isClosed() const override { return flags_ & 1; }
    // The vertices, kept in the database of the polyline (which must have
    // been appended to a block first).
    void setVertices(std::span<const OdGePoint3d> points);
    void makeClosed() { flags_ = int16_t(flags_ | 1); }
    void makeOpen() { flags_ = int16_t(flags_ & ~1); }
};

// Faces by vertex numbers: vertices() holds the mesh vertices followed by the
// face records (flag kFaceRecord).
class OdDbPolyFaceMesh : public OdDbPolylineBase {
public:
    ODRX_DECLARE_MEMBERS(OdDbPolyFaceMesh)
    int numVertices() const { return mCount_; }
    int numFaces() const { return nCount_; }
};

// An M × N grid of vertices; vertex (m, n) is vertices()[m × N + n].
class OdDbPolygonMesh : public OdDbPolylineBase {
public:
    ODRX_DECLARE_MEMBERS(OdDbPolygonMesh)
    int16_t mSize() const { return mCount_; }
    int16_t nSize() const { return nCount_; }
    bool isMClosed() const { return flags_ & 1; }
    bool isNClosed() const { return flags_ & 32; }
    int16_t mSurfaceDensity() const { return mDensity_; }
    int16_t nSurfaceDensity() const { return nDensity_; }
    int16_t polyMeshType() const { return curveType_; }
};
