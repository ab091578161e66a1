/*
 * Works out the geometry of curves from the values they store. Arcs and ellipses turn stored
 * angles or parameters into an end that follows the start by at most one turn, while arcs and
 * lightweight polylines reach world coordinates through an OdGeOcs built from their normal.
 * Lightweight polylines answer by vertex, with a common value where an array is empty. Setting the
 * vertices of a 3D polyline is the one change made here, and it needs a database to hold them.
 */
#include "platform/dxf/OdDbCurve.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/dxf/OdDbDatabase.h"
#include "platform/dxf/OdError.h"

// The parent named here can differ from the C++ base: rays and construction lines skip
// OdDbUnboundedLine, and the two meshes name OdDbEntity. Four classes share POLYLINE, so that name
// alone does not pick a class.
ODRX_DEFINE_MEMBERS(OdDbCurve, OdDbEntity, "AcDbCurve", "")
ODRX_DEFINE_MEMBERS(OdDbLine, OdDbCurve, "AcDbLine", "LINE")
ODRX_DEFINE_MEMBERS(OdDbCircle, OdDbCurve, "AcDbCircle", "CIRCLE")
ODRX_DEFINE_MEMBERS(OdDbArc, OdDbCurve, "AcDbArc", "ARC")
ODRX_DEFINE_MEMBERS(OdDbEllipse, OdDbCurve, "AcDbEllipse", "ELLIPSE")
ODRX_DEFINE_MEMBERS(OdDbSpline, OdDbCurve, "AcDbSpline", "SPLINE")
ODRX_DEFINE_MEMBERS(OdDbHelix, OdDbSpline, "AcDbHelix", "HELIX")
ODRX_DEFINE_MEMBERS(OdDbRay, OdDbCurve, "AcDbRay", "RAY")
ODRX_DEFINE_MEMBERS(OdDbXline, OdDbCurve, "AcDbXline", "XLINE")
ODRX_DEFINE_MEMBERS(OdDbPolyline, OdDbCurve, "AcDbPolyline", "LWPOLYLINE")
ODRX_DEFINE_MEMBERS(OdDb2dPolyline, OdDbCurve, "AcDb2dPolyline", "POLYLINE")
ODRX_DEFINE_MEMBERS(OdDb3dPolyline, OdDbCurve, "AcDb3dPolyline", "POLYLINE")
ODRX_DEFINE_MEMBERS(OdDbPolyFaceMesh, OdDbEntity, "AcDbPolyFaceMesh", "POLYLINE")
ODRX_DEFINE_MEMBERS(OdDbPolygonMesh, OdDbEntity, "AcDbPolygonMesh", "POLYLINE")

namespace {
constexpr double kTwoPi = 6.283185307179586476925286766559;
}

// For a line from (0,0,0) to (3,0,4) with normal (0,0,1), the part along the normal drops out, so
// u is (1,0,0) and v is (0,1,0).
bool OdDbLine::getPlane(OdGePoint3d& origin, OdGeVector3d& u, OdGeVector3d& v) const {
    origin = start_;
    OdGeOcs ocs(normal_);
    OdGeVector3d d = end_ - start_;
    // The line's direction in its normal's plane, or the plane's X axis when
    // the line runs along the normal.
    OdGeVector3d inPlane = d - ocs.zAxis * d.dotProduct(ocs.zAxis);
    u = inPlane.length() > 1e-12 ? inPlane.normal() : ocs.xAxis;
    v = ocs.zAxis.crossProduct(u).normal();
    return true;
}

double OdDbArc::getEndParam() const {
    // The end comes after the start, less than a turn further (a whole turn
    // when both are equal), whatever the angles the file gives.
    double sweep = std::fmod(endAngle_ - startAngle_, kTwoPi);
    // fmod keeps the sign of its first operand, so an arc from 350 to 10 degrees gives -340, then
    // 20, and ends at 370.
    if (sweep <= 0)
        sweep += kTwoPi;
    return startAngle_ + sweep;
}

// Whole turns in param make no difference, so the stored end angle and getEndParam() give the same
// point, up to rounding.
OdGePoint3d OdDbArc::getPointAtParam(double param) const {
    OdGeOcs ocs(normal_);
    return center_ + ocs.xAxis * (radius_ * std::cos(param)) +
           ocs.yAxis * (radius_ * std::sin(param));
}

// The cross product is brought to unit length before scaling: with normal (0,0,1), major axis
// (4,0,0) and ratio 0.5 the result is (0,2,0).
OdGeVector3d OdDbEllipse::minorAxis() const {
    return normal_.normal().crossProduct(majorAxis_).normal() * (majorAxis_.length() * ratio_);
}

double OdDbEllipse::paramSweep() const {
    // Within a millionth of a turn of none or of a whole one is a whole turn:
    // many writers give the parameters to six decimals.
    double sweep = std::fmod(endParam_ - startParam_, kTwoPi);
    if (sweep < 0)
        sweep += kTwoPi;
    // An end of 6.283185 falls just short of a turn and 6.283186 just past it; both give exactly
    // kTwoPi, which lets isClosed() compare with ==.
    return sweep < 1e-6 || sweep > kTwoPi - 1e-6 ? kTwoPi : sweep;
}

// A parameter is not the angle seen from the centre unless the ratio is 1: at ratio 0.5, parameter
// π/4 lies at atan(0.5), about 0.464 radians.
double OdDbEllipse::startAngle() const {
    return std::atan2(ratio_ * std::sin(startParam_), std::cos(startParam_));
}

double OdDbEllipse::endAngle() const {
    // The end follows the start by the arc's sweep, less than a turn
    // further, or a whole turn for a full ellipse.
    double start = startAngle();
    // Full ellipses are settled first, because their two angles nearly coincide and rounding could
    // leave a sweep close to zero.
    if (isClosed())
        return start + kTwoPi;
    double sweep = std::fmod(std::atan2(ratio_ * std::sin(endParam_), std::cos(endParam_)) - start,
                             kTwoPi);
    if (sweep <= 0)
        sweep += kTwoPi;
    return start + sweep;
}

bool OdDbEllipse::isClosed() const {
    return paramSweep() == kTwoPi;
}

// The spans view the spline's own arrays and copy nothing, so they must not outlive them.
void OdDbSpline::getNurbsData(int& degree, bool& rational, bool& closed, bool& periodic,
                              std::span<const OdGePoint3d>& controlPoints,
                              std::span<const double>& knots, std::span<const double>& weights,
                              double& controlPtTol, double& knotTol) const {
    degree = degree_;
    rational = isRational();
    closed = isClosed();
    periodic = isPeriodic();
    controlPoints = controlPoints_;
    knots = knots_;
    weights = weights_;
    controlPtTol = controlPtTol_;
    knotTol = knotTol_;
}

// The range check is left to the 2D overload; the elevation becomes the height along the normal.
void OdDbPolyline::getPointAt(unsigned i, OdGePoint3d& p) const {
    OdGePoint2d q;
    getPointAt(i, q);
    p = OdGeOcs(normal_).toWcs(OdGePoint3d{q.x, q.y, elevation_});
}

void OdDbPolyline::getPointAt(unsigned i, OdGePoint2d& p) const {
    if (i >= points_.size())
        throw OdError(eInvalidInput, "vertex out of range");
    p = points_[i];
}

double OdDbPolyline::getBulgeAt(unsigned i) const {
    if (i >= points_.size())
        throw OdError(eInvalidInput, "vertex out of range");
    // Only points_ was checked against i, so a bulge array that is not empty must hold one entry
    // for each vertex. The width arrays follow the same rule.
    return bulges_.empty() ? 0 : bulges_[i];
}

void OdDbPolyline::getWidthsAt(unsigned i, double& start, double& end) const {
    if (i >= points_.size())
        throw OdError(eInvalidInput, "vertex out of range");
    start = startWidths_.empty() ? constantWidth_ : startWidths_[i];
    end = endWidths_.empty() ? constantWidth_ : endWidths_[i];
}

bool OdDbPolyline::hasBulges() const {
    return !bulges_.empty();
}

bool OdDbPolyline::hasWidth() const {
    return !startWidths_.empty() || (hasConstantWidth_ && constantWidth_ != 0);
}

// Per-vertex widths that all equal the constant width still count as constant. w is set even when
// the answer is false.
bool OdDbPolyline::getConstantWidth(double& w) const {
    w = constantWidth_;
    if (startWidths_.empty())
        return true;
    for (size_t i = 0; i < startWidths_.size(); ++i)
        if (startWidths_[i] != constantWidth_ || endWidths_[i] != constantWidth_)
            return false;
    return true;
}

void OdDb3dPolyline::setVertices(std::span<const OdGePoint3d> points) {
    if (database() == nullptr)
        throw OdError(eNotApplicable, "a polyline outside a drawing");
    std::vector<OdDbPolylineVertex> list(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        list[i].position = points[i];
        list[i].flags = OdDbPolylineVertex::k3dPolylineVertex;
    }
    // The copy lives in the database's arena, so the caller's points may go afterwards. Calling
    // again does not give the former array's memory back before the database goes.
    vertices_ = database()->keepArray<OdDbPolylineVertex>(list);
    flags_ = int16_t(flags_ | 8);
    // The count stops at what int16_t holds: 40000 points give 32767 here, while vertices() still
    // spans them all.
    mCount_ = int16_t(std::min<size_t>(points.size(), 32767));
}
