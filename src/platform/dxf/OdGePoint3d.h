// The kit's small geometry values: points and vectors in world or object
// coordinates, and the arbitrary-axis rule that turns a drawing's object
// coordinates into world coordinates.
#pragma once

#include <cmath>

struct OdGeVector3d {
    double x = 0, y = 0, z = 0;

    static constexpr OdGeVector3d kZAxis() { return {0, 0, 1}; }
    OdGeVector3d operator+(const OdGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    OdGeVector3d operator-(const OdGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    OdGeVector3d operator*(double s) const { return {x * s, y * s, z * s}; }
    double dotProduct(const OdGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
    OdGeVector3d crossProduct(const OdGeVector3d& v) const {
        return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
    }
    double length() const { return std::sqrt(x * x + y * y + z * z); }
    // This vector brought to length 1; a null vector stays null.
    OdGeVector3d normal() const {
        double l = length();
        return l > 0 ? OdGeVector3d{x / l, y / l, z / l} : *this;
    }
    bool operator==(const OdGeVector3d&) const = default;
};

struct OdGePoint3d {
    double x = 0, y = 0, z = 0;

    OdGePoint3d operator+(const OdGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    OdGeVector3d operator-(const OdGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
    OdGeVector3d asVector() const { return {x, y, z}; }
    bool operator==(const OdGePoint3d&) const = default;
};

struct OdGePoint2d {
    double x = 0, y = 0;
    bool operator==(const OdGePoint2d&) const = default;
};

// The object coordinate system of an extrusion direction by the arbitrary-axis
// rule: the X axis is world Y × N when N lies within 1/64 of world Z, world
// Z × N otherwise; Y is N × X.
struct OdGeOcs {
    OdGeVector3d xAxis{1, 0, 0}, yAxis{0, 1, 0}, zAxis{0, 0, 1};
    bool identity = true;

    explicit OdGeOcs(const OdGeVector3d& extrusion) {
        OdGeVector3d n = extrusion.normal();
        if (n.length() == 0 || (n.x == 0 && n.y == 0 && n.z > 0))
            return;
        identity = false;
        zAxis = n;
        constexpr double limit = 1.0 / 64.0;
        if (std::fabs(n.x) < limit && std::fabs(n.y) < limit)
            xAxis = OdGeVector3d{0, 1, 0}.crossProduct(n).normal();
        else
            xAxis = OdGeVector3d{0, 0, 1}.crossProduct(n).normal();
        yAxis = n.crossProduct(xAxis).normal();
    }
    OdGePoint3d toWcs(const OdGePoint3d& p) const {
        if (identity)
            return p;
        return OdGePoint3d{} + xAxis * p.x + yAxis * p.y + zAxis * p.z;
    }
    OdGeVector3d toWcs(const OdGeVector3d& v) const {
        if (identity)
            return v;
        return xAxis * v.x + yAxis * v.y + zAxis * v.z;
    }
    OdGePoint3d toOcs(const OdGePoint3d& p) const {
        if (identity)
            return p;
        OdGeVector3d v = p.asVector();
        return {v.dotProduct(xAxis), v.dotProduct(yAxis), v.dotProduct(zAxis)};
    }
};
