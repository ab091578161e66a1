// Hatches: boundary loops (polylines with bulges, or edges), the fill (solid or
// pattern) and the associated boundary objects. Loop vertices are in the
// hatch's own plane (object coordinates, at its elevation).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/dxf/OdDbObject.h"

class OdDxfReader;

// One edge of a loop that is not a polyline.
struct OdDbHatchEdge {
    enum Type : int16_t { kLine = 1, kCircArc = 2, kEllArc = 3, kSpline = 4 };
    Type type = kLine;
    OdGePoint2d start, end;   // line; the centre and the major axis end of an ellipse
    OdGePoint2d center;       // arc and ellipse
    double radius = 0;        // arc radius, ellipse minor-to-major ratio
    double startAngle = 0, endAngle = 0;  // radians
    bool counterClockwise = true;
    int16_t degree = 0;       // spline
    bool rational = false, periodic = false;
    std::span<const double> knots, weights;
    std::span<const OdGePoint2d> controlPoints;
};

struct OdDbHatchLoop {
    int32_t type = 0;
    // Polyline loops.
    std::span<const OdGePoint2d> vertices;
    std::span<const double> bulges;  // empty when the loop has none
    bool closed = true;
    // Edge loops.
    std::span<const OdDbHatchEdge> edges;
};

class OdDbHatch : public OdDbEntity {
public:
    ODRX_DECLARE_MEMBERS(OdDbHatch)
    enum HatchLoopType : int32_t {
        kDefault = 0, kExternal = 1, kPolyline = 2, kDerived = 4, kTextbox = 8, kOutermost = 16,
    };
    enum HatchPatternType : int16_t { kUserDefined = 0, kPreDefined = 1, kCustomDefined = 2 };

    int numLoops() const { return int(loops_.size()); }
    // Loops out of range: OdError eInvalidInput.
    int32_t loopTypeAt(int i) const;
    // A polyline loop's vertices and bulges (no bulges: bulges left empty);
    // an edge loop: OdError eNotApplicable.
    void getLoopAt(int i, std::span<const OdGePoint2d>& vertices,
                   std::span<const double>& bulges) const;
    const OdDbHatchLoop& loopAt(int i) const;

    bool isSolidFill() const { return solid_; }
    std::string_view patternName() const { return pattern_; }
    HatchPatternType patternType() const { return patternType_; }
    double patternAngle() const { return patternAngle_; }  // radians
    double patternScale() const { return patternScale_; }
    double patternSpace() const { return patternSpace_; }
    bool patternDouble() const { return double_; }
    bool associative() const { return associative_; }
    int16_t hatchStyle() const { return style_; }
    OdGeVector3d normal() const { return normal_; }
    double elevation() const { return elevation_; }
    // The boundary objects of an associative hatch.
    std::span<const OdDbObjectId> associatedObjectIds() const { return associated_; }
    bool isPlanar() const override { return true; }
    // A predefined pattern ("SOLID" fills); the name is kept as given.
    void setPattern(HatchPatternType type, std::string_view name) {
        patternType_ = type;
        pattern_ = name;
        solid_ = name == "SOLID";
    }
    void setHatchStyle(int16_t style) { style_ = style; }
    void setAssociative(bool a) { associative_ = a; }
    void setNormal(const OdGeVector3d& n) { normal_ = n; }
    void setElevation(double e) { elevation_ = e; }
    // Adds a polyline loop without bulges, kept in the hatch's database
    // (appended to a block first).
    void appendLoop(int32_t type, std::span<const OdGePoint2d> vertices);

private:
    friend class OdDxfReader;
    std::span<const OdDbHatchLoop> loops_;
    std::span<const OdDbObjectId> associated_;
    std::string_view pattern_;
    bool solid_ = false, associative_ = false, double_ = false;
    HatchPatternType patternType_ = kPreDefined;
    int16_t style_ = 0;
    double patternAngle_ = 0, patternScale_ = 1, patternSpace_ = 1, elevation_ = 0;
    OdGeVector3d normal_{0, 0, 1};
};
